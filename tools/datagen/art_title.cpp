/*
 * Draws large lettering in two styles, one enlarging the glyphs of the common font and one using a
 * seven-row alphabet kept here, and also scaled pictures and scattered stars. Both text routines
 * walk the string once each for shadow, outline and face. The width functions repeat the pen's
 * advance in those walks, so a caller can place text before drawing it; a change to spacing must
 * be made in both.
 */
#include "art_title.h"

#include <algorithm>

#include "font.h"

namespace datagen {

int bigTextWidth(const std::string& text, int scale) {
  int w = 0;
  for (char ch : text) {
    // A character without a glyph still takes one gap. Two glyphs three wide at scale 2 give (4 +
    // 4) * 2 - 2 = 14, as the gap after the last one is taken off.
    const auto* rows = glyphRows(ch);
    const int gw = rows && !rows->empty() ? int((*rows)[0].size()) : 0;
    w += (gw + 1) * scale;
  }
  return w - scale;
}

static bool glyphSet(const std::vector<std::string>* rows, int r, int i) {
  // Anything outside the glyph counts as empty, so strokes on its border are still found to be
  // edges.
  if (!rows || r < 0 || r >= int(rows->size())) return false;
  if (i < 0 || i >= int((*rows)[r].size())) return false;
  return (*rows)[r][i] == '#';
}

void drawBigText(Canvas& c, int x, int y, const std::string& text, const BigTextStyle& s) {
  // The colour ramp spans five rows. A sixth row, for strokes below the line, goes past 1 and is
  // held at the last colour.
  const int height = 5 * s.scale;
  // Three passes over the whole text so one letter's outline never covers its neighbour.
  for (int pass = 0; pass < 3; ++pass) {
    int pen = x;
    for (char ch : text) {
      const auto* rows = glyphRows(ch);
      const int gw = rows && !rows->empty() ? int((*rows)[0].size()) : 0;
      for (int r = 0; r < 6; ++r)
        for (int i = 0; i < gw; ++i) {
          if (!glyphSet(rows, r, i)) continue;
          const int bx = pen + i * s.scale, by = y + r * s.scale;
          // A negative colour turns this pass off. The block is the letter's own, moved two pixels
          // right and down.
          if (pass == 0 && s.shadow >= 0) fillRect(c, bx + 2, by + 2, bx + s.scale + 1, by + s.scale + 1, s.shadow);
          if (pass == 1 && s.outline >= 0) fillRect(c, bx - 1, by - 1, bx + s.scale, by + s.scale, s.outline);
          if (pass != 2) continue;
          for (int yy = 0; yy < s.scale; ++yy)
            for (int xx = 0; xx < s.scale; ++xx) {
              const double t = double(r * s.scale + yy) / (height - 1);
              // The cast drops the fraction, so half a step is added in the ramp's direction to
              // round to the nearest colour: from 20 to 10 at t 0.44, -4.4 - 0.5 is cut to -4 and
              // gives 16.
              int v = s.lo + static_cast<int>((s.hi - s.lo) * (t > 1 ? 1 : t) + (s.hi > s.lo ? 0.5 : -0.5));
              const bool top = yy == 0 && !glyphSet(rows, r - 1, i);
              const bool left = xx == 0 && !glyphSet(rows, r, i - 1);
              if (s.highlight >= 0 && (top || left)) v = s.highlight;
              setPixel(c, bx + xx, by + yy, v);
            }
        }
      pen += (gw + 1) * s.scale;
    }
  }
}

void drawScaled(Canvas& c, int x, int y, const Canvas& src, int scale) {
  for (int sy = 0; sy < src.height; ++sy)
    for (int sx = 0; sx < src.width; ++sx) {
      // Colour 0 is see-through: what lies on the canvas stays.
      const int v = pixelAt(src, sx, sy);
      if (v != 0)
        fillRect(c, x + sx * scale, y + sy * scale, x + sx * scale + scale - 1, y + sy * scale + scale - 1, v);
    }
}

void drawStars(Canvas& c, int x0, int y0, int x1, int y1, int count, std::uint32_t seed, const int* colours,
               int colourCount) {
  Noise n{seed};
  for (int i = 0; i < count; ++i) {
    // The bounds are inclusive, hence the + 1. Each star draws x, y and colour in that order, so
    // one seed gives one sky.
    const int x = x0 + noiseNext(n, x1 - x0 + 1);
    const int y = y0 + noiseNext(n, y1 - y0 + 1);
    setPixel(c, x, y, colours[noiseNext(n, colourCount)]);
  }
}

} // namespace datagen

