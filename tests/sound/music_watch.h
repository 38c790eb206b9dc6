// The music as the kit holds it after each retrace: the module the game plays,
// its volume and its song position. Each retrace also pulls one frame's time of
// audio through the headless device, so that a module moves on as it would when
// heard. Used by the fade tests of the round, the explosion and the menu.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "frontend/music.h"
#include "platform/headless/headless.h"
#include "sound/music_player.h"
#include "sound/sound_kit.h"

namespace musicwatch {

struct Frame {
  soundkit::PlayHandle play; // the game's handle, 0 when it holds none
  int volume;                // the kit's, -1 when that handle does not play
  int position;              // the song position (order), -1 when it does not play
};

class Watch {
public:
  Watch() {
    headless::setRetraceObserver([this] { record(); });
  }
  ~Watch() { headless::setRetraceObserver(nullptr); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  std::vector<Frame> frames;

private:
  void record() {
    const soundkit::PlayHandle play = musicPlayer().play;
    const int volume = soundkit::moduleVolume(play);
    frames.push_back(Frame{play, volume, volume < 0 ? -1 : soundkit::moduleStatus(play)});
    // The kit's default device format: 16-bit stereo.
    audio.resize(static_cast<std::size_t>(soundkit::deviceRate() / 70 * 4));
    headless::renderAudio(audio.data(), static_cast<int>(audio.size()));
  }
  std::vector<std::uint8_t> audio;
};

// volume x s / divisor for s = from .. to (either way), one per retrace of a fade.
inline std::vector<int> fade(int volume, int from, int to, int divisor) {
  std::vector<int> out;
  const int step = from <= to ? 1 : -1;
  for (int s = from;; s += step) {
    out.push_back(volume * s / divisor);
    if (s == to) break;
  }
  return out;
}

inline std::vector<int> volumes(const std::vector<Frame>& frames, std::size_t first, std::size_t count) {
  std::vector<int> out;
  for (std::size_t i = first; i < first + count && i < frames.size(); ++i) out.push_back(frames[i].volume);
  return out;
}

// A module the build generates into the game directory (target gamedata).
inline std::filesystem::path generatedModule(const char* name) {
  return std::filesystem::path(ZORB_GAME_DIR) / "SOUNDS" / name;
}

} // namespace musicwatch
