/*
 * Turns gamepad button and stick events into the bytes a keyboard would send. An event finds its
 * pad's slot by device id and updates the stored buttons or stick; settle then works out the held
 * actions afresh and compares them with the previous set in `held`. With a key byte handler the
 * difference goes out as make and break codes; without one, new directions and two of the buttons
 * become console codes. Detaching a pad or releasing all of them compares `held` with nothing, so
 * keys still down get their break codes.
 */
#include "platform/common/gamepad_map.h"

#include <algorithm>

namespace platform {
namespace {

// The enum value is the bit position: dpadRight is 6 and gives 64, so the seven buttons fit one
// byte. These bits differ from the action bits (south is 1 here, and so is actUp there), so the
// two kinds of mask must not be mixed.
constexpr std::uint8_t bitOf(PadButton button) { return static_cast<std::uint8_t>(1u << static_cast<int>(button)); }

bool holds(std::uint8_t buttons, PadButton button) { return (buttons & bitOf(button)) != 0; }

// The distinct codes a set of actions holds, in action order.
int heldCodes(const GamepadSet& set, int slot, std::uint8_t actions, std::uint8_t codes[actionCount]) {
  int count = 0;
  for (int i = 0; i < actionCount; ++i) {
    const auto action = static_cast<std::uint8_t>(1u << i);
    if ((actions & action) == 0) continue;
    const std::uint8_t code = actionScanCode(set, slot, action);
    // Code 0 means the action sends nothing. Two actions on one key give a single entry, so one
    // change cannot send that key twice.
    if (code == 0 || std::find(codes, codes + count, code) != codes + count) continue;
    codes[count++] = code;
  }
  return count;
}

bool contains(const std::uint8_t* codes, int count, std::uint8_t code) {
  return std::find(codes, codes + count, code) != codes + count;
}

// Releases first, then presses, so two actions on one key never leave it up
// while one of them still holds it.
void sendChange(const GamepadSet& set, int slot, std::uint8_t before, std::uint8_t after, PadOutput& out) {
  std::uint8_t was[actionCount];
  std::uint8_t now[actionCount];
  const int wasCount = heldCodes(set, slot, before, was);
  const int nowCount = heldCodes(set, slot, after, now);
  // A break code is the make code with the top bit set: 0x48 is released by 0xC8. A code in both
  // lists sends nothing, as when one of two actions sharing a key ends while the other goes on.
  for (int i = 0; i < wasCount; ++i)
    if (!contains(now, nowCount, was[i])) out.keyBytes[out.keyCount++] = static_cast<std::uint8_t>(was[i] | 0x80);
  for (int i = 0; i < nowCount; ++i)
    if (!contains(was, wasCount, now[i])) out.keyBytes[out.keyCount++] = now[i];
}

// The pad's actions after a change, with the bytes (handler) or console keys
// (no handler) that the change sends.
PadOutput settle(GamepadSet& set, int slot, std::uint8_t buttonsBefore, bool handler) {
  PadOutput out{};
  Gamepad& pad = set.pads[slot];
  const std::uint8_t before = pad.held;
  pad.held = padActions(pad, set.deadZone);
  if (handler) {
    sendChange(set, slot, before, pad.held, out);
    return out;
  }
  // Directions newly held are the cursor keys, as the BIOS files them (0, scan).
  const auto moved = static_cast<std::uint8_t>(pad.held & ~before);
  constexpr struct {
    std::uint8_t action, scan;
  } cursorKeys[] = {{actUp, 0x48}, {actDown, 0x50}, {actLeft, 0x4B}, {actRight, 0x4D}};
  for (const auto& key : cursorKeys) {
    if ((moved & key.action) == 0) continue;
    out.console[out.consoleCount++] = 0;
    out.console[out.consoleCount++] = key.scan;
  }
  // Enter and Esc follow the button's own edge, not the held actions. gamepadAxis passes the
  // current buttons as the earlier ones, so moving the stick yields neither.
  const auto pressed = static_cast<std::uint8_t>(pad.buttons & ~buttonsBefore);
  if (holds(pressed, PadButton::south)) out.console[out.consoleCount++] = consoleEnter;
  if (holds(pressed, PadButton::back)) out.console[out.consoleCount++] = consoleEscape;
  return out;
}

} // namespace

// The comparison is strict: with a dead zone of 8000, x = 8000 is still centred and 8001 is right.
std::uint8_t stickActions(int x, int y, int deadZone) {
  std::uint8_t actions = 0;
  if (x < -deadZone) actions |= actLeft;
  if (x > deadZone) actions |= actRight;
  if (y < -deadZone) actions |= actUp;
  if (y > deadZone) actions |= actDown;
  return actions;
}

// Stick and d-pad are merged, so letting go of d-pad left while the stick still points left keeps
// the action and sends no release.
std::uint8_t padActions(const Gamepad& pad, int deadZone) {
  std::uint8_t actions = stickActions(pad.stickX, pad.stickY, deadZone);
  if (holds(pad.buttons, PadButton::dpadUp)) actions |= actUp;
  if (holds(pad.buttons, PadButton::dpadDown)) actions |= actDown;
  if (holds(pad.buttons, PadButton::dpadLeft)) actions |= actLeft;
  if (holds(pad.buttons, PadButton::dpadRight)) actions |= actRight;
  if (holds(pad.buttons, PadButton::south)) actions |= actShoot;
  if (holds(pad.buttons, PadButton::start)) actions |= actPause;
  if (holds(pad.buttons, PadButton::back)) actions |= actEscape;
  return actions;
}

std::uint8_t actionScanCode(const GamepadSet& set, int slot, std::uint8_t action) {
  // Until the game has told its keys, an installed handler is someone else's
  // (the setup program's key capture) and gets nothing from a pad.
  if (!set.keysKnown || slot < 0 || slot >= maxGamepads) return 0;
  if (action == actPause) return pauseScanCode;
  if (action == actEscape) return escapeScanCode;
  // The fourth slot gets this far only for pause and Esc; past this line it would index beyond the
  // fifteen keys.
  if (slot >= gamepadPlayers) return 0;
  // Each slot has five keys in the order up, down, left, right, shoot: left in slot 1 is keys[1 *
  // 5 + 2], which is keys[7].
  int index = 0;
  switch (action) {
  case actUp: index = 0; break;
  case actDown: index = 1; break;
  case actLeft: index = 2; break;
  case actRight: index = 3; break;
  case actShoot: index = 4; break;
  default: return 0;
  }
  // The game reads key codes as 0..127, as the key table is indexed.
  return static_cast<std::uint8_t>(set.keys[slot * 5 + index] & 0x7F);
}

void setGamepadKeyCodes(GamepadSet& set, const std::uint8_t keys[15]) {
  std::copy(keys, keys + 15, set.keys);
  set.keysKnown = true;
}

// A negative dead zone would make a centred stick count as left and right at once, since 0 < 1 and
// 0 > -1 both hold for -1.
void setGamepadDeadZone(GamepadSet& set, int deadZone) { set.deadZone = std::clamp(deadZone, 0, maxDeadZone); }

int gamepadSlot(const GamepadSet& set, std::int32_t instance) {
  for (int i = 0; i < maxGamepads; ++i)
    if (set.pads[i].attached && set.pads[i].instance == instance) return i;
  return -1;
}

int attachGamepad(GamepadSet& set, std::int32_t instance) {
  // A second slot with the same id would never be found, as gamepadSlot stops at the first match.
  if (gamepadSlot(set, instance) >= 0) return -1;
  for (int i = 0; i < maxGamepads; ++i) {
    if (set.pads[i].attached) continue;
    set.pads[i] = Gamepad{true, instance, 0, 0, 0, 0};
    return i;
  }
  return -1;
}

PadOutput detachGamepad(GamepadSet& set, std::int32_t instance, bool handler) {
  PadOutput out{};
  const int slot = gamepadSlot(set, instance);
  if (slot < 0) return out;
  // The break codes come from `held`, so they must be made before the slot is cleared.
  if (handler) sendChange(set, slot, set.pads[slot].held, 0, out);
  set.pads[slot] = Gamepad{};
  return out;
}

PadOutput gamepadButton(GamepadSet& set, std::int32_t instance, PadButton button, bool down, bool handler) {
  const int slot = gamepadSlot(set, instance);
  if (slot < 0) return PadOutput{};
  Gamepad& pad = set.pads[slot];
  const std::uint8_t before = pad.buttons;
  pad.buttons =
      down ? static_cast<std::uint8_t>(before | bitOf(button)) : static_cast<std::uint8_t>(before & ~bitOf(button));
  return settle(set, slot, before, handler);
}

PadOutput gamepadAxis(GamepadSet& set, std::int32_t instance, PadAxis axis, int value, bool handler) {
  const int slot = gamepadSlot(set, instance);
  if (slot < 0) return PadOutput{};
  Gamepad& pad = set.pads[slot];
  // Clamped before narrowing: 40000 would otherwise wrap to -25536 and turn right into left.
  const auto v = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
  if (axis == PadAxis::leftX) {
    pad.stickX = v;
  } else {
    pad.stickY = v;
  }
  return settle(set, slot, pad.buttons, handler);
}

PadOutput releaseGamepads(GamepadSet& set, bool handler) {
  PadOutput out{};
  for (int slot = 0; slot < maxGamepads; ++slot) {
    Gamepad& pad = set.pads[slot];
    if (!pad.attached) continue;
    // All pads append to the one output, whose key buffer has room for every action of every slot.
    if (handler) sendChange(set, slot, pad.held, 0, out);
    pad.held = 0;
    pad.buttons = 0;
    pad.stickX = 0;
    pad.stickY = 0;
  }
  return out;
}

} // namespace platform
