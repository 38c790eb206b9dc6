// Files named by DOS-style paths ("LEVELS\*.LVL", "sounds\seina.snd") against the
// current directory: backslash or slash separates, each component matches
// without regard to case.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The host path for a DOS-style name. Existing components are matched without
// regard to case; a component that does not exist keeps the spelling given.
std::string resolvePath(const char* dosPath);

// Why a file was not read: the system's error number of the open or read that
// failed, or, for something that is not a regular file, its type (S_IFMT bits).
// All zero when nothing went wrong.
struct FileError {
  int number;
  unsigned type;
};

// Opens an existing regular file for reading ("rb") without ever blocking: a
// named pipe, a device, a directory or a socket in the file's place is refused
// and closed at once, as is anything that cannot be opened; nullptr then, and
// `error` says why.
std::FILE* openFileForReading(const char* dosPath, FileError& error);

// fread that notes a read error (not the end of the file) in `error`.
std::size_t readFromFile(std::FILE* file, void* out, std::size_t size, FileError& error);

// What reading a whole file does with one longer than the caller's limit.
enum class OverLimit {
  cut,    // keep its first `limit` bytes
  refuse, // read nothing of it
};
// Reads the whole file into `bytes` (replaced), through openFileForReading and
// readFromFile, up to `limit` bytes; each caller says at the call which policy
// its format wants. False when it could not be opened or read (`error` says
// why) or, with OverLimit::refuse, when it is longer (`error` left clear).
bool readWholeFile(const char* dosPath, std::size_t limit, OverLimit over, std::vector<std::uint8_t>& bytes,
                   FileError& error);

// True when the file (or a directory on its way) does not exist.
bool isMissing(const FileError& error);
// What went wrong, in a few lower-case words for a message: "file not found",
// "permission denied", "is a named pipe", "too many levels of symbolic links".
std::string describeFileError(const FileError& error);
// One line on standard error naming the file, what went wrong and what follows
// from it: "Zorblatt: sounds\box.snd: is a named pipe; the effect stays silent".
void warnAboutFile(const char* dosPath, const FileError& error, const char* consequence);

// Writes the bytes to a temporary file beside the target, flushes it to the
// disk and renames it over the target, so the file is never left empty or half
// written. An existing target is replaced only when this process could open it
// for writing, so a file the user may not write stays as it is even in a
// folder the user may write. Leftovers of an earlier save that was killed are
// removed first. False, with errno telling why, when nothing was replaced.
bool replaceFile(const char* dosPath, const void* data, std::size_t size);

// Writes the bytes over the start of the file, creating it when missing; what
// follows them stays. False, with errno telling why, when they were not all
// written.
bool overwriteFileStart(const char* dosPath, const void* data, std::size_t size);

// Removes replaceFile's leftovers beside the file: plain files of this user
// named "." + the file's name + "." + six letters or digits.
void removeStaleTemporaries(const char* dosPath);

// One line on standard error: "Zorblatt: cannot save NAME: " and the
// system's text for `error`.
void reportSaveFailure(const char* name, int error);

// Creates the directory when it does not exist; true when it exists afterwards
// (errno tells why not).
bool makeDirectory(const char* dosPath);
// Removes a file; true when it is gone.
bool removeFile(const char* dosPath);

// Directory search over a mask such as "LEVELS\*.LVL" or "SOUNDS\MENU*.MOD":
// ordinary files only, names matched with * and ? without regard to case,
// in the order the file system gives them. Returns the bare file names.
std::vector<std::string> findFiles(const char* dosMask);

// True when the name matches the DOS mask (no directory part), ignoring case.
bool matchesMask(const char* name, const char* mask);

} // namespace platform
