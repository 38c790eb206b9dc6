/*
 * Shows the result of a match until a key is pressed. The order from standingsOrder drives both
 * the palette, where each place has its own colour range, and the positions of names and totals.
 * The picture is composed in the back buffer, presented, faded in, and faded to white after the
 * key.
 */
#include "frontend/standings.h"

#include <cstdint>
#include <cstring>

#include "assets/graphics.h"
#include "frontend/match.h"
#include "frontend/scoring.h"
#include "presentation/frame_buffer.h"
#include "presentation/pictures.h"
#include "presentation/text.h"

namespace {

constexpr int standingsColour = 38;
constexpr int standingsStep = 6;
// First entry of the ramp of the first, second and third place.
constexpr int rampStart[3] = {208, 192, 224};

} // namespace

Palette standingsPalette(const Palette& endOfMatch, const int order[3]) {
  Palette palette = endOfMatch;
  for (int place = 0; place < 3; ++place) {
    // Players are numbered from 0 here, so the remainder is also the offset of the red, green or
    // blue byte.
    int component = order[place] % 3; // player 1 red, 2 green, 3 blue
    for (int k = 0; k < 16; ++k) {
      std::uint8_t* entry = palette.rgb + 3 * (rampStart[place] + k);
      entry[0] = entry[1] = entry[2] = 0;
      // Runs from 252 at k = 0 down to 12 at k = 15, so the value stays within a byte.
      entry[component] = static_cast<std::uint8_t>(252 - 16 * k);
    }
  }
  return palette;
}

void showFinalStandings(const MatchState& match, int playerCount, const char names[3][playerNameBytes],
                        InputPath& input) {
  int order[3];
  standingsOrder(match.totalScore, playerCount, order);
  const Palette palette = standingsPalette(pictures().graphics.matchPalette, order);

  FrameBuffer& fb = pictures().back;
  fb = pictures().graphics.tables.endOfMatch;
  // With two players the third place's area, columns 206 to 313 of rows 67 to 112, is blanked.
  if (playerCount != 3)
    for (int y = 67; y <= 112; ++y) std::memset(fb.pixels + y * frameWidth + 206, 0, 313 - 206 + 1);

  // Second place stands left, first in the middle, third right.
  const int placeX[3] = {122, 21, 222};
  // Goes from left to right by place. Totals of 10, 25 and 15 give the order 1, 2, 0, so names[2]
  // is drawn at 21, names[1] at 122 and names[0] at 222.
  const int drawOrder[3] = {1, 0, 2};
  int places = playerCount == 3 ? 3 : 2;
  for (int i = 0; i < 3; ++i)
    if (drawOrder[i] < places)
      drawTextEmbossed(fb, placeX[drawOrder[i]], 174, names[order[drawOrder[i]]], standingsColour, standingsStep);
  for (int i = 0; i < 3; ++i)
    if (drawOrder[i] < places)
      drawNumberEmbossed(fb, placeX[drawOrder[i]], 184, match.totalScore[order[drawOrder[i]]], standingsColour,
                         standingsStep);

  showBackBuffer(fb);
  for (int s = 0; s <= 64; ++s) {
    fadeToBlack(palette, s, 256);
    waitRetrace();
  }
  // Only the wait matters; the key itself is ignored.
  sampleConsoleKey(input, InputMoment::standingsKey);
  for (int s = 0; s <= 64; ++s) {
    fadeToWhite(palette, s, 64);
    waitRetrace();
  }
}
