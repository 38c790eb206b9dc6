// Which music plays: menu and round modules, chosen at random from those in
// "SOUNDS" and played by the program's MusicPlayer.
#pragma once
#include <cstdint>

constexpr int musicListSize = 100;

struct MusicList {
  char names[musicListSize][13];
  int gameCount;
  int menuCount;
};

void buildMusicList(MusicList& list);
void startMenuMusic(const MusicList& list);
void stopMenuMusic(const MusicList& list);
void startRoundMusic(const MusicList& list);
void stopRoundMusic(const MusicList& list);
