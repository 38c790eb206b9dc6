// A match played online: the host sends its start and each round's level,
// every machine plays it through the same match flow with its own slot's keys,
// and the match ends early when the host leaves or the machines disagree.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "arena/round_builder.h"
#include "frontend/online_match_start.h"

struct Game;
struct OnlineSession;

// Thrown out of the match when it cannot go on: the host left, a desync, a
// level that does not pass the checks. `text` goes on the status line.
struct OnlineStop {
  std::string text;
};

// The level bytes a joiner takes from the host, one whole per round.
struct ReceivedLevels {
  OnlineSession* session;
  std::uint32_t round; // the next round to come
  LevelSource source;
};
// Waits (bounded) for the round's level from the host; it carries the list
// index the host drew, which must be the one drawn here.
bool receivedLevel(void* context, const LevelList& list, std::int32_t index, std::vector<std::uint8_t>& bytes);
// The level's payload: the list index, then the bytes (none: unreadable).
void encodeLevelPayload(std::int32_t index, const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& out);
// False with `problem` for a cut payload, an index other than `expected` or
// bytes that do not pass the level checks.
bool decodeLevelPayload(const std::vector<std::uint8_t>& payload, std::int32_t expected,
                        std::vector<std::uint8_t>& bytes, std::string& problem);

// The host's match start for its menu and slot choice, with the input delay
// of its ZORBPREF.TXT (netinputdelay).
OnlineMatchStart hostMatchStart(const Game& game, const OnlineSession& session);
// The rounds' rollback settings every machine takes from the match start.
RollbackSettings onlineRollbackSettings(const OnlineMatchStart& start);

// Plays the host's match on this machine (host or joiner). Returns with the
// machine's own options, keys and levels back; a line in `message` when the
// match ended early or the session ended.
void playOnlineMatch(Game& game, OnlineSession& session, const OnlineMatchStart& start, std::string& message);
