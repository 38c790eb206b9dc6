// The tiles a UFO can reach from player 1's start tile: where boxes may appear
// and where random teleporters may send a UFO.
#pragma once
#include <cstdint>

#include "base/round_state.h"

constexpr std::uint8_t reachOpen = 0;
constexpr std::uint8_t reachObstacle = 1; // tile codes 1..71
constexpr std::uint8_t reachReached = 2;

struct ReachMap {
  std::uint8_t cells[mapRows * mapColumns]; // row-major like the TileMap
};

// Fills BoxSpots and TeleportTargets of the state from its TileMap and teleporters.
void buildReachLists(RoundState& state);

// The same, also handing back the walk's map.
void buildReachLists(RoundState& state, ReachMap& reach);
