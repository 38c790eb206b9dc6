// Any bytes as "DATA\GRAFFAS.VKR": every entry the game reads is read and decoded;
// a damaged archive must end in DataFileError, never in a read out of bounds.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "assets/archive_file.h"
#include "assets/data_error.h"
#include "assets/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!file) return 0;
  static const std::size_t sizes[19] = {20736, 128,   128,   128,   128, 128, 128, 128, 128, 128,
                                        64000, 64000, 64000, 64000, 0,   132, 132, 132, 132};
  static std::vector<std::uint8_t> buffer(64000);
  static TileSet tiles;
  try {
    const int d = readDirectoryOffset(file, archivePath);
    Palette palette{};
    readArchivePalette(file, archivePath, d, palette);
    for (int k = 0; k < 19; ++k) {
      if (k == 14) continue;
      readArchiveEntry(file, archivePath, d, k, buffer.data(), sizes[k]);
      if (k == 0) decodeTileSheet(buffer.data(), tiles.pixels);
    }
  } catch (const DataFileError&) {
  }
  std::fclose(file);
  return 0;
}
