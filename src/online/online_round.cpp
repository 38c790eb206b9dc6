/*
 * Plays an online round by rollback, as an input source that the round's loop asks for each
 * sample. A normal sample stores the local keys for a later frame, waits until the other slots'
 * input is recent enough, runs again the frames whose guesses proved wrong, saves a snapshot and
 * hands out known or guessed input. During a pause nothing is guessed: every machine exchanges its
 * P and Esc for each step before going on. All of this works on one OnlineRound, whose snapshots
 * and sound ledger sit in rings indexed by frame, with the frame number stored beside each entry
 * to tell old ones apart. beginOnlineRound must come before the first sample and endOnlineRound
 * releases the sound gate; the recorded input can then be read back sample by sample.
 */
#include "online/online_round.h"

#include <algorithm>
#include <cstring>

#include "ai/computer_player.h"
#include "arena/shots.h"
#include "arena/status_line.h"
#include "base/random.h"
#include "base/round_checksum.h"
#include "input/key_table.h"
#include "online/agreed_keys.h"
#include "online/round_parts.h"
#include "platform/clock.h"
#include "presentation/arena_drawing.h"

using namespace online_parts;

namespace {

constexpr int samplesPerStep = 8; // a shuffle step presents eight frames
constexpr std::int64_t lingerMicros = 3000000;
constexpr int lingerPacketsAtLeast = 3;

void gameIdle(void*) { platform::delay(1); }
// The clock counts whole milliseconds, so the microseconds move in steps of 1000.
std::int64_t gameNow(void*) { return static_cast<std::int64_t>(platform::millisecondsSinceStart()) * 1000; }

// --- The sound ledger ------------------------------------------------------

bool effectGate(void* context, SoundEffect effect) {
  // Keeps a frame that is run again from repeating its sounds. pass counts the starts of an effect
  // in this run, ledger the most that any run of the frame has started. If the first run started
  // an effect twice and the rerun asks three times, the first two are silenced and only the third
  // is heard.
  OnlineRound& r = *static_cast<OnlineRound*>(context);
  const int i = ringOf(r.gateFrame);
  // The ring entry still belongs to an older frame, so its counts are cleared before use.
  if (r.ledgerFrame[i] != r.gateFrame) {
    r.ledgerFrame[i] = r.gateFrame;
    std::memset(r.ledger[i], 0, sizeof r.ledger[i]);
  }
  const int e = static_cast<int>(effect);
  // Stops at 255 so the byte cannot wrap to 0; further starts of that effect in the same frame
  // stay silent.
  if (r.pass[e] < 255) ++r.pass[e];
  if (r.pass[e] <= r.ledger[i][e]) return false;
  r.ledger[i][e] = r.pass[e];
  if (r.hooks.effectStarted != nullptr) r.hooks.effectStarted(r.hooks.context, r.gateFrame, effect);
  return true;
}

// Clears only this run's counts. The ledger stays, as it is what a rerun is compared with.
void beginGateFrame(OnlineRound& r, std::int32_t frame) {
  r.gateFrame = frame;
  std::memset(r.pass, 0, sizeof r.pass);
}

void removeGate(OnlineRound& r) {
  // The gate is global, so a round that has already given it up must not clear one that a later
  // round has set.
  if (!r.gateOn) return;
  setEffectGate(nullptr, nullptr);
  r.gateOn = false;
}

// --- Frame input -------------------------------------------------------------

// The slot's byte for a frame: known, or the latest byte known before it.
std::uint8_t predictedByte(const OnlineRound& r, std::int32_t frame, int slot) {
  // Searches backwards for a byte marked as received. With input through frame 10 and frame 13
  // asked for, it tries 13, 12, 11 and 10 and repeats the keys of the first one found. At
  // have[slot] the search can stop, as older bytes would say nothing newer; with nothing found, no
  // keys are held.
  for (std::int32_t f = frame; f >= 0; --f) {
    const std::uint8_t b = storedByte(r, f, slot);
    if (b & receivedBit) return b & slotByteBits;
    if (f <= r.have[slot]) break;
  }
  return 0;
}

// The record of a frame about to run on the present state: known or predicted
// bytes, the computer players' decisions (which move their records on).
void liveFrameInput(OnlineRound& r, std::int32_t frame, FrameInput& input) {
  const int n = r.slots.numPlayers;
  std::uint8_t moves[maxPlayers] = {};
  for (int s = 0; s < n; ++s)
    if (isHuman(r, s)) moves[s] = predictedByte(r, frame, s) & slotMoveBits;
  // Keeps the moves this run was given, guesses included; a rerun of the frame replaces them.
  std::memcpy(r.used[ringOf(frame)], moves, sizeof moves);
  // Only moves are guessed. P and Esc come from rulesPauseEscape, because a wrongly guessed pause
  // or end could not simply be drawn over.
  buildAgreedInput(input, n, r.virtualKeys, moves, rulesPauseEscape(r, frame));
  for (int s = 0; s < n; ++s) {
    if (!r.decides[s]) continue;
    // The decision depends on the present state and changes the computer players' records, so it
    // must be made once for each run of a frame, on a state restored together with those records.
    // A rerun overwrites the stored bits, leaving those of the last run.
    const std::uint8_t bits = decideComputerKeys(*r.computers, *r.state, s);
    if (frame < maxOnlineFrames) r.bytes[frame][s] = bits;
    applyComputerBits(input, r.state->setup, s, bits);
  }
}

// A rerun does not go through the input path, so the keys are put into the shared table by hand
// for the rules to find.
void setKeyTable(const FrameInput& input) {
  KeyTable& table = keyTable();
  for (int k = 0; k < frameInputKeys; ++k) table.down[k].store(input.down[k] != 0 ? 1 : 0, std::memory_order_relaxed);
}

// --- Rollback ------------------------------------------------------------------

// One frame run again from the state at its sample. The last one draws the
// whole arena first, so its drawing steps leave the present picture.
void runFrameAgain(OnlineRound& r, std::int32_t frame, bool last) {
  RoundState& state = *r.state;
  RoundScreen& screen = *r.screen;
  FrameInput input;
  liveFrameInput(r, frame, input);
  setKeyTable(input);
  if (frame > 0) ++state.frame; // the presentation's count, after the sample
  beginGateFrame(r, frame);
  if (last) drawArenaTiles(screen.back, screen.graphics.tiles, state, isTurned(state));
  frameSimulation(state, screen);
  frameDrawing(state, screen);
  updateShots(state, screen);
  drawStatusLine(state, screen);
  if (state.wobbleTimer != 0) ++state.wobblePhase; // as presentRoundFrame moves it
}

void rollBack(OnlineRound& r, std::int32_t present) {
  const std::int32_t from = r.rollbackFrom;
  // maxOnlineFrames in rollbackFrom means that no guess was wrong, and ends the call here.
  if (from >= present) return;
  if (from < present - snapshotRing + 1 || r.snapshots[ringOf(from)].frame != from) return; // cannot happen
  restoreSnapshot(r.snapshots[ringOf(from)], *r.state, r.computers);
  RoundScreen& screen = *r.screen;
  InputPath* path = screen.input;
  screen.input = nullptr; // a frame run again takes no samples
  screen.quiet = true;
  for (std::int32_t f = from; f < present; ++f) {
    // The snapshot of the first frame is still right, since its guess failed only after that
    // state. The later ones came from wrong input and are replaced, because a further rollback or
    // a checksum may use them. From 97 with 100 present, frames 97, 98 and 99 run again, 98 and 99
    // are saved anew, and roundSample saves 100.
    if (f > from) saveSnapshot(r.snapshots[ringOf(f)], f, *r.state, r.computers);
    runFrameAgain(r, f, f == present - 1);
  }
  // Both must be put back before the live frame, or it would take no samples and stay quiet.
  screen.input = path;
  screen.quiet = false;
  ++r.counters.rollbacks;
  r.counters.framesResimulated += static_cast<std::uint64_t>(present - from);
  r.counters.longestRollback = std::max(r.counters.longestRollback, present - from);
}

// --- Waiting ---------------------------------------------------------------------

// Polls, resends and idles until ready() holds or the round stops.
template <typename Ready> void waitUntil(OnlineRound& r, Ready ready) {
  bool waited = false;
  for (;;) {
    // The link is polled before ready() is asked, so input that has already arrived causes no
    // wait. The loop also ends when the round stops, so callers must look at the outcome before
    // using what they waited for.
    pollLink(r);
    if (r.outcome != OnlineOutcome::playing || ready()) return;
    // Counts waits, not turns of the loop.
    if (!waited) ++r.counters.waits;
    waited = true;
    sendIfDue(r);
    checkSilence(r);
    if (r.outcome != OnlineOutcome::playing) return;
    r.hooks.idle(r.hooks.context);
    // P and Esc pressed during a wait are collected here, so a short tap is not lost between two
    // samples.
    if (r.hooks.readLocalKeys != nullptr)
      r.keysInWait |= static_cast<std::uint8_t>(r.hooks.readLocalKeys(r.hooks.context) & pauseEscapeBits);
  }
}

// This machine's keys for its next sample, with the P and Esc of the waits since the last.
std::uint8_t readLocalSample(OnlineRound& r) {
  const std::uint8_t b = r.hooks.readLocalKeys != nullptr ? r.hooks.readLocalKeys(r.hooks.context) : 0;
  const std::uint8_t withWaits = static_cast<std::uint8_t>(b | r.keysInWait);
  r.keysInWait = 0;
  return withWaits;
}

bool pausesStart(const OnlineRound& r, std::int32_t frame) {
  // The latch keeps a P that is still held after a pause from starting the next one.
  return (rulesPauseEscape(r, frame) & slotPauseBit) != 0 && !r.state->pauseLatch;
}

// A sample after which no frame may run on a guess: a pause, an end.
bool syncPoint(const OnlineRound& r, std::int32_t frame) {
  // At these frames the round ends or leaves the normal course of frames, which a rollback could
  // not undo, so the frame itself must be confirmed first.
  return frame >= r.lastFrame || r.state->pauseEndedOnEsc || (rulesPauseEscape(r, frame) & slotEscapeBit) != 0 ||
         pausesStart(r, frame);
}

void checksumConfirmedFrames(OnlineRound& r, std::int32_t present, bool final) {
  // A snapshot holds the state before its frame, so it is settled once the frame before it is
  // confirmed. Confirmed through 41 with 45 present, snapshots up to 42 may be summed; taken every
  // 10 frames, that includes 40.
  const std::int32_t upTo = std::min(r.confirmedThrough + 1, present);
  const int every = std::max(1, r.settings.checksumEvery);
  for (; r.nextChecksumFrame <= upTo; r.nextChecksumFrame += every) {
    const std::int32_t c = r.nextChecksumFrame;
    const FrameSnapshot& s = r.snapshots[ringOf(c)];
    // The ring entry may already hold another frame, in which case this checksum is left out.
    if (s.frame == c) recordOwnChecksum(r, c, roundChecksum(s.state, s.randomSeed));
  }
  // The end state is summed even off the regular interval. When present is a multiple of every,
  // the loop above has dealt with it.
  if (final && present % every != 0) recordOwnChecksum(r, present, roundChecksum(*r.state, randomSeed()));
}

// After the last sample: the peers get this machine's last inputs (bounded).
void linger(OnlineRound& r) {
  const std::int64_t until = now(r) + lingerMicros;
  int sent = 0;
  for (;;) {
    pollLink(r);
    bool allHave = true;
    for (int s = 0; s < r.slots.numPlayers; ++s) {
      if (!isHuman(r, s) || r.slots.dropped[s]) continue;
      for (int peer = 0; peer < 3; ++peer) {
        if (!peerInUse(r, peer) || r.slots.peerOfSlot[s] == peer) continue;
        // A joiner answers only for its own slot, the host also for the joiners it relays. A peer
        // is never waited on for its own slot.
        const bool speaks = s == r.slots.localSlot || (r.host && r.slots.peerOfSlot[s] >= 0);
        if (speaks && r.peerHave[peer][s] < r.endSample) allHave = false;
      }
    }
    // At least three sends are made even if every peer already has the input, unless the time runs
    // out first.
    if ((allHave && sent >= lingerPacketsAtLeast) || now(r) >= until) return;
    const std::uint64_t before = r.counters.packetsSent;
    sendIfDue(r);
    // sendIfDue may send nothing, so only a change of the packet counter counts as a send; packets
    // to several peers in one turn count once.
    if (r.counters.packetsSent != before) ++sent;
    r.hooks.idle(r.hooks.context);
  }
}

void finishRound(OnlineRound& r, std::int32_t frame) {
  // endSample has to be set before linger, which measures the peers against it, and the last
  // checksum recorded before the send that follows.
  r.endSample = frame;
  checksumConfirmedFrames(r, frame, true);
  sendToPeers(r);
  linger(r);
  removeGate(r);
  // Polling in linger can still change the outcome, for instance to a stop; that result is kept.
  if (r.outcome == OnlineOutcome::playing) r.outcome = OnlineOutcome::ended;
}

void stoppedInput(OnlineRound& r, FrameInput& input) {
  // The round ends at once on this machine; the match stops (the session reads the outcome).
  std::memset(input.down, 0, sizeof input.down);
  input.down[escapeKey] = 1;
  // Set only once, so a round that ended normally keeps its end. If sample 50 was next and frames
  // are confirmed through 46, the end falls on 47, and the guessed samples after it do not count.
  if (r.endSample < 0) r.endSample = std::min(r.nextSample, r.confirmedThrough + 1);
  removeGate(r);
}

// --- The samples -------------------------------------------------------------------

void roundSample(OnlineRound& r, FrameInput& input) {
  const std::int32_t g = r.nextSample;
  const int local = r.slots.localSlot;
  // Keys read at sample g take effect inputDelay frames later, which gives them time to reach the
  // others: with a delay of 3, those read at 100 belong to frame 103. The check on have keeps a
  // frame's byte from being written twice.
  const std::int32_t delayed = g + r.settings.inputDelay;
  if (delayed < maxOnlineFrames && r.have[local] < delayed) {
    const std::uint8_t b = readLocalSample(r);
    r.bytes[delayed][local] = static_cast<std::uint8_t>((b & slotByteBits) | receivedBit);
    r.have[local] = delayed;
  }
  const std::int32_t window = r.settings.window;
  // Lets the game run at most window frames beyond confirmed input: with g = 100 and a window of
  // 8, frames through 92 must be confirmed. At a sync point frame 100 itself must be, so no guess
  // is left.
  waitUntil(r, [&] {
    r.confirmedThrough = confirmedFrame(r);
    if (r.confirmedThrough < g - window) return false;
    return !syncPoint(r, g) || r.confirmedThrough >= g;
  });
  if (r.outcome != OnlineOutcome::playing) {
    stoppedInput(r, input);
    return;
  }
  // Corrected before the snapshot is taken, so that the snapshot and the decisions below rest on
  // the right state. Resetting rollbackFrom keeps the same frames from running again at the next
  // sample.
  rollBack(r, g);
  r.rollbackFrom = maxOnlineFrames;
  saveSnapshot(r.snapshots[ringOf(g)], g, *r.state, r.computers);
  const bool final =
      g >= r.lastFrame || r.state->pauseEndedOnEsc || (rulesPauseEscape(r, g) & slotEscapeBit) != 0;
  // An end goes before a pause: with P and Esc in the same frame the round ends.
  const bool pause = !final && pausesStart(r, g);
  // Must follow the snapshot, because the computer players' decisions change the records that it
  // saves.
  liveFrameInput(r, g, input);
  checksumConfirmedFrames(r, g, false);
  beginGateFrame(r, g);
  r.nextSample = g + 1;
  if (pause) {
    r.inPause = true;
    r.pauseFrame = g;
    r.sampleInStep = 0;
    r.pauseLatch = true;
    r.lastAgreed = rulesPauseEscape(r, g);
    // Moves and other keys stay as they were at this frame for the whole pause; only P and Esc
    // change from step to step.
    std::memcpy(&r.pauseInput, &input, sizeof input);
    r.pauses[r.pauseCount++] = PauseRecord{g, r.pauseStepCount, 0};
  }
  if (final) {
    finishRound(r, g);
    return;
  }
  sendToPeers(r);
  if (r.hooks.frameDone != nullptr) r.hooks.frameDone(r.hooks.context);
}

void withPauseEscape(FrameInput& input, const FrameInput& base, std::uint8_t agreed) {
  std::memcpy(&input, &base, sizeof input);
  input.down[pauseKey] = (agreed & slotPauseBit) ? 1 : 0;
  input.down[escapeKey] = (agreed & slotEscapeBit) ? 1 : 0;
}

std::uint8_t& stepByte(OnlineRound& r, std::int32_t step, int slot) {
  // Two rows hold the current step and the one before, chosen by parity. Asking for step 7 takes
  // over the row of step 5 and clears it, so even a plain read can change the round.
  const int row = step & 1;
  if (r.stepOf[row] != step) {
    r.stepOf[row] = step;
    std::memset(r.stepBytes[row], 0, sizeof r.stepBytes[row]);
  }
  return r.stepBytes[row][slot];
}

// Dropped slots are not waited for, otherwise one lost player would hold the pause forever.
bool stepComplete(OnlineRound& r, std::int32_t step) {
  for (int s = 0; s < r.slots.numPlayers; ++s)
    if (isHuman(r, s) && !r.slots.dropped[s] && !(stepByte(r, step, s) & receivedBit)) return false;
  return true;
}

void pauseSample(OnlineRound& r, FrameInput& input) {
  ++r.sampleInStep;
  pollLink(r);
  // The first seven samples of a step repeat the last agreed keys; only the eighth reads and
  // exchanges new ones.
  if (r.sampleInStep < samplesPerStep) {
    withPauseEscape(input, r.pauseInput, r.lastAgreed);
    sendIfDue(r);
    if (r.hooks.frameDone != nullptr) r.hooks.frameDone(r.hooks.context);
    return;
  }
  const std::int32_t step = r.pauseStepCount;
  const std::uint8_t b = readLocalSample(r);
  // The received bit marks this machine's byte as present, even with no key down, so that
  // stepComplete counts it.
  stepByte(r, step, r.slots.localSlot) = static_cast<std::uint8_t>((b & pauseEscapeBits) | receivedBit);
  r.sentStep = step;
  sendToPeers(r);
  waitUntil(r, [&] { return stepComplete(r, step); });
  if (r.outcome != OnlineOutcome::playing) {
    stoppedInput(r, input);
    r.inPause = false;
    return;
  }
  // One player's P or Esc is enough: the bytes of all playing slots are combined, and each machine
  // gets the same result from the same bytes.
  std::uint8_t agreed = 0;
  for (int s = 0; s < r.slots.numPlayers; ++s)
    if (isHuman(r, s) && !r.slots.dropped[s]) agreed |= stepByte(r, step, s) & pauseEscapeBits;
  if (step + 1 >= maxPauseSteps) agreed |= slotEscapeBit; // the record is full: the round ends
  r.pauseBytes[r.pauseStepCount++] = agreed;
  ++r.pauses[r.pauseCount - 1].steps;
  // As the rules' pause loop decides after each step.
  if (!(agreed & slotPauseBit)) r.pauseLatch = false;
  // P ends the pause only after a step without it. Held since the start it does nothing; a step
  // with P up clears the latch, and the next P ends the pause. Esc ends it at once.
  const bool ends = (agreed & slotEscapeBit) || ((agreed & slotPauseBit) && !r.pauseLatch);
  withPauseEscape(input, r.pauseInput, agreed);
  r.lastAgreed = agreed;
  r.sampleInStep = 0;
  if (ends) r.inPause = false;
  if (r.hooks.frameDone != nullptr) r.hooks.frameDone(r.hooks.context);
}

void runOnlineSource(void* context, InputMoment moment, FrameInput& input) {
  OnlineRound& r = *static_cast<OnlineRound*>(context);
  if (!isRoundSample(moment)) {
    input.consoleKey = 0;
    return;
  }
  // Once the round has ended or stopped, further samples get nothing but Esc, so the rules' loop
  // can finish.
  if (r.outcome != OnlineOutcome::playing || r.endSample >= 0) {
    stoppedInput(r, input);
    return;
  }
  if (r.inPause) {
    pauseSample(r, input);
  } else {
    roundSample(r, input);
  }
}

// --- Confirmed samples ---------------------------------------------------------------

void runPlayback(void* context, InputMoment moment, FrameInput& input) {
  ConfirmedPlayback& p = *static_cast<ConfirmedPlayback*>(context);
  if (!isRoundSample(moment)) {
    input.consoleKey = 0;
    return;
  }
  confirmedSample(*p.round, p.next, input);
  ++p.next;
}

} // namespace

