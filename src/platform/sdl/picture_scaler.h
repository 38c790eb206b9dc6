// The picture at the window's size in one pass: palette indices (or the text
// mode's colours) straight to 32-bit XRGB pixels of the output rectangle.
//
// The look is that of a nearest pre-scale of each axis by a whole factor (the
// smallest that reaches or passes the output on that axis), followed by a
// linear blend down to the output: pixels stay sharp at every size, and only
// the last fraction of a pixel is blended. Weights are in 1/256 and every
// blend rounds to nearest, per channel.
#pragma once
#include <cstdint>

namespace platform::sdl {

constexpr int maxScaledSide = 8192;

// The pre-scale factor of one axis: the smallest whole number f with
// f * pictureSide >= outputSide, at least 1.
int prescaleFactor(int pictureSide, int outputSide);

// Where output pixel i of an axis takes its colour: source pixels first and
// second (equal when no blend is needed), the second weighing weight/256.
struct AxisTap {
  std::int32_t first, second;
  std::int32_t weight;
};

// The taps of output pixel `index` of an axis of `outputSide` pixels over a
// picture side of `pictureSide`, through the pre-scale. Centres map onto
// centres, as a linear texture filter samples; the edges clamp.
AxisTap axisTap(int index, int pictureSide, int outputSide);

// (a * (256 - w) + b * w + 128) / 256 on each of the three channels.
std::uint32_t blendXrgb(std::uint32_t a, std::uint32_t b, std::int32_t weight);

// The scaler for one picture size and one output size, with its taps worked out.
struct ScalePlan {
  int pictureWidth, pictureHeight;
  int outputWidth, outputHeight;
  AxisTap columns[maxScaledSide];
  AxisTap rows[maxScaledSide];
  bool columnsPlain; // no column needs a blend
};

// False when a side is not positive or the output exceeds maxScaledSide.
bool planScale(ScalePlan& plan, int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);

// A source row as XRGB pixels (the palette looked up, or the text mode's
// colours), written into `out` (pictureWidth pixels) on demand.
using SourceRow = void (*)(const void* context, int row, std::uint32_t* out);

// Writes output rows firstRow..lastRow (inclusive) into `pixels` (row `firstRow`
// at `pixels`, `pitch` bytes apart). `scratch` holds 2 * outputWidth +
// pictureWidth pixels. Each source row is read once; an output row is either
// a copy of the row above or a blend of two widened source rows.
void scaleRows(const ScalePlan& plan, SourceRow source, const void* context, int firstRow, int lastRow, void* pixels,
               int pitch, std::uint32_t* scratch);

// The output rows that source rows firstSource..lastSource reach (inclusive);
// false when none do.
bool outputRowsOf(const ScalePlan& plan, int firstSource, int lastSource, int& firstRow, int& lastRow);

} // namespace platform::sdl
