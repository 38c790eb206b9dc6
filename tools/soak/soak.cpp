// Soak run on the headless backend: many whole matches with random keys, three
// players, weapons and boxes on, one hidden mode after the other, on every
// shipped level.
//
//   soak [--matches N] [--minutes M] [--seed S] [--game DIR]
//
// Each match is played twice over:
//  - through the whole program (runZorblatt): loading screen, menu clicks
//    (three players, weapons, boxes, round length 1, every level), the rounds
//    with random held keys and pauses, the tables, the standings, "Exit game";
//    the run must end by itself with exit code 0, the credits and the options
//    written back;
//  - round by round on every level with the round loop itself, key bytes fed
//    through the keyboard handler's rule, the round invariants checked after
//    every frame (the bomb's state, the held-time sum, every UFO and box inside
//    the grid), then the explosion.
// --minutes stops starting new matches after that much wall-clock time (0: no
// limit). Exit status 0 when every match held, 1 at the first broken one.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "arena/bomb.h"
#include "arena/explosion.h"
#include "arena/round_builder.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "arena/setup_round.h"
#include "arena/status_line.h"
#include "arena/ufo_looks.h"
#include "assets/game_config.h"
#include "assets/graphics.h"
#include "assets/sound_effects.h"
#include "base/random.h"
#include "base/round_state.h"
#include "frontend/game.h"
#include "frontend/match_options.h"
#include "frontend/program.h"
#include "frontend/screens.h"
#include "input/key_table.h"
#include "levels/level_file.h"
#include "levels/level_list.h"
#include "levels/reachability.h"
#include "levels/start_tiles.h"
#include "platform/headless/headless.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace fs = std::filesystem;

namespace {

// The program's pictures and music player, lent to the rounds played here.
RoundScreen& programRoundScreenRef() {
  static RoundScreen screen = programRoundScreen();
  return screen;
}

// The whole program's record, and the level list of the rounds played by hand.
Game& soakGame() {
  static auto game = std::make_unique<Game>();
  return *game;
}
LevelList& soakLevels() {
  static LevelList list{};
  return list;
}

struct Options {
  int matches = 3;
  double minutes = 0;
  std::uint32_t seed = 1;
  std::string game = ZORB_GAME_DIR;
};

// The hidden modes, one per match in turn; the last entry switches on all of them.
struct Mode {
  const char* name;
  std::vector<std::string> words;
};
const Mode modes[] = {
    {"hurry", {"hurry"}},
    {"machinegun", {"machinegun"}},
    {"showthatredthing", {"showthatredthing"}},
    {"lotsofbox", {"lotsofbox"}},
    {"statistics", {"statistics"}},
    {"all", {"hurry", "machinegun", "showthatredthing", "lotsofbox", "statistics"}},
};
constexpr int modeCount = sizeof modes / sizeof modes[0];

bool hasWord(const Mode& mode, const char* word) {
  for (const std::string& w : mode.words)
    if (w == word) return true;
  return false;
}

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "soak: %s\nusage: soak [--matches N] [--minutes M] [--seed S] [--game DIR]\n", why);
  std::exit(2);
}

Options parseArguments(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) usage("missing value");
    const char* v = argv[++i];
    if (a == "--matches")
      o.matches = std::atoi(v);
    else if (a == "--minutes")
      o.minutes = std::atof(v);
    else if (a == "--seed")
      o.seed = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
    else if (a == "--game")
      o.game = v;
    else
      usage("unknown argument");
  }
  if (o.matches < 1) usage("--matches wants at least 1");
  return o;
}

