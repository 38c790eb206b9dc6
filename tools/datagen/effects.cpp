#include "effects.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "datagen.h"
#include "effects_recipes.h"
#include "synth.h"

namespace datagen {

const char* const kEffectFiles[kEffectCount] = {
    "seina.snd",   "explode.snd", "box.snd",      "torm.snd",  "shoot.snd",  "shoot2.snd",
    "stealth.snd", "hit.snd",     "teleport.snd", "drunk.snd", "speed.snd",  "rotate1.snd",
    "rotate2.snd", "scroll.snd",  "ricochet.snd", "tick.snd",  "buzzer.snd", "bigexp.snd",
};

namespace {

// A 20 Hz high-pass takes out any DC the recipe left, so the sound rests on 128.
void removeOffset(synth::Signal& signal) {
  synth::OnePole filter;
  for (float& v : signal) {
    v = synth::highPass(filter, v, 20.0, kEffectRate);
  }
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

} // namespace

std::vector<uint8_t> renderEffect(int index) {
  if (index < 0 || index >= kEffectCount) {
    throw std::out_of_range("no such effect");
  }
  const EffectRecipe& recipe = kEffectRecipes[index];
  synth::Signal signal = recipe.make();
  removeOffset(signal);
  synth::normalize(signal, recipe.peak);
  // A millisecond and a half of fade in, eight out: no click when the sound starts
  // on a channel or is cut off by its end.
  synth::fadeEdges(signal, kEffectRate * 3 / 2000, kEffectRate * 8 / 1000);
  return synth::toUnsigned8(signal);
}

void writeSounds(const std::string& gameDir) {
  const std::filesystem::path dir = std::filesystem::path(gameDir) / "SOUNDS";
  std::filesystem::create_directories(dir);
  for (int i = 0; i < kEffectCount; ++i) {
    writeBytes(dir / kEffectFiles[i], renderEffect(i));
  }
}

} // namespace datagen
