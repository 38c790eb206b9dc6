// The session packets' layout. Each kind has one exact size (or a size that
// its own length fields fix), so a packet with bytes missing or left over is
// malformed, never half-read.
#include "online/session_packets.h"

#include <algorithm>
#include <cstring>

namespace {

// Text fields: printable ASCII, since reasons and versions reach the terminal.
bool printableText(const std::uint8_t* bytes, int size) {
  // A size of zero passes, so empty text is valid. Because byte 0 is refused, a text that getField
  // accepts has a strlen equal to its length byte.
  for (int i = 0; i < size; ++i)
    if (bytes[i] < 32 || bytes[i] > 126) return false;
  return true;
}

// Names: the game's font shows the upper half too; control bytes never pass.
bool nameBytes(const std::uint8_t* bytes, int size) {
  // Bytes 128 to 255 pass, while 0 to 31 and 127 do not. Refusing 0 also keeps a received name
  // from ending early once it is used as a C string.
  for (int i = 0; i < size; ++i)
    if (bytes[i] < 32 || bytes[i] == 127) return false;
  return true;
}

bool piecesKind(SessionKind kind) { return kind == SessionKind::matchStart || kind == SessionKind::level; }

// Any kind other than matchStart gets the level bound, so callers must first know that the kind
// travels in pieces: by piecesKind, or by the case label they stand in.
std::uint32_t pieceBound(SessionKind kind) {
  return kind == SessionKind::matchStart ? sessionMaxMatchStartBytes : sessionMaxLevelBytes;
}

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void putU32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t getU32(const std::uint8_t* in) {
  return std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24;
}

// Writes a length-prefixed field; false when it is longer than `limit`.
bool putField(std::uint8_t* out, std::int32_t& at, const char* text, int limit) {
  const std::size_t length = std::strlen(text);
  // Checked before anything is written, so on failure `at` has not moved. Both limits in use, 200
  // and 32, fit the single length byte. Characters are not checked here, only by the receiver's
  // getField.
  if (length > static_cast<std::size_t>(limit)) return false;
  out[at++] = static_cast<std::uint8_t>(length);
  std::memcpy(out + at, text, length);
  at += static_cast<std::int32_t>(length);
  return true;
}

// Reads a length-prefixed field into a zero-terminated one of `limit` bytes.
bool getField(const std::uint8_t* in, std::int32_t size, std::int32_t& at, char* field, int limit,
              bool (*allowed)(const std::uint8_t*, int)) {
  if (at >= size) return false;
  const int length = in[at++];
  // The order of the tests matters: the bytes are looked at only once the length is known to lie
  // inside the packet. With size 10 and the length byte at 4, five bytes remain, so a length of 6
  // is refused.
  if (length > limit || length > size - at || !allowed(in + at, length)) return false;
  std::memcpy(field, in + at, static_cast<std::size_t>(length));
  // A field of the full length puts its zero at index `limit`, so the array behind `field` needs
  // limit + 1 bytes.
  field[length] = 0;
  at += length;
  return true;
}

// The one rule for pieces, used when encoding, decoding and assembling, so sender and receiver
// agree on what is valid. A match start has no round index and must carry 0.
bool validPiece(SessionKind kind, std::uint32_t round, std::uint32_t total, std::uint32_t offset, std::int32_t size) {
  if (kind == SessionKind::matchStart && round != 0) return false;
  if (total > pieceBound(kind) || size < 0 || size > sessionPieceBytes) return false;
  // Testing offset against total first keeps total - offset from wrapping below zero. With total
  // 10 and offset 8, a size of 2 passes and 3 is refused.
  if (offset > total || static_cast<std::uint32_t>(size) > total - offset) return false;
  return size > 0 || total == 0; // only an empty whole has an empty piece
}

// `at` counts the bytes written so far and becomes the packet's size. When 0 is returned, `out`
// may already hold part of a packet and must not be sent.
std::int32_t encodeChecked(const SessionPacket& p, std::uint8_t* out) {
  std::int32_t at = 0;
  out[at++] = static_cast<std::uint8_t>(p.kind);
  switch (p.kind) {
  case SessionKind::hello:
    out[at++] = static_cast<std::uint8_t>(p.rulesVersion);
    out[at++] = static_cast<std::uint8_t>(p.rulesVersion >> 8);
    if (!putField(out, at, p.programVersion, sessionTextBytes)) return 0;
    if (!putField(out, at, p.name, sessionNameBytes)) return 0;
    return at;
  case SessionKind::challenge:
    std::memcpy(out + at, p.nonce, sessionNonceBytes);
    return at + sessionNonceBytes;
  case SessionKind::response:
    std::memcpy(out + at, p.nonce, sessionNonceBytes);
    std::memcpy(out + at + sessionNonceBytes, p.proof, sessionProofBytes);
    return at + sessionNonceBytes + sessionProofBytes;
  case SessionKind::welcome:
    if (p.slot > 2) return 0;
    out[at++] = p.slot;
    // The flag byte tells the decoder which of two sizes to expect: 3 bytes without a proof, 35
    // with one.
    out[at++] = p.hasProof ? 1 : 0;
    if (p.hasProof) {
      std::memcpy(out + at, p.proof, sessionProofBytes);
      at += sessionProofBytes;
    }
    return at;
  case SessionKind::refuse:
  case SessionKind::bye:
    return putField(out, at, p.text, sessionTextBytes) ? at : 0;
  case SessionKind::menu:
    if (p.size < 0 || p.size > sessionMenuBytes || (p.size > 0 && p.bytes == nullptr)) return 0;
    if (p.size > 0) std::memcpy(out + at, p.bytes, static_cast<std::size_t>(p.size));
    return at + p.size;
  case SessionKind::matchStart:
  case SessionKind::level:
    if (!validPiece(p.kind, p.round, p.total, p.offset, p.size) || (p.size > 0 && p.bytes == nullptr)) return 0;
    putU32(out + at, p.round);
    putU32(out + at + 4, p.total);
    putU32(out + at + 8, p.offset);
    at += 12;
    if (p.size > 0) std::memcpy(out + at, p.bytes, static_cast<std::size_t>(p.size));
    return at + p.size;
  }
  return 0;
}

// Expects p.kind to be set already, and starts after the kind byte. A false return can leave some
// fields filled, which is why decodeSessionPacket clears the record again.
bool decodeBody(const std::uint8_t* in, std::int32_t size, SessionPacket& p) {
  std::int32_t at = 1;
  switch (p.kind) {
  case SessionKind::hello:
    if (size < 3) return false;
    p.rulesVersion = static_cast<std::uint16_t>(in[1] | in[2] << 8);
    at = 3;
    if (!getField(in, size, at, p.programVersion, sessionTextBytes, printableText)) return false;
    if (!getField(in, size, at, p.name, sessionNameBytes, nameBytes)) return false;
    // Both fields may be well formed and the packet still too long; bytes left after the name make
    // it malformed.
    return at == size;
  case SessionKind::challenge:
    if (size != 1 + sessionNonceBytes) return false;
    std::memcpy(p.nonce, in + 1, sessionNonceBytes);
    return true;
  case SessionKind::response:
    if (size != 1 + sessionNonceBytes + sessionProofBytes) return false;
    std::memcpy(p.nonce, in + 1, sessionNonceBytes);
    std::memcpy(p.proof, in + 1 + sessionNonceBytes, sessionProofBytes);
    return true;
  case SessionKind::welcome:
    // A flag other than 0 or 1 is refused rather than read as true, so a welcome has only one
    // valid encoding.
    if (size < 3 || in[1] > 2 || in[2] > 1) return false;
    p.slot = in[1];
    p.hasProof = in[2] == 1;
    if (size != (p.hasProof ? 3 + sessionProofBytes : 3)) return false;
    if (p.hasProof) std::memcpy(p.proof, in + 3, sessionProofBytes);
    return true;
  case SessionKind::refuse:
  case SessionKind::bye:
    return getField(in, size, at, p.text, sessionTextBytes, printableText) && at == size;
  case SessionKind::menu:
    if (size - 1 > sessionMenuBytes) return false;
    // Points into the caller's packet instead of copying, so the record's bytes last only as long
    // as that buffer.
    p.bytes = in + 1;
    p.size = size - 1;
    return true;
  case SessionKind::matchStart:
  case SessionKind::level:
    // A packet of exactly the header's size is a piece with no bytes, which validPiece accepts
    // only when the total is 0.
    if (size < sessionPieceHeaderBytes) return false;
    p.round = getU32(in + 1);
    p.total = getU32(in + 5);
    p.offset = getU32(in + 9);
    p.bytes = in + sessionPieceHeaderBytes;
    p.size = size - sessionPieceHeaderBytes;
    return validPiece(p.kind, p.round, p.total, p.offset, p.size);
  }
  return false;
}

} // namespace

