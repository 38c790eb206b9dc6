// The loaders of the graphics archive and the palette file, on small hand-made files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "assets/data_error.h"
#include "assets/graphics.h"
#include "data_dir.h"
#include "frontend/screens.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"

namespace {

// Data bytes per archive entry, without its 4-byte header. Entry 0 is the 144 x 144 tile sheet, 1
// to 9 are sprites, 10 to 13 are full-screen pictures, 15 to 18 are arrows. Entry 14 is empty, so
// its offset is followed only by a header.
const std::size_t entrySizes[19] = {20736, 128,   128,   128,   128, 128, 128, 128, 128, 128,
                                    64000, 64000, 64000, 64000, 0,   132, 132, 132, 132};

// Entry k filled with a pattern that names it: byte i is (i * 7 + k) mod 251.
Bytes entryPattern(int k) {
  Bytes e(entrySizes[k]);
  // Neighbouring entries differ at each position, so a loader that picks the wrong entry fails the
  // comparison: byte 0 of entry 10 is 10, of entry 11 it is 11.
  for (std::size_t i = 0; i < e.size(); ++i) e[i] = std::uint8_t((i * 7 + k) % 251);
  return e;
}

// Stays within 0 to 63, the range of a VGA DAC component, so this palette can go to the DAC
// undivided.
std::uint8_t archivePaletteByte(int i) { return std::uint8_t((i * 5) % 64); }

// An archive with its directory at d (junk between the header and the palette),
// headers of 0xEE bytes that the loaders must skip.
Bytes makeArchive(int d = 1000) {
  // d must be at least 768, because the palette fills the 768 bytes just before the directory.
  // With d = 1000 it covers bytes 232 to 999.
  Bytes out(d, 0xAB);
  for (int i = 0; i < 768; ++i) out[d - 768 + i] = archivePaletteByte(i);
  // Written after the palette on purpose: with d = 768 these two bytes overlap the palette's start
  // and must win. The position is big-endian, so 1000 is stored as 0x03, 0xE8.
  out[0] = std::uint8_t(d >> 8);
  out[1] = std::uint8_t(d);
  out.resize(d + 3 * 19, 0);
  for (int k = 0; k < 19; ++k) {
    const std::size_t at = out.size();
    // Offsets are 24-bit big-endian from the start of the file and point at the entry's header,
    // not its data. With d = 1000, entry 0 lies at 1057 (00 04 21); entry 11 lies at 86989 (01 53
    // CD) and needs the top byte.
    out[d + 3 * k] = std::uint8_t(at >> 16);
    out[d + 3 * k + 1] = std::uint8_t(at >> 8);
    out[d + 3 * k + 2] = std::uint8_t(at);
    out.insert(out.end(), 4, 0xEE);
    const Bytes e = entryPattern(k);
    out.insert(out.end(), e.begin(), e.end());
  }
  return out;
}

Bytes makePaletteFile() {
  Bytes p(3 * 768);
  // 768 * 3 is a multiple of 256, so without the added 100 per palette all three would be
  // identical. They start with 0, 100 and 200.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::uint8_t((i * 3 + i / 768 * 100) % 256);
  return p;
}

class GraphicsLoaderTest : public DataDirTest {
protected:
  // The base SetUp comes first because it creates the DATA folder that writeData writes into.
  void SetUp() override {
    DataDirTest::SetUp();
    headless::reset();
    platform::setGraphicsMode();
    writeData("GRAFFAS.VKR", makeArchive());
    writeData("PALETTES.DAT", makePaletteFile());
  }
};

TEST_F(GraphicsLoaderTest, LoadingScreenTakesPictureAndFirstPaletteDividedByFour) {
  showLoadingScreen();
  const Bytes picture = entryPattern(10);
  EXPECT_EQ(0, std::memcmp(pictures().back.pixels, picture.data(), frameBytes));
  const Bytes pal = makePaletteFile();
  EXPECT_TRUE(pictures().palette.eightBit);
  EXPECT_EQ(0, std::memcmp(pictures().palette.rgb, pal.data(), 768));
  EXPECT_EQ(0, std::memcmp(pictures().graphics.loadingPalette.rgb, pal.data(), 768));
  // These palettes use the full 0 to 255 range while the DAC takes 0 to 63. Component 100 is 300
  // mod 256 = 44 in the file and 11 in the DAC.
  for (int i = 0; i < 768; ++i) ASSERT_EQ(platform::dac()[i], pal[i] / 4) << "component " << i;
  // The caller draws the loading messages first and presents the picture itself.
  for (int i = 0; i < frameBytes; ++i) ASSERT_EQ(platform::screen()[i], 0) << "the Screen is untouched at " << i;
}

TEST_F(GraphicsLoaderTest, TileSheetDecodesSkippingGapsAndBorder) {
  loadTileGraphics(pictures().graphics);
  const Bytes sheet = entryPattern(0);
  struct Case {
    int tile, row, column, sheetX, sheetY;
  } cases[] = {
      {0, 0, 0, 1, 1},       {0, 7, 7, 8, 8},       {1, 0, 0, 10, 1},   {16, 0, 0, 1, 10},   {17, 3, 5, 15, 13},
      {255, 0, 0, 136, 136}, {255, 7, 7, 143, 143}, {15, 2, 1, 137, 3}, {240, 6, 0, 1, 142},
  };
  // Tiles are stored one after another, 64 bytes each, while the sheet has 16 per row at a pitch
  // of 9 pixels after a 1-pixel border. Tile 17, row 3, column 5 comes from x = 1 + 9 + 5 = 15, y
  // = 1 + 9 + 3 = 13.
  for (const Case& c : cases)
    EXPECT_EQ(pictures().graphics.tiles.pixels[c.tile * 64 + c.row * 8 + c.column], sheet[c.sheetY * 144 + c.sheetX])
        << "tile " << c.tile << " row " << c.row << " column " << c.column;
}

TEST_F(GraphicsLoaderTest, SpritesArrowsTablesAndPalettesComeFromTheirEntries) {
  loadTileGraphics(pictures().graphics);
  for (int i = 0; i < ufoSpriteCount; ++i)
    EXPECT_EQ(0, std::memcmp(pictures().graphics.ufos.pixels[i], entryPattern(1 + i).data(), 128)) << "sprite " << i;
  for (int i = 0; i < listArrowCount; ++i)
    EXPECT_EQ(0, std::memcmp(pictures().graphics.arrows.pixels[i], entryPattern(15 + i).data(), 132)) << "arrow " << i;
  EXPECT_EQ(0, std::memcmp(pictures().graphics.tables.endOfMatch.pixels, entryPattern(12).data(), frameBytes));
  EXPECT_EQ(0, std::memcmp(pictures().graphics.tables.scoringTable.pixels, entryPattern(13).data(), frameBytes));
  const Bytes pal = makePaletteFile();
  EXPECT_TRUE(pictures().graphics.matchPalette.eightBit);
  EXPECT_TRUE(pictures().graphics.tablePalette.eightBit);
  // The match palette is the second in the file and the table palette the third, at bytes 768 and
  // 1536.
  EXPECT_EQ(0, std::memcmp(pictures().graphics.matchPalette.rgb, pal.data() + 768, 768));
  EXPECT_EQ(0, std::memcmp(pictures().graphics.tablePalette.rgb, pal.data() + 1536, 768));
}

TEST_F(GraphicsLoaderTest, MenuScreenShowsPictureAndFadesInFromWhiteIn33Frames) {
  // Only the difference is checked, so retraces counted before the call do not matter.
  const std::uint64_t before = headless::retraceCount();
  showMenuScreen();
  EXPECT_EQ(headless::retraceCount() - before, 33u);
  EXPECT_EQ(0, std::memcmp(pictures().back.pixels, entryPattern(11).data(), frameBytes));
  EXPECT_EQ(0, std::memcmp(platform::screen(), entryPattern(11).data(), frameBytes));
  // The menu takes its palette from the archive, whose components are already in DAC range, hence
  // no division by 4 below.
  EXPECT_FALSE(pictures().palette.eightBit);
  for (int i = 0; i < 768; ++i) {
    ASSERT_EQ(pictures().palette.rgb[i], archivePaletteByte(i)) << "palette byte " << i;
    ASSERT_EQ(platform::dac()[i], archivePaletteByte(i)) << "the last step is the palette itself";
  }
}

TEST_F(GraphicsLoaderTest, DirectoryRightAfterPaletteAt768) {
  // 768 is the smallest directory position that leaves room for the palette. Its header bytes
  // 0x03, 0x00 replace the pattern's 0 and 5; from component 2 on the pattern is intact.
  writeData("GRAFFAS.VKR", makeArchive(768));
  showMenuScreen();
  // The palette starts at byte 0, so its first two components are D's bytes.
  EXPECT_EQ(pictures().palette.rgb[0], 0x03);
  EXPECT_EQ(pictures().palette.rgb[1], 0x00);
  EXPECT_EQ(pictures().palette.rgb[2], archivePaletteByte(2));
  EXPECT_EQ(pictures().palette.rgb[767], archivePaletteByte(767));
  EXPECT_EQ(0, std::memcmp(pictures().back.pixels, entryPattern(11).data(), frameBytes));
}

// Damaged files: each loader stops with a DataFileError naming the file.
struct Damage {
  const char* name;
  const char* file; // the file that is damaged, as the message names it
  // Gets fresh, valid copies for each loader, so damage never adds up between runs.
  std::function<void(Bytes& archive, Bytes& palettes)> damage;
  // A removed file is not written at all, which differs from writing an empty one.
  bool removeArchive, removePalettes;
  int failing; // loaders that must stop: 1 loading screen, 2 tile graphics, 4 table screens, 8 menu
};

class DamagedDataTest : public DataDirTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDataTest, EveryLoaderThrowsNamingTheFile) {
  const Damage& d = GetParam();
  const std::vector<std::pair<const char*, std::function<void()>>> loaders = {
      {"showLoadingScreen", showLoadingScreen},
      {"loadTileGraphics", [] { loadTileGraphics(pictures().graphics); }},
      {"loadTableScreens", [] { loadTableScreens(pictures().graphics); }},
      {"showMenuScreen", showMenuScreen},
  };
  int bit = 1;
  // Loaders are listed in the order of the bits in Damage::failing, so reordering one list means
  // changing the other.
  for (const auto& [loader, run] : loaders) {
    const bool mustFail = (d.failing & bit) != 0;
    bit <<= 1;
    headless::reset();
    Bytes archive = makeArchive(), palettes = makePaletteFile();
    d.damage(archive, palettes);
    // Clears what the previous loader's round wrote; otherwise a file meant to be missing would
    // still be there.
    std::filesystem::remove_all(dir_ / "DATA");
    std::filesystem::create_directories(dir_ / "DATA");
    if (!d.removeArchive) writeData("GRAFFAS.VKR", archive);
    if (!d.removePalettes) writeData("PALETTES.DAT", palettes);
    try {
      run();
    } catch (const DataFileError& e) {
      // Only DataFileError is caught. Any other exception leaves the test body and fails the test,
      // so the error type is checked too.
      EXPECT_TRUE(mustFail) << loader << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(d.file), std::string::npos) << loader << ": " << e.what();
      continue;
    }
    // A loader that never reads the damaged part succeeds.
    EXPECT_FALSE(mustFail) << loader << " accepted " << d.name;
  }
}

