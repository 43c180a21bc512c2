/*
 * Expands a comma-separated list of slot numbers and ranges into the numbers as sent. ReadSlotList
 * splits the text at commas and each part at its hyphen, has ReadUserNumber turn both ends into
 * user numbers, and walks the range between them. The first part that cannot be read ends the call
 * with an error.
 */
#include "core/slot_list.h"

#include <algorithm>

namespace mwsyx {
namespace {

// Empty pieces are kept: "a,,b" gives three parts and an empty text gives one. The result
// therefore has at least one element, which front() and back() below rely on.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

base::Result<std::vector<int>> ReadSlotList(const std::string& text, const std::string& option,
                                            SlotKind kind, mw::Model model) {
  const mw::ModelTraits& t = mw::TraitsOf(model);
  const mw::SlotRange& slots = kind == SlotKind::Wave ? t.user_waves : t.user_tables;
  std::vector<int> out;
  for (const std::string& part : Split(text, ',')) {
    const std::vector<std::string> ends = Split(part, '-');
    if (part.empty() || ends.size() > 2) {
      return base::Error{base::Code::kBadInput, option + " " + text + ": '" + part +
                                                    "' is neither a number nor a range such as " +
                                                    std::to_string(slots.first) + "-" +
                                                    std::to_string(slots.first + 9)};
    }
    // A single number is its own range, since front() and back() are then the same piece. In "-5"
    // the first piece is empty, and ReadUserNumber refuses it.
    base::Result<int> first = ReadUserNumber(ends.front(), option, kind, model);
    if (!first) return first.error();
    base::Result<int> last = ReadUserNumber(ends.back(), option, kind, model);
    if (!last) return last.error();
    if (*last < *first) {
      return base::Error{base::Code::kBadInput, option + " " + part +
                                                    ": the range runs backwards; write the lower "
                                                    "number first"};
    }
    for (int user = *first; user <= *last; ++user) {
      const int sent = slots.first + user - 1;
      // The search keeps the first mention of a slot and its place in the order. With slots from
      // 1000, "u2,u1-u3" gives 1001, 1000, 1002.
      if (std::find(out.begin(), out.end(), sent) == out.end()) out.push_back(sent);
    }
  }
  return out;
}

}  // namespace mwsyx