void beginOnlineRound(OnlineRound& round, RoundState& state, RoundScreen& screen, ComputerPlayers* computers,
                      platform::NetLink& link, const OnlineSlots& slots, const RollbackSettings& settings,
                      const std::uint8_t virtualKeys[maxPlayers][5]) {
  OnlineRound& r = round;
  r.state = &state;
  r.screen = &screen;
  r.computers = computers;
  r.link = link;
  r.slots = slots;
  r.slots.numPlayers = static_cast<std::uint8_t>(std::clamp<int>(slots.numPlayers, 2, maxPlayers));
  // Clamped after numPlayers, whose corrected value sets its upper limit.
  r.slots.localSlot = static_cast<std::int8_t>(std::clamp<int>(slots.localSlot, 0, r.slots.numPlayers - 1));
  r.settings.inputDelay = std::clamp(settings.inputDelay, 0, maxInputDelay);
  r.settings.window = std::clamp(settings.window, 1, maxRollbackWindow);
  // At least 1, as it is both a divisor and the step of the checksum loop.
  r.settings.checksumEvery = std::max(1, settings.checksumEvery);
  std::memcpy(r.virtualKeys, virtualKeys, sizeof r.virtualKeys);
  if (r.hooks.idle == nullptr) r.hooks.idle = gameIdle;
  if (r.hooks.nowMicros == nullptr) r.hooks.nowMicros = gameNow;
  ++r.roundsBegun;
  // Only the low byte is kept: the 257th round has number 1 again.
  r.roundNumber = static_cast<std::uint8_t>(r.roundsBegun);
  // Leaves room behind the last frame for delayed input, so g + inputDelay stays inside the byte
  // table.
  r.lastFrame = std::clamp(state.setup.roundMinutes * framesPerMinute, 0, maxOnlineFrames - maxInputDelay - 2);
  // This machine is the host unless one of the slots is reached through the host's peer.
  r.host = true;
  for (int s = 0; s < maxPlayers; ++s) {
    if (s < r.slots.numPlayers && r.slots.peerOfSlot[s] == platform::hostPeer) r.host = false;
    r.decides[s] = s < r.slots.numPlayers && computers != nullptr && computers->players[s].active;
  }
  std::memset(r.bytes, 0, sizeof r.bytes);
  r.keysInWait = 0;
  const std::int64_t t = now(r);
  for (int p = 0; p < 3; ++p) {
    for (int s = 0; s < maxPlayers; ++s) r.peerHave[p][s] = -1;
    r.peerFrame[p] = 0;
    r.lastHeard[p] = t;
    r.peerGone[p] = false;
    r.remoteChecksumFrame[p] = -1;
  }
  for (int s = 0; s < maxPlayers; ++s) {
    r.inputEnd[s] = -1;
    // The frames of the delay count as received. With a delay of 3, frames 0 to 2 are known to be
    // empty and the first keys read go to frame 3.
    r.have[s] = r.settings.inputDelay - 1;
    // The first frames of the delay hold no keys on every machine.
    for (int f = 0; f < r.settings.inputDelay; ++f) r.bytes[f][s] = receivedBit;
    if (s < r.slots.numPlayers && r.slots.dropped[s]) {
      r.inputEnd[s] = r.settings.inputDelay - 1;
      if (r.host && r.slots.peerOfSlot[s] > 0 && r.slots.peerOfSlot[s] < 3) r.peerGone[r.slots.peerOfSlot[s]] = true;
    }
  }
  r.nextSample = 0;
  r.endSample = -1;
  r.rollbackFrom = maxOnlineFrames;
  r.confirmedThrough = -1;
  // -1 matches no frame, so entries left from an earlier round are not taken for this one's.
  for (int i = 0; i < snapshotRing; ++i) {
    r.snapshots[i].frame = -1;
    r.ledgerFrame[i] = -1;
  }
  r.nextChecksumFrame = 0;
  for (int i = 0; i < 8; ++i) r.ownChecksumFrame[i] = -1;
  r.sendChecksumFrame = -1;
  r.sendChecksumRepeats = 0;
  r.ownChecksumCount = 0;
  r.silenceLimitMicros = defaultSilenceLimitMicros;
  r.inPause = false;
  r.pauseFrame = -1;
  r.sampleInStep = 0;
  r.stepOf[0] = r.stepOf[1] = -1;
  r.sentStep = -1;
  r.pauseCount = 0;
  r.pauseStepCount = 0;
  r.outcome = OnlineOutcome::playing;
  r.stop = RoundStop::none;
  r.stopPacketsLeft = 0;
  r.lastSendMicros = t;
  beginGateFrame(r, 0);
  // The gate frame is set before the gate, since an effect may start as soon as it is in place.
  setEffectGate(effectGate, &r);
  r.gateOn = true;
}

