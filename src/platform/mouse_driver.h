// The mouse driver: reset, limits, position and buttons in driver units.
#pragma once
#include <cstdint>

namespace platform {

struct MouseDriverState {
  std::uint16_t x;
  std::uint16_t y;
  std::uint16_t buttons; // bit 0 left, bit 1 right, bit 2 middle
};

// Returns the driver's button count, 0 when no mouse driver is installed.
std::uint16_t mouseDriverReset();
void mouseDriverSetHorizontalLimits(std::uint16_t minX, std::uint16_t maxX);
void mouseDriverSetVerticalLimits(std::uint16_t minY, std::uint16_t maxY);
void mouseDriverSetPosition(std::uint16_t x, std::uint16_t y);
MouseDriverState mouseDriverRead();

} // namespace platform
