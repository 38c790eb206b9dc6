// A person or the computer in each player slot: the menu's choice, its name
// on the screens, and where it is remembered (ZORBPREF.TXT).
#pragma once
#include <cstdint>

#include "ai/skill.h"
#include "frontend/match_options.h"

enum class PlayerKind : std::uint8_t { person, easy, normal, hard };

inline bool isComputer(std::uint8_t kind) { return kind != static_cast<std::uint8_t>(PlayerKind::person); }
// The computer's strength for a computer kind.
Skill kindSkill(std::uint8_t kind);
// person -> easy -> normal -> hard -> person.
std::uint8_t nextPlayerKind(std::uint8_t kind);

// What a slot's name field, the scoring table and the standings show: the
// typed name for a person, "CPU EASY", "CPU NORMAL" or "CPU HARD" otherwise.
const char* shownPlayerName(const MatchOptions& options, int player);

// The kinds as ZORBPREF.TXT holds them (people when it does not say).
void loadPlayerKinds(MatchOptions& options);
// One slot's kind into ZORBPREF.TXT; a file that cannot be written keeps the
// choice for this run only.
void savePlayerKind(const MatchOptions& options, int player);
