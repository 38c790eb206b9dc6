// The pieces of an online round the files of online/ share: the input
// store, the link traffic and the agreed frame input. Not for other layers.
#pragma once
#include <cstdint>

#include "online/online_round.h"

namespace online_parts {

constexpr std::uint8_t receivedBit = 0x80;
constexpr std::uint8_t pauseEscapeBits = 0x60;

inline int ringOf(std::int32_t frame) { return frame & (snapshotRing - 1); }
inline std::int32_t maxFrameOf(const OnlineRound& r) { return r.lastFrame + maxInputDelay + 1; }
inline bool isHuman(const OnlineRound& r, int slot) { return !r.slots.computer[slot]; }

// The byte of a slot in a frame as stored: bit 7 set when known.
std::uint8_t storedByte(const OnlineRound& r, std::int32_t frame, int slot);
// Every byte of the slot through this frame is known (a dropped slot's are, past its end).
std::int32_t knownThrough(const OnlineRound& r, int slot);
// The least of knownThrough over the human slots.
std::int32_t confirmedFrame(const OnlineRound& r);
// The P and Esc the rules see in the frame (only once frame - window is confirmed).
std::uint8_t rulesPauseEscape(const OnlineRound& r, std::int32_t frame);
// The frame's record from the confirmed bytes and the stored computer decisions.
void confirmedFrameInput(const OnlineRound& r, std::int32_t frame, FrameInput& input);

// Link traffic (round_link.cpp).
void pollLink(OnlineRound& r);
void handleEvent(OnlineRound& r, const platform::NetEvent& event);
void takeConsolePacket(OnlineRound& r, int peer, const platform::NetEvent& event);
void sendToPeers(OnlineRound& r);
void sendIfDue(OnlineRound& r);
// Peers not heard from for too long are gone (host) or the host is lost (joiner).
void checkSilence(OnlineRound& r);
void recordOwnChecksum(OnlineRound& r, std::int32_t frame, std::uint64_t checksum);
void stopRound(OnlineRound& r, OnlineOutcome outcome, RoundStop stop);
bool peerInUse(const OnlineRound& r, int peer);
std::int64_t now(const OnlineRound& r);

} // namespace online_parts
