// The SDL backend's gamepads (a virtual game controller) and Print Screen,
// under SDL's dummy video driver.
#include "platform/common/gamepad_map.h"
#include "platform/display.h"
#include "platform/gamepad.h"
#include "platform/keyboard_port.h"
#include "platform/mouse_driver.h"
#include "platform/png_writer.h"
#include "platform/sdl/extras.h"
#include "platform/sdl/machine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/scratch_dir.h"
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace sdl = platform::sdl;

const bool dummyDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The dummy window never has the focus, and SDL drops pad input without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  return true;
}();

std::vector<int> bytes;
void recordByte(std::uint8_t byte) { bytes.push_back(byte); }

constexpr std::uint8_t keys[15] = {0x48, 0x50, 0x4B, 0x4D, 0x36, 0x11, 0x1F, 0x1E,
                                   0x20, 0x0F, 0x17, 0x25, 0x24, 0x26, 0x30};

// The default mapping SDL gives a virtual game controller.
constexpr int buttonA = SDL_CONTROLLER_BUTTON_A;
constexpr int buttonStart = SDL_CONTROLLER_BUTTON_START;
constexpr int buttonBack = SDL_CONTROLLER_BUTTON_BACK;

// Scratch directory, current while a test runs (screenshots land there).
class SdlExtras : public testing::Test {
protected:
  void SetUp() override {
    scratch_ = std::make_unique<support::ScratchDir>("zorb-extras");
    dir_ = scratch_->path();
    // The first window of a process reads the settings; other settings than
    // the defaults only for the one test that checks them, run on its own (as
    // ctest runs each test), so every other test sees the default window.
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (sdl::machine().window == nullptr && unit.test_to_run_count() == 1 &&
        std::string(unit.current_test_info()->name()) == "SettingsFileShapesTheWindow") {
      std::ofstream("ZORBPREF.TXT") << "scale = 2\naspect = off\ninteger = on\nvsync = on\nfullscreen = on\n";
      firstWindowHere_ = true;
    }
    bytes.clear();
    platform::removeKeyByteHandler();
    platform::setGraphicsMode(); // brings up the window and with it the gamepads
    sdl::processEvents();
  }
  void TearDown() override {
    platform::removeKeyByteHandler();
    sdl::machine().consoleCount = 0;
    sdl::machine().pendingScan = false;
    scratch_.reset();
  }
  std::unique_ptr<support::ScratchDir> scratch_;
  std::filesystem::path dir_;
  bool firstWindowHere_ = false;
};

void pushKey(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// A virtual pad, opened so its buttons and axes can be set.
// Each step of a pad is a pump of its own, as the program's calls are.
void pump() {
  sdl::beginKeyBatch();
  sdl::processEvents();
}

struct VirtualPad {
  int device = -1;
  SDL_Joystick* joystick = nullptr;
  bool attach() {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) return false;
    joystick = SDL_JoystickOpen(device);
    pump();
    return joystick != nullptr;
  }
  void button(int b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    pump();
  }
  void axis(int a, Sint16 v) {
    SDL_JoystickSetVirtualAxis(joystick, a, v);
    pump();
  }
  void detach() {
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    pump();
  }
};

TEST_F(SdlExtras, VirtualPadPlaysAsPlayerOnesKeys) {
  platform::setGamepadKeys(keys);
  platform::installKeyByteHandler(recordByte);
  VirtualPad pad;
  ASSERT_TRUE(pad.attach()) << SDL_GetError();
  pad.button(buttonA, true);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 3000); // within the default dead zone
  pad.button(buttonStart, true);
  pad.button(buttonStart, false);
  EXPECT_EQ(bytes, (std::vector<int>{0x36, 0x4D, 0x19, 0x99}));
  bytes.clear();
  // Unplugged while fire and right are held: both are let go.
  // (SDL may centre the pad before it reports it gone; either way both go up once.)
  pad.detach();
  std::sort(bytes.begin(), bytes.end());
  EXPECT_EQ(bytes, (std::vector<int>{0x36 | 0x80, 0x4D | 0x80}));
}

TEST_F(SdlExtras, OutsideRoundsThePadTypesEnterAndEsc) {
  VirtualPad pad;
  ASSERT_TRUE(pad.attach()) << SDL_GetError();
  pad.button(buttonA, true);
  pad.button(buttonA, false);
  pad.button(buttonBack, true);
  pad.button(buttonBack, false);
  ASSERT_TRUE(platform::consoleKeyWaiting());
  EXPECT_EQ(platform::readConsoleKey(), 13);
  EXPECT_EQ(platform::readConsoleKey(), 27);
  pad.detach();
}

