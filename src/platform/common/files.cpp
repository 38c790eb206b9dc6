// DOS-style names against the host file system: case-insensitive components
// and directory search over a mask. Saving is in file_saving.cpp.
#include "platform/files.h"
#include "platform/common/ascii.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The last comparison makes a mere prefix differ: "ab" against "abc" ends at 0 against 'c'.
bool sameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (lowerAscii(*a) != lowerAscii(*b)) return false;
  return *a == *b;
}

// Repeated and trailing separators leave no empty parts, and a leading one is lost too, so
// resolvePath puts the root back itself.
std::vector<std::string> splitComponents(const char* dosPath) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* p = dosPath; *p; ++p) {
    if (isSeparator(*p)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += *p;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string join(const std::string& dir, const std::string& name) {
  // An empty dir is the current directory; adding a slash here would turn the name into a path
  // from the root.
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool exists(const std::string& hostPath) {
  struct stat st;
  // lstat makes a symbolic link count by its own name, even when its target is missing.
  return lstat(hostPath.c_str(), &st) == 0;
}

// The entry of `dir` that `name` means: the exact spelling if it exists, else
// the first case-insensitive match in name order (stable across runs), else
// the given spelling.
std::string matchComponent(const std::string& dir, const std::string& name) {
  const std::string exact = join(dir, name);
  if (name == "." || name == ".." || exists(exact)) return exact;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  // In a directory that cannot be read, the given spelling goes on, and the caller's own open or
  // mkdir reports the error.
  if (!d) return exact;
  std::string best;
  while (const dirent* e = readdir(d)) {
    // readdir promises no order, so the smallest by strcmp wins: "README" before "Readme".
    if (sameIgnoringCase(e->d_name, name.c_str()) && (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0))
      best = e->d_name;
  }
  closedir(d);
  return best.empty() ? exact : join(dir, best);
}

bool isRegularFile(const std::string& hostPath) {
  struct stat st;
  // stat follows links, so a link to a regular file counts as one.
  return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Glob matching with one remembered star: when a later literal fails, the
// last star takes one more character. Linear in practice, never exponential.
bool matchFrom(const char* name, const char* mask) {
  // "*ab" on "aab": the star first takes nothing, 'a' matches, 'b' fails on the second 'a'. The
  // star then takes one character and "ab" matches the rest.
  const char* star = nullptr;
  const char* retry = nullptr;
  while (*name) {
    if (*mask == '*') {
      star = mask++;
      retry = name;
    } else if (*mask && (*mask == '?' || lowerAscii(*mask) == lowerAscii(*name))) {
      ++mask;
      ++name;
    } else if (star) {
      mask = star + 1;
      name = ++retry;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  // Stars left over match nothing at all, but "*.*" still needs a dot in the name, so "README"
  // does not match it.
  return *mask == '\0';
}

} // namespace

// Each part is looked up in the directory already matched before it. Parts that do not exist keep
// the given spelling, which is how a new file or directory gets its name.
std::string resolvePath(const char* dosPath) {
  std::string path = isSeparator(dosPath[0]) ? "/" : "";
  for (const std::string& part : splitComponents(dosPath)) path = matchComponent(path, part);
  return path.empty() ? "." : path;
}

std::FILE* openFileForReading(const char* dosPath, FileError& error) {
  error = FileError{};
  const std::string path = resolvePath(dosPath);
  // O_NONBLOCK: opening a named pipe without a writer would wait for one for good.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Saved before stat can change errno.
    error.number = errno;
    // A socket cannot be opened at all; say what it is rather than "no such device".
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) error = FileError{0, unsigned(st.st_mode & S_IFMT)};
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error.number = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error.type = unsigned(st.st_mode & S_IFMT);
  } else {
    // The flag was needed for the open alone; reads through the stream are to block as usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error.number = errno;
  }
  // On success the stream owns fd and fclose closes it; otherwise it is closed below, after errno
  // has been read.
  std::FILE* file = error.number == 0 && error.type == 0 ? fdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    if (error.number == 0 && error.type == 0) error.number = errno;
    close(fd);
  }
  return file;
}

std::size_t readFromFile(std::FILE* file, void* out, std::size_t size, FileError& error) {
  // fread need not set errno, so it is cleared first, and EIO stands in when an error leaves it at
  // zero.
  errno = 0;
  const std::size_t got = std::fread(out, 1, size, file);
  if (got < size && std::ferror(file) && error.number == 0) error.number = errno != 0 ? errno : EIO;
  return got;
}

bool readWholeFile(const char* dosPath, std::size_t limit, OverLimit over, std::vector<std::uint8_t>& bytes,
                   FileError& error) {
  bytes.clear();
  std::FILE* file = openFileForReading(dosPath, error);
  if (file == nullptr) return false;
  std::uint8_t block[16384];
  std::size_t got = 0;
  bool tooLong = false;
  while ((got = readFromFile(file, block, sizeof block, error)) > 0) {
    // bytes never outgrows limit, so this cannot wrap. With a limit of 20000 the first full block
    // leaves room for 3616. Under refuse, a file of exactly 20000 bytes is read once more, finds
    // its end and passes.
    const std::size_t room = limit - bytes.size();
    if (got > room) {
      tooLong = true;
      bytes.insert(bytes.end(), block, block + room);
      break;
    }
    bytes.insert(bytes.end(), block, block + got);
    // A cut file is read no further than the limit.
    if (over == OverLimit::cut && bytes.size() == limit) break;
  }
  std::fclose(file);
  if (error.number != 0 || error.type != 0) return false;
  // A refusal for length leaves error empty, which tells it from a failed open or read.
  if (tooLong && over == OverLimit::refuse) {
    bytes.clear();
    return false;
  }
  return true;
}

bool isMissing(const FileError& error) { return error.type == 0 && error.number == ENOENT; }

std::string describeFileError(const FileError& error) {
  // The type goes first because number is 0 when a type is set.
  switch (error.type) {
  case 0: break;
  case S_IFDIR: return "is a directory";
  case S_IFIFO: return "is a named pipe";
  case S_IFCHR: return "is a character device";
  case S_IFBLK: return "is a block device";
  case S_IFSOCK: return "is a socket";
  default: return "is not a regular file";
  }
  if (error.number == ENOENT) return "file not found";
  std::string text = std::strerror(error.number);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

void warnAboutFile(const char* dosPath, const FileError& error, const char* consequence) {
  std::fprintf(stderr, "Zorblatt: %s: %s; %s\n", dosPath, describeFileError(error).c_str(), consequence);
  std::fflush(stderr);
}

// Makes one level only, so the parent must exist. A directory already there counts as success;
// otherwise errno is put back to mkdir's cause, which stat may have overwritten.
bool makeDirectory(const char* dosPath) {
  const std::string path = resolvePath(dosPath);
  if (mkdir(path.c_str(), 0777) == 0) return true;
  struct stat st;
  const int saved = errno;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  errno = saved;
  return false;
}

bool removeFile(const char* dosPath) {
  const std::string path = resolvePath(dosPath);
  // A file that was never there counts as removed.
  return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Returns bare names without their directory, in readdir's order, which is not sorted. A directory
// that cannot be opened gives an empty list, just as no match does.
std::vector<std::string> findFiles(const char* dosMask) {
  std::vector<std::string> found;
  const std::string whole = dosMask;
  std::size_t cut = whole.find_last_of("\\/");
  // The separator stays with the directory part, so a mask right under the root searches "/" and
  // not the current directory.
  const std::string dirPart = cut == std::string::npos ? "" : whole.substr(0, cut + 1);
  const std::string mask = cut == std::string::npos ? whole : whole.substr(cut + 1);
  const std::string dir = dirPart.empty() ? "." : resolvePath(dirPart.c_str());
  DIR* d = opendir(dir.c_str());
  if (!d) return found;
  while (const dirent* e = readdir(d)) {
    if (!matchesMask(e->d_name, mask.c_str())) continue;
    if (isRegularFile(join(dir, e->d_name))) found.push_back(e->d_name);
  }
  closedir(d);
  return found;
}

bool matchesMask(const char* name, const char* mask) { return matchFrom(name, mask); }

} // namespace platform
