// The SDL backend as a program sees it, run under SDL's dummy video and audio drivers.
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard_port.h"
#include "platform/mouse_driver.h"
#include "platform/quit.h"
#include "platform/sdl/machine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace sdl = platform::sdl;

// The dummy drivers, also when the test runs without the environment ctest gives it.
const bool dummyDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

std::vector<int> received;
void recordByte(std::uint8_t byte) { received.push_back(byte); }

void pushKey(SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushButton(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// Lets the backend take the pushed events.
void deliver() { platform::delay(2); }

// Pumps until the releases held back for later pumps have gone too.
void deliverAll() {
  for (int i = 0; i < 16; ++i) deliver();
}

void setWindowSize(int w, int h) {
  SDL_SetWindowSize(sdl::machine().window, w, h);
  deliver();
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }

Rgb windowPixel(int x, int y) {
  Uint32 value = 0;
  const SDL_Rect r{x, y, 1, 1};
  EXPECT_EQ(SDL_RenderReadPixels(sdl::machine().renderer, &r, SDL_PIXELFORMAT_RGB888, &value, 4), 0) << SDL_GetError();
  return Rgb{int((value >> 16) & 255), int((value >> 8) & 255), int(value & 255)};
}

// Draws the current picture now, whatever the clock says.
void redraw() {
  sdl::machine().windowDirty = true;
  sdl::refreshWindow(0);
}

class SdlMachine : public testing::Test {
protected:
  void SetUp() override {
    received.clear();
    platform::removeKeyByteHandler();
    sdl::machine().quit = false;
  }
  void TearDown() override {
    platform::removeKeyByteHandler();
    sdl::machine().quit = false;
    // Leave the console input empty for the next test.
    sdl::machine().consoleCount = 0;
    sdl::machine().pendingScan = false;
  }
};

TEST_F(SdlMachine, GraphicsModeShowsTheScreenThroughTheDac) {
  platform::setGraphicsMode();
  ASSERT_NE(sdl::machine().window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(sdl::machine().window), "Zorblatt");
  EXPECT_TRUE(SDL_GetWindowFlags(sdl::machine().window) & SDL_WINDOW_RESIZABLE);
  setWindowSize(1000, 500); // picture at 167,0, 666 by 500
  std::uint8_t* s = platform::screen();
  for (int i = 0; i < platform::screenBytes; ++i) s[i] = 0;
  std::memset(s + 100 * 320, 5, 320 * 100); // rows 100..199
  platform::writeDac(5, 63, 32, 1 | 64);    // bits above 6 are dropped
  platform::writeDac(0, 0, 0, 21);
  EXPECT_EQ(platform::dac()[15], 63);
  EXPECT_EQ(platform::dac()[17], 1);
  for (int i = 0; i < 3; ++i) platform::waitVerticalRetrace();
  redraw();
  EXPECT_EQ(windowPixel(500, 400), (Rgb{255, 130, 4})); // (v << 2) | (v >> 4)
  EXPECT_EQ(windowPixel(500, 100), (Rgb{0, 0, 85}));
  EXPECT_EQ(windowPixel(20, 250), (Rgb{0, 0, 0})); // the bar beside the picture
  EXPECT_EQ(windowPixel(990, 250), (Rgb{0, 0, 0}));
  // A mode switch clears the picture.
  platform::setGraphicsMode();
  redraw();
  EXPECT_EQ(windowPixel(500, 400), (Rgb{0, 0, 85}));
}

TEST_F(SdlMachine, RetraceWaitsReturnAtSuccessiveBoundaries) {
  platform::setGraphicsMode();
  std::int64_t last = -1;
  for (int i = 0; i < 5; ++i) {
    platform::waitVerticalRetrace();
    const sdl::Machine& m = sdl::machine();
    EXPECT_GT(m.clock.lastIndex, last);
    EXPECT_GE(sdl::nowNs(), sdl::boundaryTime(m.clock, m.clock.lastIndex)); // never early
    last = m.clock.lastIndex;
  }
}

// Entry 0 changes where the beam was: rows above keep the old colour.
TEST_F(SdlMachine, EntryZeroWritesShowFromTheBeamRowOn) {
  platform::setGraphicsMode();
  setWindowSize(640, 480); // one picture row = 2.4 window rows
  platform::writeDac(0, 0, 0, 0);
  platform::waitVerticalRetrace();
  sdl::Machine& m = sdl::machine();
  m.frameStartNs = sdl::nowNs() + sdl::nanosPerSecond; // the beam is still at the top
  platform::writeDac(0, 63, 0, 0);
  const std::uint8_t blue[3] = {0, 0, 63};
  sdl::recordRasterChange(m.raster, 100, blue);            // as a write halfway down would
  m.frameStartNs = sdl::nowNs() - 2 * sdl::nanosPerSecond; // the frame is over
  platform::writeDac(0, 0, 63, 0);
  redraw();
  EXPECT_EQ(windowPixel(320, 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(windowPixel(320, 230), (Rgb{255, 0, 0})); // row 95
  EXPECT_EQ(windowPixel(320, 250), (Rgb{0, 0, 255})); // row 104
  EXPECT_EQ(windowPixel(320, 470), (Rgb{0, 0, 255})); // the green write came after the last row
  EXPECT_EQ(platform::dac()[1], 63);                  // but the DAC holds it
  // From the next frame on the whole picture shows the DAC as it is.
  platform::waitVerticalRetrace();
  redraw();
  EXPECT_EQ(windowPixel(320, 10), (Rgb{0, 255, 0}));
  EXPECT_EQ(windowPixel(320, 470), (Rgb{0, 255, 0}));
}

TEST_F(SdlMachine, TextModeCellsAndCursor) {
  platform::setTextMode();
  setWindowSize(640, 480);
  const std::uint8_t* cells = platform::textCells();
  for (int i = 0; i < platform::textBytes; i += 2) {
    ASSERT_EQ(cells[i], ' ');
    ASSERT_EQ(cells[i + 1], 0x07);
  }
  std::uint8_t* c = platform::textCells();
  c[(12 * 80 + 40) * 2] = 219;
  c[(12 * 80 + 40) * 2 + 1] = 0x0C;
  c[(3 * 80 + 10) * 2] = ' ';
  c[(3 * 80 + 10) * 2 + 1] = 0x70;
  platform::setCursorShape(0x0607);
  platform::setCursorPosition(5, 20);
  platform::waitVerticalRetrace();
  sdl::machine().windowDirty = true;
  sdl::refreshWindow(0);                                // blink phase on
  EXPECT_EQ(windowPixel(324, 240), (Rgb{255, 85, 85})); // full block, light red
  EXPECT_EQ(windowPixel(84, 3 * 96 / 5 + 10), (Rgb{170, 170, 170}));
  EXPECT_EQ(windowPixel(44, 20 * 96 / 5 + 16), (Rgb{170, 170, 170})); // the underline cursor, lines 13 and 14
  EXPECT_EQ(windowPixel(44, 20 * 96 / 5 + 6), (Rgb{0, 0, 0}));
  // The VGA cursor blinks at a sixteenth of the refresh: 8 frames on, 8 off.
  const struct {
    std::int64_t boundary;
    bool on;
  } blinkPhases[] = {{7, true}, {8, false}, {15, false}, {16, true}, {24, false}, {32, true}};
  for (const auto& phase : blinkPhases) {
    SCOPED_TRACE(phase.boundary);
    sdl::machine().windowDirty = true;
    sdl::refreshWindow(phase.boundary);
    EXPECT_EQ(windowPixel(44, 20 * 96 / 5 + 16), (phase.on ? Rgb{170, 170, 170} : Rgb{0, 0, 0}));
  }
  platform::clearText(0x17);
  EXPECT_EQ(platform::textCells()[1], 0x17);
  EXPECT_EQ(sdl::machine().cursorColumn, 0);
  EXPECT_EQ(sdl::machine().cursorRow, 0);
}

struct KeyStep {
  SDL_Scancode scancode;
  bool down;
  bool repeat;
};

TEST_F(SdlMachine, KeysReachTheHandlerAsSet1Bytes) {
  platform::setGraphicsMode();
  platform::installKeyByteHandler(recordByte);
  const KeyStep steps[] = {
      {SDL_SCANCODE_A, true, false},      {SDL_SCANCODE_A, true, true}, // auto-repeat
      {SDL_SCANCODE_A, false, false},     {SDL_SCANCODE_UP, true, false},     {SDL_SCANCODE_UP, false, false},
      {SDL_SCANCODE_RCTRL, true, false},  {SDL_SCANCODE_RCTRL, false, false}, {SDL_SCANCODE_PAUSE, true, false},
      {SDL_SCANCODE_PAUSE, true, true},                                   // Pause has no auto-repeat
      {SDL_SCANCODE_PAUSE, false, false}, {SDL_SCANCODE_B, false, false}, // never pressed
  };
  for (const KeyStep& s : steps) pushKey(s.scancode, s.down, KMOD_NONE, s.repeat);
  // Ctrl+Pause is Break.
  pushKey(SDL_SCANCODE_PAUSE, true, KMOD_LCTRL);
  pushKey(SDL_SCANCODE_PAUSE, false, KMOD_LCTRL);
  // All in one batch: the release of A waits for the next pump, and all behind it.
  deliver();
  EXPECT_EQ(received, (std::vector<int>{0x1E, 0x1E}));
  deliverAll();
  const std::vector<int> expected = {0x1E, 0x1E, 0x9E, 0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x1D, 0xE0, 0x9D,
                                     0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0xE0, 0x46, 0xE0, 0xC6};
  EXPECT_EQ(received, expected);
}

TEST_F(SdlMachine, LosingFocusReleasesEveryHeldKey) {
  platform::setGraphicsMode();
  platform::installKeyByteHandler(recordByte);
  pushKey(SDL_SCANCODE_LCTRL, true);
  pushKey(SDL_SCANCODE_RIGHT, true);
  pushKey(SDL_SCANCODE_S, true);
  pushKey(SDL_SCANCODE_S, false);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushKey(SDL_SCANCODE_LCTRL, false); // the late release from the system: nothing more
  deliverAll();
  const std::vector<int> expected = {0x1D, 0xE0, 0x4D, 0x1F, 0x9F, 0xE0, 0xCD, 0x9D};
  EXPECT_EQ(received, expected);
}

TEST_F(SdlMachine, AltEnterTogglesFullscreenAndIsNotAKey) {
  platform::setGraphicsMode();
  platform::installKeyByteHandler(recordByte);
  SDL_Window* w = sdl::machine().window;
  const bool before = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN;
  pushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  pushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT, true);
  pushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  deliver();
  EXPECT_NE(bool(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN), before);
  EXPECT_TRUE(received.empty());
  pushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  pushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  deliver();
  EXPECT_EQ(bool(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN), before);
  pushKey(SDL_SCANCODE_RETURN, true);
  deliver();
  EXPECT_EQ(received, (std::vector<int>{0x1C}));
  pushKey(SDL_SCANCODE_RETURN, false);
  deliver();
}

TEST_F(SdlMachine, ConsoleInput) {
  platform::setTextMode();
  // Nothing reaches the console while a handler is installed.
  platform::installKeyByteHandler(recordByte);
  pushText("x");
  pushKey(SDL_SCANCODE_ESCAPE, true);
  pushKey(SDL_SCANCODE_ESCAPE, false);
  deliverAll();
  EXPECT_FALSE(platform::consoleKeyWaiting());
  EXPECT_EQ(received, (std::vector<int>{0x01, 0x81}));
  platform::removeKeyByteHandler();

  pushKey(SDL_SCANCODE_UP, true);
  pushText("a");
  pushText("\xC3\xA9"); // é
  pushKey(SDL_SCANCODE_RETURN, true);
  pushKey(SDL_SCANCODE_F11, true); // F12 takes screenshots
  pushKey(SDL_SCANCODE_BACKSPACE, true);
  pushKey(SDL_SCANCODE_ESCAPE, true);
  pushKey(SDL_SCANCODE_TAB, true);
  deliver();
  EXPECT_TRUE(platform::consoleKeyWaiting());
  const int expected[] = {0, 72, 'a', 130, 13, 0, 0x85, 8, 27, 9};
  for (int code : expected) EXPECT_EQ(platform::readConsoleKey(), code);
  EXPECT_FALSE(platform::consoleKeyWaiting());
}

TEST_F(SdlMachine, TypeAheadBufferKeepsTheFirstKeys) {
  platform::setTextMode();
  for (int i = 0; i < 40; ++i) {
    const char text[2] = {static_cast<char>('A' + i % 26), 0};
    pushText(text);
  }
  deliver();
  for (int i = 0; i < sdl::consoleCapacity; ++i) ASSERT_EQ(platform::readConsoleKey(), 'A' + i % 26) << i;
  EXPECT_FALSE(platform::consoleKeyWaiting());
}

TEST_F(SdlMachine, MouseThroughTheDisplayedRectangle) {
  platform::setGraphicsMode();
  EXPECT_EQ(platform::mouseDriverReset(), 2);
  platform::MouseDriverState s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.y, 100);
  setWindowSize(1000, 500); // picture at 167,0, 666 by 500
  platform::mouseDriverSetPosition(160, 100);
  s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 160); // exactly what was set, though 666 pixels cannot show 640 units each
  EXPECT_EQ(s.y, 100);
  pushMotion(167 + 333, 250);
  deliver();
  s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.y, 100);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE); // the program draws its own over the picture
  pushMotion(999, 499);
  deliver();
  s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 639);
  EXPECT_EQ(s.y, 199);
  pushMotion(10, 0); // in the bar left of the picture
  deliver();
  EXPECT_EQ(platform::mouseDriverRead().x, 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  platform::mouseDriverSetHorizontalLimits(600, 100); // reversed: taken as 100..600
  platform::mouseDriverSetVerticalLimits(10, 150);
  s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 100);
  EXPECT_EQ(s.y, 10);
  pushMotion(999, 499);
  pushButton(SDL_BUTTON_LEFT, true, 999, 499);
  pushButton(SDL_BUTTON_RIGHT, true, 999, 499);
  deliver();
  s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 600);
  EXPECT_EQ(s.y, 150);
  EXPECT_EQ(s.buttons, 3);
  pushButton(SDL_BUTTON_LEFT, false, 999, 499);
  pushButton(SDL_BUTTON_MIDDLE, true, 999, 499);
  deliver();
  EXPECT_EQ(platform::mouseDriverRead().buttons, 6);
  pushButton(SDL_BUTTON_MIDDLE, false, 999, 499);
  pushButton(SDL_BUTTON_RIGHT, false, 999, 499);
  deliver();
  EXPECT_EQ(platform::mouseDriverRead().buttons, 0);
  platform::mouseDriverReset();
}

