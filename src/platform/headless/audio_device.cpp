// The audio device over memory: the callback is pulled by headless::renderAudio.
#include "platform/audio_device.h"

#include "platform/headless/machine.h"

#include <cstring>

namespace platform {

using headless::detail::audioMutex;
using headless::detail::machine;

int audioDeviceCount() { return machine().audioPresent ? 1 : 0; }

const char* audioDeviceName(int index) { return machine().audioPresent && index == 0 ? "Headless audio" : nullptr; }

// Accepts index -1 as well as 0 and grants the wanted format unchanged. The device starts paused,
// so renderAudio gives silence until audioPause(false). A refusal leaves got and any open device
// as they were.
bool audioOpen(int index, const AudioFormat& want, AudioFormat& got, AudioCallback callback, void* user) {
  auto& m = machine();
  if (!m.audioPresent || callback == nullptr || (index != -1 && index != 0)) return false;
  std::lock_guard<std::recursive_mutex> lock(audioMutex());
  m.audioFormat = want;
  got = want;
  m.audioCallback = callback;
  m.audioUser = user;
  m.audioOpen = true;
  m.audioPaused = true;
  return true;
}

void audioPause(bool paused) {
  std::lock_guard<std::recursive_mutex> lock(audioMutex());
  machine().audioPaused = paused;
}

// Holds off renderAudio, which keeps this mutex throughout the callback. It is recursive, so the
// holder may still call audioPause or audioClose; each lock needs its own unlock on the same
// thread.
void audioLock() { audioMutex().lock(); }
void audioUnlock() { audioMutex().unlock(); }

// Waits for a callback running on another thread, so user can be released once this returns.
void audioClose() {
  std::lock_guard<std::recursive_mutex> lock(audioMutex());
  auto& m = machine();
  m.audioOpen = false;
  m.audioPaused = true;
  m.audioCallback = nullptr;
  m.audioUser = nullptr;
}

} // namespace platform

namespace headless {

bool renderAudio(std::uint8_t* out, int bytes) {
  std::lock_guard<std::recursive_mutex> lock(detail::audioMutex());
  auto& m = detail::machine();
  if (!m.audioOpen) return false;
  // A negative count would turn into a huge size in the memset below.
  if (bytes <= 0) return true;
  if (m.audioPaused) {
    // Silence in the device's format: unsigned 8-bit rests at 128.
    std::memset(out, m.audioFormat.bits == 8 ? 128 : 0, static_cast<std::size_t>(bytes));
    return true;
  }
  // Runs on the caller's thread with the mutex held.
  m.audioCallback(m.audioUser, out, bytes);
  return true;
}

bool audioIsOpen() { return detail::machine().audioOpen; }

} // namespace headless
