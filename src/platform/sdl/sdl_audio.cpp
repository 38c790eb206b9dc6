// The audio device through SDL, whose audio subsystem starts on first use,
// apart from the video.
#include "platform/audio_device.h"
#include "platform/sdl/machine.h"

#include <SDL.h>

namespace platform {
namespace {

SDL_AudioDeviceID device = 0;

bool initAudio() {
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
  sdl::prepareSdl(); // SDL_Quit at exit closes the device before the mixer's objects go away
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

} // namespace

int audioDeviceCount() {
  if (!initAudio()) return 0;
  const int count = SDL_GetNumAudioDevices(0);
  return count < 0 ? 0 : count;
}

const char* audioDeviceName(int index) {
  if (!initAudio()) return nullptr;
  return SDL_GetAudioDeviceName(index, 0);
}

bool audioOpen(int index, const AudioFormat& want, AudioFormat& got, AudioCallback callback, void* user) {
  if (!initAudio()) return false;
  audioClose();
  SDL_AudioSpec wanted{};
  wanted.freq = want.rate;
  wanted.format = want.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(want.channels);
  wanted.samples = static_cast<Uint16>(want.bufferFrames);
  wanted.callback = callback;
  wanted.userdata = user;
  const char* name = index < 0 ? nullptr : SDL_GetAudioDeviceName(index, 0);
  if (index >= 0 && name == nullptr) return false;
  SDL_AudioSpec obtained{};
  // Only the buffer size may differ; SDL converts rate, format and channels.
  device = SDL_OpenAudioDevice(name, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) return false;
  got.rate = obtained.freq;
  got.channels = obtained.channels;
  got.bits = SDL_AUDIO_BITSIZE(obtained.format);
  got.bufferFrames = obtained.samples;
  return true;
}

void audioPause(bool paused) {
  if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void audioLock() {
  if (device != 0) SDL_LockAudioDevice(device);
}

void audioUnlock() {
  if (device != 0) SDL_UnlockAudioDevice(device);
}

void audioClose() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
}

} // namespace platform
