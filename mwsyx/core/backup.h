// Backing up user slots of an instrument that answers requests: each slot
// is asked for in turn, its answer awaited for a while, asked for once more
// if none came or it came damaged, and otherwise listed as not answered.
// The MIDI ports are behind RequestLink, so the rules are tested alone.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/slot_number.h"
#include "sendwt/sysex.h"

namespace mwsyx {

inline constexpr auto kAnswerWait = std::chrono::seconds(1);
inline constexpr int kRequestTries = 2;  // the request and one retry

class RequestLink {
 public:
  virtual ~RequestLink() = default;
  // False when the request could not be sent; the link has said why.
  virtual bool Send(const mw::Message& request) = 0;
  // The next message received within `limit`, or nullopt.
  virtual std::optional<std::vector<std::uint8_t>> Receive(std::chrono::milliseconds limit) = 0;
};

struct Slot {
  SlotKind kind;
  int number;  // as sent
};

// "wave 1000 (User Wave 1)", "wavetable 96 (User Table 1)".
std::string SlotName(mw::Model model, const Slot& slot);

struct Rejected {
  std::vector<std::uint8_t> bytes;
  std::string why;  // what is wrong with it
};

struct Backup {
  std::vector<mw::Message> answers;  // in the order of the slots
  std::vector<Rejected> rejected;    // damaged messages, in the order they came
  std::vector<Slot> unanswered;      // no whole answer after every try
  std::vector<Slot> damaged;         // of those, the ones that answered only damaged
  bool link_failed = false;          // a request could not be sent: the rest was not asked
};

// Asks for each slot in turn. `progress` hears a line per slot.
Backup BackUp(RequestLink& link, mw::Model model, int device, const std::vector<Slot>& slots,
              const std::function<void(const std::string&)>& progress,
              std::chrono::milliseconds wait = kAnswerWait);

}  // namespace mwsyx
