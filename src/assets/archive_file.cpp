/*
 * Fetches fixed-size pieces of the data files by absolute offset. The archive's first two bytes
 * locate its directory, whose three-byte entries locate the pictures, so the directory offset must
 * be read first. Reads go through one helper that throws unless the full size arrives. The file
 * stays the caller's to close, also after a throw.
 */
#include "assets/archive_file.h"

#include <cstring>

#include "assets/data_error.h"
#include "assets/graphics.h"
#include "platform/files.h"

std::FILE* openDataFile(const char* dosPath) {
  platform::FileError error;
  std::FILE* file = platform::openFileForReading(dosPath, error);
  if (!file) failDataFile(dosPath, platform::describeFileError(error));
  return file;
}

// A read that fails says why; one that only ends early is a file too short.
static void readAt(std::FILE* file, const char* name, long offset, std::uint8_t* out, std::size_t size,
                   const char* what) {
  platform::FileError error{};
  if (std::fseek(file, offset, SEEK_SET) != 0) failDataFile(name, what);
  if (platform::readFromFile(file, out, size, error) != size)
    failDataFile(name, error.number != 0 ? platform::describeFileError(error) : std::string(what));
}

int readDirectoryOffset(std::FILE* file, const char* name) {
  std::uint8_t b[2];
  readAt(file, name, 0, b, 2, "shorter than its header");
  // High byte first: 0x12, 0x34 gives 0x1234.
  const int d = (b[0] << 8) | b[1];
  // Keeps the palette's position, 768 bytes before the directory, from becoming negative.
  if (d < 768) failDataFile(name, "directory offset below 768");
  return d;
}

void readArchiveEntry(std::FILE* file, const char* name, int directory, int k, std::uint8_t* out, std::size_t size) {
  std::uint8_t b[3];
  readAt(file, name, directory + 3L * k, b, 3, "directory beyond the end of the file");
  // A 24-bit offset from the start of the file, high byte first. With the directory at 1000, entry
  // 2 is looked up at 1006.
  const long e = (long(b[0]) << 16) | (long(b[1]) << 8) | long(b[2]);
  readAt(file, name, e + archiveEntryHeaderBytes, out, size, "entry beyond the end of the file");
}

void readArchivePalette(std::FILE* file, const char* name, int directory, Palette& out) {
  readAt(file, name, directory - 768L, out.rgb, sizeof out.rgb, "palette beyond the end of the file");
  out.eightBit = false;
}

void readPaletteFilePalette(std::FILE* file, const char* name, int index, Palette& out) {
  readAt(file, name, 768L * index, out.rgb, sizeof out.rgb, "shorter than three palettes");
  out.eightBit = true;
}

// Tiles sit 9 pixels apart after a one-pixel border. Tile 17 (tx 1, ty 1) starts at sheet row 10,
// column 10, and goes to byte 1088 of the output.
void decodeTileSheet(const std::uint8_t* sheet, std::uint8_t* tiles) {
  for (int ty = 0; ty < 16; ++ty)
    for (int tx = 0; tx < 16; ++tx)
      for (int r = 0; r < 8; ++r)
        std::memcpy(tiles + (16 * ty + tx) * 64 + r * 8, sheet + (1 + 9 * ty + r) * tileSheetSide + 1 + 9 * tx, 8);
}
