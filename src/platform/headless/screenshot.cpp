// PNG captures of what the display shows.
#include "platform/common/text_font.h"
#include "platform/headless/machine.h"
#include "platform/png_writer.h"

#include <string>
#include <vector>

namespace headless {

// Renders the current display to RGB, three bytes per pixel, and writes it as PNG. Text mode needs
// the console font and returns false if it cannot be loaded. Every other mode takes the graphics
// path, so a fresh machine without a mode still yields a picture.
bool saveScreenPng(const char* hostPath) {
  const auto& m = detail::machine();
  if (m.mode == detail::Mode::text) {
    std::string error;
    if (!platform::loadConsoleFont(error)) return false;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(platform::textPixelWidth) * platform::textPixelHeight * 3);
    platform::renderTextCells(m.cells, m.cursorShape, m.cursorColumn, m.cursorRow, true, rgb.data());
    return platform::writePng(hostPath, platform::textPixelWidth, platform::textPixelHeight, rgb.data());
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(platform::screenBytes) * 3);
  platform::screenToRgb(m.screen, m.dac, rgb.data());
  return platform::writePng(hostPath, platform::screenWidth, platform::screenHeight, rgb.data());
}

} // namespace headless
