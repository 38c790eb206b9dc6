/*
 * Writes an input packet as bytes and reads it back, checking the values against the round's
 * limits. The order is fixed and low byte first: kind, round, flags, frame, the frames held per
 * slot, the sections, then the checksum, pause and end blocks that the flags announce. Several
 * frame numbers travel as 16-bit distances from the packet's own frame, which is why that frame
 * comes before them. No field is labelled in the bytes, so both directions have to change
 * together.
 */
#include "online/input_packets.h"

#include <cstring>

namespace {

constexpr std::uint8_t checksumFlag = 1, pauseFlag = 2, endsFlag = 4;
// Bits 3 and 4 of the flags hold the stop reason, bits 5 and 6 the section count, and bit 7 stays
// clear. Two sections, stop 1 and a checksum give 0x40 | 0x08 | 0x01 = 0x49.
constexpr int stopShift = 3, sectionShift = 5;
constexpr std::int16_t unknownDistance = 0x7FFF;

// The writer does not check for room: the caller's buffer must hold the whole packet.
struct Writer {
  std::uint8_t* out;
  int at;
  void u8(std::uint8_t v) { out[at++] = v; }
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  void u64(std::uint64_t v) {
    u32(static_cast<std::uint32_t>(v));
    u32(static_cast<std::uint32_t>(v >> 32));
  }
};

struct Reader {
  const std::uint8_t* bytes;
  int size;
  int at;
  bool ok;
  // A failure sticks: later reads return 0 and do not advance, so a caller can read several fields
  // and test ok once. Comparing with size - at keeps the sum at + n from overflowing.
  bool take(int n) {
    if (!ok || n > size - at) ok = false;
    return ok;
  }
  std::uint8_t u8() {
    if (!take(1)) return 0;
    return bytes[at++];
  }
  std::uint16_t u16() {
    // The low half is read in a statement of its own, because the operands of | may be evaluated
    // in either order.
    const std::uint16_t lo = u8();
    return static_cast<std::uint16_t>(lo | (u8() << 8));
  }
  std::uint32_t u32() {
    const std::uint32_t lo = u16();
    return lo | (static_cast<std::uint32_t>(u16()) << 16);
  }
  std::uint64_t u64() {
    const std::uint64_t lo = u32();
    return lo | (static_cast<std::uint64_t>(u32()) << 32);
  }
};

// Distances outside 16 bits only occur for a slot far behind, which the
// receiver then reads as knowing nothing.
std::int16_t distanceOf(std::int32_t frame, std::int32_t other) {
  const std::int64_t d = static_cast<std::int64_t>(frame) - other;
  // Frame 100 against 97 gives 3, and against 102 gives -2. The value 0x7FFF is reserved, so a
  // true distance of 32767 is also sent as unknown.
  if (other < 0 || d < -32768 || d >= unknownDistance) return unknownDistance;
  return static_cast<std::int16_t>(d);
}

} // namespace

int encodeInputPacket(const InputPacket& packet, std::uint8_t* out) {
  Writer w{out, 0};
  const int sections = packet.sectionCount > maxPlayers ? maxPlayers : packet.sectionCount;
  std::uint8_t flags = static_cast<std::uint8_t>((static_cast<int>(packet.stop) & 3) << stopShift);
  flags |= static_cast<std::uint8_t>(sections << sectionShift);
  if (packet.hasChecksum) flags |= checksumFlag;
  if (packet.hasPause) flags |= pauseFlag;
  bool ends = false;
  for (int s = 0; s < maxPlayers; ++s) ends = ends || packet.inputEnds[s] >= 0;
  if (ends) flags |= endsFlag;
  w.u8(inputPacketKind);
  w.u8(packet.round);
  w.u8(flags);
  w.u32(static_cast<std::uint32_t>(packet.frame));
  for (int s = 0; s < maxPlayers; ++s)
    w.u16(static_cast<std::uint16_t>(distanceOf(packet.frame, packet.have[s])));
  for (int i = 0; i < sections; ++i) {
    const SlotFrames& f = packet.sections[i];
    const int count = f.count > maxPacketFrames ? maxPacketFrames : f.count;
    w.u8(f.slot);
    // Frames before the packet's own give a negative distance: first 96 in packet 100 is -4, sent
    // as 0xFFFC.
    w.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(f.first - packet.frame)));
    w.u8(static_cast<std::uint8_t>(count));
    for (int k = 0; k < count; ++k) w.u8(f.bytes[k]);
  }
  if (packet.hasChecksum) {
    w.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(packet.frame - packet.checksumFrame)));
    w.u64(packet.checksum);
  }
  if (packet.hasPause) {
    w.u16(static_cast<std::uint16_t>(packet.pauseStep));
    for (int s = 0; s < maxPlayers; ++s) {
      w.u8(packet.pauseNow[s]);
      w.u8(packet.pauseBefore[s]);
    }
  }
  if (ends)
    for (int s = 0; s < maxPlayers; ++s) w.u32(static_cast<std::uint32_t>(packet.inputEnds[s]));
  return w.at;
}

