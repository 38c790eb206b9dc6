/*
 * Fits a 4:3 picture into an output and converts positions both ways between that rectangle and
 * the mouse driver's units. Both directions treat each axis on its own and take the rectangle as
 * an argument, so a round trip agrees only when both are given the same one.
 */
#include "platform/sdl/display_rect.h"

#include <algorithm>
#include <cstdint>

namespace platform::sdl {

Rect displayRect(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return Rect{0, 0, 0, 0};
  int w = outputWidth;
  int h = static_cast<int>(static_cast<std::int64_t>(w) * 3 / 4);
  // The full width is tried first, then the full height: 1920x1080 would need 1440 rows, so it
  // becomes 1440x1080 at x 240.
  if (h > outputHeight) {
    h = outputHeight;
    w = static_cast<int>(static_cast<std::int64_t>(h) * 4 / 3);
  }
  return Rect{(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

namespace {

int mapAxis(int pointer, int start, int length, int units) {
  if (length <= 0) return 0;
  const std::int64_t offset = static_cast<std::int64_t>(pointer) - start;
  if (offset <= 0) return 0;
  const std::int64_t unit = offset * units / length;
  // A pointer at or past the far edge gives units or more, so it is held to the last unit.
  return static_cast<int>(std::min<std::int64_t>(unit, units - 1));
}

// The middle one of the pixels that map onto the unit (the first one when the
// window is too small to give every unit a pixel).
int centreOfUnit(int unit, int start, int length, int units) {
  // Rounding up finds the first offset that mapAxis maps to this unit. With length 720 and 200
  // units, unit 1 covers offsets 4 to 7, and the result is 5.
  const std::int64_t first = (static_cast<std::int64_t>(unit) * length + units - 1) / units;
  const std::int64_t last = std::max(first, (static_cast<std::int64_t>(unit + 1) * length + units - 1) / units - 1);
  return start + static_cast<int>((first + last) / 2);
}

} // namespace

DriverPoint pointerToDriver(const Rect& rect, int pointerX, int pointerY, const DriverLimits& limits) {
  const int x = mapAxis(pointerX, rect.x, rect.w, driverWidth);
  const int y = mapAxis(pointerY, rect.y, rect.h, driverHeight);
  // std::clamp needs ordered bounds; if a maximum lies below its minimum, the point is pinned to
  // the minimum.
  return DriverPoint{std::clamp(x, limits.minX, std::max(limits.minX, limits.maxX)),
                     std::clamp(y, limits.minY, std::max(limits.minY, limits.maxY))};
}

DriverPoint driverToPointer(const Rect& rect, int driverX, int driverY) {
  const int x = std::clamp(driverX, 0, driverWidth - 1);
  const int y = std::clamp(driverY, 0, driverHeight - 1);
  return DriverPoint{centreOfUnit(x, rect.x, rect.w, driverWidth), centreOfUnit(y, rect.y, rect.h, driverHeight)};
}

} // namespace platform::sdl
