// The program-wide pictures and the four loaders of the graphics archive and palette file.
#include "assets/graphics.h"

#include <cstring>
#include <memory>

#include "assets/archive_file.h"

namespace {

// Closes the file on every path out, also when a check throws.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using DataFile = std::unique_ptr<std::FILE, FileCloser>;

// Takes ownership at once, so a later throwing read still closes the file.
DataFile openData(const char* path) { return DataFile(openDataFile(path)); }

} // namespace

// The picture is replaced only after every read has succeeded; loadingPalette is already
// overwritten by then, so a bad picture entry leaves the new palette with the old picture.
void readLoadingScreen(Graphics& graphics, FrameBuffer& picture) {
  DataFile archive = openData(archivePath);
  const int d = readDirectoryOffset(archive.get(), archivePath);
  {
    DataFile palettes = openData(paletteFilePath);
    readPaletteFilePalette(palettes.get(), paletteFilePath, 0, graphics.loadingPalette);
  }
  // A whole frame is kept on the heap rather than the stack.
  auto read = std::make_unique<FrameBuffer>();
  readArchiveEntry(archive.get(), archivePath, d, 10, read->pixels, frameBytes);
  picture = *read;
}

void loadTileGraphics(Graphics& graphics) {
  {
    // The inner block closes the archive before loadTableScreens opens it again.
    DataFile archive = openData(archivePath);
    const int d = readDirectoryOffset(archive.get(), archivePath);
    auto sheet = std::make_unique<std::uint8_t[]>(tileSheetBytes);
    readArchiveEntry(archive.get(), archivePath, d, 0, sheet.get(), tileSheetBytes);
    for (int i = 0; i < ufoSpriteCount; ++i)
      readArchiveEntry(archive.get(), archivePath, d, 1 + i, graphics.ufos.pixels[i], 128);
    for (int i = 0; i < listArrowCount; ++i)
      readArchiveEntry(archive.get(), archivePath, d, 15 + i, graphics.arrows.pixels[i], 132);
    // Decoded last, so a failed read leaves the tiles untouched, though some sprites or arrows may
    // already be replaced.
    decodeTileSheet(sheet.get(), graphics.tiles.pixels);
  }
  loadTableScreens(graphics);
}

// Can be called alone to reload the two table pictures and their palettes. It reads straight into
// the shared graphics, so a throw midway keeps what was loaded so far.
void loadTableScreens(Graphics& graphics) {
  {
    DataFile archive = openData(archivePath);
    const int d = readDirectoryOffset(archive.get(), archivePath);
    readArchiveEntry(archive.get(), archivePath, d, 12, graphics.tables.endOfMatch.pixels, frameBytes);
    readArchiveEntry(archive.get(), archivePath, d, 13, graphics.tables.scoringTable.pixels, frameBytes);
  }
  DataFile palettes = openData(paletteFilePath);
  readPaletteFilePalette(palettes.get(), paletteFilePath, 1, graphics.matchPalette);
  readPaletteFilePalette(palettes.get(), paletteFilePath, 2, graphics.tablePalette);
}

void readMenuScreen(FrameBuffer& picture, Palette& palette) {
  DataFile archive = openData(archivePath);
  const int d = readDirectoryOffset(archive.get(), archivePath);
  readArchiveEntry(archive.get(), archivePath, d, 11, picture.pixels, frameBytes);
  // This palette comes from the archive itself with 6-bit components, unlike the 8-bit ones the
  // other loaders take from the palette file. If this read throws, the picture has already been
  // replaced.
  readArchivePalette(archive.get(), archivePath, d, palette);
}
