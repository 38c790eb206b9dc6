// Ways to make a save fail for real, also when the tests run as root (who may
// write any file): a read-only bind mount, a small file system filled up, and a
// child process without privileges. Each reports why it could not be set up,
// so a test can skip with that reason instead of passing for the wrong one.
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace saveguard {

inline std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A mount over `path` for the scope, detached again at the end. A process
// whose working directory is `path` must enter it again to see the mount.
struct ReadOnly {}; // `path` (a file or a folder) bound read-only onto itself
struct SmallDisk {
  int kib;
}; // a tmpfs of that size on the folder `path`

class Mount {
public:
  Mount(const std::string& path, ReadOnly) : target_(path) {
    if (!attach(path.c_str(), nullptr, MS_BIND, nullptr, "bind mount")) return;
    if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      why_ = failure("read-only remount");
  }
  Mount(const std::string& path, SmallDisk disk) : target_(path) {
    const std::string options = "size=" + std::to_string(disk.kib) + "k";
    attach("tmpfs", "tmpfs", 0, options.c_str(), "tmpfs mount");
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  ~Mount() {
    if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
  }
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }

private:
  bool attach(const char* source, const char* type, unsigned long flags, const char* data, const char* what) {
    mounted_ = ::mount(source, target_.c_str(), type, flags, data) == 0;
    if (!mounted_) why_ = failure(what);
    return mounted_;
  }
  std::string target_;
  bool mounted_ = false;
  std::string why_;
};

// Fills the file system holding the current directory with the file `name`
// until a write fails for want of space. False when it never does.
inline bool fillDisk(const char* name) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  char block[4096];
  std::memset(block, 0xAA, sizeof block);
  bool full = false;
  for (int i = 0; i < 1 << 18 && !full; ++i) full = ::write(fd, block, sizeof block) < 0 && errno == ENOSPC;
  ::close(fd);
  return full;
}

struct ChildRun {
  std::string skipped; // why the child could not run without privileges
  int exitCode = -1;
  std::string stderrText;
};

// Runs `body` in a child process as user and group 65534 (nobody) when this
// process is root, else as this user, and returns its exit code and what it
// wrote to standard error (251 when it threw). The folders it writes in must
// allow that user.
inline ChildRun runUnprivileged(const std::function<int()>& body) {
  ChildRun run;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    run.skipped = failure("pipe");
    return run;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    run.skipped = failure("fork");
    return run;
  }
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], 2);
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                             ::setresuid(65534, 65534, 65534) != 0 || ::geteuid() == 0))
      ::_exit(250);
    int code = 251; // the body threw
    try {
      code = body();
    } catch (...) {
    }
    ::fflush(stderr);
    ::_exit(code);
  }
  ::close(pipeFds[1]);
  char buffer[512];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
    run.stderrText.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (run.exitCode == 250) run.skipped = "cannot drop root's privileges in a child process";
  return run;
}

} // namespace saveguard
