/*
 * Finds the one MIDI port that a text given by the user means. The ways of reading it are tried
 * from strict to loose: the special value -1, the exact name, the number in the listing, and last
 * a part of the name in any case. The first that fits wins, and the loosest counts only when a
 * single port matches.
 */
#include "port_choice.h"

#include <cstdint>
#include <optional>

#include "base/ascii.h"

namespace mwsyx {
namespace {

// `text` as a number of the listing: digits only, below `count`.
std::optional<int> ListedNumber(const std::string& text, std::size_t count) {
  // Six digits make at most 999999, so the sum below cannot overflow an int. An empty text has to
  // be refused here, or it would come out as port 0.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (static_cast<std::size_t>(number) >= count) return std::nullopt;
  return number;
}

}  // namespace

base::Result<int> ChoosePort(const std::string& wanted, const std::vector<std::string>& ports,
                             const std::string& direction) {
  if (wanted == "-1") return kOwnPort;
  // Names go before numbers, so a port that is itself called \"0\" can still be chosen when it
  // stands third in the list.
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (ports[i] == wanted) return static_cast<int>(i);
  }
  if (const std::optional<int> number = ListedNumber(wanted, ports.size())) return *number;
  const std::string lower = base::AsciiLower(wanted);
  std::vector<int> matches;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    // An empty text is part of every name and would pick the port whenever there is just one,
    // hence the test.
    if (!lower.empty() && base::AsciiLower(ports[i]).find(lower) != std::string::npos) {
      matches.push_back(static_cast<int>(i));
    }
  }
  if (matches.size() == 1) return matches.front();
  if (matches.empty()) {
    // With SIZE_MAX as the count this asks only whether the text looks like a number. For \"7\"
    // with three ports the message then says \"numbered or named\".
    const bool number = ListedNumber(wanted, SIZE_MAX).has_value();
    std::string text = "no MIDI " + direction + " port is " +
                       (number ? "numbered or named" : "named") + " '" + wanted + "'";
    text += ports.empty() ? "; no MIDI " + direction + " port is there at all"
                          : "; 'mwsyx ports" + std::string(direction == "input" ? " --in" : "") +
                                "' lists the " + std::to_string(ports.size()) + " there are";
    return base::Error{base::Code::kBadInput, text};
  }
  std::string text = "'" + wanted + "' is part of several port names:";
  for (int i : matches) text += " '" + ports[static_cast<std::size_t>(i)] + "'";
  return base::Error{base::Code::kBadInput, text + "; give more of the name"};
}

}  // namespace mwsyx
