// The kit's device list: the system's default output, then the machine's output
// devices by name, then the silent "No Sound" device, which always opens.
#pragma once
#include "platform/audio_device.h"

namespace soundkit {

int deviceListCount();
const char* deviceListName(int index);
int noSoundDevice();

// The format asked of a device for these settings' mixRate and outputMode.
platform::AudioFormat wantedFormat(int mixRate, int outputMode);
// Frames per device buffer at `rate`: the largest power of two that keeps a
// buffer within 1024 frames at 44.1 kHz (about 23 ms).
int bufferFramesFor(int rate);

// Opens list entry `index`; false when it does not answer. "No Sound" answers
// with no device open. Only the device itself: the mixer is set up by the caller.
bool openListedDevice(int index, const platform::AudioFormat& want, platform::AudioFormat& got, void* user);
// The first entry that answers, trying them in list order.
int detectDevice();

} // namespace soundkit
