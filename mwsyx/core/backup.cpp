/*
 * Asks an instrument for its slots one after another and sorts what comes back into whole answers,
 * damaged messages and slots without an answer. For each slot an outer loop sends the request, and
 * an inner loop reads messages until one settles the outcome or the time is up. Messages that do
 * not match the slot are passed over without ending the wait. The result is filled as the loops
 * go, so a link that fails midway still leaves the answers received until then.
 */
#include "core/backup.h"

#include <stdexcept>

#include "sendwt/requests.h"
#include "sendwt/sysex_reader.h"

namespace mwsyx {
namespace {

using Clock = std::chrono::steady_clock;

mw::MessageKind AnswerKind(SlotKind kind) {
  return kind == SlotKind::Wave ? mw::MessageKind::WaveDump : mw::MessageKind::ControlDump;
}

std::string Problems(const mw::ReadMessage& m) {
  std::string text;
  for (const mw::ReadProblem& p : m.problems) text += (text.empty() ? "" : "; ") + p.Text();
  return text;
}

// Silent also covers a wait in which only messages for something else arrived.
enum class Outcome { Whole, Damaged, Silent };

}  // namespace

std::string SlotName(mw::Model model, const Slot& slot) {
  const mw::ModelTraits& t = mw::TraitsOf(model);
  const bool wave = slot.kind == SlotKind::Wave;
  const mw::SlotRange& range = wave ? t.user_waves : t.user_tables;
  std::string name = std::string(wave ? "wave " : "wavetable ") + std::to_string(slot.number);
  // A number outside the user range has no user number, so the name then ends after the number as
  // sent.
  if (range.contains(slot.number)) {
    name += std::string(" (") + (wave ? mw::kUserWaveLabel : mw::kUserTableLabel) + " " +
            std::to_string(range.UserNumber(slot.number)) + ")";
  }
  return name;
}

Backup BackUp(RequestLink& link, mw::Model model, int device, const std::vector<Slot>& slots,
              const std::function<void(const std::string&)>& progress,
              std::chrono::milliseconds wait) {
  Backup backup;
  std::size_t index = 0;
  for (const Slot& slot : slots) {
    ++index;
    const std::optional<mw::Message> request =
        slot.kind == SlotKind::Wave ? mw::BuildWaveRequest(model, device, slot.number)
                                    : mw::BuildTableRequest(model, device, slot.number);
    if (!request) {
      // The command line refuses such models; a caller that does not is wrong.
      throw std::logic_error("BackUp: the model takes no requests");
    }
    Outcome outcome = Outcome::Silent;
    bool ever_damaged = false;
    // Silence and damage both lead to another try, and a whole answer ends the tries. With two
    // tries and a wait of one second, 100 silent slots take about 200 seconds.
    for (int attempt = 0; attempt < kRequestTries && outcome != Outcome::Whole; ++attempt) {
      if (!link.Send(*request)) {
        // The slot being asked for is not put among the unanswered; link_failed alone tells that
        // the list was cut short.
        backup.link_failed = true;
        return backup;
      }
      outcome = Outcome::Silent;
      // The deadline is fixed once per try and each Receive gets only what is left of it. A stream
      // of unrelated messages therefore cannot prolong the wait.
      const auto deadline = Clock::now() + wait;
      while (outcome == Outcome::Silent) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        std::optional<std::vector<std::uint8_t>> got = link.Receive(left);
        if (!got) break;
        if (got->empty() || got->front() != mw::kSysexStart) continue;  // channel messages
        const mw::SysexRead read = mw::ReadSysex(*got);
        if (read.messages.empty()) continue;
        const mw::ReadMessage& m = read.messages.front();
        // Kind, model and number must all fit, so a late answer for the slot before is not taken
        // for this one.
        const bool ours =
            m.kind == AnswerKind(slot.kind) && m.model == model && m.number == slot.number;
        if (!m.ok()) {
          // Damaged messages are kept even when they belong to another slot or when the next try
          // brings a whole answer.
          backup.rejected.push_back({*got, Problems(m)});
          if (ours) outcome = Outcome::Damaged;
          continue;
        }
        if (ours) {
          backup.answers.push_back(*got);
          outcome = Outcome::Whole;
        }
        // A whole message that was not asked for (a dump from the front
        // panel, a late answer) is not part of the backup.
      }
      // The outcome starts anew with each try, so a damaged answer followed by silence would be
      // forgotten without this flag.
      ever_damaged = ever_damaged || outcome == Outcome::Damaged;
    }
    const std::string name = SlotName(model, slot);
    const std::string count = std::to_string(index) + "/" + std::to_string(slots.size());
    if (outcome == Outcome::Whole) {
      progress(count + " " + name);
    } else {
      backup.unanswered.push_back(slot);
      if (ever_damaged) backup.damaged.push_back(slot);
      progress(count + " " + name + ": " +
               (ever_damaged ? "answered only with damaged messages" : "no answer"));
    }
  }
  return backup;
}

}  // namespace mwsyx
