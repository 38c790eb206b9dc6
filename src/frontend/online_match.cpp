#include "frontend/online_match.h"

#include <cstring>
#include <memory>

#include "frontend/game.h"
#include "frontend/match.h"
#include "frontend/online_session.h"
#include "frontend/replay_playback.h"
#include "frontend/replay_recorder.h"
#include "input/key_table.h"
#include "levels/level_file.h"
#include "platform/wall_clock.h"
#include "sound/music_player.h"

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
// player-1 keys, the others' from the link, the console key waits agreed.
// It comes with the rollback layer; until then no round is played.
bool beginOnlineInput(Game&, OnlineSession&, const OnlineMatchStart&, LiveFeed&) { return false; }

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
  start.inputDelay = 2;
  return start;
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
  try {
    if (!beginOnlineInput(game, s, start, *live)) throw OnlineStop{"This build plays no online rounds"};
    playMatch(game, live->feed);
  } catch (const OnlineStop& stop) {
    message = stop.text;
    // Stopped inside a round: the keyboard and the music as after one.
    restoreKeyboard();
    if (musicPlayer().module != 0) stopMusic(musicPlayer());
  }
  takeBackOwn(game, own);
}
