// The yardstick of the generator's analysis, written as plainly as such a
// program is: read a 16-bit mono .snd file, take FFTW's single-precision
// real transform of every 1024-sample window (the last one padded with
// zeros) and sum the magnitudes. The window count and the sum are printed so
// that no work can be left out.
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kWidth = 1024;

std::uint32_t Big32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fftw_windows SOUND.snd\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  unsigned char head[24];
  if (in == nullptr || std::fread(head, 1, sizeof head, in) != sizeof head ||
      std::fseek(in, static_cast<long>(Big32(head + 4)), SEEK_SET) != 0) {
    std::fprintf(stderr, "fftw_windows: cannot read %s\n", argv[1]);
    return 1;
  }
  float* x = fftwf_alloc_real(kWidth);
  fftwf_complex* y = fftwf_alloc_complex(kWidth / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(kWidth, x, y, FFTW_ESTIMATE);
  unsigned char raw[2 * kWidth];
  std::size_t windows = 0;
  double sum = 0.0;
  std::size_t got;
  while ((got = std::fread(raw, 2, kWidth, in)) > 0) {
    for (std::size_t n = 0; n < kWidth; ++n) {
      x[n] = n < got ? static_cast<std::int16_t>(raw[2 * n] << 8 | raw[2 * n + 1]) : 0.0f;
    }
    fftwf_execute(plan);
    for (int k = 0; k < kWidth / 2; ++k) {
      sum += static_cast<std::uint16_t>(std::sqrt(y[k][0] * y[k][0] + y[k][1] * y[k][1]) / kWidth);
    }
    ++windows;
  }
  std::printf("%zu windows, magnitudes summed %.0f\n", windows, sum);
  fftwf_destroy_plan(plan);
  fftwf_free(x);
  fftwf_free(y);
  std::fclose(in);
  return 0;
}
