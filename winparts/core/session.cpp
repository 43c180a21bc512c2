/*
 * Holds one set of control values and hands them out again. Each setter that takes a number tests
 * it before assigning, so a throw leaves the session as it was, and returns the touches that tell
 * the caller what to show anew. The limits for waves and tables follow model_, so ChooseEquipment
 * changes both the current numbers and what later setters accept. Target and TableSelect put the
 * current values together for a generation and for the end of an upload.
 */
#include "session.h"

#include <stdexcept>

#include "sendwt/midi_messages.h"

namespace winparts {
namespace {

// Both ends of the range are allowed. `what` opens the message: instrument 8 gives "Instrument 8
// is outside 0..7".
void Check(const char* what, int value, const ValueRange& range) {
  if (!range.contains(value)) {
    throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " is outside " +
                            std::to_string(range.first) + ".." + std::to_string(range.last));
  }
}

}  // namespace

// These four members have no initializer in the class, so each must be set here. The optional is
// dereferenced untested, which relies on the Microwave having an entry in the catalogue.
Session::Session() {
  const EquipmentSettings microwave = *EquipmentSettingsFor(EquipmentItem::Microwave);
  model_ = microwave.model;
  startWave_ = microwave.startWave.value;
  endWave_ = microwave.endWave.value;
  waveTable_ = microwave.waveTable.value;
}

// Looked up on each call instead of stored, so the limits change together with model_.
ValueRange Session::waveRange() const {
  const mw::SlotRange& waves = mw::TraitsOf(model_).user_waves;
  return {waves.first, waves.last};
}

ValueRange Session::tableRange() const {
  const mw::SlotRange& tables = mw::TraitsOf(model_).user_tables;
  return {tables.first, tables.last};
}

SessionEffects Session::ChooseEquipment(EquipmentItem item) {
  equipment_ = item;
  const auto settings = EquipmentSettingsFor(item);
  // An item without settings has already become equipment_ here; the model and the numbers stay,
  // so only the Equipment touch is reported.
  if (!settings) return {SessionTouch::Equipment};
  model_ = settings->model;
  waveTable_ = settings->waveTable.value;
  startWave_ = settings->startWave.value;
  endWave_ = settings->endWave.value;
  return {SessionTouch::Equipment, SessionTouch::Model,     SessionTouch::Ranges,
          SessionTouch::WaveTable, SessionTouch::StartWave, SessionTouch::EndWave};
}

SessionEffects Session::SetDevice(int device) {
  Check("Device", device, kDeviceRange);
  device_ = device;
  return {SessionTouch::Device};
}

// Start and end wave are each held against the model's range, not against each other, so a start
// above the end is accepted.
SessionEffects Session::SetStartWave(int wave) {
  Check("Start wave", wave, waveRange());
  startWave_ = wave;
  return {SessionTouch::StartWave};
}

SessionEffects Session::SetEndWave(int wave) {
  Check("End wave", wave, waveRange());
  endWave_ = wave;
  return {SessionTouch::EndWave};
}

SessionEffects Session::SetWaveTable(int table) {
  Check("Wavetable", table, tableRange());
  waveTable_ = table;
  return {SessionTouch::WaveTable};
}

SessionEffects Session::SetInstrument(int instrument) {
  Check("Instrument", instrument, kInstrumentRange);
  instrument_ = instrument;
  return {SessionTouch::Instrument};
}

SessionEffects Session::SetChannel(int channel) {
  Check("Channel", channel, kChannelRange);
  channel_ = channel;
  return {SessionTouch::Channel};
}

SessionEffects Session::SetNote(int note) {
  Check("Note", note, kNoteRange);
  note_ = note;
  return {SessionTouch::Note};
}

SessionEffects Session::SetSysexPause(std::chrono::milliseconds pause) {
  // Compared in the count's own wide type instead of through Check, which takes an int: cut to 32
  // bits, a pause of 4294967296 ms would become 0 and pass.
  const auto ms = pause.count();
  if (ms < kSysexPauseRange.first || ms > kSysexPauseRange.last) {
    throw std::out_of_range("SysEx pause " + std::to_string(ms) + " ms is outside " +
                            std::to_string(kSysexPauseRange.first) + ".." +
                            std::to_string(kSysexPauseRange.last) + " ms");
  }
  sysexPause_ = pause;
  return {SessionTouch::SysexPause};
}

SessionEffects Session::SetBackUpFirst(bool on) {
  backUpFirst_ = on;
  return {SessionTouch::BackUpFirst};
}

bool Session::ModelTakesRequests() const {
  return mw::TraitsOf(model_).requests.has_value();
}

// The setting itself is left alone when the model takes no requests, so it works again once a
// model that does is chosen.
bool Session::BacksUpBeforeUpload() const {
  return backUpFirst_ && ModelTakesRequests();
}

SessionEffects Session::SetZoom(int percent) {
  const std::optional<Zoom> zoom = Zoom::FromPercent(percent);
  if (!zoom) {
    throw std::out_of_range("Zoom " + std::to_string(percent) +
                            " % is not one of 100, 125, 150 and 200 %");
  }
  zoom_ = *zoom;
  return {SessionTouch::Zoom};
}

GenerationTarget Session::Target() const {
  return {.model = model_,
          .device = device_,
          .startWave = startWave_,
          .endWave = endWave_,
          .waveTable = waveTable_};
}

mw::Message Session::TableSelect() const {
  return mw::BuildTableSelect(model_, device_, instrument_, waveTable_);
}

}  // namespace winparts
