/*
 * Runs the sound setup dialog on scripted keys and checks the settings it leaves behind and the
 * text screen it draws. A test queues its keys and resets the settings before it calls
 * runSetupDialog, then reads the outcome from soundkit::settings(), the saved file or the text
 * cells. The dialog asks for a device, a mixing rate and an output mode in that order, and Esc
 * leaves it at any of these with the choices made so far.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "sound/device_list.h"
#include "sound/settings_file.h"
#include "sound/sound_kit.h"
#include "sound_fixture.h"

namespace {

constexpr std::uint8_t up = 72, down = 80, enter = 13, esc = 27, backspace = 8;

// Arrows arrive as extended keys (0, then the scan code); the rest as characters.
void script(const std::vector<std::uint8_t>& keys) {
  // Each key gets a later time than the one before it, so they arrive in list order. Keys are told
  // apart by number alone: a capital 'H' (72) or 'P' (80) would go out as an arrow, while the
  // small 'h' (104) goes out as a character.
  std::uint32_t at = 1;
  for (std::uint8_t k : keys) headless::consoleKey(at++, k, k == up || k == down);
}

std::vector<std::uint8_t> typed(const char* text) { return std::vector<std::uint8_t>(text, text + std::strlen(text)); }

std::vector<std::uint8_t> join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A text cell is two bytes, the character and then its colour attribute, with 80 cells to a row.
// Row 1 thus starts at byte 160, and its first attribute is byte 161.
std::string row(int y) {
  std::string s;
  for (int x = 0; x < 80; ++x) s += static_cast<char>(platform::textCells()[(y * 80 + x) * 2]);
  return s;
}

class SoundDialog : public soundtest::ScratchDir {};

// Headless has one machine device: the list is 0 default, 1 that device, 2 "No Sound".
TEST_F(SoundDialog, KeysGiveTheseSettings) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> keys;
    int device, mixRate, outputMode;
  };
  // The rate highlight starts at 44100, and Up moves it to 32000 and then 22050. The mode
  // highlight starts at 10, and Up moves it to 9, 6 and 5. A custom rate, picked or typed, takes
  // one more Enter before the modes appear. Typing 99999 ends as 9999, and 7000 is refused until
  // it is deleted and replaced.
  const Case cases[] = {
      {"Esc at once", {esc}, 0, 44100, 0},
      {"device, then defaults", {down, enter, enter, enter}, 1, 44100, 10},
      {"No Sound asks nothing more", {down, down, enter}, 2, 44100, 0},
      {"Down stops at the last device", {down, down, down, down, enter}, 2, 44100, 0},
      {"Up stops at the first", {up, up, enter, esc}, 0, 44100, 0},
      {"Low, 8-bit mono", {enter, up, enter, up, up, up, enter}, 0, 32000, 5},
      {"Very high, 8-bit stereo", {enter, down, down, enter, up, up, enter}, 0, 44100, 6},
      {"Very low, letters move too", {enter, 'h', 'h', enter, 'h', enter}, 0, 22050, 9},
      {"custom rate from the list", {enter, down, down, down, enter, up, up, enter, enter, enter}, 0, 32000, 10},
      {"typed rate", join({{enter, down, down, down, enter, down, enter}, typed("12345"), {enter, enter, up, enter}}),
       0, 12345, 9},
      {"typed rate capped",
       join({{enter, down, down, down, enter, down, enter}, typed("99999"), {enter, enter, enter}}), 0, 9999, 10},
      {"too low a rate is refused",
       join({{enter, down, down, down, enter, down, enter},
             typed("7000"),
             {enter, backspace, backspace, backspace, backspace},
             typed("22050"),
             {enter, enter, enter}}),
       0, 22050, 10},
      {"Esc at the mode keeps the rate", {enter, up, enter, esc}, 0, 32000, 0},
      {"Esc at the rate entry", join({{enter, down, down, down, enter, down, enter}, typed("123"), {esc}}), 0, 44100,
       0},
  };
  for (const Case& c : cases) {
    // The reset has to come before script, so that a case starts from a fresh headless state and
    // its own keys are queued afterwards.
    headless::reset();
    script(c.keys);
    soundkit::resetSettings();
    // Leaving with Esc also counts as success, so true is expected in every case. A rate already
    // confirmed is kept, but the unfinished entry 123 is dropped and 44100 stays.
    EXPECT_TRUE(soundkit::runSetupDialog()) << c.what;
    const soundkit::SoundSettings& s = soundkit::settings();
    EXPECT_EQ(s.device, c.device) << c.what;
    EXPECT_EQ(s.mixRate, c.mixRate) << c.what;
    EXPECT_EQ(s.outputMode, c.outputMode) << c.what;
    EXPECT_EQ(s.cardType, -1);
    EXPECT_EQ(s.port, -1);
    EXPECT_EQ(s.irq, -1);
    EXPECT_EQ(s.dma, -1);
    EXPECT_FALSE(headless::audioIsOpen()) << c.what; // detection does not leave a device open
  }
}

TEST_F(SoundDialog, LeftAtOnceTheFileHoldsTheDetectedDevice) {
  // The device must be taken away before the dialog runs, because that shortens the list to the
  // default entry and "No Sound".
  headless::setAudioPresent(false);
  script({esc});
  soundkit::resetSettings();
  soundkit::runSetupDialog();
  soundkit::writeSettings("SOUND.CFG");
  soundkit::shutdown();
  const std::vector<std::uint8_t> expected = {1,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0x44, 0xAC, 0,    0,    0,    0,    0,    0};
  EXPECT_EQ(soundtest::readBytes("SOUND.CFG"), expected); // "No Sound" is entry 1 without a machine device
}

TEST_F(SoundDialog, DeviceScreenShowsTheListWithTheDetectedOneHighlighted) {
  script({esc});
  soundkit::resetSettings();
  soundkit::runSetupDialog();
  EXPECT_NE(row(1).find("Select the sound device"), std::string::npos);
  const std::uint8_t* cells = platform::textCells();
  int highlighted = 0;
  int listed = 0;
  for (int y = 3; y < 22; ++y) {
    const std::string r = row(y);
    for (int i = 0; i < soundkit::deviceListCount(); ++i) {
      const std::size_t x = r.find(soundkit::deviceListName(i));
      if (x == std::string::npos) continue;
      ++listed;
      // Only the attribute under the first letter of the name is looked at; 0x1F is bright white
      // on blue.
      if (cells[(y * 80 + static_cast<int>(x)) * 2 + 1] == 0x1F) {
        ++highlighted;
        EXPECT_EQ(i, 0);
      }
    }
  }
  // The exact count catches both a missing name and one drawn twice. Entry 0 is the highlighted
  // one because the reset left no device chosen.
  EXPECT_EQ(listed, 3);
  EXPECT_EQ(highlighted, 1);
  EXPECT_EQ(cells[1], 0x70); // grey page
  EXPECT_EQ(headless::cursorShape(), 0x2000);
}

} // namespace