// The dummy driver never gives the window the focus: the position the program
// set waits for it while the driver follows the pointer, and the focus, when it
// comes, brings that position back (the system pointer is moved there).
TEST_F(SdlMachine, APositionSetWithoutTheFocusIsTakenUpWhenTheFocusComes) {
  platform::setGraphicsMode();
  platform::mouseDriverReset();
  setWindowSize(960, 720);
  ASSERT_EQ(SDL_GetWindowFlags(sdl::machine().window) & SDL_WINDOW_INPUT_FOCUS, 0u);
  platform::mouseDriverSetPosition(160, 100);
  pushMotion(720, 540);
  deliver();
  platform::MouseDriverState s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 480);
  EXPECT_EQ(s.y, 150);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  deliver();
  s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 160);
  EXPECT_EQ(s.y, 100);
  // Taken up once: later the pointer leads again, and another focus changes nothing.
  pushMotion(720, 540);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  deliver();
  s = platform::mouseDriverRead();
  EXPECT_EQ(s.x, 480);
  EXPECT_EQ(s.y, 150);
  platform::mouseDriverReset();
}

TEST_F(SdlMachine, ClosingTheWindowEndsEveryWait) {
  platform::setGraphicsMode();
  EXPECT_FALSE(platform::quitRequested());
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_THROW(platform::waitVerticalRetrace(), platform::QuitRequest);
  EXPECT_TRUE(platform::quitRequested());
  EXPECT_THROW(platform::waitVerticalRetrace(), platform::QuitRequest);
  EXPECT_THROW(platform::pumpEvents(), platform::QuitRequest);
  EXPECT_THROW(platform::delay(10), platform::QuitRequest);
  EXPECT_THROW(platform::readConsoleKey(), platform::QuitRequest);
  // What a shutdown needs still works.
  platform::setTextMode();
  platform::printText("");
  EXPECT_TRUE(platform::quitRequested());
}

