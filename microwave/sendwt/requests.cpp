/*
 * Builds both kinds of request in one function, with the number encoded as in the matching dump,
 * and returns nullopt before building anything if the model has no request layout.
 */
#include "requests.h"

#include "framing.h"

namespace mw {
namespace {

std::optional<Message> Request(Model model, int device, bool wave, int number) {
  const ModelTraits& traits = TraitsOf(model);
  if (!traits.requests) return std::nullopt;
  const RequestLayout& layout = *traits.requests;
  const DumpLayout& dump = wave ? traits.wave_dump : traits.table_dump;
  Message out = framing::Start(model, device, wave ? layout.wave_command : layout.table_command,
                               layout.length);
  framing::AppendNumber(out, dump.number, static_cast<std::uint64_t>(number));
  // A fixed byte from the layout, not a sum over the message as in the dumps.
  out.push_back(layout.checksum);
  framing::Finish(out);
  return out;
}

}  // namespace

std::optional<Message> BuildWaveRequest(Model model, int device, int wave_number) {
  return Request(model, device, true, wave_number);
}

std::optional<Message> BuildTableRequest(Model model, int device, int table_number) {
  return Request(model, device, false, table_number);
}

}  // namespace mw
