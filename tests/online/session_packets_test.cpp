// The session packets: every kind survives a round trip, every malformed
// packet is refused (and counted), and pieces reassemble only in order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "online/memory_pair.h"
#include "online/session_packets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Encodes into a buffer of the largest packet size and keeps the n bytes reported. A refusal
// reaches the tests as an empty vector, which relies on the encoder returning 0 for it: a negative
// count would put the end of the range before its start.
Bytes encoded(const SessionPacket& p) {
  std::uint8_t out[platform::netPacketBytes];
  const std::int32_t n = encodeSessionPacket(p, out);
  return Bytes(out, out + n);
}

// The strings are copied without a length check, so each must fit its field together with its
// closing zero. Fields a hello does not set stay zero from p{}.
SessionPacket helloPacket(const char* program, const char* name) {
  SessionPacket p{};
  p.kind = SessionKind::hello;
  p.rulesVersion = 0x0102;
  std::strcpy(p.programVersion, program);
  std::strcpy(p.name, name);
  return p;
}

TEST(SessionPackets, EveryKindRoundTrips) {
  const std::uint8_t data[5] = {9, 8, 7, 6, 5};
  std::vector<SessionPacket> packets;
  // The name starts with byte 0x8e: bytes above 127 are legal in a name and must come back
  // unchanged, unlike the control bytes the decoder refuses.
  packets.push_back(helloPacket("Zorblatt 2.1", "\x8e" "va"));
  SessionPacket p{};
  p.kind = SessionKind::challenge;
  // Neighbouring bytes differ (0, 7, 14, ...), so a nonce copied one byte off would not compare
  // equal.
  for (int i = 0; i < sessionNonceBytes; ++i) p.nonce[i] = static_cast<std::uint8_t>(i * 7);
  packets.push_back(p);
  // p keeps the nonce of the challenge, because a response carries both the nonce and the proof
  // and both are compared below.
  p.kind = SessionKind::response;
  for (int i = 0; i < sessionProofBytes; ++i) p.proof[i] = static_cast<std::uint8_t>(255 - i);
  packets.push_back(p);
  SessionPacket w{};
  w.kind = SessionKind::welcome;
  w.slot = 2;
  packets.push_back(w);
  // The proof in a welcome is optional, so the packet goes in twice: first without it, then with
  // the flag set and the proof bytes taken from the response.
  w.hasProof = true;
  std::memcpy(w.proof, p.proof, sessionProofBytes);
  packets.push_back(w);
  SessionPacket t{};
  t.kind = SessionKind::refuse;
  std::strcpy(t.text, "wrong join password");
  packets.push_back(t);
  t.kind = SessionKind::bye;
  packets.push_back(t);
  SessionPacket m{};
  m.kind = SessionKind::menu;
  m.bytes = data;
  m.size = 5;
  packets.push_back(m);
  // Offset 15 plus 5 bytes ends exactly at the total of 20, the furthest a piece of this size may
  // lie.
  m.kind = SessionKind::level;
  m.round = 7;
  m.total = 20;
  m.offset = 15;
  packets.push_back(m);

  for (const SessionPacket& in : packets) {
    const Bytes bytes = encoded(in);
    ASSERT_FALSE(bytes.empty()) << int(in.kind);
    // A zeroed packet each time: fields the kind does not carry must still equal the zeros in the
    // input, so one loop can compare nearly all of them for every kind.
    SessionPacket out{};
    ASSERT_TRUE(decodeSessionPacket(bytes.data(), static_cast<std::int32_t>(bytes.size()), out)) << int(in.kind);
    EXPECT_EQ(out.kind, in.kind);
    EXPECT_EQ(out.rulesVersion, in.rulesVersion);
    EXPECT_STREQ(out.programVersion, in.programVersion);
    EXPECT_STREQ(out.name, in.name);
    EXPECT_STREQ(out.text, in.text);
    EXPECT_EQ(out.slot, in.slot);
    EXPECT_EQ(out.hasProof, in.hasProof);
    if (in.kind == SessionKind::challenge || in.kind == SessionKind::response) {
      EXPECT_EQ(0, std::memcmp(out.nonce, in.nonce, sessionNonceBytes));
    }
    if (in.kind == SessionKind::response || in.hasProof) {
      EXPECT_EQ(0, std::memcmp(out.proof, in.proof, sessionProofBytes));
    }
    EXPECT_EQ(out.round, in.round);
    EXPECT_EQ(out.total, in.total);
    EXPECT_EQ(out.offset, in.offset);
    // Asserted, not just expected, because the memcmp below reads in.size bytes from both sides.
    ASSERT_EQ(out.size, in.size);
    if (in.size > 0) {
      EXPECT_EQ(0, std::memcmp(out.bytes, in.bytes, static_cast<std::size_t>(in.size)));
    }
  }
}

