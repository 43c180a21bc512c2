// Whether the bytes read from the start of an upload file are one whole,
// sound message of the model and kind the upload expects. Stored files are
// checked before anything is sent: a dump written for the other model would
// go out cut, and one with a wrong checksum would be dropped by the
// instrument without a word.
#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"

#include "sendwt/sysex_reader.h"

namespace winparts {

// Why `bytes` are not one whole `kind` of `model`, as a phrase that follows
// the file's name ("holds a Microwave message, not a Microwave II one"), as
// the error's text.
base::Result<> UploadProblem(std::span<const std::uint8_t> bytes, mw::Model model,
                             mw::MessageKind kind);

}  // namespace winparts
