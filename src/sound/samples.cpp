// Raw 8-bit samples and the effect channels that play them.
#include <cstdio>

#include "platform/files.h"
#include "sound/mixer.h"
#include "sound/sound_kit.h"

namespace soundkit {

namespace {

// Samples beyond this are not game effects; the cap keeps a stray file from
// taking all memory.
constexpr std::size_t maxSampleBytes = 16u * 1024 * 1024;

// A missing file is a silent effect without a word; one that is there but
// cannot be read is named on standard error.
bool readWholeFile(const char* path, std::vector<std::uint8_t>& bytes) {
  platform::FileError error;
  // A longer file is cut: the effect plays its first 16 MB.
  platform::readWholeFile(path, maxSampleBytes, platform::OverLimit::cut, bytes, error);
  if (error.number == 0 && error.type == 0) return true;
  if (!platform::isMissing(error)) platform::warnAboutFile(path, error, "the sound stays silent");
  return false;
}

SampleSlot* findSample(Mixer& m, SampleHandle handle) {
  const int slot = handleSlot(handle, maxSamples);
  if (slot < 0) return nullptr;
  SampleSlot& s = m.samples[slot];
  return s.used && s.generation == handleGeneration(handle) ? &s : nullptr;
}

} // namespace

SampleHandle loadSampleFile(const char* path, int sampleType, int loop) {
  // Only what the game asks for: 8-bit mono, not looped.
  if (sampleType != 1 || loop != 0) return 0;
  Mixer& m = mixer();
  int slot = -1;
  for (int i = 0; i < maxSamples && slot < 0; ++i) {
    if (!m.samples[i].used) slot = i;
  }
  if (slot < 0) return 0;
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return 0;
  SampleSlot& s = m.samples[slot];
  DeviceLock lock;
  s.bytes = std::move(bytes);
  s.generation = (s.generation + 1) & 0xFFFFFF;
  s.used = true;
  return makeHandle(slot, s.generation);
}

bool startSample(SampleHandle sample, std::uint16_t channel, int, int rate, int volume, int panning) {
  Mixer& m = mixer();
  const SampleSlot* s = findSample(m, sample);
  if (s == nullptr || rate <= 0 || rate > sampleRateLimit || m.effectCount < 1) return false;
  int target = channel;
  if (channel == AutoChannel) {
    // Strict rotation, whatever the priority: the oldest start is the one cut off.
    target = m.nextEffect;
  } else if (channel >= m.effectCount) {
    return false;
  }
  DeviceLock lock;
  startVoice(m, target, *s, sample, rate, volume, panning);
  m.lastEffect = target;
  if (channel == AutoChannel) m.nextEffect = (target + 1) % m.effectCount;
  return true;
}

bool unloadSample(SampleHandle sample) {
  Mixer& m = mixer();
  SampleSlot* s = findSample(m, sample);
  if (s == nullptr) return false;
  DeviceLock lock;
  for (int c = 0; c < maxEffectChannels; ++c) {
    if (m.effects[c].sound.sample == sample) silenceVoice(m.effects[c].sound);
    if (m.effects[c].fading.sample == sample) silenceVoice(m.effects[c].fading);
  }
  s->bytes.clear();
  s->bytes.shrink_to_fit();
  s->used = false;
  return true;
}

} // namespace soundkit
