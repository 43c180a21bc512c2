/*
 * Formats decoded messages as aligned text rows and sums up a file in one line. MessageHeading and
 * MessageLine both go through Formatted, so the titles and the values share one set of column
 * widths. SummaryLine works on a whole file instead, counting its messages by kind and its
 * problems.
 */
#include "report.h"

#include <array>
#include <cstdio>

namespace mwsyx {
namespace {

// The widths are minimums: shorter text is padded, and longer text pushes the columns after it to
// the right. A minus sign aligns a column to the left.
constexpr const char* kLineFormat = "%8s  %-12s  %-22s  %6s  %-24s  %6s  %s";

std::string Formatted(const char* offset, const char* model, const char* kind, const char* device,
                      const char* number, const char* length, const char* checksum) {
  // snprintf cuts a row off at 255 characters plus the terminator.
  char line[256];
  std::snprintf(line, sizeof line, kLineFormat, offset, model, kind, device, number, length,
                checksum);
  std::string text = line;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Wave 246 with a label reads "246 (User Wave 1)"; a message that carries an instrument index gets
// it appended after a comma.
std::string NumberText(const mw::ReadMessage& m) {
  if (!m.number) return "-";
  std::string text = std::to_string(*m.number);
  if (!m.user_label.empty()) text += " (" + m.user_label + ")";
  if (m.instrument) text += ", instrument " + std::to_string(*m.instrument);
  return text;
}

// The order of the tests matters: a table select has no checksum to judge, and an unknown message
// or one of wrong length gets no verdict, so the checksum flag is read only after both are ruled
// out.
std::string ChecksumText(const mw::ReadMessage& m) {
  if (m.kind == mw::MessageKind::TableSelect) return "none";
  if (m.kind == mw::MessageKind::Unknown || !m.length_valid) return "-";
  if (m.checksum_valid) return "OK";
  for (const mw::ReadProblem& p : m.problems) {
    if (p.kind == mw::ProblemKind::WrongChecksum) {
      return "expected " + p.expected + ", found " + p.found;
    }
  }
  return "-";
}

std::string Plural(std::size_t count, const std::string& one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

std::string MessageHeading() {
  return Formatted("offset", "model", "kind", "device", "number", "length", "checksum");
}

std::string MessageLine(const mw::ReadMessage& m) {
  const std::string offset = std::to_string(m.offset);
  const std::string model = m.model ? mw::TraitsOf(*m.model).name : "-";
  const std::string device = m.device ? std::to_string(*m.device) : "-";
  const std::string length = std::to_string(m.bytes.size());
  // The temporary strings behind these c_str() calls live until the full expression ends, by which
  // time Formatted has copied their text.
  return Formatted(offset.c_str(), model.c_str(), mw::KindName(m.kind), device.c_str(),
                   NumberText(m).c_str(), length.c_str(), ChecksumText(m).c_str());
}

std::string SummaryLine(const syxfiles::ReadFile& file) {
  // This order is the order of the counts in the summary; kinds that do not occur are left out.
  constexpr std::array kinds{mw::MessageKind::ControlDump, mw::MessageKind::WaveDump,
                             mw::MessageKind::TableSelect, mw::MessageKind::Unknown};
  std::string counts;
  for (mw::MessageKind kind : kinds) {
    std::size_t n = 0;
    for (const mw::ReadMessage& m : file.read.messages) n += m.kind == kind ? 1 : 0;
    if (n == 0) continue;
    counts += (counts.empty() ? "" : ", ") + Plural(n, mw::KindName(kind));
  }
  std::string line = file.name + ": " + Plural(file.read.messages.size(), "message");
  if (!counts.empty()) line += " (" + counts + ")";
  const std::size_t problems = file.Problems().size();
  line += problems == 0 ? ", all good" : ", " + Plural(problems, "problem");
  return line;
}

}  // namespace mwsyx
