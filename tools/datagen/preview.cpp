// PNG sheets of the generated graphics, loaded back through the game's own loaders
// and drawn on with the game's text routines where the game draws its texts.
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "assets/graphics.h"
#include "datagen.h"
#include "frontend/screens.h"
#include "palettes.h"
#include "platform/png_writer.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace datagen {
namespace {

// A sheet in true colour, three bytes per pixel in rows from the top, with pixel (x, y) at (y *
// width + x) * 3. Because paint resolves colours on the way in, one sheet can mix pictures with
// different palettes, as fontSheet does.
struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
};

Rgb makeRgb(int w, int h) {
  Rgb r;
  r.width = w;
  r.height = h;
  // The cast makes the product a size_t before it can overflow an int. The value 24 gives a dark
  // grey, so gaps and transparent pixels can be told from black.
  r.bytes.assign(std::size_t(w) * h * 3, 24);
  return r;
}

// Expands 0..63 to the full 0..255 by repeating the top two bits at the bottom: 63 becomes 252 | 3
// = 255 and 32 becomes 128 | 2 = 130. A plain shift would stop at 252.
std::uint8_t widen(int v6) { return std::uint8_t((v6 << 2) | (v6 >> 4)); }

// Brings both palette scales to 6 bits, so 8-bit colours lose their two lowest bits: 252 and 255
// both end as 63. The caller must supply room for 768 bytes.
void dacOf(const Palette& p, std::uint8_t* dac6) {
  for (int i = 0; i < 768; ++i) dac6[i] = std::uint8_t((p.eightBit ? p.rgb[i] / 4 : p.rgb[i]) & 63);
}

// Paints indexed pixels (w x h) into the sheet at (x, y), each as a scale x scale block.
void paint(Rgb& out, int x, int y, const std::uint8_t* pixels, int w, int h, const Palette& p, int scale,
           bool zeroTransparent = false) {
  std::uint8_t dac[768];
  dacOf(p, dac);
  for (int py = 0; py < h * scale; ++py)
    for (int px = 0; px < w * scale; ++px) {
      const int ox = x + px, oy = y + py;
      // Clips pixel by pixel, so a block that hangs over the edge is drawn in part and nothing is
      // written outside the vector.
      if (ox < 0 || oy < 0 || ox >= out.width || oy >= out.height) continue;
      // Dividing by the scale repeats source pixels: at scale 4, px 4..7 all read column 1. Source
      // rows must be packed at exactly w bytes.
      const int v = pixels[(py / scale) * w + px / scale];
      if (zeroTransparent && v == 0) continue;
      for (int k = 0; k < 3; ++k) out.bytes[(std::size_t(oy) * out.width + ox) * 3 + k] = widen(dac[3 * v + k]);
    }
}

// Turns a failed write into an exception, which ends the whole preview run through the handler in
// writeGraphicsPreview.
void save(const Rgb& image, const std::filesystem::path& path) {
  if (!platform::writePng(path.string().c_str(), image.width, image.height, image.bytes.data()))
    throw std::runtime_error("cannot write " + path.string());
}

void saveScreen(const FrameBuffer& fb, const Palette& p, const std::filesystem::path& path) {
  // 320 x 200 at scale 2 fills this sheet exactly, so no background shows.
  Rgb out = makeRgb(640, 400);
  paint(out, 0, 0, fb.pixels, 320, 200, p, 2);
  save(out, path);
}

Palette archivePaletteOf() {
  Palette p{};
  const PaletteBytes a = archivePalette();
  std::memcpy(p.rgb, a.data(), 768);
  // The archive palette is already 6-bit. With this flag set, dacOf would divide it by 4 and the
  // sheets would come out nearly black.
  p.eightBit = false;
  return p;
}

