// Runs one round on the headless backend and writes chosen frames as PNG.
//
//   roundrun [--game DIR] [--level FILE] [--players 2|3] [--frames N] [--seed S]
//            [--every K] [--at F,F,...] [--out DIR] [--keys FILE] [--random-keys]
//            [--modes hurry,machinegun,lotsofbox,statistics,showthatredthing]
//            [--no-weapons] [--no-boxes] [--effect FRAME:PLAYER:NAME]... [--explode]
//
// --game: the game directory (DATA\, LEVELS\); without its data a made-up tile set
// and palette are used. --level: a level file (host path); without it an empty
// arena inside the border. --keys: lines "FRAME PLAYER KEY down|up", KEY one of
// left right up down fire (PLAYER 1..3), or "FRAME esc down|up". --effect applies
// a box effect at the start of that frame: blast, blastother, stealth, drunk,
// speed, turn, wobble. --explode also writes the 65 explosion frames.
// Prints the outcome: frames run, held frames per player, the exploder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "arena/bomb.h"
#include "arena/boxes.h"
#include "arena/explosion.h"
#include "arena/round_builder.h"
#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "arena/setup_round.h"
#include "arena/status_line.h"
#include "arena/ufo_looks.h"
#include "assets/data_error.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "frontend/screens.h"
#include "input/key_table.h"
#include "levels/level_file.h"
#include "levels/reachability.h"
#include "levels/start_tiles.h"
#include "platform/headless/headless.h"
#include "presentation/arena_drawing.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

// The program's pictures and music player, lent to the rounds played here.
RoundScreen& programRoundScreenRef() {
  // Built on the first call and shared by later ones, so frames and explosion draw through one
  // screen.
  static RoundScreen screen = programRoundScreen();
  return screen;
}

// Columns run left, right, up, down, fire. The name list in readKeyScript uses the same order, and
// main copies the whole table into the round's setup, so the three must change together.
constexpr std::uint8_t playerKeys[maxPlayers][5] = {
    {0x1E, 0x20, 0x11, 0x1F, 0x10}, {0x24, 0x26, 0x17, 0x25, 0x16}, {0x4B, 0x4D, 0x48, 0x50, 0x1C}};

// One change of a key: at `frame`, the key table entry `code` becomes down or up.
struct KeyEvent {
  int frame;
  std::uint8_t code;
  bool down;
};

// The player counts from 0 here, though the command line counts from 1.
struct EffectEvent {
  int frame;
  int player;
  BoxEffect effect;
};

// What a run does without arguments: two players, up to 1400 frames, hurry mode on, and no frame
// pictures, since `every` is 0 and `at` is empty.
struct Options {
  std::string game = ZORB_GAME_DIR;
  std::string level;
  std::string out = ".";
  std::string keysFile;
  int players = 2;
  int frames = 1400;
  std::uint32_t seed = 1;
  int every = 0;
  std::vector<int> at;
  bool randomKeys = false;
  bool weapons = true, boxes = true, explode = false;
  bool hurry = true, machinegun = false, lotsOfBoxes = false, statistics = false, showRedThing = false;
  std::vector<EffectEvent> effects;
};

// Also ends the run for bad input files and levels without room, so callers rely on it not
// returning and have no error path of their own.
[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "roundrun: %s (see the comment at the top of roundrun.cpp)\n", why);
  std::exit(2);
}

// Leaves `effect` untouched and returns false for an unknown name.
bool effectNamed(const std::string& name, BoxEffect& effect) {
  const struct {
    const char* name;
    BoxEffect effect;
  } names[] = {{"blast", BoxEffect::blastPicker}, {"blastother", BoxEffect::blastOther},
               {"stealth", BoxEffect::stealth},   {"drunk", BoxEffect::drunk},
               {"speed", BoxEffect::speed},       {"turn", BoxEffect::turnedScreen},
               {"wobble", BoxEffect::wobble}};
  for (const auto& n : names) {
    if (name == n.name) {
      effect = n.effect;
      return true;
    }
  }
  return false;
}

// Switches one mode on and leaves the others as they are, so the names in a list add up.
void setMode(Options& o, const std::string& mode) {
  if (mode == "hurry")
    o.hurry = true;
  else if (mode == "machinegun")
    o.machinegun = true;
  else if (mode == "lotsofbox")
    o.lotsOfBoxes = true;
  else if (mode == "statistics")
    o.statistics = true;
  else if (mode == "showthatredthing")
    o.showRedThing = true;
  else
    usage("unknown mode");
}

