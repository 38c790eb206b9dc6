/*
 * Feeds key bytes to the handler in order, parking a release and whatever follows it in a ring.
 * beginKeyBatch must run before a batch's bytes: it clears the press marks, then drains the ring
 * as far as the rule allows; passKeyByte queues behind what is left.
 */
#include "platform/common/key_byte_gate.h"

namespace platform {
namespace {

bool mustWait(const KeyByteGate& gate, std::uint8_t byte) { return byte >= 128 && gate.pressedInBatch[byte - 128]; }

// Held presses are marked as they go on, so two taps arriving together, 1E 9E 1E 9E, spread over
// three batches: 1E, then 9E 1E, then 9E.
void handOn(KeyByteGate& gate, std::uint8_t byte, KeyByteHandler handler) {
  if (byte < 128) gate.pressedInBatch[byte] = true;
  handler(byte);
}

std::uint8_t takeOldest(KeyByteGate& gate) {
  const std::uint8_t byte = gate.held[gate.first];
  gate.first = (gate.first + 1) % keyGateCapacity;
  --gate.count;
  return byte;
}

} // namespace

void beginKeyBatch(KeyByteGate& gate, KeyByteHandler handler) {
  for (bool& pressed : gate.pressedInBatch) pressed = false;
  if (handler == nullptr) {
    dropHeldKeyBytes(gate);
    return;
  }
  while (gate.count > 0 && !mustWait(gate, gate.held[gate.first])) handOn(gate, takeOldest(gate), handler);
}

void passKeyByte(KeyByteGate& gate, std::uint8_t byte, KeyByteHandler handler) {
  if (handler == nullptr) return;
  // The ring must be empty as well, or this byte would overtake those waiting.
  if (gate.count == 0 && !mustWait(gate, byte)) {
    handOn(gate, byte, handler);
    return;
  }
  if (gate.count == keyGateCapacity) handOn(gate, takeOldest(gate), handler);
  gate.held[(gate.first + gate.count) % keyGateCapacity] = byte;
  ++gate.count;
}

void dropHeldKeyBytes(KeyByteGate& gate) {
  gate.first = 0;
  gate.count = 0;
}

} // namespace platform
