// Things that can stand where a program expects a file: a named pipe, a
// directory, a symbolic link loop, a socket, a file it may not read, and a
// regular file whose read fails. Each comes with the words a message uses.
#pragma once
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace specialfiles {

enum class Kind { fifo, directory, linkLoop, socket, unreadable, readFails };

struct Case {
  const char* name;
  Kind kind;
  const char* described; // the cause as the messages give it
};

inline constexpr Case allCases[] = {
    {"named pipe", Kind::fifo, "is a named pipe"},
    {"directory", Kind::directory, "is a directory"},
    {"symbolic link loop", Kind::linkLoop, "too many levels of symbolic links"},
    {"socket", Kind::socket, "is a socket"},
    {"no read permission", Kind::unreadable, "permission denied"},
    {"failing read", Kind::readFails, "input/output error"},
};

// Puts the thing at `path` (parents created, anything there before removed).
// False when this machine cannot show it: a file of mode 000 stays readable
// for root, and the tests cannot give up root's rights.
inline bool make(const std::string& path, Kind kind) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  fs::remove_all(p);
  switch (kind) {
  case Kind::fifo: return mkfifo(path.c_str(), 0644) == 0;
  case Kind::directory: return fs::create_directory(p);
  case Kind::linkLoop:
    // The link points at itself: every open fails with ELOOP.
    fs::create_symlink(p.filename(), p);
    return true;
  case Kind::socket: {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd); // the socket file stays
    return bound;
  }
  case Kind::unreadable: {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0000);
    if (fd < 0) return false;
    (void)!write(fd, "x", 1);
    close(fd);
    chmod(path.c_str(), 0000);
    const int probe = open(path.c_str(), O_RDONLY);
    if (probe < 0) return true;
    close(probe);
    return false;
  }
  case Kind::readFails:
    // A regular file of this process that cannot be read at offset 0.
    fs::create_symlink("/proc/self/mem", p);
    return true;
  }
  return false;
}

} // namespace specialfiles
