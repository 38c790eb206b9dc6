// Scripted gamepads, the Print Screen key and the window's focus, as the SDL backend has them.
#include "platform/gamepad.h"
#include "platform/common/screenshot_name.h"
#include "platform/headless/machine.h"
#include "platform/window_focus.h"

namespace headless {
namespace detail {

// Turns one pad or focus event from the script into a call on the machine's gamepad set, then
// plays what that call returns. The script helpers below only queue events; deliver() brings them
// here once the clock has reached them. Resulting key bytes pass through the same gate as scripted
// keys.
void deliverGamepad(Machine& m, const Event& e) {
  // Read before any byte is sent, since the handler may install or remove handlers while it runs.
  const bool handler = m.handler != nullptr;
  const auto pad = static_cast<std::int32_t>(e.x);
  platform::PadOutput out{};
  switch (e.kind) {
  case EventKind::gamepadAttach: platform::attachGamepad(m.gamepads, pad); return;
  case EventKind::gamepadDetach: out = platform::detachGamepad(m.gamepads, pad, handler); break;
  case EventKind::gamepadAxis:
    // The position travels as a 16-bit pattern and the cast restores its sign: -8000 is queued as
    // 57536 and comes back as -8000.
    out = platform::gamepadAxis(m.gamepads, pad, static_cast<platform::PadAxis>(e.y),
                                static_cast<std::int16_t>(e.value), handler);
    break;
  case EventKind::gamepadButton:
    out = platform::gamepadButton(m.gamepads, pad, static_cast<platform::PadButton>(e.value), e.extended, handler);
    break;
  case EventKind::focusLoss: out = platform::releaseGamepads(m.gamepads, handler); break;
  default: return;
  }
  for (int i = 0; i < out.keyCount; ++i) sendKeyByte(m, out.keyBytes[i]);
  for (int i = 0; i < out.consoleCount; ++i) m.typeAhead.push_back(out.console[i]);
}

void deliverScreenshotKey(Machine& m) {
  // Without a display mode there is nothing to capture, so no picture is written.
  if (m.mode == Mode::none) return;
  platform::ScreenshotPicture picture{};
  picture.text = m.mode == Mode::text;
  picture.screen = m.screen;
  picture.dac = m.dac;
  picture.cells = m.cells;
  picture.cursorShape = m.cursorShape;
  picture.cursorColumn = m.cursorColumn;
  picture.cursorRow = m.cursorRow;
  // The machine keeps no blink phase, so the cursor is drawn as on, as in saveScreenPng.
  picture.cursorOn = true;
  platform::saveScreenshot(picture);
}

} // namespace detail

namespace {

// Keeps the low 16 bits, so ids outside 0..65535 wrap: 65536 would name the same pad as 0.
std::uint16_t idBits(std::int32_t pad) { return static_cast<std::uint16_t>(pad); }

} // namespace

void gamepadAttach(std::uint32_t atMs, std::int32_t pad) {
  addEvent(Event{atMs, EventKind::gamepadAttach, 0, false, idBits(pad), 0});
}

void gamepadDetach(std::uint32_t atMs, std::int32_t pad) {
  addEvent(Event{atMs, EventKind::gamepadDetach, 0, false, idBits(pad), 0});
}

void gamepadAxis(std::uint32_t atMs, std::int32_t pad, platform::PadAxis axis, std::int16_t value) {
  addEvent(Event{atMs, EventKind::gamepadAxis, static_cast<std::uint16_t>(value), false, idBits(pad),
                 static_cast<std::uint16_t>(axis)});
}

// Event has no field for the pressed state, so it rides in the extended flag.
void gamepadButton(std::uint32_t atMs, std::int32_t pad, platform::PadButton button, bool pressed) {
  addEvent(Event{atMs, EventKind::gamepadButton, static_cast<std::uint16_t>(button), pressed, idBits(pad), 0});
}

// Applied at once instead of queued, so it also governs axis events scripted earlier but not yet
// delivered; reset() discards it.
void setGamepadDeadZone(int deadZone) { platform::setGamepadDeadZone(detail::machine().gamepads, deadZone); }

void screenshotKey(std::uint32_t atMs) { addEvent(Event{atMs, EventKind::screenshotKey, 0, false, 0, 0}); }

void loseFocus(std::uint32_t atMs) { addEvent(Event{atMs, EventKind::focusLoss, 0, false, 0, 0}); }

} // namespace headless

namespace platform {

void setGamepadKeys(const std::uint8_t keys[15]) { setGamepadKeyCodes(headless::detail::machine().gamepads, keys); }

std::uint32_t windowFocusLosses() { return headless::detail::machine().focusLosses; }

} // namespace platform
