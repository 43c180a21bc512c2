/*
 * Plays one note on the preview player and collects its samples. RenderNote feeds the messages to
 * the player in input order, settles which table sounds, configures the voices and then renders in
 * blocks between a note-on and a note-off. The player carries all the state, so the messages must
 * go in before its selection is examined, and the position, sweep and smoothing are set before the
 * note starts.
 */
#include "render.h"

#include <algorithm>
#include <cmath>

#include "preview/player.h"
#include "sendwt/midi_messages.h"
#include "syxfiles/table_view.h"

namespace mwsyx {
namespace {

constexpr int kChannel = 0;
constexpr int kVelocity = 127;
constexpr std::size_t kBlock = 512;

base::Error NothingToPlay(const std::string& why) {
  return {base::Code::kBadInput, "nothing to render: " + why};
}

// A table of the waves in input order, as `export` and `plot` place them,
// sent to the preview like any other control dump.
void PlaceWavesInOrder(std::span<const syxfiles::Located> messages, preview::Player& player,
                       std::vector<std::string>& notes) {
  const syxfiles::TableView view = syxfiles::ViewTable(messages);
  std::optional<mw::Model> model;
  // The first wave dump decides the model. RenderNote has already refused input without one, so
  // `model` is set when it is dereferenced below.
  for (const syxfiles::Located& at : messages) {
    if (at.message->kind == mw::MessageKind::WaveDump) {
      model = at.message->model;
      break;
    }
  }
  mw::ControlTable entries;
  entries.fill(mw::kEmptyEntry);
  // Waves beyond the table's size are left out, and positions beyond the last wave stay empty.
  for (std::size_t p = 0; p < view.waves.size() && p < entries.size(); ++p) {
    entries[p] = static_cast<std::uint16_t>(view.waves[p].number);
  }
  const int table = mw::TraitsOf(*model).user_tables.first;
  notes.push_back("no wavetable control dump: the waves take positions 0 onward in input order");
  player.TakeSysex(mw::BuildWavetableDump(*model, 0, table, entries));
  player.Select({*model, table});
}

}  // namespace

base::Result<Rendered> RenderNote(std::span<const syxfiles::Located> messages,
                                  const RenderSettings& settings) {
  const bool has_waves = std::any_of(messages.begin(), messages.end(), [](const auto& at) {
    return at.message->kind == mw::MessageKind::WaveDump;
  });
  if (!has_waves) return NothingToPlay("the input holds no wave dump");
  preview::Player player(settings.rate);
  Rendered rendered;
  const mw::ReadMessage* first_table = nullptr;
  for (const syxfiles::Located& at : messages) {
    player.TakeSysex(at.message->bytes);
    if (at.message->kind == mw::MessageKind::ControlDump && first_table == nullptr)
      first_table = at.message;
  }
  // A selection made by the messages themselves wins; the fallbacks run only without one.
  if (!player.memory().Selected()) {
    if (first_table != nullptr) {
      player.Select({*first_table->model, *first_table->number});
    } else {
      PlaceWavesInOrder(messages, player, rendered.notes);
    }
  }
  if (!player.memory().Sound()) {
    return NothingToPlay("the input selects " + preview::TableName(*player.memory().Selected()) +
                         ", which it does not carry");
  }
  for (std::string& notice : player.TakeNotices()) rendered.notes.push_back(std::move(notice));

  preview::Voices& voices = player.voices();
  voices.SetPosition(settings.position);
  if (settings.sweep) voices.SetSweep(settings.seconds);
  voices.SetSmooth(settings.smooth);

  // 2 seconds at 48000 make 96000 samples.
  const auto total = static_cast<std::size_t>(std::llround(settings.seconds * settings.rate));
  const auto ramp = static_cast<std::size_t>(std::llround(preview::kRampSeconds * settings.rate));
  // The note-off comes one ramp before the end. A note no longer than the ramp gets release 0, so
  // its note-off directly follows the note-on.
  const std::size_t release = total > ramp ? total - ramp : 0;
  rendered.samples.assign(total, 0.0f);
  const mw::ChannelMessage on = mw::NoteOn(kChannel, settings.note, kVelocity);
  const mw::ChannelMessage off = mw::NoteOff(kChannel, settings.note, kVelocity);
  player.TakeShort(on[0], on[1], on[2]);
  for (std::size_t at = 0; at < total;) {
    if (at == release) player.TakeShort(off[0], off[1], off[2]);
    // Blocks are cut at `release` as well as at the end, so that `at` lands on it exactly and the
    // note-off is sent. With release at 1000, the blocks end at 512, 1000, 1512 and so on.
    const std::size_t end = std::min({total, at + kBlock, at < release ? release : total});
    player.Render(std::span(rendered.samples).subspan(at, end - at));
    at = end;
  }
  return rendered;
}

}  // namespace mwsyx
