// The eighteen short sounds, numbered in loading order, played by name.
#pragma once
#include <cstdint>

enum class SoundEffect : std::uint8_t {
  seina,
  explode,
  box,
  torm,
  shoot,
  shoot2,
  stealth,
  hit,
  teleport,
  drunk,
  speed,
  rotate1,
  rotate2,
  scroll,
  ricochet,
  tick,
  buzzer,
  bigexp,
};
constexpr int soundEffectCount = 18;

// Brings up the sound kit and loads the eighteen files ("sounds\seina.snd" ...).
void loadSoundEffects();
// Starts the effect on the next of the ten effect channels, at the sound volume,
// unless the gate (when set) refuses it.
void playEffect(SoundEffect effect);
// A gate every start asks first: an online round's rollback runs frames again
// and lets each frame start an effect only once. Null: every effect starts.
// The gate belongs to the thread that sets it.
using EffectGate = bool (*)(void* context, SoundEffect effect);
void setEffectGate(EffectGate gate, void* context);
// Frees the effects and closes the kit.
void freeSoundEffects();
// The volume effects are started with (soundVolume of "ZORBLATT.CFG", 0..64).
void setEffectVolume(int volume);

// Tests look at which effects were started, in order (kept for the last 256 starts).
int effectStartCount();
SoundEffect effectStartedAt(int index);
