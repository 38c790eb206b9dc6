// platform_demo: shows the machine at work. A palette ramp fades in and out
// through the DAC, the 128 key-down flags light up as keys are held, and a cross
// follows the mouse (its buttons light the three boxes). T shows the text mode
// with the whole character set; Esc leaves.
#include "platform/display.h"
#include "platform/keyboard_port.h"
#include "platform/mouse_driver.h"
#include "platform/quit.h"

#include <cstdint>
#include <cstring>

namespace {

// The demo keeps its own key table so that it needs nothing but the platform.
volatile std::uint8_t keyDown[128];
volatile std::uint8_t pressedKey; // make code of the latest press, 0 once handled

void onKeyByte(std::uint8_t byte) {
  if (byte == 0xE0 || byte == 0xE1) return;
  if (byte & 0x80) {
    keyDown[byte & 0x7F] = 0;
  } else {
    keyDown[byte] = 1;
    pressedKey = byte;
  }
}

constexpr int rampFirst = 16;
constexpr int fadeFrames = 70;
constexpr std::uint8_t colourIdle = 1, colourHeld = 2, colourCross = 3, colourButton = 4, colourFrame = 5;

std::uint8_t backBuffer[platform::screenBytes];

void fillRect(int x, int y, int w, int h, std::uint8_t colour) {
  for (int row = y; row < y + h; ++row) {
    if (row < 0 || row >= platform::screenHeight) continue;
    for (int col = x; col < x + w; ++col) {
      if (col >= 0 && col < platform::screenWidth) backBuffer[row * platform::screenWidth + col] = colour;
    }
  }
}

void setFixedColours() {
  platform::writeDac(0, 0, 0, 0);
  platform::writeDac(colourIdle, 12, 12, 16);
  platform::writeDac(colourHeld, 63, 20, 20);
  platform::writeDac(colourCross, 63, 63, 0);
  platform::writeDac(colourButton, 20, 63, 20);
  platform::writeDac(colourFrame, 40, 40, 48);
}

// Entries 16..255: a colour wheel, scaled by level/64.
void writeRamp(int level) {
  for (int i = rampFirst; i < 256; ++i) {
    const int t = (i - rampFirst) * 6 * 64 / (256 - rampFirst); // 0..383 around the wheel
    const int phase = t % 64;
    int r = 0, g = 0, b = 0;
    switch (t / 64) {
    case 0: r = 63, g = phase; break;
    case 1: r = 63 - phase, g = 63; break;
    case 2: g = 63, b = phase; break;
    case 3: g = 63 - phase, b = 63; break;
    case 4: r = phase, b = 63; break;
    default: r = 63, b = 63 - phase; break;
    }
    platform::writeDac(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(r * level / 64),
                       static_cast<std::uint8_t>(g * level / 64), static_cast<std::uint8_t>(b * level / 64));
  }
}

void drawFrame() {
  std::memset(backBuffer, 0, sizeof backBuffer);
  for (int x = 0; x < platform::screenWidth; ++x) {
    fillRect(x, 8, 1, 80, static_cast<std::uint8_t>(rampFirst + x * (256 - rampFirst) / platform::screenWidth));
  }
  // The key table: 8 rows of 16 flags, make code = row * 16 + column.
  fillRect(30, 98, 260, 76, colourFrame);
  for (int code = 0; code < 128; ++code) {
    const int x = 32 + (code % 16) * 16;
    const int y = 100 + (code / 16) * 9;
    fillRect(x, y, 14, 8, keyDown[code] ? colourHeld : colourIdle);
  }
  const platform::MouseDriverState mouse = platform::mouseDriverRead();
  for (int bit = 0; bit < 3; ++bit) {
    fillRect(120 + bit * 28, 182, 24, 12, (mouse.buttons & (1 << bit)) ? colourButton : colourIdle);
  }
  const int cx = mouse.x / 2;
  const int cy = mouse.y;
  fillRect(cx - 6, cy, 13, 1, colourCross);
  fillRect(cx, cy - 6, 1, 13, colourCross);
}

void showTextPage() {
  platform::setTextMode();
  std::uint8_t* cells = platform::textCells();
  const char* title = "Zorblatt platform: code page 437 and the 16 text colours. T returns.";
  for (int i = 0; title[i] != 0; ++i) cells[(1 * 80 + 2 + i) * 2] = static_cast<std::uint8_t>(title[i]);
  for (int code = 0; code < 256; ++code) {
    const int column = 8 + (code % 32) * 2;
    const int row = 4 + code / 32;
    cells[(row * 80 + column) * 2] = static_cast<std::uint8_t>(code);
    cells[(row * 80 + column) * 2 + 1] = 0x1F;
  }
  for (int colour = 0; colour < 16; ++colour) {
    for (int i = 0; i < 4; ++i) {
      cells[(14 * 80 + 8 + colour * 4 + i) * 2] = 219;
      cells[(14 * 80 + 8 + colour * 4 + i) * 2 + 1] = static_cast<std::uint8_t>(colour);
    }
  }
  platform::setCursorShape(0x0607);
  platform::setCursorPosition(8, 16);
}

void run() {
  if (platform::mouseDriverReset() == 0) {
    platform::printText("No mouse.\n");
    return;
  }
  platform::setGraphicsMode();
  platform::mouseDriverSetHorizontalLimits(0, 639);
  platform::mouseDriverSetVerticalLimits(0, 199);
  platform::mouseDriverSetPosition(320, 100);
  setFixedColours();
  platform::installKeyByteHandler(onKeyByte);
  bool textPage = false;
  for (int frame = 0;; ++frame) {
    const std::uint8_t key = pressedKey;
    pressedKey = 0;
    if (key == 0x01) break; // Esc
    if (key == 0x14) {      // T
      textPage = !textPage;
      if (textPage) {
        showTextPage();
      } else {
        platform::setGraphicsMode();
        setFixedColours();
      }
    }
    if (!textPage) {
      const int step = frame % (2 * fadeFrames);
      writeRamp(step < fadeFrames ? step * 64 / fadeFrames : (2 * fadeFrames - step) * 64 / fadeFrames);
      drawFrame();
      std::memcpy(platform::screen(), backBuffer, sizeof backBuffer);
    }
    platform::waitVerticalRetrace();
  }
}

} // namespace

int main() {
  try {
    run();
  } catch (const platform::QuitRequest&) {
    // The window was closed: leave as through Esc.
  }
  platform::removeKeyByteHandler();
  platform::printText("Platform demo ended.\n");
  return 0;
}
