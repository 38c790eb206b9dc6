/*
 * Checks how the music list is gathered from the SOUNDS directory, and how a module is drawn from
 * it, started, given its volume and stopped. Each test fills a scratch directory with small
 * generated modules, calls buildMusicList on the list the tests share, and then reads that list or
 * plays from it. Round names stand first in the list, and menu names follow from index gameCount.
 * Tests that start music bring the kit up first and pair a start with the stop of the same kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "frontend/music.h"
#include "platform/files.h"
#include "sound/music_player.h"
#include "sound/sound_kit.h"
#include "sound_fixture.h"

namespace {

// The list outlives a single test, so it can still hold an earlier test's names. Every test here
// calls buildMusicList before it reads a count or a name.
MusicList& testMusic() {
  static MusicList list{};
  return list;
}

std::vector<std::string> names(int from, int count) {
  std::vector<std::string> out;
  for (int i = from; i < from + count; ++i) out.push_back(testMusic().names[i]);
  return out;
}

std::vector<std::string> found(const char* mask) { return platform::findFiles(mask); }

class MusicSelection : public soundtest::ScratchDir {
protected:
  void addModule(const std::string& name) { soundtest::writeBytes("SOUNDS/" + name, soundtest::tinyMod(2)); }
};

// Setting bit 0x20 turns an ASCII capital into its small letter, so "MENU2.XM" and "mEnU.xm" both
// count as menu names. The length test has to come first, since a name shorter than four
// characters has no n[3] to compare.
std::vector<std::string> without(const std::vector<std::string>& all, bool menuNames) {
  std::vector<std::string> out;
  for (const std::string& n : all) {
    const bool menu =
        n.size() >= 4 && (n[0] | 0x20) == 'm' && (n[1] | 0x20) == 'e' && (n[2] | 0x20) == 'n' && (n[3] | 0x20) == 'u';
    if (menu == menuNames) out.push_back(n);
  }
  return out;
}

TEST_F(MusicSelection, RoundModulesByFormatThenMenuModules) {
  for (const char* n : {"b.xm", "TUNE.MOD", "MENU2.XM", "Menu1.mod", "zeta.s3m", "alpha.mod", "menuet.s3m", "seina.snd",
                        "readme.txt", "mEnU.xm", "men.mod"})
    addModule(n);
  std::filesystem::create_directory("SOUNDS/dir.mod"); // not an ordinary file
  buildMusicList(testMusic());
  const MusicList& list = testMusic();
  // Within one format the file system's order stands, so take it from the same search.
  std::vector<std::string> round;
  std::vector<std::string> menu;
  for (const char* ext : {"MOD", "S3M", "XM"}) {
    for (const std::string& n : without(found((std::string("SOUNDS\\*.") + ext).c_str()), false)) round.push_back(n);
    for (const std::string& n : found((std::string("SOUNDS\\MENU*.") + ext).c_str())) menu.push_back(n);
  }
  // TUNE.MOD, alpha.mod and men.mod take places 0 to 2 in an order the file system decides, so
  // zeta.s3m is at 3 and b.xm at 4. men.mod is a round module because its fourth character is a
  // dot.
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
  buildMusicList(testMusic());
  EXPECT_EQ(testMusic().gameCount, 0);
  EXPECT_EQ(testMusic().menuCount, 0);
  soundtest::bringUpKit();
  const std::uint32_t seed = randomSeed();
  startMenuMusic(testMusic());
  EXPECT_EQ(musicPlayer().play, 0u);
  startRoundMusic(testMusic());
  EXPECT_EQ(musicPlayer().play, 0u);
  EXPECT_EQ(randomSeed(), seed); // no draw without a list
  setMusicVolume(musicPlayer(), 30);
  stopRoundMusic(testMusic());
  stopMenuMusic(testMusic());
}

TEST_F(MusicSelection, ListHoldsAtMostAHundredNames) {
  // The 105 round modules fill all 100 places before menu names get their turn, so menu.mod finds
  // no room and menuCount stays 0.
  for (int i = 0; i < 105; ++i) addModule("t" + std::to_string(i) + ".mod");
  addModule("menu.mod");
  buildMusicList(testMusic());
  EXPECT_EQ(testMusic().gameCount, 100);
  EXPECT_EQ(testMusic().menuCount, 0);
}

TEST_F(MusicSelection, HiddenFilesAreNotMusic) {
  for (const char* n : {".hidden.mod", ".x.S3M", ".MENU.xm", "ok.mod", "MENU1.XM", "Menu.mod"}) addModule(n);
  buildMusicList(testMusic());
  ASSERT_EQ(testMusic().gameCount, 1);
  EXPECT_STREQ(testMusic().names[0], "ok.mod");
  EXPECT_EQ(testMusic().menuCount, 2);
  for (int i = 0; i < testMusic().gameCount + testMusic().menuCount; ++i) EXPECT_NE(testMusic().names[i][0], '.');
}

TEST_F(MusicSelection, NamesTooLongForAnEntryAreLeftOut) {
  // This name has 21 characters. It must be dropped whole, because a shortened name would stand in
  // the list without matching a file.
  addModule("averyverylongname.mod");
  addModule("ok.mod");
  buildMusicList(testMusic());
  ASSERT_EQ(testMusic().gameCount, 1);
  EXPECT_STREQ(testMusic().names[0], "ok.mod");
}

// Module n of the list has n + 1 orders, so the one playing tells which was drawn.
int ordersOfPlayingModule() {
  // A jump is refused at the first order the module lacks, so the number of accepted jumps is its
  // order count: with 3 orders, 0, 1 and 2 succeed and 3 fails. The limit of 10 ends the loop if
  // no jump is refused. The song position moves as a side effect.
  int orders = 0;
  while (orders < 10 && soundkit::jumpToPosition(musicPlayer().play, orders)) ++orders;
  return orders;
}

TEST_F(MusicSelection, DrawPicksTheModuleAndVolumesFollowTheMusicVolume) {
  const char* files[] = {"one.mod", "two.mod", "three.mod", "MENU1.MOD", "menu2.mod"};
  for (const char* f : files) addModule(f);
  buildMusicList(testMusic());
  // The files are written again once the list exists, because their order within a format is
  // unknown until then. Writing by list index ties the order count to the place in the list, and
  // the names stay as they were.
  for (int i = 0; i < 5; ++i)
    soundtest::writeBytes(std::string("SOUNDS/") + testMusic().names[i], soundtest::tinyMod(i + 1));
  soundtest::bringUpKit();
  musicPlayer().volume = 48;
  struct Draw {
    bool menu;
    std::uint32_t seed;
  };
  const Draw draws[] = {{true, 1}, {true, 2}, {true, 3}, {false, 7}, {false, 12345}, {false, 99}, {false, 4}};
  for (const Draw& d : draws) {
    setRandomSeed(d.seed);
    // The same seed is used twice: once here to learn the number and the seed after it, then again
    // by the start call. With 3 round and 2 menu modules, a draw of 7 means index 3 + 7 % 2 = 4
    // for the menu and 7 % 3 = 1 for a round.
    const int r = nextRandom();
    const std::uint32_t after = randomSeed();
    setRandomSeed(d.seed);
    const MusicList& list = testMusic();
    const int expected = d.menu ? list.gameCount + r % list.menuCount : r % list.gameCount;
    if (d.menu)
      startMenuMusic(testMusic());
    else
      startRoundMusic(testMusic());
    EXPECT_EQ(randomSeed(), after); // one draw
    ASSERT_NE(musicPlayer().play, 0u);
    EXPECT_EQ(musicPlayer().play, musicPlayer().module);
    // At a music volume of 48 a menu module starts at 24 and a round module at 0. Checking this
    // before setMusicVolume matters, as that call takes both to 48.
    EXPECT_EQ(soundkit::moduleVolume(musicPlayer().play), d.menu ? 24 : 0);
    EXPECT_EQ(ordersOfPlayingModule(), expected + 1) << d.seed;
    setMusicVolume(musicPlayer(), 48);
    EXPECT_EQ(soundkit::moduleVolume(musicPlayer().play), 48);
    if (d.menu)
      stopMenuMusic(testMusic());
    else
      stopRoundMusic(testMusic());
    EXPECT_EQ(musicPlayer().play, 0u);
    EXPECT_EQ(musicPlayer().module, 0u);
  }
}

TEST_F(MusicSelection, ABrokenModuleIsStartedAllTheSame) {
  // A hundred bytes are fewer than a MOD header needs, so loading fails and both handles stay 0.
  // The file is still listed, since the list goes by name, and the volume and stop calls have to
  // cope with the zero handles.
  soundtest::writeBytes("SOUNDS/bad.mod", std::vector<std::uint8_t>(100, 1));
  buildMusicList(testMusic());
  soundtest::bringUpKit();
  ASSERT_EQ(testMusic().gameCount, 1);
  startRoundMusic(testMusic());
  EXPECT_EQ(musicPlayer().module, 0u);
  EXPECT_EQ(musicPlayer().play, 0u);
  setMusicVolume(musicPlayer(), 64);
  EXPECT_EQ(soundtest::peak(soundtest::renderStereo16(2048)), 0);
  stopRoundMusic(testMusic());
}

} // namespace
