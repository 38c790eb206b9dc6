/*
 * Builds a small game directory byte by byte and tells whether a given text stands on a screen.
 * The builders assemble each file in memory, with offsets stored high byte first, and writeBytes
 * puts it under a path relative to the current directory. The comparison functions draw the wanted
 * text with the game's own routines on an empty frame and look only at the pixels set there. They
 * therefore check text, place and colour, not whether those routines draw correctly.
 */
#include "frontend/game_fixture.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "presentation/frame_buffer.h"
#include "presentation/text.h"

namespace {

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// High byte first: 770 is stored as 3, 2. Both bytes must already exist in v.
void put16(std::vector<std::uint8_t>& v, std::size_t at, unsigned value) {
  v[at] = static_cast<std::uint8_t>(value >> 8);
  v[at + 1] = static_cast<std::uint8_t>(value);
}

// Glyphs of width x 5 pixels, a pattern per code so that different texts differ;
// codes from `codes` on have empty glyphs.
std::vector<std::uint8_t> fontFile(int width, int codes) {
  // Four header bytes, 256 two-byte offsets, then 256 equal slots of a width byte and its pixels.
  // At width 3 a slot takes 16 bytes, so code 65 starts at 516 + 65 * 16 = 1556.
  const int height = 5, table = 4;
  std::vector<std::uint8_t> font(table + 512 + 256 * (1 + width * height), 0);
  font[3] = height;
  put16(font, 0, table);
  for (int k = 0; k < 256; ++k) {
    std::size_t glyph = table + 512 + static_cast<std::size_t>(k) * (1 + width * height);
    put16(font, table + 2 * k, static_cast<unsigned>(glyph));
    font[glyph] = static_cast<std::uint8_t>(k < codes ? width : 0);
    // The wrapping multiplication scatters the code over 32 bits. Each pixel takes one bit, so
    // width * height must not exceed 32; widths 3 and 6 need 15 and 30.
    std::uint32_t bits = (static_cast<std::uint32_t>(k) * 2654435761u) >> 9;
    bits |= 1; // every glyph sets its top-left pixel
    for (int i = 0; i < width * height; ++i) font[glyph + 1 + i] = (bits >> i) & 1;
  }
  return font;
}

std::vector<std::uint8_t> archiveFile() {
  const int entries = 19;
  std::vector<std::size_t> sizes(entries, 64000);
  sizes[0] = 20736;
  for (int i = 1; i <= 9; ++i) sizes[i] = 128;
  sizes[14] = 0;
  for (int i = 15; i <= 18; ++i) sizes[i] = 132;
  // A two-byte directory offset and 768 palette bytes come first, then the directory and the
  // pictures. Directory offsets take three bytes because entry 11 already starts at 86759, beyond
  // 16 bits.
  const std::size_t directory = 2 + 768;
  std::vector<std::uint8_t> archive(directory + 3 * entries, 0);
  put16(archive, 0, static_cast<unsigned>(directory));
  for (int i = 0; i < 256; ++i) {
    archive[2 + 3 * i] = static_cast<std::uint8_t>(i % 64);
    archive[3 + 3 * i] = static_cast<std::uint8_t>((i / 4) % 64);
    archive[4 + 3 * i] = static_cast<std::uint8_t>(63 - i % 64);
  }
  for (int k = 0; k < entries; ++k) {
    std::size_t at = archive.size();
    archive[directory + 3 * k] = static_cast<std::uint8_t>(at >> 16);
    archive[directory + 3 * k + 1] = static_cast<std::uint8_t>(at >> 8);
    archive[directory + 3 * k + 2] = static_cast<std::uint8_t>(at);
    archive.resize(at + 4 + sizes[k], 0);
    // Taken only after the resize, which may move the buffer. The four bytes before it stay zero.
    std::uint8_t* data = archive.data() + at + 4;
    std::uint8_t fill = 0;
    if (k == 0) {
      // Tile t is drawn in colour t, gaps left 0.
      for (int ty = 0; ty < 16; ++ty)
        for (int tx = 0; tx < 16; ++tx)
          for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) data[(1 + 9 * ty + r) * 144 + 1 + 9 * tx + c] = std::uint8_t(16 * ty + tx);
      // The common fill below would wipe the tiles with 0.
      continue;
    }
    if (k >= 1 && k <= 9) fill = static_cast<std::uint8_t>(100 + k);
    if (k == 10) fill = loadingFill;
    if (k == 11) fill = menuFill;
    if (k == 12) fill = standingsFill;
    if (k == 13) fill = scoringFill;
    if (k >= 15) fill = arrowFill[k - 15];
    std::fill(data, data + sizes[k], fill);
  }
  return archive;
}

