// The thin layer over the mouse driver.
#pragma once
#include <cstdint>

struct Mouse {
  std::uint8_t buttons; // from resetMouse: 0 = no mouse
  std::uint16_t mouseX, mouseY;
  std::uint8_t left, right, middle; // 0/1, 0/2, 0/4
};

Mouse& mouse();

std::uint8_t resetMouse();
void setMouseRange(int minX, int minY, int maxX, int maxY);
void setMousePosition(int x, int y);
void readMouse();