void truncateTo(Bytes& b, std::size_t n) { b.resize(n); }
void setEntryOffset(Bytes& a, int k, std::uint32_t e) {
  // Finds the directory through the archive's own first two bytes, so these must still be valid
  // when this is called.
  const int d = (a[0] << 8) | a[1];
  a[d + 3 * k] = std::uint8_t(e >> 16);
  a[d + 3 * k + 1] = std::uint8_t(e >> 8);
  a[d + 3 * k + 2] = std::uint8_t(e);
}

const Damage damages[] = {
    {"missing archive", "DATA\\GRAFFAS.VKR", [](Bytes&, Bytes&) {}, true, false, 15},
    {"missing palette file", "DATA\\PALETTES.DAT", [](Bytes&, Bytes&) {}, false, true, 7},
    {"empty archive", "DATA\\GRAFFAS.VKR", [](Bytes& a, Bytes&) { truncateTo(a, 0); }, false, false, 15},
    {"one-byte archive", "DATA\\GRAFFAS.VKR", [](Bytes& a, Bytes&) { truncateTo(a, 1); }, false, false, 15},
    {"directory below 768", "DATA\\GRAFFAS.VKR",
     [](Bytes& a, Bytes&) {
       // 0x02FF is 767, one byte too low for a whole palette to fit before the directory.
       a[0] = 0x02;
       a[1] = 0xFF;
     },
     false, false, 15},
    {"directory beyond the end", "DATA\\GRAFFAS.VKR",
     [](Bytes& a, Bytes&) {
       a[0] = 0xFF;
       a[1] = 0xF0;
       // The file ends exactly where its directory should begin, at 65520, so the palette before
       // it is complete but no entry can be looked up.
       truncateTo(a, 0xFFF0);
     },
     false, false, 15},
    {"entries beyond the end", "DATA\\GRAFFAS.VKR",
     [](Bytes& a, Bytes&) {
       for (int k = 0; k < 19; ++k) setEntryOffset(a, k, 0xFFFFF0);
     },
     false, false, 15},
    {"entries cut short", "DATA\\GRAFFAS.VKR",
     [](Bytes& a, Bytes&) {
       // Leaves 4 header bytes and 96 data bytes, fewer than the smallest non-empty entry of 128,
       // so each loader runs out of data.
       for (int k = 0; k < 19; ++k) setEntryOffset(a, k, std::uint32_t(a.size() - 100));
     },
     false, false, 15},
    {"archive cut in its directory", "DATA\\GRAFFAS.VKR", [](Bytes& a, Bytes&) { truncateTo(a, 1010); }, false, false,
     15},
    {"short palette file", "DATA\\PALETTES.DAT", [](Bytes&, Bytes& p) { truncateTo(p, 767); }, false, false, 7},
    {"palette file without its third palette", "DATA\\PALETTES.DAT", [](Bytes&, Bytes& p) { truncateTo(p, 2000); },
     false, false, 6},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedDataTest, ::testing::ValuesIn(damages), [](const auto& info) {
  std::string n = info.param.name;
  // Test names may hold only letters, digits and underscores: "one-byte archive" becomes
  // "one_byte_archive".
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

} // namespace
