/*
 * Wraps a libsndfile handle that Open fills in once the file has passed its checks, and that the
 * reading methods then share. Open also compares the frame count in the header with what the file
 * really holds, either by parsing the header again under a pretended file length or by decoding
 * the stream, and keeps a warning when frames are missing. ReadFrames, ReadAllMono and
 * DecodableFrames move the one read position of the handle, so the first two seek before they read
 * and the last rewinds when done.
 */
#include "sound_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "base/file_descriptor.h"
#include "snd/sample_decode.h"
#include "snd/short_sound.h"

namespace audio {
namespace {

// Frames decoded per library call, which bounds the scratch buffers however long the sound is.
constexpr std::size_t kChunkFrames = 4096;

// One query describes either a container or an encoding, so Open masks the format and asks twice.
// The query concerns the library and not an open file, hence the null handle.
std::string FormatName(int format) {
  SF_FORMAT_INFO info{};
  info.format = format;
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) {
    return "format 0x" + std::to_string(format);
  }
  return info.name;
}

// Encodings whose samples libsndfile hands over as real numbers.
bool IsFloating(int subtype) {
  // ReadFrames fetches these as doubles and converts them itself with UnitToSample, instead of
  // shifting down the integers libsndfile would make of them.
  switch (subtype) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
      return true;
    default:
      return false;
  }
}

// libsndfile reading a file through pread while believing it `length`
// bytes long; the file's own position is left alone.
struct ClaimedLength {
  // Borrowed: closing the virtual file does not close it.
  int fd;
  sf_count_t length;
  // The offset libsndfile believes it is at, which may lie past the real end of the file.
  sf_count_t position = 0;
};

sf_count_t ClaimedFileLength(void* data) {
  return static_cast<ClaimedLength*>(data)->length;
}

// Works from the claimed length, so a seek relative to the end lands where a longer file would
// end. Positions before the start are held at 0.
sf_count_t ClaimedSeek(sf_count_t offset, int whence, void* data) {
  auto* c = static_cast<ClaimedLength*>(data);
  const sf_count_t base = whence == SEEK_CUR ? c->position : whence == SEEK_END ? c->length : 0;
  c->position = std::max<sf_count_t>(0, base + offset);
  return c->position;
}

sf_count_t ClaimedRead(void* into, sf_count_t count, void* data) {
  auto* c = static_cast<ClaimedLength*>(data);
  if (count <= 0) return 0;
  const base::Result<std::size_t> n = base::ReadFullyAt(
      c->fd, std::span(static_cast<std::uint8_t*>(into), static_cast<std::size_t>(count)),
      static_cast<std::uint64_t>(c->position));
  // The callback can only report a byte count, so a read error looks like the end of the file to
  // libsndfile.
  if (!n) return 0;
  c->position += static_cast<sf_count_t>(*n);
  return static_cast<sf_count_t>(*n);
}

sf_count_t NoWrite(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t ClaimedTell(void* data) {
  return static_cast<ClaimedLength*>(data)->position;
}

// Opening is enough to have the header parsed, so no sample is decoded here. `claimed` is used by
// the callbacks until sf_close returns and must live that long.
std::optional<sf_count_t> FramesIfLength(int fd, sf_count_t length) {
  SF_VIRTUAL_IO io{ClaimedFileLength, ClaimedSeek, ClaimedRead, NoWrite, ClaimedTell};
  ClaimedLength claimed{fd, length};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &claimed);
  if (file == nullptr) return std::nullopt;
  sf_close(file);
  if (info.frames < 0 || info.frames == SF_COUNT_MAX) return std::nullopt;
  return info.frames;
}

