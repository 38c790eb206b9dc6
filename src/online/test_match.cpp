/*
 * Plays one online round on two or three simulated machines inside one process and collects what
 * each of them saw. Each machine has its own thread, but only the one whose index is in
 * Harness::running proceeds; the hooks give the turn away by sleeping, and passTurn moves the
 * shared network clock to the next wake time. The random generator is shared too, so its seed is
 * saved and set back around each turn. playTestRound builds the machines, runs them to the end,
 * compares their confirmed samples and, if asked, plays those samples again offline to compare
 * pictures, effects and checksum.
 */
#include "online/test_match.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "ai/computer_player.h"
#include "arena/round_loop.h"
#include "arena/setup_round.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "base/round_checksum.h"
#include "input/key_table.h"
#include "online/agreed_keys.h"
#include "presentation/arena_drawing.h"
#include "sound/music_player.h"

namespace {

// Whole microseconds, rounded down: at 70 frames a second this is 14285.
constexpr std::int64_t framePeriodMicros = 1000000 / framesPerSecond;
constexpr std::int64_t pressMicros = 100000;
// The same on each machine, so their computer players start alike.
constexpr std::uint32_t computerMatchSeed = 77;

struct Harness;

// One simulated player's computer with its own copy of all round data. It is held by pointer and
// must stay in place while its thread runs, since the hooks carry its address as their context.
struct Machine {
  Harness* harness;
  int index;
  bool done;
  // The network time at which this machine wants its next turn; passTurn picks the lowest.
  std::int64_t wakeAt;
  std::uint32_t seed; // the generator while the machine waits its turn
  RoundState state;
  FrameBuffer back, paused;
  Palette palette;
  MusicPlayer music;
  ComputerPlayers computers;
  InputPath path;
  OnlineRound round;
  platform::NetLink link;
  std::uint64_t checksum;
  std::vector<TestEffect> effects;
  // The network time at which the watched key press reaches this machine's screen; -1 until then.
  std::int64_t probeSeen;
  std::vector<std::uint64_t> pictures; // a hash of the back buffer at each sample
};

std::uint64_t pictureHash(const FrameBuffer& fb) {
  std::uint64_t h = 1469598103934665603ull;
  // Reads whole groups of eight bytes; a remainder shorter than that would not be hashed. memcpy
  // makes the read independent of the buffer's alignment.
  for (std::size_t i = 0; i + 8 <= sizeof fb.pixels; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, fb.pixels + i, 8);
    h = (h ^ w) * 1099511628211ull;
  }
  return h;
}

// What the machines share. `running` is guarded by the mutex, and the rest is touched by the
// machine whose turn it is. `running` becomes -1 when all are done, and machines beyond
// spec.machines stay null.
struct Harness {
  TestRoundSpec spec;
  TestNetwork network;
  Graphics graphics;
  std::mutex mutex;
  std::condition_variable turn;
  int running;
  std::unique_ptr<Machine> machines[3];
};

// Scrambles the bits so that neighbouring time periods give unrelated keys. It depends on nothing
// but its argument, so a test's keys repeat from run to run.
std::uint32_t mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// --- Turns ---------------------------------------------------------------------

// Hands the turn to the machine that wakes first (ties: the lower index) and
// waits for this one's next turn. Called with the lock held.
void passTurn(Harness& h, std::unique_lock<std::mutex>& lock, Machine* self) {
  int next = -1;
  for (int m = 0; m < h.spec.machines; ++m) {
    const Machine& c = *h.machines[m];
    // The strict comparison gives ties to the lower index: wake times 3000, 1000, 1000 choose
    // machine 1.
    if (!c.done && (next < 0 || c.wakeAt < h.machines[next]->wakeAt)) next = m;
  }
  // The maximum keeps time from running backwards when a machine asked to wake at a moment already
  // past.
  if (next >= 0) h.network.now = std::max(h.network.now, h.machines[next]->wakeAt);
  h.running = next;
  // All waiters share one condition variable, so all are woken and each checks whether the turn is
  // its own. A machine that chose itself finds the condition true and goes on at once; a finished
  // one passes null and does not wait.
  h.turn.notify_all();
  if (self != nullptr) h.turn.wait(lock, [&] { return h.running == self->index; });
}

