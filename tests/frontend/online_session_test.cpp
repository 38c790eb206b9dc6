// The game's side of an online session on the headless machine, with the
// link in memory: the host's input delay reaches the joiners' rounds, a
// joiner's menu shows the host's and takes no clicks but "Exit game", and a
// joiner that leaves mid-round is named on the host's status line while the
// round goes on.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/graphics.h"
#include "assets/sound_effects.h"
#include "frontend/game.h"
#include "frontend/main_menu.h"
#include "frontend/online_match.h"
#include "frontend/online_session.h"
#include "frontend/player_kinds.h"
#include "frontend/program_runner.h"
#include "input/mouse.h"
#include "online/memory_pair.h"
#include "platform/display.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

constexpr std::uint8_t escScan = 0x01;

// Writes ZORBPREF.TXT with the one line.
void writePreferences(const std::string& line) {
  const std::vector<unsigned char> bytes(line.begin(), line.end());
  writeHostFile("ZORBPREF.TXT", bytes);
}

class OnlineSessionRun : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    resetPictures();
    writeFixtureGame({{"A.LVL", true, ""}, {"B.LVL", true, ""}, {"C.LVL", true, ""}});
    writeConfigFile(defaultGameConfig());
  }
  void TearDown() override {
    freeSoundEffects();
    headless::reset();
  }

  // What the program loads before its menu, without the loading screen.
  void load(Game& game) {
    ASSERT_NE(resetMouse(), 0);
    platform::setGraphicsMode();
    loadFont("DATA\\FONT5.FNT");
    loadTileGraphics(pictures().graphics);
    loadSoundEffects();
    setMouseRange(0, 0, 639, 199);
    ASSERT_TRUE(readGameConfigForGame(game.config));
    takeMatchOptions(game.config, game.options);
    loadPlayerKinds(game.options);
    buildLevelList(game.levels);
    buildMusicList(game.music);
    ASSERT_EQ(game.levels.count, 3);
  }

  // The host's session with the joiner's machine 1 admitted and seated.
  void hostWithJoiner(const Game& host, OnlineSession& s, platform::NetLink link) {
    s.role = OnlineRole::host;
    s.open = true;
    s.link = link;
    s.slots = firstSlotChoice(host.options.playerKinds);
    s.slots.connected[1] = true;
    seatMachine(s.slots, 1, host.options.playerCount);
    std::strcpy(s.machineNames[0], "Host");
    std::strcpy(s.machineNames[1], "Joiner");
  }

  TempDirScope dir;
  MemoryPair pair;
};

// The joiner's rollback takes the delay the host's settings file names,
// through the match start's bytes; without the line it is the default.
TEST_F(OnlineSessionRun, TheHostsInputDelayReachesTheJoinersRounds) {
  auto host = std::make_unique<Game>();
  load(*host);
  auto session = std::make_unique<OnlineSession>();
  hostWithJoiner(*host, *session, MemoryPair::linkOf(pair.host));
  const struct {
    const char* line;
    int delay;
  } cases[] = {{"netinputdelay = 0\n", 0}, {"netinputdelay = 3\n", 3}, {"netinputdelay = 1\n", 1}, {"", 2}};
  for (const auto& c : cases) {
    writePreferences(c.line);
    std::vector<std::uint8_t> bytes;
    encodeMatchStart(hostMatchStart(*host, *session), bytes);
    OnlineMatchStart joiner;
    std::string problem;
    ASSERT_TRUE(decodeMatchStart(bytes.data(), bytes.size(), joiner, problem)) << problem;
    EXPECT_EQ(onlineRollbackSettings(joiner).inputDelay, c.delay) << c.line;
  }
}

