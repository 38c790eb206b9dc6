// One machine's keys as one byte per round frame, and the frame input record
// every machine builds from the slots' bytes.
//
// Each machine reads its own player-1 keys into the byte of its slot; the
// rules of every machine see the same virtual binding per slot (the host's
// configured keys), so the rules, replays and checksums see an ordinary match.
#pragma once
#include <cstdint>

#include "base/round_state.h"
#include "input/frame_input.h"
#include "input/key_table.h"

// Bits 0..4: the slot's five keys in round order (left, right, up, down, fire).
constexpr std::uint8_t slotMoveBits = 0x1F;
constexpr std::uint8_t slotPauseBit = 0x20;  // P
constexpr std::uint8_t slotEscapeBit = 0x40; // Esc
constexpr std::uint8_t slotByteBits = slotMoveBits | slotPauseBit | slotEscapeBit;

// The byte of a key table: the five keys given (make codes, round order), P and Esc.
std::uint8_t slotByteOf(const KeyTable& table, const std::uint8_t keys[5]);

// The record the rules read in one round frame: every key up, then each
// slot's five virtual keys from bits 0..4 of its byte, then P and Esc from
// `pauseEscape` (already agreed: bits 5 and 6).
void buildAgreedInput(FrameInput& input, int numPlayers, const std::uint8_t virtualKeys[maxPlayers][5],
                      const std::uint8_t bytes[maxPlayers], std::uint8_t pauseEscape);

// A computer player's decision (bits in round order) into the record, on its
// pressable keys only, as the computer players' stage does.
void applyComputerBits(FrameInput& input, const RoundSetup& setup, int player, std::uint8_t bits);

// Reads this machine's slot byte from the live key table (the keyboard
// handler's, which gamepads press too) with the player's own five keys.
struct LiveSlotKeys {
  const KeyTable* table;
  std::uint8_t keys[5];
};
std::uint8_t readLiveSlotKeys(void* liveSlotKeys);
