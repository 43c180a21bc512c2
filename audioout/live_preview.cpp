/*
 * Plays the preview voices on an audio output stream. LivePreview::Open collects candidate audio
 * systems, tries State::Open on each in turn, and wraps the State once a stream has started. From
 * then on the audio thread renders through Callback, while the caller's thread feeds messages and
 * settings to the same voices under State's mutex. The sound memory stays outside that lock
 * because the audio thread does not touch it.
 */
#include "live_preview.h"

#include <RtAudio.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "base/ascii.h"
#include "preview/memory.h"
#include "preview/voices.h"

namespace audioout {
namespace {

constexpr unsigned kFrames = 512;  // about 10 ms at 48 kHz
constexpr unsigned kMaxChannels = 2;
constexpr unsigned kFallbackRate = 48000;
// Samples rendered at a time when the system asks for more than kFrames.
constexpr std::size_t kScratch = 8192;

// JACK where a server runs (it holds the sound card then), else the
// desktop's sound server, else the card itself.
const RtAudio::Api kOrder[] = {RtAudio::UNIX_JACK, RtAudio::LINUX_PULSE, RtAudio::LINUX_ALSA};

std::string DisplayName(RtAudio::Api api) {
  return RtAudio::getApiDisplayName(api);
}

}  // namespace

// The stream holds a raw pointer to this object as its callback argument, so the State must keep
// its address while the stream is open; moving the unique_ptr that owns it does not change that.
struct LivePreview::State {
  std::unique_ptr<RtAudio> audio;
  std::string description;
  unsigned channels = 0;
  double rate = 0;
  preview::Memory memory;  // the caller's thread only

  std::mutex mutex;  // guards what follows, shared with the audio thread
  std::optional<preview::Voices> voices;
  // Allocated up front so that Callback need not allocate on the audio thread.
  std::vector<float> scratch = std::vector<float>(kScratch);

  bool said_lost = false;

  base::Result<> Open(RtAudio::Api api, const std::string& client_name);

