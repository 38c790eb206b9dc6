// Reading "DATA\FONT5.FNT": sound files load whole, damaged ones stop with the file's name.
#include <gtest/gtest.h>

#include <functional>

#include "../assets/data_dir.h"
#include "assets/data_error.h"
#include "presentation/pictures.h"
#include "presentation/text.h"
#include "text_fixture.h"

namespace {

// The scratch game directory of the loader tests, with only the font in it.
class FontFileTest : public DataDirTest {
protected:
  void write(const Bytes& bytes) { writeData("FONT5.FNT", bytes); }
};

TEST_F(FontFileTest, LoadsWholeFileAndReturnsItsSize) {
  const Bytes font = buildFixtureFont(fixtureGlyphs());
  write(font);
  EXPECT_EQ(loadFont("data\\font5.fnt"), int(font.size())) << "names match without regard to case";
  EXPECT_EQ(textWidth("ab"), 5);
  EXPECT_EQ(pictures().font.height, 3);
}

// The table runs from byte 40 to byte 551 and the shared glyph lies in front of it, at byte 10, so
// a reader that expects glyphs after the table fails here. With width 2, "xyz" measures 3 * (2 +
// 1) = 9.
TEST_F(FontFileTest, TableMayLieAnywhereAndGlyphsMayShareBytes) {
  Bytes font(600, 0);
  font[0] = 0; // table at 40
  font[1] = 40;
  font[3] = 1;
  for (int k = 0; k < 256; ++k) font[40 + 2 * k + 1] = 10; // every code at offset 10
  font[10] = 2;                                            // width 2, pixels 1, 1
  font[11] = 1;
  font[12] = 1;
  write(font);
  loadFont("DATA\\FONT5.FNT");
  EXPECT_EQ(textWidth("xyz"), 9);
}

struct BadFont {
  const char* name;
  std::function<void(Bytes&)> damage;
};

class DamagedFontTest : public FontFileTest, public ::testing::WithParamInterface<BadFont> {};

// Repoints one code in a font from buildFixtureFont. It relies on that builder's table at byte 4.
// Offsets take two bytes, high byte first, and the unsigned cast keeps codes above 127 from giving
// a negative index.
void setGlyphOffset(Bytes& f, char code, unsigned offset) {
  const int k = static_cast<std::uint8_t>(code);
  f[4 + 2 * k] = std::uint8_t(offset >> 8);
  f[4 + 2 * k + 1] = std::uint8_t(offset);
}

TEST_P(DamagedFontTest, ThrowsNamingTheFileAndLeavesTheFontEmpty) {
  Bytes font = buildFixtureFont(fixtureGlyphs());
  GetParam().damage(font);
  if (std::string(GetParam().name) != "missing") write(font);
  try {
    loadFont("DATA\\FONT5.FNT");
    FAIL() << "accepted";
  } catch (const DataFileError& e) {
    EXPECT_NE(std::string(e.what()).find("DATA\\FONT5.FNT"), std::string::npos) << e.what();
  }
  // Without glyphs each character still advances one pixel, so 2 instead of 5 shows that the
  // fixture's widths are gone.
  EXPECT_EQ(textWidth("ab"), 2);
}

// The intact font has 596 bytes and its table ends at 516. 0xFF moves the table to 0xFF04; offset
// 596 is the first byte past the end; width 200 at height 3 asks for 600 pixels where none follow;
// the last case removes the ninth pixel of 'w', the final glyph in map order.
const BadFont badFonts[] = {
    {"missing", [](Bytes&) {}},
    {"empty", [](Bytes& f) { f.clear(); }},
    {"three_bytes", [](Bytes& f) { f.resize(3); }},
    {"table_beyond_end", [](Bytes& f) { f[0] = 0xFF; }},
    {"table_cut_short", [](Bytes& f) { f.resize(4 + 300); }},
    {"glyph_offset_beyond_end", [](Bytes& f) { setGlyphOffset(f, 'a', unsigned(f.size())); }},
    {"glyph_pixels_beyond_end",
     [](Bytes& f) {
       f.back() = 0;
       setGlyphOffset(f, 'a', unsigned(f.size() - 1));
       f.back() = 200;
     }},
    {"last_glyph_cut", [](Bytes& f) { f.pop_back(); }},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedFontTest, ::testing::ValuesIn(badFonts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontParse, EveryHeightUpTo255IsAccepted) {
  for (int height : {9, 16, 255}) {
    Bytes font = buildFixtureFont({{'a', {1, std::vector<std::uint8_t>(std::size_t(height), 1)}}}, height);
    EXPECT_EQ(parseFont(font.data(), font.size(), pictures().font), nullptr) << height;
    EXPECT_EQ(pictures().font.height, height);
    font.pop_back();
    EXPECT_NE(parseFont(font.data(), font.size(), pictures().font), nullptr) << "a cut tall glyph, " << height;
  }
}

// The largest font the offsets allow: a 255 x 255 glyph at offset 65535. Every
// byte of it is read, and its last pixel is drawn where it belongs.
TEST_F(FontFileTest, LargestReachableFontLoadsWhole) {
  // A two-byte offset reaches 65535 at most, so the width byte goes exactly there and 65025 pixels
  // follow: 65536 + 65025 = 130561 bytes.
  Bytes font(65535, 0);
  font[1] = 4;
  font[3] = 255;
  for (int k = 0; k < 256; ++k) {
    font[4 + 2 * k] = 0xFF;
    font[4 + 2 * k + 1] = 0xFF;
  }
  font.push_back(255);
  font.resize(font.size() + 255 * 255, 1);
  font.back() = 2;
  const std::size_t whole = font.size();
  font.resize(whole + 100, 9); // bytes no glyph can reach are not needed
  write(font);
  // The result counts the bytes that glyphs reach, without the 100 spare ones.
  EXPECT_EQ(loadFont("DATA\\FONT5.FNT"), int(whole));
  FrameBuffer fb = filled(0);
  // The negative start brings the far corner on screen: 254 - 200 = 54 and 254 - 100 = 154. Its
  // value 2 gives colour 10 + 1.
  drawText(fb, -200, -100, "a", 10);
  EXPECT_EQ(at(fb, 54, 154), 11) << "row 254, column 254";
  EXPECT_EQ(at(fb, 54, 155), 0);
  EXPECT_EQ(at(fb, 0, 0), 10);
}

} // namespace
