// The command line: option strings found anywhere inside any argument, in a
// fixed order, with atoi-style values; the last argument is the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "instrument/catalogue.h"

namespace tavrine {

struct Options {
  int avrg = 0;
  int verbose = 0;
  int wave_count = 64;         // waves to build; 0 means 64
  std::uint8_t device = 0x7F;  // as stored: the low 8 bits of what was given
  long long device_given = 0x7F;
  // The user's wavetable number, sent one lower: user table 1 by default.
  int wtnr = mw::kMicrowaveTraits.user_tables.first + 1;
  int firstwave = mw::kMicrowaveTraits.user_waves.first;
  int multiplier = 1;
  double periode = 2.0;
  double maxharm = 32.0;
  std::string outputfile = "waves.syx";
  std::string input;
};

// The decimal integer at the start of `text` as atoi reads it (blanks, a
// sign, digits; 0 without digits). Values past the int range are taken as
// the nearest int.
int AtoiValue(const char* text);

// Applies every option found in every argument (the input path included)
// from left to right, printing each option's echo to `echo` as it applies.
// `args` excludes the program name and must not be empty.
Options ScanOptions(const std::vector<std::string>& args, std::FILE* echo);

// What is wrong with settings the instrument cannot take; empty if nothing.
std::string CheckLimits(const Options& options);

}  // namespace tavrine
