// Print Screen (or the second screenshot key): the picture the window shows,
// written as a PNG, its name in the title for a moment.
#include "platform/common/screenshot_name.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"

#include <cstring>

namespace platform::sdl {

void takeScreenshot() {
  Machine& m = machine();
  if (m.mode == Mode::none) return;
  std::uint8_t rowZero[screenHeight][3];
  entryZeroByRow(m.raster, rowZero);
  bool banded = false;
  for (int y = 0; y < screenHeight && !banded; ++y) banded = std::memcmp(rowZero[y], m.dac, 3) != 0;
  ScreenshotPicture picture{};
  picture.text = m.mode == Mode::text;
  picture.screen = m.screen;
  picture.dac = m.dac;
  picture.rowZero = banded ? &rowZero[0][0] : nullptr;
  picture.cells = m.cells;
  picture.cursorShape = m.cursorShape;
  picture.cursorColumn = m.cursorColumn;
  picture.cursorRow = m.cursorRow;
  picture.cursorOn = m.shownBlink;
  showScreenshotTitle(saveScreenshot(picture), nowNs());
}

} // namespace platform::sdl