TEST(SessionPackets, EncoderRefusesWhatBreaksTheLimits) {
  const std::string longText(sessionTextBytes + 1, 'x');
  SessionPacket p{};
  p.kind = SessionKind::bye;
  // The last byte of text keeps its zero from p{}, so this is the longest text the field can hold
  // and still be a terminated string.
  std::memcpy(p.text, longText.c_str(), sizeof p.text - 1); // 200 bytes fit ...
  EXPECT_FALSE(encoded(p).empty());
  SessionPacket w{};
  w.kind = SessionKind::welcome;
  w.slot = 3; // ... a fourth slot does not
  EXPECT_TRUE(encoded(w).empty());
  SessionPacket piece{};
  piece.kind = SessionKind::matchStart;
  const std::uint8_t data[4] = {};
  piece.bytes = data;
  piece.size = 4;
  // Offset 0 plus 4 bytes ends at 4, one past a total of 3.
  piece.total = 3; // beyond its whole
  EXPECT_TRUE(encoded(piece).empty());
  // With total 4 the piece fits again, so the round is the one thing left to refuse.
  piece.total = 4;
  piece.round = 1; // a match start has no round
  EXPECT_TRUE(encoded(piece).empty());
  // The buffer really has the one byte too many, so an encoder that did copy it would still read
  // valid memory and the test would fail cleanly.
  std::vector<std::uint8_t> menu(sessionMenuBytes + 1);
  SessionPacket m{};
  m.kind = SessionKind::menu;
  m.bytes = menu.data();
  m.size = sessionMenuBytes + 1;
  EXPECT_TRUE(encoded(m).empty());
}

// Builds a piece by hand, so that it can also make packets the encoder refuses: the kind byte,
// then round, total and offset as four bytes each, lowest byte first, then size filler bytes. A
// total of 10 becomes 10, 0, 0, 0, and the header is 13 bytes long.
Bytes piece(std::uint8_t kind, std::uint32_t round, std::uint32_t total, std::uint32_t offset, std::size_t size) {
  Bytes b = {kind};
  for (std::uint32_t v : {round, total, offset})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  b.resize(b.size() + size, 0x55);
  return b;
}

