// PNG sheets of the generated levels: each arena as a round shows it, beside
// its menu miniature, and one sheet of all miniatures.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/random.h"
#include "datagen.h"
#include "levels/level_file.h"
#include "levels/level_preview.h"
#include "palettes.h"
#include "platform/png_writer.h"

namespace fs = std::filesystem;

namespace datagen {

namespace {

constexpr int arenaWidth = 320, arenaHeight = 200;
constexpr int miniScale = 4;
constexpr int gap = 8;
// 320 + 8 + 160 + 8 = 496 pixels: the arena, then a column for the miniatures, with a gap after
// each.
constexpr int sheetWidth = arenaWidth + gap + 40 * miniScale + gap;
constexpr int sheetHeight = arenaHeight;
constexpr std::uint8_t backdrop[3] = {40, 40, 48};

// Tile n is the 64 bytes from n * 64, row by row, as palette indices; rgb holds three bytes per
// index.
struct Graphics {
  bool fromArchive = false;
  std::uint8_t tiles[256 * 64];
  std::array<std::uint8_t, 768> rgb; // 8-bit components
};

std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Spreads a 6-bit component over 8 bits by repeating its top two bits at the bottom, so 63 becomes
// 252 + 3 = 255 and 32 becomes 128 + 2 = 130.
std::uint8_t widen(std::uint8_t six) { return static_cast<std::uint8_t>(((six & 63) << 2) | ((six & 63) >> 4)); }

// The archive's palette and tile sheet, every offset checked against the file.
bool readArchive(const fs::path& path, Graphics& g) {
  const std::vector<std::uint8_t> a = readAll(path);
  if (a.size() < 2) return false;
  // A big-endian offset: the palette is the 768 bytes before it, and the three bytes at it give
  // the offset e, four bytes short of the tile sheet.
  const std::size_t d = static_cast<std::size_t>(a[0]) << 8 | a[1];
  if (d < 768 || d + 3 > a.size()) return false;
  const std::size_t e = static_cast<std::size_t>(a[d]) << 16 | static_cast<std::size_t>(a[d + 1]) << 8 | a[d + 2];
  constexpr std::size_t sheetBytes = 144 * 144;
  if (e + 4 + sheetBytes > a.size()) return false;
  // g is written only after the last size check, so a false return leaves it untouched for
  // flatGraphics.
  for (int i = 0; i < 768; ++i) g.rgb[i] = widen(a[d - 768 + i]);
  const std::uint8_t* sheet = a.data() + e + 4;
  // The sheet has 16 tiles a row, each with a one-pixel line above and to its left, hence the
  // steps of 9. Tile 17 starts at row 10, column 10, byte 10 * 144 + 10 = 1450.
  for (int ty = 0; ty < 16; ++ty)
    for (int tx = 0; tx < 16; ++tx)
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
          g.tiles[(16 * ty + tx) * 64 + r * 8 + c] = sheet[(1 + 9 * ty + r) * 144 + 1 + 9 * tx + c];
  g.fromArchive = true;
  return true;
}

// Without the archive: each tile one flat colour, the miniature's, with a grey
// for solid pieces the miniature leaves black; teleporters as a ring.
void flatGraphics(Graphics& g) {
  const PaletteBytes p = archivePalette();
  for (int i = 0; i < 768; ++i) g.rgb[i] = widen(p[i]);
  for (int code = 0; code < 256; ++code) {
    std::uint8_t colour = previewColour(static_cast<std::uint8_t>(code));
    if (colour == 0 && code >= 1 && code <= 127) colour = 24;
    std::memset(g.tiles + code * 64, colour, 64);
  }
  // Has to follow the loop above, which filled these tiles too. drawArena looks for a teleporter's
  // sprite at 95 + kind, so kinds 1 to 4 get colour 11 and 5 to 8 colour 9.
  for (int code = 96; code <= 103; ++code) {
    std::uint8_t* t = g.tiles + code * 64;
    std::memset(t, 0, 64);
    for (int i = 1; i < 7; ++i) t[1 * 8 + i] = t[6 * 8 + i] = t[i * 8 + 1] = t[i * 8 + 6] = code < 100 ? 11 : 9;
  }
}

void put(std::vector<std::uint8_t>& rgb, int width, int x, int y, const std::uint8_t* colour) {
  std::memcpy(&rgb[(static_cast<std::size_t>(y) * width + x) * 3], colour, 3);
}

// Draws into the top left corner of rgb, first as palette indices on an 8-bit screen and then in
// colour. The tiles come from a RoundState after applyLevel, not from the level itself.
void drawArena(const LevelData& level, const Graphics& g, std::vector<std::uint8_t>& rgb, int width) {
  auto state = std::make_unique<RoundState>();
  std::memset(state.get(), 0, sizeof *state);
  applyLevel(level, *state);
  std::uint8_t screen[arenaWidth * arenaHeight];
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 40; ++c)
      for (int y = 0; y < 8; ++y)
        std::memcpy(screen + (8 * r + y) * arenaWidth + 8 * c, g.tiles + state->map.tiles[r * 40 + c] * 64 + y * 8, 8);
  // Drawn after the map so that they lie on top; colour 0 in a sprite lets the tile below show.
  for (int i = 0; i < state->teleporterCount; ++i) {
    const Teleporter& t = state->teleporters[i];
    const std::uint8_t* sprite = g.tiles + (95 + t.kind) * 64;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (sprite[y * 8 + x] != 0) screen[(8 * t.row + y) * arenaWidth + 8 * t.col + x] = sprite[y * 8 + x];
  }
  for (int y = 0; y < arenaHeight; ++y)
    for (int x = 0; x < arenaWidth; ++x) put(rgb, width, x, y, &g.rgb[screen[y * arenaWidth + x] * 3]);
}

// Integer division repeats each miniature pixel scale times both ways: at scale 4, c from 0 to 3
// reads column 0.
void drawMiniature(const LevelData& level, const Graphics& g, std::vector<std::uint8_t>& rgb, int width, int x0, int y0,
                   int scale) {
  LevelPreview preview;
  buildPreview(level, preview);
  for (int r = 0; r < 25 * scale; ++r)
    for (int c = 0; c < 40 * scale; ++c)
      put(rgb, width, x0 + c, y0 + r, &g.rgb[preview.miniature[(r / scale) * 40 + c / scale] * 3]);
}

void fillBackdrop(std::vector<std::uint8_t>& rgb) {
  for (std::size_t i = 0; i < rgb.size(); i += 3) std::memcpy(&rgb[i], backdrop, 3);
}

void writeSheet(const fs::path& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  if (!platform::writePng(path.string().c_str(), width, height, rgb.data()))
    throw std::runtime_error("cannot write " + path.string());
}

} // namespace