void setOnlineHooks(OnlineRound& round, const OnlineHooks& hooks) {
  round.hooks = hooks;
  if (round.hooks.idle == nullptr) round.hooks.idle = gameIdle;
  if (round.hooks.nowMicros == nullptr) round.hooks.nowMicros = gameNow;
  // Times taken on the clock before are meaningless on this one.
  const std::int64_t t = now(round);
  for (std::int64_t& heard : round.lastHeard) heard = t;
  round.lastSendMicros = t;
}

InputStage onlineRoundSource(OnlineRound& round) { return InputStage{runOnlineSource, &round}; }

// Also right after a normal end, where the gate is already gone and nothing happens.
void endOnlineRound(OnlineRound& round) { removeGate(round); }

void rerunFramesFrom(OnlineRound& round, std::int32_t frame) {
  round.rollbackFrom = frame;
  // Goes up to the next sample, so the present frame is included. Nothing runs if frame is not
  // before it or its snapshot has left the ring.
  rollBack(round, round.nextSample);
  round.rollbackFrom = maxOnlineFrames;
}

void handleOnlinePacket(OnlineRound& round, const platform::NetEvent& event) { handleEvent(round, event); }

OnlineOutcome onlineOutcome(const OnlineRound& round) { return round.outcome; }
const OnlineCounters& onlineCounters(const OnlineRound& round) { return round.counters; }
const OnlineSlots& onlineSlots(const OnlineRound& round) { return round.slots; }

