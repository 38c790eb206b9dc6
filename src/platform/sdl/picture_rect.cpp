/*
 * Places the picture in an output and chooses the window's size from the settings. Whole-number
 * scaling is tried first when asked for, and otherwise, or when it cannot fit, the picture takes
 * the largest centred rectangle of its shape.
 */
#include "platform/sdl/picture_rect.h"

#include <algorithm>
#include <cstdint>

namespace platform::sdl {
namespace {

// The largest rectangle of shape shapeW:shapeH inside the output, centred.
Rect fit(int outW, int outH, int shapeW, int shapeH) {
  int w = outW;
  int h = static_cast<int>(static_cast<std::int64_t>(w) * shapeH / shapeW);
  if (h > outH) {
    h = outH;
    w = static_cast<int>(static_cast<std::int64_t>(h) * shapeW / shapeH);
  }
  return Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

} // namespace

Rect pictureRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight, const Preferences& prefs) {
  if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return Rect{0, 0, 0, 0};
  const int shapeW = pictureWidth;
  const int shapeH = prefs.aspect ? pictureWidth * 3 / 4 : pictureHeight;
  if (prefs.integer) {
    // The tighter axis decides: a 320x240 shape in 1920x1080 gets min(6, 4) = 4, so 1280x960 at
    // 320, 60. A factor of 0 falls through to the plain fit.
    const int factor = std::min(outputWidth / shapeW, outputHeight / shapeH);
    if (factor >= 1)
      return Rect{(outputWidth - shapeW * factor) / 2, (outputHeight - shapeH * factor) / 2, shapeW * factor,
                  shapeH * factor};
  }
  if (prefs.aspect) return displayRect(outputWidth, outputHeight);
  return fit(outputWidth, outputHeight, shapeW, shapeH);
}

void scaledWindowSize(const Preferences& prefs, int usableWidth, int usableHeight, int& width, int& height) {
  const int baseW = 320;
  const int baseH = prefs.aspect ? 240 : 200;
  // Factor 1 is the floor even on a desktop too small for it. With aspect correction and 1920x1040
  // usable, factor 4 is 960 high against a limit of 936, so it drops to 3.
  int factor = std::clamp(prefs.scale, minWindowScale, maxWindowScale);
  while (factor > 1 && (baseW * factor > usableWidth * 9 / 10 || baseH * factor > usableHeight * 9 / 10)) --factor;
  width = baseW * factor;
  height = baseH * factor;
}

} // namespace platform::sdl
