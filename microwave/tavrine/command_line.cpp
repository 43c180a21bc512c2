/*
 * Turns the arguments into Options and checks the ranges. ScanOptions lets later arguments
 * override earlier ones and does not reject values; CheckLimits does that afterwards and reports
 * the first setting out of range.
 */
#include "command_line.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace tavrine {

int AtoiValue(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    v = v * 10 + (*p - '0');
    // Stops one past INT_MAX, so v * 10 cannot overflow and negation still reaches INT_MIN:
    // "-99999999999" gives -2147483648, while the positive number is cut to 2147483647 below.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(v);
}

Options ScanOptions(const std::vector<std::string>& args, std::FILE* echo) {
  Options o;
  for (const std::string& a : args) {
    const char* arg = a.c_str();
    // The value starts at the third character, wherever the option was found; a shorter argument
    // gives an empty value, which reads as 0.
    const char* value = a.size() >= 2 ? arg + 2 : arg + a.size();
    auto has = [&](const char* option) { return std::strstr(arg, option) != nullptr; };
    if (has("-a")) {
      o.avrg = 1;
      std::fprintf(echo, "average on\n");
    }
    if (has("-v")) {
      o.verbose = 1;
      std::fprintf(echo, "verbose mode\n");
    }
    // "-v2" also contains "-v", so both blocks run and the echo appears twice; this one has to
    // come second for 2 to remain.
    if (has("-v2")) {
      o.verbose = 2;
      std::fprintf(echo, "verbose mode\n");
    }
    if (has("-n")) {
      o.wave_count = AtoiValue(value);
      std::fprintf(echo, "generate %d waves\n", o.wave_count);
    }
    if (has("-d")) {
      o.device_given = AtoiValue(value);
      // CheckLimits needs device_given because this cast loses the excess: 300 would be stored as
      // 44.
      o.device = static_cast<std::uint8_t>(o.device_given);
      std::fprintf(echo, "device %d\n", static_cast<std::int8_t>(o.device));
    }
    if (has("-w")) {
      o.wtnr = AtoiValue(value);
      std::fprintf(echo, "wavetable %d\n", o.wtnr);
    }
    if (has("-f")) {
      o.firstwave = AtoiValue(value);
      std::fprintf(echo, "first wave: %d\n", o.firstwave);
    }
    if (has("-m")) {
      o.multiplier = AtoiValue(value);
      std::fprintf(echo, "waves will be  shifted by %d\n", o.multiplier);
    }
    if (has("-pc")) {
      o.periode = 1.0;
      o.maxharm = 64.0;
      std::fprintf(echo, "positive cycle only, 64 harmonics possible\n");
    }
    // Sets the same field as "-f", so of the two the later argument wins.
    if (has("-card")) {
      o.firstwave = *mw::kMicrowaveTraits.first_card_wave;
      std::fprintf(echo, "destination: card\n");
    }
    if (has("-o")) {
      o.outputfile = value;
      std::fprintf(echo, "output goes to %s\n", o.outputfile.c_str());
    }
  }
  o.input = args.back();
  return o;
}

std::string CheckLimits(const Options& o) {
  if (o.wave_count < 1 || o.wave_count > 64) {
    return "wave count " + std::to_string(o.wave_count) + " (-n) is outside 1..64";
  }
  if (o.device_given < 0 || o.device_given > 127) {
    return "device ID " + std::to_string(o.device_given) + " (-d) is outside 0..127";
  }
  if (o.wtnr < 1 || o.wtnr > 128) {
    return "wavetable number " + std::to_string(o.wtnr) + " (-w) is outside 1..128";
  }
  return "";
}

}  // namespace tavrine
