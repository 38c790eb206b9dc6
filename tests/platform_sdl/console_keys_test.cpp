// Console input: control keys, extended keys, and typed text in code page 437.
#include "platform/common/cp437.h"
#include "platform/sdl/console_keys.h"

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::sdl::consoleKeyOf;

struct ConsoleCase {
  SDL_Scancode scancode;
  bool numLock;
  bool present;
  int character;
  int scan;
};

const ConsoleCase consoleCases[] = {
    {SDL_SCANCODE_RETURN, true, true, 13, 0},
    {SDL_SCANCODE_KP_ENTER, true, true, 13, 0},
    {SDL_SCANCODE_ESCAPE, true, true, 27, 0},
    {SDL_SCANCODE_BACKSPACE, true, true, 8, 0},
    {SDL_SCANCODE_TAB, true, true, 9, 0},
    {SDL_SCANCODE_UP, true, true, 0, 72},
    {SDL_SCANCODE_DOWN, true, true, 0, 80},
    {SDL_SCANCODE_LEFT, true, true, 0, 75},
    {SDL_SCANCODE_RIGHT, true, true, 0, 77},
    {SDL_SCANCODE_HOME, true, true, 0, 71},
    {SDL_SCANCODE_END, true, true, 0, 79},
    {SDL_SCANCODE_PAGEUP, true, true, 0, 73},
    {SDL_SCANCODE_PAGEDOWN, true, true, 0, 81},
    {SDL_SCANCODE_INSERT, true, true, 0, 82},
    {SDL_SCANCODE_DELETE, true, true, 0, 83},
    {SDL_SCANCODE_F1, true, true, 0, 59},
    {SDL_SCANCODE_F10, true, true, 0, 68},
    // The BIOS files F11 and F12 under 85h and 86h, not under their make codes.
    {SDL_SCANCODE_F11, true, true, 0, 0x85},
    {SDL_SCANCODE_F12, true, true, 0, 0x86},
    // The keypad types digits with Num Lock on (text input), moves the cursor without.
    {SDL_SCANCODE_KP_8, true, false, 0, 0},
    {SDL_SCANCODE_KP_8, false, true, 0, 72},
    {SDL_SCANCODE_KP_0, false, true, 0, 82},
    {SDL_SCANCODE_KP_PERIOD, false, true, 0, 83},
    {SDL_SCANCODE_KP_5, false, false, 0, 0},
    // Keys that type text or nothing come through the text input, not here.
    {SDL_SCANCODE_A, true, false, 0, 0},
    {SDL_SCANCODE_SPACE, true, false, 0, 0},
    {SDL_SCANCODE_LSHIFT, true, false, 0, 0},
};

TEST(ConsoleKeys, KeysThatTypeNoText) {
  for (const ConsoleCase& c : consoleCases) {
    SCOPED_TRACE(std::string(SDL_GetScancodeName(c.scancode)) + (c.numLock ? " numlock" : ""));
    const platform::sdl::ConsoleKey key = consoleKeyOf(c.scancode, c.numLock);
    EXPECT_EQ(key.present, c.present);
    if (!c.present) continue;
    EXPECT_EQ(key.character, c.character);
    EXPECT_EQ(key.scan, c.scan);
  }
}

struct ControlCase {
  SDL_Keycode key;
  std::uint16_t modifiers;
  int code;
};

// Ctrl+letter gives the BIOS's control codes; Alt (AltGr) and other keys do not.
const ControlCase controlCases[] = {
    {SDLK_z, KMOD_LCTRL, 26}, {SDLK_a, KMOD_RCTRL, 1},  {SDLK_y, KMOD_LCTRL | KMOD_SHIFT, 25},
    {SDLK_z, KMOD_NONE, 0},   {SDLK_z, KMOD_LSHIFT, 0}, {SDLK_z, KMOD_LCTRL | KMOD_RALT, 0},
    {SDLK_z, KMOD_LCTRL | KMOD_MODE, 0}, {SDLK_1, KMOD_LCTRL, 0}, {SDLK_RETURN, KMOD_LCTRL, 0},
};

TEST(ConsoleKeys, CtrlAndALetterGiveItsControlCode) {
  for (const ControlCase& c : controlCases) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " mod " + std::to_string(c.modifiers));
    EXPECT_EQ(platform::sdl::controlCodeOf(c.key, c.modifiers), c.code);
  }
}

struct TextCase {
  const char* utf8;
  std::string codes;
};

const TextCase textCases[] = {
    {"abc XYZ 09~", "abc XYZ 09~"},
    {"\xC3\xA4\xC3\xB6\xC3\xBC", "\x84\x94\x81"},             // äöü
    {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\x8E\x99\x9A\xE1"}, // ÄÖÜß
    {"\xC3\xA9\xC3\xB1\xC2\xA3", "\x82\xA4\x9C"},             // é ñ £
    {"\xE2\x96\x88", "\xDB"},                                 // full block
    {"\xE2\x82\xAC", ""},                                     // euro: not in the code page
    {"a\xE2\x82\xAC"
     "b",
     "ab"},
    {"\xF0\x9F\x98\x80", ""}, // emoji
    {"\xC3", ""},             // cut short
    {"\x80z", "z"},           // stray continuation byte
    {"\x7F\x01", ""},         // control characters are not text
};

TEST(ConsoleKeys, Utf8TextToCodePage437) {
  for (const TextCase& c : textCases) {
    SCOPED_TRACE(c.utf8);
    std::uint8_t out[64] = {};
    const int n = platform::sdl::utf8ToConsoleCodes(c.utf8, out, 64);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n)), c.codes);
  }
}

TEST(ConsoleKeys, TextStopsAtCapacity) {
  std::uint8_t out[3] = {};
  EXPECT_EQ(platform::sdl::utf8ToConsoleCodes("abcdef", out, 3), 3);
  EXPECT_EQ(out[2], 'c');
}

TEST(Cp437, UpperHalfMapsBothWays) {
  for (int code = 128; code < 256; ++code) {
    const std::uint16_t u = platform::cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_GE(u, 0xA0) << code;
    EXPECT_EQ(platform::unicodeToCp437(u), code) << code;
  }
  EXPECT_EQ(platform::cp437ToUnicode(0xB3), 0x2502); // the single vertical line
  EXPECT_EQ(platform::cp437ToUnicode(0xDC), 0x2584); // lower half block
  EXPECT_EQ(platform::cp437ToUnicode(0xDF), 0x2580); // upper half block
  EXPECT_EQ(platform::cp437ToUnicode(0x01), 0x263A);
  EXPECT_EQ(platform::cp437ToUnicode('A'), 'A');
}

} // namespace
