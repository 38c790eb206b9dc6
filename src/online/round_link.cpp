// An online round's traffic: its input packets out and in, checksums,
// drop-outs and silence.
#include <algorithm>
#include <cstring>

#include "online/agreed_keys.h"
#include "online/round_parts.h"

namespace online_parts {

namespace {

// One frame's time in microseconds, so sendIfDue resends at about the pace of the frames
// themselves.
constexpr std::int64_t resendMicros = 1000000 / framesPerSecond;
constexpr int checksumRepeats = 4;
constexpr int stopRepeats = 5;

// Whether packets to this peer carry the slot's bytes. A peer is not sent its own input back. On a
// host with joiners 1 and 2, peer 2 gets the host's slot and joiner 1's; a joiner sends just its
// own slot.
bool speaksFor(const OnlineRound& r, int slot, int peer) {
  if (!isHuman(r, slot) || r.slots.peerOfSlot[slot] == peer) return false;
  if (slot == r.slots.localSlot) return true;
  // The host relays each joiner's input to the other joiner.
  return r.host && r.slots.peerOfSlot[slot] > 0;
}

// Whose input a peer may send: on the host a joiner's own slot, on a joiner every slot but its own.
bool mayReport(const OnlineRound& r, int peer, int slot) {
  return slot < r.slots.numPlayers && isHuman(r, slot) && slot != r.slots.localSlot &&
         r.slots.peerOfSlot[slot] == peer;
}

// Frames not yet run need no correction, and older ones have lost their entry in the ring. Only
// the move bits are compared, since P and Esc act a window later. The earliest wrong frame is
// kept, as a rollback from there reruns the later ones too.
void markMispredicted(OnlineRound& r, std::int32_t frame, int slot, std::uint8_t byte) {
  if (frame >= r.nextSample || frame < r.nextSample - snapshotRing) return;
  if ((byte & slotMoveBits) != r.used[ringOf(frame)][slot]) r.rollbackFrom = std::min(r.rollbackFrom, frame);
}

// Takes frames in any order. With have at 10, the byte of frame 12 is stored but have stays 10;
// when 11 arrives, have moves to 12.
void storeByte(OnlineRound& r, int slot, std::int32_t frame, std::uint8_t byte) {
  if (frame < 0 || frame > maxFrameOf(r) || frame >= maxOnlineFrames) return;
  if (r.inputEnd[slot] >= 0 && frame > r.inputEnd[slot]) return;
  // The first byte received for a frame stands, so the repeats that resending brings change
  // nothing.
  if (r.bytes[frame][slot] & receivedBit) return;
  r.bytes[frame][slot] = static_cast<std::uint8_t>((byte & slotByteBits) | receivedBit);
  markMispredicted(r, frame, slot, byte);
  while (r.have[slot] + 1 < maxOnlineFrames && (r.bytes[r.have[slot] + 1][slot] & receivedBit)) ++r.have[slot];
}

// The slot's input ends after `end`: it flies on without keys.
void endSlot(OnlineRound& r, int slot, std::int32_t end) {
  // The first end given stands: the host repeats it in its packets, and a later call must not move
  // it.
  if (r.inputEnd[slot] >= 0) return;
  r.inputEnd[slot] = std::max(end, r.settings.inputDelay - 1);
  r.slots.dropped[slot] = true;
  // Frames past the end that have already run may have held a predicted key down; their byte is
  // now 0, so those are marked for a rollback.
  for (std::int32_t f = r.inputEnd[slot] + 1; f < r.nextSample; ++f) markMispredicted(r, f, slot, 0);
}

// Reached both from a disconnect event and from silence; peerGone makes the second call do
// nothing. For a joiner the loss of the host stops the match, while the host ends the lost peer's
// slot and plays on.
void peerLeft(OnlineRound& r, int peer) {
  if (peer < 0 || peer >= 3 || r.peerGone[peer]) return;
  r.peerGone[peer] = true;
  if (!r.host) {
    if (peer == platform::hostPeer) stopRound(r, OnlineOutcome::hostLost, RoundStop::hostLeft);
    return;
  }
  // The slot ends at its last byte without a gap before it, the furthest frame the host can relay
  // in full. sendTo passes this end on to the remaining joiner.
  for (int s = 0; s < r.slots.numPlayers; ++s)
    if (r.slots.peerOfSlot[s] == peer && isHuman(r, s)) endSlot(r, s, r.have[s]);
}

// The two checksums of a frame can come in either order. If ours is among the last eight it is
// compared now; otherwise the peer's value waits for recordOwnChecksum.
void compareChecksum(OnlineRound& r, int peer, std::int32_t frame, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    if (r.ownChecksumFrame[i] != frame) continue;
    ++r.counters.checksumsCompared;
    if (r.ownChecksum[i] != value) stopRound(r, OnlineOutcome::desync, RoundStop::desync);
    return;
  }
  r.remoteChecksumFrame[peer] = frame; // ours comes later
  r.remoteChecksum[peer] = value;
}

// A peer may finish a step and send the next while this machine still waits, so the present step
// and the one after are kept. With 6 steps done, a packet for step 7 also brings step 6, and they
// go to rows 1 and 0.
void takePauseNews(OnlineRound& r, int peer, const InputPacket& p) {
  const std::int32_t current = r.pauseStepCount;
  for (int back = 0; back < 2; ++back) {
    const std::int32_t step = p.pauseStep - back;
    if (step < current || step > current + 1) continue; // done already, or not ours to keep yet
    const std::uint8_t* row = back == 0 ? p.pauseNow : p.pauseBefore;
    const int index = step & 1;
    // The row still holds the step two before. Without clearing, its received bits would count as
    // answers for the new step.
    if (r.stepOf[index] != step) {
      r.stepOf[index] = step;
      std::memset(r.stepBytes[index], 0, sizeof r.stepBytes[index]);
    }
    for (int s = 0; s < r.slots.numPlayers; ++s)
      if ((row[s] & receivedBit) && mayReport(r, peer, s) && !(r.stepBytes[index][s] & receivedBit))
        r.stepBytes[index][s] = row[s];
  }
}

void takeInputPacket(OnlineRound& r, int peer, const platform::NetEvent& event) {
  InputPacket p;
  if (!decodeInputPacket(event.bytes, event.size, r.slots.numPlayers, maxFrameOf(r), p)) {
    ++r.counters.badPackets;
    return;
  }
  // A late packet of another round has frame numbers that would fit this one, so the round number
  // must match before anything is stored.
  if (p.round != r.roundNumber) {
    ++r.counters.staleInputPackets;
    return;
  }
  // All sections are checked before the first byte is stored, so a refused packet leaves no
  // partial input.
  for (int i = 0; i < p.sectionCount; ++i) {
    if (!mayReport(r, peer, p.sections[i].slot)) {
      ++r.counters.badPackets; // input for a slot this connection does not play
      return;
    }
  }
  ++r.counters.packetsReceived;
  r.lastHeard[peer] = now(r);
  // Packets can arrive out of order, so an older one must not lower what the peer has reported.
  r.peerFrame[peer] = std::max(r.peerFrame[peer], p.frame);
  for (int s = 0; s < r.slots.numPlayers; ++s) r.peerHave[peer][s] = std::max(r.peerHave[peer][s], p.have[s]);
  for (int i = 0; i < p.sectionCount; ++i) {
    const SlotFrames& f = p.sections[i];
    for (int k = 0; k < f.count; ++k) storeByte(r, f.slot, f.first + k, f.bytes[k]);
  }
  // Only the host decides where a dropped slot ends, which gives both remaining machines the same
  // last frame of input.
  if (!r.host && peer == platform::hostPeer) {
    for (int s = 0; s < r.slots.numPlayers; ++s)
      if (p.inputEnds[s] >= 0 && s != r.slots.localSlot && isHuman(r, s)) endSlot(r, s, p.inputEnds[s]);
  }
  if (p.hasChecksum) compareChecksum(r, peer, p.checksumFrame, p.checksum);
  if (p.hasPause) takePauseNews(r, peer, p);
  if (p.stop != RoundStop::none && r.outcome == OnlineOutcome::playing)
    stopRound(r, p.stop == RoundStop::desync ? OnlineOutcome::desync : OnlineOutcome::hostLost, RoundStop::none);
}

// A row whose step is not held goes out as zeros; without the received bit the reader skips it. At
// step 0 this covers the step before.
void fillPause(const OnlineRound& r, InputPacket& p) {
  p.hasPause = true;
  p.pauseStep = r.sentStep;
  for (int back = 0; back < 2; ++back) {
    const std::int32_t step = r.sentStep - back;
    const int index = step & 1;
    std::uint8_t* row = back == 0 ? p.pauseNow : p.pauseBefore;
    for (int s = 0; s < maxPlayers; ++s) row[s] = (step >= 0 && r.stepOf[index] == step) ? r.stepBytes[index][s] : 0;
  }
}

void sendTo(OnlineRound& r, int peer) {
  InputPacket p;
  std::memset(&p, 0, sizeof p);
  p.round = r.roundNumber;
  p.frame = std::min(r.nextSample, maxFrameOf(r));
  for (int s = 0; s < maxPlayers; ++s) {
    p.have[s] = s < r.slots.numPlayers ? std::min(knownThrough(r, s), maxFrameOf(r)) : -1;
    p.inputEnds[s] = r.host && s < r.slots.numPlayers ? r.inputEnd[s] : -1;
  }
  for (int s = 0; s < r.slots.numPlayers; ++s) {
    if (!speaksFor(r, s, peer)) continue;
    std::int32_t last = r.have[s];
    if (r.inputEnd[s] >= 0) last = std::min(last, r.inputEnd[s]);
    // Everything the peer has not yet acknowledged goes again, so the next packet makes up for a
    // lost one. With the peer at 20 and last at 26, frames 21 to 26 are sent; a longer run is cut
    // to the newest maxPacketFrames.
    const std::int32_t first = std::max({r.peerHave[peer][s] + 1, last - maxPacketFrames + 1, 0});
    // Without new bytes the section is left out, but the packet still goes: it carries the
    // acknowledgements and shows that this machine is alive.
    if (first > last) continue;
    SlotFrames& f = p.sections[p.sectionCount++];
    f.slot = static_cast<std::uint8_t>(s);
    f.first = first;
    f.count = static_cast<std::uint8_t>(last - first + 1);
    for (int k = 0; k < f.count; ++k) f.bytes[k] = r.bytes[first + k][s] & slotByteBits;
  }
  if (r.sendChecksumFrame >= 0 && r.sendChecksumRepeats > 0) {
    p.hasChecksum = true;
    p.checksumFrame = r.sendChecksumFrame;
    p.checksum = r.sendChecksum;
  }
  // The pause's bytes until the peer has left the pause's frame.
  if (r.sentStep >= 0 && (r.inPause || r.peerFrame[peer] <= r.pauseFrame + 1)) fillPause(r, p);
  p.stop = r.stopPacketsLeft > 0 ? r.stop : RoundStop::none;
  std::uint8_t bytes[inputPacketMaxBytes];
  const int size = encodeInputPacket(p, bytes);
  if (r.link.send != nullptr) r.link.send(r.link.context, peer, platform::unreliableChannel, bytes, size);
  ++r.counters.packetsSent;
}

} // namespace

