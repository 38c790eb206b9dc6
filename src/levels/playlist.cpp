/*
 * Gathers the selected levels' indices, shuffles them, and picks a round's level from them. The
 * playlist stores indices, so it holds good only while the list keeps its order.
 */
#include "levels/playlist.h"

#include <utility>

#include "base/random.h"

void buildPlaylist(const LevelList& list, Playlist& playlist) {
  playlist.count = 0;
  for (std::int32_t i = 0; i < list.count && i < maxLevels; ++i) {
    if (list.entries[i].selected) playlist.entries[playlist.count++] = i;
  }
  const std::int32_t n = playlist.count;
  // With nothing selected the loop does not run, so n is not 0 in the remainders.
  for (std::int32_t k = 0; k < 5 * n; ++k) {
    const std::int32_t a = nextRandom() % n;
    const std::int32_t b = nextRandom() % n;
    std::swap(playlist.entries[a], playlist.entries[b]);
  }
}

std::int32_t chooseRoundLevel(const LevelList& list, const Playlist& playlist, std::int32_t roundIndex,
                              bool randomLevels, bool tieRound) {
  if (list.count <= 0) return -1;
  if (randomLevels || tieRound) return nextRandom() % list.count;
  if (roundIndex < 0 || roundIndex >= playlist.count) return -1;
  return playlist.entries[roundIndex];
}
