/*
 * Runs the setup program's text menus: each screen draws itself, waits for a console key and
 * changes the shared SetupState in place. Both menus loop over menuPass, which moves menuSelection
 * and returns true on Enter; the selection then picks what to open. Esc or the last entry sets
 * leaveFlag to end a loop. The sound menu, volume and name screens clear that flag before
 * returning, or the menu that opened them would close as well.
 */
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard_port.h"
#include "platform/quit.h"
#include "setup/setup_state.h"
#include "sound/sound_kit.h"

namespace {

enum Colour { black = 0, blue = 1, red = 4, grey = 7, lightRed = 12, white = 15 };

// Holds pointers only, so the strings must outlive it; both menus keep their built underline in a
// static string for that reason.
struct MenuLayout {
  const char* title;
  const char* underline;
  const char* items[4];
};

std::string underlineOf(int spaces, int blocks, int trailing) {
  return std::string(static_cast<std::size_t>(spaces), ' ') + std::string(static_cast<std::size_t>(blocks), '\xDF') +
         std::string(static_cast<std::size_t>(trailing), ' ');
}

void drawMenu(SetupState& state, const MenuLayout& layout) {
  TextScreen& ts = state.screen;
  platform::setCursorShape(cursorHidden);
  drawBox(ts, 0, 0, 80, 25, black, grey, false);
  setColours(ts, blue, grey);
  putString(ts, 29, 1, layout.title);
  putString(ts, 29, 2, layout.underline);
  drawBox(ts, 28, 6, 51, 12, white, blue, true);
  // Selections count from 1 but items from 0. Entries 1 to 3 land on rows 7 to 9; the fourth is
  // drawn apart on row 11, in red.
  for (int item = 1; item <= 3; ++item) {
    setColours(ts, state.menuSelection == item ? white : grey, blue);
    putString(ts, 30, 6 + item, layout.items[item - 1]);
  }
  setColours(ts, state.menuSelection == 4 ? lightRed : red, blue);
  putString(ts, 31, 11, layout.items[3]);
  present(ts);
}

// One pass of a menu: draw, read a code, move or report Enter.
bool menuPass(SetupState& state, const MenuLayout& layout) {
  drawMenu(state, layout);
  const std::uint8_t code = platform::readConsoleKey();
  switch (code) {
  case 13: return true;
  case 27: state.leaveFlag = true; break;
  // 72 and 80 are the scan codes of the up and down arrows, and also the letters H and P; 104 and
  // 112 are h and p.
  case 72:
  case 104:
    if (state.menuSelection > 1) --state.menuSelection;
    break;
  case 80:
  case 112:
    if (state.menuSelection < 4) ++state.menuSelection;
    break;
  default: break;
  }
  return false;
}

void writeSoundSettings(SetupState& state) {
  if (soundkit::writeSettings(soundSettingsName)) return;
  // errno is passed on straight after the failed write, before another call can change it.
  // saveFailed later makes runSetup return setupSaveFailedExit.
  platform::reportSaveFailure(soundSettingsName, errno);
  state.saveFailed = true;
}

void configureSoundCard(SetupState& state) {
  soundkit::resetSettings();
  try {
    soundkit::runSetupDialog();
  } catch (const platform::QuitRequest&) {
    // Closing the window leaves the dialog as Esc does: its settings are still written.
    writeSoundSettings(state);
    // The rethrow skips the lines below, so the device and the sound memory are released here
    // before the request travels on to runSetup.
    soundkit::shutdown();
    throw;
  }
  writeSoundSettings(state);
  soundkit::shutdown();
}

bool acceptedInName(std::uint8_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') || code == ' ';
}

} // namespace

