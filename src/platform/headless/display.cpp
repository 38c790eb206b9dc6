// The display over memory: Screen, DAC, text cells, cursor and standard output.
#include "platform/display.h"

#include "platform/headless/machine.h"
#include "platform/quit.h"

#include <cstring>
#include <utility>

namespace platform {

using headless::detail::machine;
using headless::detail::Mode;

void setGraphicsMode() {
  auto& m = machine();
  m.mode = Mode::graphics;
  std::memset(m.screen, 0, sizeof m.screen);
}

void setTextMode() {
  auto& m = machine();
  m.mode = Mode::text;
  m.cursorShape = 0x0607;
  clearText(0x07);
}

std::uint8_t* screen() { return machine().screen; }

void writeDac(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // The converter keeps six bits per component, as the VGA does.
  auto& m = machine();
  std::uint8_t* entry = m.dac + index * 3;
  entry[0] = red & 63;
  entry[1] = green & 63;
  entry[2] = blue & 63;
  if (m.logDac) m.dacLog.push_back(headless::DacWrite{m.retraces, index, entry[0], entry[1], entry[2]});
}

const std::uint8_t* dac() { return machine().dac; }

// The virtual clock runs a retrace wait at no cost already.
void setUnpacedRetrace(bool) {}

void waitVerticalRetrace() {
  auto& m = machine();
  headless::detail::beginKeyBatch();
  headless::detail::pump();
  // The next boundary strictly after now: a wait made on a boundary waits a full period.
  const std::uint64_t period = headless::detail::unitsPerRetrace;
  headless::detail::advanceTo((m.units / period + 1) * period, "a retrace wait");
  ++m.retraces;
  headless::detail::pump();
  if (m.retraceObserver) m.retraceObserver();
}

void pumpEvents() {
  headless::detail::beginKeyBatch();
  headless::detail::spinPump("an event pump", headless::detail::pump());
  if (headless::detail::machine().quit) throw QuitRequest{};
}

std::uint8_t* textCells() { return machine().cells; }

void setCursorShape(std::uint16_t shape) { machine().cursorShape = shape; }

void setCursorPosition(int column, int row) {
  machine().cursorColumn = column;
  machine().cursorRow = row;
}

void clearText(std::uint8_t attribute) {
  auto& m = machine();
  for (int i = 0; i < textBytes; i += 2) {
    m.cells[i] = ' ';
    m.cells[i + 1] = attribute;
  }
  m.cursorColumn = 0;
  m.cursorRow = 0;
}

void printText(const char* text) { machine().out += text; }

} // namespace platform

namespace headless {

const std::string& capturedStdout() { return detail::machine().out; }
void setDacWriteLogging(bool on) { detail::machine().logDac = on; }
const std::vector<DacWrite>& dacWriteLog() { return detail::machine().dacLog; }
void setRetraceObserver(std::function<void()> observer) { detail::machine().retraceObserver = std::move(observer); }
bool inGraphicsMode() { return detail::machine().mode == detail::Mode::graphics; }
bool inTextMode() { return detail::machine().mode == detail::Mode::text; }
std::uint16_t cursorShape() { return detail::machine().cursorShape; }
int cursorColumn() { return detail::machine().cursorColumn; }
int cursorRow() { return detail::machine().cursorRow; }

} // namespace headless
