// The generated graphics: written the same every run, read back by the game's
// loaders, and fit for the places the game draws on them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#include "art.h"
#include "assets/graphics.h"
#include "datagen.h"
#include "font.h"
#include "frontend/screens.h"
#include "levels/level_preview.h"
#include "palettes.h"
#include "platform/headless/headless.h"
#include "presentation/frame_buffer.h"
#include "presentation/text.h"
#include "presentation/text_glyphs.h"

#include "presentation/pictures.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace {

using datagen::PaletteBytes;

std::vector<std::uint8_t> readAll(const std::filesystem::path& p) { return support::readFileBytes(p); }

// Generated once for the whole suite, loaded through the game's loaders.
class GeneratedGraphics : public ::testing::Test {
protected:
  // The order matters. The files are written first, then the current directory moves there because
  // the loaders use paths relative to it. Both screens arrive in pictures().back, so the loading
  // screen is copied out before the menu replaces it. The tests afterwards read the global
  // pictures() as this sequence leaves it, with the archive palette current.
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<support::ScratchDir>("zorb_gfx", false);
    dir_ = scratch_->path();
    datagen::writeGraphics(dir_.string());
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    headless::reset();
    loadFont("DATA\\FONT5.FNT");
    showLoadingScreen();
    loadingScreen_ = pictures().back;
    loadTileGraphics(pictures().graphics);
    showMenuScreen();
    menuScreen_ = pictures().back;
    // The current directory belongs to the whole process, so it is put back before other tests
    // run.
    std::filesystem::current_path(previous);
  }
  // Only the files go; the screens kept in static members are copies and do not depend on them.
  static void TearDownTestSuite() { scratch_.reset(); }
  static std::unique_ptr<support::ScratchDir> scratch_;
  static std::filesystem::path dir_;
  static FrameBuffer loadingScreen_, menuScreen_;
};
std::unique_ptr<support::ScratchDir> GeneratedGraphics::scratch_;
std::filesystem::path GeneratedGraphics::dir_;
FrameBuffer GeneratedGraphics::loadingScreen_, GeneratedGraphics::menuScreen_;

