// Physical keys to the set-1 bytes a PC keyboard sends.
#include "platform/sdl/scancode_set1.h"

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::sdl::set1Bytes;

std::vector<int> bytesOf(SDL_Scancode scancode, bool pressed) {
  const platform::sdl::KeyBytes k = set1Bytes(scancode, pressed);
  return std::vector<int>(k.bytes, k.bytes + k.count);
}

struct KeyCase {
  SDL_Scancode scancode;
  std::vector<int> press;
  std::vector<int> release;
};

const KeyCase keyCases[] = {
    {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
    {SDL_SCANCODE_1, {0x02}, {0x82}},
    {SDL_SCANCODE_0, {0x0B}, {0x8B}},
    {SDL_SCANCODE_Q, {0x10}, {0x90}},
    {SDL_SCANCODE_A, {0x1E}, {0x9E}},
    {SDL_SCANCODE_S, {0x1F}, {0x9F}},
    {SDL_SCANCODE_L, {0x26}, {0xA6}},
    {SDL_SCANCODE_Z, {0x2C}, {0xAC}},
    {SDL_SCANCODE_M, {0x32}, {0xB2}},
    {SDL_SCANCODE_P, {0x19}, {0x99}},
    {SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
    {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
    {SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
    {SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
    {SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
    {SDL_SCANCODE_LALT, {0x38}, {0xB8}},
    {SDL_SCANCODE_GRAVE, {0x29}, {0xA9}},
    {SDL_SCANCODE_BACKSLASH, {0x2B}, {0xAB}},
    {SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
    {SDL_SCANCODE_F1, {0x3B}, {0xBB}},
    {SDL_SCANCODE_F10, {0x44}, {0xC4}},
    {SDL_SCANCODE_F11, {0x57}, {0xD7}},
    {SDL_SCANCODE_F12, {0x58}, {0xD8}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {0x45}, {0xC5}},
    {SDL_SCANCODE_SCROLLLOCK, {0x46}, {0xC6}},
    {SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
    {SDL_SCANCODE_KP_5, {0x4C}, {0xCC}},
    {SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
    {SDL_SCANCODE_KP_PERIOD, {0x53}, {0xD3}},
    // Grey keys share the make code of the keypad key or the left-hand key.
    {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
    {SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
    {SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
    {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
    {SDL_SCANCODE_INSERT, {0xE0, 0x52}, {0xE0, 0xD2}},
    {SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
    {SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
    {SDL_SCANCODE_END, {0xE0, 0x4F}, {0xE0, 0xCF}},
    {SDL_SCANCODE_PAGEUP, {0xE0, 0x49}, {0xE0, 0xC9}},
    {SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}, {0xE0, 0xD1}},
    {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
    {SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
    {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
    {SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
    {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
    {SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
    {SDL_SCANCODE_LGUI, {0xE0, 0x5B}, {0xE0, 0xDB}},
    {SDL_SCANCODE_RGUI, {0xE0, 0x5C}, {0xE0, 0xDC}},
    {SDL_SCANCODE_APPLICATION, {0xE0, 0x5D}, {0xE0, 0xDD}},
    {SDL_SCANCODE_SYSREQ, {0x54}, {0xD4}},
    {SDL_SCANCODE_NONUSHASH, {0x2B}, {0xAB}},
    {SDL_SCANCODE_INTERNATIONAL1, {0x73}, {0xF3}},
    // Keys a PC keyboard does not have send nothing.
    {SDL_SCANCODE_UNKNOWN, {}, {}},
    {SDL_SCANCODE_F13, {}, {}},
    {SDL_SCANCODE_AUDIONEXT, {}, {}},
};

TEST(ScancodeSet1, PressAndReleaseBytes) {
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    EXPECT_EQ(bytesOf(c.scancode, true), c.press);
    EXPECT_EQ(bytesOf(c.scancode, false), c.release);
  }
}

// Every key of the main block and the keypad has a distinct make code, except the
// grey keys, which repeat a plain key's code behind E0.
TEST(ScancodeSet1, PlainMakeCodesAreDistinctAndBelow128) {
  bool seen[128] = {};
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const platform::sdl::Set1Code code = platform::sdl::set1CodeOf(static_cast<SDL_Scancode>(sc));
    if (code.make == 0) continue;
    ASSERT_LT(code.make, 128) << sc;
    if (code.extended || sc == SDL_SCANCODE_NONUSHASH) continue;
    EXPECT_FALSE(seen[code.make]) << "make code " << int(code.make) << " twice";
    seen[code.make] = true;
  }
  // The 102-key board: Esc..F12 and the keypad leave no holes in 1..0x53.
  for (int make = 1; make <= 0x53; ++make) EXPECT_TRUE(seen[make]) << "make code " << make << " missing";
}

// With Ctrl held the Pause key is Break: E0 46 E0 C6 at once, nothing when let go.
TEST(ScancodeSet1, CtrlPauseIsBreak) {
  const platform::sdl::KeyBytes press = set1Bytes(SDL_SCANCODE_PAUSE, true, true);
  EXPECT_EQ(std::vector<int>(press.bytes, press.bytes + press.count), (std::vector<int>{0xE0, 0x46, 0xE0, 0xC6}));
  EXPECT_EQ(set1Bytes(SDL_SCANCODE_PAUSE, false, true).count, 0);
  // Ctrl changes no other key.
  const platform::sdl::KeyBytes a = set1Bytes(SDL_SCANCODE_A, true, true);
  EXPECT_EQ(std::vector<int>(a.bytes, a.bytes + a.count), std::vector<int>{0x1E});
}

TEST(ScancodeSet1, OutOfRangeScancodesGiveNothing) {
  EXPECT_EQ(bytesOf(static_cast<SDL_Scancode>(-1), true), std::vector<int>{});
  EXPECT_EQ(bytesOf(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), true), std::vector<int>{});
}

} // namespace
