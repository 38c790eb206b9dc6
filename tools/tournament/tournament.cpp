// Headless matches between computer players, for judging their strength.
//
//   tournament --players KIND,KIND[,KIND] [--matches N] [--seed S] [--minutes M] [--game DIR]
//
// KIND is random (presses random combinations of its keys, changing every few
// frames), easy, normal or hard; two or three kinds give the number of players.
// Each match is one round on a level drawn from the game directory's LEVELS,
// weapons and boxes on, M minutes (3 unless told). Prints the share of the held
// time per slot on every level, then one line per slot: "slot N KIND share P",
// P that slot's share of all held time in percent. A bad argument is named on
// one line and ends the run with exit code 2.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "levels/level_list.h"
#include "platform/headless/headless.h"

namespace {

enum class Kind { random, easy, normal, hard };
const char* const kindNames[] = {"random", "easy", "normal", "hard"};

constexpr std::uint8_t playerKeys[maxPlayers][5] = {
    {0x1E, 0x20, 0x11, 0x1F, 0x10}, {0x24, 0x26, 0x17, 0x25, 0x16}, {0x4B, 0x4D, 0x48, 0x50, 0x1C}};

struct Options {
  std::vector<Kind> kinds;
  long matches = 300;
  std::uint32_t seed = 1;
  long minutes = 3;
  std::string game = ZORB_GAME_DIR;
};

[[noreturn]] void badArgument(const std::string& what) {
  std::printf("tournament: bad argument: %s\n", what.c_str());
  std::exit(2);
}

bool parseNumber(const std::string& text, long low, long high, long& out) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  out = std::strtol(text.c_str(), nullptr, 10);
  return out >= low && out <= high;
}

bool parseKinds(const std::string& text, std::vector<Kind>& kinds) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string word = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int k = 0;
    while (k < 4 && word != kindNames[k]) ++k;
    if (k == 4) return false;
    kinds.push_back(static_cast<Kind>(k));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return kinds.size() == 2 || kinds.size() == 3;
}

Options parseArguments(int argc, char** argv) {
  Options o;
  bool players = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a != "--players" && a != "--matches" && a != "--seed" && a != "--minutes" && a != "--game") badArgument(a);
    if (i + 1 >= argc) badArgument(a + " (no value)");
    const std::string v = argv[++i];
    long n = 0;
    if (a == "--players") {
      o.kinds.clear();
      if (!parseKinds(v, o.kinds)) badArgument("--players " + v);
      players = true;
    } else if (a == "--matches") {
      if (!parseNumber(v, 1, 100000000, n)) badArgument("--matches " + v);
      o.matches = n;
    } else if (a == "--seed") {
      if (!parseNumber(v, 0, 999999999, n)) badArgument("--seed " + v);
      o.seed = static_cast<std::uint32_t>(n);
    } else if (a == "--minutes") {
      if (!parseNumber(v, 1, 99, n)) badArgument("--minutes " + v);
      o.minutes = n;
    } else {
      o.game = v;
    }
  }
  if (!players) badArgument("--players missing");
  return o;
}

struct Tally {
  long matches = 0;
  double held[maxPlayers] = {0, 0, 0};
};

void printShares(const char* name, const Tally& t, int players) {
  double total = 0;
  for (int p = 0; p < players; ++p) total += t.held[p];
  std::printf("%-9s %6ld", name, t.matches);
  for (int p = 0; p < players; ++p) std::printf(" %7.1f", total > 0 ? 100.0 * t.held[p] / total : 0.0);
  std::printf("\n");
}

// A random presser: each key down with a chance of one in four, drawn anew
// every 3 to 10 frames.
struct RandomPresser {
  std::uint32_t dice;
  std::int32_t next;
  std::uint8_t keys;
};

std::uint8_t pressRandomly(RandomPresser& r, std::int32_t frame) {
  if (frame >= r.next) {
    r.dice = r.dice * 1664525u + 1013904223u;
    r.keys = 0;
    for (int k = 0; k < 5; ++k)
      if (((r.dice >> (20 + 2 * k)) & 3) == 0) r.keys |= static_cast<std::uint8_t>(1u << k);
    r.next = frame + 3 + static_cast<std::int32_t>((r.dice >> 8) % 8);
  }
  return r.keys;
}

// The source of a match's frame input: no keyboard, only the random pressers;
// the computer players come after it, as in the game.
struct RandomSource {
  const Options* options;
  const RoundState* state;
  RandomPresser pressers[maxPlayers];
};