bool decodeInputPacket(const std::uint8_t* bytes, int size, int numPlayers, std::int32_t maxFrame,
                       InputPacket& packet) {
  // The packet is filled as decoding goes on, so after a false return its contents are incomplete
  // and must not be used.
  std::memset(&packet, 0, sizeof packet);
  if (bytes == nullptr || size < 1 || size > inputPacketMaxBytes || bytes[0] != inputPacketKind) return false;
  if (numPlayers < 1 || numPlayers > maxPlayers || maxFrame < 0) return false;
  Reader r{bytes, size, 1, true};
  packet.round = r.u8();
  const std::uint8_t flags = r.u8();
  const int stop = (flags >> stopShift) & 3;
  if (stop > static_cast<int>(RoundStop::hostLeft) || (flags & 0x80) != 0) return false;
  packet.stop = static_cast<RoundStop>(stop);
  packet.frame = static_cast<std::int32_t>(r.u32());
  // Bytes missing from a short packet read as 0 and can pass this test; the reader's ok flag still
  // rejects the packet further on.
  if (packet.frame < 0 || packet.frame > maxFrame) return false;
  auto inRange = [&](std::int64_t f) { return f >= 0 && f <= maxFrame; };
  for (int s = 0; s < maxPlayers; ++s) {
    const std::int16_t d = static_cast<std::int16_t>(r.u16());
    packet.have[s] = -1;
    if (d == unknownDistance) continue;
    // The sum is done in 64 bits, so a large frame with a negative distance cannot overflow before
    // the range test.
    const std::int64_t have = static_cast<std::int64_t>(packet.frame) - d;
    if (have < -1 || have > maxFrame) return false;
    packet.have[s] = static_cast<std::int32_t>(have);
  }
  packet.sectionCount = static_cast<std::uint8_t>((flags >> sectionShift) & 3);
  if (packet.sectionCount > numPlayers) return false;
  bool seen[maxPlayers] = {};
  for (int i = 0; i < packet.sectionCount; ++i) {
    SlotFrames& f = packet.sections[i];
    f.slot = r.u8();
    const std::int64_t first = static_cast<std::int64_t>(packet.frame) + static_cast<std::int16_t>(r.u16());
    f.count = r.u8();
    // Checked before anything is stored by slot or count. The slot's range is tested ahead of
    // seen[], which it indexes, and a slot may appear in one section only.
    if (!r.ok || f.slot >= numPlayers || seen[f.slot] || f.count > maxPacketFrames) return false;
    // Frame 100 with distance -4 and five bytes covers 96 to 100. An empty section has no last
    // frame, so only its first is checked.
    if (!inRange(first) || (f.count > 0 && !inRange(first + f.count - 1))) return false;
    seen[f.slot] = true;
    f.first = static_cast<std::int32_t>(first);
    // take only confirms that the bytes are there; the position moves after the copy.
    if (!r.take(f.count)) return false;
    std::memcpy(f.bytes, bytes + r.at, f.count);
    r.at += f.count;
    for (int k = 0; k < f.count; ++k)
      if (f.bytes[k] & 0x80) return false;
  }
  packet.hasChecksum = (flags & checksumFlag) != 0;
  if (packet.hasChecksum) {
    // This distance counts backwards from the packet's frame, so it is subtracted where a
    // section's is added.
    const std::int64_t at = static_cast<std::int64_t>(packet.frame) - static_cast<std::int16_t>(r.u16());
    packet.checksum = r.u64();
    if (!inRange(at)) return false;
    packet.checksumFrame = static_cast<std::int32_t>(at);
  }
  packet.hasPause = (flags & pauseFlag) != 0;
  if (packet.hasPause) {
    packet.pauseStep = r.u16();
    for (int s = 0; s < maxPlayers; ++s) {
      packet.pauseNow[s] = r.u8();
      packet.pauseBefore[s] = r.u8();
      // The mask is 0xE0, so any of bits 0 to 4 fails the packet. Bit 7 is accepted here, unlike
      // in a section's bytes.
      const std::uint8_t allowed = 0x80 | 0x60;
      if ((packet.pauseNow[s] & ~allowed) != 0 || (packet.pauseBefore[s] & ~allowed) != 0) return false;
    }
  }
  // The clearing at the top left 0, which would count as a real end frame; -1 means none.
  for (int s = 0; s < maxPlayers; ++s) packet.inputEnds[s] = -1;
  if (flags & endsFlag) {
    for (int s = 0; s < maxPlayers; ++s) {
      const std::int32_t end = static_cast<std::int32_t>(r.u32());
      if (end < -1 || end > maxFrame) return false;
      packet.inputEnds[s] = end;
    }
  }
  // Bytes left over fail the packet just as missing ones do.
  return r.ok && r.at == size;
}
