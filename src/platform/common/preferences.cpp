/*
 * Reads, creates and edits a settings file of `key = value` lines. parsePreferences strips
 * comments and hands each line to applyLine, which sets a field of the Preferences or returns a
 * reason that becomes a warning, so a bad line costs only its own setting. When the file is
 * missing, a commented one is made from the defaults. Later edits go through withChanges, which
 * replaces values in place and keeps the user's other text. Functions that edit the file give up
 * when the text fills the read limit, since writing it back would lose the rest.
 */
#include "platform/common/preferences.h"

#include "platform/common/ascii.h"
#include "platform/files.h"

#include <cctype>
#include <cstdio>

namespace platform {
namespace {

// More than any hand-written settings file; the rest of a huge file is not read.
constexpr std::size_t maxFileBytes = 64 * 1024;

// The result points into the caller's text, which must outlive it. A carriage return counts as
// space, so files with CRLF line ends parse alike. The casts are needed because isspace is
// undefined for negative values.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

// A decimal number within [low, high]; false for anything else (no sign, no overflow).
bool parseNumber(std::string_view s, int low, int high, int& value) {
  // Nine digits reach at most 999999999, which fits an int, so the loop needs no overflow check.
  // Leading zeros count towards the nine.
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) return false;
  value = v;
  return true;
}

// Takes either word in any letter case and leaves `value` alone when it is neither.
bool parseSwitch(std::string_view s, bool& value) {
  const std::string v = lower(s);
  if (v == "on") {
    value = true;
    return true;
  }
  if (v == "off") {
    value = false;
    return true;
  }
  return false;
}

// Both the reading of window keys and withWindowPlace build names from this prefix, so what is
// saved is found again.
const char* programPrefix(WindowProgram program) {
  return program == WindowProgram::setup ? "setup" : program == WindowProgram::editor ? "editor" : "game";
}

// "960x720" or "100,50"; both numbers within [low, high].
bool parsePair(std::string_view s, char separator, int low, int high, int& a, int& b) {
  const std::size_t at = s.find(separator);
  if (at == std::string_view::npos) return false;
  const std::string_view first = trim(s.substr(0, at)), second = trim(s.substr(at + 1));
  bool negA = !first.empty() && first[0] == '-' && low < 0, negB = !second.empty() && second[0] == '-' && low < 0;
  int va = 0, vb = 0;
  // A minus sign is accepted only when `low` is negative, and the digits are then checked against
  // -low: "-100" with low -65535 is parsed as 100 and negated below. For a positive `low` the
  // check here starts at 0, so the caller must test the lower bound itself, as the window size
  // does with 320 and 240.
  if (!parseNumber(negA ? first.substr(1) : first, 0, negA ? -low : high, va)) return false;
  if (!parseNumber(negB ? second.substr(1) : second, 0, negB ? -low : high, vb)) return false;
  // Written only once both halves have passed, so a bad pair changes neither output.
  a = negA ? -va : va;
  b = negB ? -vb : vb;
  return true;
}

constexpr int maxWindowSide = 16384;
constexpr std::size_t maxPasswordFilePath = 4096;
constexpr int maxWindowOffset = 65535;

// The program's window keys ("gamewindow", "gameposition", "gamefullscreen", the
// same with "setup" and "editor"); false when `key` is none of them.
bool applyPlaceKey(const std::string& key, std::string_view value, Preferences& p, std::string& reason) {
  for (int i = 0; i < windowProgramCount; ++i) {
    const std::string prefix = programPrefix(static_cast<WindowProgram>(i));
    if (key.rfind(prefix, 0) != 0) continue;
    const std::string rest = key.substr(prefix.size());
    WindowPlace& place = p.places[i];
    int a = 0, b = 0;
    bool on = false;
    if (rest == "window") {
      if (!parsePair(lower(value), 'x', 1, maxWindowSide, a, b) || a < 320 || b < 240)
        reason = key + " must be a size such as 960x720 (at least 320x240)";
      else
        place.width = a, place.height = b;
      // True means the key was recognised, even if its value was bad; `reason` alone tells the two
      // apart. Returning false for a bad value would have applyLine report an unknown setting.
      return true;
    }
    if (rest == "position") {
      if (!parsePair(value, ',', -maxWindowOffset, maxWindowOffset, a, b))
        reason = key + " must be a position such as 100,50";
      else
        place.hasPosition = true, place.x = a, place.y = b;
      return true;
    }
    // The stored value has three states: 1 for on, 0 for off, and a negative one that
    // withWindowPlace takes as nothing to save.
    if (rest == "fullscreen") {
      if (!parseSwitch(value, on))
        reason = key + " must be on or off";
      else
        place.fullscreen = on ? 1 : 0;
      return true;
    }
  }
  return false;
}

// One `key = value` line; returns the reason it is bad, or an empty string.
std::string applyLine(std::string_view line, Preferences& p) {
  // Only the first '=' splits the line, so a value may contain more of them.
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return "expected key = value";
  const std::string key = lower(trim(line.substr(0, eq)));
  const std::string_view value = trim(line.substr(eq + 1));
  if (key.empty()) return "no setting name before '='";
  bool on = false;
  int number = 0;
  if (key == "scale") {
    // The message spells the range out, so it must change together with minWindowScale and
    // maxWindowScale.
    if (!parseNumber(value, minWindowScale, maxWindowScale, number)) return "scale must be a whole number from 1 to 8";
    p.scale = number;
  } else if (key == "deadzone") {
    if (!parseNumber(value, 0, 32767, number)) return "deadzone must be a whole number from 0 to 32767";
    p.deadZone = number;
  } else if (key == "renderer") {
    const std::string v = lower(value);
    if (v == "auto") {
      p.renderer = RendererChoice::automatic;
    } else if (v == "gpu") {
      p.renderer = RendererChoice::gpu;
    } else if (v == "software") {
      p.renderer = RendererChoice::software;
    } else {
      return "renderer must be auto, gpu or software";
    }
  } else if (std::string reason; applyPlaceKey(key, value, p, reason)) {
    return reason;
  } else if (key == "screenshotkey") {
    // The key is stored as its number, with 0 for none: "F12" becomes "f12" and then 12. A lone
    // "f" fails the length test.
    const std::string v = lower(value);
    if (v == "none") {
      p.screenshotKey = 0;
    } else if (v.size() < 2 || v[0] != 'f' || !parseNumber(std::string_view(v).substr(1), 1, 12, number)) {
      return "screenshotkey must be F1 to F12 or none";
    } else {
      p.screenshotKey = number;
    }
  } else if (key == "fullscreen" || key == "aspect" || key == "integer" || key == "vsync" ||
             key == "pauseonfocusloss") {
    // A new on/off setting has to be added both to the condition above and to the assignments
    // below; in the condition alone it would be accepted and do nothing.
    if (!parseSwitch(value, on)) return key + " must be on or off";
    if (key == "fullscreen") p.fullscreen = on;
    if (key == "aspect") p.aspect = on;
    if (key == "integer") p.integer = on;
    if (key == "vsync") p.vsync = on;
    if (key == "pauseonfocusloss") p.pauseOnFocusLoss = on;
  } else if (key == "netpasswordfile") {
    // A path keeps its case; empty names none. The password itself never sits here.
    if (value.size() > maxPasswordFilePath) return "netpasswordfile must be a path of at most 4096 bytes";
    for (char c : value)
      if (static_cast<unsigned char>(c) < 32 || c == 127)
        return "netpasswordfile must be a path without control characters";
    // parsePreferences has already cut the line at the first '#', so a path holding that character
    // arrives shortened.
    p.netPasswordFile = std::string(value);
  } else if (key == "netinputdelay") {
    if (!parseNumber(value, 0, maxNetInputDelay, number)) return "netinputdelay must be a whole number from 0 to 3";
    p.netInputDelay = number;
  } else if (key == "player1" || key == "player2" || key == "player3") {
    const std::string v = lower(value);
    int kind = 0;
    while (kind < 4 && v != playerKindWord(kind)) ++kind;
    // The search has to stop at 4 by itself, because playerKindWord answers "person" for any
    // number outside 0 to 3.
    if (kind == 4) return key + " must be person, easy, normal or hard";
    // key[6] is the digit after "player": '2' - '1' gives index 1. The condition above admits only
    // 1 to 3, which keeps the index in range.
    p.playerKinds[key[6] - '1'] = kind;
  } else {
    // Printable in the message whatever the file holds.
    std::string shown;
    // At most 32 characters are shown, so a long line of junk cannot flood the terminal.
    for (char c : key.substr(0, 32)) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return "unknown setting '" + shown + "'";
  }
  return "";
}

const char* onOff(bool on) { return on ? "on" : "off"; }

const char* rendererName(RendererChoice r) {
  if (r == RendererChoice::gpu) return "gpu";
  if (r == RendererChoice::software) return "software";
  return "auto";
}

// The text of a file (at most maxFileBytes); false when it cannot be read.
bool readText(const char* dosName, std::string& text, FileError& error) {
  std::FILE* file = openFileForReading(dosName, error);
  text.assign(maxFileBytes, '\0');
  if (file == nullptr) {
    text.clear();
    return false;
  }
  // Cuts the zero padding down to what was read. A text still maxFileBytes long may be only the
  // start of a longer file, which is what the editing functions test for.
  text.resize(readFromFile(file, text.data(), maxFileBytes, error));
  std::fclose(file);
  return error.number == 0 && error.type == 0;
}

// A setting for withChanges: its key in lower case, the value to write
// (empty: leave the key as it is).
struct SettingChange {
  std::string key, value;
  bool done;
};

// The one line editor of the settings file: each key's first line gets its
// new value in place (the key as spelled, then whatever followed the old
// value: a comment, the line end as it was); keys not there yet are added at
// the end, after `heading` when one is given. Every other line stays byte
// for byte.
std::string withChanges(std::string_view text, SettingChange* changes, int count, const std::string& heading) {
  std::string out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    // An '=' behind a '#' belongs to a comment. The sample line "# netpasswordfile = ..." in the
    // default file is therefore left alone, and a real setting is added at the end.
    const std::size_t eq = line.find('='), hash = line.find('#');
    std::string_view rest = line;
    if (eq != std::string_view::npos && (hash == std::string_view::npos || eq < hash)) {
      const std::string key = lower(trim(line.substr(0, eq)));
      for (int i = 0; i < count; ++i) {
        SettingChange& c = changes[i];
        // `done` limits each change to the first line with its key and also keeps it from being
        // added again at the end.
        if (c.done || c.key != key || c.value.empty()) continue;
        // The old value runs up to the comment or the line end. For "scale = 2 # big" and the
        // value 3, "scale =", a space, "3" and a space are written, then the rest from '#' on,
        // giving "scale = 3 # big". Without a comment the rest is the line end itself, so CRLF
        // survives.
        const std::size_t valueEnd = hash != std::string_view::npos ? hash : line.find_first_of("\r\n");
        const std::string_view after = valueEnd == std::string_view::npos ? std::string_view{} : line.substr(valueEnd);
        out += std::string(line.substr(0, eq + 1)) + " " + c.value + (hash != std::string_view::npos ? " " : "");
        rest = after;
        c.done = true;
        break;
      }
    }
    out += rest;
  }
  // The heading goes out once, before the first key that is added; if every key was found in place
  // it is not written at all.
  bool headed = heading.empty();
  for (int i = 0; i < count; ++i) {
    const SettingChange& c = changes[i];
    if (c.done || c.value.empty()) continue;
    // A last line without a line end would otherwise run together with the first added key.
    if (!out.empty() && out.back() != '\n') out += '\n';
    if (!headed) out += heading;
    headed = true;
    out += c.key + " = " + c.value + "\n";
  }
  return out;
}

} // namespace

