// The one-pass scaler: its pre-scale factors, its pixels against a plain
// two-pass rendering of the same look (a nearest pre-scale into a big image,
// then a linear blend down), and the rows a changed source row reaches.
#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace platform::sdl;

// Compares the one-pass scaler pixel by pixel with a slow reference that builds the enlarged
// picture in memory and then filters it. testPicture makes the source, twoPass renders the
// reference, and onePass plans the scale and runs scaleRows with pictureRow supplying the source
// rows. Further tests look at partial row ranges, at how far a changed row reaches, at the weights
// in the plan and at refused sizes. The last one checks which renderer names count as software.
TEST(PictureScaler, PrescaleFactorIsTheSmallestThatReachesTheOutput) {
  struct Case {
    int picture, output, factor;
  };
  // The factor is output / picture rounded up, and at least 1: 200 to 400 needs 2, but 200 to 401
  // needs 3. An empty picture side gives 1.
  const Case cases[] = {
      {320, 320, 1},   {320, 240, 1},  {200, 100, 1},  {200, 201, 2}, {200, 400, 2},  {200, 401, 3},
      {320, 960, 3},   {200, 720, 4},  {400, 720, 2},  {640, 960, 2}, {200, 1080, 6}, {320, 1440, 5},
      {200, 2160, 11}, {400, 2160, 6}, {320, 2880, 9}, {0, 100, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(prescaleFactor(c.picture, c.output), c.factor) << c.picture << " -> " << c.output;
}

// Hashes the position into a repeatable 0xRRGGBB value with a zero top byte. Neighbouring pixels
// are practically unrelated, so a sample taken one pixel off shows up as a mismatch, which a
// smooth gradient could hide.
std::uint32_t pixelOf(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return (h ^ (h >> 15)) & 0xFFFFFFu;
}

// Pixels are stored row by row without padding, so (x, y) is at y * w + x.
struct Picture {
  int w, h;
  std::vector<std::uint32_t> px;
};

Picture testPicture(int w, int h) {
  Picture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.px[static_cast<std::size_t>(y) * w + x] = pixelOf(x, y);
  return p;
}

// Row callback for scaleRows: context must point to a Picture that outlives the call, and out
// needs room for w pixels.
void pictureRow(const void* context, int row, std::uint32_t* out) {
  const auto& p = *static_cast<const Picture*>(context);
  for (int x = 0; x < p.w; ++x) out[x] = p.px[static_cast<std::size_t>(row) * p.w + x];
}

// Where a linear filter samples output pixel i in a pre-scaled side S, and the
// weight of the next pixel in 1/256, rounded; edges clamp.
void sample(int i, std::int64_t S, int D, std::int64_t& at, int& weight) {
  // Kept in whole numbers so that nothing depends on floating point. For 200 rows to 720, S is
  // 800: output row 1 gives 3 * 800 - 720 = 1680 over 1440, which is pixel 1 with remainder 240.
  const std::int64_t num = (2 * static_cast<std::int64_t>(i) + 1) * S - D; // (i + 1/2) S / D - 1/2, in 1/(2D)
  at = 0;
  weight = 0;
  // At or before the first pixel's centre there is nothing to blend with; returning here also
  // keeps the remainder below from going negative.
  if (num <= 0) return;
  at = num / (2 * D);
  // Rounds the fraction to the nearest 1/256: remainder 240 of 1440 gives (240 * 512 + 1440) /
  // 2880 = 43.
  weight = static_cast<int>(((num % (2 * D)) * 256 * 2 + 2 * D) / (4 * D));
  // A fraction that rounds up to a whole is the next pixel alone, so weights stay within 0 to 255.
  if (weight == 256) {
    ++at;
    weight = 0;
  }
  if (at >= S - 1) {
    at = S - 1;
    weight = 0;
  }
}

int channelMix(std::uint32_t a, std::uint32_t b, int w, int shift) {
  const int ca = static_cast<int>((a >> shift) & 255), cb = static_cast<int>((b >> shift) & 255);
  // Adding 128 rounds to nearest. Weight 0 returns ca unchanged, and two channels of 255 give 255,
  // so no channel spills into its neighbour.
  return (ca * (256 - w) + cb * w + 128) >> 8;
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b, int w) {
  return static_cast<std::uint32_t>(channelMix(a, b, w, 16) << 16 | channelMix(a, b, w, 8) << 8 |
                                    channelMix(a, b, w, 0));
}

// Pass one: the picture enlarged by whole factors. Pass two: a linear filter
// down to the output, across then down, each rounded.
std::vector<std::uint32_t> twoPass(const Picture& p, int outW, int outH) {
  // The factors are counted up here rather than taken from prescaleFactor, so the reference
  // doesn't share an error with it. The picture's sides must be above zero or the loops wouldn't
  // end.
  int fx = 1, fy = 1;
  while (fx * p.w < outW) ++fx;
  while (fy * p.h < outH) ++fy;
  const int bigW = p.w * fx, bigH = p.h * fy;
  std::vector<std::uint32_t> big(static_cast<std::size_t>(bigW) * bigH);
  // Whole division repeats each source pixel fx times across and fy times down: with fx = 3,
  // columns 0 to 2 come from source column 0.
  for (int y = 0; y < bigH; ++y)
    for (int x = 0; x < bigW; ++x) big[static_cast<std::size_t>(y) * bigW + x] = p.px[(y / fy) * p.w + x / fx];
  std::vector<std::uint32_t> out(static_cast<std::size_t>(outW) * outH);
  for (int y = 0; y < outH; ++y) {
    std::int64_t sy = 0;
    int wy = 0;
    sample(y, bigH, outH, sy, wy);
    // On the last row there is no next one; the clamp keeps the read inside big, and the weight
    // there is 0 anyway.
    const std::int64_t sy1 = std::min<std::int64_t>(sy + 1, bigH - 1);
    for (int x = 0; x < outW; ++x) {
      std::int64_t sx = 0;
      int wx = 0;
      sample(x, bigW, outW, sx, wx);
      const std::int64_t sx1 = std::min<std::int64_t>(sx + 1, bigW - 1);
      auto at = [&](std::int64_t yy, std::int64_t xx) { return big[static_cast<std::size_t>(yy * bigW + xx)]; };
      // Across first, then down, with rounding after each step. Blending down first could round
      // differently and break the exact comparison.
      const std::uint32_t top = mix(at(sy, sx), at(sy, sx1), wx);
      const std::uint32_t bottom = mix(at(sy1, sx), at(sy1, sx1), wx);
      out[static_cast<std::size_t>(y) * outW + x] = mix(top, bottom, wy);
    }
  }
  return out;
}

// Scales rows first to last, both included; a last below 0 means down to the bottom. The result
// has the full output size, and rows outside the range keep 0xDEADBEEF, whose top byte is not zero
// and so can't equal a pixel of the reference.
std::vector<std::uint32_t> onePass(const Picture& p, int outW, int outH, int first = 0, int last = -1) {
  // The plan persists between calls, so it has to be planned again for each size before use.
  static ScalePlan plan;
  EXPECT_TRUE(planScale(plan, p.w, p.h, outW, outH));
  if (last < 0) last = outH - 1;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(outW) * outH, 0xDEADBEEFu);
  std::vector<std::uint32_t> scratch(2 * static_cast<std::size_t>(outW) + p.w);
  // The target pointer is that of row first, not of the top of the image, and the pitch is in
  // bytes: four per pixel.
  scaleRows(plan, pictureRow, &p, first, last, out.data() + static_cast<std::size_t>(first) * outW, outW * 4,
            scratch.data());
  return out;
}

struct Size {
  int w, h;
};

// The game's picture and the text mode's, at window sizes from below the
// picture's own to a 4K screen, whole factors and odd ones.
const Size pictures[] = {{320, 200}, {640, 400}};
const Size outputs[] = {{320, 240}, {640, 480}, {960, 720},  {1024, 768},  {1440, 1080}, {401, 301},
                        {320, 200}, {213, 160}, {1280, 960}, {2880, 2160}, {1366, 1024}};

TEST(PictureScaler, OnePassMatchesThePlainTwoPassRendering) {
  for (const Size& in : pictures) {
    const Picture p = testPicture(in.w, in.h);
    for (const Size& out : outputs) {
      SCOPED_TRACE(testing::Message() << in.w << "x" << in.h << " -> " << out.w << "x" << out.h);
      const std::vector<std::uint32_t> want = twoPass(p, out.w, out.h);
      const std::vector<std::uint32_t> got = onePass(p, out.w, out.h);
      // Mismatches are counted and reported once per size with the first position, instead of one
      // failure per pixel.
      std::size_t wrong = 0, firstWrong = 0;
      for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] == got[i]) continue;
        if (wrong++ == 0) firstWrong = i;
      }
      EXPECT_EQ(wrong, 0u) << "first at x " << firstWrong % out.w << " y " << firstWrong / out.w;
    }
  }
}