void sleepUntil(Machine& m, std::int64_t wake) {
  Harness& h = *m.harness;
  // Saved before the turn is given away and set back after it returns, because the other machines
  // draw from the same generator in between.
  m.seed = randomSeed();
  m.wakeAt = wake;
  {
    std::unique_lock<std::mutex> lock(h.mutex);
    passTurn(h, lock, &m);
  }
  setRandomSeed(m.seed);
  // The first machine to wake at or after the drop time carries out the drop. The connected test
  // keeps later turns from repeating it for a machine that is already off.
  if (h.spec.dropMachine >= 0 && h.network.now >= h.spec.dropAtMicros &&
      h.network.connected[static_cast<std::size_t>(h.spec.dropMachine)])
    dropTestMachine(h.network, h.spec.dropMachine);
}

// Gives the others a turn and lets a millisecond pass. Without the sleep a machine waiting for
// packets would hold the turn and the clock would stand still.
void idleHook(void* context) {
  Machine& m = *static_cast<Machine*>(context);
  sleepUntil(m, m.harness->network.now + 1000);
}

void frameDoneHook(void* context) {
  Machine& m = *static_cast<Machine*>(context);
  // Only a picture of confirmed frames is the offline one; 0 marks the others.
  const bool confirmed = m.round.confirmedThrough >= m.round.nextSample - 2;
  // Setting the lowest bit keeps a real hash from being 0, the mark for an unconfirmed picture.
  // offlinePicture does the same, so the two stay comparable.
  m.pictures.push_back(confirmed ? pictureHash(m.back) | 1 : 0);
  // Watches slot 0 when machine 0 has a probe time, otherwise slot 1.
  const int probe = m.harness->spec.keys[0].probeAtMicros >= 0 ? 0 : 1;
  // The newest sample taken. Before the first one it is -1, and the ring must not be read.
  const std::int32_t g = m.round.nextSample - 1;
  if (m.probeSeen < 0 && g >= 0 && (m.round.used[g & (snapshotRing - 1)][probe] & 0x10))
    m.probeSeen = m.harness->network.now + framePeriodMicros; // shown at the next retrace
  // The retrace: the next boundary of this machine's own 70 Hz clock.
  const std::int64_t phase = 3000 * m.index;
  const std::int64_t now = m.harness->network.now - phase;
  // Always a boundary strictly ahead. With a period of 14285, machine 1 at time 20000 has now =
  // 17000, so it wakes at 2 * 14285 + 3000 = 31570.
  sleepUntil(m, (now / framePeriodMicros + 1) * framePeriodMicros + phase);
}

std::int64_t nowHook(void* context) { return static_cast<Machine*>(context)->harness->network.now; }

// The keys held at the current network time, worked out from the spec alone. The random part stays
// the same within one period of changeMicros: with 150000, it can change at 150000, 300000 and so
// on.
std::uint8_t keysHook(void* context) {
  Machine& m = *static_cast<Machine*>(context);
  const TestMachineKeys& k = m.harness->spec.keys[m.index];
  const std::int64_t t = m.harness->network.now;
  std::uint8_t byte = 0;
  if (k.seed != 0 && k.changeMicros > 0)
    byte = static_cast<std::uint8_t>(mix(k.seed ^ static_cast<std::uint32_t>(t / k.changeMicros)) & 0x1F);
  const std::int64_t hold = k.holdMicros > 0 ? k.holdMicros : pressMicros;
  for (std::int64_t at : k.pressAtMicros)
    if (at >= 0 && t >= at && t < at + hold) byte |= slotPauseBit;
  if (k.escapeAtMicros >= 0 && t >= k.escapeAtMicros) byte |= slotEscapeBit;
  // Assigned, not added: from the probe time on, the random keys, pause and escape are all
  // replaced by this one bit.
  if (k.probeAtMicros >= 0 && t >= k.probeAtMicros) byte = 0x10;
  return byte;
}

void effectHook(void* context, std::int32_t frame, SoundEffect effect) {
  static_cast<Machine*>(context)->effects.push_back(TestEffect{frame, effect});
}

// The path is passed by address, so the source that runMachine sets after this call still reaches
// the round.
RoundScreen screenOf(Machine& m) {
  return RoundScreen{m.back, m.paused, m.palette, m.harness->graphics, m.music, &m.path};
}

