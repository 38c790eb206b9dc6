// A 64-bit checksum of a round's whole state and the random generator, for
// replays: equal checksums at the end of a round mean the rules played it the
// same way. Field by field (floats by their bits), so padding never counts.
#pragma once
#include <cstdint>

#include "base/round_state.h"

std::uint64_t roundChecksum(const RoundState& state, std::uint32_t randomSeed);
