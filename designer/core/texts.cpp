/*
 * Builds the designer's status, label and caption texts by joining fixed pieces with decimal
 * numbers; the numbers are taken as given, without a range check.
 */
#include "texts.h"

#include <initializer_list>
#include <string_view>

namespace ostrane {
namespace {

// Appending (rather than "literal" + std::string) keeps GCC 12's -Wrestrict quiet.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

}  // namespace

std::string EditStatus(int harmonic, int wave, int level) {
  return Join({"Harmonic:  F", std::to_string(harmonic), " Wave no:  ", std::to_string(wave),
               " Amplitude: ", std::to_string(level)});
}

// The two pieces meet where the wave number would stand, which leaves three spaces between "Wave
// no:" and "Amplitude:".
std::string HarmonicStatus(int harmonic) {
  return Join({"Harmonic:  F", std::to_string(harmonic), " Wave no:  ", " Amplitude: "});
}

std::string HarmonicLabel(int harmonic) {
  return Join({"F", std::to_string(harmonic)});
}

std::string WipeCaption(int harmonic) {
  return Join({"Wipe F", std::to_string(harmonic)});
}

std::string WaveLabel(int wave) {
  return Join({"Wave ", std::to_string(wave)});
}

}  // namespace ostrane
