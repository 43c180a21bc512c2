// JACK's registry of running servers: a table of eight entries in the shared
// memory segment /dev/shm/jack-shm-registry, each the process id and name of
// one server. A server takes an entry when it starts and gives it back when
// it stops in order. A server that is killed keeps its entry; only a later
// server of the same name takes it back. Dead servers under names that never
// come again therefore fill the table for good, and every further server
// fails with "Too many servers already active".
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testjack {

struct RegisteredServer {
  pid_t pid = 0;
  std::string name;  // as JACK records it: "jack-<uid>:<server name>:"
  bool running = false;
};

struct RegistryView {
  bool readable = false;
  std::string why_not;  // when not readable; no registry at all is readable and empty
  std::vector<RegisteredServer> servers;
  int slots = 0;
};

RegistryView ReadRegistry();

// Frees the entries of servers whose process is gone, and only those.
// Returns how many were freed, or -1 with `why_not` set.
int ReclaimDeadServers(std::string& why_not);

// "jack-0:a: (pid 12), ..." for messages.
std::string Describe(const std::vector<RegisteredServer>& servers);

}  // namespace testjack