// A colour on the 6-bit scale, 0 to 63, whichever palette it came from.
struct Rgb {
  double r, g, b;
};
Rgb colourOf(const PaletteBytes& p, int index, bool eightBit) {
  // Dividing 8-bit values by 4 brings them to the 6-bit scale, 255 becoming 63.75. That lets the
  // contrast limits in the tests mean the same for both kinds of palette.
  const double k = eightBit ? 4.0 : 1.0;
  return {p[3 * index] / k, p[3 * index + 1] / k, p[3 * index + 2] / k};
}
// The weights add up to 1, so white at 63 has luminance 63.
double luminance(const Rgb& c) { return 0.30 * c.r + 0.59 * c.g + 0.11 * c.b; }
// Straight-line distance in RGB. Black to white is about 109, which puts the limits of 25 and 30
// used below at roughly a quarter of the full span.
double distance(const Rgb& a, const Rgb& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Gives -1 when two colours share the highest count, and also for no pixels at all, so a tile
// without a clear winner cannot match a real colour. Counts of 3, 3 and 5 are no tie: the larger
// count clears the flag.
int dominantColour(const std::uint8_t* pixels, int count) {
  std::map<int, int> n;
  for (int i = 0; i < count; ++i) ++n[pixels[i]];
  int best = -1, bestCount = 0;
  bool tie = false;
  for (const auto& [colour, c] : n) {
    if (c > bestCount)
      best = colour, bestCount = c, tie = false;
    else if (c == bestCount)
      tie = true;
  }
  return tie ? -1 : best;
}

TEST(GraphicsFiles, SameBytesEveryRun) {
  const support::ScratchDir scratchA("zorb_gfx_a", false), scratchB("zorb_gfx_b", false);
  const auto a = scratchA.path(), b = scratchB.path();
  datagen::writeGraphics(a.string());
  datagen::writeGraphics(b.string());
  for (const char* name : {"GRAFFAS.VKR", "PALETTES.DAT", "FONT5.FNT"}) {
    const auto x = readAll(a / "DATA" / name), y = readAll(b / "DATA" / name);
    EXPECT_FALSE(x.empty()) << name;
    EXPECT_EQ(x, y) << name;
  }
  // Three palettes of 256 colours with three bytes each.
  EXPECT_EQ(readAll(a / "DATA" / "PALETTES.DAT").size(), 3u * 768);
}

TEST_F(GeneratedGraphics, LoadersReadBackWhatWasDrawn) {
  // The sheet is 144 pixels wide: 16 tiles, each 8 wide with one pixel of grid before it. Tile 17
  // therefore starts at column 10, row 10. The loader has to drop the grid and store each tile as
  // 64 bytes in a row.
  const datagen::Canvas sheet = datagen::makeTileSheet();
  for (int t = 0; t < 256; ++t)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        ASSERT_EQ(pictures().graphics.tiles.pixels[t * 64 + r * 8 + c],
                  sheet.pixels[(1 + 9 * (t / 16) + r) * 144 + 1 + 9 * (t % 16) + c])
            << "tile " << t;
  const auto ufos = datagen::makeUfoSprites();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(0, std::memcmp(pictures().graphics.ufos.pixels[i], ufos[i].pixels.data(), 128));
  const auto arrows = datagen::makeListArrows();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(0, std::memcmp(pictures().graphics.arrows.pixels[i], arrows[i].pixels.data(), 132));
  EXPECT_EQ(0, std::memcmp(menuScreen_.pixels, datagen::makeMenuScreen().pixels.data(), frameBytes));
  EXPECT_EQ(0, std::memcmp(loadingScreen_.pixels, datagen::makeLoadingScreen().pixels.data(), frameBytes));
  EXPECT_EQ(0, std::memcmp(pictures().graphics.tables.endOfMatch.pixels, datagen::makeEndOfMatchScreen().pixels.data(),
                           frameBytes));
  EXPECT_EQ(0, std::memcmp(pictures().graphics.tables.scoringTable.pixels, datagen::makeScoringScreen().pixels.data(),
                           frameBytes));
  // The archive palette is the one with 6-bit values. The other three are flagged as 8-bit, and a
  // wrong flag would make colours four times too bright or too dark.
  const PaletteBytes archive = datagen::archivePalette();
  EXPECT_FALSE(pictures().palette.eightBit);
  EXPECT_EQ(0, std::memcmp(pictures().palette.rgb, archive.data(), 768));
  EXPECT_TRUE(pictures().graphics.loadingPalette.eightBit && pictures().graphics.matchPalette.eightBit &&
              pictures().graphics.tablePalette.eightBit);
  EXPECT_EQ(0, std::memcmp(pictures().graphics.tablePalette.rgb, datagen::tablePalette().data(), 768));
  for (std::uint8_t v : archive) ASSERT_LE(v, 63) << "the archive palette is 6-bit";
  EXPECT_EQ(pictures().font.height, datagen::fontHeight);
}

TEST(ArchivePalette, FixedColours) {
  const PaletteBytes p = datagen::archivePalette();
  auto rgb = [&](int i) { return colourOf(p, i, false); };
  EXPECT_EQ(luminance(rgb(0)), 0.0);
  // 189 is 3 * 63, so with 6-bit values the sum can only be reached by pure white.
  EXPECT_EQ(rgb(15).r + rgb(15).g + rgb(15).b, 189.0);
  struct Player {
    int index;
    // A pointer to the channel that should dominate, so one loop serves red, green and blue.
    double Rgb::*main;
  } players[] = {{36, &Rgb::r}, {100, &Rgb::g}, {146, &Rgb::b}};
  for (const Player& pl : players) {
    const Rgb c = rgb(pl.index);
    EXPECT_GE(c.*pl.main, 50) << pl.index;
    for (double Rgb::*other : {&Rgb::r, &Rgb::g, &Rgb::b}) {
      if (other != pl.main) {
        // With a main channel of 54 the other two may reach 30 at most.
        EXPECT_LE(c.*other * 1.8, c.*pl.main) << pl.index << " is clearly its colour";
      }
    }
  }
}

TEST_F(GeneratedGraphics, EveryPreviewColourIsTheDominantColourOfItsTile) {
  for (int code = 0; code < 256; ++code) {
    const int colour = previewColour(std::uint8_t(code));
    // The tile codes whose preview colour is held to the artwork, 56 in all. The others are
    // skipped and may differ.
    const bool listed = (code >= 1 && code <= 24) || (code >= 64 && code <= 71) || (code >= 129 && code <= 152);
    if (!listed) continue;
    EXPECT_EQ(dominantColour(pictures().graphics.tiles.pixels + code * 64, 64), colour) << "tile " << code;
  }
}

TEST_F(GeneratedGraphics, FloorIsDarkAndBorderTopMakesAnEvenStatusLine) {
  const PaletteBytes p = datagen::archivePalette();
  // The first 64 bytes are tile 0, the floor. Its limit of 6 out of 63 keeps it near black.
  for (int i = 0; i < 64; ++i) EXPECT_LT(luminance(colourOf(p, pictures().graphics.tiles.pixels[i], false)), 6.0);
  // Tile 66 is repeated along the status line. Each of its rows must be a single colour other than
  // 0, or the join between two copies would show as a pattern or a hole behind the text.
  const std::uint8_t* top = pictures().graphics.tiles.pixels + 66 * 64;
  for (int j = 0; j < 8; ++j) {
    EXPECT_NE(top[j * 8 + 7], 0) << "row " << j << " reaches across the status line";
    for (int k = 1; k < 8; ++k) EXPECT_EQ(top[j * 8 + k], top[j * 8]) << "row " << j;
  }
  // The clock and statistics stand on rows 1..6.
  for (int colour : {15, 36, 100, 146})
    for (int j = 1; j <= 6; ++j)
      EXPECT_GE(distance(colourOf(p, colour, false), colourOf(p, top[j * 8], false)), 30.0)
          << "colour " << colour << " on row " << j;
}

TEST_F(GeneratedGraphics, TeleportersAndBoxes) {
  auto tile = [&](int t) { return pictures().graphics.tiles.pixels + t * 64; };
  // Two animations of four frames, tiles 96 to 99 and 100 to 103. Within a group the frames are
  // compared in pairs, so a frame drawn twice fails.
  for (int group : {96, 100}) {
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(tile(group + f)[0], 0) << "corners are transparent";
      // Index 27 is row 3, column 3 of the 8 by 8 tile.
      EXPECT_NE(tile(group + f)[27], 0) << "the centre is drawn";
      for (int g = f + 1; g < 4; ++g) EXPECT_NE(0, std::memcmp(tile(group + f), tile(group + g), 64)) << group + f;
    }
  }
  EXPECT_NE(0, std::memcmp(tile(96), tile(100), 64)) << "paired and random teleporters look different";
  EXPECT_NE(0, std::memcmp(tile(80), tile(81), 64));
  for (int box : {80, 81})
    for (int i = 0; i < 64; ++i) EXPECT_NE(tile(box)[i], 0) << "box " << box;
}

