/*
 * Rebuilds wave dumps, control dumps and table selects for a target model, device and slot range.
 * Renumber reads the input twice: the first pass refuses damaged messages and finds the lowest
 * user numbers, the second maps each number and builds the new bytes. Two SlotMap objects, one for
 * waves and one for tables, hold the shifts between the passes. The wave map serves both the dumps
 * and the control-table entries, which keeps a table pointing at the waves moved with it. The
 * first error ends the run without returning partial output.
 */
#include "renumber.h"

#include <algorithm>
#include <climits>

#include "sendwt/midi_messages.h"

namespace mwsyx {
namespace {

constexpr int kMaxDevice = 127;

base::Error Bad(std::string text) {
  return {base::Code::kBadInput, std::move(text)};
}

std::string RangeText(const mw::SlotRange& slots) {
  return std::to_string(slots.first) + " to " + std::to_string(slots.last);
}

// Moves user numbers by a fixed shift, from a source model's slots to the
// target's. Numbers outside the source's user slots (the instrument's own,
// or a memory card's) mean the same slot on either model and are carried
// over as they are, when the target's field can hold them.
class SlotMap {
 public:
  // The member pointers pick which slot range and which dump layout of the model traits apply, so
  // one class serves waves and wavetables alike. Map uses `slots` again on the source model, while
  // the target's range is fixed here.
  SlotMap(mw::SlotRange mw::ModelTraits::*slots, mw::DumpLayout mw::ModelTraits::*layout,
          const char* what, const char* label, mw::Model to, int shift)
      : slots_(slots),
        what_(what),
        label_(label),
        to_(mw::TraitsOf(to).*slots),
        to_largest_(static_cast<int>(mw::LargestNumber((mw::TraitsOf(to).*layout).number))),
        to_name_(mw::TraitsOf(to).name),
        shift_(shift) {}

  // The error text says what is wrong with `number`; the caller says where.
  // A number carried over unchanged adds a note to `notes`.
  base::Result<int> Map(mw::Model from, int number, std::string& note) const {
    const mw::ModelTraits& source = mw::TraitsOf(from);
    const mw::SlotRange& own = source.*slots_;
    const std::string named = std::string(what_) + " " + std::to_string(number);
    if (!own.contains(number)) {
      // Without a user number there is nothing to shift, so the raw number must fit the target's
      // number field; a larger one is refused.
      if (number > to_largest_) {
        return Bad(named + " is not a user " + what_ + " of the " + source.name + " (" +
                   RangeText(own) + "), and the " + to_name_ + "'s " + what_ +
                   " number field cannot hold it");
      }
      note = named + " is not a user " + what_ + " of the " + source.name + " (" + RangeText(own) +
             "): carried over unchanged";
      return number;
    }
    // The shift applies to 1-based user numbers, not to the numbers as sent, because the two
    // models may start their user slots at different places. With a shift of 5, user wave 7
    // becomes user wave 12 and is sent as the target's first slot plus 11.
    const int user = own.UserNumber(number) + shift_;
    if (user < 1 || user > to_.count()) {
      return Bad(named + " (" + label_ + " " + std::to_string(own.UserNumber(number)) +
                 ") would become user " + what_ + " " + std::to_string(user) + ", but the " +
                 to_name_ + " has user " + what_ + "s 1 to " + std::to_string(to_.count()));
    }
    return to_.first + user - 1;
  }

