/*
 * Turns a description of a level's origin into a round ready to run. The small functions fill a
 * RoundLevel, and its pointers decide the path: a list comes first, then raw bytes, and with
 * neither only a border is written. buildRound works through one shared state in which later steps
 * read what earlier ones left.
 */
#include "arena/round_builder.h"

#include <memory>

#include "arena/setup_round.h"
#include "levels/level_file.h"
#include "levels/reachability.h"

namespace {

void loadRoundLevel(const RoundLevel& level, RoundState& state) {
  if (level.list != nullptr) {
    const std::int32_t index = level.playlist == nullptr ? level.index
                                                         : chooseRoundLevel(*level.list, *level.playlist, level.index,
                                                                            level.randomLevels, level.tieRound);
    if (level.source == nullptr) {
      loadLevel(*level.list, index, state);
    } else {
      std::vector<std::uint8_t> bytes;
      auto data = std::make_unique<LevelData>();
      if (level.source->read(level.source->context, *level.list, index, bytes))
        parseLevel(bytes.data(), bytes.size(), *data);
      else
        parseLevel(nullptr, 0, *data);
      // Bytes that could not be read are parsed as an empty level and still applied, so the build
      // goes on.
      applyLevel(*data, state);
    }
  } else if (level.bytes != nullptr) {
    auto data = std::make_unique<LevelData>();
    parseLevel(level.bytes, level.size, *data);
    applyLevel(*data, state);
  } else {
    writeBorder(state.map);
  }
}

} // namespace

RoundLevel listedLevel(const LevelList& list, std::int32_t index) {
  return RoundLevel{&list, nullptr, index, false, false, nullptr, 0, nullptr};
}

RoundLevel matchRoundLevel(const LevelList& list, const Playlist& playlist, std::int32_t roundIndex, bool randomLevels,
                           bool tieRound) {
  return RoundLevel{&list, &playlist, roundIndex, randomLevels, tieRound, nullptr, 0, nullptr};
}

RoundLevel levelFileBytes(const std::uint8_t* bytes, std::size_t size) {
  return RoundLevel{nullptr, nullptr, 0, false, false, bytes, size, nullptr};
}

RoundLevel emptyArena() { return RoundLevel{nullptr, nullptr, 0, false, false, nullptr, 0, nullptr}; }

StartResult buildRound(const RoundLevel& level, const RoundSetup& setup, RoundState& state) {
  // Any count other than 3 becomes 2, the same rule setupRound applies, so start tiles and setup
  // agree.
  const int players = setup.numPlayers == 3 ? 3 : 2;
  state = RoundState{};
  drawFirstBombTarget(state, players);
  loadRoundLevel(level, state);
  buildReachLists(state);
  StartTiles tiles{};
  const StartResult result = findStartTiles(state, players, tiles);
  // On this path setupRound has not run, so the setup, keys and timers are still blank and the
  // round must not be played.
  if (result != StartResult::ok) return result;
  // The UFOs need their places before setupRound, which copies x and y into the previous and next
  // positions.
  placeUfosAtStart(state, tiles, players);
  setupRound(state, setup);
  return StartResult::ok;
}
