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

} // namespace datagen::module
