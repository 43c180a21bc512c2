// The preview as a destination of the "MidiOut" menu: "Preview (this
// computer)" sends what the window would send to the instrument to the
// preview instrument on the computer's audio output instead (see
// audioout::LivePreview). The window's paths (uploads, Auto Send, the
// audition button, the note bar, OFF!) keep sending through one output;
// this output passes each message to the MIDI port or to the preview,
// whichever the menu chose.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audioout/live_preview.h"
#include "base/result.h"
#include "midiout/output.h"

namespace winparts {

inline constexpr char kPreviewItem[] = "Preview (this computer)";

class PreviewRouting final : public midiout::Output {
 public:
  // `midi` must outlive this object. `clientName` names the program to the
  // audio system.
  PreviewRouting(midiout::Output& midi, std::string clientName);
  ~PreviewRouting() override;

  // Closes the MIDI port and opens the audio output; the error says why
  // there is none. Already previewing: nothing changes.
  base::Result<> StartPreview();
  // Closes the audio output; messages go to the MIDI port again.
  void StopPreview();
  bool Previewing() const { return preview_ != nullptr; }
  // "JACK ..." and the device, while previewing.
  std::string PreviewDescription() const;

  // Where in the table the preview's voices play (0..63), and the optional
  // sweep over the whole table in `seconds` from each note's start. Kept
  // for the next opening as well.
  void SetPosition(double position);
  void SetSweep(std::optional<double> seconds);

  // The preview's notices since the last call (a wave the table names that
  // it does not have, a note with no table selected, ...).
  std::vector<std::string> TakePreviewNotices();

  int PortCount() override;
  std::string PortName(int index) override;
  bool Open(int index) override;
  void Close() override;
  bool IsOpen() const override;
  bool SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
  bool SendSysex(std::span<const std::uint8_t> message) override;
  bool SendSysexAll(std::span<const std::vector<std::uint8_t>> messages) override;
  bool WaitForConnection(std::chrono::milliseconds limit) override;
  void SetSysexPause(std::chrono::milliseconds pause) override;
  // Also notices an audio output the system dropped: it is reported as a
  // lost port, and messages go nowhere until a destination is chosen again.
  void ReportNoticed() override;

 private:
  midiout::Output& midi_;
  std::string clientName_;
  std::unique_ptr<audioout::LivePreview> preview_;
  std::vector<std::string> notices_;
  double position_ = 0;
  std::optional<double> sweep_;
};

}  // namespace winparts
