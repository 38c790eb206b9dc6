// The gate between the key events and the handler: what each batch passes on.
#include "platform/common/key_byte_gate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The gate's handler is a plain function that gets only the byte, so what it records has to live
// outside it. Each user clears this first.
Bytes passed;
void record(std::uint8_t byte) { passed.push_back(byte); }

// Feeds the batches one after the other and returns what each passed on.
std::vector<Bytes> run(const std::vector<Bytes>& batches) {
  // One gate serves all batches, since what it holds back in one has to come out in a later one.
  platform::KeyByteGate gate{};
  std::vector<Bytes> out;
  for (const Bytes& batch : batches) {
    // Cleared before the batch begins, because beginKeyBatch itself hands on held bytes and those
    // count for the new batch.
    passed.clear();
    platform::beginKeyBatch(gate, record);
    for (std::uint8_t b : batch) platform::passKeyByte(gate, b, record);
    out.push_back(passed);
  }
  return out;
}

TEST(KeyByteGate, AReleaseWaitsForTheNextBatchWhenItsPressCameInThisOne) {
  const struct {
    const char* what;
    // A release is its press plus 0x80. For two taps, 0x1E passes and 0x9E waits with all behind
    // it; the next batch passes 0x9E and 0x1E, then holds the second 0x9E, whose press is now in
    // that batch. Empty batches only let held bytes out.
    std::vector<Bytes> in, out;
  } cases[] = {
      {"tap", {{0x1E, 0x9E}, {}}, {{0x1E}, {0x9E}}},
      {"press and release in two batches", {{0x1E}, {0x9E}}, {{0x1E}, {0x9E}}},
      {"pause key", {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}}, {{0xE1, 0x1D, 0x45, 0xE1}, {0x9D, 0xC5}}},
      {"grey key tap", {{0xE0, 0x48, 0xE0, 0xC8}, {}}, {{0xE0, 0x48, 0xE0}, {0xC8}}},
      {"bytes behind a held release wait too", {{0x1E, 0x9E, 0x1F}, {}}, {{0x1E}, {0x9E, 0x1F}}},
      {"new bytes queue behind held ones", {{0x1E, 0x9E}, {0x20}}, {{0x1E}, {0x9E, 0x20}}},
      {"two taps of one key: both seen", {{0x1E, 0x9E, 0x1E, 0x9E}, {}, {}}, {{0x1E}, {0x9E, 0x1E}, {0x9E}}},
      {"held bytes may wait again", {{0x1E, 0x9E, 0x1F, 0x9F}, {}, {}}, {{0x1E}, {0x9E, 0x1F}, {0x9F}}},
      {"a release of a key pressed before passes", {{0x1E}, {0x9E, 0x1F}}, {{0x1E}, {0x9E, 0x1F}}},
      {"another key's release passes", {{0x1E}, {0x1F, 0x9E}}, {{0x1E}, {0x1F, 0x9E}}},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.in), c.out) << c.what;
}

TEST(KeyByteGate, AFullGateLetsItsOldestByteGoEarlyAndLosesNothing) {
  platform::KeyByteGate gate{};
  passed.clear();
  platform::beginKeyBatch(gate, record);
  Bytes sent{0x1E, 0x9E};
  for (int i = 0; i < platform::keyGateCapacity + 10; ++i)
    sent.push_back(static_cast<std::uint8_t>(i % 2 ? 0x9F : 0x1F));
  // Of the capacity + 12 bytes sent, the gate can hold its capacity, so 12 have passed: the first
  // press and 11 pushed out early.
  for (std::uint8_t b : sent) platform::passKeyByte(gate, b, record);
  // The press, then those the full gate let go.
  EXPECT_EQ(passed.size(), sent.size() - platform::keyGateCapacity);
  // One batch may free only a few bytes, as a release stops again behind its own press. The bound
  // ends the loop even if nothing moves.
  for (int i = 0; passed.size() < sent.size() && i < platform::keyGateCapacity; ++i) {
    platform::beginKeyBatch(gate, record);
  }
  EXPECT_EQ(passed, sent);
}

TEST(KeyByteGate, WithoutAHandlerOrAfterADropNothingArrives) {
  platform::KeyByteGate gate{};
  passed.clear();
  platform::beginKeyBatch(gate, record);
  platform::passKeyByte(gate, 0x1E, record);
  platform::passKeyByte(gate, 0x9E, record);
  platform::dropHeldKeyBytes(gate);
  platform::beginKeyBatch(gate, record);
  EXPECT_EQ(passed, Bytes{0x1E});
  // With no handler the byte is lost rather than held, so 0x1F never shows up later.
  platform::passKeyByte(gate, 0x1F, nullptr);
  platform::passKeyByte(gate, 0x20, record);
  platform::passKeyByte(gate, 0xA0, record);
  platform::beginKeyBatch(gate, nullptr); // removed meanwhile: the held release goes nowhere
  platform::beginKeyBatch(gate, record);
  EXPECT_EQ(passed, (Bytes{0x1E, 0x20}));
}

} // namespace
