#include "frontend/online_match.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "frontend/game.h"
#include "frontend/match.h"
#include "frontend/online_session.h"
#include "frontend/replay_playback.h"
#include "frontend/replay_recorder.h"
#include "input/key_table.h"
#include "levels/level_file.h"
#include "online/agreed_keys.h"
#include "online/online_round.h"
#include "platform/common/preferences.h"
#include "platform/files.h"
#include "platform/keyboard_port.h"
#include "platform/wall_clock.h"
#include "platform/window_focus.h"
#include "sound/music_player.h"

static_assert(platform::maxNetInputDelay == maxInputDelay && platform::defaultNetInputDelay == defaultInputDelay,
              "the settings file's input delay is the rounds' own");

namespace {

// How long a joiner waits for a round's level before it takes the host for gone.
constexpr std::uint64_t levelWaitMs = 30000;

// The host's side of the level source: each level read is sent to every joiner
// before the round is built on, so they build the same one.
struct SentLevels {
  OnlineSession* session;
  std::uint32_t round;
  LevelSource source;
};

bool sendLevel(void* context, const LevelList& list, std::int32_t index, std::vector<std::uint8_t>& bytes) {
  SentLevels& sent = *static_cast<SentLevels*>(context);
  OnlineSession& s = *sent.session;
  const bool ok = readLevelBytes(list, index, bytes);
  s.lastLevel = index;
  std::vector<std::uint8_t> payload;
  encodeLevelPayload(index, ok ? bytes : std::vector<std::uint8_t>{}, payload);
  for (int m = 1; m < onlineMachines; ++m)
    if (s.slots.connected[m])
      sendSessionPieces(s.link, m, SessionKind::level, sent.round, payload.data(),
                        static_cast<std::uint32_t>(payload.size()));
  ++sent.round;
  return ok;
}

// What the machine keeps of its own while it plays the host's match.
struct OwnRecord {
  MatchOptions options;
  HiddenOptions hidden;
  GameConfig config;
  MusicList music;
  std::unique_ptr<LevelList> levels;
};

void keepOwn(const Game& game, OwnRecord& own) {
  own.options = game.options;
  own.hidden = game.hidden;
  own.config = game.config;
  own.music = game.music;
  own.levels = std::make_unique<LevelList>(game.levels);
}

void takeBackOwn(Game& game, const OwnRecord& own) {
  game.options = own.options;
  game.hidden = own.hidden;
  game.config = own.config;
  game.music = own.music;
  game.levels = *own.levels;
}

// The round input of an online match: this machine's slot from its own
// player-1 keys, the others' from the link through the rollback, the console
// key waits agreed by all machines. The confirmed samples of each round make
// the match's replay.
struct OnlineInput {
  Game* game;
  OnlineSession* session;
  std::unique_ptr<OnlineRound> round;
  OnlineSlots slots;
  RollbackSettings settings;
  std::uint8_t virtualKeys[maxPlayers][5];
  LiveSlotKeys localKeys;
  bool pauseOnFocusLoss;        // ZORBPREF.TXT's pauseonfocusloss
  std::uint32_t focusLossesSeen; // the platform's count at the last look
  InputStage rollback;
  ReplayFile record; // the confirmed match so far
  bool roundRunning;
  std::string notice; // shown right of the clock in every round after
  RoundScreen* screen;
};

// The machine's own slot byte. A lost window focus presses P for one sample
// when the player asked for it, so every machine pauses as for a P press; in a
// pause it is left alone, since P would end the pause.
std::uint8_t readLocalSlot(void* context) {
  OnlineInput& in = *static_cast<OnlineInput*>(context);
  std::uint8_t byte = readLiveSlotKeys(&in.localKeys);
  const std::uint32_t losses = platform::windowFocusLosses();
  if (losses != in.focusLossesSeen && in.pauseOnFocusLoss && !in.round->inPause) byte |= slotPauseBit;
  in.focusLossesSeen = losses;
  return byte;
}

// A joiner that leaves mid-round: its UFO flies on (the rollback marks it);
// the status line says so. The host's bye ends the match.
void showNotice(OnlineInput& in, const char* name) {
  in.notice = std::string(name) + " left";
  if (in.roundRunning) in.screen->notice = in.notice.c_str();
}

void sessionEventInRound(void* context, const platform::NetEvent& event) {
  OnlineInput& in = *static_cast<OnlineInput*>(context);
  OnlineSession& s = *in.session;
  const bool host = s.role == OnlineRole::host;
  if (event.kind == platform::NetEventKind::disconnected) {
    if (host && event.peer >= 1 && event.peer < onlineMachines && s.slots.connected[event.peer]) {
      s.status = std::string(s.machineNames[event.peer]) + " left: the UFO flies on alone";
      unseatMachine(s.slots, event.peer);
      s.joins[event.peer] = HostJoin{};
      showNotice(in, s.machineNames[event.peer]);
    }
    return;
  }
  SessionPacket packet;
  if (event.kind != platform::NetEventKind::packet || !readSessionPacket(event, packet, s.dropped)) return;
  if (packet.kind == SessionKind::bye && host && event.peer >= 1 && event.peer < onlineMachines) {
    s.status = std::string(s.machineNames[event.peer]) + " left: the UFO flies on alone";
    showNotice(in, s.machineNames[event.peer]);
  } else if (packet.kind == SessionKind::bye) {
    s.status = std::string("The host left: ") + packet.text;
  }
}

std::uint8_t pollConsoleKey(void*) {
  if (!platform::consoleKeyWaiting()) return 0;
  const std::uint8_t key = platform::readConsoleKey();
  if (key != 0) return key;
  return platform::consoleKeyWaiting() ? platform::readConsoleKey() : 0xFF; // an extended key is a key
}

void onlineSource(void* context, InputMoment moment, FrameInput& input) {
  OnlineInput& in = *static_cast<OnlineInput*>(context);
  if (isRoundSample(moment)) {
    in.rollback.run(in.rollback.context, moment, input);
    return;
  }
  input.consoleKey = agreedConsoleKey(*in.round, moment, pollConsoleKey, nullptr);
  if (moment == InputMoment::tableKey && !in.record.rounds.empty()) in.record.rounds.back().tableKey = input.consoleKey;
  if (moment == InputMoment::standingsKey) {
    in.record.standingsShown = true;
    in.record.standingsKey = input.consoleKey;
  }
}

void roundBegins(void* context, Game& game, RoundScreen& screen, ComputerPlayers* computers) {
  OnlineInput& in = *static_cast<OnlineInput*>(context);
  // The idle and the clock stay the game's own (begin fills them in), so the
  // round's times all come from the one clock.
  OnlineHooks hooks{};
  hooks.readLocalKeys = readLocalSlot;
  hooks.sessionEvent = sessionEventInRound;
  hooks.context = &in;
  setOnlineHooks(*in.round, hooks);
  beginOnlineRound(*in.round, game.round, screen, computers, in.session->link, in.slots, in.settings, in.virtualKeys);
  in.rollback = onlineRoundSource(*in.round);
  in.roundRunning = true;
  in.screen = &screen;
  screen.notice = in.notice.c_str();
}

// The round's confirmed samples as a replay round.
void keepConfirmedRound(OnlineInput& in, std::int32_t levelIndex) {
  ReplayRound r{};
  r.levelIndex = levelIndex;
  InputEncoder encoder;
  beginInputEncoding(encoder, r.input);
  FrameInput sample{};
  const std::uint32_t count = confirmedSampleCount(*in.round);
  for (std::uint32_t i = 0; i < count; ++i) {
    confirmedSample(*in.round, i, sample);
    encodeInputSample(encoder, sample.down);
  }
  r.samples = encoder.samples;
  in.record.rounds.push_back(std::move(r));
}

// The confirmed inputs of each machine, for tools/replay to play and compare.
void writeDesyncReplay(const OnlineInput& in) {
  std::vector<std::uint8_t> bytes;
  encodeReplayHeader(in.record.header, bytes);
  for (const ReplayRound& r : in.record.rounds) encodeReplayRound(r, bytes);
  char name[40];
  std::snprintf(name, sizeof name, "REPLAYS\\DESYNC%d.ZRP", in.slots.localSlot + 1);
  if (platform::makeDirectory("REPLAYS") && platform::replaceFile(name, bytes.data(), bytes.size()))
    in.session->status = std::string("The machines disagree: the match stops (") + name + ")";
  else
    in.session->status = "The machines disagree: the match stops (no replay written)";
}

void roundRan(void* context, Game&) {
  OnlineInput& in = *static_cast<OnlineInput*>(context);
  endOnlineRound(*in.round);
  in.roundRunning = false;
  in.screen->notice = nullptr; // the screen lives in the round only
  keepConfirmedRound(in, in.session->lastLevel);
  switch (onlineOutcome(*in.round)) {
  case OnlineOutcome::desync:
    writeDesyncReplay(in);
    throw OnlineStop{in.session->status};
  case OnlineOutcome::hostLost:
    throw OnlineStop{in.session->status.rfind("The host left", 0) == 0 ? in.session->status : "The host left"};
  default:
    break;
  }
}

// After each round's table: the checksum and scores into the confirmed record.
void roundScored(void* context, const Game& game, std::uint64_t checksum) {
  OnlineInput& in = *static_cast<OnlineInput*>(context);
  if (in.record.rounds.empty()) return;
  ReplayRound& r = in.record.rounds.back();
  r.checksum = checksum;
  for (int p = 0; p < 3; ++p) {
    r.roundScore[p] = game.match.roundScore[p];
    r.totalScore[p] = game.match.totalScore[p];
  }
}

void setUpInput(OnlineInput& in, Game& game, OnlineSession& s, const OnlineMatchStart& start,
                const GameConfig& ownConfig, LiveFeed& live) {
  in.game = &game;
  in.session = &s;
  in.round = std::make_unique<OnlineRound>();
  const int machine = s.role == OnlineRole::host ? 0 : s.join.slot;
  in.slots = OnlineSlots{};
  in.slots.numPlayers = static_cast<std::uint8_t>(start.header.options.playerCount);
  for (int p = 0; p < maxPlayers; ++p) {
    in.slots.computer[p] = start.machine[p] == computerSlot;
    in.slots.peerOfSlot[p] = -1;
    if (start.machine[p] == machine) in.slots.localSlot = static_cast<std::int8_t>(p);
    else if (!in.slots.computer[p]) in.slots.peerOfSlot[p] = s.role == OnlineRole::host ? start.machine[p] : platform::hostPeer;
    unpackPlayerKeys(game.config, p, in.virtualKeys[p]);
  }
  in.settings = onlineRollbackSettings(start);
  in.localKeys.table = &live.keyboard.keys;
  unpackPlayerKeys(ownConfig, 0, in.localKeys.keys);
  in.pauseOnFocusLoss = platform::peekPreferencesFile(platform::preferencesFileName).pauseOnFocusLoss;
  in.focusLossesSeen = platform::windowFocusLosses();
  in.record = ReplayFile{};
  in.record.header = start.header;
  live.path.source = InputStage{onlineSource, &in};
  live.feed.roundBegins = roundBegins;
  live.feed.roundRan = roundRan;
  live.feed.roundContext = &in;
  live.feed.roundEnded = roundScored;
  live.feed.context = &in;
}

} // namespace

