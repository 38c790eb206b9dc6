// The synthesis recipe of each effect and the peak level it is finished to.
#pragma once
#include "effects.h"
#include "synth.h"

namespace datagen {

struct EffectRecipe {
  synth::Signal (*make)();
  float peak; // of 1.0 full scale; quieter for the small, frequent sounds
};

extern const EffectRecipe kEffectRecipes[kEffectCount];

} // namespace datagen