// Formats whose header gives the length of the sample data; libsndfile cuts
// that length to what the file holds, without a word.
bool HeaderGivesLength(int major) {
  switch (major) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_W64:
    case SF_FORMAT_AIFF:
    case SF_FORMAT_CAF:
    case SF_FORMAT_NIST:
    case SF_FORMAT_VOC:
    case SF_FORMAT_SVX:
    case SF_FORMAT_PAF:
    case SF_FORMAT_MAT4:
    case SF_FORMAT_MAT5:
    case SF_FORMAT_AVR:
    case SF_FORMAT_HTK:
      return true;
    default:
      return false;
  }
}

// The frames the header promises: what libsndfile counts when the file seems
// far longer than it is. A count that grows with the file's length (a
// header that leaves the length open) promises nothing.
std::optional<std::uint64_t> PromisedFrames(int fd, sf_count_t file_size) {
  // 64 GiB, far beyond the 4 GiB that a 32-bit length field can express. If a header promises
  // 48000 frames and the file holds 30000, both claims give 48000; if the length is left open, the
  // second claim gives more than the first and the two differ.
  constexpr sf_count_t kMore = sf_count_t{1} << 36;
  const std::optional<sf_count_t> longer = FramesIfLength(fd, file_size + kMore);
  const std::optional<sf_count_t> longest = FramesIfLength(fd, file_size + 2 * kMore);
  // An empty `longest` also differs from a filled `longer`, so both parses must succeed and agree.
  if (!longer || longer != longest) return std::nullopt;
  return static_cast<std::uint64_t>(*longer);
}

// Formats whose codec's stream header gives the frame count: a stream cut
// short shows only when it is decoded.
bool CodecCountsFrames(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_ALAC_16:
    case SF_FORMAT_ALAC_20:
    case SF_FORMAT_ALAC_24:
    case SF_FORMAT_ALAC_32:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
      return true;
    default:
      return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC;
  }
}

// Decodes the whole stream once; the frames that came, then back to the start.
std::uint64_t DecodableFrames(SNDFILE* file, int channels) {
  std::vector<int> chunk(kChunkFrames * static_cast<std::size_t>(channels));
  std::uint64_t frames = 0;
  for (;;) {
    const sf_count_t got = sf_readf_int(file, chunk.data(), static_cast<sf_count_t>(kChunkFrames));
    if (got <= 0) break;
    frames += static_cast<std::uint64_t>(got);
  }
  sf_seek(file, 0, SEEK_SET);
  return frames;
}

}  // namespace

// Keeps the libsndfile type out of the header. Its destructor also closes the file when Open
// refuses it after a successful sf_open_fd; the pointer is still null when that call itself
// failed.
struct SoundFile::Handle {
  SNDFILE* file = nullptr;
  ~Handle() {
    if (file != nullptr) sf_close(file);
  }
};

// These are defaulted here because destroying the unique_ptr needs the complete Handle, which the
// header only declares.
SoundFile::SoundFile(SoundFile&&) noexcept = default;
SoundFile& SoundFile::operator=(SoundFile&&) noexcept = default;
SoundFile::~SoundFile() = default;

base::Error SoundFile::Refuse(const std::string& why) const {
  return {base::Code::kBadInput, "'" + path_ + "': " + why};
}

base::Result<SoundFile> SoundFile::Open(const std::string& path) {
  // Opened by us, so that the reason for a failure is the system's own.
  base::Result<base::FileDescriptor> fd = base::Open(path, O_RDONLY);
  if (!fd) return std::move(fd).error();
  return Open(std::move(*fd), path);
}