void loadingSheet(const std::filesystem::path& dir) {
  showLoadingScreen();
  // A reference, so the texts are drawn into the shared back buffer, over the picture, and not
  // into a copy.
  FrameBuffer& fb = pictures().back;
  drawText(fb, 270, 13, "v2.1", 15);
  drawText(fb, 1, 65, "Loading - Please wait...", 4);
  drawText(fb, 1, 77, "Loading graphics . . . . . . . . . . . . . . . . . . . . . . . .", 4);
  drawText(fb, 197, 77, "Done", 4);
  drawText(fb, 1, 83, "Loading sounds . . . . . . . . . . . . . . . . . . . . . . . . .", 4);
  drawText(fb, 197, 83, "Done", 4);
  drawText(fb, 1, 89, "Initializing other stuff . . . . . . . . . . . . . . . . . .", 4);
  drawText(fb, 197, 89, "Done", 4);
  drawText(fb, 40, 180, "Press any key to continue", 15);
  saveScreen(fb, ::pictures().graphics.loadingPalette, dir / "screen_loading.png");
}

void menuSheet(const std::filesystem::path& dir) {
  showMenuScreen();
  FrameBuffer& fb = pictures().back;
  struct Label {
    const char* text;
    int x, y;
  };
  static const Label labels[] = {{"Players", 5, 43},     {"2 3", 44, 43},  {"Player1", 5, 52}, {"name", 45, 52},
                                 {"Player2", 5, 61},     {"name", 45, 61}, {"Player3", 5, 70}, {"name", 45, 70},
                                 {"Weapons", 5, 79},     {"ON", 44, 79},   {"OFF", 58, 79},    {"Boxes", 5, 88},
                                 {"Round length", 5, 97}};
  // All labels are drawn in the normal colours first; the chosen values are then drawn again in
  // colour 11 at the same place. The x of 53 has to match where the 3 falls within "2 3", which
  // starts at 44.
  for (const Label& l : labels) drawTextOutlined(fb, l.x, l.y, l.text, 1, 7);
  drawTextOutlined(fb, 53, 43, "3", 11, 1);
  drawTextOutlined(fb, 44, 79, "ON", 11, 1);
  drawTextOutlined(fb, 34, 88, "ON", 1, 7);
  drawTextOutlined(fb, 48, 88, "OFF", 11, 1);
  drawText(fb, 208, 86, "Random", 1);
  drawText(fb, 211, 96, "Clear", 1);
  drawText(fb, 131, 152, "Exit game", 1);
  drawText(fb, 128, 164, "Start game", 1);
  drawTextOutlined(fb, 69, 52, "Zorro", 1, 7);
  // Ten of the widest letters show how much room a long name takes; the scoring and standings
  // sheets use the same name.
  drawTextOutlined(fb, 69, 61, "MMMMMMMMMM", 1, 7);
  drawTextOutlined(fb, 69, 70, "Blattberg", 1, 7);
  drawNumberOutlined(fb, 68, 97, 5, 1, 7);
  drawTextOutlined(fb, 83, 97, "MIN", 1, 7);
  static const char* levels[] = {"ARENA",    "MAZE",  "ROOMS",   "TWINS",  "GARDEN",  "CASTLE", "ICE",
                                 "PIPES",    "CROSS", "SPIRAL",  "BRICKS", "ORCHARD", "VAULT",  "WARP",
                                 "LABYRNTH", "HALLS", "CRYSTAL", "DOCKS",  "ZIGZAG"};
  // The 19 rows must match the number of entries in levels. Rows 1, 5, 9, 13 and 17 get colour 9,
  // the palette's selected colour; the last row lies at y = 58 + 7 * 18 = 184.
  for (int row = 0; row < 19; ++row) drawTextOutlined(fb, 251, 58 + 7 * row, levels[row], row % 4 == 1 ? 9 : 1, 7);
  const ListArrows& arrows = pictures().graphics.arrows;
  for (int r = 0; r < 11; ++r) {
    // Whole 12-byte rows are copied, index 0 included, so the arrows cover what lies beneath them.
    std::memcpy(fb.pixels + (56 + r) * 320 + 300, arrows.pixels[0] + r * 12, 12);
    std::memcpy(fb.pixels + (180 + r) * 320 + 300, arrows.pixels[3] + r * 12, 12);
  }
  // A miniature in the preview colours of a few codes.
  static const int colours[] = {26, 148, 36, 100, 60, 208, 121};
  // One pixel stands for one tile of a 40 x 25 map. Rows 3, 9, 15 and 21 and columns 6, 19 and 32
  // form walls with gaps; empty cells write 0, so the backdrop does not show through.
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 40; ++c) {
      int v = 0;
      if (r == 0 || r == 24 || c == 0 || c == 39)
        v = 26;
      else if ((r % 6 == 3 && c % 9 != 4) || (c % 13 == 6 && r % 5 != 2))
        v = colours[1 + (r / 6 + c / 13) % 6];
      fb.pixels[(56 + r) * 320 + 203 + c] = std::uint8_t(v);
    }
  drawTextOutlined(fb, 204, 46, "Made by Zorro", 1, 7);
  // The pointer.
  static const char* pointer[] = {"XXXX.", "XX...", "X.X..", "X..X.", "....X"};
  // The top left of the shape, its tip, lands on (150, 150). Cells without an X are skipped and
  // keep the screen beneath.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (pointer[r][c] == 'X') fb.pixels[(150 + r) * 320 + 150 + c] = 4;
  saveScreen(fb, pictures().palette, dir / "screen_menu.png");
}