TEST(PictureScaler, ARangeOfRowsIsThoseRowsOfTheWholePicture) {
  const Picture p = testPicture(320, 200);
  const std::vector<std::uint32_t> whole = onePass(p, 960, 720);
  const std::vector<std::uint32_t> part = onePass(p, 960, 720, 301, 355);
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 960; x += 7) {
      const std::size_t i = static_cast<std::size_t>(y) * 960 + x;
      if (y >= 301 && y <= 355) {
        ASSERT_EQ(part[i], whole[i]) << x << "," << y;
      } else {
        ASSERT_EQ(part[i], 0xDEADBEEFu) << "written outside the range at " << x << "," << y;
      }
    }
  }
}

// What a changed source row can reach is what outputRowsOf says, and no less.
TEST(PictureScaler, AChangedSourceRowReachesOnlyItsOutputRows) {
  static ScalePlan plan;
  for (const Size& out : {Size{960, 720}, Size{640, 480}, Size{213, 160}, Size{1440, 1080}}) {
    Picture p = testPicture(320, 200);
    const std::vector<std::uint32_t> before = onePass(p, out.w, out.h);
    // Flipping the top bit moves each channel by 128, enough to show even where the row enters a
    // blend with a small weight.
    for (int x = 0; x < 320; ++x) p.px[57 * 320 + x] ^= 0x808080u;
    const std::vector<std::uint32_t> after = onePass(p, out.w, out.h);
    // onePass fills a plan of its own, so this one must be planned before outputRowsOf can read
    // it.
    ASSERT_TRUE(planScale(plan, 320, 200, out.w, out.h));
    int first = 0, last = 0;
    ASSERT_TRUE(outputRowsOf(plan, 57, 57, first, last));
    for (int y = 0; y < out.h; ++y) {
      bool differs = false;
      for (int x = 0; x < out.w && !differs; ++x) differs = before[y * out.w + x] != after[y * out.w + x];
      // Checks one direction only: a row that changed must lie in the range, while a row in the
      // range may stay the same. Too wide a range costs work; too narrow a one would leave stale
      // rows.
      if (differs) {
        EXPECT_TRUE(y >= first && y <= last) << out.w << "x" << out.h << " row " << y;
      }
    }
  }
}