TEST(SessionPackets, DecoderRefusesMalformedPackets) {
  // Most hello cases start from this valid packet and break one thing, so the refusal can be put
  // down to that change.
  Bytes hello = encoded(helloPacket("Zorblatt 2.1", "Ann"));
  Bytes cutHello(hello.begin(), hello.end() - 1);
  Bytes longHello = hello;
  longHello.push_back(0);
  Bytes lyingLength = hello;
  lyingLength[3] = 200; // the program version claims more bytes than follow
  // The encoder has to let the tab through for this case to mean anything. If it refused the name,
  // the bytes would be empty and the case would merely repeat the one called "empty".
  Bytes controlName = encoded(helloPacket("Zorblatt 2.1", "A\tn"));
  // The length byte 2 matches the two bytes after it; what is wrong is the 10, a line feed.
  Bytes controlText = {static_cast<std::uint8_t>(SessionKind::bye), 2, 'o', 10};
  Bytes zeroInName = hello;
  // The name comes last in a hello, so this overwrites the final 'n' of "Ann" while the stated
  // length stays 3.
  zeroInName.back() = 0;
  Bytes challenge(1 + sessionNonceBytes, 1);
  challenge[0] = static_cast<std::uint8_t>(SessionKind::challenge);
  Bytes shortChallenge(challenge.begin(), challenge.end() - 1);
  Bytes welcomeSlot3 = {static_cast<std::uint8_t>(SessionKind::welcome), 3, 0};
  Bytes welcomeFlag2 = {static_cast<std::uint8_t>(SessionKind::welcome), 0, 2};
  // Flag 1 promises a proof, but the packet ends right after the flag.
  Bytes welcomeProofMissing = {static_cast<std::uint8_t>(SessionKind::welcome), 0, 1};
  // One kind byte and sessionMenuBytes + 1 bytes of menu, so it is a single byte over the bound.
  Bytes menuTooLong(2 + sessionMenuBytes, 0);
  menuTooLong[0] = static_cast<std::uint8_t>(SessionKind::menu);
  const std::uint8_t level = static_cast<std::uint8_t>(SessionKind::level);
  const std::uint8_t start = static_cast<std::uint8_t>(SessionKind::matchStart);
  Bytes pieceCut(piece(level, 0, 10, 0, 4).begin(), piece(level, 0, 10, 0, 4).begin() + 12);

  // The piece cases mark the edges of the range check: 8 + 4 passes a total of 10, and offset 11
  // does so even with no bytes. An empty piece is valid only for an empty whole, or a sender could
  // repeat it without getting further. 0xfffffffe + 4 wraps to 2 in 32 bits and would look inside
  // the whole, so the check must not rely on a sum that wraps.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"kind 0", {0}},
      {"kind 10 (unknown)", {10, 0, 0}},
      {"an input kind", {32, 1, 2, 3}},
      {"hello cut short", cutHello},
      {"hello with a byte left over", longHello},
      {"hello whose length runs past the end", lyingLength},
      {"a control byte in a name", controlName},
      {"a zero byte in a name", zeroInName},
      {"a control byte in a reason", controlText},
      {"challenge one byte short", shortChallenge},
      {"welcome to slot 3", welcomeSlot3},
      {"welcome proof flag 2", welcomeFlag2},
      {"welcome proof missing", welcomeProofMissing},
      {"menu over its bound", menuTooLong},
      {"piece header cut", pieceCut},
      {"piece past its whole", piece(level, 0, 10, 8, 4)},
      {"piece offset past its whole", piece(level, 0, 10, 11, 0)},
      {"empty piece of a whole", piece(level, 0, 10, 0, 0)},
      {"level over its bound", piece(level, 0, sessionMaxLevelBytes + 1, 0, 4)},
      {"match start over its bound", piece(start, 0, sessionMaxMatchStartBytes + 1, 0, 4)},
      {"match start with a round", piece(start, 1, 10, 0, 4)},
      {"offset near 2^32", piece(level, 0, 10, 0xfffffffe, 4)},
  };
  for (const Case& c : cases) {
    SessionPacket out{};
    EXPECT_FALSE(decodeSessionPacket(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()), out)) << c.what;
  }
  SessionPacket out{};
  Bytes tooBig(platform::netPacketBytes + 1, static_cast<std::uint8_t>(SessionKind::menu));
  EXPECT_FALSE(decodeSessionPacket(tooBig.data(), static_cast<std::int32_t>(tooBig.size()), out));
}

TEST(SessionPackets, ReaderCountsWhatItDrops) {
  platform::NetEvent e{};
  e.kind = platform::NetEventKind::packet;
  e.channel = platform::reliableChannel;
  const Bytes bye = {static_cast<std::uint8_t>(SessionKind::bye), 2, 'o', 'k'};
  std::copy(bye.begin(), bye.end(), e.bytes);
  e.size = 4;
  std::uint32_t dropped = 0;
  SessionPacket out{};
  EXPECT_TRUE(readSessionPacket(e, out, dropped));
  EXPECT_STREQ(out.text, "ok");
  e.channel = platform::unreliableChannel; // session packets come reliably only
  EXPECT_FALSE(readSessionPacket(e, out, dropped));
  e.channel = platform::reliableChannel;
  // The text length byte still says 2, but only one byte of text is left within the size.
  e.size = 3;
  EXPECT_FALSE(readSessionPacket(e, out, dropped));
  // The size is signed, so a negative one has to be caught before it serves as a length.
  e.size = -5;
  EXPECT_FALSE(readSessionPacket(e, out, dropped));
  // The three are the wrong channel, the cut packet and the negative size. The count is added to
  // by each call and never reset by the reader.
  EXPECT_EQ(dropped, 3u);
  e.size = 2;
  e.bytes[0] = 40; // an input packet is not the session's to count
  EXPECT_FALSE(readSessionPacket(e, out, dropped));
  EXPECT_EQ(dropped, 3u);
}

