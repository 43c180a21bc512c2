// What an operation of a program's model wrote, so its window knows what to
// re-read and redraw: a set of the model's own Touch values. A member means
// "written by this operation", even when the new value equals the old one;
// an empty set means nothing was touched.
#pragma once

#include <initializer_list>
#include <type_traits>

namespace winparts {

template <typename Touch>
requires std::is_enum_v<Touch>
class EffectSet {
 public:
  EffectSet() = default;
  EffectSet(std::initializer_list<Touch> touched) {
    for (Touch t : touched) add(t);
  }

  bool has(Touch t) const { return (bits_ & Bit(t)) != 0; }
  bool none() const { return bits_ == 0; }
  void add(Touch t) { bits_ |= Bit(t); }
  EffectSet& operator|=(const EffectSet& other) {
    bits_ |= other.bits_;
    return *this;
  }
  bool operator==(const EffectSet&) const = default;

 private:
  static unsigned long long Bit(Touch t) { return 1ull << static_cast<unsigned>(t); }
  unsigned long long bits_ = 0;
};

}  // namespace winparts