TEST_F(GeneratedGraphics, SpritesInPlayerColoursWithThreeLooks) {
  // The nine sprites are three looks of three players: the remainder by 3 is the player, the
  // quotient the look. Sprite 5 is player 2 in look 1.
  const int colours[3] = {36, 100, 146};
  for (int i = 0; i < 9; ++i) {
    std::vector<std::uint8_t> set;
    for (int k = 0; k < 128; ++k)
      if (pictures().graphics.ufos.pixels[i][k]) set.push_back(pictures().graphics.ufos.pixels[i][k]);
    // Transparent pixels were left out of the set, otherwise the empty surroundings could win the
    // count.
    EXPECT_EQ(dominantColour(set.data(), int(set.size())), colours[i % 3]) << "sprite " << i;
    // The on-its-way look puts its lock-on brackets into the corners.
    if (i < 6) {
      EXPECT_EQ(pictures().graphics.ufos.pixels[i][0], 0) << "transparent corner";
    }
  }
  // Who has the bomb and whom it flies to must show at a glance: the looks of a
  // player differ in at least a quarter of the sprite's 128 pixels (a cue of a
  // dozen pixels, a small dome recoloured, was missed in fast rounds).
  constexpr int minDifferentPixels = 32;
  const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (int p = 0; p < 3; ++p)
    for (const auto& pair : pairs) {
      // The same player in two looks, three sprites apart for each look.
      const std::uint8_t* a = pictures().graphics.ufos.pixels[p + 3 * pair[0]];
      const std::uint8_t* b = pictures().graphics.ufos.pixels[p + 3 * pair[1]];
      int different = 0;
      // A comparison counts as 0 or 1, so this adds up the pixels that differ, including those
      // drawn in one look and transparent in the other.
      for (int k = 0; k < 128; ++k) different += a[k] != b[k];
      EXPECT_GE(different, minDifferentPixels) << "player " << p << ", looks " << pair[0] << " and " << pair[1];
    }
  EXPECT_NE(0, std::memcmp(pictures().graphics.arrows.pixels[0], pictures().graphics.arrows.pixels[1], 132));
  EXPECT_NE(0, std::memcmp(pictures().graphics.arrows.pixels[2], pictures().graphics.arrows.pixels[3], 132));
  EXPECT_NE(0, std::memcmp(pictures().graphics.arrows.pixels[0], pictures().graphics.arrows.pixels[2], 132));
}

