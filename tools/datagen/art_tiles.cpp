// The 16 x 16 tile sheet: floor, walls, border ring, boxes, teleporters, decorations.
#include <cmath>

#include "art.h"
#include "palettes.h"

namespace datagen {
namespace {

using namespace arc;

// Shade c within its 16-colour family.
int shade(int c, int d) {
  // Clearing the low four bits gives the family's first colour. For c 148 that is 144, so a shift
  // of -2 gives 146, while -5 would give 143 and is held at 144.
  const int base = c & ~15;
  int v = c + d;
  if (v < base) v = base;
  if (v > base + 15) v = base + 15;
  return v;
}

Canvas tileCanvas() { return makeCanvas(8, 8, 0); }

Canvas bevelBlock(int c, std::uint32_t seed) {
  Canvas t = tileCanvas();
  bevelBox(t, 0, 0, 7, 7, shade(c, 2), c, shade(c, -2));
  setPixel(t, 0, 0, shade(c, 3));
  Noise n{seed};
  // The speckles keep to 1..6 in both directions, so they never break the bevelled edge. Two may
  // fall on the same pixel.
  for (int i = 0; i < 6; ++i) setPixel(t, 1 + noiseNext(n, 6), 1 + noiseNext(n, 6), shade(c, noiseNext(n, 2) ? 1 : -1));
  return t;
}

Canvas brick(int c, int offset) {
  Canvas t = tileCanvas();
  fillRect(t, 0, 0, 7, 7, c);
  // Two courses of bricks: rows 0 to 2 and 4 to 6, each lit along its top row, with mortar in rows
  // 3 and 7.
  const int mortar = shade(c, -3);
  for (int x = 0; x < 8; ++x) {
    setPixel(t, x, 3, mortar);
    setPixel(t, x, 7, mortar);
    setPixel(t, x, 0, shade(c, 2));
    setPixel(t, x, 4, shade(c, 2));
  }
  // The joints of the two courses lie four pixels apart, half a brick. The mask wraps them within
  // the tile: offset 2 puts them at columns 5 and 1. They come after the lit rows so that the
  // mortar cuts through them.
  for (int y = 0; y < 3; ++y) setPixel(t, (3 + offset) & 7, y, mortar);
  for (int y = 4; y < 7; ++y) setPixel(t, (7 + offset) & 7, y, mortar);
  return t;
}

Canvas plate(int c) {
  Canvas t = tileCanvas();
  bevelBox(t, 0, 0, 7, 7, shade(c, 2), c, shade(c, -3));
  static const int rivets[4][2] = {{2, 2}, {5, 2}, {2, 5}, {5, 5}};
  // Each rivet is a bright pixel with its shadow to the right; the rightmost shadow is at column
  // 6, just inside the bevel.
  for (const auto& r : rivets) {
    setPixel(t, r[0], r[1], shade(c, 4));
    setPixel(t, r[0] + 1, r[1], shade(c, -2));
  }
  return t;
}

Canvas crystal(int c) {
  Canvas t = tileCanvas();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Steps from the tile's centre along both axes, which makes a diamond. Pixels beyond it form
      // the four corners: (0, 0) has d 7 and x + y below 7, so it is light, while (7, 7) is dark.
      // The inner highlight falls on (3, 4) and (4, 3) alone.
      const double d = std::fabs(x - 3.5) + std::fabs(y - 3.5);
      int v = c;
      if (d > 4.1)
        v = (x + y < 7) ? shade(c, 3) : shade(c, -3);
      else if (x + y == 7 && d < 2.6)
        v = shade(c, 2);
      setPixel(t, x, y, v);
    }
  setPixel(t, 2, 2, shade(c, 4));
  return t;
}

Canvas hedge(int c, std::uint32_t seed) {
  Canvas t = tileCanvas();
  Noise n{seed};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // One draw per pixel, row by row, so a changed loop order or an extra draw gives another
      // pattern for the same seed. Of ten values two lighten and two darken.
      const int r = noiseNext(n, 10);
      int v = c;
      if (r < 2)
        v = shade(c, 2);
      else if (r < 4)
        v = shade(c, -2);
      // The bottom row ignores the choice above for six values in ten, which gives the hedge a
      // ragged shadow at its foot.
      if (y == 7 && r < 6) v = shade(c, -3);
      setPixel(t, x, y, v);
    }
  return t;
}

