/*
 * Runs a fixed row of checks over the bytes and returns the first that fails: header, model,
 * length, closing F7, kind, checksum. The order matters, as each check relies on those before it
 * and the earliest failure explains the most: a dump for the other model is reported as that, not
 * as one of the wrong length. Success is an empty result.
 */
#include "upload_check.h"

#include <algorithm>
#include <string>
#include <utility>

namespace winparts {
namespace {

base::Error Bad(std::string text) {
  return {base::Code::kBadInput, std::move(text)};
}

std::string WithArticle(const char* noun) {
  const char first = noun[0];
  const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
  return (vowel ? "an " : "a ") + std::string(noun);
}

}  // namespace

base::Result<> UploadProblem(std::span<const std::uint8_t> bytes, mw::Model model,
                             mw::MessageKind kind) {
  const std::size_t n = bytes.size();
  const mw::SysexRead read = mw::ReadSysex(bytes);
  // Points into `read`, which therefore has to live as long as `first` is used.
  const mw::ReadMessage* first = read.messages.empty() ? nullptr : &read.messages.front();
  if (n <= mw::kCommandOffset || first == nullptr || first->offset != 0 ||
      first->bytes.size() <= 1 || first->bytes[1] != mw::kManufacturerId) {
    return Bad("does not start with a Waldorf SysEx header");
  }
  const std::span<const std::uint8_t> message = first->bytes;
  const char* name = mw::TraitsOf(model).name;
  const auto found_model = message.size() > mw::kModelOffset
                               ? mw::ModelWithByte(message[mw::kModelOffset])
                               : std::nullopt;
  // An empty optional is unequal to any model, so an unknown model byte, or a message too short to
  // have one, ends here as "foreign".
  if (found_model != model) {
    return Bad("holds a " + std::string(found_model ? mw::TraitsOf(*found_model).name : "foreign") +
               " message, not a " + name + " one");
  }
  // The first status byte after F0 ends the message; it must be F7, last.
  const bool ended = message.back() == mw::kSysexEnd;
  const std::size_t status_at = ended ? message.size() - 1 : message.size();
  const std::string whole =
      "is not one whole " + std::string(name) + " message of " + std::to_string(n) + " bytes";
  // With n = 140, an F7 at index 139 passes, since 139 + 1 is not below 140. An F7 at index 99
  // fails: bytes follow the end of the message. A message that runs to the end without F7 gets
  // past this test and fails at the next.
  if (status_at + 1 < n) {
    return Bad(whole + " (byte " + std::to_string(status_at) + " is not a data byte)");
  }
  if (!ended) return Bad(whole + " (it does not end there with F7)");
  if (first->kind != kind) {
    return Bad("holds " + WithArticle(mw::KindName(first->kind)) + ", not " +
               WithArticle(mw::KindName(kind)));
  }
  // Of the problems the reader lists, only a wrong checksum is looked for here.
  const auto wrong_sum = std::find_if(
      first->problems.begin(), first->problems.end(),
      [](const mw::ReadProblem& p) { return p.kind == mw::ProblemKind::WrongChecksum; });
  if (wrong_sum != first->problems.end()) {
    return Bad("has a wrong checksum, so the instrument would ignore it (byte " +
               std::to_string(wrong_sum->offset) + " holds " + wrong_sum->found +
               ", the sum gives " + wrong_sum->expected + ")");
  }
  return {};
}

}  // namespace winparts
