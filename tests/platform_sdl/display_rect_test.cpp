// The picture's rectangle in the window and the pointer mapped through it.
#include "platform/sdl/display_rect.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::displayRect;
using platform::sdl::DriverLimits;
using platform::sdl::pointerToDriver;
using platform::sdl::Rect;

struct RectCase {
  int windowW, windowH;
  Rect expected;
};

const RectCase rectCases[] = {
    {640, 480, {0, 0, 640, 480}},       {960, 720, {0, 0, 960, 720}},
    {1920, 1080, {240, 0, 1440, 1080}}, // wide: bars left and right
    {800, 1000, {0, 200, 800, 600}},    // tall: bars above and below
    {641, 480, {0, 0, 641, 480}},       // within a pixel of 4:3
    {1000, 500, {167, 0, 666, 500}},    {0, 0, {0, 0, 0, 0}},
};

TEST(DisplayRect, LargestCentred4By3) {
  for (const RectCase& c : rectCases) {
    SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH);
    const Rect r = displayRect(c.windowW, c.windowH);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.w, c.expected.w);
    EXPECT_EQ(r.h, c.expected.h);
  }
}

constexpr DriverLimits fullRange{0, 639, 0, 199};

struct PointerCase {
  const char* what;
  int windowW, windowH;
  int px, py;
  DriverLimits limits;
  int x, y;
};

const PointerCase pointerCases[] = {
    {"top left of a plain window", 640, 480, 0, 0, fullRange, 0, 0},
    {"bottom right of a plain window", 640, 480, 639, 479, fullRange, 639, 199},
    {"middle", 640, 480, 320, 240, fullRange, 320, 100},
    {"wide: left edge of the picture", 1920, 1080, 240, 0, fullRange, 0, 0},
    {"wide: last column of the picture", 1920, 1080, 1679, 1079, fullRange, 639, 199},
    {"wide: in the left bar", 1920, 1080, 100, 540, fullRange, 0, 100},
    {"wide: in the right bar", 1920, 1080, 1900, 540, fullRange, 639, 100},
    {"tall: above the picture", 800, 1000, 400, 10, fullRange, 320, 0},
    {"tall: below the picture", 800, 1000, 400, 990, fullRange, 320, 199},
    {"tall: first row of the picture", 800, 1000, 0, 200, fullRange, 0, 0},
    {"tall: last row of the picture", 800, 1000, 799, 799, fullRange, 639, 199},
    {"outside the window", 640, 480, -50, 2000, fullRange, 0, 199},
    {"limits narrow the range", 640, 480, 639, 0, DriverLimits{100, 500, 20, 150}, 500, 20},
    {"limits narrow the range, low side", 640, 480, 0, 479, DriverLimits{100, 500, 20, 150}, 100, 150},
    {"half-pixels of a 1x window", 320, 240, 1, 1, fullRange, 2, 0},
};

TEST(PointerMapping, ThroughTheLetterbox) {
  for (const PointerCase& c : pointerCases) {
    SCOPED_TRACE(c.what);
    const platform::sdl::DriverPoint p = pointerToDriver(displayRect(c.windowW, c.windowH), c.px, c.py, c.limits);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

// Where the system pointer goes for a driver position: the middle pixel of the
// unit in the picture, also behind bars; positions past the range take its edge.
TEST(PointerMapping, WarpTargets) {
  const struct {
    const char* what;
    int windowW, windowH, x, y;
    int wx, wy;
  } cases[] = {
      {"menu start, default window", 960, 720, 160, 100, 240, 361},
      {"menu start, bars left and right", 1920, 1080, 160, 100, 601, 542},
      {"menu start, fewer pixels than units", 1000, 500, 160, 100, 334, 251},
      {"last unit", 960, 720, 639, 199, 959, 718},
      {"past the range", 960, 720, 700, 300, 959, 718},
  };
  for (const auto& c : cases) {
    const platform::sdl::DriverPoint p = platform::sdl::driverToPointer(displayRect(c.windowW, c.windowH), c.x, c.y);
    EXPECT_EQ(p.x, c.wx) << c.what;
    EXPECT_EQ(p.y, c.wy) << c.what;
  }
}

// Warping to a driver position and reading it back gives the same position
// wherever the window is large enough to tell the units apart.
TEST(PointerMapping, WarpTargetReadsBack) {
  const Rect rects[] = {displayRect(1280, 960), displayRect(1920, 1080), displayRect(700, 2000)};
  for (const Rect& r : rects) {
    for (int x = 0; x < 640; x += 7) {
      for (int y = 0; y < 200; y += 3) {
        const platform::sdl::DriverPoint w = platform::sdl::driverToPointer(r, x, y);
        const platform::sdl::DriverPoint back = pointerToDriver(r, w.x, w.y, fullRange);
        if (r.w >= 640) {
          ASSERT_EQ(back.x, x) << r.w << "x" << r.h;
        }
        ASSERT_EQ(back.y, y) << r.w << "x" << r.h;
      }
    }
  }
}

} // namespace
