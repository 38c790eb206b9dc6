// The picture's rectangle and the window's size under each combination of the
// aspect and integer settings.
#include "platform/sdl/picture_rect.h"

#include <gtest/gtest.h>

namespace {

using platform::Preferences;
using platform::sdl::Rect;

// Runs tables of settings and sizes through the two functions that place the picture: pictureRect
// centres it in the output, and scaledWindowSize picks the window's size for a scale and a
// desktop. The aspect setting makes the shape 4:3 instead of the picture's own, and the integer
// setting allows only whole multiples of that shape. Each row starts from fresh Preferences, so no
// setting carries over.
struct RectCase {
  const char* what;
  bool aspect, integer;
  int outW, outH, picW, picH;
  Rect expected;
};

TEST(PictureRect, EachSettingPlacesThePicture) {
  // A 4:3 fit in 1000x500 is 500 * 4 / 3 = 666 wide, leaving 334, half of it on the left: 167.
  // With whole multiples, 640x480 goes into 1300x900 twice across but once down, so the smaller
  // count wins and the offsets are 330 and 210.
  const RectCase cases[] = {
      {"4:3 fit, pillarbox", true, false, 1000, 500, 320, 200, {167, 0, 666, 500}},
      {"4:3 fit, letterbox", true, false, 800, 800, 320, 200, {0, 100, 800, 600}},
      {"own shape 16:10", false, false, 1000, 1000, 320, 200, {0, 187, 1000, 625}},
      {"own shape, wide window", false, false, 1000, 500, 320, 200, {100, 0, 800, 500}},
      {"whole multiples of 320x240", true, true, 1000, 800, 320, 200, {20, 40, 960, 720}},
      {"whole multiples of 320x200", false, true, 1000, 800, 320, 200, {20, 100, 960, 600}},
      {"text: multiples of 640x400", false, true, 1300, 900, 640, 400, {10, 50, 1280, 800}},
      {"text: multiples of 640x480", true, true, 1300, 900, 640, 400, {330, 210, 640, 480}},
      {"too small for one multiple: plain fit", true, true, 300, 200, 320, 200, {17, 0, 266, 200}},
      {"no output", true, false, 0, 0, 320, 200, {0, 0, 0, 0}},
  };
  for (const RectCase& c : cases) {
    Preferences p;
    p.aspect = c.aspect;
    p.integer = c.integer;
    const Rect r = platform::sdl::pictureRect(c.outW, c.outH, c.picW, c.picH, p);
    EXPECT_EQ(r.x, c.expected.x) << c.what;
    EXPECT_EQ(r.y, c.expected.y) << c.what;
    EXPECT_EQ(r.w, c.expected.w) << c.what;
    EXPECT_EQ(r.h, c.expected.h) << c.what;
  }
}

struct SizeCase {
  int scale;
  bool aspect;
  int usableW, usableH;
  int w, h;
};

TEST(ScaledWindowSize, ScaleTimesTheBaseShrunkToTheDesktop) {
  // Scale 8 on 1920x1080 drops to 4, since five times 240 is 1200 rows. Scale 4 on 1280x1024 drops
  // to 3, although 1280x960 would just fit the width. Scale 1 is the floor: it stays 320x240 even
  // on a 100x100 desktop, and scale 0 gives the same.
  const SizeCase cases[] = {
      {3, true, 1920, 1080, 960, 720},  {3, false, 1920, 1080, 960, 600}, {4, true, 1280, 1024, 960, 720},
      {8, true, 1920, 1080, 1280, 960}, {1, true, 100, 100, 320, 240},    {0, true, 1920, 1080, 320, 240},
  };
  for (const SizeCase& c : cases) {
    Preferences p;
    p.scale = c.scale;
    p.aspect = c.aspect;
    int w = 0, h = 0;
    platform::sdl::scaledWindowSize(p, c.usableW, c.usableH, w, h);
    EXPECT_EQ(w, c.w) << c.scale << " in " << c.usableW << "x" << c.usableH;
    EXPECT_EQ(h, c.h) << c.scale << " in " << c.usableW << "x" << c.usableH;
  }
}

} // namespace
