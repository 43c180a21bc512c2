// The upload round trip over the ALSA sequencer, where the machine has one.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "midiout/create_output.h"
#include "output_helpers.h"

namespace {

using namespace std::chrono_literals;

// An ALSA client with one input port that records every byte it receives.
class AlsaReceiver {
 public:
  AlsaReceiver() : in_(RtMidi::LINUX_ALSA, "mwt-alsa-receiver") {
    // RtMidi leaves out SysEx by default, so the first false is what lets the dumps in. Timing and
    // active sensing stay ignored, as they would add bytes nobody sent. The callback is set before
    // the port opens, so no message can arrive without it.
    in_.ignoreTypes(false, true, true);
    in_.setCallback(&AlsaReceiver::OnMessage, this);
    in_.openVirtualPort("in");
  }
  // Returns a copy made under the lock, because RtMidi's own thread may be appending at the same
  // time.
  std::vector<std::uint8_t> Bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  // The condition is tested before waiting, so bytes that came earlier count, and a spurious
  // wake-up does no harm. The result is false if fewer than count bytes are there when the time is
  // up.
  bool WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return bytes_.size() >= count; });
  }

 private:
  static void OnMessage(double, std::vector<unsigned char>* message, void* arg) {
    auto* self = static_cast<AlsaReceiver*>(arg);
    {
      // The lock ends with the inner block, before the notification, so a woken waiter does not at
      // once block on the mutex.
      std::lock_guard lock(self->mutex_);
      self->bytes_.insert(self->bytes_.end(), message->begin(), message->end());
    }
    self->arrived_.notify_all();
  }

  RtMidiIn in_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::uint8_t> bytes_;
};

TEST(AlsaOutput, UploadArrivesWholeAndInOrder) {
  if (access("/dev/snd/seq", R_OK | W_OK) != 0) {
    GTEST_SKIP() << "no ALSA sequencer on this machine (/dev/snd/seq is missing): the ALSA "
                    "round trip is not run";
  }
  outtest::ScopedEnv api("MIDIOUT_API", "alsa");
  // Created before the output lists its ports, so that its virtual port is there to be found.
  AlsaReceiver receiver;
  auto out = midiout::CreateOutput("mwt-alsa-sender");
  outtest::ReportLog log;
  log.Attach(*out);

  std::optional<int> index;
  const int count = out->PortCount();
  for (int i = 0; i < count && !index; ++i) {
    if (out->PortName(i).find("mwt-alsa-receiver") != std::string::npos) index = i;
  }
  ASSERT_TRUE(index.has_value()) << "the receiver's port is not listed";
  ASSERT_TRUE(out->Open(*index)) << log.Text();

  const std::vector<mw::Message> upload = outtest::DesignerUpload(mw::Model::Microwave);
  for (const mw::Message& m : upload) ASSERT_TRUE(out->SendSysex(m)) << log.Text();
  for (const auto& m : mw::AllNotesOffEveryChannel()) ASSERT_TRUE(out->SendShort(m[0], m[1], m[2]));

  // The receiver keeps one run of bytes without message borders, so the expected messages are
  // joined in sending order: the upload first, then the notes-off messages.
  std::vector<std::uint8_t> expected = outtest::Joined(upload);
  for (const auto& m : mw::AllNotesOffEveryChannel())
    expected.insert(expected.end(), m.begin(), m.end());
  // Waiting comes before comparing because sending can return before the callback has run for the
  // last bytes.
  ASSERT_TRUE(receiver.WaitForBytes(expected.size(), 30s))
      << receiver.Bytes().size() << " of " << expected.size() << " bytes arrived";
  EXPECT_EQ(receiver.Bytes(), expected);
  EXPECT_TRUE(log.reports.empty()) << log.Text();
}

}  // namespace
