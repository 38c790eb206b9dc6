// The first and the last step of building a round (arena/round_builder.h puts
// them in order); arenas built by hand for tests and benchmarks use them alone.
#pragma once
#include "base/round_state.h"
#include <cstdint>

// bombState := 4 + (r mod numPlayers); bombCountdown 350; bombPassed false.
void drawFirstBombTarget(RoundState& state, int numPlayers);

// Takes the setup (numPlayers other than 3 becomes 2), then sets boxes, timers, every UFO's values except x and y
// (prevX/nextX follow x), keys, aim histories, shots, box odds, bombCountdown, bombPassed, frame and totalHeldFrames 0,
// teleporterTick 0, pauseLatch clear. Leaves the tile map, the teleporters, the reach lists, the UFO positions and
// bombState alone.
void setupRound(RoundState& state, const RoundSetup& setup);
