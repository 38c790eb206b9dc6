#include "sound/settings_file.h"

#include <cstdio>

#include "platform/files.h"

namespace soundkit {

namespace {

SoundSettings current{};

// The record in file order, so the bytes map onto the fields one by one.
std::int32_t* fieldAt(SoundSettings& s, int index) {
  std::int32_t* fields[7] = {&s.device, &s.cardType, &s.port, &s.irq, &s.dma, &s.mixRate, &s.outputMode};
  return fields[index];
}

std::int32_t readLittleEndian(const std::uint8_t* p) {
  const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                          (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

} // namespace

SoundSettings& settings() { return current; }

void resetSettings() {
  current.device = -1;
  current.cardType = -1;
  current.port = -1;
  current.irq = -1;
  current.dma = -1;
  current.mixRate = 44100;
  current.outputMode = 0;
}

bool parseSettings(const std::uint8_t* data, std::size_t size, SoundSettings& out) {
  for (int i = 0; i < 7; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    if (data == nullptr || at + 4 > size) return false;
    *fieldAt(out, i) = readLittleEndian(data + at);
  }
  return true;
}

void encodeSettings(const SoundSettings& in, std::uint8_t out[settingsFileBytes]) {
  SoundSettings copy = in;
  for (int i = 0; i < 7; ++i) {
    const std::uint32_t v = static_cast<std::uint32_t>(*fieldAt(copy, i));
    for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
}

bool readSettings(const char* path) {
  // A missing file is the usual first start and says nothing; anything else
  // that keeps the settings from being read is worth a line.
  platform::FileError error;
  std::FILE* file = platform::openFileForReading(path, error);
  std::uint8_t bytes[settingsFileBytes];
  std::size_t got = 0;
  if (file != nullptr) {
    got = platform::readFromFile(file, bytes, sizeof bytes, error);
    std::fclose(file);
  }
  if (error.number != 0 || error.type != 0) {
    if (!platform::isMissing(error)) platform::warnAboutFile(path, error, "the default sound settings are used");
    return false;
  }
  return parseSettings(bytes, got, current);
}

// Replaced whole, never emptied in place: a program killed while it writes
// leaves the old settings or the new ones.
bool writeSettings(const char* path) {
  std::uint8_t bytes[settingsFileBytes];
  encodeSettings(current, bytes);
  return platform::replaceFile(path, bytes, sizeof bytes);
}

} // namespace soundkit
