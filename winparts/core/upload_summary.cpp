/*
 * Turns the counts of an upload into one line of text and works out the time its pauses take. The
 * small formatters supply the pieces, and UploadSummaryText arranges them by how the upload ended.
 */
#include "upload_summary.h"

#include <cstdio>

namespace winparts {
namespace {

std::string Messages(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " message" : " messages");
}

std::string Seconds(std::chrono::milliseconds took) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(took.count()) / 1000.0);
  return text;
}

}  // namespace

std::string GroupedNumber(std::size_t number) {
  std::string digits = std::to_string(number);
  // Works from the right, so an inserted comma does not shift the places still to come: 1234567
  // becomes 1234,567 and then 1,234,567. The index is signed because it drops below zero for short
  // numbers.
  for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

std::string UploadSummaryText(const UploadSummary& s) {
  const std::string bytes =
      " (" + GroupedNumber(s.bytesSent) + (s.bytesSent == 1 ? " byte)" : " bytes)");
  const std::string where = " to " + s.port + " in " + Seconds(s.took);
  // The counts are unsigned, so a plain subtraction would wrap to a huge number if `sent` exceeded
  // `total`.
  const std::size_t missing = s.total > s.sent ? s.total - s.sent : 0;
  switch (s.end) {
    case UploadEnd::Complete:
      return "Sent " + Messages(s.sent) + bytes + where;
    case UploadEnd::Failed:
      return "Sent " + std::to_string(s.sent) + " of " + Messages(s.total) + bytes + where + "; " +
             std::to_string(missing) + " not sent";
    case UploadEnd::Cancelled:
      return "Cancelled after " + std::to_string(s.sent) + " of " + Messages(s.total) + bytes +
             where + "; " + std::to_string(missing) + " not sent";
  }
  return {};
}

std::chrono::milliseconds PauseTime(std::size_t messages, std::chrono::milliseconds pause) {
  // There is one pause fewer than messages: 63 messages at 100 ms take 6200 ms. Without this test,
  // zero messages would wrap around in the subtraction.
  if (messages < 2) return std::chrono::milliseconds{0};
  return pause * static_cast<std::chrono::milliseconds::rep>(messages - 1);
}

}  // namespace winparts
