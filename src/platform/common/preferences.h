// The port's own settings (window, scaling, gamepads) in a small text file of
// `key = value` lines beside the game, apart from the game's fixed-layout files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr const char* preferencesFileName = "ZORBPREF.TXT";
constexpr int minWindowScale = 1;
constexpr int maxWindowScale = 8;
// The frames a host's online match delays each machine's own keys by: more
// hides more of the network (fewer rollbacks), less answers sooner.
constexpr int maxNetInputDelay = 3;
constexpr int defaultNetInputDelay = 2;

// Which SDL renderer draws the window. automatic: SDL's software renderer on
// the window's own surface where OpenGL would only be a software rasteriser
// (or is missing), else the GPU's.
enum class RendererChoice : std::uint8_t { automatic, gpu, software };

// Where a program's window was when it last ended. Each program has its own
// (the game's, the setup program's and the level editor's windows differ).
enum class WindowProgram : std::uint8_t { game, setup, editor };
constexpr int windowProgramCount = 3;

struct WindowPlace {
  int width = 0, height = 0; // 0: none saved, `scale` decides
  bool hasPosition = false;
  int x = 0, y = 0;
  int fullscreen = -1; // -1: none saved, `fullscreen` decides
};

struct Preferences {
  int scale = 3;           // window size: this many times 320x240 (320x200 without aspect)
  bool fullscreen = false; // start fullscreen (Alt+Enter still toggles)
  bool aspect = true;      // show pixels 1.2 times as tall as wide, as on a 4:3 monitor
  bool integer = false;    // scale by whole factors only (black borders)
  bool vsync = false;      // present in step with the monitor; the 70 Hz clock still paces
  int deadZone = 8000;     // gamepad stick travel (of 32767) that counts as centred
  RendererChoice renderer = RendererChoice::automatic;
  // The second screenshot key beside Print Screen, which many desktops take:
  // function key 1..12, 0 for none. F12: no default binding uses it.
  int screenshotKey = 12;
  WindowPlace places[windowProgramCount] = {};
  // Who flies each UFO: 0 a person, 1 easy, 2 normal, 3 hard computer (the menu's choice).
  int playerKinds[3] = {0, 0, 0};
  // A lost window focus in a round presses P (pauses it), as a player would.
  bool pauseOnFocusLoss = false;
  // Online play: the mode-600 file holding the join password ("~/" and
  // relative names as readSecretFile takes them); empty: ask at the terminal.
  std::string netPasswordFile;
  // Online play, as host: the input delay of its matches (0..3 frames); the
  // joiners take the host's.
  int netInputDelay = defaultNetInputDelay;
};

// "person", "easy", "normal", "hard" for kinds 0..3.
const char* playerKindWord(int kind);

struct PreferenceWarning {
  int line; // 1-based
  std::string reason;
};

// Reads the settings from the file's text. Lines are `key = value`, `#` starts
// a comment, keys and values ignore case; a bad line is reported in `warnings`
// and leaves its setting as it was, so the other lines still count.
Preferences parsePreferences(std::string_view text, std::vector<PreferenceWarning>& warnings);

// The file's text for the given settings, with a comment per setting.
std::string preferencesText(const Preferences& preferences);

// The text with the program's window keys set to `place` (a size of 0 or no
// position leaves those keys as they are): each key's line is changed in place,
// keeping its comment; a key not yet there is added at the end. Every other
// line stays byte for byte.
std::string withWindowPlace(std::string_view text, WindowProgram program, const WindowPlace& place);

// Writes the place into the settings file, keeping its other lines; a missing
// or unreadable file is left alone (false).
bool saveWindowPlace(const char* dosName, WindowProgram program, const WindowPlace& place);

// Reads the file (DOS-style name, current directory); when it is missing,
// writes it with the defaults. Bad lines give one message each in `messages`,
// naming the file, the line and the reason; a file that cannot be read (or is
// no regular file) gives the defaults, one message, and is left as it is.
Preferences readPreferencesFile(const char* dosName, std::string& messages);

// The same for ZORBPREF.TXT, with the messages on standard error.
Preferences loadPreferences();

// The settings in the file as it is, without messages and without writing a
// missing file (the defaults then).
Preferences peekPreferencesFile(const char* dosName);

// The text with the setting `key` set to `value`: its first line changed in
// place as withWindowPlace changes its keys (the key as spelled, its comment
// and line end kept), or the line added at the end. Every other line stays.
std::string withSetting(std::string_view text, std::string_view key, std::string_view value);

// Sets one setting in the file that way (made with the defaults when missing).
// False when the file could not be written.
bool writePreferenceSetting(const char* dosName, std::string_view key, std::string_view value);

} // namespace platform
