// A round played by two or three machines, each with its own slot, with
// rollback: the local input applies after a small delay, the others' input is
// predicted (the last byte known is held), every frame's state is saved, and
// when a remote byte differs from its prediction the state of that frame is
// restored, the frames since are run again and the arena is drawn again from
// the state. All of it happens inside the source stage of the round's
// InputPath, so the round loop is the ordinary one.
//
// What every machine agrees on, and how:
// - Frame f's rules see each human slot's byte of frame f (the local one was
//   read inputDelay samples earlier) and each computer player's decision.
// - P and Esc are deferred by the window: the P and Esc the rules see at
//   frame f are those of the slots' bytes of frame f - window, which are
//   confirmed by then, so they are never mispredicted. Before a frame that
//   pauses or ends the round (and before the round's last sample) the machine
//   waits until every byte through that frame is confirmed, so a pause or an
//   end always starts from the confirmed state.
// - A pause's shuffle runs in lockstep: after each step (its eighth sample)
//   every machine sends its P and Esc and waits for the others', and all take
//   their union, so every pause has the same steps everywhere. While the
//   bytes read before the pause's end come through the deferral, P reads as it
//   was when the pause ended (held), as at one keyboard.
// - Sound: a frame run again starts an effect only when that frame has not
//   started it before (counted per effect), so the confirmed frames' effects
//   sound once each; an effect of a predicted frame that the confirmed inputs
//   do not repeat has already sounded and is not taken back, and one that
//   only the confirmed inputs make sounds when the rollback runs its frame.
//
// Packets: the round's own (online/input_packets.h) on the unreliable
// channel, the agreed console keys on the reliable one (kinds 34 and 35).
// Any other packet read here goes to the session's hook; the session hands
// packets of kinds 32..63 it reads itself to handleOnlinePacket.
#pragma once
#include <cstdint>

#include "ai/computer_player.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "assets/sound_effects.h"
#include "base/round_state.h"
#include "input/frame_input.h"
#include "online/input_packets.h"
#include "online/snapshot.h"
#include "platform/net_link.h"

constexpr int maxRollbackWindow = 15;
constexpr int maxInputDelay = 3;
constexpr int defaultRollbackWindow = 12;
constexpr int defaultInputDelay = 2;
constexpr int defaultChecksumEvery = 35;
constexpr int snapshotRing = 32;                            // frames kept: at least window + inputDelay + 2
constexpr int maxOnlineFrames = 99 * framesPerMinute + 8;   // frame numbers of the longest round and its delay
constexpr int maxPauseSteps = 1 << 16;                      // in one round; then P no longer pauses
constexpr int maxPauses = 4096;                             // in one round; likewise
constexpr std::uint8_t consoleProposalKind = 34;            // joiner -> host: a key pressed at a wait
constexpr std::uint8_t consoleDecisionKind = 35;            // host -> joiners: the key every machine takes
constexpr std::int32_t defaultSilenceLimitMicros = 10000000; // a peer not heard from this long is gone

struct OnlineSlots {
  std::uint8_t numPlayers;             // 2 or 3
  std::int8_t localSlot;               // the slot this machine plays (0..2)
  std::int32_t peerOfSlot[maxPlayers]; // NetLink peer number that sends the slot's input; -1 local or computer
  bool computer[maxPlayers];           // played by a computer player on every machine (deterministic)
  bool dropped[maxPlayers];            // a peer that left: its UFO flies on without input
};

struct RollbackSettings {
  std::int32_t inputDelay;    // 0..maxInputDelay frames
  std::int32_t window;        // 1..maxRollbackWindow frames
  std::int32_t checksumEvery; // frames between the confirmed checksums sent
};

