// The one module that plays at a time, for the menu and for the round: loading
// and starting it, the volume its fades scale, and the pause of a round (faded
// out and stopped, then started again at the song position and faded in).
// Which module plays is the caller's choice.
#pragma once
#include "sound/sound_kit.h"

struct MusicPlayer {
  soundkit::ModuleHandle module; // the loaded module; 0 when none (or its file did not load)
  soundkit::PlayHandle play;     // 0 when nothing plays
  int volume;                    // the player's music volume (0..64) that the fades scale
  // A module was asked for since the last stop, also one whose file did not
  // load: the pause and the round's end keep the time of their fades.
  bool asked;
};

// The program's one player.
MusicPlayer& musicPlayer();

// Stops whatever plays, then loads `path`, starts it looping at startVolume.
void startMusic(MusicPlayer& player, const char* path, int startVolume);
// Stops and unloads the module, forgetting its handles.
void stopMusic(MusicPlayer& player);
// Sets the playing module's volume, if a module plays.
void setMusicVolume(MusicPlayer& player, int volume);
// Step `step` of `steps` of a fade: volume * step / steps.
void setMusicFade(MusicPlayer& player, int step, int steps);

// The pause: 33 retraces of fade-out, then the module stops; returns its song
// position (order).
int pauseMusic(MusicPlayer& player);
// Starts the loaded module again at `position` and fades it in over 33 retraces.
void resumeMusic(MusicPlayer& player, int position);
