// Control of the headless backend: scripted input, a virtual clock, captured output.
// Tests, benchmarks and tools link this backend instead of the SDL one.
#pragma once
#include "platform/common/gamepad_map.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace headless {

enum class EventKind : std::uint8_t {
  keyByte,       // value: one raw set-1 byte for the keyboard port
  keyPress,      // value: make code; extended: E0-prefixed grey key. Bytes as the keyboard sends them
  keyRelease,    // the same, release
  consoleKey,    // value: a console code (character, 13, 27, 8, 9); extended: 0 then value
  mouseMove,     // x, y in driver units (clipped to the limits)
  mouseButtons,  // value: button bits (1 left, 2 right, 4 middle)
  closeWindow,   // the user closes the window
  gamepadAttach, // x: the pad's id; it takes the lowest free slot
  gamepadDetach, // x: the pad's id; what it held is let go
  gamepadAxis,   // x: id, y: platform::PadAxis, value: the position as int16_t bits
  gamepadButton, // x: id, value: platform::PadButton, extended: pressed
  screenshotKey, // Print Screen: the next ZORBnnnn.PNG in the current directory
  focusLoss,     // the window loses the input focus: pads let go (script the keys' releases)
};

struct Event {
  std::uint32_t atMs; // virtual time at which it arrives
  EventKind kind;
  std::uint16_t value;
  bool extended;
  std::uint16_t x, y;
};

// A fresh machine: virtual clock at 0, empty script, blank Screen and DAC,
// text cells zero, stdout empty, no display mode set, no key handler, a
// two-button mouse and an audio device present.
void reset();

// Script building; events are delivered in time order (equal times in the order
// added) at the next pump point once the virtual clock reaches them: retrace
// waits, delays, pumpEvents, console key polls and reads, mouse reads. Key
// events reach only an installed key byte handler (a key press never types);
// console keys reach the type-ahead buffer only while no handler is installed.
// The key events one call delivers are one batch, as the SDL backend gets them
// from the system: a release whose press came in the same batch is held back,
// with every key byte behind it, until the next call that delivers events.
// Each helper returns nothing and appends one event (keyTap two).
void addEvent(const Event& event);
void keyPress(std::uint32_t atMs, std::uint8_t makeCode, bool extended = false);
void keyRelease(std::uint32_t atMs, std::uint8_t makeCode, bool extended = false);
void keyTap(std::uint32_t atMs, std::uint8_t makeCode, bool extended = false); // press and release in one batch
void keyByte(std::uint32_t atMs, std::uint8_t byte);                           // one raw byte (e.g. the Pause sequence)
void consoleKey(std::uint32_t atMs, std::uint8_t code, bool extended = false);
void typeText(std::uint32_t atMs, const char* text); // one console key per character, 1 ms apart
void mouseMove(std::uint32_t atMs, std::uint16_t x, std::uint16_t y);
void mouseButtons(std::uint32_t atMs, std::uint16_t buttons);
void mouseClick(std::uint32_t atMs, std::uint16_t x, std::uint16_t y); // move, press, release 30 ms later
void closeWindow(std::uint32_t atMs);
// Gamepads as SDL reports them, by the pad's id (0..65535); they play once the
// program has set the players' keys (platform::setGamepadKeys).
void gamepadAttach(std::uint32_t atMs, std::int32_t pad);
void gamepadDetach(std::uint32_t atMs, std::int32_t pad);
void gamepadAxis(std::uint32_t atMs, std::int32_t pad, platform::PadAxis axis, std::int16_t value);
void gamepadButton(std::uint32_t atMs, std::int32_t pad, platform::PadButton button, bool pressed);
void setGamepadDeadZone(int deadZone); // default 8000, as the settings file's default
// Outside rounds (no key byte handler) the first pad is also the mouse: its
// stick moves the pointer at each mouse read, its south button is the left button.
void screenshotKey(std::uint32_t atMs);
void loseFocus(std::uint32_t atMs); // counted by platform::windowFocusLosses()

// Machines without a device, for the fatal and silent paths.
void setMousePresent(bool present, std::uint16_t buttonCount = 2);
void setAudioPresent(bool present);

// Virtual time; it moves in retrace waits (to the next 1/70 s boundary), delays,
// a console key read that waits for its key, and busy loops (every 100 empty
// polls or pumps at one unchanged time let 1 ms pass, so such a loop reaches
// its next event).
std::uint32_t nowMs();
std::uint64_t retraceCount();
// For runs that talk to other processes over the network, whose clocks are
// real: while on, virtual time never runs ahead of the wall clock (a wait that
// would take it past real time sleeps until real time has caught up), so the
// program keeps a real machine's pace. Time lost to a slow machine is made up
// by waits that return at once. Off after reset.
void setRealTimePacing(bool on);
// Script events not delivered yet.
std::size_t pendingEvents();

// Once the script is used up, a program that waits for input fails at once:
// a console key read with an empty buffer throws this at once, and the third
// console key poll or mouse read that finds nothing, each at a later time than
// the one before, throws it too (so a menu polling once per frame fails within
// three frames). The message names the wait. A run can also be capped in
// virtual time. After closeWindow, blocking calls (retrace wait, delay, key
// read, pumpEvents) throw platform::QuitRequest; polls only report.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void setVirtualTimeLimitMs(std::uint32_t limitMs); // 0 = no cap (default)
// Safety net against loops that wait on the key table with nothing left to come:
// the clock may run this long past the last delivered event (default one hour,
// 0 = no limit), then ScriptExhausted is thrown.
void setIdleTimeLimitMs(std::uint32_t limitMs);

// Captured output.
// DAC writes in order, with the number of retrace waits done before each;
// recorded only while logging is on (off after reset), for sequence tests.
struct DacWrite {
  std::uint64_t retrace;
  std::uint8_t index, red, green, blue;
};
void setDacWriteLogging(bool on);
const std::vector<DacWrite>& dacWriteLog();
// Called at the end of every retrace wait (reset removes it), so that a test can
// look at what the program set up for the frame just shown, such as a fade's
// music volume, or pull the audio of that frame's time.
void setRetraceObserver(std::function<void()> observer);
// Called at each console key poll and mouse read that finds nothing new, with
// the name of the wait (reset removes it): a driving program sees the waits
// between retraces, such as a console key wait, and may add events to answer.
void setIdlePollObserver(std::function<void(const char* what)> observer);
const std::string& capturedStdout();
bool keyByteHandlerInstalled();
// Neither mode holds on a fresh machine until the program sets one.
bool inGraphicsMode();
bool inTextMode();
std::uint16_t cursorShape();
int cursorColumn();
int cursorRow();

// Audio: pulls `bytes` from the open device's callback, as the device thread would.
// Returns false when no device is open.
bool renderAudio(std::uint8_t* out, int bytes);
bool audioIsOpen();

// Writes the Screen through the DAC (or, in text mode, the cells in the console font) as PNG.
bool saveScreenPng(const char* hostPath);

} // namespace headless
