/*
 * Ties a round screen to the program's shared pictures and music player.
 */
#include "arena/round_screen.h"

#include "presentation/pictures.h"

RoundScreen programRoundScreen() {
  Pictures& p = pictures();
  // The null leaves the screen without an input path, so sampleRoundKeys does nothing until the
  // caller sets one.
  return RoundScreen{p.back, p.paused, p.palette, p.graphics, musicPlayer(), nullptr};
}
