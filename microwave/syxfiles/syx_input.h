// The messages of every file named on the command line, read once and kept
// with the bytes they point into.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "sendwt/sysex_reader.h"
#include "syx_sources.h"

namespace syxfiles {

struct ReadFile {
  SyxFile file;
  mw::SysexRead read;  // points into file.bytes

  // Everything wrong with the file, in byte order, each naming the file:
  // "waves.syx: byte 137: checksum: expected 0x15, found 0x6F". An empty
  // file, or one with no message at all, has one problem of its own.
  std::vector<std::string> Problems() const;
  bool ok() const { return Problems().empty(); }
};

// One message and the file it came from.
struct Located {
  const ReadFile* file;
  const mw::ReadMessage* message;

  // "waves.syx: byte 264: " + what.
  std::string Where(const std::string& what) const;
};

struct Input {
  std::vector<std::unique_ptr<ReadFile>> files;  // stable addresses for Located
  std::vector<base::Error> unreadable;           // paths that could not be read at all

  bool ok() const;
  std::vector<Located> Messages() const;  // every message of every file, in order
};

Input ReadInput(const std::vector<std::string>& paths);

}  // namespace syxfiles
