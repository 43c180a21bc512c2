// The values of the controls both programs share, held in one place: the
// model and device the Equipment and Device menus chose, the start and end
// wave (the designer's first wave), the wavetable, the instrument, the
// audition channel and note, the pause between SysEx messages, whether
// uploads back up what they overwrite first and the window's zoom. Qt-free;
// the scroll bars and menu titles show it and report input here.
//
// Every operation checks its value against the instrument catalogue and
// throws std::out_of_range, naming the value, when it lies outside the
// range; the session is then unchanged. Each returns what it wrote.
#pragma once

#include <chrono>
#include <string>

#include "effect_set.h"
#include "equipment.h"
#include "generation_target.h"
#include "sendwt/sysex.h"
#include "zoom.h"

namespace winparts {

enum class SessionTouch : unsigned {
  Equipment,    // equipment(): the Equipment menu's title names it
  Model,        // model()
  Device,       // device(): the Device menu's title names it
  Ranges,       // the wave and table ranges: minimum, maximum, then value of
                // the wavetable, start wave and end wave bars, in that order
  StartWave,    // startWave()
  EndWave,      // endWave()
  WaveTable,    // waveTable()
  Instrument,   // instrument()
  Channel,      // channel()
  Note,         // note()
  SysexPause,   // sysexPause()
  BackUpFirst,  // backUpFirst()
  Zoom,         // zoom()
};

using SessionEffects = EffectSet<SessionTouch>;

// A closed range of whole numbers.
struct ValueRange {
  int first;
  int last;

  constexpr bool contains(int value) const { return value >= first && value <= last; }
};

inline constexpr ValueRange kDeviceRange{0, kDeviceCount - 1};
inline constexpr ValueRange kInstrumentRange{0, 7};  // multi-mode instruments, shown from 1
inline constexpr ValueRange kChannelRange{0, 15};    // MIDI channels, shown from 1
inline constexpr ValueRange kNoteRange{0, 127};
inline constexpr int kStartNote = 51;
// Long enough for any instrument that drops dumps sent back to back.
inline constexpr ValueRange kSysexPauseRange{0, 1000};  // milliseconds

class Session {
 public:
  // The start-up values: the Microwave and its first user wave (the end
  // wave the next one) and table, device 0, instrument 0, channel 0, note
  // 51, no pause, no backup before uploads.
  Session();

  mw::Model model() const { return model_; }
  // The Equipment item chosen last ("Wave (tbd)" keeps the model it found);
  // the Microwave until one is chosen.
  EquipmentItem equipment() const { return equipment_; }
  int device() const { return device_; }
  int startWave() const { return startWave_; }
  int endWave() const { return endWave_; }
  int waveTable() const { return waveTable_; }
  int instrument() const { return instrument_; }
  int channel() const { return channel_; }
  int note() const { return note_; }
  std::chrono::milliseconds sysexPause() const { return sysexPause_; }
  // The setting as the user left it, whatever the model.
  bool backUpFirst() const { return backUpFirst_; }
  // Whether uploads ask the instrument for the slots they overwrite first:
  // the setting is on and the model answers requests.
  bool BacksUpBeforeUpload() const;
  bool ModelTakesRequests() const;
  // The zoom the user chose; a screen too small may show the window smaller.
  Zoom zoom() const { return zoom_; }

  // The slots the model holds for user waves and tables.
  ValueRange waveRange() const;
  ValueRange tableRange() const;

  // An Equipment item: the model's ranges, each number at its first slot
  // (the end wave at the second). "Wave (tbd)" only becomes the item named.
  SessionEffects ChooseEquipment(EquipmentItem item);
  SessionEffects SetDevice(int device);
  SessionEffects SetStartWave(int wave);
  SessionEffects SetEndWave(int wave);
  SessionEffects SetWaveTable(int table);
  SessionEffects SetInstrument(int instrument);
  SessionEffects SetChannel(int channel);
  SessionEffects SetNote(int note);
  SessionEffects SetSysexPause(std::chrono::milliseconds pause);
  SessionEffects SetBackUpFirst(bool on);
  // A percentage of Zoom::kSteps.
  SessionEffects SetZoom(int percent);

  // What a generation writes with now.
  GenerationTarget Target() const;
  // The table-select message that ends an upload.
  mw::Message TableSelect() const;

 private:
  mw::Model model_;
  EquipmentItem equipment_ = EquipmentItem::Microwave;
  int device_ = 0;
  int startWave_;
  int endWave_;
  int waveTable_;
  int instrument_ = 0;
  int channel_ = 0;
  int note_ = kStartNote;
  std::chrono::milliseconds sysexPause_{0};
  bool backUpFirst_ = false;
  Zoom zoom_;
};

}  // namespace winparts