// Used both ways: the position of a word is the number stored in playerKinds, and applyLine
// searches this list to turn a word back into it. Reordering the words changes what stored numbers
// mean.
const char* playerKindWord(int kind) {
  static const char* const words[4] = {"person", "easy", "normal", "hard"};
  return kind >= 0 && kind < 4 ? words[kind] : words[0];
}

Preferences parsePreferences(std::string_view text, std::vector<PreferenceWarning>& warnings) {
  Preferences p;
  int lineNumber = 0;
  while (!text.empty()) {
    // Blank and comment lines are counted too, so the number in a warning matches what an editor
    // shows.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    // Lines apply in order to the same Preferences, so a key given twice ends with its last valid
    // value.
    const std::string reason = applyLine(line, p);
    if (!reason.empty()) warnings.push_back(PreferenceWarning{lineNumber, reason});
  }
  return p;
}

// The keys and words written here must be ones applyLine accepts, or a freshly made file would
// produce warnings when read back.
std::string preferencesText(const Preferences& p) {
  std::string t;
  t += "# Zorblatt's own settings (the game's options stay in ZORBLATT.CFG and SOUND.CFG).\n";
  t += "# Lines are: key = value. A line that cannot be read is ignored with a warning.\n\n";
  t += "# Window size: this many times 320x240 (1 to 8), made smaller if the desktop is smaller.\n";
  t += "scale = " + std::to_string(p.scale) + "\n\n";
  t += "# Start in fullscreen (on or off); Alt+Enter switches at any time.\n";
  t += std::string("fullscreen = ") + onOff(p.fullscreen) + "\n\n";
  t += "# Show the picture at 4:3, pixels 1.2 times as tall as wide, as a VGA monitor did (on or off).\n";
  t += std::string("aspect = ") + onOff(p.aspect) + "\n\n";
  t += "# Scale by whole factors only, with black borders, for sharp pixels (on or off).\n";
  t += std::string("integer = ") + onOff(p.integer) + "\n\n";
  t += "# Wait for the monitor when showing a picture (on or off); the game keeps its own 70 Hz either way.\n";
  t += std::string("vsync = ") + onOff(p.vsync) + "\n\n";
  t += "# Who draws the window: auto (the graphics card, or SDL's software renderer where\n";
  t += "# OpenGL would only be a software rasteriser), gpu or software.\n";
  t += std::string("renderer = ") + rendererName(p.renderer) + "\n\n";
  t += "# Gamepad stick: travel (0 to 32767) that still counts as centred.\n";
  t += "deadzone = " + std::to_string(p.deadZone) + "\n\n";
  t += "# A second screenshot key beside Print Screen, which many desktops keep for\n";
  t += "# themselves: F1 to F12, or none.\n";
  t += "screenshotkey = " + (p.screenshotKey == 0 ? std::string("none") : "F" + std::to_string(p.screenshotKey)) +
       "\n\n";
  t += "# Pause a round when the window loses the keyboard, as if P were pressed (on or off).\n";
  t += std::string("pauseonfocusloss = ") + onOff(p.pauseOnFocusLoss) + "\n\n";

  t += "# Online play: the file (mode 600: chmod 600 FILE) whose first line is the join password,\n";
  t += "# for a host that asks one and a joiner that answers; without it the game asks at the terminal.\n";
  t += "# netpasswordfile = ~/.zorblatt-password\n";
  if (!p.netPasswordFile.empty()) t += "netpasswordfile = " + p.netPasswordFile + "\n";
  t += "\n";
  t += "# Online play, as host: the frames (0 to 3, each 1/70 s) that every machine's own keys wait\n";
  t += "# before they act in the host's matches (the joiners take the host's). More means fewer\n";
  t += "# corrections of the other UFOs (they jump to where their keys took them), fewer a\n";
  t += "# quicker own UFO.\n";
  t += "netinputdelay = " + std::to_string(p.netInputDelay) + "\n\n";
  t += "# Who flies each UFO (person, easy, normal or hard); the menu sets these.\n";
  for (int k = 0; k < 3; ++k) t += "player" + std::to_string(k + 1) + " = " + playerKindWord(p.playerKinds[k]) + "\n";
  return t;
}