// SDL's own handler would only queue an event, and a full queue drops it.
TEST_F(SdlMachine, TerminationSignalEndsTheWaitBehindAFullQueue) {
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  if (now.sa_handler == SIG_IGN) GTEST_SKIP() << "SIGTERM is ignored in this process";
  platform::setGraphicsMode();
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  while (SDL_PushEvent(&e) == 1) {
  }
  std::raise(SIGTERM);
  EXPECT_THROW(platform::waitVerticalRetrace(), platform::QuitRequest);
  EXPECT_TRUE(platform::quitRequested());
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(SdlMachine, QuitEventWhileReadingAKey) {
  platform::setTextMode();
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_THROW(platform::readConsoleKey(), platform::QuitRequest);
}

TEST_F(SdlMachine, ClockAndDelay) {
  const std::uint32_t before = platform::millisecondsSinceStart();
  platform::delay(20);
  const std::uint32_t after = platform::millisecondsSinceStart();
  EXPECT_GE(after - before, 20u);
  platform::delay(0);
}

// The programs' code page 437 texts reach a UTF-8 terminal readable.
TEST_F(SdlMachine, PrintTextWritesUtf8ToStandardOutput) {
  std::fflush(stdout);
  const int saved = dup(1);
  std::FILE* capture = std::tmpfile();
  ASSERT_NE(capture, nullptr);
  dup2(fileno(capture), 1);
  platform::printText("Zorblatt 2\n\xC4\xC4 \x82t\xE9 \xDB");
  dup2(saved, 1);
  close(saved);
  std::rewind(capture);
  char buffer[64] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, capture);
  std::fclose(capture);
  EXPECT_EQ(std::string(buffer, n), "Zorblatt 2\n\u2500\u2500 \u00e9t\u0398 \u2588");
}

