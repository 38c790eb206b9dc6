// Menu and round music, chosen at random from the modules in "SOUNDS".
#pragma once
#include <cstdint>
#include "sound/sound_kit.h"

constexpr int musicListSize = 100;

struct MusicList {
  char names[musicListSize][13];
  int gameCount;
  int menuCount;
};

MusicList& musicList();
// The player's music volume (0..64, "ZORBLATT.CFG") that the fades scale.
int& musicVolume();

void buildMusicList();
void startMenuMusic();
void stopMenuMusic();
void startRoundMusic();
void stopRoundMusic();
// Sets the playing module's volume, if a module plays.
void setMusicVolume(int volume);
// The handle of the module now playing (0 when none), for the round's pause.
soundkit::PlayHandle playingModule();
soundkit::ModuleHandle loadedModule();