std::string withWindowPlace(std::string_view text, WindowProgram program, const WindowPlace& place) {
  const std::string prefix = programPrefix(program);
  // An empty value tells withChanges to leave that key as it is: a width of 0, no known position
  // or a negative fullscreen state neither adds a line nor alters one.
  SettingChange changes[3] = {
      {prefix + "window", place.width > 0 ? std::to_string(place.width) + "x" + std::to_string(place.height) : "",
       false},
      {prefix + "position", place.hasPosition ? std::to_string(place.x) + "," + std::to_string(place.y) : "", false},
      {prefix + "fullscreen", place.fullscreen < 0 ? "" : onOff(place.fullscreen == 1), false},
  };
  // Each heading line starts with '#', so the parser skips it; the line break in front sets the
  // block apart from the text before it.
  const std::string heading =
      "\n# Where the " + std::string(program == WindowProgram::setup    ? "setup program's"
                               : program == WindowProgram::editor ? "level editor's"
                                                                  : "game's") +
      " window was when it last ended (written on exit;\n# size WIDTHxHEIGHT in place of scale, position X,Y, "
      "full screen on or off).\n";
  return withChanges(text, changes, 3, heading);
}

bool saveWindowPlace(const char* dosName, WindowProgram program, const WindowPlace& place) {
  FileError error;
  std::string text;
  // A missing file also ends here, so saving a window place never creates the settings file.
  if (!readText(dosName, text, error) || text.size() == maxFileBytes) return false; // never cut a file short
  const std::string updated = withWindowPlace(text, program, place);
  // An unchanged place leaves the file unwritten and counts as success.
  if (updated == text) return true;
  return replaceFile(dosName, updated.data(), updated.size());
}