std::int32_t encodeSessionPacket(const SessionPacket& packet, std::uint8_t (&out)[platform::netPacketBytes]) {
  return encodeChecked(packet, out);
}

bool decodeSessionPacket(const std::uint8_t* bytes, std::int32_t size, SessionPacket& out) {
  out = SessionPacket{};
  if (bytes == nullptr || size < 1 || size > platform::netPacketBytes) return false;
  if (bytes[0] < static_cast<std::uint8_t>(SessionKind::hello) || bytes[0] > static_cast<std::uint8_t>(SessionKind::bye))
    return false;
  out.kind = static_cast<SessionKind>(bytes[0]);
  if (decodeBody(bytes, size, out)) return true;
  out = SessionPacket{};
  return false;
}

bool readSessionPacket(const platform::NetEvent& event, SessionPacket& out, std::uint32_t& dropped) {
  if (event.kind != platform::NetEventKind::packet) return false;
  if (event.size < 1 || event.size > platform::netPacketBytes) {
    ++dropped;
    return false;
  }
  // Kinds above 31 belong to other traffic and are left uncounted. Kinds 10 to 31 go on to the
  // decoder, which refuses them, so they count as dropped.
  if (event.bytes[0] < firstSessionKind || event.bytes[0] > lastSessionKind) return false; // not a session packet
  if (event.channel == platform::reliableChannel && decodeSessionPacket(event.bytes, event.size, out)) return true;
  ++dropped;
  return false;
}

