// "SOUND.CFG" as bytes: seven signed 32-bit little-endian values, no header.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sound/sound_kit.h"

namespace soundkit {

constexpr int settingsFileBytes = 28;

// Takes the values whose four bytes are all present, in file order; the others
// are left as they are. True only when all seven were there.
bool parseSettings(const std::uint8_t* data, std::size_t size, SoundSettings& out);
void encodeSettings(const SoundSettings& in, std::uint8_t out[settingsFileBytes]);

} // namespace soundkit
