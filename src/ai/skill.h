// How well a computer player plays. The strengths differ only in how late they
// react, how exactly they steer and shoot, and how far ahead they look; every
// one of them sees and does only what a person could.
#pragma once
#include <cstdint>

enum class Skill : std::uint8_t { easy, normal, hard };
constexpr int skillCount = 3;

struct SkillTraits {
  std::int32_t reactionFrames;  // what it acts on is this old
  float aimError;               // pixels of error in where it steers to, and in aiming
  float steerSlack;             // velocity error it lets pass before it corrects
  std::int32_t lookAhead;       // path nodes it looks along for its next waypoint
  std::int32_t foresightFrames; // how far it extrapolates the others' flight
  std::int32_t fleeCandidates;  // places it weighs when it picks where to flee
  std::int32_t replanFrames;    // how often it picks again
  float shotCone;               // cosine its aim must reach before it fires
};

const SkillTraits& skillTraits(Skill skill);
// "EASY", "NORMAL", "HARD".
const char* skillName(Skill skill);