std::int64_t now(const OnlineRound& r) { return r.hooks.nowMicros(r.hooks.context); }

// Joiners exchange packets with the host alone; the host with each peer that plays a human slot
// and has not left.
bool peerInUse(const OnlineRound& r, int peer) {
  if (peer < 0 || peer >= 3 || r.peerGone[peer]) return false;
  if (!r.host) return peer == platform::hostPeer;
  for (int s = 0; s < r.slots.numPlayers; ++s)
    if (r.slots.peerOfSlot[s] == peer && isHuman(r, s)) return true;
  return false;
}

void handleEvent(OnlineRound& r, const platform::NetEvent& event) {
  switch (event.kind) {
  case platform::NetEventKind::packet:
    if (event.size >= 1 && event.size <= platform::netPacketBytes && event.bytes[0] >= firstInputKind &&
        event.bytes[0] <= lastInputKind) {
      if (event.peer < 0 || event.peer >= 3) {
        ++r.counters.badPackets;
      } else if (event.bytes[0] == inputPacketKind) {
        takeInputPacket(r, event.peer, event);
      } else if (event.bytes[0] == consoleProposalKind || event.bytes[0] == consoleDecisionKind) {
        takeConsolePacket(r, event.peer, event);
      } else {
        ++r.counters.badPackets;
      }
      return;
    }
    break;
  case platform::NetEventKind::disconnected:
    // Unlike the round's packets, a disconnect also goes on to the session's hook below.
    peerLeft(r, event.peer);
    break;
  default:
    break;
  }
  if (r.hooks.sessionEvent != nullptr) r.hooks.sessionEvent(r.hooks.context, event);
}