Preferences readPreferencesFile(const char* dosName, std::string& messages) {
  FileError error;
  std::FILE* file = openFileForReading(dosName, error);
  std::string text(maxFileBytes, '\0');
  if (file != nullptr) {
    text.resize(readFromFile(file, text.data(), maxFileBytes, error));
    std::fclose(file);
  }
  const std::string shownName = resolvePath(dosName); // as the user spelled it on disk
  // Covers a failed open and a failed read alike. Only a missing file is replaced by a fresh one;
  // for other errors the caller gets a message and the defaults.
  if (error.number != 0 || error.type != 0) {
    const Preferences defaults;
    if (isMissing(error)) {
      const std::string fresh = preferencesText(defaults);
      replaceFile(dosName, fresh.data(), fresh.size()); // a read-only directory keeps the defaults unwritten
    } else {
      // Something is there that we cannot read: leave it alone.
      messages += "Zorblatt: " + shownName + ": " + describeFileError(error) + "; the default settings are used\n";
    }
    return defaults;
  }
  std::vector<PreferenceWarning> warnings;
  const Preferences p = parsePreferences(text, warnings);
  for (const PreferenceWarning& w : warnings)
    messages += "Zorblatt: " + shownName + " line " + std::to_string(w.line) + ": " + w.reason + "; line ignored\n";
  return p;
}

