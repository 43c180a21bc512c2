#include "voices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sendwt/midi_messages.h"

namespace preview {
namespace {

constexpr double kCycleUnits = 4294967296.0;  // 2^32: the phase of one cycle
constexpr std::uint64_t kPhaseMask = 0xFFFFFFFFu;
// The phase's top 7 bits pick one of the 128 samples.
constexpr int kPlainShift = 25;
// Its top 10 bits one of the 1024 of a smooth cycle, the rest interpolate.
constexpr int kSmoothShift = 22;
constexpr float kSmoothFraction = 1.0f / (1u << kSmoothShift);
static_assert(audio::kPlayedSamples == 1u << (32 - kPlainShift));
static_assert(kSmoothCycle == 1 << (32 - kSmoothShift));

constexpr std::uint8_t kAllSoundOffController = 120;
constexpr int kLastHarmonic = static_cast<int>(kSpectrumBins) - 1;

}  // namespace

double NoteFrequency(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

bool StartsANote(std::uint8_t status, std::uint8_t velocity) {
  return (status & 0xF0) == mw::kNoteOnStatus && velocity != 0;
}

Voices::Voices(double sample_rate)
    : sample_rate_(sample_rate),
      ramp_samples_(static_cast<int>(std::max(1.0, std::round(kRampSeconds * sample_rate)))),
      work_(kSmoothCycle) {
  // Allocated here, so that rendering never allocates.
  for (Voice& v : voices_) v.smooth.assign(kSmoothCycle + 1, 0.0f);
  if (!fft_.SetFFTWindowWidth(kSmoothCycle)) std::abort();
}

void Voices::SetSound(std::shared_ptr<const TableSound> sound) {
  sound_ = std::move(sound);
}

void Voices::SetPosition(double position) {
  position_ = std::clamp(position, 0.0, kHighestPosition);
}

void Voices::SetSweep(std::optional<double> seconds) {
  sweep_seconds_ = seconds && *seconds > 0 ? seconds : std::nullopt;
}

void Voices::TakeShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case mw::kNoteOnStatus:
      if (data2 == 0) {
        Release(channel, data1 & mw::kDataMask);
      } else {
        NoteOn(channel, data1 & mw::kDataMask, data2 & mw::kDataMask);
      }
      break;
    case mw::kNoteOffStatus:
      Release(channel, data1 & mw::kDataMask);
      break;
    case mw::kControlChangeStatus:
      if (data1 == mw::kAllNotesOffController) Release(channel, std::nullopt);
      if (data1 == kAllSoundOffController) Silence(channel);
      break;
    default:
      break;
  }
}

void Voices::NoteOn(int channel, int note, int velocity) {
  // A free voice, else the one that started first among those fading out,
  // else the one that started first.
  auto older = [](const Voice& a, const Voice& b) { return a.started < b.started; };
  Voice* chosen = nullptr;
  for (Voice& v : voices_) {
    if (!v.active) {
      chosen = &v;
      break;
    }
    if (v.released && (chosen == nullptr || older(v, *chosen))) chosen = &v;
  }
  if (chosen == nullptr) chosen = &*std::min_element(voices_.begin(), voices_.end(), older);

  Voice& v = *chosen;
  const double frequency = NoteFrequency(note);
  v.active = true;
  v.released = false;
  v.channel = channel;
  v.note = note;
  v.velocity = static_cast<float>(velocity) / mw::kDataMask;
  v.ramp = 0;
  v.started = ++notes_started_;
  v.phase = 0;
  v.increment = static_cast<std::uint64_t>(std::llround(frequency / sample_rate_ * kCycleUnits));
  v.elapsed = 0;
  // Harmonic h may sound while h * frequency stays below half the rate.
  const double below = std::ceil(sample_rate_ / 2 / frequency) - 1;
  v.harmonics = static_cast<int>(std::clamp(below, 0.0, static_cast<double>(kLastHarmonic)));
  v.smooth_position = -1;
}

void Voices::Release(int channel, std::optional<int> note) {
  for (Voice& v : voices_) {
    if (v.active && v.channel == channel && (!note || v.note == *note)) v.released = true;
  }
}

void Voices::Silence(int channel) {
  for (Voice& v : voices_) {
    if (v.channel == channel) v.active = false;
  }
}

int Voices::Sounding() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

int Voices::PositionOf(const Voice& v) const {
  double position = position_;
  if (sweep_seconds_ && position < kSweepEnd) {
    const double done =
        std::min(1.0, static_cast<double>(v.elapsed) / (*sweep_seconds_ * sample_rate_));
    position += (kSweepEnd - position) * done;
  }
  return static_cast<int>(std::clamp(std::floor(position), 0.0, kHighestPosition));
}

// The cycle of `position` with harmonics 1..v.harmonics only, at 1024
// samples, by the inverse transform of its spectrum, plus the first sample
// again at the end for the interpolation across the wrap.
const std::vector<float>& Voices::SmoothCycle(Voice& v, int position) {
  if (v.smooth_serial == sound_->serial && v.smooth_position == position) return v.smooth;
  const Spectrum& spectrum = sound_->spectra[static_cast<std::size_t>(position)];
  std::fill(work_.begin(), work_.end(), corvex::complex{0, 0});
  // The 128-point spectrum's values, scaled for 1024 points.
  const float scale = static_cast<float>(kSmoothCycle) / audio::kPlayedSamples;
  for (int h = 1; h <= v.harmonics; ++h) {
    corvex::complex x = spectrum[static_cast<std::size_t>(h)];
    // The top harmonic sits alone at the 128-point Nyquist bin; here it
    // is split between its two bins.
    const float share = h == kLastHarmonic ? scale / 2 : scale;
    work_[static_cast<std::size_t>(h)] = {x.r * share, x.i * share};
    work_[static_cast<std::size_t>(kSmoothCycle - h)] = {x.r * share, -x.i * share};
  }
  if (!fft_.ifft(work_.data(), kSmoothCycle)) std::abort();
  for (int k = 0; k < kSmoothCycle; ++k)
    v.smooth[static_cast<std::size_t>(k)] = work_[static_cast<std::size_t>(k)].r;
  v.smooth[kSmoothCycle] = v.smooth[0];
  v.smooth_serial = sound_->serial;
  v.smooth_position = position;
  return v.smooth;
}

void Voices::Render(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    for (float& sample : out) {
      // Counted in whole steps, so that a fade ends in exact silence.
      if (v.released) {
        if (--v.ramp <= 0) {
          v.active = false;
          break;
        }
      } else if (v.ramp < ramp_samples_) {
        ++v.ramp;
      }
      const float level = static_cast<float>(v.ramp) / static_cast<float>(ramp_samples_);
      if (sound_) {
        const int position = PositionOf(v);
        float value = 0;
        if (smooth_) {
          const std::vector<float>& cycle = SmoothCycle(v, position);
          const auto at = static_cast<std::size_t>(v.phase >> kSmoothShift);
          const float fraction =
              static_cast<float>(v.phase & ((1u << kSmoothShift) - 1)) * kSmoothFraction;
          value = cycle[at] + (cycle[at + 1] - cycle[at]) * fraction;
        } else {
          value = sound_->cycles[static_cast<std::size_t>(position)][v.phase >> kPlainShift];
        }
        sample += value * level * v.velocity * kVoiceGain;
      }
      v.phase = (v.phase + v.increment) & kPhaseMask;
      ++v.elapsed;
    }
  }
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace preview
