#include "sound_file.h"

#include <fcntl.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "base/file_descriptor.h"
#include "snd/sample_decode.h"

namespace audio {
namespace {

constexpr std::size_t kChunkFrames = 4096;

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

}  // namespace

struct SoundFile::Handle {
  SNDFILE* file = nullptr;
  ~Handle() {
    if (file != nullptr) sf_close(file);
  }
};

SoundFile::SoundFile(SoundFile&&) noexcept = default;
SoundFile& SoundFile::operator=(SoundFile&&) noexcept = default;
SoundFile::~SoundFile() = default;

base::Error SoundFile::Refuse(const std::string& why) const {
  return {base::Code::kBadInput, "'" + path_ + "': " + why};
}

base::Result<SoundFile> SoundFile::Open(const std::string& path) {
  SoundFile sound;
  sound.path_ = path;
  // Opened by us, so that the reason for a failure is the system's own.
  base::Result<base::FileDescriptor> fd = base::Open(path, O_RDONLY);
  if (!fd) return std::move(fd).error();
  SF_INFO info{};
  sound.handle_ = std::make_unique<Handle>();
  sound.handle_->file = sf_open_fd(fd->get(), SFM_READ, &info, SF_TRUE);
  if (sound.handle_->file == nullptr) {
    return sound.Refuse(
        std::string("not a .snd file nor any other sound file that libsndfile reads (WAV, AIFF, "
                    "FLAC, Ogg, ...): ") +
        sf_strerror(nullptr));
  }
  fd->Release();  // the sound file closes it now
  if (info.channels <= 0) return sound.Refuse("has no channels");
  if (info.samplerate <= 0) {
    return sound.Refuse("sample rate " + std::to_string(info.samplerate) +
                        " Hz is not a usable sample rate");
  }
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
  return sound;
}

base::Result<> SoundFile::ReadFrames(std::uint64_t first, std::size_t count, std::int16_t* out) {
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
      doubles_.resize(n * channels);
      got = sf_readf_double(handle_->file, doubles_.data(), static_cast<sf_count_t>(n));
    } else {
      ints_.resize(n * channels);
      got = sf_readf_int(handle_->file, ints_.data(), static_cast<sf_count_t>(n));
    }
    if (got != static_cast<sf_count_t>(n)) {
      return Refuse(
          "the sound ended or could not be decoded at frame " +
          std::to_string(first + done + static_cast<std::size_t>(std::max<sf_count_t>(got, 0))) +
          " (" + sf_strerror(handle_->file) + ")");
    }
    for (std::size_t f = 0; f < n; ++f) {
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
    if (got < static_cast<sf_count_t>(kChunkFrames)) break;
  }
  return mono;
}

std::optional<std::string> SoundFile::ChunkData(const std::string& id, std::size_t limit) {
  SF_CHUNK_INFO info{};
  const std::size_t length = std::min(id.size(), sizeof info.id - 1);
  std::memcpy(info.id, id.data(), length);
  info.id_size = static_cast<unsigned>(length);
  SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(handle_->file, &info);
  if (it == nullptr || sf_get_chunk_size(it, &info) != SF_ERR_NO_ERROR) return std::nullopt;
  std::string data(std::min<std::size_t>(info.datalen, limit), '\0');
  info.datalen = static_cast<unsigned>(data.size());
  info.data = data.data();
  if (!data.empty() && sf_get_chunk_data(it, &info) != SF_ERR_NO_ERROR) return std::nullopt;
  data.resize(std::min<std::size_t>(info.datalen, data.size()));
  return data;
}

bool StartsAsSnd(const std::string& path) {
  base::Result<base::FileDescriptor> fd = base::Open(path, O_RDONLY);
  if (!fd) return false;
  std::array<std::uint8_t, 4> magic{};
  const base::Result<std::size_t> got = base::ReadFully(fd->get(), magic);
  return got && *got == magic.size() && std::memcmp(magic.data(), ".snd", 4) == 0;
}

}  // namespace audio
