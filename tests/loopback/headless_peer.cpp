// One machine of an online match, for tests: the whole game program
// (runZorblatt) on the headless backend, its clock paced to real time so that
// it can play with other processes over real UDP, and a player who answers
// what the program shows:
//
//   headless_peer (--host PORT | --join HOST:PORT) [--seed N] [--esc-at MS]
//                 [--pause-at MS] [--press-tables] [--press-standings]
//                 [--deadline SECONDS]
//
// - the loading screen's key; the host, once two joiners are in, clicks three
//   players, the level ARENA (the joiners get its bytes from the host), a
//   round of one minute and "Start game";
// - in every round, this machine's player-1 keys fly its UFO in a game of
//   tag (below), the fire key at random (from the seed); --pause-at presses
//   P that long after the first round's start and again a second later;
//   --esc-at ends every round by Esc;
// - at each scoring table (--press-tables) and at the standings
//   (--press-standings) a space, half a second into the wait;
// - back in the menu after the match, the host leaves with Esc; a joiner
//   leaves once its session has ended (the host left).
//
// Lines on standard error, "peer: ...": "hosting" once the host's link is up;
// "round N traffic ..." at each round's end: the UDP payload bytes this
// machine sent from the round's first frame to its end (pauses and the wait
// for the last inputs included, ENet's headers too); "round N checksum C
// totals A B C" once the round's table is behind: the checksum of the state
// after the explosion (the one the match's replay records), the same on
// every machine of one match; "standings ..." and "exit N". --deadline
// (default 150) ends a run that hangs, with exit code 3.
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/random.h"
#include "base/round_checksum.h"
#include "frontend/game.h"
#include "frontend/main_menu.h"
#include "frontend/online_session.h"
#include "frontend/online_slots.h"
#include "frontend/program.h"
#include "platform/headless/headless.h"

namespace {

struct Options {
  bool host = false;
  std::string address; // the port (host) or HOST:PORT (joiner)
  std::uint32_t seed = 1;
  std::int32_t escAtMs = -1;
  std::int32_t pauseAtMs = -1;
  bool pressTables = false;
  bool pressStandings = false;
  int deadlineSeconds = 150;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "headless_peer: %s\nusage: headless_peer (--host PORT | --join HOST:PORT) [--seed N] [--esc-at MS]\n"
               "       [--pause-at MS] [--press-tables] [--press-standings] [--deadline SECONDS]\n",
               why);
  std::exit(2);
}

Options parseArguments(int argc, char** argv) {
  Options o;
  bool role = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--press-tables") {
      o.pressTables = true;
      continue;
    }
    if (a == "--press-standings") {
      o.pressStandings = true;
      continue;
    }
    if (i + 1 >= argc) usage(("missing value after " + a).c_str());
    const char* v = argv[++i];
    if (a == "--host" || a == "--join") {
      o.host = a == "--host";
      o.address = v;
      role = true;
    } else if (a == "--seed") {
      o.seed = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
    } else if (a == "--esc-at") {
      o.escAtMs = std::atoi(v);
    } else if (a == "--pause-at") {
      o.pauseAtMs = std::atoi(v);
    } else if (a == "--deadline") {
      o.deadlineSeconds = std::atoi(v);
    } else {
      usage(("unknown argument " + a).c_str());
    }
  }
  if (!role) usage("--host or --join is needed");
  if (o.deadlineSeconds < 1) usage("--deadline wants at least 1");
  return o;
}

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "peer: %s\n", line);
  std::fflush(stderr);
}

// A run that hangs (a peer that never comes, a wait that never ends) is ended
// from outside the program's own waits.
void startDeadline(int seconds) {
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::fprintf(stderr, "peer: no end after %d seconds\n", seconds);
    std::fflush(stderr);
    std::_Exit(3);
  }).detach();
}

// The default configuration's player-1 keys in round order (left, right, up,
// down, fire); the arrows are grey keys.
struct Key {
  std::uint8_t code;
  bool grey;
};
constexpr Key playerKeys[5] = {{0x4B, true}, {0x4D, true}, {0x48, true}, {0x50, true}, {0x36, false}};
constexpr std::uint8_t pauseScan = 0x19, escScan = 0x01, escCode = 27;

void clickAt(std::uint32_t atMs, int x, int y) {
  headless::mouseClick(atMs, static_cast<std::uint16_t>(2 * x), static_cast<std::uint16_t>(y));
}

void holdKey(std::uint32_t atMs, std::uint8_t code, std::uint32_t forMs) {
  headless::keyPress(atMs, code);
  headless::keyRelease(atMs + forMs, code);
}

