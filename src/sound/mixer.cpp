/*
 * Mixes the module and the effect voices into the device's buffer. The platform calls
 * audioCallback, which works in chunks: mixStereo clears the chunk, adds the module and then each
 * reserved channel's fading and current voice, and convertOutput clamps and packs the result. The
 * other functions change the same single Mixer from the main flow, so they rely on DeviceLock to
 * keep the callback out meanwhile.
 */
#include "sound/mixer.h"
#include "sound/module_decoder.h"

#include <algorithm>
#include <cstring>

namespace soundkit {

namespace {

Mixer state{};

bool initialised = false;

float clampUnit(float x) { return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x); }

// Adds one voice to the chunk; the sample is read with linear interpolation and
// runs towards silence past its last byte, so its end does not click.
void mixVoice(Voice& v, float* out, int frames) {
  if (v.data == nullptr) return;
  const float scale = 1.0f / 4294967296.0f;
  for (int f = 0; f < frames; ++f) {
    // The high 32 bits of the position are the byte index and the low 32 the fraction, so a
    // position of 10.25 blends three quarters of byte 10 with a quarter of byte 11.
    const std::uint64_t index = v.position >> 32;
    if (index >= v.length) {
      silenceVoice(v);
      return;
    }
    // Samples are unsigned bytes with silence at 128; subtracting it centres them on 0.
    const float a = static_cast<float>(v.data[index]) - 128.0f;
    const float b = index + 1 < v.length ? static_cast<float>(v.data[index + 1]) - 128.0f : 0.0f;
    const float frac = static_cast<float>(static_cast<std::uint32_t>(v.position)) * scale;
    float s = a + (b - a) * frac;
    if (v.fadeLength > 0) s *= static_cast<float>(v.fadeFrames) / static_cast<float>(v.fadeLength);
    out[2 * f] += s * v.gainLeft;
    out[2 * f + 1] += s * v.gainRight;
    v.position += v.step;
    if (v.fadeLength > 0 && --v.fadeFrames <= 0) {
      silenceVoice(v);
      return;
    }
  }
}

void mixModule(Mixer& m, float* out, int frames) {
  const float from = m.moduleGain;
  const float to = m.moduleTarget;
  // Stored before the early returns, so with no song playing the gain still follows its target and
  // a later song does not start with an old ramp.
  m.moduleGain = to;
  if (m.playingSlot < 0) return;
  ModuleDecoder* player = m.modules[m.playingSlot].player;
  if (player == nullptr) return;
  const std::size_t got = renderModule(*player, m.format.rate, static_cast<std::size_t>(frames), m.music);
  if (from == 0.0f && to == 0.0f) return; // rendered only to keep the song moving
  // The gain moves across the chunk, so volume steps of a fade do not click.
  const float stepGain = (to - from) / static_cast<float>(frames);
  for (std::size_t f = 0; f < got; ++f) {
    // f + 1 makes the last frame reach the target exactly: from 0 to 1 over four frames gives
    // 0.25, 0.5, 0.75 and 1.
    const float g = from + stepGain * static_cast<float>(f + 1);
    out[2 * f] += m.music[2 * f] * g;
    out[2 * f + 1] += m.music[2 * f + 1] * g;
  }
}

} // namespace

Mixer& mixer() {
  if (!initialised) {
    initialised = true;
    // Zero is a valid device, slot and channel number, so "none" has to be set to -1 explicitly on
    // first use.
    state.activeDevice = -1;
    state.playingSlot = -1;
    state.lastEffect = -1;
    state.format = platform::AudioFormat{44100, 2, 16, 1024};
  }
  return state;
}

// The choice is remembered in held, so the destructor unlocks exactly when the constructor locked,
// even if deviceOpen changes in between.
DeviceLock::DeviceLock() : held(mixer().deviceOpen) {
  if (held) platform::audioLock();
}

DeviceLock::~DeviceLock() {
  if (held) platform::audioUnlock();
}

// Slot 2 with generation 5 gives 5 * 256 + 3 = 1283. The slot must stay below 255 to fit the low
// byte.
std::uint32_t makeHandle(int slot, std::uint32_t generation) {
  return (generation << 8) | static_cast<std::uint32_t>(slot + 1);
}

// Handle 0 and slots outside the table give -1. The generation is not compared here; that is left
// to the caller.
int handleSlot(std::uint32_t handle, int slotCount) {
  const int slot = static_cast<int>(handle & 0xFF) - 1;
  return slot >= 0 && slot < slotCount ? slot : -1;
}

