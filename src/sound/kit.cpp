// Device, channel and lifetime operations of the kit.

#include "sound/device_list.h"
#include "sound/mixer.h"
#include "sound/module_decoder.h"
#include "sound/sound_kit.h"

namespace soundkit {

namespace {

// Can be called with no device open, as the flag decides whether the platform is asked to close
// one.
void closeDevice(Mixer& m) {
  if (m.deviceOpen) platform::audioClose();
  m.deviceOpen = false;
  m.paused = true;
  m.activeDevice = -1;
}

// Clears all channels, not just the reserved ones. Callers either hold the device lock or have
// closed the device first, because the audio thread mixes these voices.
void silenceEffects(Mixer& m) {
  for (EffectChannel& ch : m.effects) {
    silenceVoice(ch.sound);
    silenceVoice(ch.fading);
  }
  m.lastEffect = -1;
  m.nextEffect = 0;
}

} // namespace

bool openDevice() {
  Mixer& m = mixer();
  closeDevice(m);
  silenceEffects(m);
  const SoundSettings& s = settings();
  const platform::AudioFormat want = wantedFormat(s.mixRate, s.outputMode);
  platform::AudioFormat got{};
  int chosen = -1;
  // A stored index the machine no longer has, or one that does not open, falls
  // back to detection, which ends at "No Sound" at the latest.
  if (s.device >= 0 && s.device < deviceListCount() && openListedDevice(s.device, want, got, &m)) {
    chosen = s.device;
  } else {
    for (int i = 0; i < deviceListCount() && chosen < 0; ++i) {
      if (openListedDevice(i, want, got, &m)) chosen = i;
    }
  }
  // The callback reads m.format to size and convert its output, so the format is stored before
  // audioPause(false) starts playback.
  m.format = got;
  m.activeDevice = chosen;
  // The silent entry counts as success but leaves deviceOpen false, so later locks and pause calls
  // skip the platform.
  m.deviceOpen = chosen != noSoundDevice();
  if (m.deviceOpen) {
    platform::audioPause(false);
    m.paused = false;
  }
  return true;
}

bool startPlayback(int) {
  Mixer& m = mixer();
  if (m.deviceOpen && m.paused) platform::audioPause(false);
  m.paused = false;
  return true;
}

bool stopPlayback() {
  Mixer& m = mixer();
  if (m.deviceOpen && !m.paused) platform::audioPause(true);
  m.paused = true;
  return true;
}

bool openChannels(int count) {
  if (count < 1 || count > 256) return false;
  DeviceLock lock;
  mixer().channelsOpen = count;
  return true;
}

bool reserveEffectChannels(int count) {
  Mixer& m = mixer();
  // Channels must be opened first: after openChannels(16), a request for 20 fails.
  if (count < 1 || count > maxEffectChannels || count > m.channelsOpen) return false;
  DeviceLock lock;
  // The mixer visits only the first effectCount channels. A voice left above a lowered count would
  // freeze and sound again once the count grew.
  silenceEffects(m);
  m.effectCount = count;
  return true;
}

bool releaseEffectChannels() {
  Mixer& m = mixer();
  DeviceLock lock;
  silenceEffects(m);
  m.effectCount = 0;
  return true;
}

bool shutdown() {
  Mixer& m = mixer();
  {
    // The inner block releases the lock before closeDevice, so the unlock still meets an open
    // device. Only after closing are decoders and sample bytes freed, since the audio thread reads
    // both.
    DeviceLock lock;
    m.playingSlot = -1;
    silenceEffects(m);
    m.effectCount = 0;
    m.channelsOpen = 0;
  }
  closeDevice(m);
  // The audio thread is gone now; the players and samples can go.
  for (ModuleSlot& slot : m.modules) {
    closeModuleDecoder(slot.player);
    slot.player = nullptr;
  }
  for (SampleSlot& slot : m.samples) {
    slot.bytes.clear();
    // clear() keeps the vector's capacity; this asks for the memory back. The slot's generation is
    // left alone, so handles from before the shutdown do not start to match again.
    slot.bytes.shrink_to_fit();
    slot.used = false;
  }
  m.moduleGain = 0.0f;
  m.moduleTarget = 0.0f;
  return true;
}

int activeDevice() { return mixer().activeDevice; }

bool deviceOutputs() { return mixer().deviceOpen; }

int deviceRate() { return mixer().format.rate; }

int deviceBufferFrames() { return mixer().format.bufferFrames; }

int lastEffectChannel() { return mixer().lastEffect; }

SampleHandle effectChannelSample(int channel) {
  Mixer& m = mixer();
  if (channel < 0 || channel >= m.effectCount) return 0;
  DeviceLock lock;
  // 0 can mean "no sample" because makeHandle puts slot + 1 in the low byte. A voice that has run
  // out was reset by the mixer and also gives 0.
  return m.effects[channel].sound.data != nullptr ? m.effects[channel].sound.sample : 0;
}

} // namespace soundkit