base::Result<SoundFile> SoundFile::Open(base::FileDescriptor fd, const std::string& path) {
  SoundFile sound;
  sound.path_ = path;
  SF_INFO info{};
  sound.handle_ = std::make_unique<Handle>();
  sound.handle_->file = sf_open_fd(fd.get(), SFM_READ, &info, SF_TRUE);
  if (sound.handle_->file == nullptr) {
    return sound.Refuse(
        std::string("not a .snd file nor any other sound file that libsndfile reads (WAV, AIFF, "
                    "FLAC, Ogg, ...): ") +
        sf_strerror(nullptr));
  }
  // Released only after the open has succeeded, since two owners would close the descriptor twice.
  // The number stays valid for the checks below as long as `sound` holds the file open.
  const int raw_fd = fd.Release();  // the sound file closes it now
  if (info.channels <= 0) return sound.Refuse("has no channels");
  if (info.samplerate <= 0) {
    return sound.Refuse("sample rate " + std::to_string(info.samplerate) +
                        " Hz is not a usable sample rate");
  }
  // SF_COUNT_MAX is how libsndfile reports an unknown length, for example from a pipe.
  if (!info.seekable || info.frames < 0 || info.frames == SF_COUNT_MAX) {
    return sound.Refuse("its length cannot be known before reading it all (read it from a file)");
  }
  sound.sample_rate_ = static_cast<std::uint32_t>(info.samplerate);
  sound.channels_ = info.channels;
  sound.frames_ = static_cast<std::uint64_t>(info.frames);
  sound.floating_ = IsFloating(info.format & SF_FORMAT_SUBMASK);
  sound.subtype_ = FormatName(info.format & SF_FORMAT_SUBMASK);
  sound.format_ = FormatName(info.format & SF_FORMAT_TYPEMASK) + ", " + sound.subtype_;
  const int major = info.format & SF_FORMAT_TYPEMASK;
  sound.wav_ = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64;
  sound.unsigned_8_bit_ = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8;
  struct stat st {};
  if (HeaderGivesLength(major) && ::fstat(raw_fd, &st) == 0) {
    const std::optional<std::uint64_t> promised = PromisedFrames(raw_fd, st.st_size);
    // Here frames_ is already cut to what the file holds, so it stays as it is: a promise of 48000
    // against 30000 present sets the warning and leaves 30000.
    if (promised && *promised > sound.frames_) {
      sound.warning_ = snd::ShortSoundWarning(path, *promised, sound.frames_);
    }
  } else if (CodecCountsFrames(info.format)) {
    const std::uint64_t decodable = DecodableFrames(sound.handle_->file, info.channels);
    // The other way round from above: frames_ is the promise and `decodable` the truth. It has to
    // be lowered, or ReadFrames would fail on the missing frames instead of giving zeros.
    if (decodable < sound.frames_) {
      sound.warning_ = snd::ShortSoundWarning(path, sound.frames_, decodable);
      sound.frames_ = decodable;
    }
  }
  return sound;
}

base::Result<> SoundFile::ReadFrames(std::uint64_t first, std::size_t count, std::int16_t* out) {
  // With 100 frames, first = 90 and count = 20 give 10 to decode and 10 zeros. The comparison
  // comes first because frames_ - first would wrap around for a start past the end.
  const std::uint64_t have = first < frames_ ? std::min<std::uint64_t>(count, frames_ - first) : 0;
  if (have > 0 && sf_seek(handle_->file, static_cast<sf_count_t>(first), SEEK_SET) < 0) {
    return Refuse(std::string("cannot seek to frame ") + std::to_string(first) + " (" +
                  sf_strerror(handle_->file) + ")");
  }
  const auto channels = static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  while (done < have) {
    const std::size_t n = std::min<std::size_t>(kChunkFrames, have - done);
    sf_count_t got = 0;
    if (floating_) {
      // The scratch buffers are members so that repeated calls reuse their memory. Together with
      // the shared read position this means one SoundFile must not be read from two threads at
      // once.
      doubles_.resize(n * channels);
      got = sf_readf_double(handle_->file, doubles_.data(), static_cast<sf_count_t>(n));
    } else {
      ints_.resize(n * channels);
      got = sf_readf_int(handle_->file, ints_.data(), static_cast<sf_count_t>(n));
    }
    // `have` covers only frames counted as present, so a short read is an error here and not the
    // end of the sound.
    if (got != static_cast<sf_count_t>(n)) {
      return Refuse(
          "the sound ended or could not be decoded at frame " +
          std::to_string(first + done + static_cast<std::size_t>(std::max<sf_count_t>(got, 0))) +
          " (" + sf_strerror(handle_->file) + ")");
    }
    for (std::size_t f = 0; f < n; ++f) {
      // Each channel is brought to 16 bits before the sum, and 64 bits leave ample room for adding
      // them.
      std::int64_t sum = 0;
      for (std::size_t c = 0; c < channels; ++c) {
        const std::size_t i = f * channels + c;
        // Integers arrive left-justified in 32 bits: their top 16 bits are
        // the sample, as the .snd reader keeps them.
        sum += floating_ ? snd::UnitToSample(doubles_[i]) : (ints_[i] >> 16);
      }
      out[done + f] = channels == 1 ? static_cast<std::int16_t>(sum)
                                    : snd::RoundedMean(sum, static_cast<std::int64_t>(channels));
    }
    done += n;
  }
  std::fill(out + have, out + count, std::int16_t{0});
  return {};
}