bool setSessionText(char* field, int limit, const char* text) {
  const std::size_t length = std::strlen(text);
  if (length > static_cast<std::size_t>(limit) ||
      !printableText(reinterpret_cast<const std::uint8_t*>(text), static_cast<int>(length))) {
    field[0] = 0;
    return false;
  }
  // Copies the terminating zero too, so `field` needs room for limit + 1 bytes. On failure it was
  // set to an empty text instead.
  std::memcpy(field, text, length + 1);
  return true;
}

bool sendSessionPieces(platform::NetLink& link, std::int32_t peer, SessionKind kind, std::uint32_t round,
                       const std::uint8_t* bytes, std::uint32_t size) {
  if (!piecesKind(kind) || size > pieceBound(kind) || (size > 0 && bytes == nullptr)) return false;
  std::uint8_t out[platform::netPacketBytes];
  std::uint32_t offset = 0;
  // The body runs at least once, so an empty whole still sends one piece with total 0 and the
  // receiver can complete it. One byte more than sessionPieceBytes makes two pieces, the second of
  // size 1.
  do {
    SessionPacket piece{};
    piece.kind = kind;
    piece.round = round;
    piece.total = size;
    piece.offset = offset;
    piece.size = static_cast<std::int32_t>(std::min<std::uint32_t>(size - offset, sessionPieceBytes));
    piece.bytes = bytes + offset;
    const std::int32_t n = encodeSessionPacket(piece, out);
    // Pieces sent before a failure are not taken back. The receiver keeps them as an unfinished
    // whole until a piece with offset 0 starts over.
    if (n == 0 || !link.send(link.context, peer, platform::reliableChannel, out, n)) return false;
    offset += static_cast<std::uint32_t>(piece.size);
  } while (offset < size);
  return true;
}

PieceResult addSessionPiece(PieceAssembly& assembly, const SessionPacket& piece) {
  const bool starts = piece.offset == 0;
  // The offset must equal the bytes gathered so far, so a gap or a repeated later piece is
  // refused. Emptiness is tested because kind, round and total mean nothing before a first piece.
  const bool continues = !assembly.bytes.empty() && assembly.kind == piece.kind && assembly.round == piece.round &&
                         assembly.total == piece.total && piece.offset == assembly.bytes.size();
  if (!piecesKind(piece.kind) || !validPiece(piece.kind, piece.round, piece.total, piece.offset, piece.size) ||
      (!starts && !continues)) {
    // With the bytes cleared, the rest of the broken whole is refused as well, until a piece with
    // offset 0 arrives.
    assembly.bytes.clear();
    return PieceResult::refused;
  }
  if (starts) {
    // A new whole replaces one left unfinished (the sender started over).
    assembly.kind = piece.kind;
    assembly.round = piece.round;
    assembly.total = piece.total;
    assembly.bytes.clear();
    assembly.bytes.reserve(piece.total);
  }
  assembly.bytes.insert(assembly.bytes.end(), piece.bytes, piece.bytes + piece.size);
  // An empty whole is complete at its first piece. The bytes stay in the assembly after
  // completion, until the next start or refusal clears them.
  return assembly.bytes.size() == assembly.total ? PieceResult::complete : PieceResult::partial;
}