  static int Callback(void* out, void*, unsigned frames, double, RtAudioStreamStatus, void* user) {
    auto* s = static_cast<State*>(user);
    auto* samples = static_cast<float*>(out);
    const std::lock_guard lock(s->mutex);
    for (unsigned done = 0; done < frames;) {
      // Requests larger than the scratch buffer are split: 20000 frames are rendered as 8192, 8192
      // and 3616.
      const unsigned n = std::min<unsigned>(frames - done, static_cast<unsigned>(kScratch));
      const std::span<float> mono(s->scratch.data(), n);
      s->voices->Render(mono);
      for (unsigned i = 0; i < n; ++i) {
        // Output is interleaved, so each mono sample is repeated once per channel: with two
        // channels, a, b goes out as a, a, b, b.
        for (unsigned c = 0; c < s->channels; ++c) *samples++ = mono[i];
      }
      done += n;
    }
    // Zero tells RtAudio to keep the stream running.
    return 0;
  }
};

// Opens and starts a stream on `api`; the reason when it cannot.
base::Result<> LivePreview::State::Open(RtAudio::Api api, const std::string& client_name) {
  try {
    auto system = std::make_unique<RtAudio>(api);
    system->showWarnings(false);
    if (system->getDeviceCount() == 0) {
      return base::Error{base::Code::kSystem, DisplayName(api) + ": no output device"};
    }
    const unsigned device = system->getDefaultOutputDevice();
    const RtAudio::DeviceInfo info = system->getDeviceInfo(device);
    if (!info.probed || info.outputChannels == 0) {
      return base::Error{base::Code::kSystem, DisplayName(api) + ": no output device"};
    }
    RtAudio::StreamParameters output;
    output.deviceId = device;
    output.nChannels = std::min(info.outputChannels, kMaxChannels);
    // The preferred rate, or the fallback when there is none, is used if the device lists it or
    // lists nothing; otherwise the last listed rate is taken. With no preference and rates 22050
    // and 44100, the fallback 48000 is not listed, so 44100 is used.
    unsigned sample_rate = info.preferredSampleRate != 0 ? info.preferredSampleRate : kFallbackRate;
    if (!info.sampleRates.empty() && std::find(info.sampleRates.begin(), info.sampleRates.end(),
                                               sample_rate) == info.sampleRates.end()) {
      sample_rate = info.sampleRates.back();
    }
    RtAudio::StreamOptions options;
    options.streamName = client_name;
    // RtAudio may replace this with the buffer size it actually grants, so Callback relies on the
    // frame count it is handed.
    unsigned frames = kFrames;
    // Channels and voices must be ready before the stream starts, because Callback reads both
    // without checking and may run at once.
    channels = output.nChannels;
    rate = sample_rate;
    voices.emplace(sample_rate);
    system->openStream(&output, nullptr, RTAUDIO_FLOAT32, sample_rate, &frames, &State::Callback,
                       this, &options);
    system->startStream();
    description = DisplayName(api) + ", " + info.name;
    // Ownership moves only after the start succeeded, so a failed attempt leaves audio null and
    // the State can be tried with the next system.
    audio = std::move(system);
    return {};
  } catch (const RtAudioError& e) {
    return base::Error{base::Code::kSystem, DisplayName(api) + ": " + e.getMessage()};
  } catch (const std::exception& e) {
    return base::Error{base::Code::kSystem, DisplayName(api) + ": " + e.what()};
  }
}

LivePreview::LivePreview(std::unique_ptr<State> state) : state_(std::move(state)) {}

LivePreview::~LivePreview() {
  if (!state_->audio) return;
  try {
    // The stream has to end here: audio is State's first member and so destroyed last, after the
    // voices, mutex and scratch buffer that Callback uses.
    if (state_->audio->isStreamRunning()) state_->audio->stopStream();
    if (state_->audio->isStreamOpen()) state_->audio->closeStream();
  } catch (const std::exception&) {
    // Closing what the system has already dropped; nothing is left to do.
  }
}

base::Result<std::unique_ptr<LivePreview>> LivePreview::Open(const std::string& client_name) {
  std::vector<RtAudio::Api> compiled;
  RtAudio::getCompiledApi(compiled);
  std::vector<RtAudio::Api> order;
  const char* env = std::getenv(kApiVariable);
  const std::string wanted = base::AsciiLower(env ? env : "");
  if (wanted.empty()) {
    for (RtAudio::Api api : kOrder) {
      // Walking kOrder rather than the compiled list keeps our order of preference.
      if (std::find(compiled.begin(), compiled.end(), api) != compiled.end()) order.push_back(api);
    }
  } else {
    const RtAudio::Api api = RtAudio::getCompiledApiByName(wanted);
    // An unknown name, or one not compiled in, comes back as UNSPECIFIED; the dummy system is
    // refused because it plays nothing.
    if (api == RtAudio::UNSPECIFIED || api == RtAudio::RTAUDIO_DUMMY) {
      std::string names;
      for (RtAudio::Api a : kOrder) names += (names.empty() ? "" : ", ") + RtAudio::getApiName(a);
      // Here env cannot be null, since a missing variable gives an empty name and takes the other
      // branch.
      return base::Error{base::Code::kBadInput, std::string(kApiVariable) + " is \"" + env +
                                                    "\"; use " + names + ", or leave it unset"};
    }
    order.push_back(api);
  }

  auto state = std::make_unique<State>();
  std::string reasons;
  for (RtAudio::Api api : order) {
    base::Result<> opened = state->Open(api, client_name);
    if (opened) return std::unique_ptr<LivePreview>(new LivePreview(std::move(state)));
    // A failure is only noted, and the next candidate is tried; the reasons are reported together
    // if none opens.
    reasons += (reasons.empty() ? "" : "; ") + opened.error().text;
  }
  return base::Error{base::Code::kSystem, "No audio output could be opened (" + reasons + ")"};
}

const std::string& LivePreview::Description() const {
  return state_->description;
}

double LivePreview::SampleRate() const {
  return state_->rate;
}

void LivePreview::TakeSysex(std::span<const std::uint8_t> bytes) {
  // When this returns false the voices keep their present sound and the lock is not taken.
  if (!state_->memory.TakeSysex(bytes)) return;
  // Built above without the lock; the audio thread only waits for the swap.
  const std::lock_guard lock(state_->mutex);
  state_->voices->SetSound(state_->memory.Sound());
}

void LivePreview::TakeShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  // The memory belongs to the caller's thread, so it is told of the note before the lock is taken,
  // keeping the audio thread's wait short.
  if (preview::StartsANote(status, data2)) state_->memory.NoteStarted();
  const std::lock_guard lock(state_->mutex);
  state_->voices->TakeShort(status, data1, data2);
}

void LivePreview::SetPosition(double position) {
  const std::lock_guard lock(state_->mutex);
  state_->voices->SetPosition(position);
}

void LivePreview::SetSweep(std::optional<double> seconds) {
  const std::lock_guard lock(state_->mutex);
  state_->voices->SetSweep(seconds);
}

void LivePreview::SetSmooth(bool smooth) {
  const std::lock_guard lock(state_->mutex);
  state_->voices->SetSmooth(smooth);
}

bool LivePreview::Playing() const {
  // No lock is needed for the audio pointer, which is set before the object is handed out and not
  // reassigned afterwards.
  return state_->audio && state_->audio->isStreamRunning();
}

std::vector<std::string> LivePreview::TakeNotices() {
  std::vector<std::string> notices = state_->memory.TakeNotices();
  // The flag is never cleared, so the loss is reported once; later calls return only the memory's
  // notices.
  if (!Playing() && !state_->said_lost) {
    state_->said_lost = true;
    notices.push_back("The audio output (" + state_->description +
                      ") has stopped: the audio system dropped the stream.");
  }
  return notices;
}

}  // namespace audioout