// Outside rounds the pad's stick moves the driver's pointer its way and A is
// the left button; with a key handler installed (a round) neither reaches the mouse.
TEST_F(SdlExtras, OutsideRoundsThePadIsTheMouse) {
  platform::setGamepadKeys(keys);
  platform::mouseDriverReset(); // 320,100
  VirtualPad pad;
  ASSERT_TRUE(pad.attach()) << SDL_GetError();
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  pad.button(buttonA, true);
  auto readAfterPause = [] {
    platform::mouseDriverRead();
    SDL_Delay(20);
    return platform::mouseDriverRead();
  };
  platform::installKeyByteHandler(recordByte);
  platform::MouseDriverState s = readAfterPause();
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.y, 100);
  EXPECT_EQ(s.buttons, 0);
  platform::removeKeyByteHandler();
  s = readAfterPause();
  EXPECT_LT(s.x, 320);
  EXPECT_GT(s.y, 100);
  EXPECT_EQ(s.buttons, 1);
  pad.button(buttonA, false);
  EXPECT_EQ(platform::mouseDriverRead().buttons, 0);
  pad.detach();
  sdl::machine().consoleCount = 0; // the cursor keys and Enter the pad typed
}

TEST_F(SdlExtras, PrintScreenWritesTheShownPictureAndSendsNoBytes) {
  platform::writeDac(9, 63, 0, 21);
  platform::screen()[0] = 9;
  platform::screen()[319 + 199 * 320] = 9;
  platform::installKeyByteHandler(recordByte);
  pushKey(SDL_SCANCODE_PRINTSCREEN, true);
  pushKey(SDL_SCANCODE_PRINTSCREEN, false);
  pushKey(SDL_SCANCODE_PRINTSCREEN, true);
  pushKey(SDL_SCANCODE_PRINTSCREEN, false);
  sdl::processEvents();
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(std::filesystem::exists("ZORB0000.PNG"));
  ASSERT_TRUE(std::filesystem::exists("ZORB0001.PNG"));

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, "ZORB0000.PNG"));
  image.format = PNG_FORMAT_RGB;
  ASSERT_EQ(image.width, 320u);
  ASSERT_EQ(image.height, 200u);
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  std::vector<std::uint8_t> expected(platform::screenBytes * 3);
  platform::screenToRgb(platform::screen(), platform::dac(), expected.data());
  EXPECT_EQ(rgb, expected);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[2], (21 << 2) | (21 >> 4));
}

// F12, no default player binding, reaches neither the rules nor the console;
// the title names the file for two seconds, then is the plain title again.
TEST_F(SdlExtras, SecondScreenshotKeyNamesTheFileInTheTitle) {
  ASSERT_EQ(sdl::preferences().screenshotKey, 12);
  platform::installKeyByteHandler(recordByte);
  pushKey(SDL_SCANCODE_F12, true);
  pushKey(SDL_SCANCODE_F12, false);
  sdl::processEvents();
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(std::filesystem::exists("ZORB0000.PNG"));
  EXPECT_STREQ(SDL_GetWindowTitle(sdl::machine().window), "Zorblatt - ZORB0000.PNG");
  const std::int64_t until = sdl::machine().titleUntilNs;
  sdl::restoreTitleIfDue(until - 1);
  EXPECT_STREQ(SDL_GetWindowTitle(sdl::machine().window), "Zorblatt - ZORB0000.PNG");
  sdl::restoreTitleIfDue(until);
  EXPECT_STREQ(SDL_GetWindowTitle(sdl::machine().window), "Zorblatt");

  platform::removeKeyByteHandler();
  pushKey(SDL_SCANCODE_F12, true);
  pushKey(SDL_SCANCODE_F12, false);
  sdl::processEvents();
  EXPECT_FALSE(platform::consoleKeyWaiting());
  EXPECT_TRUE(std::filesystem::exists("ZORB0001.PNG"));
  sdl::restoreTitleIfDue(sdl::machine().titleUntilNs);
}

// A 2x desktop gives the renderer twice the window's points; the picture is
// drawn at the renderer's size (composePicture), sharp rather than stretched.
TEST_F(SdlExtras, WindowAsksForHighDensityPixels) {
  EXPECT_NE(SDL_GetWindowFlags(sdl::machine().window) & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
}

TEST_F(SdlExtras, SettingsFileShapesTheWindow) {
  if (!firstWindowHere_) GTEST_SKIP() << "needs a process of its own: run it alone";
  const Uint32 flags = SDL_GetWindowFlags(sdl::machine().window);
  EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(sdl::machine().renderer, &info), 0);
  EXPECT_NE(info.flags & SDL_RENDERER_PRESENTVSYNC, 0u);
  EXPECT_EQ(sdl::preferences().scale, 2);
  // Integer scaling of the picture's own shape: 900x700 holds 320x200 twice across.
  const sdl::Rect r = sdl::outputPictureRect(900, 700);
  EXPECT_EQ(r.w, 640);
  EXPECT_EQ(r.h, 400);
  EXPECT_EQ(r.x, 130);
  EXPECT_EQ(r.y, 150);
}

} // namespace
