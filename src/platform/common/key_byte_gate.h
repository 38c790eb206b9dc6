// The bytes of the keyboard on their way to the installed handler. The system
// hands over its key events in batches, one per call of the program that pumps
// events, so a short tap can bring a key's press and its release at once; the
// program, which looks at the key table between such calls, would never see
// that key held. The gate passes the bytes on in order but holds a release back
// to the next batch when its press came in the same one, and with it every
// byte behind it.
#pragma once
#include "platform/keyboard_port.h"

#include <cstdint>

namespace platform {

// More than a flood of taps can fill between two pumps of a 70 Hz program
// that falls behind; a fuller gate lets its oldest byte go early rather than lose it.
constexpr int keyGateCapacity = 256;

struct KeyByteGate {
  std::uint8_t held[keyGateCapacity]; // oldest first, from `first` on, as a ring
  int first;
  int count;
  bool pressedInBatch[128]; // make codes passed on in the current batch
};

// The program has had the key table since the last batch: a new batch starts,
// and the held bytes go on until one must wait again. Without a handler they are dropped.
void beginKeyBatch(KeyByteGate& gate, KeyByteHandler handler);

// One byte of the current batch, passed on now or held back.
void passKeyByte(KeyByteGate& gate, std::uint8_t byte, KeyByteHandler handler);

// The handler changed: bytes meant for the old one go nowhere.
void dropHeldKeyBytes(KeyByteGate& gate);

} // namespace platform
