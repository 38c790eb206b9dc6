// UFO sprites (three players, three looks) and the level list's arrow buttons.
#include "art.h"
#include "palettes.h"

namespace datagen {
namespace {

using namespace arc;

const std::vector<std::string>& saucerRows() {
  // d dome, D dome shine, h hull highlight, P player colour, s shadow, l lights, f thruster.
  static const std::vector<std::string> rows = {
      ".....dDDd.......",
      "....dDddddd.....",
      "..hhhhhhhhhhhh..",
      ".hPPPPPPPPPPPPPs",
      "PPlPPPlPPPlPPPlP",
      ".sPPPPPPPPPPPPs.",
      "...ssssssssss...",
      ".....f....f.....",
  };
  return rows;
}

Canvas saucer(int player, int look) {
  static const int colours[3] = {36, 100, 146};
  const int p = colours[player];
  Canvas s = makeCanvas(16, 8, 0);
  int dome = teal + 9, shine = teal + 14;
  if (look == 2) { // the bomb is coming: the dome flashes an alarm
    dome = fire + 3;
    shine = fire + 6;
  }
  drawArt(s, 0, 0, saucerRows(),
          {{'d', dome}, {'D', shine}, {'h', p + 4}, {'P', p}, {'s', p - 2}, {'l', look == 2 ? white : pointer}, {'f', fire + 4}});
  if (look == 1) { // carrying the bomb: a black ball with a burning fuse in the dome
    drawArt(s, 4, 0, {
                         "*..bbb..",
                         ".fbBbbb.",
                         "..bbbbb.",
                     },
            {{'b', grey + 1}, {'B', grey + 9}, {'*', fire + 7}, {'f', fire + 5}});
  }
  return s;
}

Canvas arrow(bool up, bool lit) {
  Canvas a = makeCanvas(12, 11, 0);
  bevelBox(a, 0, 0, 11, 10, steel + 12, steel + (lit ? 8 : 6), steel + 2);
  const std::vector<std::string> shape = {
      ".....#......",
      "....###.....",
      "...#####....",
      "..#######...",
      ".....#......",
      ".....#......",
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