base::Result<std::vector<float>> SoundFile::ReadAllMono() {
  if (sf_seek(handle_->file, 0, SEEK_SET) < 0) {
    return Refuse(std::string("cannot seek to its start (") + sf_strerror(handle_->file) + ")");
  }
  const auto channels = static_cast<std::size_t>(channels_);
  std::vector<float> mono;
  // Only a reservation: the loop runs until the decoder stops and does not rely on frames_.
  mono.reserve(static_cast<std::size_t>(frames_));
  std::vector<float> chunk(kChunkFrames * channels);
  for (;;) {
    const sf_count_t got =
        sf_readf_float(handle_->file, chunk.data(), static_cast<sf_count_t>(kChunkFrames));
    if (got < 0)
      return Refuse(std::string("cannot be decoded (") + sf_strerror(handle_->file) + ")");
    for (sf_count_t f = 0; f < got; ++f) {
      double sum = 0;
      for (std::size_t c = 0; c < channels; ++c)
        sum += chunk[static_cast<std::size_t>(f) * channels + c];
      mono.push_back(static_cast<float>(sum / static_cast<double>(channels)));
    }
    // A short chunk marks the end: 10000 frames arrive as 4096, 4096 and 1808. A length that is a
    // multiple of 4096 takes one more read, which returns 0.
    if (got < static_cast<sf_count_t>(kChunkFrames)) break;
  }
  return mono;
}

std::optional<std::string> SoundFile::ChunkData(const std::string& id, std::size_t limit) {
  SF_CHUNK_INFO info{};
  // A longer id is cut so that the last byte of the zeroed field stays 0.
  const std::size_t length = std::min(id.size(), sizeof info.id - 1);
  std::memcpy(info.id, id.data(), length);
  info.id_size = static_cast<unsigned>(length);
  SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(handle_->file, &info);
  if (it == nullptr || sf_get_chunk_size(it, &info) != SF_ERR_NO_ERROR) return std::nullopt;
  // A chunk of 100 bytes with a limit of 48 gets a buffer of 48, and datalen then tells libsndfile
  // how much room there is.
  std::string data(std::min<std::size_t>(info.datalen, limit), '\0');
  info.datalen = static_cast<unsigned>(data.size());
  info.data = data.data();
  if (!data.empty() && sf_get_chunk_data(it, &info) != SF_ERR_NO_ERROR) return std::nullopt;
  data.resize(std::min<std::size_t>(info.datalen, data.size()));
  return data;
}

bool StartsAsSnd(int fd) {
  std::array<std::uint8_t, 4> magic{};
  const base::Result<std::size_t> got = base::ReadFullyAt(fd, magic, 0);
  // A file shorter than four bytes fails the size test, so the comparison sees only bytes that
  // were read.
  return got && *got == magic.size() && std::memcmp(magic.data(), ".snd", 4) == 0;
}

}  // namespace audio
