// Writes the example sound: 4 seconds of a 16-bit mono 22050 Hz tone whose
// timbre changes from a soft, nearly pure tone to a bright hollow one (the
// even harmonics fade out while the overtones open up).
//
// Only basic arithmetic and exact rounding are used (no library sine), so
// the file comes out the same byte for byte wherever it is built.
//
//   make_example examples/evolving_tone.snd
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr int kSeconds = 4;
constexpr int kSamples = kRate * kSeconds;
constexpr int kTable = 1024;    // one analysis window
constexpr int kBinOfTone = 10;  // the tone sits on bin 10: 215.33 Hz
constexpr int kHarmonics = 24;
constexpr int kFade = kRate / 100;  // 10 ms in and out
constexpr char kInfo[16] = "evolving tone";

// sin(x) for |x| <= pi/2 by its Taylor series, to well below 16-bit steps.
double SinNearZero(double x) {
  double term = x, sum = x;
  for (int k = 1; k < 12; ++k) {
    term = -term * x * x / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

// sin(2 pi m / 1024) for m = 0..1023, from the quarter wave.
std::array<double, kTable> SineTable() {
  const double pi = 3.14159265358979323846;
  std::array<double, kTable> t{};
  for (int m = 0; m <= kTable / 4; ++m) {
    const double v = SinNearZero(2.0 * pi * m / kTable);
    t[m] = v;
    t[kTable / 2 - m] = v;
    t[(kTable / 2 + m) % kTable] = -v;
    t[(kTable - m) % kTable] = -v;
  }
  return t;
}

// Harmonic n's level at position p (0 at the start, 1 at the end).
double Level(int n, double p) {
  const double cutoff = 2.0 + 14.0 * p;
  const double r = n / cutoff;
  const double open = 1.0 / (1.0 + r * r * r * r);
  const double even = (n % 2 == 0) ? 1.0 - p : 1.0;
  return open * even / n;
}

void PutBig32(std::string& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_example output.snd\n");
    return 1;
  }
  const std::array<double, kTable> sine = SineTable();
  std::vector<double> tone(kSamples);
  double peak = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    const double p = static_cast<double>(i) / (kSamples - 1);
    double v = 0.0;
    for (int n = 1; n <= kHarmonics; ++n) {
      const long long phase = static_cast<long long>(n) * kBinOfTone * i % kTable;
      v += Level(n, p) * sine[static_cast<std::size_t>(phase)];
    }
    const int edge = i < kSamples - 1 - i ? i : kSamples - 1 - i;
    if (edge < kFade) v = v * edge / kFade;
    tone[i] = v;
    peak = std::fabs(v) > peak ? std::fabs(v) : peak;
  }

  std::string file = ".snd";
  PutBig32(file, 24 + sizeof kInfo);
  PutBig32(file, kSamples * 2);
  PutBig32(file, 3);  // 16-bit linear
  PutBig32(file, kRate);
  PutBig32(file, 1);
  file.append(kInfo, sizeof kInfo);
  for (double v : tone) {
    const auto s = static_cast<std::int16_t>(std::lround(v / peak * 26000.0));
    file.push_back(static_cast<char>((static_cast<std::uint16_t>(s) >> 8) & 0xFF));
    file.push_back(static_cast<char>(static_cast<std::uint16_t>(s) & 0xFF));
  }

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "make_example: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
