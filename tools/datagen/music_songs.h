// The game's music: a menu module and the round modules, composed here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "module_song.h"

namespace datagen::music {

enum class Format { Mod, S3m, Xm };

struct ComposedSong {
  std::string fileName; // as written below SOUNDS/, upper case
  Format format;
  module::Song song;
};

std::vector<ComposedSong> composeSongs();
std::vector<uint8_t> encode(const ComposedSong& composed);

} // namespace datagen::music
