// Gamepads through the headless backend's scripted events: the players' keys
// in the key table during a round, Enter and Esc in the console input outside.
#include "input/key_table.h"
#include "platform/common/gamepad_map.h"
#include "platform/common/pad_pointer.h"
#include "platform/display.h"
#include "platform/gamepad.h"
#include "platform/headless/headless.h"
#include "platform/keyboard_port.h"
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::PadAxis;
using platform::PadButton;

// Per player up, down, left, right, shoot; player 2 shares nothing with player 1.
constexpr std::uint8_t keys[15] = {0x48, 0x50, 0x4B, 0x4D, 0x36, 0x11, 0x1F, 0x1E,
                                   0x20, 0x0F, 0x17, 0x25, 0x24, 0x26, 0x30};

class Gamepads : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    restoreKeyboard();
    clearKeyTable();
    keyTable().keysDown.store(0);
    platform::setGamepadKeys(keys);
  }
  void TearDown() override { restoreKeyboard(); }
  // Delivers everything scripted up to `ms`.
  static void runTo(std::uint32_t ms) {
    while (headless::nowMs() < ms) platform::waitVerticalRetrace();
  }
  // The key table's held codes, in code order.
  static std::vector<int> held() {
    std::vector<int> codes;
    for (int c = 0; c < 128; ++c)
      if (keyDown(static_cast<std::uint8_t>(c))) codes.push_back(c);
    return codes;
  }
};

struct AxisCase {
  const char* what;
  PadAxis axis;
  std::int16_t value;
  std::vector<int> expected;
};

TEST_F(Gamepads, StickCountsOnlyBeyondTheDeadZone) {
  const AxisCase cases[] = {
      {"left, beyond", PadAxis::leftX, -8001, {0x4B}},  {"right, beyond", PadAxis::leftX, 32767, {0x4D}},
      {"up, beyond", PadAxis::leftY, -32768, {0x48}},   {"down, beyond", PadAxis::leftY, 9000, {0x50}},
      {"left, at the edge", PadAxis::leftX, -8000, {}}, {"right, within", PadAxis::leftX, 7999, {}},
      {"down, within", PadAxis::leftY, 100, {}},
  };
  for (const AxisCase& c : cases) {
    SetUp();
    installKeyboard();
    headless::gamepadAttach(0, 7);
    headless::gamepadAxis(10, 7, c.axis, c.value);
    runTo(20);
    EXPECT_EQ(held(), c.expected) << c.what;
    headless::gamepadAxis(30, 7, c.axis, 0); // back to the centre lets go
    runTo(40);
    EXPECT_EQ(held(), std::vector<int>{}) << c.what;
    EXPECT_EQ(keyTable().keysDown.load(), 0) << c.what;
  }
}

TEST_F(Gamepads, DeadZoneIsAdjustable) {
  headless::setGamepadDeadZone(20000);
  installKeyboard();
  headless::gamepadAttach(0, 1);
  headless::gamepadAxis(10, 1, PadAxis::leftX, 15000);
  runTo(20);
  EXPECT_EQ(held(), std::vector<int>{});
  headless::gamepadAxis(30, 1, PadAxis::leftX, 20001);
  runTo(40);
  EXPECT_EQ(held(), std::vector<int>{0x4D});
}

struct ButtonCase {
  PadButton button;
  int code;
};

TEST_F(Gamepads, ButtonsPressAndReleaseTheirKeys) {
  const ButtonCase cases[] = {
      {PadButton::south, 0x36},     {PadButton::dpadUp, 0x48}, {PadButton::dpadDown, 0x50}, {PadButton::dpadLeft, 0x4B},
      {PadButton::dpadRight, 0x4D}, {PadButton::start, 0x19},  {PadButton::back, 0x01},
  };
  for (const ButtonCase& c : cases) {
    SetUp();
    installKeyboard();
    headless::gamepadAttach(0, 3);
    headless::gamepadButton(10, 3, c.button, true);
    runTo(20);
    EXPECT_EQ(held(), std::vector<int>{c.code}) << static_cast<int>(c.button);
    EXPECT_EQ(keyTable().lastKey.load(), c.code);
    headless::gamepadButton(30, 3, c.button, false);
    runTo(40);
    EXPECT_EQ(held(), std::vector<int>{}) << static_cast<int>(c.button);
  }
}