void pressRandomKeys(void* context, InputMoment moment, FrameInput& input) {
  if (!isRoundSample(moment)) return;
  RandomSource& source = *static_cast<RandomSource*>(context);
  const RoundState& state = *source.state;
  for (int k = 0; k < frameInputKeys; ++k) input.down[k] = 0;
  for (int p = 0; p < state.setup.numPlayers; ++p) {
    if (source.options->kinds[static_cast<std::size_t>(p)] != Kind::random) continue;
    const std::uint8_t held = pressRandomly(source.pressers[p], state.frame);
    const std::uint8_t mine = pressableKeys(state.setup, p);
    for (int k = 0; k < 5; ++k)
      if (mine & (1u << k)) input.down[state.setup.keys[p][k]] = (held >> k) & 1u;
  }
}

} // namespace

int main(int argc, char** argv) {
  const Options o = parseArguments(argc, argv);
  if (chdir(o.game.c_str()) != 0) badArgument("--game " + o.game + " (no such directory)");
  headless::reset();
  auto levels = std::make_unique<LevelList>();
  buildLevelList(*levels);
  if (levels->count == 0) badArgument("--game " + o.game + " (no levels in LEVELS)");

  const int players = static_cast<int>(o.kinds.size());
  auto computers = std::make_unique<ComputerPlayers>();
  for (int p = 0; p < players; ++p) {
    const Kind k = o.kinds[p];
    setComputerPlayer(*computers, p, k != Kind::random,
                      k == Kind::easy ? Skill::easy : (k == Kind::normal ? Skill::normal : Skill::hard));
  }
  RoundSetup setup{};
  setup.numPlayers = static_cast<std::uint8_t>(players);
  setup.weapons = true;
  setup.boxesOn = true;
  setup.roundMinutes = static_cast<std::int32_t>(o.minutes);
  setup.hurry = true;
  std::memcpy(setup.keys, playerKeys, sizeof playerKeys);

  std::vector<Tally> perLevel(static_cast<std::size_t>(levels->count));
  Tally all;
  auto state = std::make_unique<RoundState>();
  RoundScreen screen = programRoundScreen();
  RandomSource source{&o, state.get(), {}};
  ComputerStage stage{computers.get(), state.get()};
  InputPath path{};
  path.source = InputStage{pressRandomKeys, &source};
  path.players = computerPlayersStage(stage);
  screen.input = &path;
  std::uint32_t levelDice = o.seed * 2246822519u + 374761393u;
  for (long m = 0; m < o.matches; ++m) {
    levelDice = levelDice * 1664525u + 1013904223u;
    const std::int32_t level = static_cast<std::int32_t>((levelDice >> 8) % static_cast<std::uint32_t>(levels->count));
    const std::uint32_t matchSeed = o.seed * 1000003u + static_cast<std::uint32_t>(m);
    setRandomSeed(matchSeed);
    if (buildRound(listedLevel(*levels, level), setup, *state) != StartResult::ok) {
      std::printf("tournament: level %s has no room for %d UFOs; skipped\n", levels->entries[level].name, players);
      continue;
    }
    startComputerRound(*computers, *state, matchSeed, 0);
    for (int p = 0; p < maxPlayers; ++p)
      source.pressers[p] = RandomPresser{matchSeed * 31u + static_cast<std::uint32_t>(p) * 7919u, 0, 0};
    clearKeyTable();
    runRound(*state, screen);
    Tally& t = perLevel[static_cast<std::size_t>(level)];
    ++t.matches;
    ++all.matches;
    for (int p = 0; p < players; ++p) {
      t.held[p] += state->ufos[p].heldFrames;
      all.held[p] += state->ufos[p].heldFrames;
    }
  }

  std::printf("%-9s %6s", "level", "rounds");
  for (int p = 0; p < players; ++p) std::printf(" %7s", ("slot " + std::to_string(p + 1)).c_str());
  std::printf("\n");
  for (int l = 0; l < levels->count; ++l)
    if (perLevel[static_cast<std::size_t>(l)].matches > 0)
      printShares(levels->entries[l].name, perLevel[static_cast<std::size_t>(l)], players);
  printShares("all", all, players);
  double total = 0;
  for (int p = 0; p < players; ++p) total += all.held[p];
  for (int p = 0; p < players; ++p)
    std::printf("slot %d %s share %.1f\n", p + 1, kindNames[static_cast<int>(o.kinds[p])],
                total > 0 ? 100.0 * all.held[p] / total : 0.0);
  return 0;
}
