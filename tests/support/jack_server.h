// A private JACK server for tests: `jackd --no-realtime -d dummy` under a
// name of its own, so the machine's own server (if any) and the servers of
// tests running in parallel are never touched.
//
//   testjack::JackServer server;                // starts it and waits until it is up
//   ASSERT_TRUE(server.Running()) << server.Error();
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
// libjack names each client's socket after the client alone, not after its
// server, so two test processes with a client of the same name collide even
// on separate servers. Give every JACK test `RESOURCE_LOCK jackd` in
// mwt_add_test so they run one at a time, and name test-only clients with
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
  // no requests until Resume(). Stop() and Kill() work on a frozen server.
  void Pause();
  void Resume();

 private:
  pid_t Spawn(const std::vector<std::string>& args);
  bool WaitUntilUp(bool probe_client);
  void Reap(int signal_number);
  void RemoveLeftovers() const;
  void FreeRegistrySlot();

  std::string jackd_;
  std::string name_;
  std::string log_path_;
  std::string error_;
  pid_t pid_ = -1;
  bool killed_ = false;
  bool paused_ = false;
};

}  // namespace testjack
