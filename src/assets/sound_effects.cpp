#include "assets/sound_effects.h"

#include "sound/sound_kit.h"

namespace {

constexpr const char* effectFiles[soundEffectCount] = {
    "sounds\\seina.snd",  "sounds\\explode.snd", "sounds\\box.snd",     "sounds\\torm.snd",     "sounds\\shoot.snd",
    "sounds\\shoot2.snd", "sounds\\stealth.snd", "sounds\\hit.snd",     "sounds\\teleport.snd", "sounds\\drunk.snd",
    "sounds\\speed.snd",  "sounds\\rotate1.snd", "sounds\\rotate2.snd", "sounds\\scroll.snd",   "sounds\\ricochet.snd",
    "sounds\\tick.snd",   "sounds\\buzzer.snd",  "sounds\\bigexp.snd",
};

constexpr int effectLogSize = 256;
constexpr int effectRate = 22050;

soundkit::SampleHandle handles[soundEffectCount] = {};
int effectVolume = 64;
SoundEffect effectLog[effectLogSize] = {};
int effectStarts = 0;
// Per thread: a test runs several machines' rounds in one process, one thread each.
thread_local EffectGate effectGate = nullptr;
thread_local void* effectGateContext = nullptr;

} // namespace

void loadSoundEffects() {
  soundkit::resetSettings();
  soundkit::readSettings("SOUND.CFG");
  soundkit::openDevice();
  soundkit::startPlayback(0);
  soundkit::openChannels(74);
  soundkit::reserveEffectChannels(10);
  for (int i = 0; i < soundEffectCount; ++i) handles[i] = soundkit::loadSampleFile(effectFiles[i], 1, 0);
}

void playEffect(SoundEffect effect) {
  const int index = static_cast<int>(effect);
  if (index < 0 || index >= soundEffectCount) return;
  if (effectGate != nullptr && !effectGate(effectGateContext, effect)) return;
  effectLog[effectStarts % effectLogSize] = effect;
  ++effectStarts;
  soundkit::startSample(handles[index], soundkit::AutoChannel, 0, effectRate, effectVolume, 0);
}

void freeSoundEffects() {
  soundkit::releaseEffectChannels();
  for (int i = 0; i < soundEffectCount; ++i) {
    soundkit::unloadSample(handles[i]);
    handles[i] = 0;
  }
  soundkit::stopPlayback();
  soundkit::shutdown();
}

void setEffectGate(EffectGate gate, void* context) {
  effectGate = gate;
  effectGateContext = context;
}

void setEffectVolume(int volume) { effectVolume = volume; }

int effectStartCount() { return effectStarts; }

SoundEffect effectStartedAt(int index) {
  // Only the latest starts are kept; older ones read as the first effect.
  if (index < 0 || index >= effectStarts || index < effectStarts - effectLogSize) return SoundEffect::seina;
  return effectLog[index % effectLogSize];
}