TEST_F(Gamepads, SecondPadPlaysForPlayerTwoAndKeepsItsSlot) {
  installKeyboard();
  headless::gamepadAttach(0, 10);
  headless::gamepadAttach(0, 11);
  headless::gamepadButton(10, 11, PadButton::south, true); // player 2 fires
  runTo(20);
  EXPECT_EQ(held(), std::vector<int>{0x0F});
  // The first pad goes; a new one takes its place as player 1, the second stays player 2.
  headless::gamepadDetach(30, 10);
  headless::gamepadAttach(40, 12);
  headless::gamepadButton(50, 12, PadButton::dpadLeft, true);
  runTo(60);
  EXPECT_EQ(held(), (std::vector<int>{0x0F, 0x4B}));
}

TEST_F(Gamepads, UnpluggedPadLetsGoOfWhatItHeld) {
  installKeyboard();
  headless::gamepadAttach(0, 5);
  headless::gamepadButton(10, 5, PadButton::south, true);
  headless::gamepadAxis(10, 5, PadAxis::leftX, -30000);
  headless::gamepadButton(10, 5, PadButton::dpadUp, true);
  runTo(20);
  EXPECT_EQ(held(), (std::vector<int>{0x36, 0x48, 0x4B}));
  EXPECT_EQ(keyTable().keysDown.load(), 3);
  headless::gamepadDetach(30, 5);
  runTo(40);
  EXPECT_EQ(held(), std::vector<int>{});
  EXPECT_EQ(keyTable().keysDown.load(), 0);
  // Events of a pad that is gone do nothing.
  headless::gamepadButton(50, 5, PadButton::south, true);
  runTo(60);
  EXPECT_EQ(held(), std::vector<int>{});
}

TEST_F(Gamepads, DpadAndStickTogetherHoldOneKey) {
  installKeyboard();
  headless::gamepadAttach(0, 2);
  headless::gamepadButton(10, 2, PadButton::dpadUp, true);
  headless::gamepadAxis(10, 2, PadAxis::leftY, -32000);
  headless::gamepadButton(20, 2, PadButton::dpadUp, false); // the stick still holds up
  runTo(30);
  EXPECT_EQ(held(), std::vector<int>{0x48});
  EXPECT_EQ(keyTable().keysDown.load(), 1);
}

std::vector<std::uint8_t> typed;
void recordByte(std::uint8_t) { typed.push_back(0); }

// The setup program's menus: directions as the cursor keys (once per press;
// the stick's diagonal is two), south Enter, Back Esc.
TEST_F(Gamepads, OutsideRoundsThePadIsTheCursorKeysEnterAndEsc) {
  headless::gamepadAttach(0, 4);
  headless::gamepadButton(10, 4, PadButton::south, true);
  headless::gamepadButton(20, 4, PadButton::south, false);
  headless::gamepadButton(30, 4, PadButton::dpadLeft, true);
  headless::gamepadButton(35, 4, PadButton::dpadLeft, false);
  headless::gamepadAxis(36, 4, PadAxis::leftY, 30000);
  headless::gamepadAxis(37, 4, PadAxis::leftY, 31000); // still held: no second key
  headless::gamepadAxis(38, 4, PadAxis::leftX, -30000);
  headless::gamepadAxis(39, 4, PadAxis::leftX, 0);
  headless::gamepadAxis(39, 4, PadAxis::leftY, 0);
  headless::gamepadButton(40, 4, PadButton::back, true);
  const int expected[] = {13, 0, 0x4B, 0, 0x50, 0, 0x4B, 27};
  for (int code : expected) EXPECT_EQ(platform::readConsoleKey(), code);
  EXPECT_EQ(headless::nowMs(), 40u);
  EXPECT_EQ(held(), std::vector<int>{});
}

