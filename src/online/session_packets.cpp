// The session packets' layout.
#include "online/session_packets.h"

std::int32_t encodeSessionPacket(const SessionPacket&, std::uint8_t (&)[platform::netPacketBytes]) { return 0; }
bool decodeSessionPacket(const std::uint8_t*, std::int32_t, SessionPacket&) { return false; }
bool readSessionPacket(const platform::NetEvent&, SessionPacket&, std::uint32_t& dropped) {
  ++dropped;
  return false;
}
bool setSessionText(char* field, int, const char*) {
  field[0] = 0;
  return false;
}
bool sendSessionPieces(platform::NetLink&, std::int32_t, SessionKind, std::uint32_t, const std::uint8_t*,
                       std::uint32_t) {
  return false;
}
PieceResult addSessionPiece(PieceAssembly&, const SessionPacket&) { return PieceResult::refused; }
