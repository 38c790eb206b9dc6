// A small program on the SDL backend for the runs under Xvfb: it logs every key
// byte and every change of the mouse to a file, one line each, and shows a red
// picture that turns blue after the first left click. Esc (or 30 seconds) ends it.
#include "platform/display.h"
#include "platform/keyboard_port.h"
#include "platform/mouse_driver.h"
#include "platform/quit.h"

#include <cstdio>
#include <cstring>

namespace {

std::FILE* logFile = nullptr;
volatile bool escape = false;

void onKeyByte(std::uint8_t byte) {
  std::fprintf(logFile, "key %02X\n", byte);
  std::fflush(logFile);
  if (byte == 0x01) escape = true;
}

void fill(std::uint8_t colour) { std::memset(platform::screen(), colour, platform::screenBytes); }

void run() {
  std::fprintf(logFile, "buttons %u\n", platform::mouseDriverReset());
  platform::setGraphicsMode();
  platform::writeDac(1, 63, 0, 0);
  platform::writeDac(2, 0, 0, 63);
  fill(1);
  platform::installKeyByteHandler(onKeyByte);
  platform::MouseDriverState last{0xFFFF, 0xFFFF, 0xFFFF};
  bool clicked = false;
  for (int frame = 0; frame < 70 * 30 && !escape; ++frame) {
    platform::waitVerticalRetrace();
    if (frame == 5) {
      std::fprintf(logFile, "ready\n");
      std::fflush(logFile);
    }
    const platform::MouseDriverState m = platform::mouseDriverRead();
    if (m.x != last.x || m.y != last.y || m.buttons != last.buttons) {
      std::fprintf(logFile, "mouse %u %u %u\n", m.x, m.y, m.buttons);
      std::fflush(logFile);
      last = m;
    }
    if ((m.buttons & 1) && !clicked) {
      clicked = true;
      fill(2);
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  logFile = std::fopen(argv[1], "w");
  if (logFile == nullptr) return 2;
  int status = 0;
  try {
    run();
  } catch (const platform::QuitRequest&) {
    status = 3;
  }
  platform::removeKeyByteHandler();
  std::fprintf(logFile, "end\n");
  std::fclose(logFile);
  return status;
}
