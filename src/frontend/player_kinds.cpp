/*
 * Maps a slot's kind to a skill, a successor and a shown name, and moves the kinds between the
 * match options and the preferences file.
 */
#include "frontend/player_kinds.h"

#include <string>

#include "platform/common/preferences.h"

namespace {

const char* const computerNames[4] = {"", "CPU EASY", "CPU NORMAL", "CPU HARD"};

} // namespace

Skill kindSkill(std::uint8_t kind) {
  if (kind == static_cast<std::uint8_t>(PlayerKind::hard)) return Skill::hard;
  if (kind == static_cast<std::uint8_t>(PlayerKind::normal)) return Skill::normal;
  // Person and unknown values also end here.
  return Skill::easy;
}

std::uint8_t nextPlayerKind(std::uint8_t kind) { return static_cast<std::uint8_t>((kind + 1) % 4); }

const char* shownPlayerName(const MatchOptions& options, int player) {
  const std::uint8_t kind = options.playerKinds[player];
  // The bound keeps the table index valid; a kind of 4 or more shows the typed name.
  return isComputer(kind) && kind < 4 ? computerNames[kind] : options.playerNames[player];
}

void loadPlayerKinds(MatchOptions& options) {
  const platform::Preferences prefs = platform::peekPreferencesFile(platform::preferencesFileName);
  // The mask keeps the kind within 0..3, so 5 is taken as 1, easy.
  for (int p = 0; p < 3; ++p) options.playerKinds[p] = static_cast<std::uint8_t>(prefs.playerKinds[p] & 3);
}

void savePlayerKind(const MatchOptions& options, int player) {
  // Keys count from one: player 0 is stored under "player1".
  const std::string key = "player" + std::to_string(player + 1);
  platform::writePreferenceSetting(platform::preferencesFileName, key,
                                   platform::playerKindWord(options.playerKinds[player]));
}