Canvas wood(int c) {
  Canvas t = tileCanvas();
  fillRect(t, 0, 0, 7, 7, c);
  // Two planks with the same seams and lit rows as brick, but no upright joints, so the boards run
  // on into the next tile.
  for (int x = 0; x < 8; ++x) {
    setPixel(t, x, 3, shade(c, -3));
    setPixel(t, x, 7, shade(c, -3));
    setPixel(t, x, 0, shade(c, 2));
    setPixel(t, x, 4, shade(c, 2));
  }
  setPixel(t, 2, 1, shade(c, -1));
  setPixel(t, 3, 1, shade(c, -1));
  setPixel(t, 5, 5, shade(c, -1));
  setPixel(t, 6, 5, shade(c, -1));
  setPixel(t, 1, 2, shade(c, -2));
  setPixel(t, 6, 2, shade(c, -2));
  setPixel(t, 1, 6, shade(c, -2));
  setPixel(t, 6, 6, shade(c, -2));
  return t;
}

Canvas stone(int c, std::uint32_t seed) {
  Canvas t = bevelBlock(c, seed);
  // A second seed, 108 for seed 15, so the pits do not follow the numbers that placed the
  // speckles.
  Noise n{seed * 7 + 3};
  for (int i = 0; i < 5; ++i) {
    const int x = 1 + noiseNext(n, 6), y = 1 + noiseNext(n, 6);
    setPixel(t, x, y, shade(c, -2));
    // The light pixel sits above its pit. With y 1 it lands in row 0 and nicks the top edge.
    setPixel(t, x, y - 1, shade(c, 1));
  }
  return t;
}

Canvas ice(int c) {
  // The seed is fixed, so ice tiles differ only in colour; the glint then runs from (4, 1) down to
  // (1, 4).
  Canvas t = bevelBlock(c, 99);
  for (int i = 0; i < 4; ++i) setPixel(t, 4 - i, 1 + i, shade(c, 4));
  setPixel(t, 5, 2, white);
  setPixel(t, 6, 5, shade(c, 3));
  return t;
}

// Pipes: mask bits 1 up, 2 right, 4 down, 8 left.
Canvas pipe(int mask) {
  Canvas t = tileCanvas();
  fillRect(t, 0, 0, 7, 7, grey + 3);
  const int lo = steel + 6, mid = steel + 10, hi = steel + 13;
  auto hseg = [&](int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
      setPixel(t, x, 2, hi);
      setPixel(t, x, 3, mid);
      setPixel(t, x, 4, mid);
      setPixel(t, x, 5, lo);
    }
  };
  auto vseg = [&](int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      setPixel(t, 2, y, hi);
      setPixel(t, 3, y, mid);
      setPixel(t, 4, y, mid);
      setPixel(t, 5, y, lo);
    }
  };
  // Each arm runs from its edge past the centre. Mask 5 is 1 + 4, so up and down together make a
  // straight upright pipe; mask 0 draws no arm.
  if (mask & 1) vseg(0, 4);
  if (mask & 4) vseg(3, 7);
  if (mask & 8) hseg(0, 4);
  if (mask & 2) hseg(3, 7);
  // The joint: a collar where the pipes meet (or a stub when none leave it).
  fillRect(t, 2, 2, 5, 5, mid);
  // The collar has covered the crossing of the arms, so its own light and dark corners must come
  // after it.
  setPixel(t, 2, 2, hi);
  setPixel(t, 5, 5, lo);
  return t;
}

Canvas studs(int c) {
  Canvas t = tileCanvas();
  bevelBox(t, 0, 0, 7, 7, shade(c, 2), c, shade(c, -3));
  // Four studs of 2 x 2 pixels, each light at its top left and dark at its bottom right.
  for (int y : {1, 4})
    for (int x : {1, 4}) {
      setPixel(t, x, y, shade(c, 3));
      setPixel(t, x + 1, y, shade(c, 1));
      setPixel(t, x, y + 1, shade(c, 1));
      setPixel(t, x + 1, y + 1, shade(c, -2));
    }
  return t;
}