// Shades a pixel by moving its palette index, which works because the panel colours 160..191 run
// from dark to light: 176 - 2 = 174 is a little darker. Near the ends of that ramp the result
// would land in another colour family. Coordinates are not checked, and repeated calls on one
// pixel add up.
void engrave(FrameBuffer& fb, int x, int y, int d) {
  fb.pixels[y * 320 + x] = std::uint8_t(fb.pixels[y * 320 + x] + d);
}

void scoringSheet(const std::filesystem::path& dir) {
  // A copy, because fontSheet later starts from the same table picture and must find it without
  // these texts and lines.
  FrameBuffer fb = pictures().graphics.tables.scoringTable;
  drawTextEmbossed(fb, 13, 76, "Total rounds:", 230, 6);
  drawNumberEmbossed(fb, 105, 76, 3, 230, 6);
  drawTextEmbossed(fb, 13, 105, "Tie game. You have to", 230, 6);
  drawTextEmbossed(fb, 13, 114, "play one more round", 230, 6);
  drawTextEmbossed(fb, 13, 9, "Scoring after round", 230, 6);
  drawNumberEmbossed(fb, 145, 9, 2, 230, 6);
  // Rows 17 and 19 and the two end pixels on row 18 frame a slot one pixel high. Dark top and left
  // edges with light bottom and right ones make it look sunken.
  for (int x = 10; x <= 171; ++x) {
    engrave(fb, x, 17, -2);
    engrave(fb, x, 19, 2);
  }
  engrave(fb, 10, 18, -2);
  engrave(fb, 171, 18, 2);
  // A dark column beside a light one reads as a groove. Where it crosses the line on rows 40 and
  // 41 the shifts add: (92, 40) goes down by 4 in all, while (93, 40) gets +2 and -2 and ends
  // unchanged.
  for (int y = 22; y <= 70; ++y) {
    engrave(fb, 92, y, -2);
    engrave(fb, 93, y, 2);
    engrave(fb, 131, y, -2);
    engrave(fb, 132, y, 2);
  }
  drawTextEmbossed(fb, 13, 23, "Player        Round Total", 230, 6);
  drawTextEmbossed(fb, 96, 32, "score score", 230, 6);
  for (int x = 10; x <= 171; ++x) {
    engrave(fb, x, 40, -2);
    engrave(fb, x, 41, 2);
  }
  static const char* names[] = {"Zorro", "MMMMMMMMMM", "Blattberg"};
  // The first and third totals are equal at 17, which fits the tie message drawn above.
  static const int rounds[] = {10, 2, 0}, totals[] = {17, 9, 17};
  for (int p = 0; p < 3; ++p) {
    drawTextEmbossed(fb, 13, 45 + 9 * p, names[p], 230, 6);
    drawNumberEmbossed(fb, 96, 45 + 9 * p, rounds[p], 230, 6);
    drawNumberEmbossed(fb, 135, 45 + 9 * p, totals[p], 230, 6);
  }
  for (int x = 10; x <= 171; ++x) {
    engrave(fb, x, 71, -2);
    engrave(fb, x, 72, 2);
  }
  saveScreen(fb, ::pictures().graphics.tablePalette, dir / "screen_scoring.png");
}