// Every pixel of a text box (x, y, width in pixels, font rows) is far enough from the text colour.
struct TextPlace {
  const char* what;
  int x, y, width;
  int colour;
};

// Finds the nearest ground colour under a text box, so a single bad pixel is enough to fail a
// place. It checks five rows at full width, whether or not a letter covers the pixel, and needs
// the palette the screen is shown with. A width of zero would leave the starting 1e9 and pass.
double worstContrast(const FrameBuffer& fb, const PaletteBytes& p, bool eightBit, const TextPlace& t) {
  double worst = 1e9;
  for (int y = t.y; y < t.y + 5; ++y)
    for (int x = t.x; x < t.x + t.width; ++x)
      worst = std::min(worst, distance(colourOf(p, t.colour, eightBit), colourOf(p, fb.pixels[y * 320 + x], eightBit)));
  return worst;
}

TEST_F(GeneratedGraphics, TextsStandOnPlainEnoughGround) {
  const PaletteBytes arc = datagen::archivePalette();
  // One is taken off each width because textWidth includes the gap after the last letter. Position
  // and colour are written out here, so moving a menu text means changing its entry too.
  const TextPlace menu[] = {
      {"Random", 208, 86, textWidth("Random") - 1, 1},
      {"Clear", 211, 96, textWidth("Clear") - 1, 1},
      {"Exit game", 131, 152, textWidth("Exit game") - 1, 1},
      {"Start game", 128, 164, textWidth("Start game") - 1, 1},
  };
  // Menu and archive palette go together, with 6-bit values. The loading screen below uses its own
  // 8-bit palette.
  for (const TextPlace& t : menu) EXPECT_GE(worstContrast(menuScreen_, arc, false, t), 30.0) << t.what;
  const PaletteBytes p0 = datagen::loadingPalette();
  const TextPlace loading[] = {
      {"loading lines", 1, 65, 230, 4},
      {"loading lines", 1, 77, 230, 4},
      {"loading lines", 1, 89, 230, 4},
      {"version", 270, 13, textWidth("v2.1"), 15},
      {"key prompt", 40, 180, textWidth("Press any key to continue"), 15},
  };
  for (const TextPlace& t : loading) EXPECT_GE(worstContrast(loadingScreen_, p0, true, t), 30.0) << t.what;
  // Outlined menu texts: each body colour against its outline.
  struct Pair {
    int body, outline;
  } pairs[] = {{1, 7}, {11, 1}, {9, 7}};
  // An outlined text brings its own surroundings, so the letter only has to stand out from its
  // outline, not from the picture behind.
  for (const Pair& pr : pairs)
    EXPECT_GE(distance(colourOf(arc, pr.body, false), colourOf(arc, pr.outline, false)), 30.0) << pr.body;
  // Embossed table texts on their panels.
  const PaletteBytes p2 = datagen::tablePalette();
  const TextPlace scoring[] = {{"heading", 13, 9, 150, 230}, {"rows", 13, 45, 150, 230}, {"tie", 13, 114, 150, 230}};
  // Embossed text has lighter and darker edges of its own, so the limit is 25 here instead of 30.
  for (const TextPlace& t : scoring)
    EXPECT_GE(worstContrast(pictures().graphics.tables.scoringTable, p2, true, t), 25.0) << t.what;
  const PaletteBytes p1 = datagen::matchPalette();
  const TextPlace standings[] = {{"second", 21, 174, 80, 38}, {"first", 122, 184, 80, 38}, {"third", 222, 174, 80, 38}};
  for (const TextPlace& t : standings)
    EXPECT_GE(worstContrast(pictures().graphics.tables.endOfMatch, p1, true, t), 25.0) << t.what;
}

