#include "ai/skill.h"

namespace {

const SkillTraits traits[skillCount] = {
    // reaction, aim error, slack, look-ahead, foresight, candidates, replan, shot cone
    {20, 10.0f, 0.30f, 6, 0, 8, 30, 2.0f},
    {11, 5.0f, 0.15f, 10, 12, 24, 16, 0.93f},
    {5, 1.5f, 0.05f, 14, 30, 48, 8, 0.88f},
};

const char* const names[skillCount] = {"EASY", "NORMAL", "HARD"};

} // namespace

const SkillTraits& skillTraits(Skill skill) { return traits[static_cast<int>(skill) % skillCount]; }
const char* skillName(Skill skill) { return names[static_cast<int>(skill) % skillCount]; }
