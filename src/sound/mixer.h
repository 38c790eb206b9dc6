// The kit's inner state and its mixer: ten-or-so effect voices over one module,
// mixed in 32-bit float stereo and converted to the device's format.
// Everything here is touched by the audio thread; the main flow changes it only
// while holding the device lock (DeviceLock).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio_device.h"
#include "sound/sound_kit.h"

namespace soundkit {

struct ModuleDecoder;

constexpr int maxEffectChannels = 32;
constexpr int maxSamples = 64;
constexpr int maxModules = 8;
constexpr int mixChunkFrames = 512;
constexpr int sampleRateLimit = 65535;
// A cut-off sound fades out over this share of a second instead of stopping dead.
constexpr int cutOffRampDivisor = 700;
// Effects are full-scale 8-bit; this leaves the music room beside them.
constexpr float effectLevel = 0.5f;

struct Voice {
  const std::uint8_t* data; // nullptr: idle
  std::uint32_t length;
  std::uint64_t position; // in sample frames, 32.32 fixed point
  std::uint64_t step;     // sample rate / device rate, 32.32
  float gainLeft;
  float gainRight;
  SampleHandle sample;
  int fadeFrames; // > 0 while a cut-off voice fades out
  int fadeLength;
};

struct EffectChannel {
  Voice sound;
  Voice fading; // the sound this channel cut off, on its way out
};

struct SampleSlot {
  std::vector<std::uint8_t> bytes;
  std::uint32_t generation;
  bool used;
};

struct ModuleSlot {
  ModuleDecoder* player; // nullptr: free
  std::uint32_t generation;
  int volume; // 0..64; a restarted module keeps the volume it was left at
};

struct Mixer {
  platform::AudioFormat format; // what the device gave (or would have, for "No Sound")
  bool deviceOpen;
  bool paused;
  int activeDevice; // index in the device list, -1 before openDevice
  bool silenceSaid; // the one line about having no device was printed
  int channelsOpen;
  int effectCount;
  int nextEffect;
  int lastEffect; // channel the latest start took, -1 none
  EffectChannel effects[maxEffectChannels];
  SampleSlot samples[maxSamples];
  ModuleSlot modules[maxModules];
  int playingSlot;    // module slot now playing, -1 none
  float moduleGain;   // reached at the end of the last chunk
  float moduleTarget; // set by setModuleVolume
  float mix[2 * mixChunkFrames];
  float music[2 * mixChunkFrames];
};

Mixer& mixer();

// Holds the audio device lock while a device is open, so the audio thread never
// sees half-changed state. Harmless without a device.
struct DeviceLock {
  bool held;
  DeviceLock();
  ~DeviceLock();
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
};

// Handles carry a generation so a stale handle never reaches a reused slot.
std::uint32_t makeHandle(int slot, std::uint32_t generation);
int handleSlot(std::uint32_t handle, int slotCount);
std::uint32_t handleGeneration(std::uint32_t handle);

// Mixes `frames` (at most mixChunkFrames) stereo frames into `out` (overwritten).
void mixStereo(Mixer& m, float* out, int frames);
// Stereo float to the device's format (8-bit unsigned or 16-bit signed, mono or stereo).
void convertOutput(const float* stereo, int frames, const platform::AudioFormat& format, std::uint8_t* out);
int frameBytes(const platform::AudioFormat& format);
// The device callback; `user` is the Mixer.
void audioCallback(void* user, std::uint8_t* stream, int bytes);

// Starts a voice on an effect channel; what it played fades out.
void startVoice(Mixer& m, int channel, const SampleSlot& sample, SampleHandle handle, int rate, int volume,
                int panning);
void silenceVoice(Voice& v);

} // namespace soundkit
