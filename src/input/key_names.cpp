/*
 * Maps scan codes to key names through a table of fixed-size entries, built on first use from the
 * list of literals and unchanged afterwards.
 */
#include "input/key_names.h"

#include <cstring>

namespace {

// Scan codes 00h..58h; the rest stay empty.
const char* const names[0x59] = {
    "Unknown 00h", "ESC",       "1",          "2",          "3",        "4",           "5",           "6",
    "7",           "8",         "9",          "0",          "-",        "=",           "Backspace",   "Tab",
    "Q",           "W",         "E",          "R",          "T",        "Y",           "U",           "I",
    "O",           "P",         "[",          "]",          "Enter",    "Ctrl",        "A",           "S",
    "D",           "F",         "G",          "H",          "J",        "K",           "L",           ";",
    "'",           "\xF5",      "Left Shift", "\\",         "Z",        "X",           "C",           "V",
    "B",           "N",         "M",          ",",          ".",        "/",           "Right Shift", "*",
    "Alt",         "Space",     "Caps Lock",  "F1",         "F2",       "F3",          "F4",          "F5",
    "F6",          "F7",        "F8",         "F9",         "F10",      "Num Lock",    "Scroll Lock", "Home",
    "Up Arrow",    "Page Up",   "-",          "Left Arrow", "Keypad 5", "Right Arrow", "+",           "End",
    "Down Arrow",  "Page Down", "Ins",        "Del",        "Sys Req",  "Unknown 55h", "<",           "F11",
    "F12",
};

// The table starts out zeroed, which leaves codes 59h to 7Fh with empty names.
KeyNameTable buildTable() {
  KeyNameTable table{};
  // At most 12 of the 13 bytes are written, so the last stays 0 and ends even a name of full
  // length. Code 1Eh, for example, receives "A".
  for (int code = 0; code < 0x59; ++code) std::strncpy(table.names[code], names[code], 12);
  return table;
}

} // namespace

const KeyNameTable& keyNameTable() {
  // Built once, at the first call; the references and name pointers handed out stay valid until
  // the program ends.
  static const KeyNameTable table = buildTable();
  return table;
}

// The check keeps codes from 80h up from reading past the 128 entries.
const char* keyName(std::uint8_t code) { return code < 128 ? keyNameTable().names[code] : ""; }
