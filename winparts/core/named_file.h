// A file a program writes or reads as a whole: its name in the working
// folder and its content, one SysEx message.
#pragma once

#include <string>

#include "sendwt/sysex.h"

namespace winparts {

struct NamedFile {
  std::string name;
  mw::Message bytes;
};

}  // namespace winparts
