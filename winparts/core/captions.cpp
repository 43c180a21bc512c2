/*
 * Builds the label texts from the numbers the program holds. Tables, instruments, channels and
 * notes are shown one higher than held, while wave numbers appear unchanged. The user labels first
 * have the model's slot range translate the number, then format it through SignedNumberText.
 */
#include "captions.h"

#include <cstdlib>

#include "instrument/catalogue.h"

namespace winparts {

std::string SignedNumberText(int n) {
  std::string text(n < 0 ? "-" : " ");
  text += std::to_string(std::abs(n));
  return text;
}

std::string StartWaveCaption(int waveNumber) {
  return "StartWave " + std::to_string(waveNumber);
}

std::string EndWaveCaption(int waveNumber) {
  return "EndWave " + std::to_string(waveNumber);
}

std::string WaveTableCaption(int tableNumber) {
  return "WaveTable " + std::to_string(tableNumber + 1);
}

std::string InstrumentCaption(int instrument) {
  return "Instrument: " + std::to_string(instrument + 1);
}

std::string ChannelCaption(int channel) {
  return "Ch: " + std::to_string(channel + 1);
}

std::string NoteCaption(int note) {
  return "Note: " + std::to_string(note + 1);
}

std::string UserWaveCaption(mw::Model model, int waveNumber) {
  // The separator and the sign place make two blanks before a positive number, but one before a
  // minus.
  return std::string(mw::kUserWaveLabel) + " " +
         SignedNumberText(mw::TraitsOf(model).user_waves.UserNumber(waveNumber));
}

std::string UserTableCaption(mw::Model model, int tableNumber) {
  return std::string(mw::kUserTableLabel) + " " +
         SignedNumberText(mw::TraitsOf(model).user_tables.UserNumber(tableNumber));
}

}  // namespace winparts
