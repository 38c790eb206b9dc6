// The program-wide pictures and the four loaders of the graphics archive and palette file.
#include "assets/graphics.h"

#include <cstring>
#include <memory>

#include "assets/archive_file.h"

TileSet& tileSet() {
  static TileSet tiles{};
  return tiles;
}
UfoSprites& ufoSprites() {
  static UfoSprites sprites{};
  return sprites;
}
ListArrows& listArrows() {
  static ListArrows arrows{};
  return arrows;
}
TableScreens& tableScreens() {
  static TableScreens screens{};
  return screens;
}
Palette& loadingPalette() {
  static Palette palette{};
  return palette;
}
Palette& matchPalette() {
  static Palette palette{};
  return palette;
}
Palette& tablePalette() {
  static Palette palette{};
  return palette;
}

namespace {

// Closes the file on every path out, also when a check throws.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using DataFile = std::unique_ptr<std::FILE, FileCloser>;

DataFile openData(const char* path) { return DataFile(openDataFile(path)); }

} // namespace

void readLoadingScreen(FrameBuffer& picture) {
  DataFile archive = openData(archivePath);
  const int d = readDirectoryOffset(archive.get(), archivePath);
  {
    DataFile palettes = openData(paletteFilePath);
    readPaletteFilePalette(palettes.get(), paletteFilePath, 0, loadingPalette());
  }
  auto read = std::make_unique<FrameBuffer>();
  readArchiveEntry(archive.get(), archivePath, d, 10, read->pixels, frameBytes);
  picture = *read;
}

void loadTileGraphics() {
  {
    DataFile archive = openData(archivePath);
    const int d = readDirectoryOffset(archive.get(), archivePath);
    auto sheet = std::make_unique<std::uint8_t[]>(tileSheetBytes);
    readArchiveEntry(archive.get(), archivePath, d, 0, sheet.get(), tileSheetBytes);
    for (int i = 0; i < ufoSpriteCount; ++i)
      readArchiveEntry(archive.get(), archivePath, d, 1 + i, ufoSprites().pixels[i], 128);
    for (int i = 0; i < listArrowCount; ++i)
      readArchiveEntry(archive.get(), archivePath, d, 15 + i, listArrows().pixels[i], 132);
    decodeTileSheet(sheet.get(), tileSet().pixels);
  }
  loadTableScreens();
}

void loadTableScreens() {
  {
    DataFile archive = openData(archivePath);
    const int d = readDirectoryOffset(archive.get(), archivePath);
    readArchiveEntry(archive.get(), archivePath, d, 12, tableScreens().endOfMatch.pixels, frameBytes);
    readArchiveEntry(archive.get(), archivePath, d, 13, tableScreens().scoringTable.pixels, frameBytes);
  }
  DataFile palettes = openData(paletteFilePath);
  readPaletteFilePalette(palettes.get(), paletteFilePath, 1, matchPalette());
  readPaletteFilePalette(palettes.get(), paletteFilePath, 2, tablePalette());
}

void readMenuScreen(FrameBuffer& picture, Palette& palette) {
  DataFile archive = openData(archivePath);
  const int d = readDirectoryOffset(archive.get(), archivePath);
  readArchiveEntry(archive.get(), archivePath, d, 11, picture.pixels, frameBytes);
  readArchivePalette(archive.get(), archivePath, d, palette);
}
