// Writes the graphics half of the game data: archive, palette file and font.
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "art.h"
#include "datagen.h"
#include "font.h"
#include "graphics_archive.h"

namespace datagen {
namespace {

// Replaces an existing file. A stream that failed to open ignores the write and still tests as
// failed, so one check covers both cases.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

std::vector<std::uint8_t> packArchive(const PaletteBytes& palette6,
                                      const std::vector<std::vector<std::uint8_t>>& entries) {
  const std::size_t d = 2 + 768;
  // The directory gets its full room at once, three bytes per entry, so nothing moves later and
  // out.size() is a final offset. With 19 entries the first one lands at 770 + 57 = 827.
  std::vector<std::uint8_t> out(d + 3 * entries.size(), 0);
  out[0] = std::uint8_t(d >> 8);
  out[1] = std::uint8_t(d);
  for (int i = 0; i < 768; ++i) out[d - 768 + i] = palette6[i];
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // Taken before the header is appended, so the directory points at the size bytes and not at
    // the data behind them.
    const std::size_t at = out.size();
    out[d + 3 * k] = std::uint8_t(at >> 16);
    out[d + 3 * k + 1] = std::uint8_t(at >> 8);
    out[d + 3 * k + 2] = std::uint8_t(at);
    const std::size_t size = entries[k].size();
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(size >> s));
    out.insert(out.end(), entries[k].begin(), entries[k].end());
  }
  if (out.size() > 0xFFFFFF) throw std::logic_error("archive too large for 24-bit offsets");
  return out;
}

std::vector<std::vector<std::uint8_t>> archiveEntries() {
  // Slot 14 is never filled and packs as a bare header with size 0. Dropping it would move the
  // arrows off 15..18.
  std::vector<std::vector<std::uint8_t>> e(19);
  e[0] = makeTileSheet().pixels;
  const std::vector<Canvas> ufos = makeUfoSprites();
  for (int i = 0; i < 9; ++i) e[1 + i] = ufos[i].pixels;
  e[10] = makeLoadingScreen().pixels;
  e[11] = makeMenuScreen().pixels;
  e[12] = makeEndOfMatchScreen().pixels;
  e[13] = makeScoringScreen().pixels;
  const std::vector<Canvas> arrows = makeListArrows();
  for (int i = 0; i < 4; ++i) e[15 + i] = arrows[i].pixels;
  return e;
}

void writeGraphics(const std::string& gameDir) {
  const std::filesystem::path data = std::filesystem::path(gameDir) / "DATA";
  std::filesystem::create_directories(data);
  writeFile(data / "GRAFFAS.VKR", packArchive(archivePalette(), archiveEntries()));
  std::vector<std::uint8_t> palettes;
  // The palettes are joined in this order with no header or count, so each is found by its
  // position alone.
  for (const PaletteBytes& p : {loadingPalette(), matchPalette(), tablePalette()})
    palettes.insert(palettes.end(), p.begin(), p.end());
  writeFile(data / "PALETTES.DAT", palettes);
  writeFile(data / "FONT5.FNT", buildFontFile());
}

} // namespace datagen
