// Thrust, friction and movement against the walls (frame steps 3, 9, 12).
#pragma once
#include "base/round_state.h"

void applyThrust(RoundState& state);
void applyFriction(RoundState& state);
// Moves one UFO by its velocity, bouncing off solid tiles.
void moveUfo(RoundState& state, int player);
void moveUfos(RoundState& state);
