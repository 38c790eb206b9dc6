// Boxes: placing, pickup and their effects (frame steps 6, 7, 14, 15).
#pragma once
#include "arena/round_state.h"

void pickUpBoxes(RoundState& state);
void spawnBox(RoundState& state);
// player is an index 0..2; the drunk wave and the drunkTimer count-down.
void applyDrunk(RoundState& state, int player);
void endTurnedScreen(RoundState& state);
inline bool isTurned(const RoundState& state) { return state.rotateTimer > 0; }

// The effects of a taken box for picker (index 0..2); each draws its own randoms.
void applyBoxEffect(RoundState& state, int picker, int kind);
// Removes box slot i, moving the last box into it.
void removeBox(RoundState& state, int i);
