// The one way a round is built, in the order the match flow has always used,
// since each step draws from the random generator in turn:
//   1. the bomb's first target (the round's first random draw);
//   2. the level: chosen (a match may draw for it), then its tiles, border and
//      teleporters (one draw per teleporter kept);
//   3. the reach lists, the start tiles and the UFOs on them;
//   4. every initial value of the setup (setupRound, no draws).
// Drawing the arena and starting the music are the caller's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/round_state.h"
#include "levels/level_list.h"
#include "levels/playlist.h"
#include "levels/start_tiles.h"

// Where the bytes of a listed level come from instead of its file in LEVELS:
// a replay's own copy, or a recording that keeps a copy of what it read.
struct LevelSource {
  // The bytes of list entry `index`, just chosen; false: unreadable (the round
  // then has the empty arena an unreadable file gives).
  bool (*read)(void* context, const LevelList& list, std::int32_t index, std::vector<std::uint8_t>& bytes);
  void* context;
};

// Where the round's level comes from; made by the functions below.
struct RoundLevel {
  const LevelList* list;    // a level of this list, read from LEVELS
  const Playlist* playlist; // with a playlist: chosen for round roundIndex of a match
  std::int32_t index;       // the list index, or the round index with a playlist
  bool randomLevels, tieRound;
  const std::uint8_t* bytes; // without a list: the bytes of a level file
  std::size_t size;
  const LevelSource* source = nullptr; // with a list: null reads LEVELS
};

// Level `index` of the list. An unreadable one gives an empty arena inside the
// border, as the game has it.
RoundLevel listedLevel(const LevelList& list, std::int32_t index);
// The level of a match's round, chosen after the bomb's draw by chooseRoundLevel
// (which draws with random levels and for a tie round).
RoundLevel matchRoundLevel(const LevelList& list, const Playlist& playlist, std::int32_t roundIndex, bool randomLevels,
                           bool tieRound);
// The bytes of a level file, at least levelMinimumSize of them.
RoundLevel levelFileBytes(const std::uint8_t* bytes, std::size_t size);
// No level: an empty arena inside the border.
RoundLevel emptyArena();

// Builds the round into `state` (every field of it is set). Returns ok, or the
// start tiles' "not enough room" result, with the state built up to step 3.
StartResult buildRound(const RoundLevel& level, const RoundSetup& setup, RoundState& state);
