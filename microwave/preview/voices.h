// The preview's sound engine: up to eight voices playing the selected
// table's cycles at MIDI pitches. Plain mode reads the 128-sample cycle by
// table lookup without interpolation, as the instrument's 8-bit oscillator
// does, aliasing included; smooth mode plays the same cycle with only the
// harmonics below half the sample rate.
//
// A voice plays one position of the table at a time, stepping from one to
// the next: the Position setting, or with a sweep a position that moves
// from there to the last position our tables name, like an envelope on the
// instrument's wavetable position.
//
// Used by one thread at a time; the live output guards it with a lock.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Corvex/fft.h"
#include "table_sound.h"

namespace preview {

inline constexpr int kVoices = 8;
// Each voice's level at velocity 127, so that a few voices together stay
// below full scale.
inline constexpr float kVoiceGain = 0.25f;
// Notes fade in and out over this time instead of clicking.
inline constexpr double kRampSeconds = 0.003;
inline constexpr double kHighestPosition = mw::kTableEntries - 1;
// Where a sweep ends: the last position our tables name.
inline constexpr double kSweepEnd = mw::kLastNamedPosition;
// Samples of one band-limited cycle in smooth mode.
inline constexpr int kSmoothCycle = 1024;

// Equal temperament, note 69 at 440 Hz.
double NoteFrequency(int note);

// A note on with a velocity above 0.
bool StartsANote(std::uint8_t status, std::uint8_t velocity);

class Voices {
 public:
  explicit Voices(double sample_rate);

  double sample_rate() const { return sample_rate_; }

  // The sound to play from the next sample on; null is silence.
  void SetSound(std::shared_ptr<const TableSound> sound);

  // A three-byte channel message: note on (velocity 0 is a note off), note
  // off, All Notes Off (controller 123) and All Sound Off (120), on any
  // channel; a note off for a note that does not sound and any other
  // message do nothing.
  void TakeShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

  // 0..63, clamped.
  void SetPosition(double position);
  double position() const { return position_; }
  // Seconds from the note on to the end of the sweep; nullopt plays the
  // Position alone. Every note starts its own sweep.
  void SetSweep(std::optional<double> seconds);
  std::optional<double> sweep() const { return sweep_seconds_; }
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  bool smooth() const { return smooth_; }

  // Voices that sound or fade out.
  int Sounding() const;

  // Replaces `out` with the next samples (mono, full scale 1.0, clipped).
  void Render(std::span<float> out);

 private:
  struct Voice {
    bool active = false;
    bool released = false;
    int channel = 0;
    int note = 0;
    float velocity = 0;
    int ramp = 0;  // steps of the fade in or out: 0 silent, ramp_samples_ full
    std::uint64_t started = 0;
    std::uint64_t phase = 0;  // 2^32 is one cycle
    std::uint64_t increment = 0;
    std::int64_t elapsed = 0;  // samples since the note on
    int harmonics = 0;         // below half the sample rate
    // The band-limited cycle last built, and for what.
    std::vector<float> smooth;
    std::uint64_t smooth_serial = 0;
    int smooth_position = -1;
  };

  void NoteOn(int channel, int note, int velocity);
  void Release(int channel, std::optional<int> note);
  void Silence(int channel);
  int PositionOf(const Voice& v) const;
  const std::vector<float>& SmoothCycle(Voice& v, int position);

  double sample_rate_;
  int ramp_samples_;
  std::shared_ptr<const TableSound> sound_;
  std::array<Voice, kVoices> voices_{};
  std::uint64_t notes_started_ = 0;
  double position_ = 0;
  std::optional<double> sweep_seconds_;
  bool smooth_ = false;
  corvex::Corvex fft_;
  std::vector<corvex::complex> work_;
};

}  // namespace preview