// Text stays sharp: at the usual window sizes every source row and column
// still has output pixels of its own colour, unblended.
TEST(PictureScaler, EveryPixelKeepsAnUnblendedOutputAtUsualSizes) {
  static ScalePlan plan;
  for (const Size& in : pictures) {
    for (const Size& out : {Size{960, 720}, Size{1280, 960}, Size{1440, 1080}, Size{2880, 2160}}) {
      ASSERT_TRUE(planScale(plan, in.w, in.h, out.w, out.h));
      // Weight 0 means the output takes its first source pixel unblended, so it ticks off that row
      // or column. The plan's indices count source pixels, not pre-scaled ones, which is why the
      // picture's size is enough here.
      std::vector<bool> row(in.h), column(in.w);
      for (int y = 0; y < out.h; ++y)
        if (plan.rows[y].weight == 0) row[plan.rows[y].first] = true;
      for (int x = 0; x < out.w; ++x)
        if (plan.columns[x].weight == 0) column[plan.columns[x].first] = true;
      for (int y = 0; y < in.h; ++y)
        EXPECT_TRUE(row[y]) << in.w << "x" << in.h << " -> " << out.w << "x" << out.h << " row " << y;
      for (int x = 0; x < in.w; ++x)
        EXPECT_TRUE(column[x]) << in.w << "x" << in.h << " -> " << out.w << "x" << out.h << " column " << x;
    }
  }
}

// The limit itself is still accepted, one more is refused, and so is a zero side in either the
// source or the output.
TEST(PictureScaler, SidesBeyondTheLimitAreRefused) {
  static ScalePlan plan;
  EXPECT_FALSE(planScale(plan, 320, 200, maxScaledSide + 1, 720));
  EXPECT_FALSE(planScale(plan, 320, 200, 960, 0));
  EXPECT_FALSE(planScale(plan, 0, 200, 960, 720));
  EXPECT_TRUE(planScale(plan, 320, 200, maxScaledSide, maxScaledSide));
}

// Finding LLVM in the name isn't enough, since a hardware driver's string can mention it too, and
// Mesa appears on both sides. A null name counts as software.
TEST(RendererChoice, SoftwareRasterisersAreKnownByName) {
  EXPECT_TRUE(isSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(isSoftwareRasteriser("softpipe"));
  EXPECT_TRUE(isSoftwareRasteriser("Mesa X11 swrast"));
  EXPECT_TRUE(isSoftwareRasteriser("Software Rasterizer"));
  EXPECT_TRUE(isSoftwareRasteriser(nullptr));
  EXPECT_FALSE(isSoftwareRasteriser("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)"));
  EXPECT_FALSE(isSoftwareRasteriser("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
  EXPECT_FALSE(isSoftwareRasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
}

} // namespace
