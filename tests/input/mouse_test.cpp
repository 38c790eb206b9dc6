// The mouse layer: detection from the button count, limits, position, button masks.
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

namespace {

class MouseTest : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    // mouse() hands out state that outlives a single test, so it is put back to defaults along
    // with the backend; otherwise buttons or a position could leak in.
    mouse() = Mouse{};
  }
};

struct CountCase {
  bool present;
  std::uint16_t count;
  std::uint8_t buttons;
};

TEST_F(MouseTest, ResetKeepsTheLowByteOfTheButtonCount) {
  const CountCase cases[] = {
      {true, 2, 2},     {true, 3, 3}, {true, 0xFFFF, 255}, // a two-button driver reporting FFFFh
      {true, 0x100, 0}, {true, 0, 0}, {true, 0x102, 2},    {false, 2, 0},
  };
  for (const CountCase& c : cases) {
    headless::reset();
    // The count is 16 bits wide but only its low byte is kept: 0x102 gives 2, and 0x100 gives 0
    // although a mouse is present.
    headless::setMousePresent(c.present, c.count);
    EXPECT_EQ(resetMouse(), c.buttons) << c.count;
    EXPECT_EQ(mouse().buttons, c.buttons) << c.count;
  }
}

TEST_F(MouseTest, ButtonBitsMaskedOneByOne) {
  ASSERT_EQ(resetMouse(), 2);
  // Event n is due at time n * 10, so each pass below reads one combination before the delay makes
  // the next one due.
  for (std::uint16_t bits = 0; bits < 16; ++bits) headless::mouseButtons(bits * 10u, bits);
  for (std::uint16_t bits = 0; bits < 16; ++bits) {
    readMouse();
    EXPECT_EQ(mouse().left, bits & 1) << bits;
    // The fields keep the masked bit, not 0 or 1: bits 6 gives left 0, right 2, middle 4.
    EXPECT_EQ(mouse().right, bits & 2) << bits;
    EXPECT_EQ(mouse().middle, bits & 4) << bits;
    platform::delay(10);
  }
}

TEST_F(MouseTest, RangeAndPositionAsTheGameSetsThem) {
  ASSERT_EQ(resetMouse(), 2);
  setMouseRange(0, 0, 639, 199);
  headless::mouseMove(10, 2000, 900); // far past the right and bottom limits
  headless::mouseMove(20, 7, 3);
  setMousePosition(160, 100); // reads at once, before any event is due
  EXPECT_EQ(mouse().mouseX, 160);
  EXPECT_EQ(mouse().mouseY, 100);
  platform::delay(10);
  readMouse();
  EXPECT_EQ(mouse().mouseX, 639);
  EXPECT_EQ(mouse().mouseX >> 1, 319);
  EXPECT_EQ(mouse().mouseY, 199);
  setMouseRange(10, 5, 100, 50);
  // No new event is due here; the position already held is pulled from 639,199 into the narrower
  // range.
  readMouse();
  EXPECT_EQ(mouse().mouseX, 100);
  EXPECT_EQ(mouse().mouseY, 50);
  platform::delay(10);
  readMouse();
  EXPECT_EQ(mouse().mouseX, 10);
  EXPECT_EQ(mouse().mouseY, 5);
}

} // namespace
