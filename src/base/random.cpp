#include "base/random.h"

namespace {
std::uint32_t seedValue = 0;
}

void setRandomSeed(std::uint32_t seed) { seedValue = seed; }

std::uint32_t randomSeed() { return seedValue; }

std::int32_t nextRandom() {
  seedValue = seedValue * 1103515245u + 12345u;
  return static_cast<std::int32_t>((seedValue >> 16) & 0x7FFFu);
}
