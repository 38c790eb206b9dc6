// What the setup program works on while it runs.
#pragma once
#include <cstdint>

#include "assets/game_config.h"
#include "base/text_screen.h"

struct SetupState {
  GameConfig record;                      // the file as loaded (at most 84 bytes)
  char creatorName[creatorNameBytes + 1]; // working copies, put back on save
  std::uint8_t keys[15];
  int musicVolume;
  int soundVolume;
  int menuSelection; // 1..4, shared by the main menu and the sound setup menu
  bool leaveFlag;
  bool saveFailed; // ZORBLATT.CFG or SOUND.CFG could not be saved (and it was said)
  TextScreen screen;
};

constexpr const char* soundSettingsName = "SOUND.CFG";

// The program's exit status when a file could not be saved.
constexpr int setupSaveFailedExit = 2;

// Load: the file's first 84 bytes into a zeroed record, or the defaults when
// it cannot be opened; then the working copies.
void loadSetupConfig(SetupState& state);
// Save: the working copies back into the record, then exactly 84 bytes,
// written beside the old file and renamed over it. A save that fails leaves
// the old file, says why on standard error and sets saveFailed.
bool saveSetupConfig(SetupState& state);

// The screens. Each reads console keys, waiting for each.
void runSetupMenu(SetupState& state);
void runSoundSetupMenu(SetupState& state);
void runVolumeControl(SetupState& state, int& volume);
void runNameEntry(SetupState& state);
void runKeyEditor(SetupState& state);

// The whole program; returns its exit status.
int runSetup();
// The same on a given record (cleared first), which a caller may look at afterwards.
int runSetup(SetupState& state);
