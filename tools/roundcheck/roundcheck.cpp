// Plays seeded rounds on the headless backend and prints, after each, a
// checksum of the whole RoundState, of every frame's state on the way, of the
// back buffer, and the generator's state: two builds that print the same lines
// played the same. Rounds go over every shipped level in turn with 3 or 2
// players, weapons and boxes on, one hidden mode or none, random keys through
// the keyboard handler's rule, and the explosion (which draws too); each pass
// over the levels gives each level the other player count and the next mode.
//
//   roundcheck [--rounds N] [--seed S] [--minutes M] [--game DIR] [--trace]
//
// Output: one line per round, "round I LEVEL players P frames F exploder X
// state H frames H picture H seed S"; --trace adds a line per frame before it
// ("frame F state H seed S ufo X Y DX DY ..."), to find the first that differs.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "arena/bomb.h"
#include "arena/explosion.h"
#include "arena/round_builder.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "arena/status_line.h"
#include "arena/ufo_looks.h"
#include "assets/data_error.h"
#include "assets/graphics.h"
#include "assets/sound_effects.h"
#include "base/random.h"
#include "base/round_state.h"
#include "input/key_table.h"
#include "levels/level_list.h"
#include "platform/headless/headless.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

struct Options {
  int rounds = 12;
  std::uint32_t seed = 1;
  int minutes = 1;
  std::string game = ZORB_GAME_DIR;
  bool trace = false;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "roundcheck: %s\nusage: roundcheck [--rounds N] [--seed S] [--minutes M] [--game DIR]\n", why);
  std::exit(2);
}

Options parseArguments(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trace") {
      o.trace = true;
      continue;
    }
    if (i + 1 >= argc) usage("missing value");
    const char* v = argv[++i];
    if (a == "--rounds")
      o.rounds = std::atoi(v);
    else if (a == "--seed")
      o.seed = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
    else if (a == "--minutes")
      o.minutes = std::atoi(v);
    else if (a == "--game")
      o.game = v;
    else
      usage("unknown argument");
  }
  if (o.rounds < 1 || o.minutes < 1 || o.minutes > 9) usage("--rounds wants at least 1, --minutes 1..9");
  return o;
}

// FNV-1a over the value bits of each field (never padding): the same on every
// machine with 32-bit ints and IEEE floats, whatever the record's layout.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(const T& v) {
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (std::is_same_v<T, bool>) {
      const std::uint8_t b = v ? 1 : 0;
      bytes(&b, 1);
    } else {
      // Little-endian order of the value's bits, independent of the host's order.
      std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>, std::int32_t, T>> u;
      static_assert(sizeof u == sizeof v);
      std::memcpy(&u, &v, sizeof u);
      for (std::size_t i = 0; i < sizeof u; ++i) {
        const auto b = static_cast<std::uint8_t>(u >> (8 * i));
        bytes(&b, 1);
      }
    }
  }
  template <typename T, std::size_t N>
  void add(const T (&a)[N]) {
    for (const T& v : a) add(v);
  }
};

void addSpot(Hash& h, const TileSpot& s) {
  h.add(s.col);
  h.add(s.row);
}

void addSetup(Hash& h, const RoundSetup& s) {
  h.add(s.numPlayers);
  h.add(s.weapons);
  h.add(s.boxesOn);
  h.add(s.roundMinutes);
  h.add(s.hurry);
  h.add(s.machinegun);
  h.add(s.showRedThing);
  h.add(s.lotsOfBoxes);
  h.add(s.statistics);
  for (const auto& keys : s.keys) h.add(keys);
}

void addUfo(Hash& h, const UfoState& u) {
  for (float v : {u.x, u.y, u.dx, u.dy, u.prevX, u.prevY, u.nextX, u.nextY, u.speedThrust}) h.add(v);
  h.add(u.keys);
  h.add(u.aimX);
  h.add(u.aimY);
  for (std::int32_t v : {u.fireCooldown, u.teleportCooldown, u.stealthTimer, u.drunkTimer, u.speedTimer, u.heldFrames})
    h.add(v);
  h.add(u.fireLatch);
  h.add(u.rotatePicker);
}

std::uint64_t stateChecksum(const RoundState& s) {
  Hash h;
  h.add(s.map.tiles);
  for (const UfoState& u : s.ufos) addUfo(h, u);
  for (const Shot& t : s.shots) {
    h.add(t.kind);
    h.add(t.life);
    for (float v : {t.x, t.y, t.dx, t.dy, t.prevX, t.prevY, t.nextX, t.nextY}) h.add(v);
  }
  for (const Box& b : s.boxes) {
    h.add(b.kind);
    h.add(b.col);
    h.add(b.row);
  }
  for (const Teleporter& t : s.teleporters) {
    h.add(t.kind);
    h.add(t.col);
    h.add(t.row);
  }
  for (const TileSpot& spot : s.teleportTargets.spots) addSpot(h, spot);
  h.add(s.teleportTargets.count);
  for (const TileSpot& spot : s.boxSpots.spots) addSpot(h, spot);
  h.add(s.boxSpots.count);
  addSetup(h, s.setup);
  for (std::int32_t v : {s.frame, s.bombCountdown, s.totalHeldFrames, s.boxCount, s.boxCountdown, s.teleporterCount,
                         s.pairedCount, s.teleporterTick, s.rotateTimer, s.wobbleTimer, s.wobblePhase})
    h.add(v);
  h.add(s.bombState);
  h.add(s.bombPassed);
  for (float v : {s.drunkPeriodX, s.drunkDivisorX, s.drunkPeriodY, s.drunkDivisorY}) h.add(v);
  h.add(s.boxOdds);
  h.add(s.pauseLatch);
  h.add(s.pauseEndedOnEsc);
  return h.h;
}