Canvas stripes(int a, int b) {
  Canvas t = tileCanvas();
  // Bands two pixels wide: x + y of 0 or 1 gives b, 2 or 3 gives a, 4 or 5 gives b again. The
  // pattern repeats every four pixels, so it runs on across tile edges.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) setPixel(t, x, y, ((x + y) / 2) % 2 ? a : b);
  return t;
}

Canvas grate(int c) {
  Canvas t = tileCanvas();
  bevelBox(t, 0, 0, 7, 7, shade(c, 2), c, shade(c, -3));
  // The step of 3 gives two slots, in rows 2 and 5.
  for (int y = 2; y <= 5; y += 3)
    for (int x = 1; x <= 6; ++x) setPixel(t, x, y, grey + 1);
  return t;
}

// Border ring: horizontally (top, bottom) or vertically (sides) uniform steel.
Canvas borderEdge(const int profile[8], bool vertical) {
  Canvas t = tileCanvas();
  // The profile is read across the edge: entry 0 is the top row of a horizontal piece or the left
  // column of a vertical one.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) setPixel(t, vertical ? i : j, vertical ? j : i, profile[i]);
  return t;
}

Canvas borderCorner() {
  Canvas t = tileCanvas();
  bevelBox(t, 0, 0, 7, 7, grey + 13, grey + 10, grey + 6);
  setPixel(t, 3, 3, grey + 14);
  setPixel(t, 4, 3, grey + 12);
  setPixel(t, 3, 4, grey + 12);
  setPixel(t, 4, 4, grey + 5);
  return t;
}

Canvas crate() {
  Canvas t = tileCanvas();
  bevelBox(t, 0, 0, 7, 7, brown + 10, brown + 7, brown + 1);
  // A light brace from corner to corner, with its dark side one pixel above it.
  for (int i = 1; i < 7; ++i) setPixel(t, i, i, brown + 12);
  for (int i = 2; i < 7; ++i) setPixel(t, i, i - 1, brown + 3);
  setPixel(t, 6, 1, yellow + 12);
  setPixel(t, 1, 6, yellow + 12);
  return t;
}

Canvas mysteryBox() {
  Canvas t = tileCanvas();
  bevelBox(t, 0, 0, 7, 7, purple + 14, purple + 9, purple + 3);
  // The question mark fills columns 2 to 5 and rows 1 to 5; the next line dims one pixel of it, so
  // it has to come later.
  drawArt(t, 2, 1, {".##.", "#..#", "..#.", "....", "..#."}, {{'#', yellow + 15}});
  setPixel(t, 5, 2, yellow + 9);
  return t;
}

// Teleporter frame f (0..3): a ring whose bright arc turns a quarter per frame.
Canvas teleporter(int lo, int hi, int f, bool spiral) {
  Canvas t = tileCanvas();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const double dx = x - 3.5, dy = y - 3.5;
      const double r = std::sqrt(dx * dx + dy * dy);
      if (r > 3.9) continue;
      // The angle as a share of a full turn. Pixel (7, 3) has about 0.48, so in frame 0 it gets hi
      // - 3; frame 1 takes off 0.25, leaving 0.23, and it gets hi.
      double a = std::atan2(dy, dx) / (2 * 3.14159265358979) + 0.5; // 0..1
      // Pixels further out are shifted more, half a turn at radius 3, which bends the arc into a
      // spiral.
      if (spiral) a += r / 6.0;
      a -= f / 4.0;
      // Brings the share back into 0..1 after the shifts: -0.15 becomes 0.85.
      a -= std::floor(a);
      int v;
      if (r < 1.2)
        v = white;
      else if (r > 2.6)
        v = (a < 0.25) ? hi : (a < 0.5 ? hi - 3 : lo + 2);
      else
        v = (a < 0.25) ? hi - 1 : lo + 4;
      setPixel(t, x, y, v);
    }
  return t;
}

