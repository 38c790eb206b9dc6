// The game's one random generator, used for every chance decision.
#pragma once
#include <cstdint>

// seed := seed * 1103515245 + 12345 (mod 2^32); the result is bits 16..30 (0..32767).
void setRandomSeed(std::uint32_t seed);
std::uint32_t randomSeed();
std::int32_t nextRandom();
