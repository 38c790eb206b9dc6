// The audio device through SDL, whose audio subsystem starts on first use,
// apart from the video.
#include "platform/audio_device.h"
#include "platform/sdl/machine.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>

namespace platform {
namespace {

SDL_AudioDeviceID device = 0;
bool alsaSilenced = false; // once per process; the library stays loaded

// libasound's error handler type (alsa/error.h), declared here because the
// library is only ever loaded at run time, by SDL and by us.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool audioDebugWanted() {
  const char* value = std::getenv("ZORB_AUDIO_DEBUG");
  return value != nullptr && value[0] != '\0' && !(value[0] == '0' && value[1] == '\0');
}

// ALSA prints its own errors to standard error (eight lines on a machine
// without a sound card). Its handler is global to the library, so we load the
// library SDL will load (the same copy: dlopen counts references) and set a
// silent one before SDL's audio starts. The handle is kept so the library,
// and with it the handler, stays for the whole run.
void silenceAlsa() {
  if (audioDebugWanted()) return;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(ignoreAlsaError);
}

bool initAudio() {
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
  if (!alsaSilenced) silenceAlsa();
  alsaSilenced = true;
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
