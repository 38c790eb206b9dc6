// What the setup program works on while it runs.
#pragma once
#include <cstdint>

#include "assets/game_config.h"
#include "base/text_screen.h"

struct SetupState {
  GameConfig record;                        // the file as loaded (at most 84 bytes)
  char creatorName[creatorNameBytes + 1];   // working copies, put back on save
  std::uint8_t keys[15];
  int musicVolume;
  int soundVolume;
  int menuSelection; // 1..4, shared by the main menu and the sound setup menu
  bool leaveFlag;
  TextScreen screen;
};

// Load: the file's first 84 bytes into a zeroed record, or the defaults when
// it cannot be opened; then the working copies.
void loadSetupConfig(SetupState& state);
// Save: the working copies back into the record, then exactly 84 bytes,
// written beside the old file and renamed over it.
bool saveSetupConfig(SetupState& state);

// The screens. Each reads console keys, waiting for each.
void runSetupMenu(SetupState& state);
void runSoundSetupMenu(SetupState& state);
void runVolumeControl(SetupState& state, int& volume);
void runNameEntry(SetupState& state);
void runKeyEditor(SetupState& state);

// The whole program; returns its exit status.
int runSetup();