RoundScreen& programRoundScreenRef() {
  static RoundScreen screen = programRoundScreen();
  return screen;
}

// The default keys of the three players: left, right, up, down, fire.
constexpr std::uint8_t playerKeys[maxPlayers][5] = {
    {0x1E, 0x20, 0x11, 0x1F, 0x10}, {0x24, 0x26, 0x17, 0x25, 0x16}, {0x4B, 0x4D, 0x48, 0x50, 0x1C}};

bool isGrey(std::uint8_t code) { return code == 0x48 || code == 0x50 || code == 0x4B || code == 0x4D; }

// The keys' own dice, apart from the game's generator.
std::uint32_t rollDice(std::uint32_t& dice) {
  dice = dice * 1664525u + 1013904223u;
  return dice >> 8;
}

RoundSetup roundSetup(int turn, int players, int minutes) {
  RoundSetup setup{};
  setup.numPlayers = static_cast<std::uint8_t>(players);
  setup.weapons = true;
  setup.boxesOn = true;
  setup.roundMinutes = minutes;
  // One hidden mode per round in turn, and rounds without any.
  setup.machinegun = turn % 4 == 1;
  setup.lotsOfBoxes = turn % 4 == 2;
  setup.showRedThing = turn % 4 == 3;
  std::memcpy(setup.keys, playerKeys, sizeof playerKeys);
  return setup;
}

void traceFrame(const RoundState& s) {
  std::printf("frame %d state %016llx seed %08x ufo", s.frame, static_cast<unsigned long long>(stateChecksum(s)),
              static_cast<unsigned>(randomSeed()));
  for (int p = 0; p < s.setup.numPlayers; ++p) {
    const UfoState& u = s.ufos[p];
    std::printf(" %a %a %a %a", u.x, u.y, u.dx, u.dy);
  }
  std::printf("\n");
}

void playRound(const Options& o, const LevelList& levels, int round, std::uint32_t& dice) {
  const int level = round % levels.count;
  // Each pass over the levels shifts the player count and the mode by one.
  const int turn = round + round / levels.count;
  const int players = turn % 2 == 0 ? 3 : 2;
  auto s = std::make_unique<RoundState>();
  if (buildRound(listedLevel(levels, level), roundSetup(turn, players, o.minutes), *s) != StartResult::ok) {
    std::printf("round %d %s players %d: no room\n", round + 1, levels.entries[level].name, players);
    return;
  }
  RoundScreen& screen = programRoundScreenRef();
  drawArenaTiles(screen.back, screen.graphics.tiles, *s, false);
  drawRoundUfos(screen.back, screen.graphics.ufos, *s);
  drawTeleporters(screen.back, screen.graphics.tiles, *s);
  drawClock(*s, screen);
  showBackBuffer(screen.back);

  clearKeyTable();
  installKeyboard();
  bool held[maxPlayers][5] = {};
  Hash frames;
  while (!roundOver(*s)) {
    if (rollDice(dice) % 3 == 0) {
      const std::uint32_t roll = rollDice(dice);
      const int p = static_cast<int>(roll % static_cast<std::uint32_t>(players));
      const int k = static_cast<int>((roll / 4) % 5);
      held[p][k] = !held[p][k];
      const std::uint8_t code = playerKeys[p][k];
      if (isGrey(code)) handleKeyByte(keyTable(), 0xE0);
      handleKeyByte(keyTable(), static_cast<std::uint8_t>(held[p][k] ? code : code | 0x80));
    }
    runFrame(*s, screen);
    frames.add(stateChecksum(*s));
    frames.add(randomSeed());
    if (o.trace) traceFrame(*s);
  }
  restoreKeyboard();
  const int blown = exploder(*s);
  explodeArena(*s, screen);
  Hash picture;
  picture.bytes(screen.back.pixels, sizeof screen.back.pixels);
  std::printf("round %d %s players %d frames %d exploder %d state %016llx frames %016llx picture %016llx seed %08x\n",
              round + 1, levels.entries[level].name, players, s->frame, blown,
              static_cast<unsigned long long>(stateChecksum(*s)), static_cast<unsigned long long>(frames.h),
              static_cast<unsigned long long>(picture.h), static_cast<unsigned>(randomSeed()));
}

} // namespace

int main(int argc, char** argv) {
  const Options o = parseArguments(argc, argv);
  if (chdir(o.game.c_str()) != 0) usage(("no game directory " + o.game).c_str());
  headless::reset();
  setRandomSeed(o.seed);
  try {
    readMenuScreen(pictures().back, pictures().palette);
    loadTileGraphics(pictures().graphics);
    loadFont("DATA\\FONT5.FNT");
  } catch (const DataFileError& e) {
    usage(e.what());
  }
  loadSoundEffects();
  auto levels = std::make_unique<LevelList>();
  buildLevelList(*levels);
  if (levels->count == 0) usage("no levels in the game directory");
  std::uint32_t dice = o.seed;
  for (int round = 0; round < o.rounds; ++round) playRound(o, *levels, round, dice);
  freeSoundEffects();
  return 0;
}
