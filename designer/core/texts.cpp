#include "texts.h"

namespace ostrane {

std::string EditStatus(int harmonic, int wave, int level) {
  return "Harmonic:  F" + std::to_string(harmonic) + " Wave no:  " + std::to_string(wave) +
         " Amplitude: " + std::to_string(level);
}

std::string HarmonicStatus(int harmonic) {
  return "Harmonic:  F" + std::to_string(harmonic) + " Wave no:  " + " Amplitude: ";
}

std::string HarmonicLabel(int harmonic) {
  return "F" + std::to_string(harmonic);
}

std::string WipeCaption(int harmonic) {
  return "Wipe F" + std::to_string(harmonic);
}

std::string WaveLabel(int wave) {
  return "Wave " + std::to_string(wave);
}

}  // namespace ostrane