struct Player {
  const Options* options;
  Game* game;
  std::mt19937 dice;
  bool saidHosting = false;
  bool started = false; // host: "Start game" clicked
  bool leaving = false;
  int rounds = 0; // rounds begun, tie rounds too
  bool inRound = false;
  int slot = -1; // the slot this machine plays in the round
  std::uint32_t roundStartMs = 0;
  std::uint64_t roundStartBytes = 0;
  std::uint64_t lastBytes = 0; // the link's count as last seen (the link goes at the session's end)
  bool held[5] = {};
  std::uint32_t nextFireMs = 0;
  // The state after a round's explosion stays until the next round is built:
  // its checksum as last seen, said once the round's table is behind.
  std::uint64_t checksum = 0;
  int checksumOf = 0;  // the round whose end it is
  int reported = 0;    // rounds whose checksum was said
  bool inWait = false; // a console key wait seen since the last retrace
  bool standings = false;
};

std::uint64_t bytesSent(Player& p) {
  if (p.game->online != nullptr && p.game->online->open) p.lastBytes = p.game->online->enet.payloadBytesSent;
  return p.lastBytes;
}

int localSlot(const Game& g) {
  const OnlineSession* s = g.online;
  if (s == nullptr) return -1;
  if (s->role == OnlineRole::host) return slotOfMachine(s->slots, 0);
  for (int slot = 0; slot < 3; ++slot)
    if (s->shown.machine[slot] == s->join.slot) return slot;
  return -1;
}

void reportRound(Player& p) {
  if (p.reported == p.rounds || p.checksumOf != p.rounds) return; // a match stopped in its round has none
  p.reported = p.rounds;
  const MatchState& m = p.game->match;
  say("round %d checksum %016llx totals %d %d %d", p.rounds, static_cast<unsigned long long>(p.checksum),
      m.totalScore[0], m.totalScore[1], m.totalScore[2]);
}

void setKey(Player& p, int k, bool down, std::uint32_t now) {
  if (p.held[k] == down) return;
  p.held[k] = down;
  if (down)
    headless::keyPress(now + 1, playerKeys[k].code, playerKeys[k].grey);
  else
    headless::keyRelease(now + 1, playerKeys[k].code, playerKeys[k].grey);
}

void roundBegins(Player& p, std::uint32_t now) {
  reportRound(p);
  p.inRound = true;
  ++p.rounds;
  p.slot = localSlot(*p.game);
  p.roundStartMs = 0; // the first sample starts the count
  const Options& o = *p.options;
  if (o.pauseAtMs >= 0 && p.rounds == 1) {
    holdKey(now + static_cast<std::uint32_t>(o.pauseAtMs), pauseScan, 200);
    holdKey(now + static_cast<std::uint32_t>(o.pauseAtMs) + 1000, pauseScan, 200);
  }
  // Held until the round ends: a tap would be lost in a wait for the network.
  if (o.escAtMs >= 0) headless::keyPress(now + static_cast<std::uint32_t>(o.escAtMs), escScan);
}

void roundEnds(Player& p, std::uint32_t now) {
  p.inRound = false;
  // Nothing hears these now: the next round starts with a clear key table.
  for (int k = 0; k < 5; ++k) setKey(p, k, false, now);
  headless::keyRelease(now + 1, escScan);
  const std::uint64_t bytes = bytesSent(p) - p.roundStartBytes;
  const double seconds = p.roundStartMs == 0 ? 0.0 : (now - p.roundStartMs) / 1000.0;
  say("round %d traffic: %llu bytes sent in %.1f s (%d frames): %.0f bytes/s", p.rounds,
      static_cast<unsigned long long>(bytes), seconds, p.game->round.frame, seconds > 0 ? bytes / seconds : 0.0);
}

// A game of tag: the UFO that carries the bomb chases the nearest other one
// (aiming where its drift takes it), the others drift where they are; the
// fire key comes and goes at random. So the bomb soon changes hands and the
// held times differ: a round in which one UFO alone held the bomb ties the
// other two, and a tie adds a round.
void playKeys(Player& p, std::uint32_t now) {
  const RoundState& r = p.game->round;
  const int n = r.setup.numPlayers;
  if (p.slot < 0 || p.slot >= n) return;
  const UfoState& me = r.ufos[p.slot];
  float aimX = me.x, aimY = me.y;
  if (r.bombState == p.slot + 1) {
    float best = -1;
    for (int o = 0; o < n; ++o) {
      const float d = (r.ufos[o].x - me.x) * (r.ufos[o].x - me.x) + (r.ufos[o].y - me.y) * (r.ufos[o].y - me.y);
      if (o != p.slot && (best < 0 || d < best)) aimX = r.ufos[o].x, aimY = r.ufos[o].y, best = d;
    }
  }
  const float ex = aimX - (me.x + 10 * me.dx);
  const float ey = aimY - (me.y + 10 * me.dy);
  setKey(p, 0, ex < -3, now);
  setKey(p, 1, ex > 3, now);
  setKey(p, 2, ey < -3, now);
  setKey(p, 3, ey > 3, now);
  if (now >= p.nextFireMs) {
    setKey(p, 4, p.dice() % 4 == 0, now);
    p.nextFireMs = now + 100 + p.dice() % 400;
  }
}

