// The thin layer over the mouse driver.
#include "input/mouse.h"

#include "platform/mouse_driver.h"

Mouse& mouse() {
  static Mouse state{};
  return state;
}

std::uint8_t resetMouse() {
  // Only the low byte of the count is kept: a count of 100h means no mouse.
  mouse().buttons = static_cast<std::uint8_t>(platform::mouseDriverReset() & 0xFF);
  return mouse().buttons;
}

void setMouseRange(int minX, int minY, int maxX, int maxY) {
  platform::mouseDriverSetHorizontalLimits(static_cast<std::uint16_t>(minX), static_cast<std::uint16_t>(maxX));
  platform::mouseDriverSetVerticalLimits(static_cast<std::uint16_t>(minY), static_cast<std::uint16_t>(maxY));
}

void setMousePosition(int x, int y) {
  platform::mouseDriverSetPosition(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
  readMouse();
}

void readMouse() {
  const platform::MouseDriverState state = platform::mouseDriverRead();
  Mouse& m = mouse();
  m.mouseX = state.x;
  m.mouseY = state.y;
  m.left = static_cast<std::uint8_t>(state.buttons & 1);
  m.right = static_cast<std::uint8_t>(state.buttons & 2);
  m.middle = static_cast<std::uint8_t>(state.buttons & 4);
}
