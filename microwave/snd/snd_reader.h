// Reading a .snd (NeXT/Sun audio) file: a header of big-endian 32-bit
// fields, then the sample data, which ends up as 16-bit mono samples in host
// order, followed by zeros up to the end of the last whole window.
//
// Nothing is ever allocated from a header field alone: the data buffer is
// sized by what the file really holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/file_descriptor.h"
#include "base/result.h"

namespace snd {

inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::uint32_t kUnknownDataSize = 0xFFFFFFFF;  // data runs to the end of the file

struct Header {
  std::array<char, 4> magic{};
  std::uint32_t datalocation = 0;
  std::uint32_t datasize = 0;
  std::uint32_t dataformat = 0;
  std::uint32_t samplingrate = 0;
  std::uint32_t channelcount = 0;
};

// Owns the sample memory. Taken with malloc so that running out of memory
// is an answer, not an abort.
class Samples {
 public:
  Samples() = default;
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;
  Samples(Samples&& other) noexcept;
  Samples& operator=(Samples&& other) noexcept;
  ~Samples();

  std::int16_t* data() { return reinterpret_cast<std::int16_t*>(mem_); }
  const std::int16_t* data() const { return reinterpret_cast<const std::int16_t*>(mem_); }
  std::size_t count() const { return count_; }        // samples of the sound
  std::size_t capacity() const { return capacity_; }  // with the zeroed room after them

 private:
  friend class Reader;
  unsigned char* mem_ = nullptr;
  std::size_t count_ = 0;
  std::size_t capacity_ = 0;
};

class Reader {
 public:
  // Opens `path` and reads its header; refuses a file without the ".snd"
  // signature. Errors name the file.
  base::Result<> Open(const std::string& path);
  // The same for a file the caller has opened as `path`.
  base::Result<> Open(base::FileDescriptor fd, const std::string& path);
  const Header& header() const { return header_; }

  // Whether Measure and ReadFrames can serve this sound: a regular file, or
  // a pipe whose header gives the data size. Such a pipe's data is kept in
  // an unnamed temporary file (made here, in TMPDIR or /tmp), as a pipe may
  // end before its header says and the answer must then be the one a file
  // gets. Otherwise, or when no temporary file can be made, only Load can.
  bool Streamable();

  // Checks that the sound can be decoded (the refusals of Load) and counts
  // its frames, with the warning() of Load. A regular file's data is not
  // read; a pipe's is copied to the temporary file. ReadFrames then reads
  // any part of it.
  base::Result<> Measure();
  bool seekable() const { return regular_; }
  std::uint64_t frames() const { return frames_; }  // after Measure

  // Decodes `count` frames from frame `first` on into mono samples, as Load
  // does; frames past the end of the sound read as 0.
  base::Result<> ReadFrames(std::uint64_t first, std::size_t count, std::int16_t* out);

  // Loads the sample data as mono 16-bit samples, with zeros after them up
  // to a whole number of `window`-sample windows (at least one). Refuses
  // encodings it cannot decode, no channels, an unusable sample rate and
  // data that would start past the end of the file. Data shorter than the
  // header says is loaded as far as it goes, with a warning(). Samples that
  // do not fit in memory are a base::Code::kOutOfMemory error.
  base::Result<Samples> Load(std::size_t window);

  const std::string& warning() const { return warning_; }

 private:
  base::Error Refuse(const std::string& why) const;
  base::Result<> CheckFormat() const;
  std::string ShortWarning(std::uint64_t present) const;
  base::Result<> SkipTo(std::uint64_t offset);
  base::Result<> KeepPipedData();

  std::string path_;
  base::FileDescriptor fd_;
  bool regular_ = false;
  std::uint64_t file_size_ = 0;  // regular files only
  std::uint64_t position_ = 0;
  base::FileDescriptor kept_;  // a pipe's sample data, once Streamable
  std::uint64_t data_at_ = 0;  // where the sample data starts in fd_
  Header header_;
  std::string warning_;
  std::uint64_t frames_ = 0;
  std::vector<unsigned char> chunk_;  // ReadFrames of encodings decoded by the sample
};

}  // namespace snd
