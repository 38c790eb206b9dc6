// The keyboard handler's table: which keys are held, by set-1 make code.
#pragma once
#include <atomic>
#include <cstdint>

// Written only by the keyboard handler while it is installed; read a byte at a time.
struct KeyTable {
  std::atomic<std::uint8_t> down[128];
  std::atomic<std::uint8_t> lastKey;
  std::atomic<std::uint8_t> keysDown;
};

// The program's one table.
KeyTable& keyTable();

// The handler's rule for one byte from the keyboard.
void handleKeyByte(KeyTable& table, std::uint8_t byte);

// The handler writes the program's table, or the one given (a round fed
// through an InputPath keeps the handler's table apart from the one the rules read).
void installKeyboard();
void installKeyboard(KeyTable& into);
void restoreKeyboard();
// Sets entries 0..127 to 0 (only while the handler is removed).
void clearKeyTable();
void clearKeyTable(KeyTable& table);

inline bool keyDown(std::uint8_t code) { return keyTable().down[code & 127].load(std::memory_order_relaxed) != 0; }