void standingsSheet(const std::filesystem::path& dir, int players) {
  FrameBuffer fb = pictures().graphics.tables.endOfMatch;
  // The palette is copied as well as the picture, so the winner colours and the blanked area of
  // one call do not carry over into the next.
  Palette p = ::pictures().graphics.matchPalette;
  // First place player 2 (green), second player 1 (red), third player 3 (blue).
  const int order[3] = {1, 0, 2};
  // Palette starts by place: first 208, second 192, third 224, as in pal1.
  const int ranges[3] = {208, 192, 224};
  for (int place = 0; place < 3; ++place)
    for (int k = 0; k < 16; ++k) {
      const int player = place == 2 && players == 2 ? 2 : order[place];
      for (int comp = 0; comp < 3; ++comp) p.rgb[(ranges[place] + k) * 3 + comp] = 0;
      // The player number doubles as the colour component, 0 red, 1 green, 2 blue, after all three
      // are cleared. The ramp falls from 252 at k = 0 to 12 at k = 15, light to dark. For the
      // winner, entry 208 gets its green byte at 208 * 3 + 1 = 625.
      p.rgb[(ranges[place] + k) * 3 + player] = std::uint8_t(252 - 16 * k);
    }
  if (players == 2)
    for (int y = 67; y <= 112; ++y) std::memset(fb.pixels + y * 320 + 206, 0, 108);
  drawTextEmbossed(fb, 21, 174, "Zorro", 38, 6);
  drawTextEmbossed(fb, 122, 174, "MMMMMMMMMM", 38, 6);
  drawNumberEmbossed(fb, 21, 184, 12, 38, 6);
  drawNumberEmbossed(fb, 122, 184, 15, 38, 6);
  if (players == 3) {
    drawTextEmbossed(fb, 222, 174, "Blattberg", 38, 6);
    drawNumberEmbossed(fb, 222, 184, 7, 38, 6);
  }
  saveScreen(fb, p, dir / (players == 3 ? "screen_standings3.png" : "screen_standings2.png"));
}

// Tiles are 8 x 8 at scale 4, so 32 pixels plus a gap of 4 give the pitch of 36. The code reads
// off the grid as row * 16 + column: tile 100 is in row 6, column 4, at (148, 220).
void tilesSheet(const std::filesystem::path& dir, const Palette& arc) {
  Rgb out = makeRgb(16 * 36 + 4, 16 * 36 + 4);
  for (int t = 0; t < 256; ++t)
    paint(out, 4 + (t % 16) * 36, 4 + (t / 16) * 36, pictures().graphics.tiles.pixels + t * 64, 8, 8, arc, 4);
  save(out, dir / "tiles.png");
}

void spritesSheet(const std::filesystem::path& dir, const Palette& arc) {
  // UFOs take 64 x 32 in cells of 72 x 40. The arrows, 48 x 44 each, start at x = 232, to the
  // right of the three UFO columns. UFOs are painted with index 0 transparent, arrows without.
  Rgb out = makeRgb(3 * 72 + 8 + 4 * 56, 3 * 40 + 8);
  for (int i = 0; i < 9; ++i)
    paint(out, 8 + (i % 3) * 72, 8 + (i / 3) * 40, pictures().graphics.ufos.pixels[i], 16, 8, arc, 4, true);
  for (int i = 0; i < 4; ++i)
    paint(out, 232 + (i % 2) * 56, 8 + (i / 2) * 52, pictures().graphics.arrows.pixels[i], 12, 11, arc, 4);
  save(out, dir / "sprites.png");
}

