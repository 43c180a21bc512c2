#include "private_shm.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testjack {
namespace {

constexpr const char* kShm = "/dev/shm";

std::string Failed(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Without root, a user namespace of its own gives the rights to mount; the
// user keeps the same ids inside, so socket names and file owners stay.
std::string EnterUserNamespace() {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
    return Failed("no private mount namespace (unshare)", errno);
  }
  const std::string uid_map = std::to_string(uid) + " " + std::to_string(uid) + " 1";
  const std::string gid_map = std::to_string(gid) + " " + std::to_string(gid) + " 1";
  if (!WriteProcFile("/proc/self/uid_map", uid_map)) {
    return Failed("the user namespace took no user id", errno);
  }
  WriteProcFile("/proc/self/setgroups", "deny");
  if (!WriteProcFile("/proc/self/gid_map", gid_map)) {
    return Failed("the user namespace took no group id", errno);
  }
  return "";
}

ShmIsolation Enter() {
  if (unshare(CLONE_NEWNS) != 0) {
    if (std::string why = EnterUserNamespace(); !why.empty()) return {false, why};
  }
  // Private first: on a machine whose mounts are shared, a mount made here
  // would otherwise show up over the machine's own /dev/shm.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return {false, Failed("the mounts could not be made private", errno)};
  }
  if (mount("mwt-shm", kShm, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0) {
    return {false, Failed(std::string("no tmpfs could be mounted on ") + kShm, errno)};
  }
  return {true, ""};
}

// Before main, while the process has one thread: a mount namespace belongs
// to a thread, and threads started later inherit it.
[[maybe_unused]] const ShmIsolation& kEnteredBeforeMain = Isolation();

}  // namespace

const ShmIsolation& Isolation() {
  static const ShmIsolation isolation = Enter();
  return isolation;
}

}  // namespace testjack
