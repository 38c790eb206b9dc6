/*
 * Maps the kit's device numbers to the platform's, and picks and checks the audio format. With two
 * machine devices, 0 is the default output, 1 and 2 are the devices, 3 is the silent entry and the
 * count is 4. The platform is asked for its count on each call, so an index keeps its meaning only
 * while that count stays the same.
 */
#include "sound/device_list.h"

#include "sound/mixer.h"

namespace soundkit {

namespace {

constexpr int minimumRate = 8000;

} // namespace

int deviceListCount() { return platform::audioDeviceCount() + 2; }

int noSoundDevice() { return platform::audioDeviceCount() + 1; }

const char* deviceListName(int index) {
  const int machine = platform::audioDeviceCount();
  if (index == 0) return "Default output";
  if (index >= 1 && index <= machine) {
    const char* name = platform::audioDeviceName(index - 1);
    return name != nullptr ? name : "Output device";
  }
  if (index == machine + 1) return "No Sound";
  return "";
}

// At 22050 Hz the limit is 512 frames and the result 512; at 8000 Hz the limit is 185, so the
// starting value of 128 stays.
int bufferFramesFor(int rate) {
  const long limit = 1024L * rate / 44100;
  int frames = 128;
  while (frames * 2 <= limit) frames *= 2;
  return frames;
}

platform::AudioFormat wantedFormat(int mixRate, int outputMode) {
  platform::AudioFormat f{};
  // A rate the dialog could not have offered (damaged file) gets the default.
  f.rate = mixRate >= minimumRate && mixRate <= sampleRateLimit ? mixRate : 44100;
  // Bit 1 asks for mono and bit 2 overrides it; 4 and 8 do the same for 8-bit. Mode 0 therefore
  // gives 16-bit stereo, and mode 5 gives 8-bit mono.
  const bool mono = (outputMode & 1) != 0 && (outputMode & 2) == 0;
  const bool eightBit = (outputMode & 4) != 0 && (outputMode & 8) == 0;
  f.channels = mono ? 1 : 2;
  f.bits = eightBit ? 8 : 16;
  f.bufferFrames = bufferFramesFor(f.rate);
  return f;
}

bool openListedDevice(int index, const platform::AudioFormat& want, platform::AudioFormat& got, void* user) {
  const int machine = platform::audioDeviceCount();
  if (index == machine + 1) {
    // The wanted format is handed back, so the caller has a usable rate without a device.
    got = want;
    return true;
  }
  if (index < 0 || index > machine) return false;
  const bool opened = platform::audioOpen(index == 0 ? -1 : index - 1, want, got, audioCallback, user);
  if (opened &&
      (got.rate < minimumRate || got.rate > 192000 || got.channels < 1 || (got.bits != 8 && got.bits != 16))) {
    platform::audioClose(); // a format the mixer cannot feed
    return false;
  }
  return opened;
}

int detectDevice() {
  const platform::AudioFormat want = wantedFormat(44100, 0);
  const int count = deviceListCount();
  for (int i = 0; i < count; ++i) {
    platform::AudioFormat got{};
    if (!openListedDevice(i, want, got, &mixer())) continue;
    // The opening was only a probe, so the device is closed again; the silent entry opened
    // nothing.
    if (i != noSoundDevice()) platform::audioClose();
    return i;
  }
  return noSoundDevice();
}

} // namespace soundkit