 private:
  mw::SlotRange mw::ModelTraits::*slots_;
  const char* what_;
  const char* label_;
  mw::SlotRange to_;
  int to_largest_;
  const char* to_name_;
  int shift_;
};

// The shift that moves the lowest user number found to `wanted`.
int ShiftFor(std::optional<int> wanted, int lowest) {
  // INT_MAX means that no user number was found. The shift is then 0, as it is when no new start
  // was asked for. With 10 wanted and 4 as the lowest, everything moves up by 6.
  return wanted && lowest != INT_MAX ? *wanted - lowest : 0;
}

}  // namespace

// Only the place of the lowest number can be checked here. Whether the higher ones still fit
// depends on the input, and SlotMap::Map decides that for each number.
base::Result<> CheckRenumbering(const Renumbering& r) {
  const mw::ModelTraits& to = mw::TraitsOf(r.to);
  if (r.device && (*r.device < 0 || *r.device > kMaxDevice)) {
    return Bad("--device " + std::to_string(*r.device) + ": a device ID is 0 to 127");
  }
  if (r.first_wave && (*r.first_wave < 1 || *r.first_wave > to.user_waves.count())) {
    return Bad("--first-wave " + std::to_string(*r.first_wave) + ": the " + to.name +
               " has user waves 1 to " + std::to_string(to.user_waves.count()));
  }
  if (r.table && (*r.table < 1 || *r.table > to.user_tables.count())) {
    return Bad("--table " + std::to_string(*r.table) + ": the " + to.name +
               " has user wavetables 1 to " + std::to_string(to.user_tables.count()));
  }
  return {};
}

base::Result<std::vector<std::uint8_t>> Renumber(std::span<const syxfiles::Located> messages,
                                                 const Renumbering& r,
                                                 std::vector<std::string>* notes) {
  // Clearing the note after each use keeps it from being reported again for the next number, since
  // Map leaves `note` untouched when it has nothing to say.
  auto keep_note = [&](const syxfiles::Located& at, std::string& note) {
    if (!note.empty() && notes != nullptr) notes->push_back(at.Where(note));
    note.clear();
  };
  if (base::Result<> checked = CheckRenumbering(r); !checked) return checked.error();
  // Lowest user numbers, for the shifts.
  int lowest_wave = INT_MAX, lowest_entry = INT_MAX, lowest_table = INT_MAX;
  for (const syxfiles::Located& at : messages) {
    const mw::ReadMessage& m = *at.message;
    // Damage is looked for in the first pass, before anything is rebuilt. The error quotes the
    // first problem of the message.
    if (!m.ok()) {
      return Bad(at.Where("the message is damaged (" + m.problems.front().Text() +
                          "); check the file with mwsyx check"));
    }
    if (!m.model || !m.number) continue;
    const mw::ModelTraits& t = mw::TraitsOf(*m.model);
    if (m.kind == mw::MessageKind::WaveDump && t.user_waves.contains(*m.number)) {
      lowest_wave = std::min(lowest_wave, t.user_waves.UserNumber(*m.number));
    }
    // Table selects count here as well as control dumps, so a select can set the lowest table
    // number.
    if (m.kind != mw::MessageKind::WaveDump && t.user_tables.contains(*m.number)) {
      lowest_table = std::min(lowest_table, t.user_tables.UserNumber(*m.number));
    }
    if (m.kind == mw::MessageKind::ControlDump) {
      for (std::uint16_t e : *m.entries) {
        // Only entries that name user waves count; empty positions and the instrument's own waves
        // would distort the minimum.
        if (t.user_waves.contains(e))
          lowest_entry = std::min(lowest_entry, t.user_waves.UserNumber(e));
      }
    }
  }
  // Dumped waves decide the shift, and table entries do so only when no user wave is dumped. A
  // lone control dump naming user waves 5 to 9 with a first wave of 20 gets a shift of 15 and then
  // names 20 to 24. If waves are dumped, an entry below the lowest of them moves by the same shift
  // and is refused if it falls below user wave 1.
  const SlotMap waves(&mw::ModelTraits::user_waves, &mw::ModelTraits::wave_dump, "wave",
                      mw::kUserWaveLabel, r.to,
                      ShiftFor(r.first_wave, lowest_wave != INT_MAX ? lowest_wave : lowest_entry));
  const SlotMap tables(&mw::ModelTraits::user_tables, &mw::ModelTraits::table_dump, "wavetable",
                       mw::kUserTableLabel, r.to, ShiftFor(r.table, lowest_table));
  std::string note;

  std::vector<std::uint8_t> out;
  for (const syxfiles::Located& at : messages) {
    const mw::ReadMessage& m = *at.message;
    const int device = r.device.value_or(*m.device);
    mw::Message built;
    switch (m.kind) {
      case mw::MessageKind::WaveDump: {
        base::Result<int> number = waves.Map(*m.model, *m.number, note);
        if (!number) return Bad(at.Where(number.error().text));
        keep_note(at, note);
        built = mw::BuildWaveDump(r.to, device, *number, *m.samples);
        break;
      }
      case mw::MessageKind::ControlDump: {
        base::Result<int> number = tables.Map(*m.model, *m.number, note);
        if (!number) return Bad(at.Where(number.error().text));
        keep_note(at, note);
        const mw::ModelTraits& from = mw::TraitsOf(*m.model);
        // The entries are changed in a copy; the message read from the input stays as it was.
        mw::ControlTable entries = *m.entries;
        for (std::size_t e = 0; e < entries.size(); ++e) {
          // Empty positions, the instrument's own waves and a card's mean
          // the same on either model.
          if (entries[e] == mw::kEmptyEntry || entries[e] < from.user_waves.first) continue;
          // Entries above the source's last user wave get here too, and Map either carries them
          // over with a note or refuses them.
          base::Result<int> wave = waves.Map(*m.model, entries[e], note);
          if (!wave) return Bad(at.Where("entry " + std::to_string(e) + ": " + wave.error().text));
          // The prefix goes only onto a note that exists. Adding it always would make keep_note
          // record an empty remark for every entry that moved normally.
          if (!note.empty()) note = "entry " + std::to_string(e) + ": " + note;
          keep_note(at, note);
          entries[e] = static_cast<std::uint16_t>(*wave);
        }
        built = mw::BuildWavetableDump(r.to, device, *number, entries);
        break;
      }
      case mw::MessageKind::TableSelect: {
        base::Result<int> number = tables.Map(*m.model, *m.number, note);
        if (!number) return Bad(at.Where(number.error().text));
        keep_note(at, note);
        // The instrument index is passed on as read; only the device and the table number can
        // change.
        built = mw::BuildTableSelect(r.to, device, *m.instrument, *number);
        break;
      }
      case mw::MessageKind::Unknown:
        return Bad(at.Where("an unknown message cannot be converted"));
    }
    out.insert(out.end(), built.begin(), built.end());
  }
  return out;
}

}  // namespace mwsyx
