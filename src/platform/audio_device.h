// The audio output device, used only by the sound kit.
#pragma once
#include <cstdint>

namespace platform {

struct AudioFormat {
  int rate;         // frames per second
  int channels;     // 1 or 2
  int bits;         // 8 (unsigned) or 16 (signed, native order)
  int bufferFrames; // frames per callback
};

// Fills `bytes` bytes of output; runs on the audio thread.
using AudioCallback = void (*)(void* user, std::uint8_t* stream, int bytes);

// Output devices this machine offers, by name (index 0 .. count-1).
int audioDeviceCount();
const char* audioDeviceName(int index);

// Opens device `index` (-1 = the system's default output) with the wanted format;
// `got` receives what the device gave. Returns false when nothing opens.
// The device starts paused.
bool audioOpen(int index, const AudioFormat& want, AudioFormat& got, AudioCallback callback, void* user);
void audioPause(bool paused);
void audioLock();
void audioUnlock();
void audioClose();

} // namespace platform