// A sample arena the way a round shows it: border ring, status line with the
// clock and statistics, walls, decorations, teleporters, boxes and UFOs.
void arenaSheet(const std::filesystem::path& dir, const Palette& arc) {
  FrameBuffer fb{};
  std::uint8_t map[25][40];
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 40; ++c) {
      int code = 0;
      if (r >= 3 && r <= 21 && c >= 2 && c <= 37) {
        // Numbers cells three columns wide, twelve to a band of seven rows. For r = 11 and c = 8
        // this is 2 + 12 * 1 = 14, so the next line stores code 15. Two columns of a cell show the
        // tile and the third stays empty as a gap. The three tests pick different rows of a band,
        // so none overwrites another.
        const int block = (c - 2) / 3 + 12 * ((r - 3) / 7);
        if ((r - 3) % 7 == 1 && (c - 2) % 3 != 2 && block < 24) code = 1 + block;
        if ((r - 3) % 7 == 4 && (c - 2) % 3 != 2 && block + 104 < 128) code = 128 + block % 25;
        if ((r - 3) % 7 == 6 && c % 2 == 0) code = 25 + (c / 2) % 39;
      }
      map[r][c] = std::uint8_t(code);
    }
  // The sides stop short of the corners, which have tiles of their own.
  for (int c = 1; c < 39; ++c) map[0][c] = 66, map[24][c] = 64;
  for (int r = 1; r < 24; ++r) map[r][0] = 65, map[r][39] = 67;
  map[0][0] = 69, map[0][39] = 70, map[24][0] = 68, map[24][39] = 71;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 40; ++c)
      for (int y = 0; y < 8; ++y)
        std::memcpy(fb.pixels + (8 * r + y) * 320 + 8 * c, pictures().graphics.tiles.pixels + map[r][c] * 64 + y * 8,
                    8);
  // Draws a tile over the finished floor and skips index 0 so that the floor shows through. It has
  // to follow the map loop, which fills the whole screen, and it does no clipping.
  auto overlay = [&](int code, int px, int py) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int v = pictures().graphics.tiles.pixels[code * 64 + y * 8 + x];
        if (v) fb.pixels[(py + y) * 320 + px + x] = std::uint8_t(v);
      }
  };
  for (int k = 0; k < 4; ++k) overlay(96 + k, 24 + 16 * k, 16);
  for (int k = 0; k < 4; ++k) overlay(100 + k, 104 + 16 * k, 16);
  overlay(80, 200, 16);
  overlay(81, 216, 16);
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        // Picks pictures 3, 7 and 2 for i = 0, 1 and 2: one from each column of the sprite sheet,
        // each in a different row.
        const int v = pictures().graphics.ufos.pixels[i + 3 * (i == 0 ? 1 : i == 1 ? 2 : 0)][y * 16 + x];
        if (v) fb.pixels[(172 + y) * 320 + 40 + 60 * i + x] = std::uint8_t(v);
      }
  // Status line: tile 66 smeared along the top rows, then the texts.
  for (int j = 0; j < 8; ++j)
    for (int k = 0; k < 8; ++k) {
      const int v = pictures().graphics.tiles.pixels[66 * 64 + j * 8 + k];
      // Each run starts one pixel further right and overwrites the one before. From x = 15 on, a
      // row therefore keeps the last non-zero pixel of its tile row as one even stripe. The texts
      // must come after this.
      if (v) std::memset(fb.pixels + j * 320 + 8 + k, v, 304);
    }
  // Subtracting the width right-aligns the minutes against the colon, so a longer number grows to
  // the left and the colon stays put.
  drawNumber(fb, 158 - numberWidth(4), 1, 4, 15);
  drawText(fb, 158, 1, ":", 15);
  drawNumber2(fb, 160, 1, 7, 15);
  const int colours[3] = {36, 100, 146};
  for (int i = 0; i < 3; ++i) {
    drawText(fb, 9 + 30 * i, 1, "H:", colours[i]);
    // Label, number and percent sign are chained by measured widths, so they stay together
    // whatever the number; only the start of each group is fixed, 30 pixels apart.
    const int x = 9 + 30 * i + textWidth("H:");
    drawNumber(fb, x, 1, 33, 15);
    drawText(fb, x + numberWidth(33), 1, "%", 15);
  }
  saveScreen(fb, arc, dir / "arena.png");
}