TEST(PaletteFile, EmbossingRampsAreLitFromTheTopLeft) {
  // colour - step is the top-left shade, colour + step the bottom-right one.
  struct Ramp {
    PaletteBytes palette;
    int colour;
  } ramps[] = {{datagen::tablePalette(), 230}, {datagen::matchPalette(), 38}};
  // Lower indices must be lighter, strictly, over the 13 entries from colour - 6 to colour + 6:
  // 224 to 236 and 32 to 44. Two equal neighbours would flatten the edge of the letters.
  for (const Ramp& r : ramps)
    for (int c = r.colour - 6; c < r.colour + 6; ++c)
      EXPECT_GT(luminance(colourOf(r.palette, c, true)), luminance(colourOf(r.palette, c + 1, true))) << c;
}

TEST_F(GeneratedGraphics, EngravedRulesLandOnThePanelRamp) {
  const PaletteBytes p2 = datagen::tablePalette();
  // The pixels of the scoring table where rules get engraved: six horizontal lines from x 10 to
  // 171 and four vertical ones from y 22 to 70.
  std::vector<std::pair<int, int>> points;
  for (int x = 10; x <= 171; ++x)
    for (int y : {17, 19, 40, 41, 71, 72}) points.push_back({x, y});
  for (int y = 22; y <= 70; ++y)
    for (int x : {92, 93, 131, 132}) points.push_back({x, y});
  for (const auto& [x, y] : points) {
    const int c = pictures().graphics.tables.scoringTable.pixels[y * 320 + x];
    // Engraving shifts a pixel by two entries either way, so the ground must lie between panel + 2
    // and panel + 29. Outside that the shift would leave the ramp of 32 and pick an unrelated
    // colour.
    ASSERT_GE(c - 2, datagen::pal2::panel) << x << ", " << y;
    ASSERT_LE(c + 2, datagen::pal2::panel + 31) << x << ", " << y;
    // This ramp gets lighter with the index, the reverse of the embossing ramps, so -2 is the
    // shadow and +2 the light.
    EXPECT_LT(luminance(colourOf(p2, c - 2, true)), luminance(colourOf(p2, c, true)));
    EXPECT_GT(luminance(colourOf(p2, c + 2, true)), luminance(colourOf(p2, c, true)));
  }
}

TEST_F(GeneratedGraphics, StandingsPlacesUseTheReplacedRanges) {
  const FrameBuffer& fb = pictures().graphics.tables.endOfMatch;
  int counts[3] = {0, 0, 0};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int c = fb.pixels[y * 320 + x];
      // Only the 48 colours of the three places matter here. They come in blocks of 16: colour 225
      // gives 33 / 16 = 2, the third place.
      if (c < 192 || c > 239) continue;
      const int range = (c - 192) / 16; // 0 second, 1 first, 2 third
      ++counts[range];
      if (range == 2) {
        // The third place can be blanked by its colours alone only if none of them appears
        // elsewhere on the screen.
        EXPECT_TRUE(x >= 206 && x <= 313 && y >= 67 && y <= 112)
            << "third place colour outside its box at " << x << ", " << y;
      }
    }
  // A place that is missing or nearly so fails here; the box checks would pass on an empty
  // picture.
  for (int range = 0; range < 3; ++range) EXPECT_GT(counts[range], 300) << range;
  // Blacking out the third place leaves no trace of it.
  for (int y = 67; y <= 112; ++y)
    for (int x = 206; x <= 313; ++x) {
      const int c = fb.pixels[y * 320 + x];
      // The reverse condition: inside the box there is black or a third-place colour and nothing
      // else, so blacking out that range leaves the box empty.
      EXPECT_TRUE(c == 0 || (c >= 224 && c <= 239)) << x << ", " << y;
    }
}

