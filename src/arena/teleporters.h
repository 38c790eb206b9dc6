// Teleporter animation and use (frame steps 10 and 13).
#pragma once
#include "base/round_state.h"
#include "arena/round_screen.h"

void animateTeleporters(RoundState& state);
// Also counts every player's teleportCooldown down.
void useTeleporters(RoundState& state, RoundScreen& screen);
