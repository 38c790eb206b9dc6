// The headless machine's state, shared by the backend's files. Not for callers
// outside src/platform/headless (they use headless.h and the platform headers).
#pragma once
#include "platform/audio_device.h"
#include "platform/common/gamepad_map.h"
#include "platform/common/key_byte_gate.h"
#include "platform/common/pad_pointer.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/keyboard_port.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace headless::detail {

// Virtual time counts 1/70000 s: a retrace period is exactly 1000 units and a
// millisecond exactly 70, so neither ever rounds.
constexpr std::uint64_t unitsPerMs = 70;
constexpr std::uint64_t unitsPerRetrace = 1000;

// A busy loop of this many empty polls lets one millisecond pass, as it
// would on a real machine, so such a loop reaches its next event.
constexpr int spinPollsPerMs = 100;
constexpr std::uint32_t defaultIdleLimitMs = 3600u * 1000u;

enum class Mode : std::uint8_t { none, graphics, text };

struct Machine {
  // Clock.
  std::uint64_t units = 0;
  std::uint64_t retraces = 0;
  std::uint32_t limitMs = 0;
  bool paced = false;                               // virtual time kept behind real time
  std::chrono::steady_clock::time_point paceOrigin; // the wall time of virtual time 0

  // Script: sorted by time (stable), consumed from `next` on.
  std::vector<Event> script;
  std::size_t next = 0;
  bool quit = false;

  // Display.
  Mode mode = Mode::none;
  std::uint8_t screen[platform::screenBytes] = {};
  std::uint8_t dac[768] = {};
  std::uint8_t cells[platform::textBytes] = {};
  std::uint16_t cursorShape = 0x0607;
  int cursorColumn = 0;
  int cursorRow = 0;
  std::string out;
  bool logDac = false;
  std::vector<DacWrite> dacLog;
  std::function<void()> retraceObserver;
  std::function<void(const char*)> idlePollObserver;

  // Keyboard.
  platform::KeyByteHandler handler = nullptr;
  platform::KeyByteGate keyGate = {}; // as in the SDL backend: a batch per call that pumps
  std::deque<std::uint8_t> typeAhead;

  // Input polls with nothing left to come, and the time of the last one.
  int idlePolls = 0;
  std::uint64_t lastIdlePollUnits = 0;
  // Polls and pumps that found nothing at one unchanged time (a busy loop).
  int spinPolls = 0;
  std::uint64_t lastSpinUnits = 0;
  // Safety net: how long the clock may run on after the last event.
  std::uint32_t idleLimitMs = defaultIdleLimitMs;
  std::uint64_t lastDeliveryUnits = 0;

  std::uint32_t focusLosses = 0;

  // Gamepads; the first also moves the pointer outside rounds.
  platform::GamepadSet gamepads;
  platform::PadPointer padPointer = {};

  // Mouse driver.
  bool mousePresent = true;
  std::uint16_t mouseButtonCount = 2;
  std::uint16_t mouseX = 0, mouseY = 0, mouseBits = 0;
  std::uint16_t minX = 0, maxX = 639, minY = 0, maxY = 199;

  // Audio device.
  bool audioPresent = true;
  bool audioOpen = false;
  bool audioPaused = true;
  platform::AudioFormat audioFormat{};
  platform::AudioCallback audioCallback = nullptr;
  void* audioUser = nullptr;
};

Machine& machine();
std::recursive_mutex& audioMutex();

std::uint32_t nowMsOf(const Machine& m);
// The wall time that virtual time `units` stands for.
std::chrono::microseconds wallOfUnits(std::uint64_t units);

// Delivers every script event whose time has come. Returns true when at least
// one was delivered.
bool deliverDue();
// The same at a blocking call: throws platform::QuitRequest once the window was closed.
bool pump();

// A byte for the installed handler, through the gate.
void sendKeyByte(Machine& m, std::uint8_t byte);
// The program has been back since the last call that delivers events: the
// bytes held back for it go on. Once per such call, before its first delivery.
void beginKeyBatch();

// Moves the clock to `units` (never backwards), honouring the time cap.
void advanceTo(std::uint64_t units, const char* where);

// True when the script has nothing left to deliver.
bool scriptDone();

// One input poll (console key waiting, mouse read). `found` says whether it
// saw anything new. Empty polls in a busy loop let time pass; once the script
// is used up, the third empty poll at a later time than the one before throws
// ScriptExhausted naming `what`.
void inputPoll(const char* what, bool found);
// An event pump outside input polls: only the busy-loop rule applies. Polls
// never throw QuitRequest; only blocking calls do.
// Returns whether anything was delivered, now or by the time that passed.
bool spinPump(const char* what, bool found);

void clampMouse(Machine& m);

// Gamepad and Print Screen events (gamepad.cpp).
void deliverGamepad(Machine& m, const Event& e);
void deliverScreenshotKey(Machine& m);

} // namespace headless::detail
