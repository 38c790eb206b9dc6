/*
 * Composes the songs, encodes each in its own format and writes the results to the SOUNDS
 * directory under the game directory, replacing files of the same name.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "datagen.h"
#include "music_songs.h"

namespace datagen {

void writeMusic(const std::string& gameDir) {
  const std::filesystem::path dir = std::filesystem::path(gameDir) / "SOUNDS";
  std::filesystem::create_directories(dir);
  for (const music::ComposedSong& composed : music::composeSongs()) {
    const std::vector<uint8_t> bytes = music::encode(composed);
    const std::filesystem::path path = dir / composed.fileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test covers both steps: a stream that failed to open stays failed, and the write does
    // not clear it.
    if (!out) {
      throw std::runtime_error("cannot write " + path.string());
    }
  }
}

} // namespace datagen
