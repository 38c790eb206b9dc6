/*
 * Runs the game's own rules on a scratch copy of a level and turns the outcome into advice for
 * saving. checkLevel loads the document into a temporary RoundState, looks for start tiles, builds
 * the reach lists and then counts tiles and teleporters, so each step works on what the earlier
 * ones left in that state. saveAdvice needs no level at all: it reads the finished LevelCheck and
 * writes one line per fault.
 */
#include "editor/level_check.h"

#include <cstring>
#include <memory>

#include "base/random.h"
#include "levels/level_file.h"

namespace {

bool isFree(std::uint8_t code) { return !isSolid(code); }

// The level as a round loads it: the stored tiles with the border codes over
// the ring, and the teleporters (kind 1 or 5 here: the frame does not matter).
void loadAsRound(const LevelDocument& doc, RoundState& state) {
  auto level = std::make_unique<LevelData>();
  std::memset(level.get(), 0, sizeof *level);
  level->version = 4;
  std::memcpy(level->tiles, doc.tiles, sizeof level->tiles);
  // The whole teleporter table is copied below, whatever the count, so the count alone decides
  // which slots are in use; it is held between 0 and teleporterSlots to keep later loops inside
  // the table.
  level->teleporterCount =
      doc.teleporterCount < 0 ? 0 : (doc.teleporterCount > teleporterSlots ? teleporterSlots : doc.teleporterCount);
  std::memcpy(level->teleporters, doc.teleporters, sizeof level->teleporters);
  applyLevel(*level, state);
}

// Needs check.reach filled and the counters at zero, since it only adds to them. It reads the
// tiles of the loaded round, not the document's, so the border codes are already in place.
void countArea(const LevelDocument& doc, const RoundState& state, LevelCheck& check) {
  for (int r = 1; r < mapRows - 1; ++r)
    for (int c = 1; c < mapColumns - 1; ++c) {
      const int i = r * mapColumns + c;
      if (!isFree(state.map.tiles[i])) continue;
      ++check.freeTiles;
      if (check.reach.cells[i] != reachReached) ++check.unreachableFree;
    }
  for (std::int32_t i = 0; i < state.teleporterCount; ++i) {
    const Teleporter& t = state.teleporters[i];
    // Kinds 1 to 4 are the paired group and any other kind counts as random, the same split as
    // isPaired in the document code.
    if (t.kind >= 1 && t.kind <= 4)
      ++check.pairedCount;
    else
      ++check.randomCount;
    if (check.reach.cells[t.row * mapColumns + t.col] != reachReached) ++check.unreachedTeleporters;
  }
  (void)doc;
}

// The line break goes before every line but the first, so the text never ends in an empty line.
void line(std::string& text, const std::string& s) {
  if (!text.empty()) text += '\n';
  text += s;
}

} // namespace

void checkLevel(const LevelDocument& doc, LevelCheck& check) {
  const std::uint32_t seed = randomSeed(); // the rules draw nothing here; this keeps it so
  // countArea increments its counters, so a LevelCheck used for an earlier level has to be cleared
  // first.
  std::memset(&check, 0, sizeof check);
  auto state = std::make_unique<RoundState>();
  std::memset(state.get(), 0, sizeof *state);
  loadAsRound(doc, *state);
  check.roomForTwo = findStartTiles(*state, 2, check.two) == StartResult::ok;
  check.roomForThree = findStartTiles(*state, 3, check.three) == StartResult::ok;
  buildReachLists(*state, check.reach);
  check.boxSpots = state->boxSpots;
  check.teleportTargets = state->teleportTargets;
  for (int p = 0; p < maxPlayers; ++p) {
    const StartTile& t = check.three.players[p];
    // `found` is tested first, so the row and column of a start tile that was not found never
    // index the reach map.
    check.startReached[p] = t.found && check.reach.cells[t.row * mapColumns + t.col] == reachReached;
  }
  countArea(doc, *state, check);
  setRandomSeed(seed);
}

SaveAdvice saveAdvice(const LevelCheck& check, std::string& text) {
  text.clear();
  // Refusal returns at once with this single line; the remaining faults are listed only for a
  // level that two can play.
  if (!check.roomForTwo) {
    line(text, "No room for two UFOs: each needs a free 3 x 3 block. The game stops on such a level.");
    return SaveAdvice::refuse;
  }
  if (!check.roomForThree) line(text, "No room for three UFOs: three players cannot play this level.");
  // Starts at 1 because the walk begins on player 1's own start tile. Index 2 is reported as
  // "Player 3".
  for (int p = 1; p < maxPlayers; ++p)
    if (check.three.players[p].found && !check.startReached[p])
      line(text, "Player " + std::to_string(p + 1) + " starts where player 1 can never go.");
  if (check.unreachableFree > 0)
    line(text, std::to_string(check.unreachableFree) + " free tiles can never be reached.");
  if (check.unreachedTeleporters > 0)
    line(text, std::to_string(check.unreachedTeleporters) + " teleporters stand where no UFO can get to.");
  // Exactly one is the fault: with none there is nothing to pair, and from two on each has a
  // partner.
  if (check.pairedCount == 1) line(text, "A paired teleporter alone leads nowhere: place at least two.");
  if (check.boxSpots.count == 0) line(text, "No reachable tile for a box.");
  if (check.randomCount > 0 && check.teleportTargets.count == 0)
    line(text, "No tile for the random teleporters to send a UFO to.");
  return text.empty() ? SaveAdvice::fine : SaveAdvice::warn;
}
