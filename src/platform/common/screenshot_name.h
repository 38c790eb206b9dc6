// Screenshots: the exact picture of the display as the next free ZORBnnnn.PNG
// in the current directory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr int maxScreenshots = 10000; // ZORB0000.PNG .. ZORB9999.PNG

// The name of screenshot `number` (0..9999).
std::string screenshotName(int number);
// The lowest number whose name is not among `taken` (compared without regard
// to case); -1 when every number is taken.
int nextScreenshotNumber(const std::vector<std::string>& taken);

// What the display shows at the moment of the shot.
struct ScreenshotPicture {
  bool text;                  // the 80x25 text screen, else the 320x200 Screen
  const std::uint8_t* screen; // 64000 palette indices
  const std::uint8_t* dac;    // 768 bytes, 6-bit components
  // Entry 0 per row (200 x 3 bytes, 6-bit) when it changed while the picture
  // was drawn; null when the row colours are the DAC's.
  const std::uint8_t* rowZero;
  const std::uint8_t* cells; // 4000 bytes
  std::uint16_t cursorShape;
  int cursorColumn, cursorRow;
  bool cursorOn; // the blinking cursor is in its visible phase
};

// The picture as RGB: 320x200 for graphics, 640x400 through the console font
// for text; false when the font cannot be loaded.
bool screenshotRgb(const ScreenshotPicture& picture, std::vector<std::uint8_t>& rgb, int& width, int& height);

// Writes the picture as the next free name; returns that name, or an empty
// string (with a warning on standard error) when nothing was written.
std::string saveScreenshot(const ScreenshotPicture& picture);

} // namespace platform