TEST_F(GeneratedGraphics, MenuPatchesArePlainAndFramed) {
  // The menu restores these rectangles to blank a field; each must be one colour
  // inside a frame of another, so a restored field looks empty.
  struct Patch {
    const char* what;
    int x, y, w, h;
  } patches[] = {
      {"name 1", 68, 51, 61, 7},       {"name 2", 68, 60, 61, 7},        {"name 3", 68, 69, 61, 7},
      {"round length", 67, 96, 16, 7}, {"level list", 250, 57, 49, 133}, {"creator", 203, 45, 109, 7},
      {"miniature", 203, 56, 40, 25},
  };
  auto px = [&](int x, int y) { return menuScreen_.pixels[y * 320 + x]; };
  for (const Patch& p : patches) {
    // The top left pixel sets the colour that the rest of the rectangle must match.
    const int inside = px(p.x, p.y);
    for (int y = p.y; y < p.y + p.h; ++y)
      for (int x = p.x; x < p.x + p.w; ++x) ASSERT_EQ(px(x, y), inside) << p.what << " at " << x << ", " << y;
    // One pixel diagonally outside two opposite corners stands for the frame. The same colour
    // there would mean that the field runs on past the rectangle and the rectangle is too small.
    EXPECT_NE(px(p.x - 1, p.y - 1), inside) << p.what;
    EXPECT_NE(px(p.x + p.w, p.y + p.h), inside) << p.what;
  }
  // Every clickable region lies on a button face, not on the backdrop.
  struct Region {
    const char* what;
    int x0, y0, x1, y1;
  } regions[] = {{"2", 42, 41, 50, 49},           {"3", 51, 41, 58, 49},        {"weapons on", 42, 77, 55, 85},
                 {"weapons off", 56, 77, 73, 85}, {"boxes on", 32, 86, 45, 94}, {"boxes off", 46, 86, 63, 94},
                 {"random", 207, 85, 238, 91},    {"clear", 210, 95, 235, 101}, {"start", 127, 163, 178, 169},
                 {"exit", 130, 151, 175, 157}};
  // The backdrop is drawn from these 16 shades, so a pixel of that range inside a region means
  // that a click beside the button would count. Both ends of a region belong to it, unlike the
  // patches above, which have width and height.
  const int backdropLo = datagen::arc::violet, backdropHi = datagen::arc::violet + 15;
  for (const Region& r : regions)
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) {
        const int v = px(x, y);
        ASSERT_FALSE(v >= backdropLo && v <= backdropHi) << r.what << " at " << x << ", " << y;
      }
}

// The pen advance of embossed text: three pixels beyond the glyph width for each character. A
// space counts as well, which is how the headings below are padded into place.
int embossedWidth(const char* text) {
  int w = 0;
  for (const char* p = text; *p; ++p) w += glyphOf(pictures().font, std::uint8_t(*p)).width + 3;
  return w;
}

