/*
 * Copies the undoable values out of a session, puts them back, and names or classifies a change to
 * them. NumbersOf and RestoreNumbers are a pair: a value added to one must be added to the other.
 * SessionStepName and SessionStepKind test the same touches in the same order, so a step's name
 * and kind come from the same touch.
 */
#include "session_numbers.h"

#include "captions.h"

namespace winparts {

SessionNumbers NumbersOf(const Session& session) {
  return {.equipment = session.equipment(),
          .model = session.model(),
          .device = session.device(),
          .startWave = session.startWave(),
          .endWave = session.endWave(),
          .waveTable = session.waveTable(),
          .instrument = session.instrument()};
}

SessionEffects RestoreNumbers(Session& session, const SessionNumbers& numbers) {
  // The setters may throw halfway, so they work on a copy that replaces the session only after the
  // last one has passed.
  Session restored = session;
  // "Wave (tbd)" keeps the model it finds, so the model goes first.
  SessionEffects effects =
      restored.ChooseEquipment(numbers.model == mw::Model::Microwave ? EquipmentItem::Microwave
                                                                     : EquipmentItem::MicrowaveII);
  if (numbers.equipment == EquipmentItem::WaveTbd) {
    effects |= restored.ChooseEquipment(EquipmentItem::WaveTbd);
  }
  // The numbers must follow the equipment: ChooseEquipment resets the waves and the table, and the
  // setters check against the model it chose.
  effects |= restored.SetDevice(numbers.device);
  effects |= restored.SetStartWave(numbers.startWave);
  effects |= restored.SetEndWave(numbers.endWave);
  effects |= restored.SetWaveTable(numbers.waveTable);
  effects |= restored.SetInstrument(numbers.instrument);
  session = restored;
  return effects;
}

std::optional<std::string> SessionStepName(const SessionEffects& effects, const Session& session) {
  // Equipment is tested first because choosing a model also touches the waves and the table, and
  // would otherwise be named after one of them.
  if (effects.has(SessionTouch::Equipment)) return EquipmentCaption(session.equipment());
  if (effects.has(SessionTouch::Device)) return "Device " + DeviceCaption(session.device());
  if (effects.has(SessionTouch::StartWave)) return StartWaveCaption(session.startWave());
  if (effects.has(SessionTouch::EndWave)) return EndWaveCaption(session.endWave());
  if (effects.has(SessionTouch::WaveTable)) return WaveTableCaption(session.waveTable());
  if (effects.has(SessionTouch::Instrument)) {
    return "Instrument " + std::to_string(session.instrument() + 1);
  }
  return std::nullopt;
}

int SessionStepKind(const SessionEffects& effects) {
  for (const SessionTouch t :
       {SessionTouch::Equipment, SessionTouch::Device, SessionTouch::StartWave,
        SessionTouch::EndWave, SessionTouch::WaveTable, SessionTouch::Instrument}) {
    if (effects.has(t)) return static_cast<int>(t);
  }
  // The enumerators count from 0, which is Equipment, so no kind can be -1.
  return -1;
}

}  // namespace winparts
