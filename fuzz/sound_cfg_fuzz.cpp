// "SOUND.CFG" reader: any bytes give settings from which a device format follows.
#include <cstddef>
#include <cstdint>

#include "sound/device_list.h"
#include "sound/settings_file.h"
#include "sound/sound_kit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Settings are reset for each input, so a result depends on these bytes alone and a failing
  // input can be replayed by itself.
  soundkit::resetSettings();
  soundkit::SoundSettings s = soundkit::settings();
  const bool complete = soundkit::parseSettings(data, size, s);
  if (complete != (size >= 28)) __builtin_trap();
  const platform::AudioFormat f = soundkit::wantedFormat(s.mixRate, s.outputMode);
  if (f.rate < 8000 || f.rate > 65535 || (f.channels != 1 && f.channels != 2) || (f.bits != 8 && f.bits != 16) ||
      f.bufferFrames < 128 || f.bufferFrames > 1024 * 2)
    __builtin_trap();
  std::uint8_t back[soundkit::settingsFileBytes];
  soundkit::encodeSettings(s, back);
  // Only the first 28 bytes must survive the round trip: for a 30-byte input, bytes 28 and 29 are
  // not compared.
  for (std::size_t i = 0; i < size && i < 28 && complete; ++i)
    if (back[i] != data[i]) __builtin_trap();
  return 0;
}
