// Boxes: placing, pickup and their effects (frame steps 6, 7, 14, 15).
#pragma once
#include "arena/round_screen.h"
#include "base/round_state.h"
#include <cstdint>

void pickUpBoxes(RoundState& state, RoundScreen& screen);
void spawnBox(RoundState& state);
// player is an index 0..2; the drunk wave and the drunkTimer count-down.
void applyDrunk(RoundState& state, int player);
void endTurnedScreen(RoundState& state, RoundScreen& screen);

enum class BoxEffect : std::uint8_t { blastPicker, blastOther, stealth, drunk, speed, turnedScreen, wobble, none };

// The effect a roll (0..99) gives for a box kind (1 or 2), by the box odds.
BoxEffect boxEffectOf(const RoundState& state, int kind, int roll);
// Starts an effect for picker (index 0..2); each draws its own randoms.
void applyEffect(RoundState& state, RoundScreen& screen, int picker, BoxEffect effect);
// A taken box: draws the roll, then applies its effect.
void applyBoxEffect(RoundState& state, RoundScreen& screen, int picker, int kind);
// Removes box slot i, moving the last box into it.
void removeBox(RoundState& state, int i);
