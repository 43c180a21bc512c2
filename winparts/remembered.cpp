/*
 * Carries settings between QSettings and the session, the MIDI port and the window. On restoring,
 * the session's setters return effects that are gathered into one value and shown in a single
 * call; the port and the window geometry follow after that. Storing reads the current values back
 * out under the same keys, so a key or the form of a value changed on one side must be changed on
 * the other.
 */
#include "remembered.h"

#include <stdexcept>

#include "midi_port.h"
#include "winparts/core/port_rules.h"

namespace winparts {
namespace {

constexpr char kPort[] = "midi/port";
constexpr char kModel[] = "session/model";
constexpr char kDevice[] = "session/device";
constexpr char kPause[] = "session/sysexPauseMs";
constexpr char kBackUpFirst[] = "session/backUpBeforeUpload";
constexpr char kStartWave[] = "session/startWave";
constexpr char kEndWave[] = "session/endWave";
constexpr char kWaveTable[] = "session/waveTable";
constexpr char kInstrument[] = "session/instrument";
constexpr char kChannel[] = "session/channel";
constexpr char kNote[] = "session/note";
constexpr char kGeometry[] = "window/geometry";
constexpr char kZoom[] = "window/zoomPercent";

// Runs `set` with the stored whole number under `key`, if there is one that
// the session accepts.
template <typename Set>
void Restore(const QSettings& settings, const char* key, SessionEffects& effects, Set set) {
  // A missing key, or text that is no whole number, leaves ok false, and the setter is not called
  // at all.
  bool ok = false;
  const int value = settings.value(QLatin1String(key)).toInt(&ok);
  if (!ok) return;
  try {
    // When the setter throws, the effects gathered so far stay as they were. Exceptions other than
    // std::out_of_range go on to the caller.
    effects |= set(value);
  } catch (const std::out_of_range&) {
    // Left at its default: the file was changed by hand or is from elsewhere.
  }
}

}  // namespace

void RestoreParts(QSettings& settings, SharedWindowParts& parts, QWidget& window,
                  RememberedParts what) {
  Session& session = parts.session();
  SessionEffects effects;
  const QString model = settings.value(QLatin1String(kModel)).toString();
  // Chosen ahead of the numbers, so that their setters judge them with the remembered model in
  // place. Text equal to neither caption leaves the model as it is.
  for (const EquipmentItem item : {EquipmentItem::Microwave, EquipmentItem::MicrowaveII}) {
    if (model == QLatin1String(EquipmentCaption(item))) effects |= session.ChooseEquipment(item);
  }
  Restore(settings, kDevice, effects, [&](int v) { return session.SetDevice(v); });
  Restore(settings, kPause, effects,
          [&](int v) { return session.SetSysexPause(std::chrono::milliseconds{v}); });
  // Only "true" turns it on: anything else leaves the default, off.
  if (settings.value(QLatin1String(kBackUpFirst)).toString() == QLatin1String("true")) {
    effects |= session.SetBackUpFirst(true);
  }
  Restore(settings, kZoom, effects, [&](int v) { return session.SetZoom(v); });
  if (what.numbers) {
    Restore(settings, kWaveTable, effects, [&](int v) { return session.SetWaveTable(v); });
    Restore(settings, kStartWave, effects, [&](int v) { return session.SetStartWave(v); });
    Restore(settings, kEndWave, effects, [&](int v) { return session.SetEndWave(v); });
    Restore(settings, kInstrument, effects, [&](int v) { return session.SetInstrument(v); });
    Restore(settings, kChannel, effects, [&](int v) { return session.SetChannel(v); });
    Restore(settings, kNote, effects, [&](int v) { return session.SetNote(v); });
  }
  parts.Show(effects);

  const QString port = settings.value(QLatin1String(kPort)).toString();
  if (!port.isEmpty()) {
    MidiPort& midi = parts.midi();
    // Filled first, because the search below goes through the list's items.
    midi.FillPorts();
    const auto items = midi.PortItems();
    for (std::size_t k = 0; k < items.size(); ++k) {
      // ChooseItem and PortIndexOfItem take the number kept in the item's property, not its place
      // k in the list.
      const int index = items[k]->property("item").toInt();
      if (midi.output().PortName(PortIndexOfItem(index)) == port.toStdString()) {
        midi.ChooseItem(index);
        // Of several ports with the same name, the first one listed is taken.
        break;
      }
    }
  }
  const QByteArray geometry = settings.value(QLatin1String(kGeometry)).toByteArray();
  if (!geometry.isEmpty()) window.restoreGeometry(geometry);
}

void RememberParts(QSettings& settings, SharedWindowParts& parts, const QWidget& window,
                   RememberedParts what) {
  const Session& session = parts.session();
  MidiPort& midi = parts.midi();
  if (midi.PortChosen()) {
    settings.setValue(QLatin1String(kPort), midi.Title());
  } else {
    // Without this, a port stored in an earlier run would be reopened at the next start although
    // none is chosen now.
    settings.remove(QLatin1String(kPort));
  }
  settings.setValue(QLatin1String(kModel), QLatin1String(mw::TraitsOf(session.model()).name));
  settings.setValue(QLatin1String(kDevice), session.device());
  settings.setValue(QLatin1String(kPause), static_cast<int>(session.sysexPause().count()));
  // A bool turns into the text "true" or "false", which is what RestoreParts compares with.
  settings.setValue(QLatin1String(kBackUpFirst), session.backUpFirst());
  settings.setValue(QLatin1String(kZoom), session.zoom().percent());
  // When the numbers are not asked for, values already stored under these keys stay untouched.
  if (what.numbers) {
    settings.setValue(QLatin1String(kStartWave), session.startWave());
    settings.setValue(QLatin1String(kEndWave), session.endWave());
    settings.setValue(QLatin1String(kWaveTable), session.waveTable());
    settings.setValue(QLatin1String(kInstrument), session.instrument());
    settings.setValue(QLatin1String(kChannel), session.channel());
    settings.setValue(QLatin1String(kNote), session.note());
  }
  settings.setValue(QLatin1String(kGeometry), window.saveGeometry());
  // Writes pending changes out now instead of leaving that to the event loop or the destructor of
  // QSettings.
  settings.sync();
}

}  // namespace winparts
