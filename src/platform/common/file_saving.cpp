// Saving: whole-file replacement through a temporary file beside the target,
// writing over the start of a file in place, the leftovers of killed saves,
// and the one line that reports a failure.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// mkstemp puts six letters or digits in place of these.
constexpr char tempPattern[] = "XXXXXX";
constexpr std::size_t tempRandomChars = sizeof tempPattern - 1;

struct HostPath {
  std::string dir; // empty, or ending in '/'
  std::string base;
};

HostPath split(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return {"", hostPath};
  return {hostPath.substr(0, slash + 1), hostPath.substr(slash + 1)};
}

bool isAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "." + base + "." + six letters or digits: exactly the names replaceFile
// makes, so no file of the user's is ever taken for one.
bool isTemporaryOf(const char* name, const std::string& base) {
  if (std::strlen(name) != base.size() + 2 + tempRandomChars) return false;
  if (name[0] != '.' || base.compare(0, base.size(), name + 1, base.size()) != 0) return false;
  const char* rest = name + 1 + base.size();
  if (*rest++ != '.') return false;
  for (; *rest; ++rest)
    if (!isAsciiLetterOrDigit(*rest)) return false;
  return true;
}

void removeTemporariesOf(const HostPath& path) {
  DIR* d = opendir(path.dir.empty() ? "." : path.dir.c_str());
  if (d == nullptr) return;
  const uid_t me = geteuid();
  while (const dirent* e = readdir(d)) {
    if (!isTemporaryOf(e->d_name, path.base)) continue;
    const std::string full = path.dir + e->d_name;
    struct stat st;
    if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me) unlink(full.c_str());
  }
  closedir(d);
}

// Whether the old file could be opened for writing, asked by opening it: the
// kernel's own answer for this process, the one a program writing the file in
// place would get (access() answers with the real, not the effective, user).
// Nothing is truncated; O_NONBLOCK keeps a FIFO from holding the program. A
// missing file protects nothing.
bool mayReplace(const std::string& target) {
  const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  close(fd);
  return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Closes fd; a failure of the close counts when all went well before it.
// errno is left telling the first failure.
bool closeKeepingCause(int fd, bool ok) {
  const int cause = errno;
  const bool closed = close(fd) == 0;
  if (ok) return closed;
  errno = cause;
  return false;
}

// The target's permissions; a new file gets the usual 0666 less umask.
mode_t modeFor(const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Makes a rename durable; a failure here leaves the new file in place.
void syncDirectory(const std::string& dir) {
  const int dirFd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  fsync(dirFd);
  close(dirFd);
}

} // namespace

bool replaceFile(const char* dosPath, const void* data, std::size_t size) {
  const std::string target = resolvePathForWriting(dosPath);
  if (!mayReplace(target)) return false;
  const HostPath path = split(target);
  removeTemporariesOf(path);
  std::string temp = path.dir + "." + path.base + "." + tempPattern;
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fchmod(fd, modeFor(target)) == 0 && writeAll(fd, data, size) && fsync(fd) == 0;
  ok = closeKeepingCause(fd, ok);
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int cause = errno;
    unlink(temp.c_str());
    errno = cause;
    return false;
  }
  syncDirectory(path.dir);
  return true;
}

bool overwriteFileStart(const char* dosPath, const void* data, std::size_t size) {
  const int fd =
      open(resolvePathForWriting(dosPath).c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, data, size);
  // A full disk may show only when the data reach it.
  struct stat st;
  if (ok && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ok = fsync(fd) == 0;
  return closeKeepingCause(fd, ok);
}

void removeStaleTemporaries(const char* dosPath) { removeTemporariesOf(split(resolvePathForWriting(dosPath))); }

void reportSaveFailure(const char* name, int error) {
  std::fprintf(stderr, "Zorblatt: cannot save %s: %s\n", name, std::strerror(error));
  std::fflush(stderr);
}

} // namespace platform
