// The mouse driver over the script: position and buttons, clipped to the limits;
// outside rounds the first pad moves the pointer and clicks, as in the SDL backend.
#include "platform/mouse_driver.h"

#include "platform/headless/machine.h"

#include <algorithm>
#include <utility>

namespace platform {

using headless::detail::machine;

std::uint16_t mouseDriverReset() {
  auto& m = machine();
  if (!m.mousePresent) return 0;
  // Reset centres the pointer within the default range and releases the buttons.
  m.minX = 0;
  m.maxX = 639;
  m.minY = 0;
  m.maxY = 199;
  m.mouseX = 320;
  m.mouseY = 100;
  m.mouseBits = 0;
  return m.mouseButtonCount;
}

void mouseDriverSetHorizontalLimits(std::uint16_t minX, std::uint16_t maxX) {
  auto& m = machine();
  if (minX > maxX) std::swap(minX, maxX); // the driver exchanges reversed limits
  m.minX = minX;
  m.maxX = maxX;
  headless::detail::clampMouse(m);
}

void mouseDriverSetVerticalLimits(std::uint16_t minY, std::uint16_t maxY) {
  auto& m = machine();
  if (minY > maxY) std::swap(minY, maxY);
  m.minY = minY;
  m.maxY = maxY;
  headless::detail::clampMouse(m);
}

void mouseDriverSetPosition(std::uint16_t x, std::uint16_t y) {
  auto& m = machine();
  m.mouseX = x;
  m.mouseY = y;
  headless::detail::clampMouse(m);
}

MouseDriverState mouseDriverRead() {
  auto& m = machine();
  headless::detail::beginKeyBatch();
  const bool delivered = headless::detail::deliverDue();
  headless::detail::inputPoll("polled the mouse", delivered);
  if (!m.mousePresent) return MouseDriverState{0, 0, 0};
  // Virtual time counts 1/70000 s.
  const std::int64_t nowUs = static_cast<std::int64_t>(m.units) * 100 / 7;
  const PointerDrift pad = padPointerDrift(m.padPointer, m.gamepads, nowUs, m.handler != nullptr);
  m.mouseX = static_cast<std::uint16_t>(std::clamp(m.mouseX + pad.dx, int{m.minX}, int{m.maxX}));
  m.mouseY = static_cast<std::uint16_t>(std::clamp(m.mouseY + pad.dy, int{m.minY}, int{m.maxY}));
  return MouseDriverState{m.mouseX, m.mouseY, static_cast<std::uint16_t>(m.mouseBits | (pad.left ? 1 : 0))};
}

} // namespace platform