// What the machine around the round provides. The game's: the live keys,
// platform::delay(1) as the idle, the platform clock; tests put a virtual
// network and clock here.
struct OnlineHooks {
  std::uint8_t (*readLocalKeys)(void* context); // this machine's slot byte now (agreed_keys.h)
  void (*idle)(void* context);                  // the round waits for the others: let a little time pass
  void (*frameDone)(void* context);             // after each round sample (null: the retrace paced it)
  std::int64_t (*nowMicros)(void* context);     // a steady clock
  void (*sessionEvent)(void* context, const platform::NetEvent& event); // anything not the round's; may be null
  void (*effectStarted)(void* context, std::int32_t frame, SoundEffect effect); // may be null (tests)
  void* context;
};

enum class OnlineOutcome : std::uint8_t {
  playing,
  ended,    // the round ended as rounds do (time, Esc)
  desync,   // a confirmed checksum differed: the match stops
  hostLost, // the host left or fell silent (joiners): the match stops
};

struct OnlineCounters {
  std::uint64_t packetsSent, packetsReceived, badPackets, staleInputPackets;
  std::uint64_t rollbacks, framesResimulated;
  std::int32_t longestRollback;
  std::uint64_t waits; // samples that had to wait for the others
  std::uint64_t checksumsCompared;
};

struct PauseRecord {
  std::int32_t frame;     // the frame whose rules paused
  std::int32_t firstStep; // index into pauseBytes
  std::int32_t steps;
};

struct OnlineRound; // below: large (about 1.5 MB); make one per match, value-initialised

// Starts a round already built into state (the arena drawn in screen.back as
// usual). computers: the round's computer players (started for the round), or
// null. The link, slots and keys are copied. The round's number (for the
// packets) counts the begins of this record.
void beginOnlineRound(OnlineRound& round, RoundState& state, RoundScreen& screen, ComputerPlayers* computers,
                      platform::NetLink& link, const OnlineSlots& slots, const RollbackSettings& settings,
                      const std::uint8_t virtualKeys[maxPlayers][5]);
// Before or after beginOnlineRound, before the round's first sample; they stay
// for the rounds after. Null idle and nowMicros are the game's
// (platform::delay(1), the platform clock).
void setOnlineHooks(OnlineRound& round, const OnlineHooks& hooks);
// The InputPath source for the round's samples (round frames and shuffle
// frames). It sets the computer players' keys itself: the path's players
// stage must stay empty, and its recorder stage would see predictions (record
// the confirmed samples below after the round instead).
InputStage onlineRoundSource(OnlineRound& round);
// Restores the saved state of `frame` (one of the last snapshotRing before the
// present) and runs the frames since again, drawing the arena at the end: a
// rollback by hand, for benchmarks.
void rerunFramesFrom(OnlineRound& round, std::int32_t frame);
// After the round: lingers (bounded) until the peers have this machine's last
// inputs, and takes the sound gate away. Safe to call twice.
void endOnlineRound(OnlineRound& round);

// A packet of kinds 32..63 the session read itself (between rounds, say).
void handleOnlinePacket(OnlineRound& round, const platform::NetEvent& event);

// Console key waits (scoring table, standings) agreed by all machines: the
// first key any machine presses (ordered by the host) is the key every
// machine takes. readLocalKey returns 0 while no key is waiting (it must not
// block). Returns 27 (Esc) when the host is lost.
std::uint8_t agreedConsoleKey(OnlineRound& round, InputMoment moment, std::uint8_t (*readLocalKey)(void*), void* ctx);

OnlineOutcome onlineOutcome(const OnlineRound& round);
const OnlineCounters& onlineCounters(const OnlineRound& round);
// The slots as they stand (dropped peers marked).
const OnlineSlots& onlineSlots(const OnlineRound& round);

// The confirmed samples of the round that ended, in order, as an ordinary
// round would have taken them (round frames and shuffle frames): what a
// replay of the round records.
std::uint32_t confirmedSampleCount(const OnlineRound& round);
void confirmedSample(const OnlineRound& round, std::uint32_t index, FrameInput& input);
// A source stage that plays the confirmed samples back (tests, the replay).
struct ConfirmedPlayback {
  const OnlineRound* round;
  std::uint32_t next;
};
InputStage confirmedPlaybackSource(ConfirmedPlayback& playback);

