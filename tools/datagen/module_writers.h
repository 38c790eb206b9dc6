// Writers of one song into the three module formats the game plays. Each
// throws std::invalid_argument when the song does not fit its format.
#pragma once
#include <cstdint>
#include <vector>

#include "module_song.h"

namespace datagen::module {

std::vector<uint8_t> writeMod(const Song& song); // four channels, "M.K."
std::vector<uint8_t> writeS3m(const Song& song);
std::vector<uint8_t> writeXm(const Song& song);

// The effect of a cell as a ProTracker-style command and parameter, which MOD
// and XM share; throws when the speed or tempo does not fit (format names the
// writer in the message).
struct TrackerEffect {
  uint8_t command = 0;
  uint8_t param = 0;
};
TrackerEffect trackerEffect(const Cell& cell, const char* format);

} // namespace datagen::module
