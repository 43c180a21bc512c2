/*
 * Reads the header of a .snd file, checks it and turns the sample data into 16-bit mono, from a
 * regular file or a pipe. After Open there are two routes: Load brings the whole sound into memory
 * in one pass, while Streamable, Measure and ReadFrames, called in that order, decode any range on
 * demand. The second route reads at offsets, so a pipe's data is first copied to a temporary file.
 * Both routes pass through CheckFormat before dividing by the frame size, and both set a warning
 * when the header announces more data than is present.
 */
#include "snd_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/big_endian.h"
#include "sample_decode.h"
#include "short_sound.h"

namespace snd {
namespace {

constexpr std::array<char, 4> kMagic = {'.', 's', 'n', 'd'};
constexpr std::size_t kChunk = 1 << 20;  // growth step when the size is not known
constexpr std::uint32_t kMaxSamplingRate = 0x7FFFFFFF;

using base::Big32;
using base::Code;
using base::Error;
using base::Result;

// A malloc'ed byte buffer that can grow; growth failing is reported.
struct Bytes {
  unsigned char* data = nullptr;
  std::size_t size = 0;
  std::size_t capacity = 0;

  Bytes() = default;
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;
  ~Bytes() { std::free(data); }

  // Grows to at least n bytes, keeping the contents, and never shrinks. When realloc fails the old
  // block stays valid and owned, so the destructor still frees it.
  bool Reserve(std::size_t n) {
    if (n <= capacity) return true;
    void* p = std::realloc(data, n);
    if (p == nullptr) return false;
    data = static_cast<unsigned char*>(p);
    capacity = n;
    return true;
  }
  unsigned char* Release() { return std::exchange(data, nullptr); }
};

// Must name the encodings for which BytesPerSample gives a size, as CheckFormat refuses by that
// and shows this list.
std::string EncodingList() {
  return "1 (8-bit mu-law), 2 (8-bit linear), 3 (16-bit linear), 4 (24-bit linear), "
         "5 (32-bit linear), 6 (32-bit float) and 7 (64-bit float)";
}

}  // namespace

Samples::Samples(Samples&& other) noexcept
    : mem_(std::exchange(other.mem_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

Samples& Samples::operator=(Samples&& other) noexcept {
  // A self-move would otherwise free the block and go on holding the dangling pointer.
  if (this != &other) {
    std::free(mem_);
    mem_ = std::exchange(other.mem_, nullptr);
    count_ = std::exchange(other.count_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

Samples::~Samples() {
  std::free(mem_);
}

Error Reader::Refuse(const std::string& why) const {
  return {Code::kBadInput, "'" + path_ + "': " + why};
}

Result<> Reader::Open(const std::string& path) {
  Result<base::FileDescriptor> opened = base::Open(path, O_RDONLY);
  if (!opened) return std::move(opened).error();
  return Open(std::move(*opened), path);
}

Result<> Reader::Open(base::FileDescriptor fd, const std::string& path) {
  path_ = path;
  fd_ = std::move(fd);
  // Zeroed, so that if fstat fails the file counts as neither regular nor a directory and is read
  // like a pipe.
  struct stat st {};
  if (::fstat(fd_.get(), &st) == 0 && S_ISREG(st.st_mode)) {
    regular_ = true;
    file_size_ = static_cast<std::uint64_t>(st.st_size);
  }
  if (S_ISDIR(st.st_mode)) return Refuse("is a directory, not a sound file");

  unsigned char raw[kHeaderSize];
  const Result<std::size_t> got = base::ReadFully(fd_.get(), raw);
  if (!got) return got.error().Within("'" + path_ + "': cannot read the header");
  position_ = *got;
  if (*got < kHeaderSize) {
    return Refuse("too short for a .snd header (" + std::to_string(*got) + " bytes, " +
                  std::to_string(kHeaderSize) + " needed)");
  }
  std::memcpy(header_.magic.data(), raw, 4);
  header_.datalocation = Big32(raw + 4);
  header_.datasize = Big32(raw + 8);
  header_.dataformat = Big32(raw + 12);
  header_.samplingrate = Big32(raw + 16);
  header_.channelcount = Big32(raw + 20);
  if (header_.magic != kMagic) return Refuse("not a .snd file (it does not start with \".snd\")");
  return {};
}

Result<> Reader::SkipTo(std::uint64_t offset) {
  const std::string past_end = "the sample data should start at byte " + std::to_string(offset) +
                               ", past the end of the file";
  if (regular_) {
    // lseek accepts an offset past the end, so it is refused here; Load also relies on position_
    // <= file_size_ when it subtracts them.
    if (offset > file_size_) {
      return Refuse(past_end + " (" + std::to_string(file_size_) + " bytes)");
    }
    if (::lseek(fd_.get(), static_cast<off_t>(offset), SEEK_SET) < 0) {
      return base::SystemError(errno, "'" + path_ + "': cannot seek to the sample data");
    }
    position_ = offset;
    return {};
  }
  // A pipe or device cannot seek: read up to the data instead.
  unsigned char scratch[4096];
  while (position_ < offset) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(sizeof scratch, offset - position_));
    const Result<std::size_t> n = base::ReadFully(fd_.get(), std::span(scratch, want));
    if (!n) return n.error().Within("'" + path_ + "': cannot read");
    position_ += *n;
    if (*n < want) return Refuse(past_end + " (" + std::to_string(position_) + " bytes)");
  }
  return {};
}

bool Reader::Streamable() {
  if (regular_) return true;
  if (header_.datasize == kUnknownDataSize) return false;
  const char* env = std::getenv("TMPDIR");
  const std::string dir = env != nullptr && *env != '\0' ? env : "/tmp";
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {  // a file system without unnamed files
    std::string name = dir + "/snd-XXXXXX";
    // mkostemp fills in the X's within name itself. Unlinking at once leaves the file reachable
    // only through its descriptor, so it disappears when that is closed.
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) return false;
  kept_ = base::FileDescriptor(fd);
  return true;
}

// The data as far as the header says, or to the end of the pipe if that
// comes first; afterwards the reader reads the copy as a file.
Result<> Reader::KeepPipedData() {
  if (Result<> at_data = SkipTo(header_.datalocation); !at_data) return at_data;
  chunk_.resize(kChunk);
  std::uint64_t kept = 0;
  for (;;) {
    const auto want = static_cast<std::size_t>(
        std::min<std::uint64_t>(kChunk, std::uint64_t{header_.datasize} - kept));
    const Result<std::size_t> n = base::ReadFully(fd_.get(), std::span(chunk_.data(), want));
    if (!n) return n.error().Within("'" + path_ + "': cannot read the sample data");
    if (Result<> put = base::WriteFully(kept_.get(), std::span(chunk_.data(), *n)); !put) {
      return put.error().Within("'" + path_ + "': cannot keep its sample data in a temporary file");
    }
    kept += *n;
    if (*n < want || kept == header_.datasize) break;
  }
  // From here the copy stands in for the original. It holds the sample data alone, hence data_at_
  // 0, while file_size_ still counts the bytes before the data so that Measure's subtraction
  // yields what was kept: with data at 28 and 1000 bytes kept, 1028 - 28 = 1000.
  fd_ = std::move(kept_);
  regular_ = true;
  data_at_ = 0;
  file_size_ = header_.datalocation + kept;
  return {};
}

// Must pass before anything divides by the frame size, which an unknown encoding or a channel
// count of 0 would make 0. The upper bound on channels keeps a frame of 8-byte samples below 2^34
// bytes.
Result<> Reader::CheckFormat() const {
  const Header& h = header_;
  if (BytesPerSample(h.dataformat) == 0) {
    return Refuse("sample encoding " + std::to_string(h.dataformat) +
                  " is not supported; supported are " + EncodingList());
  }
  if (h.channelcount == 0 || h.channelcount > 0x7FFFFFFF) {
    return Refuse("channel count " + std::to_string(h.channelcount) +
                  " is not a number of channels");
  }
  if (h.samplingrate == 0 || h.samplingrate > kMaxSamplingRate) {
    return Refuse("sample rate " + std::to_string(h.samplingrate) +
                  " Hz is not a usable sample rate");
  }
  return {};
}

// `present` is in bytes, and both counts drop a partial frame: with 4-byte frames, 4000 bytes
// announced and 1002 present are reported as 1000 and 250 frames.
std::string Reader::ShortWarning(std::uint64_t present) const {
  const std::uint64_t frame_bytes =
      static_cast<std::uint64_t>(BytesPerSample(header_.dataformat)) * header_.channelcount;
  return ShortSoundWarning(path_, header_.datasize / frame_bytes, present / frame_bytes,
                           std::to_string(header_.datasize) + " bytes of sample data announced, " +
                               std::to_string(present) + " bytes present");
}

Result<> Reader::Measure() {
  const Header& h = header_;
  if (Result<> format = CheckFormat(); !format) return format;
  if (kept_.valid()) {
    if (Result<> kept = KeepPipedData(); !kept) return kept;
  } else {
    data_at_ = h.datalocation;
  }
  // Guards the unsigned subtraction below, which would otherwise wrap to a huge size.
  if (h.datalocation > file_size_) {
    return Refuse("the sample data should start at byte " + std::to_string(h.datalocation) +
                  ", past the end of the file (" + std::to_string(file_size_) + " bytes)");
  }
  position_ = h.datalocation;
  const bool to_end = h.datasize == kUnknownDataSize;
  const std::uint64_t present = file_size_ - position_;
  const std::uint64_t bytes = to_end ? present : std::min<std::uint64_t>(h.datasize, present);
  if (!to_end && bytes < h.datasize) warning_ = ShortWarning(bytes);
  const std::uint64_t frame_bytes =
      static_cast<std::uint64_t>(BytesPerSample(h.dataformat)) * h.channelcount;
  // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames.
  frames_ = bytes / frame_bytes;
  return {};
}

// Each call works out its own file offset, so ranges may be asked for in any order. Measure must
// come first, as frames_ is 0 until then and everything would read as zeros. `out` needs room for
// `count` samples.
Result<> Reader::ReadFrames(std::uint64_t first, std::size_t count, std::int16_t* out) {
  const Header& h = header_;
  const auto sample_bytes = static_cast<std::uint64_t>(BytesPerSample(h.dataformat));
  const std::uint64_t frame_bytes = sample_bytes * h.channelcount;
  // With 100 frames, first 90 and count 20 give 10 to read; the other 10 are zeroed at the end. A
  // `first` past the end gives 0 rather than a wrapped difference.
  const std::uint64_t have = first < frames_ ? std::min<std::uint64_t>(count, frames_ - first) : 0;
  std::uint64_t offset = data_at_ + first * frame_bytes;
  const std::uint64_t end = offset + have * frame_bytes;
  auto read_at = [&](unsigned char* into, std::size_t size) -> Result<> {
    const Result<std::size_t> n = base::ReadFullyAt(fd_.get(), std::span(into, size), offset);
    if (!n) return n.error().Within("'" + path_ + "': cannot read the sample data");
    if (*n < size) {
      return Refuse("the file ended at byte " + std::to_string(offset + *n) +
                    " while its sample data was read (it was changed meanwhile)");
    }
    offset += size;
    return {};
  };

  if (h.dataformat == kLinear16 && h.channelcount == 1) {
    // Straight into place, then into host order.
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    if (Result<> got = read_at(bytes, static_cast<std::size_t>(have) * 2); !got) return got;
    // Both bytes of a sample are read before out[n] overwrites them, so no second buffer is
    // needed.
    for (std::size_t n = 0; n < have; ++n) {
      out[n] = static_cast<std::int16_t>(base::Big16(bytes + 2 * n));
    }
  } else {
    // A frame may be wider than a chunk: channel sums carry over.
    const std::size_t chunk = static_cast<std::size_t>(kChunk / sample_bytes * sample_bytes);
    // The chunk is a whole number of samples, so none is split between two reads: for 24-bit
    // samples 1048576 bytes become 1048575, which is 349525 samples of 3 bytes.
    chunk_.resize(chunk);
    std::int64_t sum = 0;
    std::uint32_t channel = 0;
    std::size_t frame = 0;
    while (offset < end) {
      const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, end - offset));
      if (Result<> got = read_at(chunk_.data(), size); !got) return got;
      for (std::size_t at = 0; at < size; at += sample_bytes) {
        sum += DecodeSample(h.dataformat, chunk_.data() + at);
        if (++channel == h.channelcount) {
          out[frame++] = h.channelcount == 1 ? static_cast<std::int16_t>(sum)
                                             : RoundedMean(sum, h.channelcount);
          sum = 0;
          channel = 0;
        }
      }
    }
  }
  std::fill(out + have, out + count, std::int16_t{0});
  return {};
}

// Reads forward only once it is at the data, so a pipe of unknown length works too. `window` must
// be above 0, since the capacity is worked out by dividing by it.
Result<Samples> Reader::Load(std::size_t window) {
  const Error no_memory{Code::kOutOfMemory, "'" + path_ + "': not enough memory to load sample."};
  const Header& h = header_;
  if (Result<> format = CheckFormat(); !format) return format.error();
  const int sample_bytes = BytesPerSample(h.dataformat);
  if (Result<> at_data = SkipTo(h.datalocation); !at_data) return std::move(at_data).error();

  // How much to read: what the header says, but never more than the file has.
  const bool to_end = h.datasize == kUnknownDataSize;
  std::uint64_t limit = to_end ? UINT64_MAX : h.datasize;
  if (regular_) limit = std::min(limit, file_size_ - position_);

  // 16-bit mono is swapped in place, chunk by chunk while it is still in the
  // cache, so a long sound is held only once.
  const bool in_place = h.dataformat == kLinear16 && h.channelcount == 1;
  // Bytes already swapped. A read may end in the middle of a sample: after 5 bytes 4 are swapped,
  // and the fifth waits for its partner from the next read.
  std::size_t swapped = 0;
  auto swap_read_samples = [&](unsigned char* data, std::size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
      for (; swapped + 2 <= size; swapped += 2) {
        std::uint16_t v;
        std::memcpy(&v, data + swapped, sizeof v);
        v = static_cast<std::uint16_t>((v >> 8) | (v << 8));
        std::memcpy(data + swapped, &v, sizeof v);
      }
    }
  };

  Bytes raw;
  // A regular file's size is known, so its buffer is big enough at once. A pipe starts with at
  // most 1 MiB whatever the header announces, and its buffer grows only as bytes arrive.
  const std::size_t first =
      static_cast<std::size_t>(regular_ ? limit : std::min<std::uint64_t>(limit, kChunk));
  if (!raw.Reserve(std::max<std::size_t>(first, 1))) return no_memory;
  for (;;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(
        {raw.capacity - raw.size, limit - raw.size, std::uint64_t{kChunk}}));
    const Result<std::size_t> n = base::ReadFully(fd_.get(), std::span(raw.data + raw.size, want));
    if (!n) return n.error().Within("'" + path_ + "': cannot read the sample data");
    raw.size += *n;
    if (in_place) swap_read_samples(raw.data, raw.size);
    if (*n < want || raw.size == limit) break;
    // Only a pipe gets here. Doubling keeps the number of reallocations, and the copying they may
    // cause, small: 1 MiB, 2 MiB, 4 MiB.
    if (raw.size == raw.capacity && !raw.Reserve(raw.capacity + std::max(raw.capacity, kChunk))) {
      return no_memory;
    }
  }
  if (!to_end && raw.size < h.datasize) warning_ = ShortWarning(raw.size);

