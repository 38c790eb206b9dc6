/*
 * Keeps one module loaded and started through the sound kit and fades it by setting its volume
 * once per vertical retrace. Loading, starting and the first volume run in that order, because
 * each call takes the handle the one before returned. A pause keeps the module loaded, so a resume
 * needs only the song position.
 */
#include "sound/music_player.h"

#include "platform/display.h"

MusicPlayer& musicPlayer() {
  static MusicPlayer player{0, 0, 48, false};
  return player;
}

void startMusic(MusicPlayer& player, const char* path, int startVolume) {
  if (player.module != 0) stopMusic(player); // never leave a module behind unreachable
  player.module = soundkit::loadModuleFile(path);
  player.play = soundkit::startModule(player.module, 1);
  soundkit::setModuleVolume(player.play, startVolume);
  player.asked = true;
}

void stopMusic(MusicPlayer& player) {
  soundkit::stopModulePlay(player.play);
  soundkit::unloadModule(player.module);
  player.play = 0;
  player.module = 0;
  player.asked = false;
}

void setMusicVolume(MusicPlayer& player, int volume) {
  if (player.play != 0) soundkit::setModuleVolume(player.play, volume);
}

void setMusicFade(MusicPlayer& player, int step, int steps) { setMusicVolume(player, player.volume * step / steps); }

int pauseMusic(MusicPlayer& player) {
  for (int k = 32; k >= 0; --k) {
    setMusicFade(player, k, 32);
    platform::waitVerticalRetrace();
  }
  // Read before the stop: afterwards the play handle is no longer valid and the status would be 0.
  const int position = soundkit::moduleStatus(player.play);
  soundkit::stopModulePlay(player.play);
  return position;
}

void resumeMusic(MusicPlayer& player, int position) {
  const soundkit::PlayHandle play = soundkit::startModule(player.module, 1);
  soundkit::jumpToPosition(play, position);
  for (int k = 0; k <= 32; ++k) {
    soundkit::setModuleVolume(play, player.volume * k / 32);
    platform::waitVerticalRetrace();
  }
}
