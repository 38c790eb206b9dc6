// Reading the graphics archive and the palette file with every read checked,
// so a damaged file stops the game with its name instead of being read past its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct Palette;

constexpr const char* archivePath = "DATA\\GRAFFAS.VKR";
constexpr const char* paletteFilePath = "DATA\\PALETTES.DAT";

constexpr int archiveEntryCount = 19;
constexpr int archiveEntryHeaderBytes = 4;
constexpr int tileSheetSide = 144;
constexpr int tileSheetBytes = tileSheetSide * tileSheetSide;
constexpr int listArrowWidth = 12;
constexpr int listArrowHeight = 11;

// Opens a data file for reading; throws DataFileError naming it and saying why
// when it is missing, cannot be opened or is not a regular file.
std::FILE* openDataFile(const char* dosPath);

// The directory offset D (at least 768: the archive palette lies just before it).
int readDirectoryOffset(std::FILE* file, const char* name);
// Entry k's data (after its 4-byte header), exactly size bytes.
void readArchiveEntry(std::FILE* file, const char* name, int directory, int k, std::uint8_t* out, std::size_t size);
// The 6-bit archive palette, the 768 bytes before D.
void readArchivePalette(std::FILE* file, const char* name, int directory, Palette& out);
// Palette index (0..2) of the palette file, 8-bit components.
void readPaletteFilePalette(std::FILE* file, const char* name, int index, Palette& out);

// Tile t of the TileSet from the 144 x 144 sheet (one-pixel gaps and border).
void decodeTileSheet(const std::uint8_t* sheet, std::uint8_t* tiles);
