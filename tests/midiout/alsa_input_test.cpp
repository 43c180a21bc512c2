// Receiving over the ALSA sequencer, where the machine has one.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "midiout/create_input.h"
#include "output_helpers.h"

namespace {

using namespace std::chrono_literals;

TEST(AlsaInput, DumpsAndChannelMessagesArriveWholeAndInOrder) {
  if (access("/dev/snd/seq", R_OK | W_OK) != 0) {
    GTEST_SKIP() << "no ALSA sequencer on this machine (/dev/snd/seq is missing): the ALSA "
                    "input is not tested";
  }
  // Set before CreateInput, so the choice is already in place when the input is made.
  outtest::ScopedEnv api("MIDIOUT_API", "alsa");
  RtMidiOut sender(RtMidi::LINUX_ALSA, "mwt-alsa-source");
  // The port has to exist before the input counts its ports, or the search below cannot find it.
  sender.openVirtualPort("out");
  auto in = midiout::CreateInput("mwt-alsa-listener");
  std::vector<midiout::MidiReport> reports;
  in->SetErrorHandler([&](const midiout::MidiReport& r) { reports.push_back(r); });

  std::optional<int> index;
  const int count = in->PortCount();
  for (int i = 0; i < count && !index; ++i) {
    // A part of the name is enough, because the listed name may hold more than the client's name.
    if (in->PortName(i).find("mwt-alsa-source") != std::string::npos) index = i;
  }
  ASSERT_TRUE(index.has_value()) << "the sender's port is not listed";
  ASSERT_TRUE(in->Open(*index));

  const std::vector<mw::Message> upload = outtest::DesignerUpload(mw::Model::MicrowaveII);
  for (const mw::Message& m : upload) sender.sendMessage(m.data(), m.size());
  // Sent last, the note shows that a short message keeps its place behind the dumps.
  const std::vector<std::uint8_t> note{0x90, 60, 100};
  sender.sendMessage(&note);

  std::vector<std::vector<std::uint8_t>> got;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // The 30 seconds cover the whole transfer. Each Receive waits at most 100 ms, so the deadline is
  // looked at even when nothing arrives.
  while (got.size() < upload.size() + 1 && std::chrono::steady_clock::now() < deadline) {
    if (auto m = in->Receive(100ms)) got.push_back(std::move(*m));
  }
  // Must stop the test on a shortfall, since the loop below indexes got by the upload's size.
  ASSERT_EQ(got.size(), upload.size() + 1);
  for (std::size_t i = 0; i < upload.size(); ++i) EXPECT_EQ(got[i], upload[i]) << "message " << i;
  EXPECT_EQ(got.back(), note);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
