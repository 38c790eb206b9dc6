// Captured output: modes, text cells, cursor, stdout, DAC, PNG, audio, reset.
#include "platform/audio_device.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/keyboard_port.h"
#include "platform/png_writer.h"
#include "support/png_reader.h"
#include "temp_dir.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class HeadlessOutput : public TempDirTest {
protected:
  void SetUp() override {
    // Overriding SetUp replaces the base fixture's, so it has to be called by hand before the
    // machine is reset.
    TempDirTest::SetUp();
    headless::reset();
  }
};

TEST_F(HeadlessOutput, ModesClearWhatTheyShow) {
  EXPECT_FALSE(headless::inGraphicsMode());
  EXPECT_FALSE(headless::inTextMode());
  platform::setGraphicsMode();
  EXPECT_TRUE(headless::inGraphicsMode());
  platform::screen()[123] = 9;
  // Setting the mode that is already on clears the screen all the same; the 9 written above must
  // be gone.
  platform::setGraphicsMode();
  EXPECT_EQ(platform::screen()[123], 0);

  platform::setTextMode();
  EXPECT_TRUE(headless::inTextMode());
  EXPECT_FALSE(headless::inGraphicsMode());
  const std::uint8_t* cells = platform::textCells();
  EXPECT_EQ(cells[0], ' ');
  EXPECT_EQ(cells[1], 0x07);
  // A cell is a character byte followed by its attribute, so 80 x 25 cells take 4000 bytes and
  // 3999 is the attribute of the last one.
  EXPECT_EQ(cells[3999], 0x07);
  platform::setCursorShape(0x2000);
  platform::setCursorPosition(79, 24);
  EXPECT_EQ(headless::cursorShape(), 0x2000);
  EXPECT_EQ(headless::cursorColumn(), 79);
  EXPECT_EQ(headless::cursorRow(), 24);
  platform::clearText(0x1F);
  // The attribute of the first cell in row 10. The pointer taken before the clear still shows the
  // live cells, and clearing also sends the cursor back to column 0.
  EXPECT_EQ(cells[2 * 80 * 10 + 1], 0x1F);
  EXPECT_EQ(headless::cursorColumn(), 0);
}

TEST_F(HeadlessOutput, StdoutCollectsPrints) {
  platform::printText("\nERROR: ");
  platform::printText("Mouse-driver needed.\n");
  EXPECT_EQ(headless::capturedStdout(), "\nERROR: Mouse-driver needed.\n");
}

// Values are masked to six bits and not clamped: 64 becomes 0 and 200 becomes 8. An entry is three
// bytes, so number 255 starts at byte 765.
TEST_F(HeadlessOutput, DacKeepsSixBits) {
  platform::writeDac(255, 63, 64, 200);
  const std::uint8_t* e = platform::dac() + 255 * 3;
  EXPECT_EQ(e[0], 63);
  EXPECT_EQ(e[1], 0);
  EXPECT_EQ(e[2], 200 & 63);
}

TEST_F(HeadlessOutput, ScreenPngShowsTheDacWidenedToEightBits) {
  platform::setGraphicsMode();
  platform::writeDac(1, 63, 32, 1);
  platform::writeDac(2, 0, 16, 62);
  platform::screen()[0] = 1;
  // The last pixel of the 320 x 200 screen. Together with pixel 0 it shows that the picture is
  // neither cropped nor shifted.
  platform::screen()[319 + 199 * 320] = 2;
  ASSERT_TRUE(headless::saveScreenPng("shot.png"));
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(readRgbPng("shot.png", w, h, rgb));
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 200);
  // The top two bits of a value are repeated below it: 32 gives 128 + 2 = 130 and 62 gives 248 + 3
  // = 251, so 63 reaches the full 255.
  const std::uint8_t first[] = {255, 130, 4};
  const std::uint8_t last[] = {0, 65, 251};
  EXPECT_EQ(std::memcmp(rgb.data(), first, 3), 0);
  EXPECT_EQ(std::memcmp(rgb.data() + (rgb.size() - 3), last, 3), 0);
  EXPECT_EQ(rgb[3], 0); // entry 0 is black
  // A missing directory is reported as false and not created.
  EXPECT_FALSE(platform::writePng("no/such/dir/x.png", 1, 1, first));
}

TEST(ScreenToRgb, WidensBySixBitReplication) {
  std::vector<std::uint8_t> screen(320 * 200, 0), dac(768, 0), rgb(320 * 200 * 3);
  // Pixel v shows entry v, whose green is v and whose other parts are 0, so one conversion covers
  // all 64 levels.
  for (int v = 0; v < 64; ++v) {
    screen[v] = static_cast<std::uint8_t>(v);
    dac[v * 3 + 1] = static_cast<std::uint8_t>(v);
  }
  platform::screenToRgb(screen.data(), dac.data(), rgb.data());
  const int known[][2] = {{0, 0}, {1, 4}, {16, 65}, {32, 130}, {62, 251}, {63, 255}};
  for (const auto& k : known) EXPECT_EQ(rgb[k[0] * 3 + 1], k[1]) << k[0];
  for (int v = 0; v < 64; ++v) {
    // v * 255 / 63 rounded to nearest in whole numbers. Repeating bits may differ from it by one:
    // 15 widens to 60, while this gives 61.
    const int exact = (v * 255 * 2 + 63) / (63 * 2);
    EXPECT_LE(std::abs(rgb[v * 3 + 1] - exact), 1) << v; // never more than one step off
    EXPECT_EQ(rgb[v * 3], 0);
    if (v > 0) {
      // Each level must come out brighter than the one before, so no two levels merge.
      EXPECT_GT(rgb[v * 3 + 1], rgb[(v - 1) * 3 + 1]);
    }
  }
}

