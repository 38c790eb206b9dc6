#include "ai/computer_player.h"

#include <cmath>
#include <cstring>

#include "base/tiles.h"

namespace {

constexpr std::uint8_t escapeCode = 0x01;
constexpr std::uint8_t pauseCode = 0x19;
constexpr float friction = 0.96f;
constexpr float topSpeed = 2.4f;
enum Move : std::uint8_t { moveLeft = 1, moveRight = 2, moveUp = 4, moveDown = 8, moveFire = 16 };

std::uint32_t nextDice(std::uint32_t& dice) {
  dice = dice * 1664525u + 1013904223u;
  return dice >> 8;
}

float frand(std::uint32_t& dice) { return static_cast<float>(nextDice(dice) & 0xFFFF) / 65536.0f; }

// What a person sees of one UFO in this frame: a UFO in stealth shows only
// while enough of its pixels are drawn, which takes speed.
SeenUfo seeUfo(const UfoState& u, bool own, std::uint32_t& dice) {
  SeenUfo s{u.x, u.y, u.dx, u.dy, true};
  if (own || u.stealthTimer <= 0) return s;
  const std::int32_t ix = truncToInt(u.dx), iy = truncToInt(u.dy);
  const std::int64_t shown = static_cast<std::int64_t>(ix) * ix + static_cast<std::int64_t>(iy) * iy;
  s.seen = shown > 0 && static_cast<std::int64_t>(nextDice(dice) % 100) < shown * 20;
  return s;
}

void observe(ComputerPlayer& cp, const RoundState& state, int player) {
  Sighting& s = cp.history[cp.sightings % sightingHistory];
  s.frame = state.frame;
  for (int q = 0; q < maxPlayers; ++q) s.ufos[q] = seeUfo(state.ufos[q], q == player, cp.dice);
  s.bombState = state.bombState;
  s.bombCountdown = state.bombCountdown;
  s.bombPassed = state.bombPassed;
  std::memcpy(s.ownKeys, state.ufos[player].keys, 5);
  s.moves = 0;
  ++cp.sightings;
}

// How far a UFO drifts in t frames with no key down: v (1 - 0.96^t) / 0.04.
float drift(float v, int t) {
  float kept = 1.0f; // 0.96^t by products, the same on every machine
  for (int k = 0; k < t; ++k) kept *= friction;
  return v * (1.0f - kept) / (1.0f - friction);
}

struct Body {
  float x, y, dx, dy;
};

struct Plan {
  const RoundState* state;
  const PathMap* paths;
  const SkillTraits* traits;
  int player, players;
  Body self;
  Body others[maxPlayers];
  bool known[maxPlayers];
  const Sighting* view;
  std::uint8_t* avoid; // lattice nodes it keeps off this frame (latticeNodes entries)
};

// The player's own flight carried on from the sighting to now by the keys it
// held since: a person knows what they pressed.
Body ownNow(const ComputerPlayer& cp, const RoundState& state, int player, int delay) {
  const Sighting& v = cp.history[(cp.sightings - 1 - delay) % sightingHistory];
  Body b{v.ufos[player].x, v.ufos[player].y, v.ufos[player].dx, v.ufos[player].dy};
  const UfoState& u = state.ufos[player];
  const float thrust = u.speedTimer > 0 ? u.speedThrust : 0.1f;
  for (int k = delay; k >= 1; --k) {
    const std::uint8_t m = cp.history[(cp.sightings - 1 - k) % sightingHistory].moves;
    if (m & moveLeft) b.dx -= thrust;
    if (m & moveRight) b.dx += thrust;
    if (m & moveUp) b.dy -= thrust;
    if (m & moveDown) b.dy += thrust;
    b.dx *= friction;
    b.dy *= friction;
    if (bodyFits(state.map, b.x + b.dx, b.y)) b.x += b.dx;
    if (bodyFits(state.map, b.x, b.y + b.dy)) b.y += b.dy;
  }
  return b;
}

bool segmentClear(const Plan& plan, float x0, float y0, float x1, float y1, bool checkAvoid) {
  const float ddx = x1 - x0, ddy = y1 - y0;
  const float length = std::sqrt(ddx * ddx + ddy * ddy);
  const int steps = static_cast<int>(length / 2.0f);
  for (int k = 2; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    const float x = x0 + ddx * t, y = y0 + ddy * t;
    if (!bodyFits(plan.state->map, x, y)) return false;
    if (checkAvoid) {
      const int i = truncToInt(x / 4.0f + 0.5f), r = tileOf(y);
      if (i >= 0 && i < latticeColumns && r >= 0 && r < latticeRows && plan.avoid[r * latticeColumns + i]) return false;
    }
  }
  return true;
}

void markAvoid(Plan& plan, std::int32_t col, std::int32_t row) {
  for (int i = 2 * col; i <= 2 * col + 2; ++i)
    if (i >= 0 && i < latticeColumns && row >= 0 && row < latticeRows) plan.avoid[row * latticeColumns + i] = 1;
}

bool avoided(const Plan& plan, std::int32_t node) { return node >= 0 && plan.avoid[plan.paths->node[node]]; }

// Walks the way from `from` towards `goal` for up to `steps` nodes, keeping off
// avoided nodes where an equally short way exists. Returns the nodes walked.
int walkPath(const Plan& plan, std::int32_t from, std::int32_t goal, int steps, std::int32_t out[32]) {
  int n = 0;
  std::int32_t at = from;
  while (n < steps && at != goal) {
    std::int32_t next[16];
    const int count = nodeNeighbours(*plan.paths, at, next);
    const int here = pathDistance(*plan.paths, at, goal);
    std::int32_t best = -1;
    int bestScore = 1 << 30;
    for (int k = 0; k < count; ++k) {
      const int d = pathDistance(*plan.paths, next[k], goal);
      if (d >= here) continue;
      const int score = d * 4 + (avoided(plan, next[k]) && next[k] != goal ? 12 : 0);
      if (score < bestScore) {
        bestScore = score;
        best = next[k];
      }
    }
    if (best < 0) break; // the way goes on through a teleporter from here
    at = best;
    out[n++] = at;
  }
  return n;
}

struct Aim {
  float x, y;  // where to go
  float speed; // how fast to be going there
};

// The farthest node of the way that can be flown to in a straight line.
Aim waypoint(const Plan& plan, std::int32_t from, std::int32_t goal, bool stopAtGoal, float cruise) {
  std::int32_t way[32];
  const int n = walkPath(plan, from, goal, plan.traits->lookAhead, way);
  const Body& s = plan.self;
  if (n == 0) {
    const int lattice = plan.paths->node[from];
    return Aim{nodeX(lattice), nodeY(lattice), 0.0f};
  }
  int pick = 0;
  for (int k = n - 1; k > 0; --k) {
    const int lattice = plan.paths->node[way[k]];
    if (segmentClear(plan, s.x, s.y, nodeX(lattice), nodeY(lattice), true)) {
      pick = k;
      break;
    }
  }
  const int lattice = plan.paths->node[way[pick]];
  const float wx = nodeX(lattice), wy = nodeY(lattice);
  const float ddx = wx - s.x, ddy = wy - s.y;
  const float d = std::sqrt(ddx * ddx + ddy * ddy);
  const bool last = way[pick] == goal;
  // Slow enough to stop (or turn) there: v^2 <= 2 a d with about 0.1 of braking.
  float speed = 0.85f * std::sqrt(0.2f * d);
  if (!(last && stopAtGoal)) speed += 0.9f;
  if (speed > cruise) speed = cruise;
  return Aim{wx, wy, speed};
}

// Keys for one axis: the press whose velocity after this frame comes nearest
// the wanted one, unless it is near enough already.
std::uint8_t axisKeys(float v, float want, float thrust, float slack, std::uint8_t minus, std::uint8_t plus) {
  const float none = v * friction;
  if (std::fabs(none - want) <= slack) return 0;
  const float up = (v + thrust) * friction, down = (v - thrust) * friction;
  if (std::fabs(up - want) < std::fabs(none - want) && std::fabs(up - want) <= std::fabs(down - want)) return plus;
  if (std::fabs(down - want) < std::fabs(none - want)) return minus;
  return 0;
}

std::uint8_t steer(const Plan& plan, const Aim& aim) {
  const Body& s = plan.self;
  float ddx = aim.x - s.x, ddy = aim.y - s.y;
  const float d = std::sqrt(ddx * ddx + ddy * ddy);
  float wantX = 0, wantY = 0;
  if (d > 0.3f) {
    wantX = aim.speed * ddx / d;
    wantY = aim.speed * ddy / d;
  }
  const UfoState& u = plan.state->ufos[plan.player];
  const float thrust = u.speedTimer > 0 ? u.speedThrust : 0.1f;
  std::uint8_t keys = axisKeys(s.dx, wantX, thrust, plan.traits->steerSlack, moveLeft, moveRight) |
                      axisKeys(s.dy, wantY, thrust, plan.traits->steerSlack, moveUp, moveDown);
  // Sliding up or down a gap two tiles wide, or along a corridor one tile high,
  // needs the UFO pressed against the side it overlaps (the wall rule then lets
  // it pass the corner); pulling away from that side would stop it dead.
  const TileMap& map = plan.state->map;
  const std::int32_t left = tileOf(s.x - 8), right = tileOf(s.x + 7), top = tileOf(s.y - 4), bottom = tileOf(s.y + 3);
  if (std::fabs(wantY) > 2.0f * std::fabs(wantX) && std::fabs(wantY) > 0.2f) {
    const std::int32_t front = wantY < 0 ? tileOf(s.y - 4 + wantY - 1) : tileOf(s.y + 3 + wantY + 1);
    const bool blockedLeft = solidAt(map, front, left), blockedRight = solidAt(map, front, right);
    if (blockedLeft != blockedRight) {
      keys &= static_cast<std::uint8_t>(~(moveLeft | moveRight));
      keys |= blockedLeft ? moveLeft : moveRight;
    }
  } else if (std::fabs(wantX) > 2.0f * std::fabs(wantY) && std::fabs(wantX) > 0.2f) {
    const std::int32_t front = wantX < 0 ? tileOf(s.x - 8 + wantX - 1) : tileOf(s.x + 7 + wantX + 1);
    const bool blockedTop = solidAt(map, top, front), blockedBottom = solidAt(map, bottom, front);
    if (blockedTop != blockedBottom) {
      keys &= static_cast<std::uint8_t>(~(moveUp | moveDown));
      keys |= blockedTop ? moveUp : moveDown;
    }
  }
  return keys;
}

Body predict(const Body& b, int frames) {
  return Body{b.x + drift(b.dx, frames), b.y + drift(b.dy, frames), b.dx, b.dy};
}

float gap(const Body& a, const Body& b) {
  const float ddx = a.x - b.x, ddy = a.y - b.y;
  return std::sqrt(ddx * ddx + ddy * ddy);
}

std::int32_t nodeOf(const Plan& plan, const Body& b) { return nearestNode(*plan.paths, b.x, b.y); }

// The carrier (or the one the bomb is on its way to) goes for the nearest other
// UFO by way of the tiles, aiming where that one will be.
std::uint8_t chase(ComputerPlayer& cp, Plan& plan, std::int32_t self) {
  int best = -1;
  int bestDistance = unreachable + 1;
  for (int q = 0; q < plan.players; ++q) {
    if (q == plan.player || !plan.known[q]) continue;
    const int d = pathDistance(*plan.paths, self, nodeOf(plan, plan.others[q]));
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
  if (best < 0) return 0;
  const Body& target = plan.others[best];
  // Foresight: how long it takes to get there, as far as this player looks ahead.
  int lead = static_cast<int>(gap(plan.self, target) / 2.4f);
  if (lead > plan.traits->foresightFrames) lead = plan.traits->foresightFrames;
  Body aimed = predict(target, lead);
  aimed.x += cp.aimOffsetX;
  aimed.y += cp.aimOffsetY;
  std::int32_t goal = nodeOf(plan, aimed);
  if (goal < 0 || pathDistance(*plan.paths, self, goal) == unreachable) goal = nodeOf(plan, target);
  if (goal < 0) return 0;
  if (gap(plan.self, aimed) < 64.0f && segmentClear(plan, plan.self.x, plan.self.y, aimed.x, aimed.y, false))
    return steer(plan, Aim{aimed.x, aimed.y, 3.0f});
  return steer(plan, waypoint(plan, self, goal, false, 3.0f));
}

bool isRandomTeleporterNode(const Plan& plan, std::int32_t node) {
  const int lattice = plan.paths->node[node];
  for (int t = 0; t < plan.state->teleporterCount && t < teleporterSlots; ++t) {
    const Teleporter& tp = plan.state->teleporters[t];
    if (tp.kind >= 5 && lattice == tp.row * latticeColumns + 2 * tp.col + 1) return true;
  }
  return false;
}

// Picks where to flee: a place the threat reaches late and this UFO early.
std::int32_t pickFleeGoal(ComputerPlayer& cp, const Plan& plan, std::int32_t self, std::int32_t threat) {
  const PathMap& paths = *plan.paths;
  std::int32_t best = -1;
  float bestScore = -1e9f;
  const int threatDistance = pathDistance(paths, threat, self);
  auto consider = [&](std::int32_t g) {
    if (g < 0) return;
    const int dm = pathDistance(paths, self, g), dt = pathDistance(paths, threat, g);
    if (dm == unreachable) return;
    // Somewhere to go, not a place to sit: a reached goal gives way to a new one.
    if ((g != cp.goal && dm < 8) || (g == cp.goal && dm < 4)) return;
    const float t = dt == unreachable ? 400.0f : static_cast<float>(dt);
    float score = t - 0.7f * static_cast<float>(dm);
    if (static_cast<float>(dm) + 6.0f > t) score -= 200.0f; // the threat gets there first, or meets it on the way
    if (isRandomTeleporterNode(plan, g) && plan.state->ufos[plan.player].teleportCooldown == 0 && threatDistance < 40)
      score += 60.0f;                // out of reach at once, wherever it lands
    if (g == cp.goal) score += 8.0f; // keep to a plan rather than dither
    if (score > bestScore) {
      bestScore = score;
      best = g;
    }
  };
  consider(cp.goal);
  for (int k = 0; k < plan.traits->fleeCandidates; ++k)
    consider(static_cast<std::int32_t>(nextDice(cp.dice) % paths.count));
  for (int t = 0; t < plan.state->teleporterCount && t < teleporterSlots; ++t) {
    const Teleporter& tp = plan.state->teleporters[t];
    if (tp.kind >= 5 && tp.row >= 0 && tp.row < latticeRows && 2 * tp.col + 1 < latticeColumns && tp.col >= 0)
      consider(paths.index[tp.row * latticeColumns + 2 * tp.col + 1]);
  }
  return best;
}

std::uint8_t flee(ComputerPlayer& cp, Plan& plan, std::int32_t self, int threat) {
  const PathMap& paths = *plan.paths;
  const std::int32_t threatNode = plan.known[threat] ? nodeOf(plan, plan.others[threat]) : -1;
  if (threatNode < 0) {
    // Nothing to run from in sight: keep moving about.
    if (cp.goal < 0 || pathDistance(paths, self, cp.goal) < 4 || plan.state->frame - cp.goalFrame > 300) {
      cp.goal = static_cast<std::int32_t>(nextDice(cp.dice) % paths.count);
      cp.goalFrame = plan.state->frame;
    }
    if (pathDistance(paths, self, cp.goal) == unreachable) cp.goal = -1;
    return cp.goal < 0 ? 0 : steer(plan, waypoint(plan, self, cp.goal, true, 1.2f));
  }
  const int danger = pathDistance(paths, threatNode, self);
  const bool replan = cp.goal < 0 || plan.state->frame - cp.goalFrame >= plan.traits->replanFrames ||
                      pathDistance(paths, self, cp.goal) < 4;
  if (replan) {
    cp.goal = pickFleeGoal(cp, plan, self, threatNode);
    cp.goalFrame = plan.state->frame;
  }
  if (cp.goal < 0) return 0;
  const float cruise = danger < 50 ? 3.0f : 1.4f;
  std::uint8_t keys = steer(plan, waypoint(plan, self, cp.goal, true, cruise));
  // A shot at the threat when the aim points at it: the hit pushes it off and
  // the recoil pushes this UFO away.
  const UfoState& u = plan.state->ufos[plan.player];
  if (plan.state->setup.weapons && u.fireCooldown == 0) {
    const Body& t = plan.others[threat];
    float sx = 0, sy = 0;
    for (int k = 0; k < aimHistoryLength; ++k) {
      sx += static_cast<float>(u.aimX[k]);
      sy += static_cast<float>(u.aimY[k]);
    }
    const float ddx = t.x + cp.aimOffsetX * 0.3f - plan.self.x, ddy = t.y + cp.aimOffsetY * 0.3f - plan.self.y;
    const float d = std::sqrt(ddx * ddx + ddy * ddy), a = std::sqrt(sx * sx + sy * sy);
    if (d < 90.0f && a > 0.5f && (sx * ddx + sy * ddy) / (d * a) >= plan.traits->shotCone &&
        segmentClear(plan, plan.self.x, plan.self.y, t.x, t.y, false))
      keys |= moveFire;
  }
  return keys;
}

// Boxes are hidden until taken, so they are judged by their odds: a first-kind
// box (blasts or stealth) is worth a short detour when the threat is far; a
// second-kind box (drunk steering, changed thrust, a turned or wobbling
// screen) only hampers flying, so it is kept off; teleporters are kept off
// unless the way leads through one.
void markObstacles(Plan& plan, bool wantsFirstKind) {
  std::memset(plan.avoid, 0, latticeNodes);
  const RoundState& s = *plan.state;
  for (int b = 0; b < s.boxCount && b < boxSlots; ++b)
    if (s.boxes[b].kind == 2 || (s.boxes[b].kind == 1 && !wantsFirstKind))
      markAvoid(plan, s.boxes[b].col, s.boxes[b].row);
  if (s.ufos[plan.player].teleportCooldown == 0)
    for (int t = 0; t < s.teleporterCount && t < teleporterSlots; ++t)
      markAvoid(plan, s.teleporters[t].col, s.teleporters[t].row);
}

std::int32_t nearbyFirstKindBox(const Plan& plan, std::int32_t self) {
  const RoundState& s = *plan.state;
  for (int b = 0; b < s.boxCount && b < boxSlots; ++b) {
    if (s.boxes[b].kind != 1 || s.boxes[b].row >= latticeRows || 2 * s.boxes[b].col + 1 >= latticeColumns) continue;
    const std::int32_t node = plan.paths->index[s.boxes[b].row * latticeColumns + 2 * s.boxes[b].col + 1];
    if (node >= 0 && pathDistance(*plan.paths, self, node) < 14) return node;
  }
  return -1;
}

// Directions of the arena turned into the player's bound keys: a turned screen
// has exchanged what its keys do, as the player last saw.
std::uint8_t boundKeys(const RoundSetup& setup, int player, const Sighting& view, std::uint8_t moves) {
  std::uint8_t keys = 0;
  for (int a = 0; a < 5; ++a) {
    if (!(moves & (1u << a))) continue;
    for (int k = 0; k < 5; ++k)
      if (setup.keys[player][k] == view.ownKeys[a]) {
        keys |= static_cast<std::uint8_t>(1u << k);
        break;
      }
  }
  return keys;
}

std::uint8_t decideMoves(ComputerPlayer& cp, Plan& plan) {
  const RoundState& state = *plan.state;
  const int me = plan.player;
  const Sighting& view = *plan.view;
  const std::int32_t self = nodeOf(plan, plan.self);
  // Nowhere on the plan (squeezed into a wall by a push), or not moving for two
  // seconds although it means to: random keys for a moment.
  if (gap(plan.self, Body{cp.stuckX, cp.stuckY, 0, 0}) > 8.0f) {
    cp.stuckX = plan.self.x;
    cp.stuckY = plan.self.y;
    cp.stuckFrame = state.frame;
  }
  const bool carrying = view.bombState == me + 1;
  if (self < 0 || (!carrying && state.frame - cp.stuckFrame > 140)) {
    if (state.frame >= cp.unstickUntil) {
      cp.unstickMoves = static_cast<std::uint8_t>(nextDice(cp.dice) % 16);
      if ((cp.unstickMoves & (moveLeft | moveRight)) == (moveLeft | moveRight)) cp.unstickMoves &= ~moveRight;
      if ((cp.unstickMoves & (moveUp | moveDown)) == (moveUp | moveDown)) cp.unstickMoves &= ~moveDown;
      cp.unstickUntil = state.frame + 20;
      cp.stuckFrame = state.frame;
      cp.goal = -1;
    }
  }
  if (state.frame < cp.unstickUntil || self < 0) return cp.unstickMoves;
  if (state.frame % 25 == 0) {
    cp.aimOffsetX = (frand(cp.dice) * 2.0f - 1.0f) * plan.traits->aimError;
    cp.aimOffsetY = (frand(cp.dice) * 2.0f - 1.0f) * plan.traits->aimError * 0.5f;
  }
  const int b = view.bombState;
  const int holder = b >= 1 && b <= 3 ? b - 1 : b - 4;
  if (holder == me) {
    markObstacles(plan, false);
    return chase(cp, plan, self);
  }
  const std::int32_t threatNode = plan.known[holder] ? nodeOf(plan, plan.others[holder]) : -1;
  const bool calm = threatNode < 0 || pathDistance(*plan.paths, threatNode, self) > 70;
  markObstacles(plan, calm);
  if (calm && state.setup.boxesOn) {
    const std::int32_t box = nearbyFirstKindBox(plan, self);
    if (box >= 0) {
      cp.goal = box;
      cp.goalFrame = state.frame;
    }
  }
  return flee(cp, plan, self, holder);
}

} // namespace

void setComputerPlayer(ComputerPlayers& players, int player, bool active, Skill skill) {
  if (player < 0 || player >= maxPlayers) return;
  players.players[player].active = active;
  players.players[player].skill = skill;
}

void startComputerRound(ComputerPlayers& players, const RoundState& state, std::uint32_t matchSeed,
                        std::int32_t roundIndex) {
  bool any = false;
  for (int p = 0; p < maxPlayers; ++p) {
    ComputerPlayer& cp = players.players[p];
    const bool active = cp.active;
    const Skill skill = cp.skill;
    cp = ComputerPlayer{};
    cp.active = active;
    cp.skill = skill;
    cp.dice = matchSeed * 2654435761u + static_cast<std::uint32_t>(roundIndex) * 40503u +
              static_cast<std::uint32_t>(p) * 97u + 1u;
    cp.goal = -1;
    cp.stuckX = state.ufos[p].x;
    cp.stuckY = state.ufos[p].y;
    any = any || (active && p < state.setup.numPlayers);
  }
  if (any) buildPathMap(players.paths, state);
}

std::uint8_t pressableKeys(const RoundSetup& setup, int player) {
  std::uint8_t mask = 0;
  for (int k = 0; k < 5; ++k) {
    const std::uint8_t code = setup.keys[player][k];
    bool free = code != escapeCode && code != pauseCode && code < 128;
    for (int q = 0; q < setup.numPlayers && free; ++q) {
      if (q == player) continue;
      for (int j = 0; j < 5; ++j)
        if (setup.keys[q][j] == code) free = false;
    }
    if (free) mask |= static_cast<std::uint8_t>(1u << k);
  }
  return mask;
}

std::uint8_t decideComputerKeys(ComputerPlayers& players, const RoundState& state, int player) {
  if (player < 0 || player >= state.setup.numPlayers) return 0;
  ComputerPlayer& cp = players.players[player];
  if (!cp.active || !players.paths.built) return 0;
  observe(cp, state, player);
  const SkillTraits& traits = skillTraits(cp.skill);
  int delay = traits.reactionFrames;
  if (delay > cp.sightings - 1) delay = cp.sightings - 1;
  if (delay > sightingHistory - 2) delay = sightingHistory - 2;
  const Sighting& view = cp.history[(cp.sightings - 1 - delay) % sightingHistory];

  Plan plan{};
  plan.avoid = players.avoid;
  plan.state = &state;
  plan.paths = &players.paths;
  plan.traits = &traits;
  plan.player = player;
  plan.players = state.setup.numPlayers;
  plan.view = &view;
  plan.self = ownNow(cp, state, player, delay);
  for (int q = 0; q < plan.players; ++q) {
    if (q == player) continue;
    SeenUfo& m = cp.memory[q];
    if (view.ufos[q].seen) {
      m = view.ufos[q];
    } else if (m.seen) {
      m.x += m.dx;
      m.y += m.dy;
      m.dx *= friction;
      m.dy *= friction;
    }
    plan.known[q] = m.seen;
    // Sharper players make up for their own lateness too.
    const int ahead = traits.foresightFrames > 0 ? delay : 0;
    plan.others[q] = predict(Body{m.x, m.y, m.dx, m.dy}, ahead);
  }
  std::uint8_t moves = decideMoves(cp, plan);
  // The fire key works on its release: hold it one frame, then let go.
  const Sighting& previous = cp.history[(cp.sightings - 2 + sightingHistory) % sightingHistory];
  if (cp.sightings >= 2 && (previous.moves & moveFire)) moves &= static_cast<std::uint8_t>(~moveFire);
  if ((moves & (moveLeft | moveRight)) == (moveLeft | moveRight))
    moves &= static_cast<std::uint8_t>(~(moveLeft | moveRight));
  if ((moves & (moveUp | moveDown)) == (moveUp | moveDown)) moves &= static_cast<std::uint8_t>(~(moveUp | moveDown));
  cp.history[(cp.sightings - 1) % sightingHistory].moves = moves;
  return boundKeys(state.setup, player, view, moves) & pressableKeys(state.setup, player);
}
