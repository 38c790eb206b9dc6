// UFO against UFO: velocity exchange, push apart, unsticking (frame step 11).
#pragma once
#include "base/round_state.h"

// One pair, players as indices 0..2.
void collidePair(RoundState& state, int a, int b);
// Pairs (1,2), then with three players (1,3) and (3,2).
void collideUfos(RoundState& state);
