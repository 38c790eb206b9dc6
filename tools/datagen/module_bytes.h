// Little helpers for laying out binary module files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen::module {

using Bytes = std::vector<uint8_t>;

inline void putU8(Bytes& b, unsigned v) { b.push_back(static_cast<uint8_t>(v)); }
inline void putU16le(Bytes& b, unsigned v) {
  putU8(b, v & 0xFF);
  putU8(b, (v >> 8) & 0xFF);
}
inline void putU32le(Bytes& b, uint32_t v) {
  putU16le(b, v & 0xFFFF);
  putU16le(b, v >> 16);
}
inline void putU16be(Bytes& b, unsigned v) {
  putU8(b, (v >> 8) & 0xFF);
  putU8(b, v & 0xFF);
}
// Fixed-width text field, zero padded, cut at `width`.
inline void putText(Bytes& b, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    putU8(b, i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
  }
}
inline void setU16le(Bytes& b, size_t at, unsigned v) {
  b.at(at) = static_cast<uint8_t>(v & 0xFF);
  b.at(at + 1) = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void padTo(Bytes& b, size_t multiple) {
  while (b.size() % multiple != 0) {
    putU8(b, 0);
  }
}
// Top byte of a 16-bit sample value, rounded, for 8-bit formats.
inline int8_t to8(int16_t v) {
  const int r = (static_cast<int>(v) + 128) >> 8;
  return static_cast<int8_t>(r > 127 ? 127 : r);
}

} // namespace datagen::module