// The limits here tie the font to fixed positions on the screens, so widening a single glyph can
// break a label far away. Width checks use textWidth for plain text and embossedWidth for the
// table headings.
TEST_F(GeneratedGraphics, FontFitsTheGamesTexts) {
  // Every printable character has a glyph.
  for (int ch = 33; ch < 127; ++ch) EXPECT_GT(glyphOf(pictures().font, std::uint8_t(ch)).width, 0) << char(ch);
  // Capitals and digits keep to five rows, so outlined list rows 7 apart do not touch.
  for (const char* set : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"})
    for (const char* p = set; *p; ++p) {
      // Looks at the rows below the fifth. The font is taller than that, and only characters
      // outside these two sets may use the extra rows.
      const Glyph g = glyphOf(pictures().font, std::uint8_t(*p));
      for (int r = 5; r < pictures().font.height; ++r)
        for (int i = 0; i < g.width; ++i) EXPECT_EQ(g.pixels[r * g.width + i], 0) << *p;
    }
  // Ten-letter names fit, outline included, the 61-pixel fields (text at 69, field 68..128).
  EXPECT_LE(69 + textWidth("MMMMMMMMMM") - 1, 128);
  // Ten of the widest letters may take 60 pixels by this measure: 69 + 60 - 1 = 128, the last
  // column of the field.
  EXPECT_LE(69 + textWidth("WWWWWWWWWW") - 1, 128);
  // The table's column headings over the number columns at 96 and 135.
  const int round = 13 + embossedWidth("Player        ");
  // The heading may start up to two pixels to either side of its number column at 96, as the
  // spaces only move it in whole glyph steps.
  EXPECT_GE(round, 94);
  EXPECT_LE(round, 98);
  const int total = round + embossedWidth("Round ");
  EXPECT_GE(total, 134);
  EXPECT_LE(total, 138);
  // Exact, not a range: the six characters must advance 39 pixels, 18 of them from spacing, so
  // that what follows starts right at 135.
  EXPECT_EQ(96 + embossedWidth("score "), 135);
  // Labels and values inside their buttons and fields.
  struct Fit {
    const char* text;
    int x, right;
  } fits[] = {
      {"Players", 5, 41},
      {"Weapons", 5, 41},
      {"Boxes", 5, 31},
      {"Player1", 5, 44},
      {"name", 45, 66},
      {"Round length", 5, 65},
      {"ON", 44, 55},
      {"OFF", 58, 73},
      {"ON", 34, 45},
      {"OFF", 48, 63},
      {"Random", 208, 238},
      {"Clear", 211, 235},
      {"Exit game", 131, 175},
      {"Start game", 128, 178},
      {"99", 68, 82},
      {"Loading graphics . . . . . . . . . . . . . . . . . . . . . . . .", 1, 195},
      {"Loading sounds . . . . . . . . . . . . . . . . . . . . . . . . .", 1, 195},
      {"Initializing other stuff . . . . . . . . . . . . . . . . . .", 1, 195},
      {"Scoring after round", 13, 143},
      {"Total rounds:", 13, 103},
  };
  // The last set column is two before the pen's end (the width counts the gap after the last glyph).
  for (const Fit& f : fits) EXPECT_LE(f.x + textWidth(f.text) - 2, f.right) << f.text;
  EXPECT_EQ(textWidth(":"), 2) << "the clock's seconds start two pixels after the colon";
}

} // namespace

namespace {

// Runs the preview over a freshly written game directory, once with its data and once without. The
// preview has to enter the game directory for the loaders, so the current directory is compared
// after success and after failure; a change left behind would upset later tests that use relative
// paths.
TEST(GraphicsPreview, WritesEverySheetAndKeepsTheCurrentDirectory) {
  const support::ScratchDir scratchGame("zorb_prev_game", false), scratchSheets("zorb_prev_png", false);
  const auto game = scratchGame.path(), sheets = scratchSheets.path();
  datagen::writeGraphics(game.string());
  const auto before = std::filesystem::current_path();
  // Puts the headless platform back to its starting state, so that screens shown by earlier tests
  // do not carry over.
  headless::reset();
  datagen::writeGraphicsPreview(game.string(), sheets.string());
  EXPECT_EQ(std::filesystem::current_path(), before);
  for (const char* name : {"screen_loading.png", "screen_menu.png", "screen_scoring.png", "screen_standings2.png",
                           "screen_standings3.png", "tiles.png", "sprites.png", "arena.png", "font.png"}) {
    const auto bytes = readAll(sheets / name);
    ASSERT_GT(bytes.size(), 8u) << name;
    // The second byte of a PNG signature is the letter P. The size check before it makes sure that
    // something follows the eight signature bytes.
    EXPECT_EQ(bytes[1], 'P') << name;
  }
  // Without the data the preview fails cleanly and still returns to where it was.
  std::filesystem::remove_all(game / "DATA");
  // The exception type is left open on purpose of the check: any failure derived from
  // std::exception will do, as long as it is reported and not swallowed.
  EXPECT_THROW(datagen::writeGraphicsPreview(game.string(), sheets.string()), std::exception);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

} // namespace
