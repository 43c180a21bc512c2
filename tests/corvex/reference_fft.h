// A plain recursive decimation-in-time transform written straight from its
// definition, as the yardstick for the library's faster code. It keeps its
// own tables and scratch so it shares nothing with the code under test.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace reference {

struct Complex {
  float r;
  float i;
};

// One object serves one direction at a time: inverse_ and the scratch t_ are shared by the whole
// recursion.
class RecursiveFFT {
 public:
  // Both tables cover one full turn in width steps. w_ holds cos(d) - i sin(d) for the forward
  // direction, wi_ its conjugate.
  explicit RecursiveFFT(int width) : width_(width), w_(width), wi_(width), t_(width) {
    for (int j = 0; j < width; ++j) {
      const double d = j * 2.0 * M_PI / width;
      w_[j] = {static_cast<float>(std::cos(d)), static_cast<float>(std::sin(-d))};
      wi_[j] = {static_cast<float>(std::cos(-d)), static_cast<float>(std::sin(d))};
    }
  }

  void Forward(std::vector<Complex>& p) {
    inverse_ = false;
    Rec(p, static_cast<int>(p.size()), 0);
  }

  // Dividing by n after the recursion makes Forward followed by Inverse return the input, up to
  // rounding.
  void Inverse(std::vector<Complex>& p) {
    inverse_ = true;
    const int n = static_cast<int>(p.size());
    Rec(p, n, 0);
    for (Complex& v : p) {
      v.r = v.r / static_cast<float>(n);
      v.i = v.i / static_cast<float>(n);
    }
  }

  std::vector<std::uint16_t> Magnitudes(const std::vector<std::int16_t>& s) {
    std::vector<Complex> p(s.size());
    for (std::size_t n = 0; n < s.size(); ++n) p[n] = {static_cast<float>(s[n]), 0.0f};
    Forward(p);
    std::vector<std::uint16_t> f(s.size() / 2);
    for (std::size_t k = 0; k < f.size(); ++k) {
      float m = static_cast<float>(
          std::sqrt(static_cast<double>(p[k].r) * p[k].r + static_cast<double>(p[k].i) * p[k].i));
      // The divisor is the table width, not the sample count, and the cast below drops the
      // fraction: 3.9 becomes 3.
      m = m / static_cast<float>(width_);
      f[k] = static_cast<std::uint16_t>(m);
    }
    return f;
  }

 private:
  // Transforms the n values starting at p[k] in place. n must be a power of two from 2 to width_,
  // so that halving ends at the case below, where the only factor is 1.
  void Rec(std::vector<Complex>& p, int n, int k) {
    if (n == 2) {
      const Complex a = p[k], b = p[k + 1];
      p[k] = {a.r + b.r, a.i + b.i};
      p[k + 1] = {a.r - b.r, a.i - b.i};
      return;
    }
    const int h = n / 2;
    for (int i = 0; i < h; ++i) {
      t_[i] = p[k + 2 * i];
      t_[h + i] = p[k + 2 * i + 1];
    }
    // Copied back before recursing, because both calls overwrite t_.
    for (int i = 0; i < n; ++i) p[k + i] = t_[i];
    Rec(p, h, k);
    Rec(p, h, k + h);
    // Stride through the full-width table: with width_ 8 and n 4 it is 2, so i = 1 reads entry 2,
    // a quarter turn.
    const int s = width_ / n;
    const std::vector<Complex>& table = inverse_ ? wi_ : w_;
    for (int i = 0; i < h; ++i) {
      const Complex c = table[i * s];
      const Complex x = p[k + h + i];
      const Complex b = {
          static_cast<float>(static_cast<double>(c.r) * x.r - static_cast<double>(c.i) * x.i),
          static_cast<float>(static_cast<double>(c.r) * x.i + static_cast<double>(c.i) * x.r)};
      t_[i] = {p[k + i].r + b.r, p[k + i].i + b.i};
      t_[h + i] = {p[k + i].r - b.r, p[k + i].i - b.i};
    }
    for (int i = 0; i < n; ++i) p[k + i] = t_[i];
  }

  int width_;
  bool inverse_ = false;
  std::vector<Complex> w_, wi_, t_;
};

}  // namespace reference
