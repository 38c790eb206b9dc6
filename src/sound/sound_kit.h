// The sound kit: module player and effect mixer over the platform's audio device.
// Both programs call it from their main flow only; it mixes on the audio thread.
#pragma once
#include <cstdint>

namespace soundkit {

using SampleHandle = std::uint32_t; // 0 = failed load
using ModuleHandle = std::uint32_t; // 0 = failed load
using PlayHandle = std::uint32_t;   // 0 = nothing playing
constexpr std::uint16_t AutoChannel = 0xFFFF;

// "SOUND.CFG": seven signed 32-bit little-endian values, 28 bytes.
struct SoundSettings {
  std::int32_t device;
  std::int32_t cardType;
  std::int32_t port;
  std::int32_t irq;
  std::int32_t dma;
  std::int32_t mixRate;
  std::int32_t outputMode; // 1 mono, 2 stereo, 4 8-bit, 8 16-bit; 0 device's choice
};

SoundSettings& settings();

void resetSettings();
bool readSettings(const char* path);
bool writeSettings(const char* path); // as platform::replaceFile: false with errno telling why
bool openDevice();
bool startPlayback(int pollRate);
bool stopPlayback();
bool openChannels(int count);
bool reserveEffectChannels(int count);
SampleHandle loadSampleFile(const char* path, int sampleType, int loop);
bool startSample(SampleHandle sample, std::uint16_t channel, int priority, int rate, int volume, int panning);
ModuleHandle loadModuleFile(const char* path);
PlayHandle startModule(ModuleHandle module, int loop);
bool setModuleVolume(PlayHandle play, int volume);
int moduleStatus(PlayHandle play);                  // the song position (order)
bool jumpToPosition(PlayHandle play, int position); // continue from that order
bool stopModulePlay(PlayHandle play);
bool unloadModule(ModuleHandle module);
bool unloadSample(SampleHandle sample);
bool releaseEffectChannels();
bool shutdown();
// The kit's own text-mode dialog in which the user picks the settings.
bool runSetupDialog();

// What the kit is doing, for tests and tools.
int activeDevice();                            // index in the device list; -1 before openDevice
bool deviceOutputs();                          // false on "No Sound" or without a device
int deviceRate();                              // frames per second the mixer produces
int deviceBufferFrames();                      // frames per device callback
int lastEffectChannel();                       // effect channel of the latest start; -1 none
SampleHandle effectChannelSample(int channel); // the sample a channel sounds; 0 silent
int moduleVolume(PlayHandle play);             // 0..64 as last set; -1 when it does not play

} // namespace soundkit