std::vector<std::uint8_t> paletteFile() {
  // Each colour has three equal components that wrap at a byte: entry 200 of the third palette is
  // 200 + 100 = 300, stored as 44.
  std::vector<std::uint8_t> palettes(3 * 768);
  for (int n = 0; n < 3; ++n)
    for (int i = 0; i < 768; ++i) palettes[768 * n + i] = static_cast<std::uint8_t>(i / 3 + 50 * n);
  return palettes;
}

std::vector<std::uint8_t> levelFile(const FixtureLevel& level) {
  std::vector<std::uint8_t> bytes(1 + 1000, level.roomy ? 0 : 1);
  bytes[0] = 4;
  bytes.push_back(0); // no teleporters
  bytes.push_back(static_cast<std::uint8_t>(level.creator.size()));
  bytes.insert(bytes.end(), level.creator.begin(), level.creator.end());
  return bytes;
}

// Pixels that a drawing on an empty picture sets must show the same in fb.
template <typename Draw>
bool showsDrawing(const FrameBuffer& fb, Draw draw) {
  auto expected = std::make_unique<FrameBuffer>();
  std::fill(std::begin(expected->pixels), std::end(expected->pixels), 0);
  draw(*expected);
  int set = 0;
  for (int i = 0; i < frameBytes; ++i) {
    // Zero is the empty background, so anything drawn in colour 0 is not compared.
    if (expected->pixels[i] == 0) continue;
    ++set;
    if (expected->pixels[i] != fb.pixels[i]) return false;
  }
  // A text that sets no pixel, such as one of empty glyphs, counts as not shown instead of passing
  // with nothing compared.
  return set > 0;
}

} // namespace

void writeFixtureGame(const std::vector<FixtureLevel>& levels) {
  std::filesystem::create_directories("DATA");
  std::filesystem::create_directories("LEVELS");
  std::filesystem::create_directories("SOUNDS");
  // This replaces any earlier font, so a test that wants another one must call writeFixtureFont
  // after this function.
  writeFixtureFont(3);
  writeBytes("DATA/GRAFFAS.VKR", archiveFile());
  writeBytes("DATA/PALETTES.DAT", paletteFile());
  for (const FixtureLevel& level : levels) writeBytes("LEVELS/" + level.fileName, levelFile(level));
}

void writeFixtureFont(int glyphWidth, int codes) { writeBytes("DATA/FONT5.FNT", fontFile(glyphWidth, codes)); }

void writeConfigFile(const GameConfig& config, const std::vector<std::uint8_t>& extra) {
  std::vector<std::uint8_t> bytes(config.bytes, config.bytes + gameConfigBytes);
  bytes.insert(bytes.end(), extra.begin(), extra.end());
  writeBytes("ZORBLATT.CFG", bytes);
}

bool showsEmbossed(const FrameBuffer& fb, int x, int y, const char* text, int colour, int step) {
  return showsDrawing(fb, [&](FrameBuffer& e) { drawTextEmbossed(e, x, y, text, colour, step); });
}

bool showsEmbossedNumber(const FrameBuffer& fb, int x, int y, std::int32_t value, int colour, int step) {
  return showsDrawing(fb, [&](FrameBuffer& e) { drawNumberEmbossed(e, x, y, value, colour, step); });
}

bool showsText(const FrameBuffer& fb, int x, int y, const char* text, int colour) {
  return showsDrawing(fb, [&](FrameBuffer& e) { drawText(e, x, y, text, colour); });
}

bool showsOutlined(const FrameBuffer& fb, int x, int y, const char* text, int colour, int outline) {
  return showsDrawing(fb, [&](FrameBuffer& e) { drawTextOutlined(e, x, y, text, colour, outline); });
}