void writeLevelPreview(const std::string& gameDir, const std::string& previewDir) {
  auto graphics = std::make_unique<Graphics>();
  if (!readArchive(fs::path(gameDir) / "DATA" / "GRAFFAS.VKR", *graphics)) flatGraphics(*graphics);
  std::vector<fs::path> files;
  const fs::path levelDir = fs::path(gameDir) / "LEVELS";
  if (fs::is_directory(levelDir))
    for (const auto& entry : fs::directory_iterator(levelDir))
      if (entry.is_regular_file() && entry.path().extension() == ".LVL") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  fs::create_directories(previewDir);

  // Saved so that nothing drawn while levels load shifts the caller's random sequence.
  const std::uint32_t seed = randomSeed();
  std::vector<LevelData> levels(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::vector<std::uint8_t> bytes = readAll(files[i]);
    parseLevel(bytes.data(), bytes.size(), levels[i]);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(sheetWidth) * sheetHeight * 3);
    fillBackdrop(rgb);
    drawArena(levels[i], *graphics, rgb, sheetWidth);
    // The enlarged miniature fills y 0 to 99 from x = 328; the one at its own size starts below it
    // at y = 108.
    drawMiniature(levels[i], *graphics, rgb, sheetWidth, arenaWidth + gap, 0, miniScale);
    drawMiniature(levels[i], *graphics, rgb, sheetWidth, arenaWidth + gap, 25 * miniScale + gap, 1);
    writeSheet(fs::path(previewDir) / ("level_" + files[i].stem().string() + ".png"), sheetWidth, sheetHeight, rgb);
  }
  setRandomSeed(seed);

  // All miniatures at twice their size, four to a row, in name order.
  constexpr int perRow = 4, cellW = 80 + gap, cellH = 50 + gap;
  const int count = static_cast<int>(levels.size());
  if (count == 0) return;
  // Rounds up: five levels give (5 + 3) / 4 = 2 rows.
  const int sheetRows = (count + perRow - 1) / perRow;
  // Each cell brings the gap on its right and below, so one more is added for the left and top
  // edges: 4 * 88 + 8 = 360 wide.
  const int w = perRow * cellW + gap, h = sheetRows * cellH + gap;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  fillBackdrop(rgb);
  for (int i = 0; i < count; ++i)
    drawMiniature(levels[i], *graphics, rgb, w, gap + (i % perRow) * cellW, gap + (i / perRow) * cellH, 2);
  writeSheet(fs::path(previewDir) / "levels.png", w, h, rgb);
}

} // namespace datagen