TEST_F(HeadlessOutput, TextModePngUsesTheConsoleFont) {
  platform::setTextMode();
  platform::textCells()[0] = 'A';
  platform::textCells()[1] = 0x4F; // white on red
  ASSERT_TRUE(headless::saveScreenPng("text.png"));
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(readRgbPng("text.png", w, h, rgb));
  // 80 columns of 8 pixels by 25 rows of 16.
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 400);
  // The first cell holds both colours; a blank cell far away only its background.
  bool sawRed = false, sawWhite = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t* p = rgb.data() + (y * 640 + x) * 3;
      // The limits are loose so that the test does not depend on exact palette values. The low
      // green keeps white pixels from counting as red.
      sawRed |= p[0] > 100 && p[1] < 50;
      sawWhite |= p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
  EXPECT_TRUE(sawRed);
  EXPECT_TRUE(sawWhite);
  // Pixel 300,200 lies in column 37 of row 12, which setTextMode left blank.
  const std::uint8_t* blank = rgb.data() + (200 * 640 + 300) * 3;
  EXPECT_EQ(blank[0], 0);
}

// Handed to the callback through its user pointer, to count how often the device asks for sound.
struct Tone {
  int calls = 0;
};
// Writes each byte's own index, so buf[5] is 5 after a call and cannot be mistaken for the silence
// value 128.
void fill(void* user, std::uint8_t* stream, int bytes) {
  ++static_cast<Tone*>(user)->calls;
  for (int i = 0; i < bytes; ++i) stream[i] = static_cast<std::uint8_t>(i);
}

TEST_F(HeadlessOutput, AudioPullsTheCallbackOnlyWhileOpenAndRunning) {
  std::uint8_t buf[16];
  EXPECT_FALSE(headless::renderAudio(buf, 16));
  Tone tone;
  platform::AudioFormat want{22050, 2, 8, 512}, got{};
  ASSERT_EQ(platform::audioDeviceCount(), 1);
  ASSERT_TRUE(platform::audioOpen(-1, want, got, fill, &tone));
  EXPECT_EQ(got.rate, 22050);
  EXPECT_TRUE(headless::audioIsOpen());
  // Rendering succeeds as soon as the device is open. While paused it fills the buffer with 128,
  // the middle of unsigned 8-bit samples, and leaves the callback alone.
  ASSERT_TRUE(headless::renderAudio(buf, 16)); // starts paused: silence
  EXPECT_EQ(buf[5], 128);
  EXPECT_EQ(tone.calls, 0);
  platform::audioPause(false);
  ASSERT_TRUE(headless::renderAudio(buf, 16));
  EXPECT_EQ(buf[5], 5);
  EXPECT_EQ(tone.calls, 1);
  platform::audioLock(); // the same thread may pull while holding the lock
  // The lock has to allow a second entry by its owner, or this call would wait for itself for
  // ever.
  EXPECT_TRUE(headless::renderAudio(buf, 16));
  platform::audioUnlock();
  platform::audioClose();
  EXPECT_FALSE(headless::renderAudio(buf, 16));
}

TEST_F(HeadlessOutput, MachineWithoutAudio) {
  headless::setAudioPresent(false);
  platform::AudioFormat want{44100, 2, 16, 1024}, got{};
  EXPECT_EQ(platform::audioDeviceCount(), 0);
  // Opening fails, so fill is never called with the null user pointer, which it would dereference.
  EXPECT_FALSE(platform::audioOpen(-1, want, got, fill, nullptr));
  EXPECT_FALSE(headless::audioIsOpen());
}

TEST_F(HeadlessOutput, ResetGivesAFreshMachine) {
  platform::setGraphicsMode();
  platform::screen()[5] = 7;
  platform::writeDac(3, 1, 2, 3);
  platform::printText("x");
  headless::consoleKey(1000, 'a');
  headless::setMousePresent(false);
  // Moves the clock to 14 ms and the retrace count to 1, so the zeros checked after the reset mean
  // something.
  platform::waitVerticalRetrace();
  headless::reset();
  EXPECT_EQ(headless::nowMs(), 0u);
  EXPECT_EQ(headless::retraceCount(), 0u);
  EXPECT_EQ(headless::pendingEvents(), 0u);
  EXPECT_EQ(platform::screen()[5], 0);
  // Byte 9 is the red of entry 3, written as 1 above.
  EXPECT_EQ(platform::dac()[9], 0);
  EXPECT_TRUE(headless::capturedStdout().empty());
  EXPECT_FALSE(headless::inGraphicsMode());
  EXPECT_FALSE(platform::consoleKeyWaiting());
}

} // namespace
