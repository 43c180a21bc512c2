/*
 * Reads and repairs JACK's server table through a shared mapping of its segment. Mapping opens the
 * segment and refuses a layout that differs from the structs here; RegistryLock holds libjack's
 * semaphore while entries are cleared. An empty why_not next to a missing header means there is no
 * registry, which both public functions treat as an empty table and not as a failure.
 */
#include "jack_registry.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace testjack {
namespace {

// The segment as libjack lays it out (natural alignment). The header states
// its own length and its entries' length, so a different layout is noticed
// and left alone.
constexpr const char* kRegistryPath = "/dev/shm/jack-shm-registry";
constexpr std::uint32_t kMagic = 0x4a41434b;  // "JACK"
constexpr int kSlots = 8;
constexpr key_t kLockKey = 0x282929;  // the System V semaphore libjack locks it with

struct Entry {
  std::int32_t pid;
  char name[257];
};

struct Header {
  std::uint32_t magic;
  std::uint16_t protocol;
  std::int32_t type;
  std::uint32_t size;
  std::uint32_t header_length;
  std::uint32_t entry_length;
  Entry servers[kSlots];
};
// 4 + 257 = 261 bytes, padded to 264 by the alignment of pid.
static_assert(sizeof(Entry) == 264);
// 24 bytes ahead of the table, two of them padding after protocol, plus 8 * 264 = 2112.
static_assert(sizeof(Header) == 2136);

// Signal 0 delivers nothing and only checks for the process; EPERM means it exists but belongs to
// someone else.
bool Running(pid_t pid) {
  return kill(pid, 0) == 0 || errno == EPERM;
}

std::string Failed(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// The registry mapped for reading or writing; empty when there is none.
class Mapping {
 public:
  Mapping(bool writable, std::string& why_not) {
    const int fd = open(kRegistryPath, (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
      if (errno != ENOENT) why_not = Failed(std::string("cannot open ") + kRegistryPath, errno);
      return;
    }
    struct stat st {};
    // Checked before mapping, since touching mapped pages past the end of a file raises SIGBUS.
    if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(sizeof(Header))) {
      why_not = std::string(kRegistryPath) + " is shorter than JACK's registry header";
      close(fd);
      return;
    }
    void* at = mmap(nullptr, sizeof(Header), writable ? PROT_READ | PROT_WRITE : PROT_READ,
                    MAP_SHARED, fd, 0);
    // The mapping stays valid without the descriptor.
    close(fd);
    if (at == MAP_FAILED) {
      why_not = Failed(std::string("cannot map ") + kRegistryPath, errno);
      return;
    }
    header_ = static_cast<Header*>(at);
    if (header_->magic != kMagic || header_->header_length != sizeof(Header) ||
        header_->entry_length == 0) {
      // Put together before Unmap, because the message reads header_length from the mapping.
      why_not = std::string(kRegistryPath) + " is laid out differently from the JACK version " +
                "these tests know (header of " + std::to_string(header_->header_length) + " bytes)";
      Unmap();
    }
  }
  ~Mapping() { Unmap(); }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  Header* header() const { return header_; }

 private:
  void Unmap() {
    if (header_) munmap(header_, sizeof(Header));
    header_ = nullptr;
  }
  Header* header_ = nullptr;
};

// libjack's own lock on the registry, so no server starting meanwhile sees
// half a change. Absent until the first server of the machine has run.
class RegistryLock {
 public:
  explicit RegistryLock(std::string& why_not) {
    // With no flags this looks the semaphore up and does not create it. When none is found failed_
    // stays false and the caller goes on without a lock.
    id_ = semget(kLockKey, 0, 0);
    if (id_ < 0) return;
    // SEM_UNDO has the kernel give the lock back if this process dies while holding it.
    sembuf take{0, -1, SEM_UNDO};
    const timespec limit{5, 0};
    if (semtimedop(id_, &take, 1, &limit) != 0) {
      why_not = Failed("JACK's registry lock was not given", errno);
      // Keeps the destructor from giving back a lock that was not taken.
      id_ = -1;
      failed_ = true;
    }
  }
  ~RegistryLock() {
    if (id_ < 0) return;
    sembuf give{0, 1, SEM_UNDO};
    semop(id_, &give, 1);
  }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

  bool failed() const { return failed_; }

 private:
  int id_ = -1;
  bool failed_ = false;
};

std::string NameOf(const Entry& entry) {
  // The length is bounded by the field, so a name without a terminating zero is not read past its
  // end.
  return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
}

}  // namespace

RegistryView ReadRegistry() {
  RegistryView view;
  view.slots = kSlots;
  Mapping map(false, view.why_not);
  if (!map.header()) {
    view.readable = view.why_not.empty();
    return view;
  }
  view.readable = true;
  for (const Entry& entry : map.header()->servers) {
    if (entry.pid == 0) continue;
    view.servers.push_back({entry.pid, NameOf(entry), Running(entry.pid)});
  }
  return view;
}

int ReclaimDeadServers(std::string& why_not) {
  Mapping map(true, why_not);
  if (!map.header()) return why_not.empty() ? 0 : -1;
  RegistryLock lock(why_not);
  if (lock.failed()) return -1;
  int freed = 0;
  for (Entry& entry : map.header()->servers) {
    // Tested under the lock, so a server that follows the same locking cannot take the slot
    // between the test and the clearing.
    if (entry.pid == 0 || Running(entry.pid)) continue;
    std::memset(&entry, 0, sizeof entry);
    ++freed;
  }
  return freed;
}

std::string Describe(const std::vector<RegisteredServer>& servers) {
  std::string text;
  for (const RegisteredServer& s : servers) {
    if (!text.empty()) text += ", ";
    text += s.name + " (pid " + std::to_string(s.pid) + (s.running ? "" : ", gone") + ")";
  }
  return text;
}

}  // namespace testjack