// Decorations lie on the floor: colour 0 shows between their parts.
Canvas floorPlate(int c) {
  Canvas t = tileCanvas();
  bevelBox(t, 0, 0, 7, 7, shade(c, 2), c, shade(c, -2));
  // Two opposite corners are cleared after the bevel, so the floor shows there.
  setPixel(t, 0, 7, 0);
  setPixel(t, 7, 0, 0);
  return t;
}

Canvas carpet(int c) {
  Canvas t = tileCanvas();
  fillRect(t, 0, 0, 7, 7, c);
  // Dark bands along the top and bottom only, so carpets laid side by side join into one strip.
  for (int i = 0; i < 8; ++i) {
    setPixel(t, i, 0, shade(c, -3));
    setPixel(t, i, 7, shade(c, -3));
  }
  setPixel(t, 3, 3, shade(c, 3));
  setPixel(t, 4, 4, shade(c, 3));
  setPixel(t, 3, 4, shade(c, -2));
  setPixel(t, 4, 3, shade(c, -2));
  return t;
}

Canvas water(int c, int phase) {
  Canvas t = tileCanvas();
  fillRect(t, 0, 0, 7, 7, c);
  for (int x = 0; x < 8; ++x) {
    // Pairs of columns share a wave height. In phase 0 the crest is at row 1 for columns 0 and 1
    // and at row 2 elsewhere; phase 1 moves the raised pair to columns 6 and 7. The wave is eight
    // columns long, so it meets the next tile.
    setPixel(t, x, (x / 2 + phase) % 4 == 0 ? 1 : 2, shade(c, 3));
    setPixel(t, x, (x / 2 + phase) % 4 == 2 ? 5 : 6, shade(c, -2));
  }
  return t;
}

Canvas grass(int c, std::uint32_t seed) {
  Canvas t = tileCanvas();
  Noise n{seed};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int r = noiseNext(n, 12);
      // Of twelve values seven keep the base colour, two lighten, two darken, and 11 leaves a hole
      // for the floor.
      setPixel(t, x, y, r < 7 ? c : r < 9 ? shade(c, 2) : r < 11 ? shade(c, -2) : 0);
    }
  return t;
}

Canvas floorGrid(int c) {
  Canvas t = tileCanvas();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (x % 4 != 3 || y % 4 != 3) setPixel(t, x, y, c);
  // This row is filled right across, so the pixels still 0 are (3, 7) and (7, 7).
  for (int x = 0; x < 8; ++x) setPixel(t, x, 3, shade(c, -1));
  return t;
}

Canvas rubble() {
  Canvas t = tileCanvas();
  setPixel(t, 1, 2, grey + 6);
  setPixel(t, 2, 2, grey + 4);
  setPixel(t, 5, 5, grey + 5);
  setPixel(t, 6, 1, grey + 3);
  setPixel(t, 3, 6, grey + 4);
  return t;
}

Canvas floorTile() {
  Canvas t = tileCanvas();
  setPixel(t, 0, 0, grey + 2);
  return t;
}

// The tile sheet calls this with 1 to 24, so the default stands for 24. Noisy styles take the code
// as their seed, which gives each its own pattern.
Canvas wallFor(int code) {
  switch (code) {
  case 1: return plate(148);
  case 2: return brick(32, 0);
  case 3: return brick(60, 2);
  case 4: return hedge(96, 4);
  case 5: return plate(144);
  case 6: return crystal(121);
  case 7: return bevelBlock(185, 7);
  case 8: return hedge(105, 8);
  case 9: return bevelBlock(36, 9);
  case 10: return bevelBlock(100, 10);
  case 11: return brick(148, 1);
  case 12: return bevelBlock(73, 12);
  case 13: return plate(121);
  case 14: return crystal(169);
  case 15: return stone(20, 15);
  case 16: return stone(23, 16);
  case 17: return brick(41, 3);
  case 18: return wood(208);
  case 19: return bevelBlock(106, 19);
  case 20: return plate(124);
  case 21: return ice(153);
  case 22: return brick(170, 0);
  case 23: return bevelBlock(188, 23);
  default: return wood(215);
  }
}