void fontSheet(const std::filesystem::path& dir, const Palette& arc) {
  Rgb out = makeRgb(640, 400);
  FrameBuffer fb{};
  std::memset(fb.pixels, 84, sizeof fb.pixels);
  std::string all;
  // The 95 printable ASCII characters, 32 to 126, are split below into lines of 48 and 47.
  for (int ch = 32; ch < 127; ++ch) all += char(ch);
  drawTextOutlined(fb, 4, 4, all.substr(0, 48).c_str(), 1, 7);
  drawTextOutlined(fb, 4, 14, all.substr(48).c_str(), 1, 7);
  drawTextOutlined(fb, 4, 26, all.substr(0, 48).c_str(), 11, 1);
  drawTextOutlined(fb, 4, 36, all.substr(48).c_str(), 9, 7);
  // This strip and the black one further down are filled before their texts, which would otherwise
  // be wiped out.
  for (int y = 48; y < 60; ++y) std::memset(fb.pixels + y * 320, 26, 320);
  drawText(fb, 4, 50, "The quick brown fox jumps over 1234567890", 15);
  drawText(fb, 200, 50, "H:", 36);
  drawText(fb, 230, 50, "H:", 100);
  drawText(fb, 260, 50, "H:", 146);
  for (int y = 60; y < 100; ++y) std::memset(fb.pixels + y * 320, 0, 320);
  drawText(fb, 4, 64, all.substr(0, 48).c_str(), 1);
  drawText(fb, 4, 72, all.substr(48).c_str(), 1);
  drawText(fb, 4, 84, "Pack my box with five dozen liquor jugs.", 4);
  // Only the top 100 rows are used. At scale 2 they fill the upper half of the sheet, and the
  // table picture with its own palette goes below from y = 200.
  paint(out, 0, 0, fb.pixels, 320, 100, arc, 2);
  FrameBuffer table = pictures().graphics.tables.scoringTable;
  drawTextEmbossed(table, 13, 9, "Embossed ABCDEFGHIJKLM", 230, 6);
  drawTextEmbossed(table, 13, 23, "NOPQRSTUVWXYZ 0123456789", 230, 6);
  drawTextEmbossed(table, 13, 45, "abcdefghijklmnopqrstuvwxyz", 230, 6);
  // The last argument is 0 here and 6 in the other embossed texts, so the two can be compared.
  drawTextEmbossed(table, 13, 63, "Step zero: Zorblatt", 230, 0);
  paint(out, 0, 200, table.pixels, 320, 100, ::pictures().graphics.tablePalette, 2);
  save(out, dir / "font.png");
}

} // namespace

void writeGraphicsPreview(const std::string& gameDir, const std::string& previewDir) {
  // Must be made absolute before the directory changes below; a relative previewDir would
  // otherwise end up inside gameDir.
  const std::filesystem::path dir = std::filesystem::absolute(previewDir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path previous = std::filesystem::current_path();
  // The game's loaders open names relative to the current directory, such as the font below. That
  // directory belongs to the whole process, so other threads must not depend on relative paths
  // meanwhile. If this call itself fails, nothing has changed yet and no restoring is needed.
  std::filesystem::current_path(gameDir);
  try {
    // The font comes first because even the loading sheet draws text.
    loadFont("DATA\\FONT5.FNT");
    loadingSheet(dir);
    // Has to precede the sheets below, which read the tiles, sprites and table pictures it loads.
    loadTileGraphics(pictures().graphics);
    const Palette arc = archivePaletteOf();
    menuSheet(dir);
    scoringSheet(dir);
    standingsSheet(dir, 3);
    standingsSheet(dir, 2);
    tilesSheet(dir, arc);
    spritesSheet(dir, arc);
    arenaSheet(dir, arc);
    fontSheet(dir, arc);
  } catch (...) {
    // Restores the directory on failure too, then passes the exception on. Sheets saved before the
    // failure remain on disk.
    std::filesystem::current_path(previous);
    throw;
  }
  std::filesystem::current_path(previous);
}

} // namespace datagen