namespace datagen {
namespace {

struct TitleGlyph {
  char code;
  // Seven rows of equal length: the width is read from the first row alone and trusted for the
  // others.
  std::vector<std::string> rows;
};

const std::vector<TitleGlyph>& titleGlyphs() {
  // Built on the first call and kept, so pointers into it stay valid.
  static const std::vector<TitleGlyph> glyphs = {
      {'A', {"..###..", ".##.##.", "##...##", "##...##", "#######", "##...##", "##...##"}},
      {'B', {"######.", "##...##", "##...##", "######.", "##...##", "##...##", "######."}},
      {'C', {".######", "##.....", "##.....", "##.....", "##.....", "##.....", ".######"}},
      {'D', {"#####..", "##..##.", "##...##", "##...##", "##...##", "##..##.", "#####.."}},
      {'E', {"#######", "##.....", "##.....", "######.", "##.....", "##.....", "#######"}},
      {'F', {"#######", "##.....", "##.....", "######.", "##.....", "##.....", "##....."}},
      {'G', {".######", "##.....", "##.....", "##..###", "##...##", "##...##", ".######"}},
      {'I', {"####", ".##.", ".##.", ".##.", ".##.", ".##.", "####"}},
      {'L', {"##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######"}},
      {'N', {"##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##"}},
      {'O', {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."}},
      {'R', {"######.", "##...##", "##...##", "######.", "##.##..", "##..##.", "##...##"}},
      {'S', {".######", "##.....", "##.....", ".#####.", ".....##", ".....##", "######."}},
      {'T', {"######", "######", "..##..", "..##..", "..##..", "..##..", "..##.."}},
      {'Z', {"#######", "#######", "....##.", "...##..", "..##...", "#######", "#######"}},
      {' ', {"....", "....", "....", "....", "....", "....", "...."}},
  };
  return glyphs;
}

const TitleGlyph* titleGlyph(char ch) {
  for (const TitleGlyph& g : titleGlyphs())
    if (g.code == ch) return &g;
  // The table has capitals and the space only; callers must handle null.
  return nullptr;
}

bool titleSet(const TitleGlyph* g, int r, int i) {
  if (!g || r < 0 || r >= 7 || i < 0 || i >= int(g->rows[0].size())) return false;
  return g->rows[r][i] == '#';
}

} // namespace

int titleWidth(const std::string& text, int scale) {
  int w = 0;
  for (char ch : text) {
    const TitleGlyph* g = titleGlyph(ch);
    // An unknown character is as wide as the space, four columns. "AB" at scale 3 is (8 + 8 - 1) *
    // 3 = 45.
    w += (g ? int(g->rows[0].size()) : 4) + 1;
  }
  return (w - 1) * scale;
}

void drawTitle(Canvas& c, int x, int y, const std::string& text, const TitleStyle& s) {
  const int height = 7 * s.scale;
  for (int pass = 0; pass < 3; ++pass) {
    int pen = x;
    for (char ch : text) {
      const TitleGlyph* g = titleGlyph(ch);
      const int gw = g ? int(g->rows[0].size()) : 4;
      // An unknown character draws nothing, but the pen still moves on past it.
      for (int r = 0; g && r < 7; ++r)
        for (int i = 0; i < gw; ++i) {
          if (!titleSet(g, r, i)) continue;
          const int bx = pen + i * s.scale, by = y + r * s.scale;
          // The block moves by half the scale plus one, so the shadow grows with the letters:
          // three pixels at scale 4.
          if (pass == 0 && s.shadow >= 0)
            fillRect(c, bx + s.scale / 2 + 1, by + s.scale / 2 + 1, bx + s.scale + s.scale / 2,
                     by + s.scale + s.scale / 2, s.shadow);
          if (pass == 1 && s.outline >= 0) fillRect(c, bx - 1, by - 1, bx + s.scale, by + s.scale, s.outline);
          if (pass != 2) continue;
          for (int yy = 0; yy < s.scale; ++yy)
            for (int xx = 0; xx < s.scale; ++xx) {
              const double t = double(r * s.scale + yy) / (height - 1);
              // Brightness falls from 1.0 at the top to about 0.45 above the middle, drops to 0.15
              // there and climbs to 0.8 at the foot, like light on polished metal.
              double lit = t < 0.5 ? 1.0 - t * 1.1 : 0.15 + (t - 0.5) * 1.3;
              // Bevel: the letters' top and left edges catch the light, bottom and right fall off.
              if (yy == 0 && !titleSet(g, r - 1, i)) lit = 1.0;
              if (xx == 0 && !titleSet(g, r, i - 1)) lit = std::min(1.0, lit + 0.35);
              // These dim what the lines above set, so their order counts: a top right corner is
              // lit to 1.0 first and ends at 0.6.
              if (yy == s.scale - 1 && !titleSet(g, r + 1, i)) lit *= 0.45;
              if (xx == s.scale - 1 && !titleSet(g, r, i + 1)) lit *= 0.6;
              // The dither uses canvas positions, so its pattern runs on from letter to letter.
              setPixel(c, bx + xx, by + yy, ditherRamp(s.lo, s.hi, lit, bx + xx, by + yy));
            }
        }
      pen += (gw + 1) * s.scale;
    }
  }
}

} // namespace datagen
