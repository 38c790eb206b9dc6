// Which level each round of a match plays.
#pragma once
#include <cstdint>

#include "levels/level_list.h"

struct Playlist {
  std::int32_t entries[maxLevels]; // list indices of the selected levels, shuffled
  std::int32_t count;
};

// Collects the selected levels in list order and shuffles them with 5 * count
// random swaps. A match has count rounds, or one round on random levels when
// count is 0.
void buildPlaylist(const LevelList& list, Playlist& playlist);

// The list index of the level of round `roundIndex`: a random listed level
// (one random number) with randomLevels or tieRound, else the playlist entry.
// Returns -1 without drawing when the list is empty or the index is outside
// the playlist.
std::int32_t chooseRoundLevel(const LevelList& list, const Playlist& playlist, std::int32_t roundIndex,
                              bool randomLevels, bool tieRound);
