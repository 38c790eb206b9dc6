// UFO sprites (three players, three looks) and the level list's arrow buttons.
#include "art.h"
#include "palettes.h"

namespace datagen {
namespace {

using namespace arc;

// Rows of the three looks. d/D dome and its shine, b/B the bomb and its shine,
// f the fuse, * its spark, h hull highlight, P player colour, s shadow, l lights, j jets.
const std::vector<std::string>& saucerRows(int look) {
  static const std::vector<std::string> hull = {
      "..hhhhhhhhhhhh..",
      ".hPPPPPPPPPPPPs.",
      "PPlPPlPPPPlPPlPP",
      ".sPPPPPPPPPPPPs.",
      "...ssssssssss...",
      "....j......j....",
  };
  static const std::vector<std::vector<std::string>> tops = {
      {"......dDdd......", ".....dDDdddd....."},
      {"......bBbf*.....", ".....bBBbbb....."},
      {"......dDdd......", ".....dDDdddd....."},
  };
  static std::vector<std::string> rows[3];
  if (rows[look].empty()) {
    rows[look] = tops[look];
    rows[look][1].resize(16);
    rows[look].insert(rows[look].end(), hull.begin(), hull.end());
  }
  return rows[look];
}

Canvas saucer(int player, int look) {
  static const int colours[3] = {36, 100, 146};
  const int p = colours[player];
  Canvas s = makeCanvas(16, 8, 0);
  // The bomb is on its way: the dome glows in alarm colours and the lights flash white.
  const int dome = look == 2 ? fire + 3 : teal + 9;
  const int shine = look == 2 ? fire + 7 : teal + 14;
  drawArt(s, 0, 0, saucerRows(look),
          {{'d', dome}, {'D', shine}, {'b', grey + 8}, {'B', grey + 14}, {'f', brown + 11}, {'*', fire + 7},
           {'h', p + 4}, {'P', p}, {'s', p - 2}, {'l', look == 2 ? white : pointer}, {'j', fire + 4}});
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
