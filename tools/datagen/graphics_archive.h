// Packing of the graphics archive "DATA\GRAFFAS.VKR".
#pragma once
#include <cstdint>
#include <vector>

#include "palettes.h"

namespace datagen {

// The archive: 2-byte directory offset D, the 6-bit palette in the 768 bytes
// before D, a directory of 24-bit entry offsets at D, then each entry behind a
// 4-byte header (its size, big-endian; the game skips it).
std::vector<std::uint8_t> packArchive(const PaletteBytes& palette6,
                                      const std::vector<std::vector<std::uint8_t>>& entries);

// All 19 entries in archive order, from the art.
std::vector<std::vector<std::uint8_t>> archiveEntries();

} // namespace datagen
