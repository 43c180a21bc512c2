// What an upload did, as the one line the window shows when it ends, and
// how long an upload will take at least (the pauses between its messages).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace winparts {

enum class UploadEnd {
  Complete,   // every message went
  Failed,     // the output gave up on a message
  Cancelled,  // the user stopped it between two messages
};

struct UploadSummary {
  UploadEnd end = UploadEnd::Complete;
  std::size_t sent = 0;   // whole messages that left
  std::size_t total = 0;  // messages the upload had
  std::size_t bytesSent = 0;
  std::string port;  // as the MidiOut menu names it
  std::chrono::milliseconds took{0};
};

// For example "Sent 63 messages (8,754 bytes) to UM-ONE in 9.4 s"; a failed
// or cancelled upload also says how many messages did not go.
std::string UploadSummaryText(const UploadSummary& summary);

// "8,754": thousands grouped with commas, whatever the locale.
std::string GroupedNumber(std::size_t number);

// The pauses alone: `pause` between each two of `messages`.
std::chrono::milliseconds PauseTime(std::size_t messages, std::chrono::milliseconds pause);

}  // namespace winparts