std::uint32_t confirmedSampleCount(const OnlineRound& round) {
  if (round.endSample < 0) return 0;
  // Frames 0 to endSample give one sample each and every pause step eight more. An end at 100 with
  // a three-step pause at 40 gives 101 + 24 = 125. A pause at the end frame itself adds none.
  std::uint32_t count = static_cast<std::uint32_t>(round.endSample) + 1;
  for (int i = 0; i < round.pauseCount; ++i)
    if (round.pauses[i].frame < round.endSample) count += static_cast<std::uint32_t>(samplesPerStep * round.pauses[i].steps);
  return count;
}

void confirmedSample(const OnlineRound& round, std::uint32_t index, FrameInput& input) {
  std::int64_t left = index;
  for (int i = 0; i < round.pauseCount; ++i) {
    const PauseRecord& p = round.pauses[i];
    // Samples up to and including the pause's frame come before its steps, so no later pause can
    // matter either.
    if (left <= p.frame) break;
    const std::int64_t inPause = left - p.frame - 1;
    // With a three-step pause at frame 40, samples 41 to 64 lie in the pause. Sample 48 gives
    // inPause 7, the last of step 0; sample 65 loses the 24 below and becomes frame 41.
    if (inPause < static_cast<std::int64_t>(samplesPerStep) * p.steps) {
      const std::int32_t step = static_cast<std::int32_t>(inPause / samplesPerStep);
      const bool last = inPause % samplesPerStep == samplesPerStep - 1;
      FrameInput base;
      confirmedFrameInput(round, p.frame, base);
      std::uint8_t agreed = 0;
      if (last) {
        agreed = round.pauseBytes[p.firstStep + step];
      } else {
        // As in pauseSample, the first seven samples repeat the step before. Step 0 has none, so
        // it repeats the P and Esc of the frame that began the pause.
        agreed = step == 0 ? rulesPauseEscape(round, p.frame) : round.pauseBytes[p.firstStep + step - 1];
      }
      withPauseEscape(input, base, agreed);
      return;
    }
    left -= static_cast<std::int64_t>(samplesPerStep) * p.steps;
  }
  // An index past the end is held at the last frame of the table.
  confirmedFrameInput(round, static_cast<std::int32_t>(std::min<std::int64_t>(left, maxOnlineFrames - 1)), input);
}

// The stage keeps a pointer to playback, which must outlive it and carries the position from
// sample to sample.
InputStage confirmedPlaybackSource(ConfirmedPlayback& playback) { return InputStage{runPlayback, &playback}; }
