// The computer players as the rules see them: keys in the key table, frame by
// frame, on the shipped levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/computer_keys.h"
#include "ai/computer_player.h"
#include "arena/round_builder.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "base/random.h"
#include "input/frame_input.h"
#include "input/key_table.h"
#include "platform/headless/headless.h"
#include "support/file_bytes.h"

namespace {

// One row per player. The column is also the key's bit number in the pressableKeys masks: column 0
// is left, column 2 is up and column 4 is fire.
constexpr std::uint8_t playerKeys[maxPlayers][5] = {
    {0x1E, 0x20, 0x11, 0x1F, 0x10}, {0x24, 0x26, 0x17, 0x25, 0x16}, {0x4B, 0x4D, 0x48, 0x50, 0x1C}};

// Sorted because a directory is listed in no fixed order, while the tests pick a level, its seed
// and its skills by index. Without the directory the list is empty, and the tests that need levels
// skip themselves.
std::vector<std::filesystem::path> shippedLevels() {
  std::vector<std::filesystem::path> found;
  const std::filesystem::path dir = std::filesystem::path(ZORB_GAME_DIR) / "LEVELS";
  if (!std::filesystem::is_directory(dir)) return found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// Copies the keys of all three players even for a round of two, so a test can check that an absent
// player's keys do not count.
RoundSetup setupFor(int players, bool weapons, bool boxes) {
  RoundSetup setup{};
  setup.numPlayers = static_cast<std::uint8_t>(players);
  setup.weapons = weapons;
  setup.boxesOn = boxes;
  setup.lotsOfBoxes = boxes; // a box every second, so that boxes come into play at all
  setup.roundMinutes = 1;
  setup.hurry = true;
  std::memcpy(setup.keys, playerKeys, sizeof playerKeys);
  return setup;
}

// Plays rounds in which the computers' only visible output is the key table. A test calls build,
// then frame once per pass, and reads the keys or the UFOs in between. One test may build several
// rounds on the same objects, so build sets again whatever an earlier round could have left
// behind.
class ComputerPlayers_ : public ::testing::Test {
protected:
  void SetUp() override {
    headless::reset();
    clearKeyTable();
    computers = std::make_unique<ComputerPlayers>();
    state = std::make_unique<RoundState>();
  }
  // The key table belongs to the whole program, not to the fixture, so keys still held at the end
  // would otherwise reach the next test.
  void TearDown() override { clearKeyTable(); }

  // Builds a round on the level bytes (an empty arena without them) with every
  // player of it a computer of the given skills.
  void build(const std::vector<std::uint8_t>& level, const RoundSetup& setup, std::uint32_t seed,
             const Skill skills[maxPlayers]) {
    // Seeded before the round is built, so that whatever the build draws at random repeats with
    // the seed. The computers receive the same seed separately below.
    setRandomSeed(seed);
    const RoundLevel where = level.empty() ? emptyArena() : levelFileBytes(level.data(), level.size());
    ASSERT_EQ(buildRound(where, setup, *state), StartResult::ok);
    // Players beyond numPlayers are switched off explicitly, since a three-player round may have
    // been built on this object before.
    for (int p = 0; p < maxPlayers; ++p) setComputerPlayer(*computers, p, p < setup.numPlayers, skills[p]);
    startComputerRound(*computers, *state, seed, 0);
    state->frame = 0;
    state->totalHeldFrames = 0;
    // As the game has it: the computers in the players stage of the input
    // path, sampled before the first pass and after every presented frame.
    path = InputPath{};
    // The stage holds plain pointers into the fixture, and the screen points at the path, so all
    // of them are members that live as long as the test.
    stage = ComputerStage{computers.get(), state.get()};
    path.players = computerPlayersStage(stage);
    screen.input = &path;
    sampleRoundInput(path);
  }

  void frame() { runFrame(*state, screen); }

  std::unique_ptr<ComputerPlayers> computers;
  std::unique_ptr<RoundState> state;
  InputPath path{};
  ComputerStage stage{};
  RoundScreen screen = programRoundScreen();
};

const Skill mixed[maxPlayers] = {Skill::hard, Skill::normal, Skill::easy};

// For each case, collects the keys the computers may press and then checks the whole key table
// before every frame, which also covers the sample build takes ahead of the first one.
TEST_F(ComputerPlayers_, PressOnlyTheirOwnKeysAndNeverOneSharedOrEscOrPause) {
  struct Case {
    const char* what;
    int players;
    std::uint8_t player2Fire, player3Up; // bound keys made to clash
  };
  const Case cases[] = {
      {"own keys only", 3, 0x16, 0x48},
      {"player 2's fire is player 1's left", 3, 0x1E, 0x48},
      {"player 3's up is Esc", 3, 0x16, 0x01},
      {"player 3's up is P", 3, 0x16, 0x19},
      {"two players: player 3's keys are nobody's", 2, 0x16, 0x11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoundSetup setup = setupFor(c.players, true, true);
    setup.keys[1][4] = c.player2Fire;
    setup.keys[2][2] = c.player3Up;
    build({}, setup, 7, mixed);
    // The allowed keys come from pressableKeys itself, so the frame loop alone would accept a mask
    // that is too wide. The expectations after it therefore check the clashing keys directly: 0x10
    // is bit 4, fire, and 0x04 is bit 2, up.
    std::uint8_t allowed[128] = {};
    for (int p = 0; p < c.players; ++p)
      for (int k = 0; k < 5; ++k)
        if (pressableKeys(setup, p) & (1u << k)) allowed[setup.keys[p][k]] = 1;
    if (c.player2Fire == 0x1E) {
      EXPECT_FALSE(pressableKeys(setup, 1) & 0x10);
    }
    if (c.player3Up == 0x01 || c.player3Up == 0x19) {
      EXPECT_FALSE(pressableKeys(setup, 2) & 0x04);
    }
    // Player 3's up is bound to player 1's up here, yet player 1 keeps all five keys.
    if (c.players == 2) {
      EXPECT_EQ(pressableKeys(setup, 0), allKeys); // player 3 is not in the round
    }
    // Counts every held key once per frame. Without the check at the end, computers that press
    // nothing would pass the test.
    int pressed = 0;
    for (int f = 0; f < 1500 && !roundOver(*state); ++f) {
      for (int code = 0; code < 128; ++code) {
        if (!keyTable().down[code].load()) continue;
        ++pressed;
        ASSERT_TRUE(allowed[code]) << "frame " << f << " key " << code;
      }
      frame();
    }
    EXPECT_GT(pressed, 100);
  }
}

TEST_F(ComputerPlayers_, TheSameSeedGivesTheSameKeysFrameByFrame) {
  const std::vector<std::filesystem::path> levels = shippedLevels();
  if (levels.empty()) GTEST_SKIP() << "no LEVELS in " << ZORB_GAME_DIR;
  const std::vector<std::uint8_t> level = support::readFileBytes(levels[levels.size() / 2]);
  // Plays one round from a clean key table and returns three bytes per frame, one for each player
  // in order. Rounds of different length give vectors of different size, so they compare unequal
  // too.
  auto record = [&](std::uint32_t seed) {
    std::vector<std::uint8_t> keys;
    clearKeyTable();
    build(level, setupFor(3, true, true), seed, mixed);
    while (!roundOver(*state) && state->frame < 2100) {
      frame();
      for (int p = 0; p < 3; ++p) {
        std::uint8_t held = 0;
        // Packs the five keys into bits 0 to 4: left and fire held together give 1 + 16 = 17.
        for (int k = 0; k < 5; ++k) held |= static_cast<std::uint8_t>(keyTable().down[playerKeys[p][k]].load() << k);
        keys.push_back(held);
      }
    }
    return keys;
  };
  const std::vector<std::uint8_t> first = record(11);
  EXPECT_EQ(first, record(11));
  EXPECT_NE(first, record(12));
}

// Plays five variants of a round on each level and follows every computer's UFO with a reference
// point and the frame at which that point was last set. The limit of 1800 frames leaves room for
// more than two full stall periods.
TEST_F(ComputerPlayers_, NoStallOnAnyShippedLevel) {
  const std::vector<std::filesystem::path> levels = shippedLevels();
  if (levels.empty()) GTEST_SKIP() << "no LEVELS in " << ZORB_GAME_DIR;
  constexpr int stallFrames = 700; // ten seconds
  int rounds = 0;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const std::vector<std::uint8_t> level = support::readFileBytes(levels[l]);
    // Two and three computers, plain and with weapons and boxes; and two
    // computers beside a person who never moves (a carrier that never comes).
    for (int variant = 0; variant < 5; ++variant) {
      // Variants 0 and 1 have two players, plain and with extras; 2 and 3 repeat that with three;
      // 4 has three players, extras and an idle player 1.
      const int players = variant < 2 ? 2 : 3;
      const bool extras = variant % 2 == 1 || variant == 4;
      const bool passivePerson = variant == 4;
      {
        SCOPED_TRACE(levels[l].filename().string() + " players " + std::to_string(players) +
                     (extras ? " weapons and boxes" : " plain") + (passivePerson ? ", player 1 idle" : ""));
        // The skills rotate with the level index, so each round of three mixes all of them: level
        // 4 gives the values 1, 2 and 0.
        const Skill skills[maxPlayers] = {static_cast<Skill>(l % 3), static_cast<Skill>((l + 1) % 3),
                                          static_cast<Skill>((l + 2) % 3)};
        clearKeyTable();
        build(level, setupFor(players, extras, extras), static_cast<std::uint32_t>(100 + l), skills);
        // Must follow build, which makes every player of the round a computer.
        if (passivePerson) setComputerPlayer(*computers, 0, false, skills[0]);
        float sinceX[maxPlayers], sinceY[maxPlayers];
        int since[maxPlayers];
        for (int p = 0; p < players; ++p) {
          sinceX[p] = state->ufos[p].x;
          sinceY[p] = state->ufos[p].y;
          since[p] = 0;
        }
        while (!roundOver(*state) && state->frame < 1800) {
          frame();
          // The idle player is left out, since standing still is what it is there for.
          for (int p = passivePerson ? 1 : 0; p < players; ++p) {
            const UfoState& u = state->ufos[p];
            ASSERT_TRUE(std::isfinite(u.x) && std::isfinite(u.y));
            // A UFO stalls when it stays within a tile of one place for ten
            // seconds without carrying the bomb.
            const bool moved = std::fabs(u.x - sinceX[p]) > 8 || std::fabs(u.y - sinceY[p]) > 8;
            // The reference moves only on a real change of place or while the player carries the
            // bomb. From x = 100, a UFO at 108 still counts as staying and one at 108.5 as moved,
            // so slow drift adds up until it counts.
            if (moved || state->bombState == p + 1) {
              sinceX[p] = u.x;
              sinceY[p] = u.y;
              since[p] = state->frame;
            }
            // With the reference set at frame 200, frame 899 still passes and frame 900 fails.
            ASSERT_LT(state->frame - since[p], stallFrames) << "player " << p + 1 << " stalls at " << u.x << "," << u.y;
          }
        }
        ++rounds;
      }
    }
  }
  EXPECT_EQ(rounds, static_cast<int>(levels.size()) * 5);
}

} // namespace
