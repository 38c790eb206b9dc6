// An installed copy's folders: shipped data beside the program's prefix, the
// player's files in the XDG data folder.
#include "platform/install_roots.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef ZORB_DATA_FROM_BIN
// Relative to the program's own folder: /usr/bin/prog leads to /usr/bin/../share/zorblatt. A build
// may define its own value.
#define ZORB_DATA_FROM_BIN "../share/zorblatt"
#endif

namespace platform {

namespace {

// "/prog" gives "/" and a bare "prog" gives ".", so the result is never empty.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// A relative or unset home falls back to the account's entry in the user database; empty when that
// has no absolute path either.
std::string homeFolder(const char* home) {
  if (isAbsolute(home)) return home;
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr && isAbsolute(pw->pw_dir) ? pw->pw_dir : "";
}

// mkdir -p: every missing folder on the way, for a fresh account without ~/.local.
bool makeFolders(const std::string& path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  // mkdir reports EEXIST for a plain file too, so only this check tells whether the path really
  // ends in a folder. errno is set for the caller's message.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

} // namespace

// The marker file in the data folder decides whether this is an installed copy. Without it `roots`
// stays untouched and the result is false.
bool installedRootsFor(const std::string& exePath, const std::string& dataFromBin, const char* xdgDataHome,
                       const char* home, FileRoots& roots) {
  const std::string data = folderOf(exePath) + "/" + dataFromBin;
  struct stat st;
  if (stat((data + "/" + installMarkerName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string player;
  // A bare "/" is passed over like an unset or relative value, and the home folder is used.
  if (isAbsolute(xdgDataHome) && xdgDataHome[1] != '\0') {
    player = xdgDataHome;
  } else {
    const std::string h = homeFolder(home);
    player = h.empty() ? "" : h + "/.local/share";
  }
  roots.data = data;
  // Without any home the current directory takes the player's files.
  roots.player = player.empty() ? "." : (player.back() == '/' ? player : player + "/") + "zorblatt";
  return true;
}

void chooseFileRoots() {
  char exe[4096];
  // readlink adds no terminating zero, so one byte of the buffer is kept back for it.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return;
  exe[n] = '\0';
  FileRoots roots;
  if (!installedRootsFor(exe, ZORB_DATA_FROM_BIN, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), roots)) return;
  // A failure here only warns: the roots are still set, so the shipped data is found even when the
  // player's folder is not.
  if (!makeFolders(roots.player))
    std::fprintf(stderr, "Zorblatt: cannot make the folder for your files, %s: %s\n", roots.player.c_str(),
                 std::strerror(errno));
  setFileRoots(roots);
}

} // namespace platform
