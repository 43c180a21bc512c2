/*
 * Sends each message to one of two places, and whether preview_ is set decides which: the live
 * preview if there is one, otherwise the MIDI output. StartPreview closes the port and Open stops
 * the preview, so the two are not open together. Position, sweep and uncollected notices are kept
 * here and so outlive a single preview. A lost audio output is noticed only when ReportNoticed is
 * called.
 */
#include "preview_destination.h"

#include <utility>

namespace winparts {

PreviewRouting::PreviewRouting(midiout::Output& midi, std::string clientName)
    : midi_(midi), clientName_(std::move(clientName)) {
  // Port errors are passed on as this output's own. The handler captures this object while midi_
  // outlives it, so the destructor must take it out again.
  midi_.SetErrorHandler([this](const midiout::OutputError& e) { Report(e.code, e.text); });
}

PreviewRouting::~PreviewRouting() {
  midi_.SetErrorHandler(nullptr);
}

// The port is closed before the audio output is tried, so after an error neither destination is
// open.
base::Result<> PreviewRouting::StartPreview() {
  midi_.Close();
  if (preview_) return {};
  base::Result<std::unique_ptr<audioout::LivePreview>> opened =
      audioout::LivePreview::Open(clientName_);
  if (!opened) return opened.error();
  preview_ = std::move(*opened);
  // A new preview knows nothing of earlier settings, so the kept ones are handed over before it is
  // used.
  preview_->SetPosition(position_);
  preview_->SetSweep(sweep_);
  return {};
}

void PreviewRouting::StopPreview() {
  if (!preview_) return;
  // Whatever the preview still has to say is said before it goes.
  for (std::string& notice : preview_->TakeNotices()) notices_.push_back(std::move(notice));
  preview_.reset();
}

std::string PreviewRouting::PreviewDescription() const {
  return preview_ ? preview_->Description() : std::string();
}

void PreviewRouting::SetPosition(double position) {
  position_ = position;
  if (preview_) preview_->SetPosition(position);
}

void PreviewRouting::SetSweep(std::optional<double> seconds) {
  sweep_ = seconds;
  if (preview_) preview_->SetSweep(seconds);
}

std::vector<std::string> PreviewRouting::TakePreviewNotices() {
  if (preview_) {
    for (std::string& notice : preview_->TakeNotices()) notices_.push_back(std::move(notice));
  }
  // Notices saved from a stopped preview come before those of the running one. The exchange
  // empties the list, so each is handed out once.
  return std::exchange(notices_, {});
}

int PreviewRouting::PortCount() {
  return midi_.PortCount();
}

std::string PreviewRouting::PortName(int index) {
  return midi_.PortName(index);
}

bool PreviewRouting::Open(int index) {
  StopPreview();
  return midi_.Open(index);
}

void PreviewRouting::Close() {
  StopPreview();
  midi_.Close();
}

bool PreviewRouting::IsOpen() const {
  return preview_ != nullptr || midi_.IsOpen();
}

bool PreviewRouting::SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  if (!preview_) return midi_.SendShort(status, data1, data2);
  // The true returned here means only that the message was handed to the preview.
  preview_->TakeShort(status, data1, data2);
  return true;
}

bool PreviewRouting::SendSysex(std::span<const std::uint8_t> message) {
  if (!preview_) return midi_.SendSysex(message);
  preview_->TakeSysex(message);
  return true;
}

bool PreviewRouting::SendSysexAll(std::span<const std::vector<std::uint8_t>> messages) {
  if (!preview_) return midi_.SendSysexAll(messages);
  for (const std::vector<std::uint8_t>& m : messages) preview_->TakeSysex(m);
  return true;
}

bool PreviewRouting::WaitForConnection(std::chrono::milliseconds limit) {
  // The preview listens from the moment it opens.
  return preview_ != nullptr || midi_.WaitForConnection(limit);
}

void PreviewRouting::SetSysexPause(std::chrono::milliseconds pause) {
  // The pause concerns the port alone; SendSysexAll gives the preview its messages one after
  // another without waiting.
  midi_.SetSysexPause(pause);
}

void PreviewRouting::ReportNoticed() {
  midi_.ReportNoticed();
  // Goes on only when a preview exists but has stopped playing.
  if (!preview_ || preview_->Playing()) return;
  std::string why;
  // Collected before the reset, which destroys their source. Two notices "a" and "b" are joined as
  // "a b".
  for (const std::string& notice : preview_->TakeNotices()) {
    why += (why.empty() ? "" : " ") + notice;
  }
  // Dropped before reporting, so an error handler that asks already finds the preview gone and may
  // choose a new destination.
  preview_.reset();
  Report(midiout::kPortLost, std::string(kPreviewItem) + ": the audio output was lost. " + why);
}

}  // namespace winparts
