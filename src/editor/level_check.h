// What the game will make of a level: the start tiles for two and three
// players, the reachable area with its box spots and teleport targets, and
// what is wrong with it, by the game's own rules.
#pragma once
#include <cstdint>
#include <string>

#include "base/round_state.h"
#include "editor/level_document.h"
#include "levels/reachability.h"
#include "levels/start_tiles.h"

struct LevelCheck {
  StartTiles two, three; // as a two- and a three-player round would find them
  bool roomForTwo, roomForThree;
  ReachMap reach; // the walk from player 1's start tile
  BoxSpots boxSpots;
  TeleportTargets teleportTargets;   // where a random teleporter may send a UFO
  bool startReached[maxPlayers];     // each three-player start tile lies in the reached area
  std::int32_t freeTiles;            // free tiles inside the border
  std::int32_t unreachableFree;      // of them, ones no UFO can get to
  std::int32_t unreachedTeleporters; // teleporters on tiles no UFO can get to
  std::int32_t pairedCount, randomCount;
};

// Runs the game's rules on the level as a round would load it (border codes on
// the ring); the game's random generator is left as it was.
void checkLevel(const LevelDocument& doc, LevelCheck& check);

enum class SaveAdvice : std::uint8_t {
  fine,
  warn,   // playable, but with the faults the text lists (three players, shut-off areas...)
  refuse, // no room for two UFOs: the game stops on such a level
};
// What saving should say: the faults, one per line, in `text`.
SaveAdvice saveAdvice(const LevelCheck& check, std::string& text);