void setUpMachine(Harness& h, Machine& m) {
  const TestRoundSpec& spec = h.spec;
  buildTestRound(spec, m.state, spec.strayMachine == m.index);
  // Taken right after the build, so the machine's thread later starts from where building the
  // round left the generator.
  m.seed = randomSeed();
  std::memset(&m.computers, 0, sizeof m.computers);
  // Slots without a machine are played by the computer: two machines and three players make slot 2
  // a computer player.
  for (int s = spec.machines; s < spec.players; ++s) setComputerPlayer(m.computers, s, true, Skill::normal);
  startComputerRound(m.computers, m.state, computerMatchSeed, 0);
  drawArenaTiles(m.back, h.graphics.tiles, m.state, false);
  m.link = testLinkOf(h.network, m.index);
  m.path = InputPath{};
}

void runMachine(Machine& m) {
  Harness& h = *m.harness;
  {
    std::unique_lock<std::mutex> lock(h.mutex);
    // Nothing shared may be touched before the first turn, the random generator included.
    h.turn.wait(lock, [&] { return h.running == m.index; });
  }
  setRandomSeed(m.seed);
  RoundScreen screen = screenOf(m);
  const TestRoundSpec& spec = h.spec;
  OnlineSlots slots{};
  slots.numPlayers = static_cast<std::uint8_t>(spec.players);
  slots.localSlot = static_cast<std::int8_t>(m.index);
  for (int s = 0; s < maxPlayers; ++s) {
    slots.computer[s] = s >= spec.machines && s < spec.players;
    slots.peerOfSlot[s] = -1;
    if (s == m.index || slots.computer[s] || s >= spec.players) continue;
    // The host reaches each joiner under its slot number, while a joiner reaches every other human
    // through the host. With three machines, machine 1 maps slots 0 and 2 to hostPeer.
    slots.peerOfSlot[s] = m.index == 0 ? s : platform::hostPeer;
  }
  beginOnlineRound(m.round, m.state, screen, spec.players > spec.machines ? &m.computers : nullptr, m.link, slots,
                   spec.settings, m.state.setup.keys);
  setOnlineHooks(m.round, OnlineHooks{keysHook, idleHook, frameDoneHook, nowHook, nullptr, effectHook, &m});
  m.path.source = onlineRoundSource(m.round);
  runRound(m.state, screen);
  // Must come before the turn is passed on, since the next machine puts its own seed into the
  // generator.
  m.checksum = roundChecksum(m.state, randomSeed());
  endOnlineRound(m.round);
  std::unique_lock<std::mutex> lock(h.mutex);
  // Set under the lock before passTurn, which would otherwise choose this machine again and leave
  // the others waiting.
  m.done = true;
  passTurn(h, lock, nullptr);
}

// The offline counterpart of frameDoneHook: it stores one hash per round sample, so index i means
// the same sample in both lists.
void offlinePicture(void* context, InputMoment moment, FrameInput&) {
  Machine& m = *static_cast<Machine*>(context);
  if (isRoundSample(moment)) m.pictures.push_back(pictureHash(m.back) | 1);
}

bool offlineEffect(void* context, SoundEffect effect) {
  Machine& m = *static_cast<Machine*>(context);
  m.effects.push_back(TestEffect{m.state.frame, effect});
  return true;
}

} // namespace

