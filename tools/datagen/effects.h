// The game's eighteen sound effects, synthesised: unsigned 8-bit mono at
// 22050 Hz without header, silence 128.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int kEffectRate = 22050;
constexpr int kEffectCount = 18;

// File names in the game's loading order, lower case, below SOUNDS/.
extern const char* const kEffectFiles[kEffectCount];

// The finished bytes of one effect (index in loading order).
std::vector<uint8_t> renderEffect(int index);

} // namespace datagen
