// The session's packets (reliable channel): joining, the host's menu, the
// match start and each round's level. First byte = kind (1..31; the round's
// input packets use 32..63). Every number little-endian. The decoder checks
// sizes, kinds and ranges; a packet it refuses is dropped and counted.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/net_link.h"

enum class SessionKind : std::uint8_t {
  hello = 1,      // joiner -> host: versions and the joiner's player name
  challenge = 2,  // host -> joiner: the host's nonce (a password is asked)
  response = 3,   // joiner -> host: the joiner's nonce and its proof of the password
  welcome = 4,    // host -> joiner: admitted, the slot it plays (+ the host's proof)
  refuse = 5,     // host -> joiner: not admitted, why
  menu = 6,       // host -> joiners: the menu's state (opaque to this layer)
  matchStart = 7, // host -> joiners: one piece of the match start
  level = 8,      // host -> joiners: one piece of a round's level bytes
  bye = 9,        // either way: leaving, why
};
constexpr std::uint8_t firstSessionKind = 1, lastSessionKind = 31;

constexpr int sessionTextBytes = 200;   // program version, reasons (without the terminating zero)
constexpr int sessionNameBytes = 32;    // a player's name as sent; the menu's rules apply after
constexpr int sessionNonceBytes = 16;
constexpr int sessionProofBytes = 32;
constexpr int sessionMenuBytes = 1000;
constexpr int sessionPieceHeaderBytes = 1 + 4 + 4 + 4; // kind, round, total, offset
constexpr int sessionPieceBytes = platform::netPacketBytes - sessionPieceHeaderBytes;
// Bounds on what pieces add up to, far beyond any real match start or level.
constexpr std::uint32_t sessionMaxMatchStartBytes = 64u << 10;
constexpr std::uint32_t sessionMaxLevelBytes = 256u << 10;

// One decoded packet. Texts are zero-terminated printable bytes (32..126);
// `bytes` points into the packet it came from (menu, pieces).
struct SessionPacket {
  SessionKind kind;
  std::uint16_t rulesVersion;                 // hello
  char programVersion[sessionTextBytes + 1];  // hello
  char name[sessionNameBytes + 1];            // hello
  std::uint8_t nonce[sessionNonceBytes];      // challenge (host's), response (joiner's)
  bool hasProof;                              // welcome: false when no password was asked
  std::uint8_t proof[sessionProofBytes];      // response, welcome
  std::uint8_t slot;                          // welcome: 0..2
  char text[sessionTextBytes + 1];            // refuse, bye
  std::uint32_t round;                        // level: the round's index in the match
  std::uint32_t total;                        // pieces: the whole's size
  std::uint32_t offset;                       // pieces: where this piece goes
  const std::uint8_t* bytes;                  // menu, pieces
  std::int32_t size;                          // their count
};

// The packet's bytes into `out`; the count, or 0 when the record does not fit
// its kind's limits (a text too long, a piece beyond its whole).
std::int32_t encodeSessionPacket(const SessionPacket& packet, std::uint8_t (&out)[platform::netPacketBytes]);
// Reads one packet; false (and `out` unusable) for anything malformed.
bool decodeSessionPacket(const std::uint8_t* bytes, std::int32_t size, SessionPacket& out);
// The event as a session packet: a packet on the reliable channel that
// decodes. Anything else that claims a session kind is counted in `dropped`.
bool readSessionPacket(const platform::NetEvent& event, SessionPacket& out, std::uint32_t& dropped);
// A text field from a C string: printable bytes only, at most `limit` bytes;
// false when the text breaks either rule.
bool setSessionText(char* field, int limit, const char* text);

// Sends a match start or a level as pieces in order; false when the link
// refused one or the whole exceeds its kind's bound.
bool sendSessionPieces(platform::NetLink& link, std::int32_t peer, SessionKind kind, std::uint32_t round,
                       const std::uint8_t* bytes, std::uint32_t size);

// Gathers pieces of one whole. Pieces arrive in order (the reliable channel
// keeps it); a piece that does not continue the whole, changes its size or
// round, or passes the bound resets it and is refused.
enum class PieceResult : std::uint8_t { partial, complete, refused };
struct PieceAssembly {
  SessionKind kind;
  std::uint32_t round, total;
  std::vector<std::uint8_t> bytes;
};
PieceResult addSessionPiece(PieceAssembly& assembly, const SessionPacket& piece);