Options parseArguments(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves the loop's index past it, so it must be called exactly
    // once per option that has a value.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage("missing value");
      return argv[++i];
    };
    if (a == "--game")
      o.game = value();
    else if (a == "--level")
      o.level = value();
    else if (a == "--out")
      o.out = value();
    else if (a == "--keys")
      o.keysFile = value();
    else if (a == "--players")
      o.players = std::atoi(value().c_str()) == 3 ? 3 : 2;
    else if (a == "--frames")
      o.frames = std::atoi(value().c_str());
    else if (a == "--seed")
      o.seed = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
    else if (a == "--every")
      o.every = std::atoi(value().c_str());
    else if (a == "--at") {
      std::stringstream list(value());
      // Repeated --at options add to the same list. Text that is not a number becomes frame 0.
      for (std::string f; std::getline(list, f, ',');) o.at.push_back(std::atoi(f.c_str()));
    } else if (a == "--random-keys")
      o.randomKeys = true;
    else if (a == "--no-weapons")
      o.weapons = false;
    else if (a == "--no-boxes")
      o.boxes = false;
    else if (a == "--explode")
      o.explode = true;
    else if (a == "--modes") {
      // A given list replaces the default hurry mode: "--modes statistics" runs without hurry,
      // "--modes hurry,statistics" with both.
      o.hurry = false;
      std::stringstream list(value());
      for (std::string m; std::getline(list, m, ',');) setMode(o, m);
    } else if (a == "--effect") {
      std::stringstream spec(value());
      std::string frame, player, name;
      std::getline(spec, frame, ':');
      std::getline(spec, player, ':');
      std::getline(spec, name);
      // "120:2:drunk" becomes frame 120, player 1 and BoxEffect::drunk. A missing player becomes
      // -1 and is refused below.
      EffectEvent e{std::atoi(frame.c_str()), std::atoi(player.c_str()) - 1, BoxEffect::none};
      if (!effectNamed(name, e.effect) || e.player < 0 || e.player > 2) usage("bad --effect");
      o.effects.push_back(e);
    } else
      usage("unknown argument");
  }
  return o;
}

// Events keep the order of the file, and main walks them with one cursor. Lines should therefore
// rise by frame: an early frame written after a later one waits until the later one has been
// applied.
std::vector<KeyEvent> readKeyScript(const std::string& path) {
  std::vector<KeyEvent> events;
  if (path.empty()) return events;
  std::ifstream in(path);
  if (!in) usage("cannot read the key script");
  const char* names[5] = {"left", "right", "up", "down", "fire"};
  for (std::string line; std::getline(in, line);) {
    std::stringstream words(line);
    int frame = 0;
    std::string who, key, state;
    // Blank lines, and lines that do not begin with a number and a word, are skipped without a
    // message.
    if (!(words >> frame >> who)) continue;
    KeyEvent e{frame, 0, false};
    if (who == "esc") {
      words >> state;
      e.code = escapeKey;
    } else {
      words >> key >> state;
      const int p = std::atoi(who.c_str()) - 1;
      // Ends at 5 when no name matches, which the check below refuses before the table is indexed.
      int k = 0;
      while (k < 5 && key != names[k]) ++k;
      if (p < 0 || p > 2 || k == 5) usage("bad key script line");
      e.code = playerKeys[p][k];
    }
    // Any word other than "down", or none at all, counts as a release.
    e.down = state == "down";
    events.push_back(e);
  }
  return events;
}

