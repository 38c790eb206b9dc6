// What the host sends when its match starts: everything a replay's header
// holds (the generator, the options, the modes, the keys that the rules see
// for each slot, the level list's length and selection, whether round music
// exists), then who plays each slot and the input delay.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/replay_file.h"
#include "online/online_round.h"

struct OnlineMatchStart {
  ReplayHeader header;   // its names are the ones every machine shows
  std::int8_t machine[3]; // per slot: 0 the host, 1..2 a joiner, or computerSlot
  std::uint8_t kinds[3];  // PlayerKind; person exactly where a machine plays
  std::uint8_t inputDelay;
};

void encodeMatchStart(const OnlineMatchStart& start, std::vector<std::uint8_t>& out);
// Strict, as the replay reader and the menu message are; a match of other
// rules is refused naming both versions.
bool decodeMatchStart(const std::uint8_t* bytes, std::size_t size, OnlineMatchStart& start, std::string& problem);