struct OnlineRound {
  // What begin was given.
  RoundState* state;
  RoundScreen* screen;
  ComputerPlayers* computers;
  platform::NetLink link;
  OnlineSlots slots;
  RollbackSettings settings;
  std::uint8_t virtualKeys[maxPlayers][5];
  OnlineHooks hooks;
  std::int32_t roundsBegun;
  std::uint8_t roundNumber;
  std::int32_t lastFrame; // the round's length in frames: its last sample
  bool decides[maxPlayers]; // a computer player chooses the slot's keys
  bool host;                // this machine hosts (no slot's input comes from peer 0)

  // Inputs by frame and slot: bits 0..6 the byte, bit 7 received (human slots);
  // computer slots hold the decision of the frame's latest run.
  std::uint8_t bytes[maxOnlineFrames][maxPlayers];
  std::int32_t have[maxPlayers];      // every byte through this frame is known
  std::int32_t inputEnd[maxPlayers];  // a dropped slot's bytes after this frame are 0; -1 plays on
  std::int32_t peerHave[3][maxPlayers]; // by peer: what it told us it has
  std::int32_t peerFrame[3];          // by peer: its present frame, as it last told us
  std::int64_t lastHeard[3];          // by peer, nowMicros
  bool peerGone[3];

  std::int32_t nextSample; // the frame whose sample comes next
  std::int32_t endSample;  // the sample at which the round ended; -1 playing
  std::int32_t rollbackFrom; // earliest frame run with a byte that turned out wrong; maxOnlineFrames none
  std::uint8_t used[snapshotRing][maxPlayers];
  FrameSnapshot snapshots[snapshotRing];
  std::int32_t confirmedThrough;

  // Checksums of confirmed states.
  std::int32_t nextChecksumFrame;
  std::int32_t ownChecksumFrame[8];
  std::uint64_t ownChecksum[8];
  std::int32_t ownChecksumCount;
  std::int32_t sendChecksumFrame; // -1 none yet
  std::uint64_t sendChecksum;
  std::int32_t sendChecksumRepeats; // packets that still carry it
  std::int32_t remoteChecksumFrame[3];
  std::uint64_t remoteChecksum[3];

  // P and Esc seen down while waiting for the others: a tap that came and went
  // in a wait still counts at the next local sample.
  std::uint8_t keysInWait;

  // Pauses.
  bool inPause;
  std::int32_t pauseFrame;   // the frame of the latest pause; -1 none
  std::int32_t sampleInStep; // shuffle samples taken in the present step
  bool pauseLatch;           // mirrors the rules' latch through the shuffle
  std::uint8_t lastAgreed;   // the P and Esc of the step before
  FrameInput pauseInput;     // the pause frame's sample, whose P and Esc the steps replace
  std::uint8_t stepBytes[2][maxPlayers]; // [step & 1][slot]: bits 5, 6; bit 7 received
  std::int32_t stepOf[2];
  std::int32_t sentStep; // the latest step whose local byte is set; -1 none
  std::uint8_t pauseBytes[maxPauseSteps];
  PauseRecord pauses[maxPauses];
  std::int32_t pauseCount;
  std::int32_t pauseStepCount;

  // The sound ledger: effects started per frame, over the frames a rollback reaches.
  std::int32_t ledgerFrame[snapshotRing];
  std::uint8_t ledger[snapshotRing][soundEffectCount];
  std::uint8_t pass[soundEffectCount];
  std::int32_t gateFrame;
  bool gateOn;

  // Agreed console keys.
  std::int32_t consoleWaits; // across the match
  std::int32_t decidedWait[4]; // by wait & 3: the host's decision
  std::uint8_t decidedKey[4];
  std::int32_t proposedWait[4]; // host: the first proposal of a joiner
  std::uint8_t proposedKey[4];

  OnlineOutcome outcome;
  RoundStop stop;
  std::int32_t stopPacketsLeft;
  std::int64_t lastSendMicros;
  std::int64_t silenceLimitMicros; // defaultSilenceLimitMicros unless set after begin
  OnlineCounters counters;
  platform::NetEvent event; // scratch of poll
};