TEST(SessionPackets, PiecesSentOverALinkReassemble) {
  MemoryPair pair;
  platform::NetLink host = MemoryPair::linkOf(pair.host);
  // Three full pieces and one of 17 bytes, hence the four packets expected in the inbox.
  Bytes level(3 * sessionPieceBytes + 17);
  for (std::size_t i = 0; i < level.size(); ++i) level[i] = static_cast<std::uint8_t>(i * 31);
  ASSERT_TRUE(sendSessionPieces(host, 1, SessionKind::level, 4, level.data(), static_cast<std::uint32_t>(level.size())));
  EXPECT_EQ(pair.joiner.inbox.size(), 4u);
  PieceAssembly assembly{};
  // Starts as refused, so the check after the loop fails if no piece is ever read.
  PieceResult last = PieceResult::refused;
  std::uint32_t dropped = 0;
  while (!pair.joiner.inbox.empty()) {
    SessionPacket p{};
    ASSERT_TRUE(readSessionPacket(pair.joiner.inbox.front(), p, dropped));
    // Added before pop_front: p.bytes is a pointer and may refer to the event at the front of the
    // queue.
    last = addSessionPiece(assembly, p);
    pair.joiner.inbox.pop_front();
    // Looked at after the pop: if anything is still queued, the piece just added was not the last
    // and must not complete the whole.
    if (!pair.joiner.inbox.empty()) {
      EXPECT_EQ(last, PieceResult::partial);
    }
  }
  EXPECT_EQ(last, PieceResult::complete);
  EXPECT_EQ(assembly.round, 4u);
  EXPECT_EQ(assembly.bytes, level);

  // An empty match start is one empty piece.
  ASSERT_TRUE(sendSessionPieces(host, 1, SessionKind::matchStart, 0, nullptr, 0));
  SessionPacket p{};
  ASSERT_TRUE(readSessionPacket(pair.joiner.inbox.front(), p, dropped));
  // The assembly still holds the finished level. A piece at offset 0 starts a new whole, so the
  // old bytes must be gone afterwards.
  EXPECT_EQ(addSessionPiece(assembly, p), PieceResult::complete);
  EXPECT_TRUE(assembly.bytes.empty());
  // Too large a whole is not sent at all.
  EXPECT_FALSE(sendSessionPieces(host, 1, SessionKind::matchStart, 0, level.data(), sessionMaxMatchStartBytes + 1));
}

TEST(SessionPackets, AssemblyRefusesPiecesOutOfOrder) {
  const std::uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Each packet points into data, which has to outlive them. The pieces all take their bytes from
  // its start whatever their offset, since this test looks at order and not at contents.
  auto make = [&](std::uint32_t round, std::uint32_t total, std::uint32_t offset, std::int32_t size) {
    SessionPacket p{};
    p.kind = SessionKind::level;
    p.round = round;
    p.total = total;
    p.offset = offset;
    p.bytes = data;
    p.size = size;
    return p;
  };
  struct Case {
    const char* what;
    SessionPacket second;
    PieceResult expected;
  } cases[] = {
      {"the next piece", make(1, 8, 4, 4), PieceResult::complete},
      {"a gap", make(1, 8, 5, 3), PieceResult::refused},
      {"a repeat", make(1, 8, 0, 4), PieceResult::partial}, // starts the whole over
      {"another round", make(2, 8, 4, 4), PieceResult::refused},
      {"another total", make(1, 9, 4, 4), PieceResult::refused},
  };
  for (const Case& c : cases) {
    PieceAssembly a{};
    // Each case begins from the same state: 4 of 8 bytes of round 1 are held, so the one piece
    // that continues it has round 1, total 8 and offset 4.
    ASSERT_EQ(addSessionPiece(a, make(1, 8, 0, 4)), PieceResult::partial);
    EXPECT_EQ(addSessionPiece(a, c.second), c.expected) << c.what;
    // A refusal also throws away what was collected, so after one the sender has to begin again at
    // offset 0.
    if (c.expected == PieceResult::refused) {
      EXPECT_TRUE(a.bytes.empty()) << c.what;
    }
  }
  PieceAssembly fresh{};
  EXPECT_EQ(addSessionPiece(fresh, make(1, 8, 4, 4)), PieceResult::refused); // no start
}

} // namespace