// A scratch game directory: the data copied, made current; removed at the end.
struct ScratchGame {
  fs::path dir;
  explicit ScratchGame(const std::string& game) {
    char pattern[] = "/tmp/zorb-soak.XXXXXX";
    if (mkdtemp(pattern) == nullptr) usage("cannot make a scratch directory");
    dir = pattern;
    for (const char* sub : {"DATA", "LEVELS", "SOUNDS"}) {
      std::error_code error;
      fs::copy(fs::path(game) / sub, dir / sub, fs::copy_options::recursive, error);
      if (error) usage(("cannot copy " + game + "/" + sub + ": " + error.message()).c_str());
    }
    if (chdir(dir.c_str()) != 0) usage("cannot enter the scratch directory");
  }
  ~ScratchGame() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

std::vector<std::uint8_t> fileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeDefaultConfig() {
  GameConfig config = defaultGameConfig();
  std::ofstream out("ZORBLATT.CFG", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(config.bytes), gameConfigBytes);
}

int shippedLevelCount() {
  buildLevelList(soakLevels());
  return soakLevels().count;
}

// ---- The whole program with a scripted session ----

void clickAt(std::uint32_t atMs, int x, int y) {
  headless::mouseClick(atMs, static_cast<std::uint16_t>(2 * x), static_cast<std::uint16_t>(y));
}

// Each player's five keys in the file's order (up, down, left, right, shoot), as
// key presses: make code and whether it is a grey key.
struct Key {
  std::uint8_t code;
  bool grey;
};

std::vector<Key> defaultPlayerKeys() {
  const GameConfig config = defaultGameConfig();
  std::vector<Key> keys;
  for (int i = 0; i < 15; ++i) {
    const std::uint8_t code = config.bytes[cfgKeys + i];
    // Arrows are grey keys on the keyboard, sent with the E0 prefix.
    const bool grey = code == 0x48 || code == 0x50 || code == 0x4B || code == 0x4D;
    keys.push_back({code, grey});
  }
  return keys;
}

// The menu part of the script: options, every level (the list shows 19 rows),
// "Start game". Returns the time of the start click.
std::uint32_t scriptMenu(int levels) {
  headless::consoleKey(0, ' '); // the loading screen's key
  std::uint32_t t = 3000;
  clickAt(t, 54, 45);        // players 3
  clickAt(t += 200, 48, 81); // weapons ON
  clickAt(t += 200, 38, 90); // boxes ON
  clickAt(t += 200, 80, 99); // round length
  headless::typeText(t + 100, "1\r");
  t += 400;
  for (int row = 0; row < levels && row < 19; ++row) clickAt(t += 150, 270, 60 + 7 * row);
  clickAt(t += 300, 150, 166); // Start game
  return t;
}

// The rest: random held keys (dropped while no round listens), now and then a
// pause and its end, a key for every table, "Exit game" clicks that only the
// menu after the match hears. Long enough for every round plus many tie rounds.
std::uint32_t scriptMatch(std::uint32_t start, int levels, bool hurry, std::mt19937& dice) {
  const std::vector<Key> keys = defaultPlayerKeys();
  // Hurried rounds pass a few virtual milliseconds each: keys change every ms there.
  const std::uint32_t keyStep = hurry ? 1 : 30;
  const std::uint32_t roundMs = hurry ? 6000 : 66000;
  const std::uint32_t end = start + static_cast<std::uint32_t>(2 * levels + 8) * roundMs;
  std::vector<bool> held(keys.size(), false);
  for (std::uint32_t t = start + 1500; t < end; t += keyStep) {
    const std::size_t k = dice() % keys.size();
    held[k] = !held[k];
    if (held[k])
      headless::keyPress(t, keys[k].code, keys[k].grey);
    else
      headless::keyRelease(t, keys[k].code, keys[k].grey);
  }
  for (std::uint32_t t = start + 5000; t < end; t += 20000 + dice() % 20000) {
    headless::keyPress(t, pauseKey);
    headless::keyRelease(t + 40, pauseKey);
    headless::keyPress(t + 1500, pauseKey);
    headless::keyRelease(t + 1540, pauseKey);
  }
  for (std::uint32_t t = start + 2000; t < end; t += 700) headless::consoleKey(t, ' ');
  for (std::uint32_t t = start + 3000; t < end; t += 1000) clickAt(t, 150, 154);
  return end;
}

bool playWholeMatch(const Mode& mode, int levels, std::mt19937& dice) {
  headless::reset();
  writeDefaultConfig();
  const std::uint32_t start = scriptMenu(levels);
  scriptMatch(start, levels, hasWord(mode, "hurry"), dice);

  std::vector<const char*> argv = {"zorblatt"};
  for (const std::string& w : mode.words) argv.push_back(w.c_str());
  int code = -1;
  try {
    code = runZorblatt(soakGame(), static_cast<int>(argv.size()), argv.data());
  } catch (const headless::ScriptExhausted& e) {
    std::printf("  program: the match did not end before the script (%s)\n", e.what());
    return false;
  }
  bool ok = true;
  auto check = [&](bool holds, const char* what) {
    if (!holds) std::printf("  program: %s\n", what);
    ok = ok && holds;
  };
  check(code == 0, "exit code is not 0");
  check(headless::capturedStdout() == creditsText(), "standard output is not the credits");
  const std::vector<std::uint8_t> cfg = fileBytes("ZORBLATT.CFG");
  check(cfg.size() == static_cast<std::size_t>(gameConfigBytes), "ZORBLATT.CFG is not 84 bytes");
  if (cfg.size() == static_cast<std::size_t>(gameConfigBytes)) {
    check(cfg[cfgPlayerCount] == 3, "the player count was not written back");
    check(cfg[cfgWeaponsOn] == 1 && cfg[cfgBoxesOn] == 1, "weapons and boxes were not written back");
    check(cfg[cfgRoundMinutes] == 1, "the round length was not written back");
  }
  // Every round shows at least its fade in and its explosion, and an unhurried
  // round a minute of frames: fewer retraces mean the rounds were not played.
  const std::uint64_t perRound = hasWord(mode, "hurry") ? 130 : framesPerMinute;
  check(headless::retraceCount() >= perRound * static_cast<std::uint64_t>(levels), "too few frames for the rounds");
  std::printf("  program: %s, %.1f virtual minutes, %llu frames shown\n", ok ? "ok" : "FAILED",
              headless::nowMs() / 60000.0, static_cast<unsigned long long>(headless::retraceCount()));
  return ok;
}

// ---- Rounds with the invariants after every frame ----

struct Broken {
  int frame;
  std::string what;
};

// The rules that hold after every frame of a round.
bool invariantsHold(const RoundState& s, std::string& what) {
  const int n = s.setup.numPlayers;
  if (!((s.bombState >= 1 && s.bombState <= n) || (s.bombState >= 4 && s.bombState <= n + 3))) {
    what = "bombState " + std::to_string(s.bombState);
    return false;
  }
  std::int64_t sum = 0;
  for (int p = 0; p < n; ++p) {
    const UfoState& u = s.ufos[p];
    sum += u.heldFrames;
    if (!(u.x >= 0.0f && u.x < 320.0f && u.y >= 0.0f && u.y < 200.0f)) {
      what = "UFO " + std::to_string(p + 1) + " at " + std::to_string(u.x) + "," + std::to_string(u.y);
      return false;
    }
  }
  if (sum != s.totalHeldFrames) {
    what = "held frames " + std::to_string(sum) + " but totalHeldFrames " + std::to_string(s.totalHeldFrames);
    return false;
  }
  if (s.boxCount < 0 || s.boxCount > maxBoxes) {
    what = "boxCount " + std::to_string(s.boxCount);
    return false;
  }
  for (const Box& b : s.boxes) {
    if (b.kind != 0 && (b.col >= mapColumns || b.row >= mapRows)) {
      what = "a box outside the grid";
      return false;
    }
  }
  return true;
}

// One key change through the keyboard handler's rule, bytes as the keyboard sends them.
void feedKey(const Key& key, bool down) {
  if (key.grey) handleKeyByte(keyTable(), 0xE0);
  handleKeyByte(keyTable(), static_cast<std::uint8_t>(down ? key.code : key.code | 0x80));
}

RoundSetup roundSetup(const Mode& mode) {
  RoundSetup setup{};
  setup.numPlayers = 3;
  setup.weapons = true;
  setup.boxesOn = true;
  setup.roundMinutes = 1;
  setup.hurry = hasWord(mode, "hurry");
  setup.machinegun = hasWord(mode, "machinegun");
  setup.showRedThing = hasWord(mode, "showthatredthing");
  setup.lotsOfBoxes = hasWord(mode, "lotsofbox");
  setup.statistics = hasWord(mode, "statistics");
  const GameConfig config = defaultGameConfig();
  for (int p = 0; p < maxPlayers; ++p) unpackPlayerKeys(config, p, setup.keys[p]);
  return setup;
}

// Built as the match builds it; false when the level has no room for three.
bool prepareRound(RoundState& s, int level, const Mode& mode) {
  if (buildRound(listedLevel(soakLevels(), level), roundSetup(mode), s) != StartResult::ok) return false;
  drawArenaTiles(pictures().back, pictures().graphics.tiles, s, false);
  drawRoundUfos(pictures().back, pictures().graphics.ufos, s);
  drawTeleporters(pictures().back, pictures().graphics.tiles, s);
  drawClock(s, programRoundScreenRef());
  showBackBuffer(pictures().back);
  return true;
}

bool playCheckedRound(RoundState& s, int level, const Mode& mode, std::mt19937& dice) {
  if (!prepareRound(s, level, mode)) {
    std::printf("  level %s: no room for three UFOs\n", soakLevels().entries[level].name);
    return false;
  }
  const std::vector<Key> keys = defaultPlayerKeys();
  std::vector<bool> held(keys.size(), false);
  clearKeyTable();
  installKeyboard();
  s.frame = 0;
  s.totalHeldFrames = 0;
  std::string what;
  while (!roundOver(s)) {
    if (dice() % 3 == 0) {
      const std::size_t k = dice() % keys.size();
      held[k] = !held[k];
      feedKey(keys[k], held[k]);
    }
    runFrame(s, programRoundScreenRef());
    if (!invariantsHold(s, what)) {
      restoreKeyboard();
      std::printf("  level %s, frame %d: %s\n", soakLevels().entries[level].name, s.frame, what.c_str());
      return false;
    }
  }
  explodeArena(s, programRoundScreenRef());
  return true;
}

bool playCheckedRounds(const Mode& mode, std::mt19937& dice, long long& frames) {
  headless::reset();
  setRandomSeed(dice());
  loadFont("DATA\\FONT5.FNT");
  showMenuScreen();
  loadTileGraphics(pictures().graphics);
  loadSoundEffects();
  buildLevelList(soakLevels());
  auto state = std::make_unique<RoundState>();
  bool ok = true;
  for (int level = 0; level < soakLevels().count && ok; ++level) {
    ok = playCheckedRound(*state, level, mode, dice);
    frames += state->frame;
  }
  freeSoundEffects();
  std::printf("  rounds: %s on %d levels\n", ok ? "ok" : "FAILED", soakLevels().count);
  return ok;
}

} // namespace

int main(int argc, char** argv) {
  const Options o = parseArguments(argc, argv);
  ScratchGame scratch(o.game);
  const int levels = shippedLevelCount();
  if (levels == 0) usage("no levels in the game directory");
  std::mt19937 dice(o.seed);
  const auto began = std::chrono::steady_clock::now();
  long long frames = 0;
  int played = 0;
  for (int m = 0; m < o.matches; ++m) {
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / 60.0;
    if (o.minutes > 0 && minutes >= o.minutes) break;
    const Mode& mode = modes[m % modeCount];
    std::printf("match %d (%s):\n", m + 1, mode.name);
    std::fflush(stdout);
    const bool ok = playWholeMatch(mode, levels, dice) && playCheckedRounds(mode, dice, frames);
    std::fflush(stdout);
    if (!ok) {
      std::printf("soak: match %d (%s, seed %u) FAILED\n", m + 1, mode.name, o.seed);
      return 1;
    }
    ++played;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("soak: %d matches on %d levels held (%lld checked frames, %.1f s)\n", played, levels, frames, seconds);
  return 0;
}
