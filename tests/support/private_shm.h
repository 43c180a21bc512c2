// JACK keeps its registry of running servers, its sockets and its semaphores
// in /dev/shm, shared by every program of the machine. A test program that
// links the JACK test support gets a /dev/shm of its own instead: before
// main it enters a private mount namespace (with a user namespace of its own
// where it is not root) and mounts an empty tmpfs there. The JACK servers and
// clients it starts, child processes included, see only that one, so dead
// servers elsewhere on the machine cannot fill its registry, and it leaves
// nothing behind when it ends.
#pragma once

#include <string>

namespace testjack {

struct ShmIsolation {
  bool private_shm = false;
  std::string why_not;  // when the machine did not allow it
};

// What was done before main; the same answer every time.
const ShmIsolation& Isolation();

}  // namespace testjack
