/*
 * Creates empty patterns and gives checked access to single cells, with cellIndex behind both
 * cellAt overloads, and supplies a stereo position for each channel.
 */
#include "module_song.h"

#include <stdexcept>

namespace datagen::module {

Pattern makePattern(int channels, int rows) {
  Pattern pattern;
  pattern.rows = rows;
  pattern.cells.assign(static_cast<size_t>(rows) * static_cast<size_t>(channels), Cell{});
  return pattern;
}

// With 8 channels, row 2 and channel 3 give 2 * 8 + 3 = 19. This holds only if the pattern was
// made with the song's own channel count.
static size_t cellIndex(const Song& song, int pattern, int row, int channel) {
  if (pattern < 0 || pattern >= static_cast<int>(song.patterns.size()) || channel < 0 || channel >= song.channels ||
      row < 0 || row >= song.patterns[pattern].rows) {
    throw std::out_of_range("cell outside the song");
  }
  return static_cast<size_t>(row) * static_cast<size_t>(song.channels) + static_cast<size_t>(channel);
}

Cell& cellAt(Song& song, int pattern, int row, int channel) {
  return song.patterns[pattern].cells[cellIndex(song, pattern, row, channel)];
}

const Cell& cellAt(const Song& song, int pattern, int row, int channel) {
  return song.patterns[pattern].cells[cellIndex(song, pattern, row, channel)];
}

int channelPanning(const Song& song, int channel) {
  // A list shorter than the channel count covers the first channels; the rest use the default
  // below.
  if (channel < static_cast<int>(song.panning.size())) {
    return song.panning[channel];
  }
  // Amiga order: left, right, right, left, then repeating.
  const int slot = channel % 4;
  return (slot == 0 || slot == 3) ? 64 : 192;
}

} // namespace datagen::module
