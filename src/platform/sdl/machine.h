// The state of the SDL machine behind the platform declarations, shared by the
// files of this backend. One thread uses it: the program's own.
#pragma once
#include "platform/common/key_byte_gate.h"
#include "platform/common/pad_pointer.h"
#include "platform/display.h"
#include "platform/keyboard_port.h"
#include "platform/sdl/raster_bands.h"
#include "platform/sdl/retrace_clock.h"

#include <SDL.h>
#include <cstdint>
#include <string>

namespace platform::sdl {

enum class Mode : std::uint8_t { none, graphics, text };

constexpr int consoleCapacity = 32; // keystrokes, twice the DOS type-ahead buffer

struct Keystroke {
  std::uint8_t character; // 0 = extended key
  std::uint8_t scan;
};

struct Machine {
  // What the display shows.
  Mode mode = Mode::none;
  std::uint8_t screen[screenBytes] = {};
  std::uint8_t dac[768] = {};
  std::uint8_t cells[textBytes] = {};
  std::uint16_t cursorShape = 0x0607;
  int cursorColumn = 0;
  int cursorRow = 0;
  RasterBands raster = {};
  std::int64_t frameStartNs = 0;

  // The window.
  bool videoReady = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr; // the picture at its rectangle's size, copied 1:1
  int textureWidth = 0, textureHeight = 0;
  bool softwareRenderer = false; // what was drawn stays in the window between presents
  bool windowDirty = true;       // the window needs drawing even if the picture is unchanged
  bool cursorVisible = true;
  // The window's last place while not full screen (width 0: none seen).
  int windowedW = 0, windowedH = 0, windowedX = 0, windowedY = 0;
  // After a screenshot the title names its file until then (0: the plain title).
  std::int64_t titleUntilNs = 0;

  // The last picture drawn, to skip redrawing an unchanged one.
  Mode shownMode = Mode::none;
  std::uint8_t shownScreen[screenBytes] = {};
  std::uint8_t shownDac[768] = {};
  std::uint8_t shownCells[textBytes] = {};
  std::uint16_t shownCursor[3] = {};
  bool shownBlink = false;
  bool shownRasterFlat = true;
  bool textPictureDrawn = false; // the text picture holds shownCells as drawn

  // Pacing.
  bool clockStarted = false;
  RetraceClock clock = {};
  std::int64_t lastRefreshIndex = -1;
  std::int64_t lastPollNs = 0;

  // Keyboard.
  KeyByteHandler handler = nullptr;
  KeyByteGate keyGate = {}; // between the key events and the handler
  bool held[SDL_NUM_SCANCODES] = {};
  bool swallowed[SDL_NUM_SCANCODES] = {}; // presses the window kept (Alt+Enter)
  Keystroke console[consoleCapacity] = {};
  int consoleHead = 0;
  int consoleCount = 0;
  bool pendingScan = false; // the second byte of an extended key is due
  std::uint8_t pendingScanCode = 0;

  // Mouse.
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  int driverX = 320, driverY = 100;
  bool pointerMoved = false; // the pointer moved since the driver position was set
  int pointerX = 0, pointerY = 0;
  int warpX = -1, warpY = -1;
  // The program set the position while the window lacked the focus: the
  // system pointer is moved there once the window has it.
  bool warpPending = false;
  int setX = 0, setY = 0;
  std::uint16_t buttons = 0;
  PadPointer padPointer = {}; // the first pad's stick as the pointer, outside rounds

  std::uint32_t focusLosses = 0; // the window lost the input focus this often

  bool quit = false;
};

Machine& machine();

std::int64_t nowNs();
void sleepUntilNs(std::int64_t deadlineNs);
// Precise to a few microseconds, for the retrace wait.
void sleepUntilBoundaryNs(std::int64_t deadlineNs);

// Brings up SDL video and the window on the first mode switch; exits with a
// message when no window can be made.
void ensureWindow(Mode mode);
// Draws the picture into the window (skipped when nothing changed).
void refreshWindow(std::int64_t boundaryIndex);
// The same in two steps: the picture as it stands is drawn off-screen (false
// when nothing changed), then shown.
bool composeWindow(std::int64_t boundaryIndex);
void showComposedWindow();
// When the picture changes by itself next (the text cursor's blink), or -1
// when it does not: how long a wait for input may sleep.
std::int64_t nextPictureChangeNs(std::int64_t nowNs);
void toggleFullscreen();
// The window's own title, or the title naming a screenshot's file for two
// seconds; the plain title comes back at the first call at or after `nowNs`'s deadline.
constexpr const char* windowTitle = "Zorblatt";
void showScreenshotTitle(const std::string& fileName, std::int64_t nowNs);
void restoreTitleIfDue(std::int64_t nowNs);
// The picture's rectangle in window coordinates.
void windowRect(int& x, int& y, int& w, int& h);

// Before SDL's first subsystem starts: our own SIGTERM and SIGINT handlers in
// place of SDL's, and SDL's shutdown at exit.
void prepareSdl();
// A SIGTERM or SIGINT that came is made the program's quit request.
void noteQuitSignal();

// Once the window exists: a lost connection to the X display no longer ends the
// process from inside Xlib; it is reported once on stderr and becomes a quit
// request, so the program leaves through its normal shutdown.
void watchDisplayConnection(SDL_Window* window);
// True once the connection to the display was lost: from then on nothing calls
// into SDL video, which would wait on the dead connection.
bool displayLost();
// SDL video is up and its display still answers.
bool videoUsable();

void ensureClock();
// Takes what the window system has queued, once, and handles those events.
void processEvents();
// Refreshes the window if a boundary has passed since the last refresh.
void refreshIfDue();
void throwIfQuit();
// Blocks until input may have come or the picture is due to change.
void waitForInput();

// Event handlers of the keyboard and the mouse.
void keyEvent(const SDL_KeyboardEvent& event);
void textEvent(const SDL_TextInputEvent& event);
void releaseAllKeys();
// The program has looked at its key table since the last call that pumps:
// the bytes held back for it go on (once per such call, before its pumps).
void beginKeyBatch();
// A byte for the installed handler, through the gate.
void sendKeyByte(std::uint8_t byte);
void mouseMotionEvent(int x, int y);
void mouseButtonEvent(std::uint8_t button, bool pressed);
void windowFocusGained();

} // namespace platform::sdl