void inMenu(Player& p, std::uint32_t now) {
  OnlineSession* s = p.game->online;
  if (p.options->host && !p.started && s != nullptr && s->slots.connected[1] && s->slots.connected[2]) {
    say("both joiners are in: three players, one minute, the level ARENA, start");
    p.started = true;
    clickAt(now + 300, 54, 45);  // three players
    clickAt(now + 500, 261, 60); // ARENA, the list's first row: open, so the UFOs meet
    clickAt(now + 700, 80, 99);  // the round length...
    headless::typeText(now + 900, "1\r");
    clickAt(now + 1500, 150, 166); // "Start game"
  }
  // The host leaves after its match, once the joiners are back in their menus
  // too; a joiner once the host has left (or its session ended otherwise).
  const bool leave = p.options->host ? p.rounds > 0 : s == nullptr;
  if (leave && !p.leaving) {
    p.leaving = true;
    say("leaving the menu");
    headless::consoleKey(now + (p.options->host ? 1500 : 300), escCode);
  }
}

// Between rounds, in the match: the explosion, the table, the standings.
void betweenRounds(Player& p) {
  const MatchState& m = p.game->match;
  p.checksum = roundChecksum(p.game->round, randomSeed());
  p.checksumOf = p.rounds;
  if (!p.standings && m.roundIndex >= m.roundCount && !m.aborted && !m.tieRound) {
    reportRound(p);
    p.standings = true;
    say("standings totals %d %d %d", m.totalScore[0], m.totalScore[1], m.totalScore[2]);
  }
}

// A console key wait between rounds: a scoring table or the standings.
void keyWait(Player& p, std::uint32_t now) {
  const MatchState& m = p.game->match;
  const bool last = m.roundIndex >= m.roundCount;
  if (last ? p.options->pressStandings : p.options->pressTables)
    headless::consoleKey(now + 500, ' ');
  else if (p.options->host)
    headless::consoleKey(now + 5000, ' '); // should the joiner meant to press be gone (the menu ignores it)
}

// Called at every retrace (what null) and every idle input poll.
void look(Player& p, const char* what) {
  const std::uint32_t now = headless::nowMs();
  Game& g = *p.game;
  bytesSent(p);
  if (p.options->host && !p.saidHosting && g.online != nullptr && g.online->open) {
    p.saidHosting = true;
    say("hosting");
  }
  const bool handler = headless::keyByteHandlerInstalled();
  if (handler && !p.inRound) roundBegins(p, now);
  if (!handler && p.inRound) roundEnds(p, now);
  if (p.inRound && p.roundStartMs == 0 && g.round.frame > 0) {
    p.roundStartMs = now;
    p.roundStartBytes = bytesSent(p);
  }
  if (p.inRound) playKeys(p, now);
  // In the match (the menu said start) with a round behind: between rounds.
  const bool between = !handler && p.rounds > 0 && g.menu.result == MenuResult::start;
  if (between) betweenRounds(p);
  if (what == nullptr) {
    p.inWait = false;
    if (g.menu.result == MenuResult::none) {
      if (p.rounds > 0) reportRound(p);
      inMenu(p, now);
    }
    return;
  }
  if (between && !p.inWait && std::strcmp(what, "polled for a console key") == 0) {
    p.inWait = true;
    keyWait(p, now);
  }
}

} // namespace

int main(int argc, char** argv) {
  const Options options = parseArguments(argc, argv);
  startDeadline(options.deadlineSeconds);
  headless::reset();
  headless::setRealTimePacing(true);
  auto game = std::make_unique<Game>();
  Player player;
  player.options = &options;
  player.game = game.get();
  player.dice.seed(options.seed);
  headless::consoleKey(0, ' '); // the loading screen
  // The script never runs out: the waits here are for the other machines.
  headless::mouseMove(0xFFFF0000u, 0, 0);
  headless::setRetraceObserver([&player] { look(player, nullptr); });
  headless::setIdlePollObserver([&player](const char* what) { look(player, what); });

  const char* args[] = {"zorblatt", options.host ? "--host" : "--join", options.address.c_str()};
  int code = 3;
  try {
    code = runZorblatt(*game, 3, args);
  } catch (const headless::ScriptExhausted& e) {
    say("the script ran out: %s", e.what());
  }
  // What the program printed (the credits, or why it could not go on).
  if (code != 0) std::fprintf(stderr, "%s", headless::capturedStdout().c_str());
  say("exit %d after %d rounds%s", code, player.rounds, player.standings ? ", standings shown" : "");
  return code;
}