void silence(void*, std::uint8_t* stream, int bytes) { std::memset(stream, 0, static_cast<std::size_t>(bytes)); }

TEST_F(SdlMachine, AudioDevice) {
  EXPECT_GE(platform::audioDeviceCount(), 0);
  EXPECT_EQ(platform::audioDeviceName(-5), nullptr);
  platform::AudioFormat got{};
  EXPECT_FALSE(platform::audioOpen(1000, {22050, 2, 16, 512}, got, silence, nullptr));
  ASSERT_TRUE(platform::audioOpen(-1, {22050, 2, 16, 512}, got, silence, nullptr)) << SDL_GetError();
  EXPECT_EQ(got.rate, 22050);
  EXPECT_EQ(got.channels, 2);
  EXPECT_EQ(got.bits, 16);
  EXPECT_GT(got.bufferFrames, 0);
  platform::audioPause(false);
  platform::audioLock();
  platform::audioUnlock();
  platform::audioPause(true);
  platform::audioClose();
  platform::audioClose(); // harmless twice
  ASSERT_TRUE(platform::audioOpen(-1, {11025, 1, 8, 256}, got, silence, nullptr));
  EXPECT_EQ(got.bits, 8);
  EXPECT_EQ(got.channels, 1);
  platform::audioClose();
}

} // namespace
