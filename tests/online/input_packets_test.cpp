/*
 * Round-trips one well-filled input packet through the encoder and decoder, then feeds the decoder
 * damaged copies of the same bytes and expects a refusal each time. Both tests build on one sample
 * packet, so changing it also moves the byte offsets that the second test patches. The decoder is
 * given a player count and a highest frame as well, and two of the refusals come from those limits
 * with the bytes left intact.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "online/input_packets.h"

namespace {

// Zeroing the whole struct gives the fields not set below a known value. Slot 0's section holds 4
// frames from 999, so its last is 1002, the same frame as have[0].
InputPacket fullPacket() {
  InputPacket p;
  std::memset(&p, 0, sizeof p);
  p.round = 7;
  p.frame = 1000;
  p.have[0] = 1002;
  p.have[1] = 990;
  p.have[2] = -1;
  p.sectionCount = 2;
  p.sections[0] = SlotFrames{0, 999, 4, {1, 2, 0x7F, 0x40}};
  p.sections[1] = SlotFrames{2, 940, maxPacketFrames, {}};
  for (int k = 0; k < maxPacketFrames; ++k) p.sections[1].bytes[k] = static_cast<std::uint8_t>(k);
  p.hasChecksum = true;
  p.checksumFrame = 980;
  p.checksum = 0x0123456789ABCDEFull;
  p.hasPause = true;
  p.pauseStep = 12;
  // Bit 7 may be set in the pause bytes, whereas the decoder refuses a section byte that has it.
  p.pauseNow[0] = 0x80 | 0x20;
  p.pauseBefore[1] = 0x80;
  p.inputEnds[0] = p.inputEnds[2] = -1;
  p.inputEnds[1] = 900;
  p.stop = RoundStop::desync;
  return p;
}

// The encoder gets a bare pointer without a size, so the buffer starts at the maximum and is then
// cut to the returned length.
std::vector<std::uint8_t> encoded(const InputPacket& p) {
  std::vector<std::uint8_t> out(inputPacketMaxBytes);
  out.resize(static_cast<std::size_t>(encodeInputPacket(p, out.data())));
  return out;
}

TEST(InputPackets, EveryFieldComesBackAndASmallPacketStaysSmall) {
  const InputPacket p = fullPacket();
  const std::vector<std::uint8_t> bytes = encoded(p);
  InputPacket q;
  ASSERT_TRUE(decodeInputPacket(bytes.data(), static_cast<int>(bytes.size()), 3, 5000, q));
  EXPECT_EQ(q.round, 7);
  EXPECT_EQ(q.frame, 1000);
  EXPECT_EQ(q.have[0], 1002);
  EXPECT_EQ(q.have[1], 990);
  EXPECT_EQ(q.have[2], -1);
  ASSERT_EQ(q.sectionCount, 2);
  EXPECT_EQ(q.sections[0].first, 999);
  EXPECT_EQ(std::memcmp(q.sections[0].bytes, p.sections[0].bytes, 4), 0);
  EXPECT_EQ(q.sections[1].first, 940);
  EXPECT_EQ(std::memcmp(q.sections[1].bytes, p.sections[1].bytes, maxPacketFrames), 0);
  EXPECT_EQ(q.checksumFrame, 980);
  EXPECT_EQ(q.checksum, p.checksum);
  EXPECT_EQ(q.pauseStep, 12);
  EXPECT_EQ(q.pauseNow[0], p.pauseNow[0]);
  EXPECT_EQ(q.pauseBefore[1], p.pauseBefore[1]);
  EXPECT_EQ(q.inputEnds[1], 900);
  EXPECT_EQ(q.inputEnds[0], -1);
  EXPECT_EQ(q.stop, RoundStop::desync);

  // One slot's eight frames in flight, nothing else: the round's usual packet.
  InputPacket small;
  std::memset(&small, 0, sizeof small);
  small.frame = 300;
  small.sectionCount = 1;
  small.sections[0] = SlotFrames{1, 295, 8, {}};
  // Zero would be a real frame number, so "no end" has to be -1. By the layout in the next test,
  // 13 header bytes, 4 of section head and 8 frames make 25.
  for (int s = 0; s < maxPlayers; ++s) small.inputEnds[s] = -1;
  EXPECT_LE(encoded(small).size(), 26u);
}

TEST(InputPackets, MalformedOrHostilePacketsAreRefused) {
  const std::vector<std::uint8_t> good = encoded(fullPacket());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int players;
    std::int32_t maxFrame;
  };
  auto with = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> b = good;
    b[at] = value;
    return b;
  };
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  // Layout: kind, round, flags, frame (4), have (6), then slot 0's section: slot, first (2), count, bytes.
  const std::size_t section = 13;
  // Slot 0's section takes 4 + 4 bytes, so section + 4 + 4 = 21 is the slot byte of the second
  // section. Offset 6 is the high byte of frame (bytes 3 to 6), where 0x80 makes it negative.
  const Case cases[] = {
      {"empty", {}, 3, 5000},
      {"a session kind", with(0, 7), 3, 5000},
      {"cut short", cut, 3, 5000},
      {"a byte too many", longer, 3, 5000},
      {"a slot beyond the players", good, 2, 5000},
      {"frames past the round", good, 3, 999},
      {"a slot twice", with(section + 4 + 4, 0), 3, 5000},
      {"too many frames", with(section + 3, maxPacketFrames + 1), 3, 5000},
      {"an unknown stop", with(2, static_cast<std::uint8_t>(good[2] | 0x18)), 3, 5000},
      {"a byte with bit 7", with(section + 4, 0x80), 3, 5000},
      {"a frame before the round", with(6, 0x80), 3, 5000},
  };
  for (const Case& c : cases) {
    InputPacket q;
    EXPECT_FALSE(decodeInputPacket(c.bytes.data(), static_cast<int>(c.bytes.size()), c.players, c.maxFrame, q))
        << c.what;
  }
}

} // namespace
