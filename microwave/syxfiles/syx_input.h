// The messages of every file named on the command line, each file read once
// in bounded pieces: a message is held, a run of bytes that belongs to no
// message is only counted, and a file that does not look like SysEx at all
// is given up early.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "sendwt/sysex_reader.h"
#include "syx_sources.h"

namespace syxfiles {

// A file whose first kLooksLikeSysexWithin bytes hold no start of a message
// for either model is not read further.
inline constexpr std::size_t kLooksLikeSysexWithin = 4096;
// Far beyond any bank of the instruments; a file with more is read no further.
inline constexpr std::size_t kMaxMessagesPerFile = 65536;

struct ReadFile {
  enum class Stop { No, NotSysex, TooManyMessages };

  std::string name;
  std::uint64_t length = 0;  // bytes read
  mw::SysexRead read;        // each message holds its own bytes
  Stop stopped = Stop::No;   // read no further, for this reason

  // Everything wrong with the file, in byte order, each naming the file:
  // "waves.syx: byte 137: checksum: expected 0x15, found 0x6F". An empty
  // file, or one with no message at all, has one problem of its own; one
  // that does not look like SysEx has that problem alone.
  std::vector<std::string> Problems() const;
  bool ok() const { return Problems().empty(); }
  // What is not wrong but worth knowing: a wave dumped more than once.
  std::vector<std::string> Notes() const;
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

// Files, folders and "-" (standard input), in the order given.
Input ReadInput(const std::vector<std::string>& paths);

// Reads `fd` to its end (or until the file is given up), naming it `name`.
base::Result<std::unique_ptr<ReadFile>> ReadStream(const std::string& name, int fd);

// The same for bytes in memory.
std::unique_ptr<ReadFile> ReadBytes(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace syxfiles