// Unlike readPreferencesFile it creates no file and drops the warnings; the defaults stand in when
// the file cannot be read.
Preferences peekPreferencesFile(const char* dosName) {
  FileError error;
  std::string text;
  if (!readText(dosName, text, error)) return Preferences{};
  std::vector<PreferenceWarning> ignored;
  return parsePreferences(text, ignored);
}

// With an empty `value` the text comes back unchanged. The value is not checked here, so callers
// must pass one that applyLine accepts.
std::string withSetting(std::string_view text, std::string_view key, std::string_view value) {
  SettingChange change{lower(key), std::string(value), false};
  return withChanges(text, &change, 1, "");
}

bool writePreferenceSetting(const char* dosName, std::string_view key, std::string_view value) {
  FileError error;
  std::string text;
  if (!readText(dosName, text, error)) {
    if (!isMissing(error)) return false; // something there we cannot read: leave it alone
    // A missing file starts from the full default text, so the one setting lands among all the
    // others and their explanations.
    text = preferencesText(Preferences{});
  }
  if (text.size() == maxFileBytes) return false; // read only up to the limit: never cut a file short
  const std::string changed = withSetting(text, key, value);
  return replaceFile(dosName, changed.data(), changed.size());
}

Preferences loadPreferences() {
  std::string messages;
  const Preferences p = readPreferencesFile(preferencesFileName, messages);
  // Warnings go to stderr and are flushed at once; they do not stop the program, which runs on
  // with the settings that could be read.
  if (!messages.empty()) {
    std::fputs(messages.c_str(), stderr);
    std::fflush(stderr);
  }
  return p;
}

} // namespace platform