// The arena every machine builds the same way: a ring, two walls, some
// floor tiles, five teleporters, every free tile a spot.
void buildTestRound(const TestRoundSpec& spec, RoundState& state, bool stray) {
  std::memset(&state, 0, sizeof state);
  TileMap& m = state.map;
  for (int r = 0; r < mapRows; ++r) {
    for (int c = 0; c < mapColumns; ++c) {
      const bool ring = r == 0 || r == mapRows - 1 || c == 0 || c == mapColumns - 1;
      const bool wall = (r == 12 && c > 8 && c < 31) || (c == 20 && r > 3 && r < 9);
      // The ring wins over the walls, and the walls over the floor pattern: row 1, column 11 gives
      // 11 % 11 == 0 and so tile 140, while row 0 stays ring.
      m.tiles[r * mapColumns + c] = ring ? 66 : (wall ? 12 : ((r * c) % 11 == 0 ? 140 : 0));
    }
  }
  for (int r = 1; r < mapRows - 1; ++r) {
    for (int c = 1; c < mapColumns - 1; ++c) {
      if (isSolid(m.tiles[r * mapColumns + c])) continue;
      const TileSpot spot{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)};
      state.boxSpots.spots[state.boxSpots.count++] = spot;
      state.teleportTargets.spots[state.teleportTargets.count++] = spot;
    }
  }
  const Teleporter teleporters[] = {{1, 3, 3}, {3, 36, 3}, {6, 20, 20}, {2, 30, 15}, {7, 5, 20}};
  for (const Teleporter& t : teleporters) {
    state.teleporters[state.teleporterCount++] = t;
    // Adds 1 for kinds up to 4. Of the five teleporters, kinds 1, 3 and 2 count, so pairedCount
    // ends at 3.
    state.pairedCount += t.kind <= 4;
  }
  const float starts[3][2] = {{44.0f, 44.0f}, {276.0f, 156.0f}, {44.0f, 156.0f}};
  for (int p = 0; p < 3; ++p) {
    state.ufos[p].x = starts[p][0];
    state.ufos[p].y = starts[p][1];
  }
  static constexpr std::uint8_t keys[3][5] = {
      {0x1E, 0x20, 0x11, 0x1F, 0x10}, {0x24, 0x26, 0x17, 0x25, 0x16}, {0x4B, 0x4D, 0x48, 0x50, 0x1C}};
  RoundSetup setup{};
  setup.numPlayers = static_cast<std::uint8_t>(spec.players);
  setup.weapons = spec.weapons;
  setup.boxesOn = spec.boxes;
  setup.machinegun = spec.machinegun;
  setup.roundMinutes = spec.roundMinutes;
  setup.hurry = true;
  std::memcpy(setup.keys, keys, sizeof keys);
  // Seeded before the bomb target and the round setup, so what they draw is the same on each
  // machine. The stray machine starts one seed further on, to make its round differ.
  setRandomSeed(stray ? spec.roundSeed + 1 : spec.roundSeed);
  drawFirstBombTarget(state, spec.players);
  setupRound(state, setup);
}

void fillTestGraphics(Graphics& g) {
  std::memset(&g, 0, sizeof g);
  // The remainder is 0 to 250, so the pixels run from 1 to 251 and no tile pixel is 0.
  for (int i = 0; i < tileCount * 64; ++i) g.tiles.pixels[i] = static_cast<std::uint8_t>(i * 7 % 251 + 1);
  // Fills bytes 32 to 95 of each sprite's 128 and leaves the rest 0. The value 200 + i tells the
  // sprites apart.
  for (int i = 0; i < ufoSpriteCount; ++i)
    for (int l = 0; l < 128; ++l) g.ufos.pixels[i][l] = static_cast<std::uint8_t>((l / 16 >= 2 && l / 16 < 6) ? 200 + i : 0);
}

TestRoundSpec defaultTestRound() {
  TestRoundSpec spec{};
  spec.machines = 2;
  spec.players = 2;
  spec.conditions = LinkConditions{30000, 0, 0, 0, false};
  spec.networkSeed = 1;
  spec.settings = RollbackSettings{defaultInputDelay, defaultRollbackWindow, defaultChecksumEvery};
  spec.roundMinutes = 1;
  spec.roundSeed = 2024;
  spec.weapons = true;
  spec.boxes = true;
  for (int m = 0; m < 3; ++m) {
    // Each machine gets its own key seed, so the players act differently. A time of -1 switches
    // its event off, since keysHook acts only on times from 0 up.
    spec.keys[m] = TestMachineKeys{static_cast<std::uint32_t>(100 + m), 150000, {-1, -1, -1, -1}, 0, -1, -1};
  }
  spec.dropMachine = -1;
  spec.dropAtMicros = -1;
  spec.offline = true;
  spec.strayMachine = -1;
  return spec;
}