// Made-up graphics and palette for a game directory without data.
void fakeGraphics() {
  for (int t = 0; t < tileCount; ++t) {
    for (int k = 0; k < 64; ++k) {
      // These tiles keep only the middle 4 by 4 pixels, rows and columns 2 to 5; the rest is set
      // to 0 below.
      const bool sprite = t == 80 || t == 81 || (t >= 96 && t <= 103);
      const bool centre = k / 8 >= 2 && k / 8 < 6 && k % 8 >= 2 && k % 8 < 6;
      // Tile 0 is blank. Others get diagonal stripes of up to four neighbouring colours within 16
      // to 215: tile 1 runs from 19 to 22.
      std::uint8_t v = t == 0 ? 0 : static_cast<std::uint8_t>(16 + (t * 3 + (k / 8 + k % 8) % 4) % 200);
      if (sprite && !centre) v = 0;
      pictures().graphics.tiles.pixels[t * 64 + k] = v;
    }
  }
  for (int i = 0; i < ufoSpriteCount; ++i) {
    for (int l = 0; l < 128; ++l) {
      // Sprites are 8 rows of 16 pixels: a full-width hull in rows 2 to 5, with a narrower top in
      // columns 5 to 10 above it.
      const int m = l / 16, c = l % 16;
      const bool body = (m >= 2 && m < 6) || (m < 2 && c >= 5 && c < 11);
      pictures().graphics.ufos.pixels[i][l] =
          body ? static_cast<std::uint8_t>(i % 3 == 0 ? 36 : (i % 3 == 1 ? 100 : 146)) : 0;
      // Row 3 marks the sprite groups: none for 0 to 2, colour 15 for 3 to 5, colour 40 from 6 on.
      if (body && i >= 3 && m == 3) pictures().graphics.ufos.pixels[i][l] = i >= 6 ? 40 : 15;
    }
  }
  Palette& pal = pictures().palette;
  for (int i = 0; i < 256; ++i) {
    // Components stay within 0 to 63, the scale that goes with eightBit being false.
    pal.rgb[3 * i] = static_cast<std::uint8_t>((i * 5) % 64);
    pal.rgb[3 * i + 1] = static_cast<std::uint8_t>((i * 11) % 64);
    pal.rgb[3 * i + 2] = static_cast<std::uint8_t>((i * 17) % 64);
  }
  pal.rgb[0] = pal.rgb[1] = pal.rgb[2] = 0;
  // Entries 45 to 47 are colour 15, made full white for the sprite stripe. This has to follow the
  // loop, which would give it 11, 37, 63.
  pal.rgb[45] = pal.rgb[46] = pal.rgb[47] = 63;
  pal.eightBit = false;
}

// Ends with usable pictures and palette either way: a missing directory or a data file error leads
// to the made-up set, and the run goes on. When only the data fails, the game directory is already
// current.
void loadGraphics(const Options& o) {
  if (chdir(o.game.c_str()) != 0) {
    std::fprintf(stderr, "roundrun: no game directory %s; made-up graphics\n", o.game.c_str());
    fakeGraphics();
    return;
  }
  try {
    showMenuScreen();
    loadTileGraphics(pictures().graphics);
    loadFont("DATA\\FONT5.FNT");
  } catch (const DataFileError& e) {
    std::fprintf(stderr, "roundrun: %s; made-up graphics\n", e.what());
    fakeGraphics();
  }
}

// The level file's bytes (empty without --level); a file too short to be a level is refused.
std::vector<std::uint8_t> readLevelBytes(const Options& o) {
  if (o.level.empty()) return {};
  std::ifstream in(o.level, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that cannot be opened yields no bytes, so this one test covers both a missing and a
  // short file.
  if (bytes.size() < levelMinimumSize) usage("cannot read the level");
  return bytes;
}

// Frames count from 0, so --every 70 picks 0, 70, 140 and so on, in addition to the --at list.
bool wanted(const Options& o, int frame) {
  if (o.every > 0 && frame % o.every == 0) return true;
  for (int f : o.at) {
    if (f == frame) return true;
  }
  return false;
}

// The frame number is padded to six digits, as in "/frame_000070.png", so names sort in play
// order. A failed write is reported and the run continues.
void savePng(const Options& o, const char* what, int frame) {
  char name[64];
  std::snprintf(name, sizeof name, "/%s_%06d.png", what, frame);
  const std::string path = o.out + name;
  if (!headless::saveScreenPng(path.c_str())) std::fprintf(stderr, "roundrun: cannot write %s\n", path.c_str());
}

void pressRandomKeys(std::uint32_t& dice, int players) {
  for (int p = 0; p < players; ++p) {
    dice = dice * 1664525u + 1013904223u;
    // Each key tests two neighbouring bits from bit 20 up, so it is down about one time in four.
    // All five keys are overwritten, including those a key script has set for these players.
    for (int k = 0; k < 5; ++k) keyTable().down[playerKeys[p][k]].store(((dice >> (20 + k)) & 3) == 0 ? 1 : 0);
  }
}

void explode(const Options& o, RoundState& s) {
  auto pieces = std::make_unique<ExplosionPieces>();
  setupExplosion(s, *pieces);
  // Both ends are included, so the fade runs from step 0 to step 64 of 64. The picture is saved
  // after the drawing, showing and fading of its step, so it holds the result of all three.
  for (int k = 0; k <= 64; ++k) {
    drawExplosionFrame(*pieces, programRoundScreenRef());
    showBackBuffer(pictures().back);
    fadeToWhite(pictures().palette, k, 64);
    savePng(o, "explosion", k);
    waitRetrace();
  }
}

} // namespace

