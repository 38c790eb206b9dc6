/*
 * Packs held keys into a slot's byte and unpacks the slots' bytes into the frame input record,
 * with the same bit order both ways. Building the record clears it first, so computer players'
 * bits have to be applied afterwards.
 */
#include "online/agreed_keys.h"

#include <cstring>

#include "ai/computer_player.h"
#include "arena/round_loop.h"

namespace {

bool held(const KeyTable& table, std::uint8_t code) {
  // The mask keeps the index within 0..127. Each key is read on its own, so relaxed order is
  // enough.
  return table.down[code & 127].load(std::memory_order_relaxed) != 0;
}

} // namespace

std::uint8_t slotByteOf(const KeyTable& table, const std::uint8_t keys[5]) {
  std::uint8_t byte = 0;
  // The first and fifth keys held together with Esc give 0x01 | 0x10 | 0x40 = 0x51.
  for (int k = 0; k < 5; ++k)
    if (held(table, keys[k])) byte |= static_cast<std::uint8_t>(1u << k);
  if (held(table, pauseKey)) byte |= slotPauseBit;
  if (held(table, escapeKey)) byte |= slotEscapeBit;
  return byte;
}

void buildAgreedInput(FrameInput& input, int numPlayers, const std::uint8_t virtualKeys[maxPlayers][5],
                      const std::uint8_t bytes[maxPlayers], std::uint8_t pauseEscape) {
  std::memset(input.down, 0, sizeof input.down);
  // A key two slots share is held when either holds it, as on one keyboard.
  for (int p = 0; p < numPlayers; ++p)
    for (int k = 0; k < 5; ++k)
      if (bytes[p] & (1u << k)) input.down[virtualKeys[p][k] & 127] = 1;
  if (pauseEscape & slotPauseBit) input.down[pauseKey] = 1;
  if (pauseEscape & slotEscapeBit) input.down[escapeKey] = 1;
}

void applyComputerBits(FrameInput& input, const RoundSetup& setup, int player, std::uint8_t bits) {
  const std::uint8_t mine = pressableKeys(setup, player);
  // Writes 0 as well as 1, so a clear bit also releases a key that another slot sharing it had
  // set.
  for (int k = 0; k < 5; ++k)
    if (mine & (1u << k)) input.down[setup.keys[player][k] & 127] = (bits >> k) & 1u;
}

std::uint8_t readLiveSlotKeys(void* liveSlotKeys) {
  const LiveSlotKeys& live = *static_cast<const LiveSlotKeys*>(liveSlotKeys);
  return slotByteOf(*live.table, live.keys);
}
