// Whether a program runs as an installed copy, and where its two folders are.
#pragma once
#include <string>

#include "platform/files.h"

namespace platform {

// The file `cmake --install` puts into the installed data folder. Its presence
// alone decides "installed": a game directory (the build's, or one unpacked
// anywhere) has none, whatever folders surround it.
constexpr const char* installMarkerName = "INSTALLED";

// For a program at `exePath`: true when `<its folder>/<dataFromBin>` holds the
// marker; then `roots.data` is that folder and `roots.player` is
// `$XDG_DATA_HOME/zorblatt` (an absolute XDG_DATA_HOME only, as the XDG rules
// say), else `$HOME/.local/share/zorblatt`. False, roots untouched, otherwise.
bool installedRootsFor(const std::string& exePath, const std::string& dataFromBin, const char* xdgDataHome,
                       const char* home, FileRoots& roots);

// Sets this process's file roots: an installed copy (found from /proc/self/exe,
// so a moved prefix still works) gets its two folders and the player's folder
// is created; any other copy keeps the current directory. A player's folder
// that cannot be made is said in one line on standard error.
void chooseFileRoots();

} // namespace platform
