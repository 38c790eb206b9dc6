// What a round draws with and into, and plays its music through: objects the
// program lends the round by reference, so a round can also be run on
// pictures of its own (tests, tools, a replay).
#pragma once
#include "assets/graphics.h"
#include "base/frame_buffer.h"
#include "input/frame_input.h"
#include "sound/music_player.h"

struct RoundScreen {
  FrameBuffer& back;        // every frame is drawn here, then presented
  FrameBuffer& paused;      // the frame a pause keeps
  const Palette& palette;   // the palette on the DAC, which the round's fades start from
  const Graphics& graphics; // tiles and UFO sprites
  MusicPlayer& music;       // the round's module
  // Where the keys come from: sampled before the first pass and after every
  // presented frame (round and shuffle). Null: the KeyTable is left as whoever
  // fills it has it (tests and tools that set keys themselves).
  InputPath* input = nullptr;
  // A frame run again by a rollback: no palette fades or retrace waits (the
  // white flash only draws the tiles); the pixels are drawn again afterwards.
  bool quiet = false;
  // A line right of the clock (online: a player who left); null or empty: none.
  const char* notice = nullptr;
};

// Takes the round sample when the screen has an input path.
inline void sampleRoundKeys(RoundScreen& screen, InputMoment moment = InputMoment::roundFrame) {
  if (screen.input != nullptr) sampleRoundInput(*screen.input, moment);
}

// The game program's own: pictures() and musicPlayer().
RoundScreen programRoundScreen();