TEST_F(Gamepads, WithoutTheGamesKeysAPadSendsNoKeyBytes) {
  // The setup program never tells its keys: its key capture must not see pads.
  headless::reset();
  typed.clear();
  platform::installKeyByteHandler(recordByte);
  headless::gamepadAttach(0, 1);
  headless::gamepadButton(10, 1, PadButton::south, true);
  headless::gamepadButton(10, 1, PadButton::start, true);
  headless::gamepadButton(10, 1, PadButton::back, true);
  runTo(20);
  EXPECT_TRUE(typed.empty());
}

// Outside rounds the first pad is also the mouse; in a round it presses its
// player's keys only, and the pointer and the buttons stay the mouse's own.
TEST_F(Gamepads, OutsideRoundsTheFirstPadMovesThePointerInRoundsOnlyKeys) {
  platform::mouseDriverReset(); // 320,100
  headless::gamepadAttach(0, 4);
  headless::gamepadAttach(0, 5); // a second pad does not steer
  headless::gamepadAxis(0, 5, PadAxis::leftX, -32767);
  headless::gamepadAxis(10, 4, PadAxis::leftX, 32767);
  headless::gamepadAxis(10, 4, PadAxis::leftY, 32767);
  headless::gamepadButton(10, 4, PadButton::south, true);
  headless::gamepadAxis(5000, 5, PadAxis::leftX, 0); // the script lasts while the reads go on
  auto readFor = [](std::uint32_t untilMs) {
    platform::MouseDriverState s{};
    while (headless::nowMs() < untilMs) {
      s = platform::mouseDriverRead();
      platform::waitVerticalRetrace();
    }
    return s;
  };
  installKeyboard();
  platform::MouseDriverState s = readFor(1000);
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.y, 100);
  EXPECT_EQ(s.buttons, 0);
  EXPECT_EQ(held(), (std::vector<int>{0x1E, 0x36, 0x4D, 0x50})); // player 2's left; 1's shoot, right, down
  restoreKeyboard();
  // About half a second at full tilt: 200 units right and 100 down, held at the limits.
  platform::mouseDriverSetVerticalLimits(0, 150);
  s = readFor(1500);
  EXPECT_NEAR(s.x, 520, 6);
  EXPECT_EQ(s.y, 150);
  EXPECT_EQ(s.buttons, 1);
  headless::gamepadButton(1510, 4, PadButton::south, false);
  headless::gamepadAxis(1510, 4, PadAxis::leftX, 7000); // within the dead zone
  const std::uint16_t x = readFor(1600).x;
  s = readFor(2000);
  EXPECT_EQ(s.x, x);
  EXPECT_EQ(s.buttons, 0);
}

// Speed grows with the square of the travel past the dead zone, whatever the
// reads' rate; a long gap between reads moves no more than 50 ms would.
TEST(PadPointer, SpeedFollowsTheTravelNotTheReadRate) {
  platform::GamepadSet set;
  platform::attachGamepad(set, 1);
  struct Case {
    const char* what;
    int x, y;
    int readsPerSecond;
    int expectX, expectY; // after one second of reads
  };
  const int halfTravel = 8000 + (32767 - 8000) / 2;
  const Case cases[] = {
      {"full tilt, 70 reads a second", 32767, -32768, 70, 400, -200},
      {"full tilt, 500 reads a second", -32767, 32767, 500, -400, 200},
      {"half the travel: a quarter of the speed", halfTravel, 0, 70, 100, 0},
      {"inside the dead zone", 8000, -8000, 70, 0, 0},
      {"reads 200 ms apart", 32767, 0, 5, 100, 0},
  };
  for (const Case& c : cases) {
    platform::PadPointer pointer{};
    platform::gamepadAxis(set, 1, PadAxis::leftX, c.x, false);
    platform::gamepadAxis(set, 1, PadAxis::leftY, c.y, false);
    int x = 0, y = 0;
    for (int n = 0; n <= c.readsPerSecond; ++n) {
      const std::int64_t t = std::int64_t{1000000} * n / c.readsPerSecond;
      const platform::PointerDrift d = platform::padPointerDrift(pointer, set, t, false);
      x += d.dx;
      y += d.dy;
    }
    EXPECT_NEAR(x, c.expectX, 1) << c.what;
    EXPECT_NEAR(y, c.expectY, 1) << c.what;
  }
  // In a round nothing moves, and the timing starts afresh after it.
  platform::PadPointer pointer{};
  platform::gamepadAxis(set, 1, PadAxis::leftX, 32767, false);
  platform::gamepadButton(set, 1, PadButton::south, true, false);
  EXPECT_EQ(platform::padPointerDrift(pointer, set, 0, false).dx, 0);
  const platform::PointerDrift inRound = platform::padPointerDrift(pointer, set, 40000, true);
  EXPECT_EQ(inRound.dx, 0);
  EXPECT_FALSE(inRound.left);
  EXPECT_EQ(platform::padPointerDrift(pointer, set, 80000, false).dx, 0);
  const platform::PointerDrift after = platform::padPointerDrift(pointer, set, 90000, false);
  EXPECT_EQ(after.dx, 4);
  EXPECT_TRUE(after.left);
}

