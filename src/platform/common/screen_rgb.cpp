// The Screen through a 6-bit DAC as RGB.
#include "platform/png_writer.h"

namespace platform {

// Expands the 256 palette entries to 8 bits once, then looks up three bytes for each of the 64000
// pixels.
void screenToRgb(const std::uint8_t* screen, const std::uint8_t* dac6, std::uint8_t* rgb) {
  std::uint8_t wide[768];
  for (int i = 0; i < 768; ++i) {
    const std::uint8_t v = dac6[i] & 63;
    // The top bits refill the low end: 63 gives 255, 32 gives 130.
    wide[i] = static_cast<std::uint8_t>((v << 2) | (v >> 4));
  }
  for (int i = 0; i < 320 * 200; ++i) {
    const std::uint8_t* entry = wide + screen[i] * 3;
    rgb[i * 3] = entry[0];
    rgb[i * 3 + 1] = entry[1];
    rgb[i * 3 + 2] = entry[2];
  }
}

} // namespace platform