void pollLink(OnlineRound& r) {
  if (r.link.poll == nullptr) return;
  // Bounded, so a flood cannot hold the frame.
  for (int i = 0; i < 64 && r.link.poll(r.link.context, r.event); ++i) handleEvent(r, r.event);
}

void sendToPeers(OnlineRound& r) {
  for (int peer = 0; peer < 3; ++peer)
    if (peerInUse(r, peer)) sendTo(r, peer);
  // Counted once for the whole set of peers, after the loop, so each peer gets the same number of
  // repeats.
  if (r.sendChecksumRepeats > 0) --r.sendChecksumRepeats;
  if (r.stopPacketsLeft > 0) --r.stopPacketsLeft;
  r.lastSendMicros = now(r);
}

void sendIfDue(OnlineRound& r) {
  if (now(r) - r.lastSendMicros >= resendMicros) sendToPeers(r);
}

void checkSilence(OnlineRound& r) {
  const std::int64_t t = now(r);
  for (int peer = 0; peer < 3; ++peer) {
    if (!peerInUse(r, peer) || t - r.lastHeard[peer] < r.silenceLimitMicros) continue;
    if (r.host && r.link.disconnect != nullptr) r.link.disconnect(r.link.context, peer);
    // Called directly rather than left to a disconnect event, so the slot ends at once.
    peerLeft(r, peer);
  }
}

