// The input store of an online round: what is known of each slot, and the
// frame input every machine agrees on from it.
#include <algorithm>
#include <cstring>

#include "online/agreed_keys.h"
#include "online/round_parts.h"

namespace online_parts {

std::uint8_t storedByte(const OnlineRound& r, std::int32_t frame, int slot) {
  if (frame < 0) return receivedBit;
  if (r.inputEnd[slot] >= 0 && frame > r.inputEnd[slot]) return receivedBit;
  if (frame >= maxOnlineFrames) return 0;
  return r.bytes[frame][slot];
}

std::int32_t knownThrough(const OnlineRound& r, int slot) {
  if (!isHuman(r, slot)) return maxOnlineFrames;
  if (r.inputEnd[slot] >= 0 && r.have[slot] >= r.inputEnd[slot]) return maxOnlineFrames;
  return r.have[slot];
}

std::int32_t confirmedFrame(const OnlineRound& r) {
  std::int32_t least = maxOnlineFrames;
  for (int s = 0; s < r.slots.numPlayers; ++s) least = std::min(least, knownThrough(r, s));
  return least;
}

std::uint8_t rulesPauseEscape(const OnlineRound& r, std::int32_t frame) {
  const std::int32_t source = frame - r.settings.window;
  if (source < 0) return 0;
  // The latest pause before this frame, and how many came before it.
  int before = 0;
  const PauseRecord* last = nullptr;
  for (int i = r.pauseCount - 1; i >= 0; --i) {
    if (r.pauses[i].frame < frame) {
      last = &r.pauses[i];
      before = i + 1;
      break;
    }
  }
  std::uint8_t out = 0;
  if (last != nullptr && last->steps > 0 && source <= last->frame + r.settings.inputDelay) {
    // Read before the pause ended: P stays as the pause left it, as a held key would.
    out = r.pauseBytes[last->firstStep + last->steps - 1] & slotPauseBit;
  } else {
    for (int s = 0; s < r.slots.numPlayers; ++s)
      if (isHuman(r, s)) out |= storedByte(r, source, s) & pauseEscapeBits;
  }
  if (before >= maxPauses) out &= static_cast<std::uint8_t>(~slotPauseBit);
  return out;
}

void confirmedFrameInput(const OnlineRound& r, std::int32_t frame, FrameInput& input) {
  const int n = r.slots.numPlayers;
  std::uint8_t moves[maxPlayers] = {};
  for (int s = 0; s < n; ++s)
    if (isHuman(r, s)) moves[s] = storedByte(r, frame, s) & slotMoveBits;
  buildAgreedInput(input, n, r.virtualKeys, moves, rulesPauseEscape(r, frame));
  for (int s = 0; s < n; ++s)
    if (r.decides[s]) applyComputerBits(input, r.state->setup, s, frame < maxOnlineFrames ? r.bytes[frame][s] : 0);
  input.consoleKey = 0;
}

} // namespace online_parts
