/*
 * Turns SDL key presses and typed text into the bytes a DOS-style console reads. A press is
 * matched first against the fixed control characters, then against the extended keys, and one that
 * fits neither is reported as not present. Ctrl with a letter is worked out separately from the
 * layout's key, and typed text is decoded from UTF-8 one code point at a time. No function keeps
 * state between calls.
 */
#include "platform/sdl/console_keys.h"

#include "platform/common/cp437.h"
#include "platform/sdl/scancode_set1.h"

namespace platform::sdl {
namespace {

bool isExtendedConsoleKey(SDL_Scancode scancode) {
  switch (scancode) {
  case SDL_SCANCODE_UP:
  case SDL_SCANCODE_DOWN:
  case SDL_SCANCODE_LEFT:
  case SDL_SCANCODE_RIGHT:
  case SDL_SCANCODE_HOME:
  case SDL_SCANCODE_END:
  case SDL_SCANCODE_PAGEUP:
  case SDL_SCANCODE_PAGEDOWN:
  case SDL_SCANCODE_INSERT:
  case SDL_SCANCODE_DELETE: return true;
  default: return (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12);
  }
}

bool isKeypadCursorKey(SDL_Scancode scancode) {
  switch (scancode) {
  case SDL_SCANCODE_KP_1:
  case SDL_SCANCODE_KP_2:
  case SDL_SCANCODE_KP_3:
  case SDL_SCANCODE_KP_4:
  case SDL_SCANCODE_KP_6:
  case SDL_SCANCODE_KP_7:
  case SDL_SCANCODE_KP_8:
  case SDL_SCANCODE_KP_9:
  case SDL_SCANCODE_KP_0:
  case SDL_SCANCODE_KP_PERIOD: return true;
  default: return false;
  }
}

// One code point from UTF-8; malformed bytes are skipped one at a time.
std::uint32_t nextCodePoint(const unsigned char*& p) {
  // The caller must not be at the terminator, since the lead byte is consumed before it is looked
  // at.
  const unsigned char lead = *p++;
  int extra = 0;
  std::uint32_t value = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so it is decoded next as a lead: C3 41 gives FFFD and
    // then 'A'.
    if ((*p & 0xC0) != 0x80) return 0xFFFD; // stops at the terminator too
    // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 29h = E9h.
    value = (value << 6) | (*p++ & 0x3F);
  }
  return value;
}

} // namespace

ConsoleKey consoleKeyOf(SDL_Scancode scancode, bool numLock) {
  switch (scancode) {
  case SDL_SCANCODE_RETURN:
  case SDL_SCANCODE_KP_ENTER: return {true, 13, 0};
  case SDL_SCANCODE_ESCAPE: return {true, 27, 0};
  case SDL_SCANCODE_BACKSPACE: return {true, 8, 0};
  case SDL_SCANCODE_TAB: return {true, 9, 0};
  default: break;
  }
  // The BIOS files F11 and F12 under 85h and 86h, since 57h and 58h already
  // stand for Shift+F4 and Shift+F5 there; the rest under their make codes.
  if (scancode == SDL_SCANCODE_F11) return {true, 0, 0x85};
  if (scancode == SDL_SCANCODE_F12) return {true, 0, 0x86};
  // With Num Lock on, the keypad digits and period fall through to not present, as does keypad 5
  // in either state.
  if (isExtendedConsoleKey(scancode) || (!numLock && isKeypadCursorKey(scancode))) {
    return {true, 0, set1CodeOf(scancode).make};
  }
  return {false, 0, 0};
}

std::uint8_t controlCodeOf(SDL_Keycode key, std::uint16_t modifiers) {
  if ((modifiers & KMOD_CTRL) == 0 || (modifiers & (KMOD_ALT | KMOD_MODE)) != 0) return 0;
  if (key < SDLK_a || key > SDLK_z) return 0;
  return static_cast<std::uint8_t>(key - SDLK_a + 1);
}

int utf8ToConsoleCodes(const char* text, std::uint8_t* out, int capacity) {
  int count = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0 && count < capacity) {
    const int code = unicodeToCp437(nextCodePoint(p));
    if (code >= 0) out[count++] = static_cast<std::uint8_t>(code);
  }
  return count;
}

} // namespace platform::sdl