// The joiner is shown the host's menu, and its clicks on every field, the
// list and "Start game" change neither its options nor the host's nor the
// screen; "Exit game" still leaves.
TEST_F(OnlineSessionRun, AJoinersMenuShowsTheHostsAndTakesOnlyExit) {
  auto host = std::make_unique<Game>();
  load(*host);
  host->options.playerCount = 3;
  host->options.weaponsOn = !host->options.weaponsOn;
  host->options.roundMinutes = 7;
  host->levels.entries[1].selected = true;
  auto hostSession = std::make_unique<OnlineSession>();
  hostWithJoiner(*host, *hostSession, MemoryPair::linkOf(pair.host));

  auto joiner = std::make_unique<Game>();
  load(*joiner);
  const MatchOptions own = joiner->options;
  ASSERT_EQ(own.playerCount, 2);
  auto s = std::make_unique<OnlineSession>();
  s->role = OnlineRole::join;
  s->open = s->joined = true;
  s->join.stage = JoinStage::admitted;
  s->join.slot = 1;
  s->link = MemoryPair::linkOf(pair.joiner);
  joiner->online = s.get();

  // The host's menu, as its session sends it when it changes.
  auto sendHostMenu = [&] {
    std::vector<std::uint8_t> bytes;
    encodeMenuState(hostMenuState(*host, *hostSession), bytes);
    SessionPacket packet{};
    packet.kind = SessionKind::menu;
    packet.bytes = bytes.data();
    packet.size = static_cast<std::int32_t>(bytes.size());
    std::uint8_t out[platform::netPacketBytes];
    memorySend(&pair.host, 1, platform::reliableChannel, out, encodeSessionPacket(packet, out));
  };
  sendHostMenu();
  const int clicks[][2] = {{46, 45}, {48, 81},  {62, 81},  {38, 90},  {52, 90},  {20, 63},   {80, 54},
                           {80, 99}, {260, 60}, {260, 67}, {220, 88}, {220, 98}, {305, 185}, {150, 166}};
  std::uint32_t at = 1500;
  for (const auto& c : clicks) clickAt(at += 100, c[0], c[1]);
  constexpr std::uint32_t changeAt = 4000, lookAt = 4500;
  clickAt(5000, 150, 154); // Exit game
  std::unique_ptr<FrameBuffer> seen;
  bool changed = false;
  headless::setRetraceObserver([&] {
    if (!changed && headless::nowMs() >= changeAt) {
      changed = true;
      host->options.boxesOn = !host->options.boxesOn; // the host works its menu meanwhile
      sendHostMenu();
    }
    if (seen == nullptr && headless::nowMs() >= lookAt) seen = screenCopy();
  });
  EXPECT_EQ(runMainMenu(*joiner), MenuResult::leave);
  headless::setRetraceObserver(nullptr);

  EXPECT_EQ(joiner->options.playerCount, own.playerCount);
  EXPECT_EQ(joiner->options.weaponsOn, own.weaponsOn);
  EXPECT_EQ(joiner->options.boxesOn, own.boxesOn);
  EXPECT_EQ(joiner->options.roundMinutes, own.roundMinutes);
  EXPECT_EQ(std::memcmp(joiner->options.playerKinds, own.playerKinds, sizeof own.playerKinds), 0);
  for (int i = 0; i < joiner->levels.count; ++i) EXPECT_FALSE(joiner->levels.entries[i].selected) << i;
  EXPECT_TRUE(pair.host.inbox.empty()) << "the joiner's clicks sent nothing";

  ASSERT_NE(seen, nullptr);
  const FrameBuffer& fb = *seen;
  auto lit = [&](int x, int y, const char* text, bool on) {
    return showsOutlined(fb, x, y, text, on ? 11 : 1, on ? 1 : 7);
  };
  EXPECT_TRUE(lit(53, 43, "3", true) && lit(44, 43, "2", false)) << "the host's three players";
  EXPECT_TRUE(lit(44, 79, "ON", host->options.weaponsOn) && lit(58, 79, "OFF", !host->options.weaponsOn));
  EXPECT_TRUE(lit(34, 88, "ON", host->options.boxesOn) && lit(48, 88, "OFF", !host->options.boxesOn))
      << "the host's change came through";
  EXPECT_TRUE(showsOutlined(fb, 69, 52, "Host", 1, 7));
  EXPECT_TRUE(showsOutlined(fb, 69, 61, "Joiner", 1, 7));
  EXPECT_TRUE(showsOutlined(fb, 68, 97, "7", 1, 7));
  EXPECT_TRUE(showsOutlined(fb, 251, 58, "A", 1, 7) && showsOutlined(fb, 251, 65, "B", 9, 7)) << "the host's selection";
  EXPECT_TRUE(showsOutlined(fb, 2, 192, "You play Player2 - the host starts", 1, 7));
}

// The host's link to a joiner that vanishes once the host's round is past
// the given frame: the disconnect ENet reports for a peer that stops answering.
struct VanishingJoiner {
  MemoryEnd* end;
  const RoundState* round;
  std::int32_t atFrame;
  bool gone;
};

bool vanishingPoll(void* context, platform::NetEvent& event) {
  VanishingJoiner& v = *static_cast<VanishingJoiner*>(context);
  if (!v.gone && v.round->frame >= v.atFrame) {
    v.gone = true;
    event = platform::NetEvent{};
    event.kind = platform::NetEventKind::disconnected;
    event.peer = 1;
    return true;
  }
  return memoryPoll(v.end, event);
}
bool vanishingSend(void* context, std::int32_t peer, std::uint8_t channel, const std::uint8_t* bytes,
                   std::int32_t size) {
  VanishingJoiner& v = *static_cast<VanishingJoiner*>(context);
  return !v.gone && memorySend(v.end, peer, channel, bytes, size);
}
void vanishingDisconnect(void*, std::int32_t) {}

// The host's round waits for the silent joiner, then goes on without it once
// it is gone, with the joiner named right of the clock.
TEST_F(OnlineSessionRun, AJoinerLeavingMidRoundIsNamedOnTheHostsStatusLine) {
  auto host = std::make_unique<Game>();
  load(*host);
  constexpr std::int32_t dropFrame = 35, lookFrame = dropFrame + 140;
  VanishingJoiner joiner{&pair.host, &host->round, dropFrame, false};
  auto s = std::make_unique<OnlineSession>();
  hostWithJoiner(*host, *s, platform::NetLink{vanishingSend, vanishingPoll, vanishingDisconnect, &joiner, nullptr});

  std::unique_ptr<FrameBuffer> seen;
  headless::setRetraceObserver([&] {
    if (seen == nullptr && joiner.gone && host->round.frame >= lookFrame) seen = screenCopy();
  });
  headless::keyPress(20000, escScan); // ends the round, then a key for the table
  headless::consoleKey(25000, ' ');
  headless::consoleKey(30000, ' ');
  std::string message;
  playOnlineMatch(*host, *s, hostMatchStart(*host, *s), message);
  headless::setRetraceObserver(nullptr);

  EXPECT_EQ(message, "");
  ASSERT_TRUE(joiner.gone);
  ASSERT_NE(seen, nullptr) << "the round went on without the joiner";
  EXPECT_TRUE(showsText(*seen, 180, 1, "Joiner left", 15));
  EXPECT_FALSE(s->slots.connected[1]);
}

} // namespace
