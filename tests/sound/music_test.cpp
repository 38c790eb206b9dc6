#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/random.h"
#include "frontend/music.h"
#include "platform/files.h"
#include "sound/sound_kit.h"
#include "sound_fixture.h"

namespace {

std::vector<std::string> names(int from, int count) {
  std::vector<std::string> out;
  for (int i = from; i < from + count; ++i) out.push_back(musicList().names[i]);
  return out;
}

std::vector<std::string> found(const char* mask) { return platform::findFiles(mask); }

class MusicSelection : public soundtest::ScratchDir {
protected:
  void addModule(const std::string& name) { soundtest::writeBytes("SOUNDS/" + name, soundtest::tinyMod(2)); }
};

std::vector<std::string> without(const std::vector<std::string>& all, bool menuNames) {
  std::vector<std::string> out;
  for (const std::string& n : all) {
    const bool menu = n.size() >= 4 && (n[0] | 0x20) == 'm' && (n[1] | 0x20) == 'e' && (n[2] | 0x20) == 'n' &&
                      (n[3] | 0x20) == 'u';
    if (menu == menuNames) out.push_back(n);
  }
  return out;
}

TEST_F(MusicSelection, RoundModulesByFormatThenMenuModules) {
  for (const char* n : {"b.xm", "TUNE.MOD", "MENU2.XM", "Menu1.mod", "zeta.s3m", "alpha.mod", "menuet.s3m",
                        "seina.snd", "readme.txt", "mEnU.xm", "men.mod"})
    addModule(n);
  std::filesystem::create_directory("SOUNDS/dir.mod"); // not an ordinary file
  buildMusicList();
  const MusicList& list = musicList();
  // Within one format the file system's order stands, so take it from the same search.
  std::vector<std::string> round;
  std::vector<std::string> menu;
  for (const char* ext : {"MOD", "S3M", "XM"}) {
    for (const std::string& n : without(found((std::string("SOUNDS\\*.") + ext).c_str()), false)) round.push_back(n);
    for (const std::string& n : found((std::string("SOUNDS\\MENU*.") + ext).c_str())) menu.push_back(n);
  }
  ASSERT_EQ(round.size(), 5u);
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_EQ(round[3], "zeta.s3m");
  EXPECT_EQ(round[4], "b.xm");
  EXPECT_EQ(menu[0], "Menu1.mod");
  EXPECT_EQ(menu[1], "menuet.s3m");
  ASSERT_EQ(list.gameCount, 5);
  ASSERT_EQ(list.menuCount, 4);
  EXPECT_EQ(names(0, 5), round);
  EXPECT_EQ(names(5, 4), menu);
}

TEST_F(MusicSelection, EmptyOrMissingDirectoryPlaysNothing) {
  buildMusicList();
  EXPECT_EQ(musicList().gameCount, 0);
  EXPECT_EQ(musicList().menuCount, 0);
  soundtest::bringUpKit();
  const std::uint32_t seed = randomSeed();
  startMenuMusic();
  EXPECT_EQ(playingModule(), 0u);
  startRoundMusic();
  EXPECT_EQ(playingModule(), 0u);
  EXPECT_EQ(randomSeed(), seed); // no draw without a list
  setMusicVolume(30);
  stopRoundMusic();
  stopMenuMusic();
}

TEST_F(MusicSelection, ListHoldsAtMostAHundredNames) {
  for (int i = 0; i < 105; ++i) addModule("t" + std::to_string(i) + ".mod");
  addModule("menu.mod");
  buildMusicList();
  EXPECT_EQ(musicList().gameCount, 100);
  EXPECT_EQ(musicList().menuCount, 0);
}

TEST_F(MusicSelection, HiddenFilesAreNotMusic) {
  for (const char* n : {".hidden.mod", ".x.S3M", ".MENU.xm", "ok.mod", "MENU1.XM", "Menu.mod"}) addModule(n);
  buildMusicList();
  ASSERT_EQ(musicList().gameCount, 1);
  EXPECT_STREQ(musicList().names[0], "ok.mod");
  EXPECT_EQ(musicList().menuCount, 2);
  for (int i = 0; i < musicList().gameCount + musicList().menuCount; ++i) EXPECT_NE(musicList().names[i][0], '.');
}

TEST_F(MusicSelection, NamesTooLongForAnEntryAreLeftOut) {
  addModule("averyverylongname.mod");
  addModule("ok.mod");
  buildMusicList();
  ASSERT_EQ(musicList().gameCount, 1);
  EXPECT_STREQ(musicList().names[0], "ok.mod");
}

// Module n of the list has n + 1 orders, so the one playing tells which was drawn.
int ordersOfPlayingModule() {
  int orders = 0;
  while (orders < 10 && soundkit::jumpToPosition(playingModule(), orders)) ++orders;
  return orders;
}

TEST_F(MusicSelection, DrawPicksTheModuleAndVolumesFollowTheMusicVolume) {
  const char* files[] = {"one.mod", "two.mod", "three.mod", "MENU1.MOD", "menu2.mod"};
  for (const char* f : files) addModule(f);
  buildMusicList();
  for (int i = 0; i < 5; ++i)
    soundtest::writeBytes(std::string("SOUNDS/") + musicList().names[i], soundtest::tinyMod(i + 1));
  soundtest::bringUpKit();
  musicVolume() = 48;
  struct Draw {
    bool menu;
    std::uint32_t seed;
  };
  const Draw draws[] = {{true, 1}, {true, 2}, {true, 3}, {false, 7}, {false, 12345}, {false, 99}, {false, 4}};
  for (const Draw& d : draws) {
    setRandomSeed(d.seed);
    const int r = nextRandom();
    const std::uint32_t after = randomSeed();
    setRandomSeed(d.seed);
    const MusicList& list = musicList();
    const int expected = d.menu ? list.gameCount + r % list.menuCount : r % list.gameCount;
    if (d.menu) startMenuMusic(); else startRoundMusic();
    EXPECT_EQ(randomSeed(), after); // one draw
    ASSERT_NE(playingModule(), 0u);
    EXPECT_EQ(playingModule(), loadedModule());
    EXPECT_EQ(soundkit::moduleVolume(playingModule()), d.menu ? 24 : 0);
    EXPECT_EQ(ordersOfPlayingModule(), expected + 1) << d.seed;
    setMusicVolume(48);
    EXPECT_EQ(soundkit::moduleVolume(playingModule()), 48);
    if (d.menu) stopMenuMusic(); else stopRoundMusic();
    EXPECT_EQ(playingModule(), 0u);
    EXPECT_EQ(loadedModule(), 0u);
  }
}

TEST_F(MusicSelection, ABrokenModuleIsStartedAllTheSame) {
  soundtest::writeBytes("SOUNDS/bad.mod", std::vector<std::uint8_t>(100, 1));
  buildMusicList();
  soundtest::bringUpKit();
  ASSERT_EQ(musicList().gameCount, 1);
  startRoundMusic();
  EXPECT_EQ(loadedModule(), 0u);
  EXPECT_EQ(playingModule(), 0u);
  setMusicVolume(64);
  EXPECT_EQ(soundtest::peak(soundtest::renderStereo16(2048)), 0);
  stopRoundMusic();
}

} // namespace