std::uint32_t handleGeneration(std::uint32_t handle) { return handle >> 8; }

void silenceVoice(Voice& v) { v = Voice{}; }

void startVoice(Mixer& m, int channel, const SampleSlot& sample, SampleHandle handle, int rate, int volume,
                int panning) {
  EffectChannel& ch = m.effects[channel];
  if (ch.sound.data != nullptr) {
    // One older sound is kept per channel, so a further start replaces a fade still running. At
    // 44100 Hz the fade lasts 63 frames.
    ch.fading = ch.sound;
    ch.fading.fadeLength = std::max(8, m.format.rate / cutOffRampDivisor);
    ch.fading.fadeFrames = ch.fading.fadeLength;
  }
  Voice v{};
  // The voice points into the slot's bytes without copying them, so they must not be freed or
  // moved while it plays.
  v.data = sample.bytes.data();
  v.length = static_cast<std::uint32_t>(sample.bytes.size());
  // A 22050 Hz sample on a 44100 Hz device advances by half a byte per frame. The 64-bit shift
  // keeps the rate from overflowing.
  v.step = (static_cast<std::uint64_t>(rate) << 32) / static_cast<std::uint64_t>(m.format.rate);
  const float level = static_cast<float>(std::clamp(volume, 0, 64)) / 64.0f * effectLevel / 128.0f;
  const int pan = std::clamp(panning, -64, 64);
  // Panning lowers only the far side: 0 leaves both sides full, 32 halves the left, and -64
  // silences the right.
  v.gainLeft = level * std::min(1.0f, static_cast<float>(64 - pan) / 64.0f);
  v.gainRight = level * std::min(1.0f, static_cast<float>(64 + pan) / 64.0f);
  v.sample = handle;
  // An empty or silent start still cuts off the old sound, but leaves the channel idle.
  if (v.length == 0 || volume <= 0) v.data = nullptr;
  ch.sound = v;
}

void mixStereo(Mixer& m, float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  mixModule(m, out, frames);
  for (int c = 0; c < m.effectCount; ++c) {
    mixVoice(m.effects[c].fading, out, frames);
    mixVoice(m.effects[c].sound, out, frames);
  }
}

void convertOutput(const float* stereo, int frames, const platform::AudioFormat& format, std::uint8_t* out) {
  const bool mono = format.channels <= 1;
  const int outChannels = mono ? 1 : format.channels;
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < outChannels; ++c) {
      // Devices with more than two channels get the stereo pair on the front ones.
      const float raw = mono ? (stereo[2 * f] + stereo[2 * f + 1]) * 0.5f : (c < 2 ? stereo[2 * f + c] : 0.0f);
      // Clamping comes before the integer casts, since loud voices can add up beyond the range. In
      // 8-bit, -1, 0 and 1 become 1, 128 and 255.
      const float x = clampUnit(raw);
      if (format.bits == 8) {
        *out++ = static_cast<std::uint8_t>(128 + static_cast<int>(x * 127.0f));
      } else {
        const std::int16_t v = static_cast<std::int16_t>(x * 32767.0f);
        // The output is a plain byte pointer, so memcpy avoids assuming it is aligned for 16-bit
        // values.
        std::memcpy(out, &v, sizeof v);
        out += sizeof v;
      }
    }
  }
}

// Must agree with what convertOutput writes per frame, because the callback advances the stream by
// this amount.
int frameBytes(const platform::AudioFormat& format) {
  return std::max(1, format.channels) * (format.bits == 8 ? 1 : 2);
}

void audioCallback(void* user, std::uint8_t* stream, int bytes) {
  Mixer& m = *static_cast<Mixer*>(user);
  const int bytesPerFrame = frameBytes(m.format);
  int frames = bytes / bytesPerFrame;
  while (frames > 0) {
    // The mix buffers hold mixChunkFrames frames, so a request for 1024 is made in two passes of
    // 512.
    const int n = std::min(frames, mixChunkFrames);
    mixStereo(m, m.mix, n);
    convertOutput(m.mix, n, m.format, stream);
    stream += n * bytesPerFrame;
    frames -= n;
  }
  const int rest = bytes % bytesPerFrame;
  // Bytes too few for a whole frame are filled with silence, which is 128 in unsigned 8-bit and 0
  // in 16-bit.
  std::memset(stream, m.format.bits == 8 ? 128 : 0, static_cast<std::size_t>(rest));
}

} // namespace soundkit
