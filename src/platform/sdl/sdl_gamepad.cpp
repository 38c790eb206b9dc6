// Game controllers: each pad in its slot plays as its player's keys.
#include "platform/common/gamepad_map.h"
#include "platform/gamepad.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"

namespace platform {
namespace sdl {
namespace {

// Turns SDL controller events into key bytes and console characters. gamepadEvent routes each
// event, the calls on this shared set answer with a PadOutput, and send delivers it. The set and
// the controllers array use the same slot numbers, so added and removed must change both together.
GamepadSet& pads() {
  static GamepadSet set;
  return set;
}

// Open SDL handles by slot number; null where the slot has no open controller.
SDL_GameController* controllers[maxGamepads] = {};

// A full buffer drops the key, as the PC's type-ahead buffer does.
void pushConsole(std::uint8_t character) {
  Machine& m = machine();
  if (m.consoleCount == consoleCapacity) return;
  // The write index wraps round the ring: head 5 with 3 waiting writes at 8 % consoleCapacity.
  // Scan 0 goes unread unless the character is 0, when readConsoleKey returns it as a second byte.
  m.console[(m.consoleHead + m.consoleCount) % consoleCapacity] = Keystroke{character, 0};
  ++m.consoleCount;
}

void send(const PadOutput& out) {
  for (int i = 0; i < out.keyCount; ++i) sendKeyByte(out.keyBytes[i]);
  for (int i = 0; i < out.consoleCount; ++i) pushConsole(out.console[i]);
}

// False leaves the output untouched, and gamepadEvent then ignores the button.
bool buttonOf(Uint8 sdlButton, PadButton& button) {
  switch (sdlButton) {
  case SDL_CONTROLLER_BUTTON_A: button = PadButton::south; return true;
  case SDL_CONTROLLER_BUTTON_START: button = PadButton::start; return true;
  case SDL_CONTROLLER_BUTTON_BACK: button = PadButton::back; return true;
  case SDL_CONTROLLER_BUTTON_DPAD_UP: button = PadButton::dpadUp; return true;
  case SDL_CONTROLLER_BUTTON_DPAD_DOWN: button = PadButton::dpadDown; return true;
  case SDL_CONTROLLER_BUTTON_DPAD_LEFT: button = PadButton::dpadLeft; return true;
  case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: button = PadButton::dpadRight; return true;
  default: return false;
  }
}

void added(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // SDL names a new pad by device index, but its later events carry the instance id, so the slot
  // is kept under the id.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || gamepadSlot(pads(), id) >= 0) return; // SDL may report a pad twice at start
  const int slot = attachGamepad(pads(), id);
  if (slot < 0) return;
  controllers[slot] = SDL_GameControllerOpen(deviceIndex);
  // A pad that will not open gives its slot back.
  if (controllers[slot] == nullptr) send(detachGamepad(pads(), id, false));
}

void removed(SDL_JoystickID id) {
  const int slot = gamepadSlot(pads(), id);
  // A pad that never got a slot ends here.
  if (slot < 0) return;
  send(detachGamepad(pads(), id, machine().handler != nullptr));
  if (controllers[slot] != nullptr) SDL_GameControllerClose(controllers[slot]);
  controllers[slot] = nullptr;
}

} // namespace

void openGamepads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return; // no pads, the keyboard still plays
  setGamepadDeadZone(pads(), preferences().deadZone);
  SDL_GameControllerEventState(SDL_ENABLE);
}

void gamepadEvent(const SDL_Event& e) {
  const bool handler = machine().handler != nullptr;
  PadButton button{};
  switch (e.type) {
  case SDL_CONTROLLERDEVICEADDED: added(e.cdevice.which); break;
  case SDL_CONTROLLERDEVICEREMOVED: removed(e.cdevice.which); break;
  case SDL_CONTROLLERAXISMOTION:
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
      send(gamepadAxis(pads(), e.caxis.which, PadAxis::leftX, e.caxis.value, handler));
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
      send(gamepadAxis(pads(), e.caxis.which, PadAxis::leftY, e.caxis.value, handler));
    break;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    if (buttonOf(e.cbutton.button, button))
      send(gamepadButton(pads(), e.cbutton.which, button, e.type == SDL_CONTROLLERBUTTONDOWN, handler));
    break;
  default: break;
  }
}

// The handles stay open; only removed closes them.
void releaseGamepads() { send(platform::releaseGamepads(pads(), machine().handler != nullptr)); }

const GamepadSet& gamepads() { return pads(); }

} // namespace sdl

// The 15 is not enforced, as an array parameter is a pointer: the caller must keep to the length.
void setGamepadKeys(const std::uint8_t keys[15]) { setGamepadKeyCodes(sdl::pads(), keys); }

} // namespace platform
