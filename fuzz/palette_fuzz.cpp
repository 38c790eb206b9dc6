// Any bytes as "DATA\PALETTES.DAT": the three palettes are read, or DataFileError.
#include <cstdint>
#include <cstdio>

#include "assets/archive_file.h"
#include "assets/data_error.h"
#include "presentation/frame_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!file) return 0;
  Palette palette{};
  for (int index = 0; index < 3; ++index) {
    // The try sits inside the loop, so a DataFileError at one index still lets the later indexes
    // be read from the same stream, which is closed once after them all.
    try {
      readPaletteFilePalette(file, paletteFilePath, index, palette);
    } catch (const DataFileError&) {
    }
  }
  std::fclose(file);
  return 0;
}
