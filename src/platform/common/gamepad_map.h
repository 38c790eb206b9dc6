// The mapping from gamepad state to key bytes and console keys, shared by both
// backends: pads are kept in slots (slot n plays for player n+1), their d-pad,
// left stick and south button become the player's five keys, Start the pause
// key and Back Esc.
#pragma once
#include <cstdint>

namespace platform {

constexpr int maxGamepads = 4; // pads past the third have no player keys
constexpr int gamepadPlayers = 3;
constexpr int defaultDeadZone = 8000;
constexpr int maxDeadZone = 32767;

enum class PadButton : std::uint8_t { south, start, back, dpadUp, dpadDown, dpadLeft, dpadRight };
enum class PadAxis : std::uint8_t { leftX, leftY };

// Action bits: the player's five keys in the file's order, then pause and Esc.
constexpr std::uint8_t actUp = 1;
constexpr std::uint8_t actDown = 2;
constexpr std::uint8_t actLeft = 4;
constexpr std::uint8_t actRight = 8;
constexpr std::uint8_t actShoot = 16;
constexpr std::uint8_t actPause = 32;
constexpr std::uint8_t actEscape = 64;
constexpr int actionCount = 7;

constexpr std::uint8_t pauseScanCode = 0x19; // P
constexpr std::uint8_t escapeScanCode = 0x01;
constexpr std::uint8_t consoleEnter = 13;
constexpr std::uint8_t consoleEscape = 27;

struct Gamepad {
  bool attached;
  std::int32_t instance; // the device's id as its events name it
  std::int16_t stickX, stickY;
  std::uint8_t buttons; // one bit per PadButton
  std::uint8_t held;    // the actions the pad holds
};

struct GamepadSet {
  Gamepad pads[maxGamepads] = {};
  std::uint8_t keys[15] = {};
  bool keysKnown = false;
  int deadZone = defaultDeadZone;
};

// What one change sends: key bytes for an installed handler, or console
// codes when none is installed (directions as the cursor keys, south as
// Enter, Back as Esc).
struct PadOutput {
  std::uint8_t keyBytes[maxGamepads * actionCount];
  int keyCount;
  std::uint8_t console[8]; // two cursor keys (0, scan each), Enter, Esc
  int consoleCount;
};

// Directions of the stick: an axis counts once it is beyond the dead zone
// (negative x left, negative y up).
std::uint8_t stickActions(int x, int y, int deadZone);
// Everything the pad holds now: d-pad and stick together, the buttons.
std::uint8_t padActions(const Gamepad& pad, int deadZone);
// The scan code an action of slot `slot` sends; 0 for none.
std::uint8_t actionScanCode(const GamepadSet& set, int slot, std::uint8_t action);

void setGamepadKeyCodes(GamepadSet& set, const std::uint8_t keys[15]);
void setGamepadDeadZone(GamepadSet& set, int deadZone); // held to 0..32767

// Slot of a pad by its id, -1 when it is not attached.
int gamepadSlot(const GamepadSet& set, std::int32_t instance);
// A new pad takes the lowest free slot (the others keep theirs); -1 when all
// are taken or it is attached already.
int attachGamepad(GamepadSet& set, std::int32_t instance);

// Each of these updates the pad and returns what the change sends.
// `handler` says whether a key byte handler is installed.
PadOutput detachGamepad(GamepadSet& set, std::int32_t instance, bool handler);
PadOutput gamepadButton(GamepadSet& set, std::int32_t instance, PadButton button, bool down, bool handler);
PadOutput gamepadAxis(GamepadSet& set, std::int32_t instance, PadAxis axis, int value, bool handler);
// Lets go of everything every pad holds (the window lost the keyboard).
PadOutput releaseGamepads(GamepadSet& set, bool handler);

} // namespace platform