// Called with 128 to 152; the default is 152.
Canvas decorationFor(int code) {
  switch (code) {
  case 128: return rubble();
  case 129: return floorPlate(30);
  case 130: return floorPlate(28);
  case 131: return floorPlate(26);
  case 132: return floorGrid(24);
  case 133: return floorPlate(22);
  case 134: return floorGrid(20);
  case 135: return floorPlate(18);
  case 136: return floorGrid(16 + 0);
  case 137: return carpet(45);
  case 138: return grass(109, 138);
  case 139: return water(157, 0);
  case 140: return grass(79, 140);
  case 141: return water(127, 1);
  case 142: return carpet(173);
  case 143: return floorGrid(29);
  case 144: return floorPlate(24);
  case 145: return floorGrid(45);
  case 146: return wood(215);
  case 147: return grass(108, 147);
  case 148: return water(125, 2);
  case 149: return floorGrid(157);
  case 150: return floorPlate(174);
  case 151: return carpet(190);
  default: return wood(216);
  }
}

Canvas solidFor(int code) {
  static const int families[16] = {grey, red,    orange, yellow, steel, green,  teal, violet,
                                   blue, purple, pink,   gold,   brown, silver, grey, steel};
  // The sixteen pipe masks in order: code 25 has no arms and code 40 has all four.
  if (code >= 25 && code <= 40) return pipe(code - 25);
  if (code >= 41 && code <= 56) return studs(families[code - 41] + 9);
  switch (code) {
  case 57: return stripes(yellow + 12, grey + 2);
  case 58: return stripes(red + 4, grey + 14);
  case 59: return grate(steel + 9);
  case 60: return grate(grey + 10);
  case 61: return crystal(teal + 10);
  case 62: return ice(blue + 12);
  case 63: return hedge(green + 5, 63);
  default: break;
  }
  // The rest cycle through the block styles and colour families.
  const int c = families[code % 16] + 8;
  switch (code % 4) {
  case 0: return bevelBlock(c, code);
  case 1: return brick(c, code % 3);
  case 2: return plate(c);
  default: return studs(c);
  }
}

} // namespace

void drawTile(Canvas& sheet, int t, const Canvas& tile) {
  // Cells are nine pixels apart with a one-pixel gap before each. Tile 17 is in column 1, row 1,
  // so it starts at (10, 10); tile 255 ends at 143, the sheet's last pixel. Colour 0 is copied
  // too, so a tile fully replaces its cell.
  blit(sheet, 1 + 9 * (t % 16), 1 + 9 * (t / 16), tile, 0, 0, 8, 8, true);
}

Canvas makeTileSheet() {
  Canvas sheet = makeCanvas(144, 144, 0);
  static const int topProfile[8] = {grey + 13, grey + 10, grey + 10, grey + 10,
                                    grey + 10, grey + 10, grey + 10, grey + 6};
  static const int bottomProfile[8] = {grey + 12, grey + 10, grey + 10, grey + 10,
                                       grey + 10, grey + 10, grey + 8,  grey + 6};
  // The order of the tests matters: the edges 64 to 67 must be taken before the corners' range,
  // which leaves the corners 68 to 71, and the boxes and teleporters before the catch-all below
  // 128.
  for (int t = 0; t < 256; ++t) {
    Canvas tile;
    if (t == 0)
      tile = floorTile();
    else if (t <= 24)
      tile = wallFor(t);
    else if (t == 66 || t == 64)
      tile = borderEdge(t == 66 ? topProfile : bottomProfile, false);
    else if (t == 65 || t == 67)
      tile = borderEdge(t == 65 ? topProfile : bottomProfile, true);
    else if (t >= 64 && t <= 71)
      tile = borderCorner();
    else if (t == 80)
      tile = crate();
    else if (t == 81)
      tile = mysteryBox();
    else if (t >= 96 && t <= 99)
      tile = teleporter(teal, teal + 15, t - 96, false);
    else if (t >= 100 && t <= 103)
      tile = teleporter(pink, pink + 15, t - 100, true);
    else if (t < 128)
      tile = solidFor(t);
    else if (t <= 152)
      tile = decorationFor(t);
    else
      tile = tileCanvas();
    drawTile(sheet, t, tile);
  }
  return sheet;
}

} // namespace datagen
