// A private JACK server for tests: `jackd --no-realtime -d dummy` under a
// name of its own, so the machine's own server (if any) and the servers of
// tests running in parallel are never touched.
//
//   testjack::JackServer server;                // starts it and waits until it is up
//   MWT_REQUIRE_JACK(server);                   // skips or fails the test if it did not
//   server.UseAsDefault();                      // JACK_DEFAULT_SERVER for this process
//   testjack::JackReceiver receiver(server.Name());
//   ASSERT_TRUE(receiver.Ok()) << receiver.Error();
//   ... open the program's MIDI output (MIDIOUT_API=jack) on the port named
//   receiver.PortName(), send, then
//   ASSERT_TRUE(receiver.WaitForBytes(expected.size(), std::chrono::seconds(30)));
//   EXPECT_EQ(receiver.Bytes(), expected);
//
// The server is stopped when the object goes, and it is killed with the test
// process if that dies first (it runs in its own process group with a parent
// death signal). Create it on the test's main thread.
//
// Each test program has a /dev/shm of its own where the machine allows it
// (private_shm.h), so JACK's registry of servers, its sockets and its
// semaphores are the program's alone. Where it does not, dead servers are
// taken out of the machine's registry before a start (jack_registry.h), and a
// registry full of running servers skips the test with the reason. Give
// every JACK test `RESOURCE_LOCK jackd` in mwt_add_test all the same: the
// servers cost the machine's cores. Name test-only clients with
// UniqueClientName().
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testjack {

// `base` made unique to this process.
std::string UniqueClientName(const std::string& base);

struct ServerOptions {
  int sample_rate = 48000;
  // A small period gives a small MIDI buffer per cycle, so long streams
  // need many cycles.
  int period_frames = 256;
  // Ports of the dummy sound card ("system:playback_1" ...): the audio
  // systems of the programs look for a card to play to.
  int playback_channels = 0;
};

class JackServer {
 public:
  explicit JackServer(ServerOptions options = {});
  ~JackServer();
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;

  // True from a successful start until Stop() or Kill().
  bool Running() const { return pid_ > 0; }
  // The server could not start for a reason of the machine's, not of the
  // tests': JACK's registry of servers is full of running servers.
  bool Unavailable() const { return unavailable_; }
  const std::string& Name() const { return name_; }
  // Why the server did not start, with the end of its log.
  const std::string& Error() const { return error_; }

  // Points JACK_DEFAULT_SERVER of this process at this server.
  void UseAsDefault() const;

  // Ends the server the orderly way.
  void Stop();
  // Ends it at once, as a crash would. What it leaves behind is cleared
  // when the object goes.
  void Kill();
  // Freezes it (SIGSTOP), as a hung server: it runs no cycles and answers
  // no requests until Resume(). Returns once every thread of the server has
  // stopped; clients may still finish the cycle they were in (see
  // JackReceiver::WaitUntilCyclesStop). Stop() and Kill() work on a frozen
  // server.
  void Pause();
  void Resume();

 private:
  pid_t Spawn(const std::vector<std::string>& args);
  bool WaitUntilUp(bool probe_client);
  void Reap(int signal_number);
  void RemoveLeftovers() const;
  void FreeRegistrySlot();
  void ExplainFailedStart(const std::string& why);

  std::string jackd_;
  std::string name_;
  std::string log_path_;
  std::string error_;
  pid_t pid_ = -1;
  bool killed_ = false;
  bool paused_ = false;
  bool unavailable_ = false;
};

}  // namespace testjack

// Skips the test with the reason when the machine cannot give it a JACK
// server (Unavailable()), fails it when the server did not start for any
// other reason. For a test body or SetUp(), where gtest is included.
#define MWT_REQUIRE_JACK(server)                                  \
  do {                                                            \
    if ((server).Unavailable()) GTEST_SKIP() << (server).Error(); \
    ASSERT_TRUE((server).Running()) << (server).Error();          \
  } while (false)