  const std::size_t frame_bytes = static_cast<std::size_t>(sample_bytes) * h.channelcount;
  const std::size_t frames = raw.size / frame_bytes;
  // Rounds up to whole windows: 1000 frames and a window of 256 give (1000 + 255) / 256 = 4
  // windows, so room for 1024 samples. A sound without frames still gets one window of zeros.
  const std::size_t windows = std::max<std::size_t>(1, (frames + window - 1) / window);
  const std::size_t capacity = windows * window;
  const std::size_t capacity_bytes = capacity * sizeof(std::int16_t);

  Samples result;
  if (in_place) {
    // The read buffer itself becomes the result, grown where needed to make room for the zeros.
    if (!raw.Reserve(capacity_bytes)) return no_memory;
    result.mem_ = raw.Release();
  } else {
    result.mem_ = static_cast<unsigned char*>(std::malloc(capacity_bytes));
    if (result.mem_ == nullptr) return no_memory;
    DecodeFrames(h.dataformat, h.channelcount, raw.data, frames, result.data());
  }
  // Starting from the frame count rather than raw.size also clears an odd last byte that was read
  // in place: 5 bytes make 2 samples, and zeroing begins at byte 4.
  std::memset(result.mem_ + frames * sizeof(std::int16_t), 0,
              capacity_bytes - frames * sizeof(std::int16_t));
  result.count_ = frames;
  result.capacity_ = capacity;
  return result;
}

}  // namespace snd
