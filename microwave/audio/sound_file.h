// Any sound file libsndfile reads (WAV, AIFF, FLAC, Ogg, ...), recognised by
// its content, read as 16-bit mono frames the way the .snd reader decodes
// them: integer samples keep their top 16 bits, floating-point samples are
// scaled by 32768 and rounded, and the channels of a frame are averaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_descriptor.h"
#include "base/result.h"

namespace audio {

class SoundFile {
 public:
  // Opens `path`; refuses a file libsndfile does not recognise, one without
  // channels or frames it can count, and a sample rate of 0. Errors name
  // the file.
  static base::Result<SoundFile> Open(const std::string& path);
  // The same for a file the caller has opened as `path`.
  static base::Result<SoundFile> Open(base::FileDescriptor fd, const std::string& path);

  SoundFile(SoundFile&&) noexcept;
  SoundFile& operator=(SoundFile&&) noexcept;
  ~SoundFile();

  std::uint32_t sample_rate() const { return sample_rate_; }
  int channels() const { return channels_; }
  std::uint64_t frames() const { return frames_; }
  // "WAV (Microsoft), Signed 16 bit PCM" and the like.
  const std::string& format() const { return format_; }
  // The encoding alone: "Signed 16 bit PCM".
  const std::string& format_subtype() const { return subtype_; }
  bool is_wav() const { return wav_; }
  // Set when the file holds fewer frames than its header promises; frames()
  // is then what it holds.
  const std::string& warning() const { return warning_; }
  bool is_unsigned_8_bit() const { return unsigned_8_bit_; }

  // Decodes `count` frames from frame `first` on into mono samples; frames
  // past the end of the sound read as 0.
  base::Result<> ReadFrames(std::uint64_t first, std::size_t count, std::int16_t* out);

  // The whole sound as mono values of full scale 1.0, for the cycle import.
  base::Result<std::vector<float>> ReadAllMono();

  // The first `limit` bytes of the file's chunk named `id` (four
  // characters, such as "clm " in a WAV wavetable); nullopt without one.
  std::optional<std::string> ChunkData(const std::string& id, std::size_t limit);

 private:
  struct Handle;
  SoundFile() = default;
  base::Error Refuse(const std::string& why) const;

  std::unique_ptr<Handle> handle_;
  std::string path_;
  std::uint32_t sample_rate_ = 0;
  int channels_ = 0;
  std::uint64_t frames_ = 0;
  bool floating_ = false;  // decoded through doubles rather than integers
  std::string format_;
  std::string subtype_;
  bool wav_ = false;
  bool unsigned_8_bit_ = false;
  std::string warning_;
  std::vector<int> ints_;
  std::vector<double> doubles_;
};

// True when the first bytes of the file open as `fd` are the .snd signature,
// which the project's own reader takes; false for anything else, unreadable
// included. The file's position does not move.
bool StartsAsSnd(int fd);

}  // namespace audio