void recordOwnChecksum(OnlineRound& r, std::int32_t frame, std::uint64_t checksum) {
  // The index wraps at eight: the ninth checksum overwrites the first.
  const int i = (r.ownChecksumCount++) & 7;
  r.ownChecksumFrame[i] = frame;
  r.ownChecksum[i] = checksum;
  r.sendChecksumFrame = frame;
  r.sendChecksum = checksum;
  r.sendChecksumRepeats = checksumRepeats;
  for (int peer = 0; peer < 3; ++peer) {
    if (r.remoteChecksumFrame[peer] != frame) continue;
    ++r.counters.checksumsCompared;
    if (r.remoteChecksum[peer] != checksum) stopRound(r, OnlineOutcome::desync, RoundStop::desync);
    r.remoteChecksumFrame[peer] = -1;
  }
}

void stopRound(OnlineRound& r, OnlineOutcome outcome, RoundStop stop) {
  // A desync or a lost host is final and the first one stands. A round that merely ended can still
  // become either, since checksums may arrive after its last sample.
  if (r.outcome != OnlineOutcome::playing && r.outcome != OnlineOutcome::ended) return;
  r.outcome = outcome;
  r.stop = stop;
  if (stop != RoundStop::none) {
    r.stopPacketsLeft = stopRepeats;
    // The channel may drop packets, so the stop is sent several times at once. Each sendToPeers
    // takes one from stopPacketsLeft, which is 0 after the loop.
    for (int i = 0; i < stopRepeats; ++i) sendToPeers(r);
  }
}

} // namespace online_parts
