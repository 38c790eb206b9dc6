// The join password from its file or the terminal. Neither path keeps a copy
// of the password anywhere but the Secret the caller wipes.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/join_secret.h"

namespace platform {

namespace {

void wipe(void* bytes, std::size_t size) {
  // Through a volatile pointer the compiler must keep these stores, even for a buffer that is
  // never read again.
  volatile std::uint8_t* p = static_cast<volatile std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

// "~/x" from $HOME; a relative name lies among the player's files.
std::string hostPathOf(const char* path) {
  if (path[0] == '~' && path[1] == '/') {
    const char* home = std::getenv("HOME");
    // Skips the tilde but keeps the slash: with HOME as /home/a, "~/x" becomes /home/a/x. Without
    // HOME the name is treated as a relative one.
    if (home != nullptr && home[0] != 0) return std::string(home) + (path + 1);
  }
  if (path[0] == '/') return path;
  return resolvePathForWriting(path);
}

// Takes the bytes up to the first line end as the password.
bool takeLine(const std::uint8_t* bytes, std::size_t size, Secret& secret, std::string& problem, const char* what) {
  // Stopping at a carriage return too lets a file with CR LF line ends give the same password as
  // one with LF. Input without a line end counts up to its last byte.
  std::size_t length = 0;
  while (length < size && bytes[length] != '\n' && bytes[length] != '\r') ++length;
  if (length == 0) {
    problem = std::string(what) + " gives an empty password";
    return false;
  }
  // The callers' buffers hold two bytes more than the limit, so an overlong line is refused here
  // instead of being silently cut to fit.
  if (length > static_cast<std::size_t>(maxSecretBytes)) {
    problem = std::string(what) + " gives a password longer than " + std::to_string(maxSecretBytes) + " bytes";
    return false;
  }
  std::memcpy(secret.bytes, bytes, length);
  secret.size = static_cast<std::int32_t>(length);
  return true;
}

} // namespace

void wipeSecret(Secret& secret) {
  wipe(secret.bytes, sizeof secret.bytes);
  secret.size = 0;
}

bool readSecretFile(const char* path, Secret& secret, std::string& problem) {
  // Cleared before anything can fail, and filled by takeLine only on success, so a false return
  // leaves an empty secret.
  wipeSecret(secret);
  const std::string name = hostPathOf(path);
  const std::string what = "the password file " + name;
  // No blocking on a pipe, no terminal taken over, no link followed to elsewhere.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    problem = what + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Asks about the open descriptor, not the name, so the checks below concern the very file that
  // is read even if the name is changed meanwhile.
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok)
    problem = what + ": " + std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    problem = what + " is no regular file", ok = false;
  else if (st.st_uid != ::geteuid())
    problem = what + " belongs to another user", ok = false;
  else if ((st.st_mode & 077) != 0)
    problem = what + " may be read or written by others (make it mode 600: chmod 600 " + name + ")", ok = false;
  std::uint8_t buffer[maxSecretBytes + 2];
  std::size_t got = 0;
  // A read may give fewer bytes than asked, so it repeats until the buffer is full or the file
  // ends; an interrupted call is simply tried again.
  while (ok && got < sizeof buffer) {
    const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = what + ": " + std::strerror(errno);
      ok = false;
    }
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (ok) ok = takeLine(buffer, got, secret, problem, what.c_str());
  // Reached on the failing paths as well, since they set ok instead of returning early.
  wipe(buffer, sizeof buffer);
  return ok;
}

bool promptSecret(const char* prompt, Secret& secret, std::string& problem) {
  wipeSecret(secret);
  if (!::isatty(STDIN_FILENO)) {
    problem = "a password is needed and standard input is no terminal to ask on "
              "(name a mode-600 file as netpasswordfile in ZORBPREF.TXT)";
    return false;
  }
  termios before{};
  if (::tcgetattr(STDIN_FILENO, &before) != 0) {
    problem = std::string("the terminal: ") + std::strerror(errno);
    return false;
  }
  termios quiet = before;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // Line mode lets the terminal handle the erase keys, so corrected typing arrives here as the
  // finished line.
  quiet.c_lflag |= ICANON;
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  std::uint8_t buffer[maxSecretBytes + 2];
  std::size_t got = 0;
  for (;;) {
    std::uint8_t c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // End of input or a read error also ends the line; what was typed so far still goes to
    // takeLine, which refuses it if empty.
    if (n <= 0 || c == '\n') break;
    if (got < sizeof buffer) buffer[got++] = c; // the rest of an overlong line is read and dropped
  }
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
  // The user's Enter is not echoed either, so the cursor is moved to a new line here.
  std::fputs("\n", stderr);
  const bool ok = takeLine(buffer, got, secret, problem, "the prompt");
  wipe(buffer, sizeof buffer);
  return ok;
}

} // namespace platform
