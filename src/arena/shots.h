// Aiming, firing and the flight of shots (frame steps 4 and 18).
#pragma once
#include "arena/round_screen.h"
#include "base/round_state.h"

struct AimPoint {
  std::int32_t x, y;
};

void updateAimAndFire(RoundState& state);
// player is an index 0..2. Returns false when all 50 slots were live.
bool fire(RoundState& state, int player);
// Moves, draws (into screen.back), bounces, ends and hits every live slot.
void updateShots(RoundState& state, RoundScreen& screen);
// Where the aim dot of player (index 0..2) lies; may be outside the frame.
AimPoint aimPoint(const RoundState& state, int player);
