// The desktop icons of the two programs, drawn as shapes at any size and
// written as RGBA PNG (transparent around the shapes): the game's is a UFO
// carrying a black bomb with a lit fuse; the setup program's puts a smaller
// UFO on the blue, white-framed box of its text screen; the level editor's
// is an arena in its steel ring, with walls, a small UFO and a pencil.
#include "datagen.h"

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace datagen {

namespace {

// Components run from 0 to 1; render() turns them into bytes.
struct Rgba {
  double r, g, b, a;
};

// Shapes in the unit square (0..1 both ways, y downwards), last drawn on top.
using Shape = bool (*)(double x, double y);
// A plain function pointer cannot carry parameters, so shapes that need a row or a scale get small
// wrappers such as menuLine1 and smallRim.
struct Layer {
  Shape inside;
  Rgba colour;
};

// Scales the offset by the radii and tests against the unit circle. The edge counts as inside, and
// both radii must be non-zero.
bool inEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

// The UFO of the game's icon, and the same one shrunk into the setup icon's box.
bool saucerRim(double x, double y) { return inEllipse(x, y, 0.5, 0.66, 0.46, 0.15); }
// Slightly smaller than the rim and set higher, so the rim shows as a thin line above (0.02) and a
// thicker one below (0.06).
bool saucerBody(double x, double y) { return inEllipse(x, y, 0.5, 0.64, 0.42, 0.11); }
// The cut at the ellipse's centre line leaves only its upper half, from 0.43 down to 0.6.
bool saucerDome(double x, double y) { return y <= 0.6 && inEllipse(x, y, 0.5, 0.6, 0.22, 0.17); }
bool saucerLights(double x, double y) {
  // Centres at x = 0.22, 0.36, 0.5, 0.64 and 0.78, symmetric about the middle of the saucer.
  for (int i = 0; i < 5; ++i)
    if (inEllipse(x, y, 0.22 + 0.14 * i, 0.67, 0.035, 0.03)) return true;
  return false;
}
bool bomb(double x, double y) { return inEllipse(x, y, 0.5, 0.34, 0.17, 0.17); }
bool bombShine(double x, double y) { return inEllipse(x, y, 0.44, 0.28, 0.04, 0.035); }
bool fuse(double x, double y) { return x >= 0.55 && x <= 0.6 && y >= 0.1 && y <= 0.2; }
bool spark(double x, double y) { return inEllipse(x, y, 0.6, 0.08, 0.07, 0.07); }
bool sparkCore(double x, double y) { return inEllipse(x, y, 0.6, 0.08, 0.035, 0.035); }

bool boxFrame(double x, double y) { return x >= 0.06 && x <= 0.94 && y >= 0.1 && y <= 0.9; }
bool boxFace(double x, double y) { return x >= 0.11 && x <= 0.89 && y >= 0.15 && y <= 0.85; }
bool boxLine(double x, double y, double row) { return x >= 0.2 && x <= 0.8 && y >= row && y <= row + 0.05; }
bool menuLine1(double x, double y) { return boxLine(x, y, 0.22); }
bool menuLine2(double x, double y) { return boxLine(x, y, 0.32) && x <= 0.65; }
// Maps the point back into the full-size shape's own square instead of scaling the shape. The
// UFO's square starts at (0.2, 0.42) and is 0.6 wide, so the point (0.5, 0.816) tests the rim's
// centre (0.5, 0.66).
bool smallUfo(double x, double y, Shape s) { return s((x - 0.2) / 0.6, (y - 0.42) / 0.6); }
bool smallRim(double x, double y) { return smallUfo(x, y, saucerRim); }
bool smallBody(double x, double y) { return smallUfo(x, y, saucerBody); }
bool smallDome(double x, double y) { return smallUfo(x, y, saucerDome); }

bool ringOuter(double x, double y) { return x >= 0.06 && x <= 0.94 && y >= 0.12 && y <= 0.88; }
bool ringInner(double x, double y) { return x >= 0.13 && x <= 0.87 && y >= 0.19 && y <= 0.81; }
bool wallLeft(double x, double y) { return x >= 0.22 && x <= 0.32 && y >= 0.3 && y <= 0.7; }
bool wallRight(double x, double y) { return x >= 0.68 && x <= 0.78 && y >= 0.3 && y <= 0.7; }
bool wallMiddle(double x, double y) { return x >= 0.4 && x <= 0.6 && y >= 0.3 && y <= 0.38; }
// The same mapping at scale 0.3: the rim spans x 0.362 to 0.638 and so fits between the two side
// walls.
bool arenaUfo(double x, double y, Shape s) { return s((x - 0.35) / 0.3, (y - 0.42) / 0.3); }
bool arenaRim(double x, double y) { return arenaUfo(x, y, saucerRim); }
bool arenaDome(double x, double y) { return arenaUfo(x, y, saucerDome); }
// A pencil lying from the lower right towards the arena, its tip at (0.52, 0.66).
double along(double x, double y) { return ((x - 0.52) + (y - 0.66)) / std::sqrt(2.0); }
// With along() this forms axes turned by 45 degrees, in true lengths from the tip. The point
// (0.62, 0.76) gives along 0.141 and across 0, which is on the pencil's body.
double across(double x, double y) { return ((x - 0.52) - (y - 0.66)) / std::sqrt(2.0); }
bool pencilBody(double x, double y) { return along(x, y) >= 0.1 && along(x, y) <= 0.5 && std::fabs(across(x, y)) <= 0.06; }
bool pencilTip(double x, double y) {
  const double a = along(x, y);
  // The half-width grows from 0 at the tip to 0.06 at 0.1, where it meets the body without a step;
  // halfway it is 0.03.
  return a >= 0 && a < 0.1 && std::fabs(across(x, y)) <= 0.06 * a / 0.1;
}
bool pencilLead(double x, double y) { return along(x, y) >= 0 && along(x, y) < 0.035 && std::fabs(across(x, y)) <= 0.03; }
// Lies within the body's range, so it must come after pencilBody in the layer list to be seen.
bool pencilEnd(double x, double y) { return along(x, y) > 0.44 && along(x, y) <= 0.5 && std::fabs(across(x, y)) <= 0.06; }

constexpr Rgba rimGrey{0.55, 0.58, 0.62, 1}, bodyGrey{0.78, 0.8, 0.84, 1}, domeCyan{0.45, 0.85, 0.95, 0.95};
constexpr Rgba lightYellow{1.0, 0.85, 0.2, 1}, bombBlack{0.08, 0.08, 0.1, 1}, shineGrey{0.6, 0.6, 0.65, 1};
constexpr Rgba fuseBrown{0.55, 0.4, 0.2, 1}, sparkOrange{1.0, 0.55, 0.1, 1}, sparkWhite{1.0, 1.0, 0.8, 1};
constexpr Rgba frameWhite{0.95, 0.95, 0.95, 1}, textBlue{0.0, 0.0, 0.67, 1}, textGrey{0.67, 0.67, 0.67, 1};

// Order matters in these lists: a later layer covers the earlier ones. Moving saucerRim behind
// saucerBody would hide the body completely.
const std::vector<Layer> gameIcon = {{saucerRim, rimGrey},   {saucerBody, bodyGrey}, {saucerLights, lightYellow},
                                     {saucerDome, domeCyan}, {bomb, bombBlack},      {bombShine, shineGrey},
                                     {fuse, fuseBrown},      {spark, sparkOrange},   {sparkCore, sparkWhite}};
constexpr Rgba ringSteel{0.5, 0.53, 0.6, 1}, floorDark{0.05, 0.05, 0.12, 1}, wallBlue{0.3, 0.45, 0.95, 1};
constexpr Rgba wallRed{0.9, 0.3, 0.25, 1}, pencilYellow{1.0, 0.8, 0.15, 1}, tipWood{0.93, 0.78, 0.55, 1};
constexpr Rgba leadGrey{0.2, 0.2, 0.22, 1}, eraserPink{0.95, 0.55, 0.6, 1};
// The ring is no shape of its own: the floor drawn over ringOuter leaves a steel border 0.07 wide.
const std::vector<Layer> editorIcon = {
    {ringOuter, ringSteel},   {ringInner, floorDark},  {wallLeft, wallBlue},   {wallRight, wallBlue},
    {wallMiddle, wallRed},    {arenaRim, rimGrey},     {arenaDome, domeCyan},  {pencilBody, pencilYellow},
    {pencilTip, tipWood},     {pencilLead, leadGrey},  {pencilEnd, eraserPink}};
const std::vector<Layer> setupIcon = {{boxFrame, frameWhite}, {boxFace, textBlue}, {menuLine1, textGrey},
                                      {menuLine2, textGrey},  {smallRim, rimGrey}, {smallBody, bodyGrey},
                                      {smallDome, domeCyan}};

// 4 x 4 samples per pixel: smooth edges, the same bytes on every run.
std::vector<std::uint8_t> render(const std::vector<Layer>& layers, int size) {
  constexpr int samples = 4;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          // Samples sit at the centres of a 4 x 4 grid in the pixel, at offsets 0.125, 0.375,
          // 0.625 and 0.875, then scale to the unit square. Shapes therefore need no knowledge of
          // the icon size.
          const double x = (px + (sx + 0.5) / samples) / size, y = (py + (sy + 0.5) / samples) / size;
          Rgba c{0, 0, 0, 0};
          for (const Layer& l : layers) {
            if (!l.inside(x, y)) continue;
            const double k = l.colour.a;
            // An opaque layer replaces what is below. The dome's 0.95 over the opaque body gives
            // red 0.78 * 0.05 + 0.45 * 0.95 = 0.467, and alpha stays 1.
            c = {c.r * (1 - k) + l.colour.r * k, c.g * (1 - k) + l.colour.g * k, c.b * (1 - k) + l.colour.b * k,
                 c.a + (1 - c.a) * k};
          }
          // Weighting by alpha keeps empty samples from darkening the edges. With 8 of 16 samples
          // opaque at red 1, r / a is still 1, while alpha becomes 8 / 16 and is stored as 128.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      const auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::fmin(1.0, v) * 255)); };
      // A pixel no shape touches has a = 0; the test avoids dividing by it and stores zeros.
      out[0] = a > 0 ? byte(r / a) : 0;
      out[1] = a > 0 ? byte(g / a) : 0;
      out[2] = a > 0 ? byte(b / a) : 0;
      out[3] = byte(a / (samples * samples));
    }
  }
  return rgba;
}

// Expects size * size * 4 bytes, rows from the top without padding, as render() returns them.
void writeRgbaPng(const std::string& path, int size, const std::vector<std::uint8_t>& rgba) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in any png call below ends
  // in this branch, which frees both structs and closes the file before throwing. The null test
  // comes first because png_jmpbuf needs a valid png.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("cannot write " + path);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) png_write_row(png, &rgba[static_cast<std::size_t>(y) * size * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show up only here.
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

} // namespace

// The directory must already exist, as nothing here creates it. Each size is drawn afresh from the
// shapes, not scaled from another, giving six files in all.
void writeIcons(const std::string& dir) {
  for (const int size : iconSizes) {
    const std::string suffix = "-" + std::to_string(size) + ".png";
    writeRgbaPng(dir + "/zorblatt" + suffix, size, render(gameIcon, size));
    writeRgbaPng(dir + "/zorblatt-setup" + suffix, size, render(setupIcon, size));
    writeRgbaPng(dir + "/zorblatt-editor" + suffix, size, render(editorIcon, size));
  }
}

} // namespace datagen