int main(int argc, char** argv) {
  Options o = parseArguments(argc, argv);
  // Read while the starting directory is still current, which is why keysFile is not among the
  // paths made absolute below.
  const std::vector<KeyEvent> script = readKeyScript(o.keysFile);
  // Host paths are taken from where the tool was started; the game directory becomes current.
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) usage("no working directory");
  for (std::string* path : {&o.out, &o.level}) {
    if (!path->empty() && (*path)[0] != '/') *path = std::string(cwd) + "/" + *path;
  }
  headless::reset();
  // Seeded before the round is built and played, so the game's generator starts from the same
  // point for the same --seed.
  setRandomSeed(o.seed);
  loadGraphics(o);
  setPalette(pictures().palette);

  const std::vector<std::uint8_t> levelBytes = readLevelBytes(o);
  RoundSetup setup{};
  setup.numPlayers = static_cast<std::uint8_t>(o.players);
  setup.weapons = o.weapons;
  setup.boxesOn = o.boxes;
  // Rounded up so that the round is long enough for the wanted frames: framesPerMinute frames give
  // 1 minute, one frame more gives 2.
  setup.roundMinutes = (o.frames + framesPerMinute - 1) / framesPerMinute;
  setup.hurry = o.hurry;
  setup.machinegun = o.machinegun;
  setup.showRedThing = o.showRedThing;
  setup.lotsOfBoxes = o.lotsOfBoxes;
  setup.statistics = o.statistics;
  std::memcpy(setup.keys, playerKeys, sizeof playerKeys);
  auto s = std::make_unique<RoundState>();
  const RoundLevel level = levelBytes.empty() ? emptyArena() : levelFileBytes(levelBytes.data(), levelBytes.size());
  if (buildRound(level, setup, *s) != StartResult::ok) usage("no room for the UFOs in this level");

  drawArenaTiles(pictures().back, pictures().graphics.tiles, *s, false);
  drawRoundUfos(pictures().back, pictures().graphics.ufos, *s);
  drawTeleporters(pictures().back, pictures().graphics.tiles, *s);
  drawStatusLine(*s, programRoundScreenRef());
  showBackBuffer(pictures().back);

  // A generator of its own for the random keys, so that pressing them takes no draws from the
  // game's.
  std::uint32_t dice = o.seed;
  std::size_t next = 0;
  while (s->frame < o.frames && !roundOver(*s)) {
    // Applies each event that is due before the frame runs, so several on one frame take effect in
    // file order and the last one for a key wins.
    while (next < script.size() && script[next].frame <= s->frame) {
      keyTable().down[script[next].code].store(script[next].down ? 1 : 0);
      ++next;
    }
    // Random keys change on every fourth frame and are held in between. They come after the
    // script, so they win on those frames.
    if (o.randomKeys && s->frame % 4 == 0) pressRandomKeys(dice, o.players);
    for (const EffectEvent& e : o.effects) {
      // An effect for player 3 in a two-player round is passed over silently.
      if (e.frame == s->frame && e.player < o.players) applyEffect(*s, programRoundScreenRef(), e.player, e.effect);
    }
    runFrame(*s, programRoundScreenRef());
    // The counter has moved on during runFrame, so the frame just played is one less. That keeps
    // --at in step with the numbers in key scripts and --effect.
    if (wanted(o, s->frame - 1)) savePng(o, "frame", s->frame - 1);
  }
  // Printed before the explosion, so the outcome describes the round as its last frame left it.
  std::printf("frames %d exploder %d held", s->frame, exploder(*s));
  for (int p = 0; p < o.players; ++p) std::printf(" %d", s->ufos[p].heldFrames);
  std::printf("\n");
  if (o.explode) explode(o, *s);
  return 0;
}
