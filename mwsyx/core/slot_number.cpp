/*
 * Resolves the text of an option to one user number on the target model. A number with a u prefix
 * is taken directly. A plain number is tried against the slots of the target and of each source
 * model and as a user number; the distinct results are collected as Reading values, and exactly
 * one must remain. The helpers above ReadUserNumber supply the slot range and the wording of the
 * errors.
 */
#include "slot_number.h"

#include <cctype>
#include <climits>
#include <vector>

namespace mwsyx {
namespace {

struct Reading {
  int user;
  std::string said;     // "the Microwave's wave 246 (User Wave 1)"
  std::string written;  // how to give it unambiguously: "u1"
};

const mw::SlotRange& SlotsOf(const mw::ModelTraits& t, SlotKind kind) {
  return kind == SlotKind::Wave ? t.user_waves : t.user_tables;
}

const char* What(SlotKind kind) {
  return kind == SlotKind::Wave ? "wave" : "wavetable";
}

const char* Label(SlotKind kind) {
  return kind == SlotKind::Wave ? mw::kUserWaveLabel : mw::kUserTableLabel;
}

// Digits only, as a number no larger than INT_MAX; -1 otherwise.
int Digits(const std::string& text) {
  // At most nine digits are taken, so the value stays below 1000000000 and cannot overflow an int.
  // Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return -1;
  int value = 0;
  for (char c : text) {
    // The cast matters because std::isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

base::Error Bad(const std::string& text) {
  return {base::Code::kBadInput, text};
}

std::string Forms(SlotKind kind, const mw::ModelTraits& t) {
  const mw::SlotRange& slots = SlotsOf(t, kind);
  return std::to_string(slots.first) + " to " + std::to_string(slots.last) +
         " as sent, or u1 to u" + std::to_string(slots.count());
}

}  // namespace

base::Result<int> ReadUserNumber(const std::string& text, const std::string& option, SlotKind kind,
                                 mw::Model target, std::span<const mw::Model> sources) {
  const mw::ModelTraits& to = mw::TraitsOf(target);
  const mw::SlotRange& own = SlotsOf(to, kind);
  const std::string given = option + " " + text;
  const std::string user_slots =
      std::string("the ") + to.name + " has user " + What(kind) + "s " + Forms(kind, to);
  // The prefix settles the meaning, so the source models play no part. "u0" parses as a number but
  // fails the range check.
  if (!text.empty() && (text[0] == 'u' || text[0] == 'U')) {
    const int user = Digits(text.substr(1));
    if (user < 0) return Bad(given + ": not a number; " + user_slots);
    if (user < 1 || user > own.count()) return Bad(given + ": " + user_slots);
    return user;
  }
  const int number = Digits(text);
  if (number < 0) return Bad(given + ": not a number; " + user_slots);

  std::vector<Reading> readings;
  auto add = [&](const Reading& r) {
    // Readings that reach the same user number agree, so only the first is kept, along with its
    // wording.
    for (const Reading& had : readings) {
      if (had.user == r.user) return;
    }
    readings.push_back(r);
  };
  // The target comes first, so its wording is the one kept when a source model agrees with it.
  std::vector<mw::Model> models{target};
  models.insert(models.end(), sources.begin(), sources.end());
  for (mw::Model m : models) {
    const mw::ModelTraits& t = mw::TraitsOf(m);
    const mw::SlotRange& slots = SlotsOf(t, kind);
    if (!slots.contains(number)) continue;
    const int user = slots.UserNumber(number);
    // A source model may have more user slots than the target; a number that has no counterpart
    // there is no candidate.
    if (user > own.count()) continue;
    add({user,
         std::string("the ") + t.name + "'s " + What(kind) + " " + std::to_string(number) + " (" +
             Label(kind) + " " + std::to_string(user) + ")",
         std::string("u").append(std::to_string(user))});
  }
  // The number may also be a user number already. If a target had 40 user slots starting at 32, a
  // plain 32 would mean both u1 and u32 and be refused as ambiguous.
  if (number >= 1 && number <= own.count()) {
    add({number, std::string(Label(kind)) + " " + std::to_string(number),
         std::string("u").append(std::to_string(number))});
  }
  if (readings.empty()) return Bad(given + ": no user " + What(kind) + "; " + user_slots);
  if (readings.size() > 1) {
    std::string said, written;
    for (std::size_t i = 0; i < readings.size(); ++i) {
      // Three readings are joined as "a, b or c", two as "a or b".
      const char* joint = i == 0 ? "" : i + 1 == readings.size() ? " or " : ", ";
      said += joint + readings[i].said;
      written += joint + readings[i].written;
    }
    return Bad(given + " is ambiguous: " + said + "; write " + written);
  }
  return readings.front().user;
}

}  // namespace mwsyx
