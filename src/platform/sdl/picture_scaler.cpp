/*
 * Scales 32-bit pictures so that pixels stay sharp at uneven sizes: each source pixel is in effect
 * repeated a whole number of times, and that larger picture is sampled with linear blending at the
 * output's pixel centres. planScale works out once which two source pixels each output column and
 * row mixes, and by how much. scaleRows follows that plan to widen source rows and blend them
 * vertically, and outputRowsOf searches it for the output rows that given source rows touch. Both
 * need a plan that planScale has filled successfully.
 */
#include "platform/sdl/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

int prescaleFactor(int pictureSide, int outputSide) {
  if (pictureSide <= 0 || outputSide <= pictureSide) return 1;
  // Rounded up, so the repeated picture is never smaller than the output: 320 to 960 gives 3, 320
  // to 1000 gives 4. Shrinking uses 1.
  return (outputSide + pictureSide - 1) / pictureSide;
}

AxisTap axisTap(int index, int pictureSide, int outputSide) {
  const int factor = prescaleFactor(pictureSide, outputSide);
  const std::int64_t side = static_cast<std::int64_t>(factor) * pictureSide; // pre-scaled pixels
  // The output centre (index + 1/2) * side / outputSide - 1/2, in halves.
  const std::int64_t num = (2 * static_cast<std::int64_t>(index) + 1) * side - outputSide;
  const std::int64_t den = 2 * static_cast<std::int64_t>(outputSide);
  std::int64_t at = 0, weight = 0;
  // A centre at or before the first pixel's centre stays on pixel 0 unblended.
  if (num > 0) {
    at = num / den;
    weight = ((num % den) * 512 + den) / (2 * den); // rounded to the nearest 1/256
    if (weight == 256) {
      ++at;
      weight = 0;
    }
  }
  // Holding the position to the last repeated pixel keeps the second tap from pointing past the
  // picture.
  if (at >= side - 1) {
    at = side - 1;
    weight = 0;
  }
  // Dividing by the factor returns to source pixels. For 2 pixels to 3, factor 2, index 1: num 9
  // and den 6 give position 1 and weight 128, so source pixels 0 and 1 mix equally.
  AxisTap tap{static_cast<std::int32_t>(at / factor), static_cast<std::int32_t>((at + 1) / factor),
              static_cast<std::int32_t>(weight)};
  if (weight == 0) tap.second = tap.first;
  // Both neighbours are copies of one source pixel, so there is nothing to blend; this is what
  // keeps pixel interiors sharp.
  if (tap.second == tap.first) tap.weight = 0;
  return tap;
}

std::uint32_t blendXrgb(std::uint32_t a, std::uint32_t b, std::int32_t weight) {
  // Red and blue together, then green: no channel's sum reaches into the next.
  const std::uint32_t w = static_cast<std::uint32_t>(weight);
  // The added 80h per channel rounds to nearest: 0 and 255 at weight 128 give (32640 + 128) >> 8 =
  // 128. The top byte comes out as 0.
  const std::uint32_t rb = ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w + 0x800080u) >> 8;
  const std::uint32_t g = ((a & 0xFF00u) * (256 - w) + (b & 0xFF00u) * w + 0x8000u) >> 8;
  return (rb & 0xFF00FFu) | (g & 0xFF00u);
}

bool planScale(ScalePlan& plan, int pictureWidth, int pictureHeight, int outputWidth, int outputHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || outputWidth <= 0 || outputHeight <= 0 ||
      pictureWidth > maxScaledSide || pictureHeight > maxScaledSide || outputWidth > maxScaledSide ||
      outputHeight > maxScaledSide)
    return false;
  plan.pictureWidth = pictureWidth;
  plan.pictureHeight = pictureHeight;
  plan.outputWidth = outputWidth;
  plan.outputHeight = outputHeight;
  plan.columnsPlain = true;
  for (int x = 0; x < outputWidth; ++x) {
    plan.columns[x] = axisTap(x, pictureWidth, outputWidth);
    plan.columnsPlain = plan.columnsPlain && plan.columns[x].weight == 0;
  }
  for (int y = 0; y < outputHeight; ++y) plan.rows[y] = axisTap(y, pictureHeight, outputHeight);
  return true;
}

