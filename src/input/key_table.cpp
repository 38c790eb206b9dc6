// The keyboard handler: keeps the table of held keys from the raw byte stream.
#include "input/key_table.h"

#include "platform/keyboard_port.h"

namespace {

constexpr std::uint8_t leftShift = 42;

// The platform's handler takes no context, so the table it writes is kept here.
KeyTable* handlerTable = nullptr;

void onKeyByte(std::uint8_t byte) { handleKeyByte(handlerTable != nullptr ? *handlerTable : keyTable(), byte); }

} // namespace

KeyTable& keyTable() {
  static KeyTable table{};
  return table;
}

void handleKeyByte(KeyTable& table, std::uint8_t byte) {
  // Left Shift is never marked, not even inside the shift bytes around grey keys.
  if (byte == leftShift) return;
  if (byte >= 128) {
    // A release, or a prefix byte (E0, E1), which clears an entry no key sets.
    std::atomic<std::uint8_t>& entry = table.down[byte - 128];
    if (entry.load(std::memory_order_relaxed) == 1)
      table.keysDown.store(static_cast<std::uint8_t>(table.keysDown.load(std::memory_order_relaxed) - 1),
                           std::memory_order_relaxed);
    entry.store(0, std::memory_order_relaxed);
    return;
  }
  std::atomic<std::uint8_t>& entry = table.down[byte];
  if (entry.load(std::memory_order_relaxed) == 0)
    table.keysDown.store(static_cast<std::uint8_t>(table.keysDown.load(std::memory_order_relaxed) + 1),
                         std::memory_order_relaxed);
  entry.store(1, std::memory_order_relaxed);
  table.lastKey.store(byte, std::memory_order_relaxed);
}

void installKeyboard() { installKeyboard(keyTable()); }

void installKeyboard(KeyTable& into) {
  handlerTable = &into;
  platform::installKeyByteHandler(onKeyByte);
}

void restoreKeyboard() { platform::removeKeyByteHandler(); }

void clearKeyTable() { clearKeyTable(keyTable()); }

void clearKeyTable(KeyTable& table) {
  for (auto& entry : table.down) entry.store(0, std::memory_order_relaxed);
}