void runSetupMenu(SetupState& state) {
  static const std::string underline = underlineOf(0, 22, 0);
  const MenuLayout layout{"Zorblatt setup program",
                          underline.c_str(),
                          {"Sound setup", "Levels creators name", "Keyboard setup", "       Exit       "}};
  while (!state.leaveFlag) {
    // False also covers Esc: continue goes back to the loop condition, which then sees leaveFlag.
    if (!menuPass(state, layout)) continue;
    switch (state.menuSelection) {
    case 1: runSoundSetupMenu(state); break;
    case 2: runNameEntry(state); break;
    case 3: runKeyEditor(state); break;
    default: state.leaveFlag = true; break;
    }
  }
}

void runSoundSetupMenu(SetupState& state) {
  static const std::string underline = underlineOf(6, 11, 5);
  const MenuLayout layout{"      Sound setup     ",
                          underline.c_str(),
                          {"Configure sound card", "Music volume", "Sound volume", "       Back       "}};
  while (!state.leaveFlag) {
    if (!menuPass(state, layout)) continue;
    switch (state.menuSelection) {
    case 1: configureSoundCard(state); break;
    case 2: runVolumeControl(state, state.musicVolume); break;
    case 3: runVolumeControl(state, state.soundVolume); break;
    default: state.leaveFlag = true; break;
    }
  }
  state.leaveFlag = false;
  // Back is entry 4, which is Exit in the main menu. Going back to 1 highlights the sound entry
  // there, so another Enter does not quit.
  state.menuSelection = 1;
}

// The reference points at a volume in the state, so each step counts at once and Esc keeps the new
// value just as Enter does.
void runVolumeControl(SetupState& state, int& volume) {
  TextScreen& ts = state.screen;
  drawBox(ts, 22, 15, 58, 17, white, grey, true);
  for (;;) {
    setColours(ts, blue, grey);
    // Redrawing the dashes wipes the old marker. Volume 0 puts it at column 24 and volume 64 at
    // column 56.
    putString(ts, 24, 16, "---------------------------------");
    putChar(ts, 24 + volume / 2, 16, 219);
    present(ts);
    const std::uint8_t code = platform::readConsoleKey();
    if (code == 13 || code == 27) break;
    // Steps of 2 within 0..64; an odd or larger value from a hand-edited file
    // never goes below 0.
    if ((code == 75 || code == 107) && volume > 0) volume = volume >= 2 ? volume - 2 : 0;
    if ((code == 77 || code == 109) && volume < 64) volume += 2;
  }
  while (platform::consoleKeyWaiting()) platform::readConsoleKey();
  state.leaveFlag = false;
}

void runNameEntry(SetupState& state) {
  TextScreen& ts = state.screen;
  char* name = state.creatorName;
  platform::setCursorShape(cursorUnderline);
  drawBox(ts, 7, 15, 71, 17, white, grey, true);
  setColours(ts, blue, grey);
  putString(ts, 9, 16, "Enter name for levels creator:");
  putString(ts, 40, 16, name);
  present(ts);
  // n is both the length of the name and the cursor's offset from column 40; each edit must keep
  // it equal to the terminator's index.
  int n = static_cast<int>(std::strlen(name));
  bool done = false;
  while (!done) {
    platform::setCursorPosition(40 + n, 16);
    const std::uint8_t code = platform::readConsoleKey();
    if (acceptedInName(code)) {
      // The array has creatorNameBytes + 1 elements. The last letter goes in at n =
      // creatorNameBytes - 1, which leaves the final element for the terminator.
      if (n < creatorNameBytes) {
        name[n] = static_cast<char>(code);
        name[n + 1] = 0;
        putString(ts, 40, 16, name);
        ++n;
      }
    } else if (code == 8 && n > 0) {
      --n;
      name[n] = 0;
      // The shorter name no longer covers the removed letter's cell, so that cell is blanked
      // first.
      putChar(ts, 40 + n, 16, ' ');
      putString(ts, 40, 16, name);
    } else if (code == 13 || code == 27) {
      done = true;
    }
    present(ts);
  }
  // A text attribute holds the background in its high four bits: 7 * 16 + 1 = 113 is blue on grey.
  platform::clearText(grey * 16 + blue);
  state.leaveFlag = false;
}
