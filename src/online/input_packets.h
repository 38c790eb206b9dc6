// The round's input packets (unreliable channel, first byte 32): each carries
// the sender's latest frames of the slots it speaks for (its own; the host
// also relays the joiners'), how far it has every slot's input, the
// checksum of a confirmed frame and the pause and drop-out news. Every
// packet repeats what is not yet acknowledged, so a lost one costs nothing
// but a later arrival. Frame numbers travel as 16-bit distances from the
// packet's frame; every number little-endian.
#pragma once
#include <cstdint>

#include "base/round_state.h"

constexpr std::uint8_t inputPacketKind = 32;
constexpr std::uint8_t firstInputKind = 32, lastInputKind = 63;
constexpr int maxPacketFrames = 64; // frames of one slot in one packet

enum class RoundStop : std::uint8_t { none, desync, hostLeft };

struct SlotFrames {
  std::uint8_t slot;
  std::int32_t first; // frame of bytes[0]
  std::uint8_t count; // 0..maxPacketFrames
  std::uint8_t bytes[maxPacketFrames];
};

struct InputPacket {
  std::uint8_t round;                    // the match's round number, mod 256
  std::int32_t frame;                    // the sender's present frame
  std::int32_t have[maxPlayers];         // the sender has every slot's input through this frame (-1: none)
  std::uint8_t sectionCount;             // 0..maxPlayers
  SlotFrames sections[maxPlayers];       // distinct slots
  bool hasChecksum;
  std::int32_t checksumFrame;            // the confirmed state before this frame's rules
  std::uint64_t checksum;
  bool hasPause;
  std::int32_t pauseStep;                // the sender's latest step of a pause (round-wide index, 0 first)
  std::uint8_t pauseNow[maxPlayers];     // by slot, that step's P and Esc; bit 7: known to the sender
  std::uint8_t pauseBefore[maxPlayers];  // the same for the step before
  std::int32_t inputEnds[maxPlayers];    // host: a dropped slot's input ends after this frame (-1: plays on)
  RoundStop stop;                        // the sender stopped the round
};

constexpr int inputPacketMaxBytes = 1 + 1 + 1 + 4 + 2 * maxPlayers + 1 + maxPlayers * (1 + 2 + 1 + maxPacketFrames) +
                                    2 + 8 + 2 + 2 * maxPlayers + 4 * maxPlayers;

// Writes the packet into out (at least inputPacketMaxBytes); returns its size.
int encodeInputPacket(const InputPacket& packet, std::uint8_t* out);
// False for anything but a well-formed input packet: the wrong kind, a size
// that does not match its contents, a slot out of range or twice, a count
// over the limit, frames before 0 or past maxFrame.
bool decodeInputPacket(const std::uint8_t* bytes, int size, int numPlayers, std::int32_t maxFrame, InputPacket& packet);