namespace {

// Two widened source rows, the latest ones asked for (rows come in order).
struct RowCache {
  std::uint32_t* slot[2];
  int row[2];
};

void widen(const ScalePlan& plan, const std::uint32_t* in, std::uint32_t* out) {
  const AxisTap* taps = plan.columns;
  const int w = plan.outputWidth;
  if (plan.columnsPlain) {
    for (int x = 0; x < w; ++x) out[x] = in[taps[x].first];
    return;
  }
  for (int x = 0; x < w; ++x) {
    const AxisTap t = taps[x];
    out[x] = t.weight == 0 ? in[t.first] : blendXrgb(in[t.first], in[t.second], t.weight);
  }
}

const std::uint32_t* widened(const ScalePlan& plan, SourceRow source, const void* context, RowCache& cache,
                             std::uint32_t* line, int row) {
  for (int i = 0; i < 2; ++i) {
    if (cache.row[i] == row) return cache.slot[i];
  }
  // The lower row number goes, and an empty slot's -1 goes first. As rows ascend, fetching a
  // blend's second row evicts an older row and not its first, whose pointer scaleRows still holds.
  const int victim = cache.row[0] < cache.row[1] ? 0 : 1;
  source(context, row, line);
  widen(plan, line, cache.slot[victim]);
  cache.row[victim] = row;
  return cache.slot[victim];
}

} // namespace

void scaleRows(const ScalePlan& plan, SourceRow source, const void* context, int firstRow, int lastRow, void* pixels,
               int pitch, std::uint32_t* scratch) {
  const int w = plan.outputWidth;
  RowCache cache{{scratch, scratch + w}, {-1, -1}};
  // Scratch must hold two output rows and, after them, one source row of the picture's width.
  std::uint32_t* line = scratch + 2 * w;
  auto* base = static_cast<std::uint8_t*>(pixels);
  const std::size_t bytes = static_cast<std::size_t>(w) * 4;
  for (int y = std::max(0, firstRow); y <= lastRow && y < plan.outputHeight; ++y) {
    // The pixels buffer begins at firstRow, not at output row 0.
    auto* out = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y - firstRow) * pitch);
    const AxisTap t = plan.rows[y];
    // Consecutive rows that copy the same source row unblended are duplicated from the row just
    // written.
    if (y > firstRow && t.weight == 0 && plan.rows[y - 1].weight == 0 && plan.rows[y - 1].first == t.first) {
      std::memcpy(out, base + static_cast<std::ptrdiff_t>(y - 1 - firstRow) * pitch, bytes);
      continue;
    }
    const std::uint32_t* a = widened(plan, source, context, cache, line, t.first);
    if (t.weight == 0) {
      std::memcpy(out, a, bytes);
      continue;
    }
    const std::uint32_t* b = widened(plan, source, context, cache, line, t.second);
    for (int x = 0; x < w; ++x) out[x] = blendXrgb(a[x], b[x], t.weight);
  }
}

bool outputRowsOf(const ScalePlan& plan, int firstSource, int lastSource, int& firstRow, int& lastRow) {
  firstRow = -1;
  lastRow = -1;
  for (int y = 0; y < plan.outputHeight; ++y) {
    const AxisTap t = plan.rows[y];
    // Taps never go backwards as y grows, so the reached rows form one unbroken run. Shrinking can
    // skip source rows altogether; then the result is false with both ends -1.
    const bool reached = (t.first >= firstSource && t.first <= lastSource) ||
                         (t.weight != 0 && t.second >= firstSource && t.second <= lastSource);
    if (!reached) continue;
    if (firstRow < 0) firstRow = y;
    lastRow = y;
  }
  return firstRow >= 0;
}

} // namespace platform::sdl