TestRoundResult playTestRound(const TestRoundSpec& spec) {
  auto h = std::make_unique<Harness>();
  h->spec = spec;
  // Out-of-range counts are clamped, not refused: 5 machines become 3, and 1 player with 2
  // machines becomes 2. Later steps must read h->spec, not the caller's spec.
  h->spec.machines = spec.machines < 2 ? 2 : (spec.machines > 3 ? 3 : spec.machines);
  h->spec.players = spec.players < h->spec.machines ? h->spec.machines : (spec.players > 3 ? 3 : spec.players);
  makeTestNetwork(h->network, h->spec.machines, spec.conditions, spec.networkSeed);
  fillTestGraphics(h->graphics);
  // Building and playing rounds reseeds the generator, so the caller's seed is kept here and set
  // back at the end.
  const std::uint32_t seedBefore = randomSeed();
  for (int m = 0; m < h->spec.machines; ++m) {
    h->machines[m] = std::make_unique<Machine>();
    Machine& c = *h->machines[m];
    c.harness = h.get();
    c.index = m;
    c.done = false;
    c.wakeAt = 0;
    c.probeSeen = -1;
    c.music = MusicPlayer{};
    std::memset(&c.palette, 0, sizeof c.palette);
    setUpMachine(*h, c);
  }
  // Set before any thread exists, so machine 0 opens the round however the threads are scheduled.
  h->running = 0;
  std::thread threads[3];
  for (int m = 0; m < h->spec.machines; ++m) threads[m] = std::thread(runMachine, std::ref(*h->machines[m]));
  // After the joins no other thread is left, so the results below are read without the lock.
  for (int m = 0; m < h->spec.machines; ++m) threads[m].join();

  TestRoundResult result{};
  const Machine& first = *h->machines[0];
  result.sameConfirmedSamples = true;
  for (int m = 0; m < h->spec.machines; ++m) {
    const Machine& c = *h->machines[m];
    result.played[m] = true;
    result.checksum[m] = c.checksum;
    result.outcome[m] = onlineOutcome(c.round);
    result.counters[m] = onlineCounters(c.round);
    result.payloadBytes[m] = h->network.endpoints[m].payloadBytesSent;
    result.samples[m] = confirmedSampleCount(c.round);
    result.effects[m] = c.effects;
    result.probeSeenMicros[m] = c.probeSeen;
    result.pauses[m] = c.round.pauseCount;
    for (int s = 0; s < maxPlayers; ++s) result.dropped[m][s] = onlineSlots(c.round).dropped[s];
    // Each machine is compared with machine 0, first by count and then sample by sample up to the
    // first difference. The count test comes first so that confirmedSample is not asked for
    // samples machine 0 lacks.
    if (result.samples[m] != result.samples[0]) result.sameConfirmedSamples = false;
    for (std::uint32_t i = 0; i < result.samples[m] && result.sameConfirmedSamples; ++i) {
      FrameInput a, b;
      confirmedSample(first.round, i, a);
      confirmedSample(c.round, i, b);
      if (std::memcmp(a.down, b.down, sizeof a.down) != 0) result.sameConfirmedSamples = false;
    }
  }
  if (spec.offline) {
    // Machine 0's confirmed samples through an ordinary path, on a machine of its own.
    auto off = std::make_unique<Machine>();
    off->harness = h.get();
    off->index = 0;
    off->music = MusicPlayer{};
    std::memset(&off->palette, 0, sizeof off->palette);
    // Also reseeds the generator, so the offline run starts from the same state and seed as the
    // machines that did not stray.
    buildTestRound(h->spec, off->state);
    drawArenaTiles(off->back, h->graphics.tiles, off->state, false);
    ConfirmedPlayback playback{&first.round, 0};
    off->path = InputPath{};
    off->path.source = confirmedPlaybackSource(playback);
    off->path.recorder = InputStage{offlinePicture, off.get()};
    RoundScreen screen = screenOf(*off);
    setEffectGate(offlineEffect, off.get());
    runRound(off->state, screen);
    // The gate holds a pointer to `off`, which is destroyed at the end of this block, so it must
    // be cleared here.
    setEffectGate(nullptr, nullptr);
    result.offlineChecksum = roundChecksum(off->state, randomSeed());
    result.offlineEffects = off->effects;
    for (int m = 0; m < h->spec.machines; ++m) {
      const Machine& c = *h->machines[m];
      // Compares the final picture. The loop after it compares the pictures along the way, skips
      // those marked 0, and counts a sample the offline run never reached as a mismatch.
      result.samePicture[m] = std::memcmp(c.back.pixels, off->back.pixels, sizeof off->back.pixels) == 0;
      // frameDone follows every sample but the last.
      for (std::size_t i = 0; i < c.pictures.size(); ++i)
        if (c.pictures[i] != 0 && (i >= off->pictures.size() || c.pictures[i] != off->pictures[i]))
          ++result.pictureMismatches[m];
    }
  }
  setRandomSeed(seedBefore);
  return result;
}
