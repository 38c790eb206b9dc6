// What a key press means to the console input: a control character, or an
// extended key that reads as 0 and then its scan code. Typed characters come
// from the text input and go through code page 437.
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <cstdint>

namespace platform::sdl {

struct ConsoleKey {
  bool present;
  std::uint8_t character; // 0 = extended key
  std::uint8_t scan;      // scan code of an extended key
};

// Keys that type no text: Enter (either), Esc, Backspace, Tab, the cursor and
// editing keys, F1..F12, and the keypad's cursor keys while Num Lock is off.
ConsoleKey consoleKeyOf(SDL_Scancode scancode, bool numLock);

// Ctrl and a letter (by the keyboard layout's letter, without Alt, so AltGr
// still types) read as the control code 1..26, as the PC's BIOS gives them
// (Ctrl+Z is 26); 0 for any other key.
std::uint8_t controlCodeOf(SDL_Keycode key, std::uint16_t modifiers);

// Appends the code page 437 codes of a UTF-8 text (characters without one are
// dropped) to out; returns how many were written, at most `capacity`.
int utf8ToConsoleCodes(const char* text, std::uint8_t* out, int capacity);

} // namespace platform::sdl
