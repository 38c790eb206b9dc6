// The bomb: held time, arrival, passing on contact.
#pragma once
#include "base/round_state.h"

void tickBomb(RoundState& state);
// a and b are player numbers 1..3.
void passBomb(RoundState& state, int a, int b);
// The look of player p (1..3): 0 plain, 1 carrying, 2 bomb on its way.
int bombSprite(const RoundState& state, int p);
// The player (1..3) who explodes when the round ends.
int exploder(const RoundState& state);
