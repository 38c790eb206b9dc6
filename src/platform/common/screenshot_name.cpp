/*
 * Turns a picture of the display into RGB and writes it as a PNG under the lowest unused number.
 * saveScreenshot lists the existing names, nextScreenshotNumber marks their numbers as used and
 * returns the first gap, and screenshotRgb fills the buffer and the size that writePng takes. The
 * names are listed anew for each shot, so no counter is kept between calls.
 */
#include "platform/common/screenshot_name.h"

#include "platform/common/ascii.h"
#include "platform/common/text_font.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/png_writer.h"

#include <cctype>
#include <cstdio>

namespace platform {
namespace {

// The number of a name of the form ZORBnnnn.PNG in any letter case, else -1.
int numberOf(const std::string& name) {
  static const char prefix[] = "ZORB";
  static const char suffix[] = ".PNG";
  // Checked before the loop, which indexes 12 characters; four digits then keep the result within
  // 0..9999, the range of the table in nextScreenshotNumber.
  if (name.size() != 12) return -1;
  int number = 0;
  for (int i = 0; i < 12; ++i) {
    const char c = upperAscii(name[i]);
    if (i < 4) {
      if (c != prefix[i]) return -1;
    } else if (i < 8) {
      // A name such as ZORBABCD.PNG ends here with -1 and takes up no number.
      if (c < '0' || c > '9') return -1;
      number = number * 10 + (c - '0');
    } else if (c != suffix[i - 8]) {
      return -1;
    }
  }
  return number;
}

} // namespace

std::string screenshotName(int number) {
  char name[16];
  // The remainder keeps the name at four digits: 10000 would give ZORB0000.PNG.
  std::snprintf(name, sizeof name, "ZORB%04d.PNG", number % maxScreenshots);
  return name;
}

int nextScreenshotNumber(const std::vector<std::string>& taken) {
  std::vector<bool> used(maxScreenshots, false);
  for (const std::string& name : taken) {
    const int number = numberOf(name);
    if (number >= 0) used[static_cast<std::size_t>(number)] = true;
  }
  // Gaps are filled first: with 0, 1 and 3 taken the result is 2.
  for (int i = 0; i < maxScreenshots; ++i)
    if (!used[static_cast<std::size_t>(i)]) return i;
  return -1;
}

bool screenshotRgb(const ScreenshotPicture& picture, std::vector<std::uint8_t>& rgb, int& width, int& height) {
  if (picture.text) {
    std::string error;
    if (!loadConsoleFont(error)) return false;
    width = textPixelWidth;
    height = textPixelHeight;
    // Sized before drawing, because the renderer writes through a bare pointer and cannot grow the
    // buffer.
    rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    renderTextCells(picture.cells, picture.cursorShape, picture.cursorColumn, picture.cursorRow, picture.cursorOn,
                    rgb.data());
    return true;
  }
  width = screenWidth;
  height = screenHeight;
  rgb.assign(static_cast<std::size_t>(screenBytes) * 3, 0);
  screenToRgb(picture.screen, picture.dac, rgb.data());
  if (picture.rowZero == nullptr) return true;
  // Entry 0 as the beam showed it on each row.
  for (int y = 0; y < screenHeight; ++y) {
    const std::uint8_t* zero = picture.rowZero + y * 3;
    for (int x = 0; x < screenWidth; ++x) {
      // Other indices keep the colour screenToRgb gave them; only entry 0 varies by row.
      if (picture.screen[y * screenWidth + x] != 0) continue;
      std::uint8_t* out = rgb.data() + (static_cast<std::size_t>(y) * screenWidth + x) * 3;
      for (int c = 0; c < 3; ++c) {
        const int v = zero[c] & 63;
        out[c] = static_cast<std::uint8_t>((v << 2) | (v >> 4));
      }
    }
  }
  return true;
}

std::string saveScreenshot(const ScreenshotPicture& picture) {
  const int number = nextScreenshotNumber(findFiles("ZORB????.PNG"));
  if (number < 0) {
    std::fprintf(stderr, "Zorblatt: no screenshot written: ZORB0000.PNG to ZORB9999.PNG all exist\n");
    return "";
  }
  const std::string name = screenshotName(number);
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  if (!screenshotRgb(picture, rgb, width, height) ||
      !writePng(resolvePathForWriting(name.c_str()).c_str(), width, height, rgb.data())) {
    std::fprintf(stderr, "Zorblatt: cannot write the screenshot %s\n", name.c_str());
    return "";
  }
  return name;
}

} // namespace platform
