// Where the picture sits in the window, and how the pointer maps onto the mouse
// driver's units through it.
#pragma once
#include <cstdint>

namespace platform::sdl {

struct Rect {
  int x, y, w, h;
};

// The largest 4:3 rectangle that fits the output, centred (letterbox or pillarbox).
Rect displayRect(int outputWidth, int outputHeight);

// The mouse driver's virtual screen: 640 by 200 units over the whole picture.
constexpr int driverWidth = 640;
constexpr int driverHeight = 200;

struct DriverLimits {
  int minX, maxX, minY, maxY;
};

struct DriverPoint {
  int x, y;
};

// A pointer position in window coordinates to driver units: through `rect`
// onto 0..639 x 0..199 (outside the rectangle the nearest edge), then into the limits.
DriverPoint pointerToDriver(const Rect& rect, int pointerX, int pointerY, const DriverLimits& limits);

// The window position of a driver position, the centre of its unit, for warping the pointer.
DriverPoint driverToPointer(const Rect& rect, int driverX, int driverY);

} // namespace platform::sdl
