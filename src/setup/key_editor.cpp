/*
 * Lets the user reassign the keys of five actions for three players on the text screen.
 * runKeyEditor draws the grid and moves a highlight over it with console keys; Enter hands the
 * cell to captureKey, which switches to the keyboard handler for one key press and then back.
 * Action a of player p lies at state.keys[5 * p + a]. Changes go into the state only, and Escape
 * returns to the caller.
 */
#include <cstring>

#include "input/key_names.h"
#include "input/key_table.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard_port.h"
#include "setup/setup_state.h"

namespace {

enum Colour { blue = 1, grey = 7, lightBlue = 9, white = 15 };

// cellX and cellY hold positions worked out from this origin, so they must change with it: 8
// columns of action name and a bar put the first cell at 22, and its text starts one further, at
// 23. Each further player adds 14 columns and a bar.
constexpr int gridX = 13;
constexpr int gridY = 16;

std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

void drawGrid(TextScreen& ts) {
  const std::string bar(1, '\xB3');
  const std::string cross(1, '\xC5');
  const std::string line = repeat('\xC4', 14);
  const std::string cells = bar + repeat(' ', 14) + bar + repeat(' ', 14) + bar + repeat(' ', 14);
  const char* const actions[5] = {" UP     ", " DOWN   ", " LEFT   ", " RIGHT  ", " SHOOT  "};
  setColours(ts, blue, grey);
  putString(ts, gridX, gridY,
            (" Action " + bar + "   Player 1   " + bar + "   Player 2   " + bar + "   Player 3   ").c_str());
  putString(ts, gridX, gridY + 1, (repeat('\xC4', 8) + cross + line + cross + line + cross + line).c_str());
  for (int a = 0; a < 5; ++a) putString(ts, gridX, gridY + 2 + a, (std::string(actions[a]) + cells).c_str());
}

int cellX(int p) { return 23 + 15 * p; }
int cellY(int a) { return 18 + a; }

bool keysDownIs(bool wantDown) { return (keyTable().keysDown.load() != 0) == wantDown; }

// Waits for the keyboard handler's count to change; each pass also tells the
// platform that the program is waiting for input. The count is read after each
// of the two calls: a key tapped briefly is held in the table only until the
// platform's next event pump.
void waitForKeysDown(bool wantDown) {
  while (!keysDownIs(wantDown)) {
    platform::delay(5);
    if (keysDownIs(wantDown)) return;
    (void)platform::consoleKeyWaiting();
  }
}

void captureKey(SetupState& state, int a, int p) {
  TextScreen& ts = state.screen;
  setColours(ts, blue, grey);
  putString(ts, cellX(p), cellY(a), "            ");
  platform::setCursorPosition(cellX(p), cellY(a));
  platform::setCursorShape(cursorUnderline);
  present(ts);
  clearKeyTable();
  installKeyboard();
  // Cleared before the wait, so that the code stored below comes from this capture and not from an
  // earlier key.
  keyTable().lastKey.store(0);
  try {
    waitForKeysDown(true);
    state.keys[5 * p + a] = keyTable().lastKey.load();
    putString(ts, cellX(p), cellY(a), keyName(state.keys[5 * p + a]));
    platform::setCursorShape(cursorHidden);
    present(ts);
    // The handler stays installed until no key is down, so the editor does not go back to console
    // reading while the chosen key is still held.
    waitForKeysDown(false);
  } catch (...) {
    // Without this an exception from the waits or the drawing would leave the keyboard handler
    // installed.
    restoreKeyboard();
    throw;
  }
  restoreKeyboard();
}

} // namespace

void runKeyEditor(SetupState& state) {
  TextScreen& ts = state.screen;
  drawBox(ts, 11, 15, 67, 23, white, grey, true);
  drawGrid(ts);
  for (int p = 0; p < 3; ++p) {
    for (int a = 0; a < 5; ++a) putString(ts, cellX(p), cellY(a), keyName(state.keys[5 * p + a]));
  }
  int a = 0;
  int p = 0;
  for (;;) {
    paintAttributes(ts, cellX(p), cellY(a), 12, lightBlue, grey);
    present(ts);
    std::uint8_t code = platform::readConsoleKey();
    // A 0 announces an extended key, whose code comes with a second read: 72 up, 80 down, 75 left,
    // 77 right, each also accepted 32 higher. The highlight stops at the edges of the grid and
    // does not wrap.
    if (code == 0) {
      const int oldA = a;
      const int oldP = p;
      code = platform::readConsoleKey();
      if ((code == 72 || code == 104) && a > 0) --a;
      if ((code == 80 || code == 112) && a < 4) ++a;
      if ((code == 75 || code == 107) && p > 0) --p;
      if ((code == 77 || code == 109) && p < 2) ++p;
      // Takes the highlight off the old cell; the top of the loop paints the current one, which is
      // the same cell if nothing moved.
      paintAttributes(ts, cellX(oldP), cellY(oldA), 12, blue, grey);
    }
    if (code == 13) captureKey(state, a, p);
    if (code == 27) return;
  }
}
