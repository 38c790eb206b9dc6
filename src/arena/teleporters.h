// Teleporter animation and use (frame steps 10 and 13).
#pragma once
#include "arena/round_screen.h"
#include "base/round_state.h"

void animateTeleporters(RoundState& state);
// Also counts every player's teleportCooldown down.
void useTeleporters(RoundState& state, RoundScreen& screen);
