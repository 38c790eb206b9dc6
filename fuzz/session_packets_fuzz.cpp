// Any bytes as a session packet, and the pieces they make: the decoder stays
// inside the packet, everything it accepts is within its kind's limits and
// encodes back to the same bytes, and an assembly never passes its bound.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online/session_packets.h"

namespace {
PieceAssembly assembly{}; // across inputs, as a joiner keeps one across packets
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > static_cast<std::size_t>(platform::netPacketBytes)) return 0;
  // A copy of just the packet's size, so a read past it is caught.
  std::uint8_t* bytes = static_cast<std::uint8_t*>(std::malloc(size == 0 ? 1 : size));
  if (size > 0) std::memcpy(bytes, data, size);
  SessionPacket p{};
  if (decodeSessionPacket(bytes, static_cast<std::int32_t>(size), p)) {
    if (std::strlen(p.programVersion) > sessionTextBytes || std::strlen(p.text) > sessionTextBytes ||
        std::strlen(p.name) > sessionNameBytes || p.slot > 2 || p.size < 0 || p.size > platform::netPacketBytes)
      std::abort();
    std::uint8_t again[platform::netPacketBytes];
    const std::int32_t n = encodeSessionPacket(p, again);
    if (n != static_cast<std::int32_t>(size) || std::memcmp(again, bytes, size) != 0) std::abort();
    if (p.kind == SessionKind::matchStart || p.kind == SessionKind::level) {
      const PieceResult r = addSessionPiece(assembly, p);
      const std::uint32_t bound =
          p.kind == SessionKind::matchStart ? sessionMaxMatchStartBytes : sessionMaxLevelBytes;
      if (assembly.bytes.size() > bound || assembly.bytes.size() > assembly.total) std::abort();
      if (r == PieceResult::complete && assembly.bytes.size() != assembly.total) std::abort();
    }
  }
  std::free(bytes);
  return 0;
}
