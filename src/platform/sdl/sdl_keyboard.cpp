// Keys from SDL: set-1 bytes for an installed handler, otherwise the console input.
#include "platform/keyboard_port.h"
#include "platform/sdl/console_keys.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"
#include "platform/sdl/scancode_set1.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace sdl {
namespace {

void sendBytes(SDL_Scancode scancode, bool pressed, bool ctrlHeld = false) {
  if (machine().handler == nullptr) return;
  const KeyBytes bytes = set1Bytes(scancode, pressed, ctrlHeld);
  for (int i = 0; i < bytes.count; ++i) sendKeyByte(bytes.bytes[i]);
}

// A full buffer drops the key, as the PC's type-ahead buffer does.
void pushKeystroke(std::uint8_t character, std::uint8_t scan) {
  Machine& m = machine();
  if (m.consoleCount == consoleCapacity) return;
  m.console[(m.consoleHead + m.consoleCount) % consoleCapacity] = Keystroke{character, scan};
  ++m.consoleCount;
}

bool isAltEnter(const SDL_KeyboardEvent& event) {
  const SDL_Scancode sc = event.keysym.scancode;
  return (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (event.keysym.mod & KMOD_ALT) != 0;
}

// SDL waits for the window system's events without waking, where the video
// driver can; the drivers that draw nowhere have no events of their own to wait
// for, and SDL would poll them every millisecond.
bool driverCanWait() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

// F1..F12 are contiguous scancodes.
bool isScreenshotKey(SDL_Scancode sc) {
  const int key = preferences().screenshotKey;
  return key >= 1 && key <= 12 && sc == SDL_SCANCODE_F1 + (key - 1);
}

} // namespace

// Sleeps until an event comes or the picture next changes by itself (the
// cursor's blink), a tenth of a second at most: a quit signal only sets a flag,
// which SDL's wait does not see.
void waitForInput() {
  constexpr std::int64_t longestNs = nanosPerSecond / 10;
  const std::int64_t now = nowNs();
  const std::int64_t change = nextPictureChangeNs(now);
  const std::int64_t until = change > now ? std::min(change, now + longestNs) : now + longestNs;
  if (videoUsable() && driverCanWait()) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>((until - now + 999999) / 1000000));
  } else {
    sleepUntilNs(until);
  }
}

void keyEvent(const SDL_KeyboardEvent& event) {
  Machine& m = machine();
  const SDL_Scancode sc = event.keysym.scancode;
  if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
  const bool pressed = event.type == SDL_KEYDOWN;
  // Print Screen and the second screenshot key belong to the window: they take
  // a screenshot and reach neither the key byte handler nor the console input.
  if (sc == SDL_SCANCODE_PRINTSCREEN || isScreenshotKey(sc)) {
    if (pressed && event.repeat == 0) takeScreenshot();
    return;
  }
  if (pressed) {
    if (m.swallowed[sc]) return;                               // auto-repeat of Alt+Enter
    if (sc == SDL_SCANCODE_PAUSE && event.repeat != 0) return; // the keyboard does not repeat Pause
    if (isAltEnter(event)) {
      m.swallowed[sc] = true;
      toggleFullscreen();
      return;
    }
    m.held[sc] = true;
    if (m.handler != nullptr) {
      sendBytes(sc, true, (event.keysym.mod & KMOD_CTRL) != 0);
      return;
    }
    if (const std::uint8_t control = controlCodeOf(event.keysym.sym, event.keysym.mod); control != 0) {
      pushKeystroke(control, 0);
      return;
    }
    const ConsoleKey key = consoleKeyOf(sc, (event.keysym.mod & KMOD_NUM) != 0);
    if (key.present) pushKeystroke(key.character, key.scan);
    return;
  }
  if (m.swallowed[sc]) {
    m.swallowed[sc] = false;
    return;
  }
  if (!m.held[sc]) return;
  m.held[sc] = false;
  sendBytes(sc, false);
}

void textEvent(const SDL_TextInputEvent& event) {
  Machine& m = machine();
  if (m.handler != nullptr) return;
  std::uint8_t codes[sizeof event.text];
  const int count = utf8ToConsoleCodes(event.text, codes, static_cast<int>(sizeof codes));
  for (int i = 0; i < count; ++i) pushKeystroke(codes[i], 0);
}

void sendKeyByte(std::uint8_t byte) {
  Machine& m = machine();
  passKeyByte(m.keyGate, byte, m.handler);
}

void beginKeyBatch() {
  Machine& m = machine();
  platform::beginKeyBatch(m.keyGate, m.handler);
}

// A key let go while another window had the keyboard would otherwise stay held.
void releaseAllKeys() {
  Machine& m = machine();
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    m.swallowed[sc] = false;
    if (!m.held[sc]) continue;
    m.held[sc] = false;
    sendBytes(static_cast<SDL_Scancode>(sc), false);
  }
}

} // namespace sdl

void installKeyByteHandler(KeyByteHandler handler) {
  dropHeldKeyBytes(sdl::machine().keyGate);
  sdl::machine().handler = handler;
}

void removeKeyByteHandler() {
  dropHeldKeyBytes(sdl::machine().keyGate);
  sdl::machine().handler = nullptr;
}

bool consoleKeyWaiting() {
  sdl::Machine& m = sdl::machine();
  if (sdl::nowNs() - m.lastPollNs >= 1000000) {
    sdl::beginKeyBatch();
    sdl::processEvents();
    if (m.videoReady) sdl::refreshIfDue(); // a program polling for a key still sees its window
  }
  return m.pendingScan || m.consoleCount > 0;
}

std::uint8_t readConsoleKey() {
  sdl::Machine& m = sdl::machine();
  sdl::ensureClock();
  sdl::beginKeyBatch();
  for (;;) {
    sdl::processEvents();
    sdl::throwIfQuit();
    sdl::refreshIfDue();
    if (m.pendingScan) {
      m.pendingScan = false;
      return m.pendingScanCode;
    }
    if (m.consoleCount > 0) {
      const sdl::Keystroke key = m.console[m.consoleHead];
      m.consoleHead = (m.consoleHead + 1) % sdl::consoleCapacity;
      --m.consoleCount;
      if (key.character == 0) {
        m.pendingScan = true;
        m.pendingScanCode = key.scan;
      }
      return key.character;
    }
    sdl::waitForInput();
  }
}

} // namespace platform
