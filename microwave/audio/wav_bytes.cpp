/*
 * Builds a mono float WAV file in memory by giving libsndfile a set of callbacks over a growing
 * byte vector. FloatWavBytes opens the virtual file, adds the caller's chunks, writes the samples
 * and closes it, and only then patches the finished bytes with WidenFmtChunk. The callbacks share
 * one MemoryFile through the user pointer, so it must outlive the handle.
 */
#include "wav_bytes.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace audio {
namespace {

// libsndfile writes into memory through these.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t Length(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t base = whence == SEEK_CUR   ? f->position
                          : whence == SEEK_END ? static_cast<sf_count_t>(f->bytes.size())
                                               : 0;
  f->position = std::max<sf_count_t>(0, base + offset);
  return f->position;
}

sf_count_t Read(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  // With 100 bytes and the position at 90, a request for 20 gives 10. A position past the end
  // makes the difference negative, which is clamped to 0.
  const sf_count_t n = std::clamp<sf_count_t>(size - f->position, 0, count);
  std::memcpy(ptr, f->bytes.data() + f->position, static_cast<std::size_t>(n));
  f->position += n;
  return n;
}

sf_count_t Write(const void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto end = static_cast<std::size_t>(f->position + count);
  // Writing inside the existing bytes replaces them, as when the header is written again at the
  // end. The vector grows only past its end, and a gap left by a seek is filled with zeros.
  if (end > f->bytes.size()) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->position, ptr, static_cast<std::size_t>(count));
  f->position += count;
  return count;
}

sf_count_t Tell(void* user) {
  return static_cast<MemoryFile*>(user)->position;
}

struct Closer {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// With a null handle sf_strerror describes the last failed open.
base::Error Failed(const std::string& what, SNDFILE* f) {
  return {base::Code::kSystem,
          "the WAV file could not be made: " + what + " (" + sf_strerror(f) + ")"};
}

// libsndfile writes the 16-byte `fmt ` chunk of integer samples; a format
// other than PCM has the 18-byte one, whose last field (the size of an
// extension) is 0 here. Inserted after the fact, with the RIFF size grown.
base::Result<> WidenFmtChunk(std::vector<std::uint8_t>& wav) {
  // The chunk id is at 12, its size at 16 and its body at 20, so the two new bytes go in at 20 +
  // 16 = 36.
  constexpr std::size_t kFmt = 12, kFmtSize = kFmt + 4, kFmtBody = kFmt + 8, kShortBody = 16;
  auto le32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 |
                                      static_cast<std::uint32_t>(wav[at + 3]) << 24);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) wav[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // The length is tested first so that the reads after it stay inside the vector. A chunk that
  // already has 18 bytes is refused, so this cannot be applied twice.
  if (wav.size() < kFmtBody + kShortBody || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
      std::memcmp(wav.data() + kFmt, "fmt ", 4) != 0 || le32(kFmtSize) != kShortBody) {
    return base::Error{base::Code::kSystem,
                       "the WAV file could not be made: its header is not as expected"};
  }
  const std::array<std::uint8_t, 2> no_extension{0, 0};
  // Everything behind moves by two bytes, an even number, so the later chunks keep the even
  // offsets RIFF asks for.
  wav.insert(wav.begin() + kFmtBody + kShortBody, no_extension.begin(), no_extension.end());
  put32(kFmtSize, kShortBody + no_extension.size());
  put32(4, le32(4) + static_cast<std::uint32_t>(no_extension.size()));
  return {};
}

}  // namespace

base::Result<std::vector<std::uint8_t>> FloatWavBytes(std::span<const float> samples,
                                                      int sample_rate,
                                                      std::span<const WavChunk> chunks) {
  MemoryFile memory;
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  SF_INFO info{};
  info.samplerate = sample_rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  // Declared after `memory` and so destroyed before it: closing on an early return still writes
  // through the callbacks.
  std::unique_ptr<SNDFILE, Closer> file(sf_open_virtual(&io, SFM_WRITE, &info, &memory));
  if (!file) return Failed("opening", nullptr);
  // The PEAK chunk holds the time of writing: without it, the same samples
  // give the same bytes.
  sf_command(file.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  // Chunks go in before any sample is written.
  for (const WavChunk& c : chunks) {
    std::string data = c.data;
    SF_CHUNK_INFO chunk{};
    std::memcpy(chunk.id, c.id.data(), c.id.size());
    chunk.id_size = static_cast<unsigned>(c.id.size());
    chunk.datalen = static_cast<unsigned>(data.size());
    chunk.data = data.data();
    if (sf_set_chunk(file.get(), &chunk) != SF_ERR_NO_ERROR) {
      return Failed("the " + std::string(c.id.data(), c.id.size()) + " chunk", file.get());
    }
  }
  const auto count = static_cast<sf_count_t>(samples.size());
  // With one channel a frame is one sample, so the sample count serves as the frame count.
  if (sf_writef_float(file.get(), samples.data(), count) != count) {
    return Failed("the samples", file.get());
  }
  // This has to come before the widening, because closing rewrites header fields at the offsets
  // libsndfile knows, which the inserted bytes would have shifted.
  file.reset();  // finishes the header
  if (base::Result<> widened = WidenFmtChunk(memory.bytes); !widened) return widened.error();
  return std::move(memory.bytes);
}

}  // namespace audio
