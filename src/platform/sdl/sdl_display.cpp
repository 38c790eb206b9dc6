// The display declarations over the SDL window.
#include "platform/common/cp437.h"
#include "platform/common/text_font.h"
#include "platform/sdl/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

using sdl::Machine;
using sdl::machine;
using sdl::Mode;

void setGraphicsMode() {
  Machine& m = machine();
  sdl::ensureWindow(Mode::graphics);
  m.mode = Mode::graphics;
  std::memset(m.screen, 0, sizeof m.screen);
  sdl::beginRasterFrame(m.raster, m.dac);
  m.windowDirty = true;
}

void setTextMode() {
  Machine& m = machine();
  std::string error;
  if (!loadConsoleFont(error)) {
    // Without its font the text mode would be an empty window: stop plainly instead.
    std::fprintf(stderr, "Zorblatt: %s\n", error.c_str());
    std::fflush(stderr);
    std::exit(1);
  }
  sdl::ensureWindow(Mode::text);
  m.mode = Mode::text;
  m.cursorShape = 0x0607;
  clearText(0x07);
  m.windowDirty = true;
}

std::uint8_t* screen() { return machine().screen; }

void writeDac(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  Machine& m = machine();
  const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(red & 63), static_cast<std::uint8_t>(green & 63),
                               static_cast<std::uint8_t>(blue & 63)};
  if (index == 0) {
    const int row = sdl::beamRow(sdl::nowNs() - m.frameStartNs, sdl::nanosPerSecond / sdl::refreshRate);
    sdl::recordRasterChange(m.raster, row, rgb);
  }
  std::memcpy(m.dac + index * 3, rgb, 3);
}

const std::uint8_t* dac() { return machine().dac; }

namespace {
bool unpacedRetrace = false;
}

void setUnpacedRetrace(bool on) { unpacedRetrace = on; }

void waitVerticalRetrace() {
  if (unpacedRetrace) {
    pumpEvents();
    return;
  }
  Machine& m = machine();
  sdl::throwIfQuit();
  sdl::ensureClock();
  const std::int64_t index = sdl::nextRetraceIndex(m.clock, sdl::nowNs());
  // The program has finished its frame: compose the picture while the clock runs
  // down, so that at the boundary only the swap is left.
  const bool composed = sdl::composeWindow(index);
  sdl::sleepUntilBoundaryNs(sdl::boundaryTime(m.clock, index));
  if (composed) sdl::showComposedWindow();
  m.clock.lastIndex = index;
  m.lastRefreshIndex = std::max(m.lastRefreshIndex, index);
  sdl::beginKeyBatch();
  sdl::processEvents();
  sdl::throwIfQuit();
  // The beam starts its picture as the wait returns.
  sdl::beginRasterFrame(m.raster, m.dac);
  m.frameStartNs = sdl::nowNs();
}

void pumpEvents() {
  Machine& m = machine();
  sdl::throwIfQuit();
  // Cheap enough to call in a tight loop: SDL is asked at most once a millisecond.
  const std::int64_t now = sdl::nowNs();
  if (now - m.lastPollNs < 1000000) return;
  m.lastPollNs = now;
  sdl::beginKeyBatch();
  sdl::processEvents();
  sdl::throwIfQuit();
  sdl::refreshIfDue();
}

std::uint8_t* textCells() { return machine().cells; }

void setCursorShape(std::uint16_t shape) { machine().cursorShape = shape; }

void setCursorPosition(int column, int row) {
  Machine& m = machine();
  m.cursorColumn = column;
  m.cursorRow = row;
}

void clearText(std::uint8_t attribute) {
  Machine& m = machine();
  for (int i = 0; i < textBytes; i += 2) {
    m.cells[i] = ' ';
    m.cells[i + 1] = attribute;
  }
  m.cursorColumn = 0;
  m.cursorRow = 0;
}

// The programs' texts are in code page 437, as the PC's text screen shows them;
// a terminal today expects UTF-8, so the upper half is converted on the way.
void printText(const char* text) {
  std::string out;
  for (const char* p = text; *p != 0; ++p) {
    const auto code = static_cast<std::uint8_t>(*p);
    if (code < 0x80) {
      out += *p;
      continue;
    }
    const std::uint16_t u = cp437ToUnicode(code);
    if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

} // namespace platform