void encodeLevelPayload(std::int32_t index, const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& out) {
  out.clear();
  out.push_back(static_cast<std::uint8_t>(index));
  out.push_back(static_cast<std::uint8_t>(index >> 8));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

bool decodeLevelPayload(const std::vector<std::uint8_t>& payload, std::int32_t expected,
                        std::vector<std::uint8_t>& bytes, std::string& problem) {
  if (payload.size() < 2) {
    problem = "The host's level came cut short";
    return false;
  }
  const std::int32_t index = payload[0] | (payload[1] << 8);
  if (index != expected) {
    problem = "The machines disagree on the round's level";
    return false;
  }
  bytes.assign(payload.begin() + 2, payload.end());
  if (!bytes.empty() && levelBytesProblem(bytes.data(), bytes.size()) != nullptr) {
    problem = "The host's level does not pass the level checks";
    return false;
  }
  return true;
}

bool receivedLevel(void* context, const LevelList&, std::int32_t index, std::vector<std::uint8_t>& bytes) {
  ReceivedLevels& r = *static_cast<ReceivedLevels*>(context);
  OnlineSession& s = *r.session;
  PieceAssembly assembly{};
  const std::uint64_t deadline = platform::wallMilliseconds() + levelWaitMs;
  platform::NetEvent event;
  while (platform::wallMilliseconds() < deadline) {
    if (!s.link.poll(s.link.context, event)) {
      platform::sleepWallMilliseconds(1);
      continue;
    }
    if (event.kind == platform::NetEventKind::disconnected) throw OnlineStop{"The host left"};
    if (event.kind != platform::NetEventKind::packet) continue;
    SessionPacket packet;
    // Round input that comes before the round is sent again until it is acknowledged.
    if (!readSessionPacket(event, packet, s.dropped)) continue;
    if (packet.kind == SessionKind::bye) throw OnlineStop{std::string("The host left: ") + packet.text};
    if (packet.kind != SessionKind::level || packet.round != r.round) {
      ++s.dropped;
      continue;
    }
    const PieceResult result = addSessionPiece(assembly, packet);
    if (result == PieceResult::refused) throw OnlineStop{"The host's level came damaged"};
    if (result != PieceResult::complete) continue;
    std::string problem;
    if (!decodeLevelPayload(assembly.bytes, index, bytes, problem)) throw OnlineStop{problem};
    ++r.round;
    s.lastLevel = index;
    return !bytes.empty();
  }
  throw OnlineStop{"The host sent no level for 30 seconds"};
}

OnlineMatchStart hostMatchStart(const Game& game, const OnlineSession& s) {
  OnlineMatchStart start{};
  start.header = replayHeaderOf(game);
  const OnlineMenuState menu = hostMenuState(game, s);
  for (int p = 0; p < 3; ++p) {
    std::memcpy(start.header.options.playerNames[p], menu.names[p], playerNameBytes);
    start.header.options.playerKinds[p] = s.slots.kinds[p];
    start.machine[p] = s.slots.machine[p];
    start.kinds[p] = s.slots.kinds[p];
  }
  // Read at each start, as the other settings a match uses.
  start.inputDelay =
      static_cast<std::uint8_t>(platform::peekPreferencesFile(platform::preferencesFileName).netInputDelay);
  return start;
}

RollbackSettings onlineRollbackSettings(const OnlineMatchStart& start) {
  return RollbackSettings{start.inputDelay, defaultRollbackWindow, defaultChecksumEvery};
}

void playOnlineMatch(Game& game, OnlineSession& s, const OnlineMatchStart& start, std::string& message) {
  OwnRecord own;
  keepOwn(game, own);
  auto live = std::make_unique<LiveFeed>();
  makeLiveFeed(*live);
  SentLevels sent{&s, 0, {}};
  sent.source = LevelSource{sendLevel, &sent};
  ReceivedLevels received{&s, 0, {}};
  received.source = LevelSource{receivedLevel, &received};
  if (s.role == OnlineRole::host) {
    std::vector<std::uint8_t> bytes;
    encodeMatchStart(start, bytes);
    for (int m = 1; m < onlineMachines; ++m)
      if (s.slots.connected[m])
        sendSessionPieces(s.link, m, SessionKind::matchStart, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    live->feed.levels = &sent.source;
  } else {
    live->feed.levels = &received.source;
  }
  takeRecordedMatch(game, start.header);
  for (int p = 0; p < 3; ++p) game.options.playerKinds[p] = start.kinds[p];
  auto input = std::make_unique<OnlineInput>();
  setUpInput(*input, game, s, start, own.config, *live);
  try {
    playMatch(game, live->feed);
    if (input->round->outcome == OnlineOutcome::hostLost) message = "The host left";
  } catch (const OnlineStop& stop) {
    message = stop.text;
    // Stopped inside a round: the keyboard and the music as after one.
    restoreKeyboard();
    if (musicPlayer().module != 0) stopMusic(musicPlayer());
    if (input->roundRunning) endOnlineRound(*input->round);
  }
  takeBackOwn(game, own);
}
