#include "frontend/music.h"

#include <cstring>
#include <string>

#include "base/random.h"
#include "platform/common/ascii.h"
#include "platform/files.h"
#include "sound/music_player.h"

namespace {

constexpr const char* roundMasks[3] = {"SOUNDS\\*.MOD", "SOUNDS\\*.S3M", "SOUNDS\\*.XM"};
constexpr const char* menuMasks[3] = {"SOUNDS\\MENU*.MOD", "SOUNDS\\MENU*.S3M", "SOUNDS\\MENU*.XM"};

bool isMenuName(const std::string& name) {
  if (name.size() < 4) return false;
  const char* menu = "menu";
  for (int i = 0; i < 4; ++i) {
    if (lowerAscii(name[static_cast<std::size_t>(i)]) != menu[i]) return false;
  }
  return true;
}

// Appends the names a mask finds; a name that does not fit an entry (longer than
// a DOS 8.3 name) could not be opened from the list and is left out, and so is
// a hidden file, as the host marks it, as in the level list.
int appendNames(MusicList& list, const char* mask, bool keepMenuNames, int count) {
  for (const std::string& name : platform::findFiles(mask)) {
    if (count >= musicListSize) break;
    if (name.empty() || name.size() > 12 || name[0] == '.') continue;
    if (!keepMenuNames && isMenuName(name)) continue;
    std::memcpy(list.names[count], name.c_str(), name.size() + 1);
    ++count;
  }
  return count;
}

void startFrom(const MusicList& list, int first, int count, int startVolume) {
  MusicPlayer& player = musicPlayer();
  if (player.module != 0) stopMusic(player); // before the draw, as the choice always was
  const int r = nextRandom();
  const std::string path = std::string("sounds\\") + list.names[first + r % count];
  startMusic(player, path.c_str(), startVolume);
}

} // namespace

void buildMusicList(MusicList& list) {
  list = MusicList{};
  int count = 0;
  for (const char* mask : roundMasks) count = appendNames(list, mask, false, count);
  list.gameCount = count;
  for (const char* mask : menuMasks) count = appendNames(list, mask, true, count);
  list.menuCount = count - list.gameCount;
}

void startMenuMusic(const MusicList& list) {
  if (list.menuCount >= 1) startFrom(list, list.gameCount, list.menuCount, musicPlayer().volume / 2);
}

void stopMenuMusic(const MusicList& list) {
  if (list.menuCount >= 1) stopMusic(musicPlayer());
}

void startRoundMusic(const MusicList& list) {
  if (list.gameCount >= 1) startFrom(list, 0, list.gameCount, 0);
}

void stopRoundMusic(const MusicList& list) {
  if (list.gameCount >= 1) stopMusic(musicPlayer());
}
