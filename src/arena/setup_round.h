// The initial values of a round that are not the level's.
//
// Order used by the match flow for one round:
//   1. drawFirstBombTarget(state, numPlayers)   (the round's first random draw)
//   2. load the level, its teleporters and border (levels: loadLevel), reach lists,
//      start tiles (levels: buildReachLists, findStartTiles) which set each UFO's x, y
//   3. setupRound(state, setup)                  (no random draws)
//   4. drawArenaTiles / drawUfos / drawTeleporterSprites / drawStatusLine, fade in
//   5. runRound(state), then explodeArena(state)
#pragma once
#include <cstdint>
#include "base/round_state.h"

struct RoundSetup {
  std::uint8_t numPlayers; // 2 or 3
  bool weapons;
  bool boxesOn;
  std::int32_t roundMinutes;
  bool hurry, machinegun, showRedThing, lotsOfBoxes, statistics;
  // Per player, already unpacked into round order: left, right, up, down, fire.
  std::uint8_t keys[maxPlayers][5];
};

// bombState := 4 + (r mod numPlayers); bombCountdown 350; bombPassed false.
void drawFirstBombTarget(RoundState& state, int numPlayers);

// Sets options, boxes, timers, every UFO's values except x and y (prevX/nextX follow x),
// keys, aim histories, shots, box odds, bombCountdown, bombPassed, frame and
// totalHeldFrames 0, teleporterTick 0, pauseLatch clear. Leaves the tile map, the
// teleporters, the reach lists, the UFO positions and bombState alone.
void setupRound(RoundState& state, const RoundSetup& setup);