// The mapping itself, for what the scripts above do not reach.
TEST(GamepadMap, TwoActionsOnOneKeyReleaseItOnlyWhenBothLetGo) {
  platform::GamepadSet set;
  std::uint8_t same[15] = {};
  same[0] = 0x30; // up
  same[4] = 0x30; // shoot on the same key
  platform::setGamepadKeyCodes(set, same);
  platform::attachGamepad(set, 9);
  platform::PadOutput out = platform::gamepadButton(set, 9, PadButton::dpadUp, true, true);
  ASSERT_EQ(out.keyCount, 1);
  EXPECT_EQ(out.keyBytes[0], 0x30);
  out = platform::gamepadButton(set, 9, PadButton::south, true, true);
  EXPECT_EQ(out.keyCount, 0);
  out = platform::gamepadButton(set, 9, PadButton::dpadUp, false, true);
  EXPECT_EQ(out.keyCount, 0);
  out = platform::gamepadButton(set, 9, PadButton::south, false, true);
  ASSERT_EQ(out.keyCount, 1);
  EXPECT_EQ(out.keyBytes[0], 0xB0);
}

TEST(GamepadMap, SlotsAndKeyCodes) {
  platform::GamepadSet set;
  std::uint8_t high[15] = {};
  high[5] = 0xC8; // the game reads codes as 0..127
  platform::setGamepadKeyCodes(set, high);
  EXPECT_EQ(platform::attachGamepad(set, 1), 0);
  EXPECT_EQ(platform::attachGamepad(set, 2), 1);
  EXPECT_EQ(platform::attachGamepad(set, 1), -1); // already there
  EXPECT_EQ(platform::attachGamepad(set, 3), 2);
  EXPECT_EQ(platform::attachGamepad(set, 4), 3);
  EXPECT_EQ(platform::attachGamepad(set, 5), -1); // all slots taken
  EXPECT_EQ(platform::actionScanCode(set, 1, platform::actUp), 0x48);
  EXPECT_EQ(platform::actionScanCode(set, 0, platform::actUp), 0);    // no key: nothing sent
  EXPECT_EQ(platform::actionScanCode(set, 3, platform::actShoot), 0); // a fourth pad has no player
  EXPECT_EQ(platform::actionScanCode(set, 3, platform::actPause), 0x19);
  platform::setGamepadDeadZone(set, 99999);
  EXPECT_EQ(set.deadZone, 32767);
  EXPECT_EQ(platform::stickActions(32767, -32768, set.deadZone), platform::actUp); // x never passes it
}

TEST(GamepadMap, LosingFocusLetsGoOfEveryPad) {
  platform::GamepadSet set;
  platform::setGamepadKeyCodes(set, keys);
  platform::attachGamepad(set, 1);
  platform::attachGamepad(set, 2);
  platform::gamepadButton(set, 1, PadButton::south, true, true);
  platform::gamepadAxis(set, 2, PadAxis::leftX, 30000, true);
  const platform::PadOutput out = platform::releaseGamepads(set, true);
  ASSERT_EQ(out.keyCount, 2);
  EXPECT_EQ(out.keyBytes[0], 0x36 | 0x80);
  EXPECT_EQ(out.keyBytes[1], 0x20 | 0x80); // player 2 right
  // Nothing is left held, so a later release sends nothing.
  EXPECT_EQ(platform::gamepadButton(set, 1, PadButton::south, false, true).keyCount, 0);
}

} // namespace
