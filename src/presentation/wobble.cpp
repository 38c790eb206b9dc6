// The wobble copy of the presentation step.
#include "presentation/wobble.h"

#include "presentation/frame_buffer.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double wobblePi = 3.141592654;
// Only columns 0..318 take part in the shift.
constexpr int wobbleColumns = frameWidth - 1;

} // namespace

// The envelope is 0 at phase 0 and practically 0 at 700, so the picture starts and ends at rest.
// The swing moves all rows alike and the bend differs by row. At phase 350 the swing is about 0
// and only the bend is left.
float wobbleShift(int row, std::int32_t phase) {
  const double phi = phase;
  const double envelope = std::sin(wobblePi * phi / 700.0);
  const double swing = 160.0 * std::sin(4.0 * wobblePi * phi / 700.0) * envelope;
  const double bend = 10.0 * std::sin((row + phi) / 18.7) * envelope;
  return static_cast<float>(swing + bend);
}

void wobbleCopy(const std::uint8_t* back, std::uint8_t* screen, std::int32_t phase) {
  for (int r = 0; r < frameHeight; ++r) {
    const std::uint8_t* src = back + r * frameWidth;
    std::uint8_t* dst = screen + r * frameWidth;
    const float s = wobbleShift(r, phase);
    std::int32_t n = static_cast<std::int32_t>(s);
    if (s < 0.0f) {
      // Row moves left by k.
      std::int32_t k = -n;
      // The shift stays within 170 (160 + 10), so this cap only guards the copy lengths against
      // going negative. With k = 3, columns 3..318 go to 0..315 and 0..2 wrap to 316..318.
      if (k > wobbleColumns) k = wobbleColumns;
      std::memcpy(dst, src + k, static_cast<std::size_t>(wobbleColumns - k));
      std::memcpy(dst + wobbleColumns - k, src, static_cast<std::size_t>(k));
    } else {
      // Row moves right by n.
      if (n > wobbleColumns) n = wobbleColumns;
      std::memcpy(dst, src + wobbleColumns - n, static_cast<std::size_t>(n));
      std::memcpy(dst + n, src, static_cast<std::size_t>(wobbleColumns - n));
    }
  }
}
