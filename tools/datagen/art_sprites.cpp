// UFO sprites (three players, three looks) and the level list's arrow buttons.
#include "art.h"
#include "palettes.h"

namespace datagen {
namespace {

using namespace arc;

// Rows of the three looks, so that a glance tells them apart: plain (a teal dome);
// carrying (a big black bomb with a lit fuse sitting in the saucer); the bomb on
// its way (a lock-on bracket at each corner and a flashing band across the hull).
// d/D dome and its shine, k/K/o the bomb's body, shine and rim, f the fuse, * and +
// its spark, h hull highlight, P player colour, s shadow, l lights, j jets,
// w the brackets, y/W the band.
const std::vector<std::string>& saucerRows(int look) {
  static const std::vector<std::string> rows[3] = {
      {
          "......dDdd......",
          ".....dDDdddd....",
          "..hhhhhhhhhhhh..",
          ".hPPPPPPPPPPPPs.",
          "PPlPPlPPPPlPPlPP",
          ".sPPPPPPPPPPPPs.",
          "...ssssssssss...",
          "....j......j....",
      },
      {
          "......oooo..+*+.",
          ".....okKkkof*+..",
          "..hhokKkkkkohh..",
          ".hPPokkkkkkoPPs.",
          "PPlPPokkkkoPPlPP",
          ".sPPPPooooPPPPs.",
          "...ssssssssss...",
          "....j......j....",
      },
      {
          "ww....dDdd....ww",
          "w....dDDdddd...w",
          "..hhhhhhhhhhhh..",
          ".hPPPPPPPPPPPPs.",
          "yWyWyWyWyWyWyWyW",
          ".sPPPPPPPPPPPPs.",
          "w..ssssssssss..w",
          "ww..j......j..ww",
      },
  };
  return rows[look];
}

Canvas saucer(int player, int look) {
  static const int colours[3] = {36, 100, 146};
  const int p = colours[player];
  Canvas s = makeCanvas(16, 8, 0);
  // The bomb is on its way: the dome glows in alarm colours.
  const int dome = look == 2 ? fire + 3 : teal + 9;
  const int shine = look == 2 ? fire + 7 : teal + 14;
  drawArt(s, 0, 0, saucerRows(look),
          {{'d', dome},
           {'D', shine},
           {'k', grey + 1},
           {'K', white},
           {'o', grey + 13},
           {'f', brown + 11},
           {'*', fire + 7},
           {'+', fire + 4},
           {'h', p + 4},
           {'P', p},
           {'s', p - 2},
           {'l', pointer},
           {'j', fire + 4},
           {'w', white},
           {'y', yellow + 12},
           {'W', white}});
  return s;
}

Canvas arrow(bool up, bool lit) {
  Canvas a = makeCanvas(12, 11, 0);
  bevelBox(a, 0, 0, 11, 10, steel + 12, steel + (lit ? 8 : 6), steel + 2);
  const std::vector<std::string> shape = {
      ".....#......", "....###.....", "...#####....", "..#######...", ".....#......", ".....#......",
  };
  const int body = lit ? pointer : steel + 9;
  const int edge = lit ? 6 : steel + 3;
  for (int r = 0; r < 6; ++r) {
    const int y = up ? 2 + r : 8 - r;
    for (int i = 0; i < 12; ++i) {
      if (shape[r][i] != '#') continue;
      setPixel(a, i + 1, y + (up ? 1 : -1), edge);
    }
  }
  for (int r = 0; r < 6; ++r) {
    const int y = up ? 2 + r : 8 - r;
    for (int i = 0; i < 12; ++i)
      if (shape[r][i] == '#') setPixel(a, i, y, body);
  }
  return a;
}

} // namespace

std::vector<Canvas> makeUfoSprites() {
  std::vector<Canvas> sprites;
  for (int i = 0; i < 9; ++i) sprites.push_back(saucer(i % 3, i / 3));
  return sprites;
}

std::vector<Canvas> makeListArrows() {
  return {arrow(true, false), arrow(true, true), arrow(false, false), arrow(false, true)};
}

} // namespace datagen
