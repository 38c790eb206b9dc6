#include "arena/pause.h"

#include <cstring>

#include "arena/round_loop.h"
#include "arena/round_screen.h"
#include "assets/graphics.h"
#include "base/random.h"
#include "input/key_table.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "sound/music_player.h"

namespace {

// One pixel of wrap-around movement of a tile column (8 wide, 200 high).
void rollColumn(FrameBuffer& fb, int column, int direction) {
  std::uint8_t* base = &fb.pixels[column * 8];
  std::uint8_t kept[8];
  if (direction > 0) {
    std::memcpy(kept, base + (frameHeight - 1) * frameWidth, 8);
    for (int y = frameHeight - 1; y > 0; --y) std::memcpy(base + y * frameWidth, base + (y - 1) * frameWidth, 8);
    std::memcpy(base, kept, 8);
  } else {
    std::memcpy(kept, base, 8);
    for (int y = 0; y < frameHeight - 1; ++y) std::memcpy(base + y * frameWidth, base + (y + 1) * frameWidth, 8);
    std::memcpy(base + (frameHeight - 1) * frameWidth, kept, 8);
  }
}

// One pixel of wrap-around movement of a tile row (320 wide, 8 high).
void rollRow(FrameBuffer& fb, int row, int direction) {
  for (int j = 0; j < 8; ++j) {
    std::uint8_t* line = &fb.pixels[(row * 8 + j) * frameWidth];
    if (direction > 0) {
      const std::uint8_t last = line[frameWidth - 1];
      std::memmove(line + 1, line, frameWidth - 1);
      line[0] = last;
    } else {
      const std::uint8_t first = line[0];
      std::memmove(line, line + 1, frameWidth - 1);
      line[frameWidth - 1] = first;
    }
  }
}

} // namespace

void shuffleStep(RoundState& state, RoundScreen& screen) {
  const std::int32_t r1 = nextRandom(), r2 = nextRandom(), r3 = nextRandom();
  FrameBuffer& fb = screen.back;
  const bool column = r1 % 2 == 0;
  const int index = column ? r2 % 40 : r3 % 25;
  const int direction = column ? 2 * (r3 % 2) - 1 : 2 * (r2 % 2) - 1;
  for (int f = 0; f < 8; ++f) {
    if (column) {
      rollColumn(fb, index, direction);
    } else {
      rollRow(fb, index, direction);
    }
    presentRoundFrame(fb, state, true, false);
    sampleRoundKeys(screen, InputMoment::pauseFrame);
  }
}

void checkPause(RoundState& state, RoundScreen& screen) {
  if (!keyDown(pauseKey)) {
    state.pauseLatch = false;
    return;
  }
  if (state.pauseLatch) return;
  MusicPlayer& player = screen.music;
  const bool music = player.asked;
  const int position = music ? pauseMusic(player) : 0;
  FrameBuffer& fb = screen.back;
  FrameBuffer& saved = screen.paused; // the frame as it was when the pause began
  std::memcpy(saved.pixels, fb.pixels, sizeof fb.pixels);
  state.pauseLatch = true;
  // The pause ends when P is pressed again after a release, or on Esc.
  for (;;) {
    shuffleStep(state, screen);
    if (!keyDown(pauseKey)) state.pauseLatch = false;
    if (keyDown(escapeKey)) {
      // The music's fade-in follows; a short tap of Esc is over before the next pass.
      state.pauseEndedOnEsc = true;
      break;
    }
    if (keyDown(pauseKey) && !state.pauseLatch) break;
  }
  state.pauseLatch = true;
  std::memcpy(fb.pixels, saved.pixels, sizeof fb.pixels);
  if (music) resumeMusic(player, position);
}
