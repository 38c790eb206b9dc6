// The mouse driver over the window pointer, mapped through the picture's rectangle;
// outside rounds the first gamepad moves it too.
#include "platform/mouse_driver.h"
#include "platform/sdl/display_rect.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"

#include <algorithm>

namespace platform {
namespace sdl {
namespace {

Rect pictureRect() {
  Rect r{};
  windowRect(r.x, r.y, r.w, r.h);
  return r;
}

DriverLimits limits() {
  const Machine& m = machine();
  return DriverLimits{m.minX, m.maxX, m.minY, m.maxY};
}

void clampDriverPosition() {
  Machine& m = machine();
  m.driverX = std::clamp(m.driverX, m.minX, std::max(m.minX, m.maxX));
  m.driverY = std::clamp(m.driverY, m.minY, std::max(m.minY, m.maxY));
}

// The system pointer shows only over the letterbox, never over the picture,
// where the program draws its own.
void updateSystemCursor(int x, int y) {
  Machine& m = machine();
  const Rect r = pictureRect();
  const bool over = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
  if (over == !m.cursorVisible) return;
  m.cursorVisible = !over;
  SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
}

bool windowHasFocus() {
  const Machine& m = machine();
  return m.window != nullptr && !displayLost() && (SDL_GetWindowFlags(m.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// The system pointer to the driver position, so that the pointer the program
// draws and the system's agree. Only a window with the focus takes the pointer.
void warpToDriverPosition() {
  Machine& m = machine();
  const DriverPoint p = driverToPointer(pictureRect(), m.driverX, m.driverY);
  m.warpX = p.x;
  m.warpY = p.y;
  m.warpPending = false;
  SDL_WarpMouseInWindow(m.window, p.x, p.y);
}

// The program's (or the pad's) driver position; the system pointer follows it
// now, or once the window has the focus.
void placeDriverPosition(int x, int y) {
  Machine& m = machine();
  m.driverX = x;
  m.driverY = y;
  clampDriverPosition();
  m.pointerMoved = false;
  m.setX = m.driverX;
  m.setY = m.driverY;
  m.warpPending = true;
  if (windowHasFocus()) warpToDriverPosition();
}

} // namespace

void windowFocusGained() {
  Machine& m = machine();
  if (!m.warpPending) return;
  // Until now the driver followed a pointer the program had not placed.
  m.driverX = m.setX;
  m.driverY = m.setY;
  clampDriverPosition();
  m.pointerMoved = false;
  warpToDriverPosition();
}

void mouseMotionEvent(int x, int y) {
  Machine& m = machine();
  updateSystemCursor(x, y);
  if (x == m.pointerX && y == m.pointerY) return;
  m.pointerX = x;
  m.pointerY = y;
  // The motion our own warp causes keeps the position the program set.
  if (x == m.warpX && y == m.warpY) return;
  m.warpX = m.warpY = -1;
  m.pointerMoved = true;
}

void mouseButtonEvent(std::uint8_t button, bool pressed) {
  Machine& m = machine();
  std::uint16_t bit = 0;
  if (button == SDL_BUTTON_LEFT) bit = 1;
  if (button == SDL_BUTTON_RIGHT) bit = 2;
  if (button == SDL_BUTTON_MIDDLE) bit = 4;
  if (pressed) {
    m.buttons = static_cast<std::uint16_t>(m.buttons | bit);
  } else {
    m.buttons = static_cast<std::uint16_t>(m.buttons & ~bit);
  }
}

} // namespace sdl

std::uint16_t mouseDriverReset() {
  sdl::Machine& m = sdl::machine();
  // As the driver's reset: default range of the 320x200 mode, pointer in the middle.
  m.minX = 0;
  m.maxX = 639;
  m.minY = 0;
  m.maxY = 199;
  m.driverX = 320;
  m.driverY = 100;
  m.pointerMoved = false;
  m.warpPending = false;
  return 2;
}

void mouseDriverSetHorizontalLimits(std::uint16_t minX, std::uint16_t maxX) {
  sdl::Machine& m = sdl::machine();
  m.minX = std::min(minX, maxX); // the driver exchanges reversed limits
  m.maxX = std::max(minX, maxX);
  sdl::clampDriverPosition();
}

void mouseDriverSetVerticalLimits(std::uint16_t minY, std::uint16_t maxY) {
  sdl::Machine& m = sdl::machine();
  m.minY = std::min(minY, maxY);
  m.maxY = std::max(minY, maxY);
  sdl::clampDriverPosition();
}

void mouseDriverSetPosition(std::uint16_t x, std::uint16_t y) { sdl::placeDriverPosition(x, y); }

MouseDriverState mouseDriverRead() {
  sdl::Machine& m = sdl::machine();
  if (m.pointerMoved) {
    const sdl::DriverPoint p = sdl::pointerToDriver(sdl::pictureRect(), m.pointerX, m.pointerY, sdl::limits());
    m.driverX = p.x;
    m.driverY = p.y;
  }
  // Outside rounds the first pad moves the pointer and clicks.
  const PointerDrift pad = padPointerDrift(m.padPointer, sdl::gamepads(), sdl::nowNs() / 1000, m.handler != nullptr);
  if (pad.dx != 0 || pad.dy != 0) sdl::placeDriverPosition(m.driverX + pad.dx, m.driverY + pad.dy);
  const auto buttons = static_cast<std::uint16_t>(m.buttons | (pad.left ? 1 : 0));
  return MouseDriverState{static_cast<std::uint16_t>(m.driverX), static_cast<std::uint16_t>(m.driverY), buttons};
}

} // namespace platform
