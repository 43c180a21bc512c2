#include "table_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "synthesis.h"
#include "winparts/core/harmonic_sum.h"

namespace ostrane {
namespace {

constexpr int kZeroLine = 128;
constexpr int kSweeps = 200;         // coordinate sweeps of the bounded fit
constexpr double kConverged = 1e-9;  // largest level change of a final sweep
constexpr int kPolishPasses = 400;   // rounds of the level search

// Basis[k][h]: the sample k (0-based) of harmonic h + 1 at level 1, the
// synthesis' own sine at half amplitude.
struct Basis {
  std::array<std::array<double, kHarmonics>, kSamples> at{};

  Basis() {
    for (int k = 0; k < kSamples; ++k) {
      for (int h = 0; h < kHarmonics; ++h)
        at[k][h] =
            std::sin(winparts::HarmonicAngle(h + 1, k + 1, winparts::AngleQuotient::Single)) / 2.0;
    }
  }
};

const Basis& TheBasis() {
  static const Basis basis;
  return basis;
}

Samples Synthesise(const WaveLevels& levels) {
  LevelTable table;
  for (int h = 1; h <= kHarmonics; ++h) table.row(h)[0] = static_cast<std::int16_t>(levels[h - 1]);
  return SynthesiseWave(table, 1);
}

// Sum of squared sample errors, and the largest one.
struct Miss {
  long long squares = 0;
  int largest = 0;
};

Miss Compare(const Samples& made, const Samples& target) {
  Miss miss;
  for (int k = 0; k < kSamples; ++k) {
    const int d = static_cast<int>(made[k]) - static_cast<int>(target[k]);
    miss.squares += static_cast<long long>(d) * d;
    miss.largest = std::max(miss.largest, std::abs(d));
  }
  return miss;
}

// Bounded least squares of `wanted` on the basis, over the samples that
// `use` marks, by projected coordinate descent on the normal equations: the
// Gram matrix is close to a multiple of the identity, so the sweeps
// converge fast and stay well conditioned.
std::array<double, kHarmonics> BoundedFit(const std::array<double, kSamples>& wanted,
                                          const std::array<bool, kSamples>& use) {
  const Basis& b = TheBasis();
  std::array<double, kHarmonics> rhs{};
  std::array<std::array<double, kHarmonics>, kHarmonics> gram{};
  for (int h = 0; h < kHarmonics; ++h) {
    for (int k = 0; k < kSamples; ++k) rhs[h] += use[k] ? b.at[k][h] * wanted[k] : 0.0;
    for (int j = 0; j < kHarmonics; ++j) {
      double sum = 0;
      for (int k = 0; k < kSamples; ++k) sum += use[k] ? b.at[k][h] * b.at[k][j] : 0.0;
      gram[h][j] = sum;
    }
  }
  std::array<double, kHarmonics> x{};
  for (int sweep = 0; sweep < kSweeps; ++sweep) {
    double moved = 0;
    for (int h = 0; h < kHarmonics; ++h) {
      if (gram[h][h] <= 0) continue;
      double others = rhs[h];
      for (int j = 0; j < kHarmonics; ++j) {
        if (j != h) others -= gram[h][j] * x[j];
      }
      const double next = std::clamp(others / gram[h][h], 0.0, double{kMaxLevel});
      moved = std::max(moved, std::fabs(next - x[h]));
      x[h] = next;
    }
    if (moved < kConverged) break;
  }
  return x;
}

WaveLevels Rounded(const std::array<double, kHarmonics>& x) {
  WaveLevels levels{};
  for (int h = 0; h < kHarmonics; ++h) {
    levels[h] = std::clamp(static_cast<int>(std::lround(x[h])), 0, kMaxLevel);
  }
  return levels;
}

}  // namespace

std::array<double, kHarmonics> LeastSquaresLevels(const Samples& target) {
  std::array<double, kSamples> wanted{};
  std::array<bool, kSamples> use{};
  int unclipped = 0;
  for (int k = 0; k < kSamples; ++k) {
    wanted[k] = static_cast<double>(target[k]) - kZeroLine;
    // A sample at the limit says only that the sum reached it, so the
    // linear fit leaves it out while enough others remain.
    use[k] = target[k] != 0 && target[k] != kMaxLevel;
    unclipped += use[k] ? 1 : 0;
  }
  if (unclipped < kHarmonics) use.fill(true);
  return BoundedFit(wanted, use);
}

WaveFit FitWave(const Samples& target) {
  const Basis& b = TheBasis();
  WaveFit fit;
  fit.levels = Rounded(LeastSquaresLevels(target));

  // The synthesis rounds its running sum after every harmonic, and the sum
  // is whole before each step, so every harmonic adds its own term rounded:
  // a sample is the limited sum of the terms. With the terms of all levels
  // at hand, changing one level costs one subtraction and one addition per
  // sample, which makes a thorough search affordable.
  struct Terms {
    std::array<std::array<std::array<std::int16_t, kMaxLevel + 1>, kSamples>, kHarmonics> of{};
    Terms(const Basis& basis) {
      for (int h = 0; h < kHarmonics; ++h) {
        for (int k = 0; k < kSamples; ++k) {
          const double sine = basis.at[k][h] * 2.0;
          for (int level = 0; level <= kMaxLevel; ++level) {
            const float amplitude = static_cast<float>(level) / 2.0f;
            of[h][k][level] = static_cast<std::int16_t>(std::nearbyint(sine * amplitude));
          }
        }
      }
    }
  };
  static const auto* terms = new Terms(b);  // 2 MB, made once

  std::array<int, kSamples> sum{};
  for (int k = 0; k < kSamples; ++k) {
    for (int h = 0; h < kHarmonics; ++h) sum[k] += terms->of[h][k][fit.levels[h]];
  }
  auto cost_of = [&](const std::array<int, kSamples>& sums) {
    long long squares = 0;
    for (int k = 0; k < kSamples; ++k) {
      const int made = std::clamp(sums[k], -kZeroLine, kZeroLine - 1) + kZeroLine;
      const int d = made - static_cast<int>(target[k]);
      squares += static_cast<long long>(d) * d;
    }
    return squares;
  };
  long long cost = cost_of(sum);
  // Coordinate descent over whole levels: each harmonic in turn takes the
  // level (of all 256) that brings the sum closest, preferring on a tie the
  // level nearest the least-squares one. Where that stalls, steps of two
  // levels at once get it out of the valley.
  const std::array<double, kHarmonics> wanted = LeastSquaresLevels(target);
  auto apply = [&](int h, int level) {
    for (int k = 0; k < kSamples; ++k)
      sum[k] += terms->of[h][k][level] - terms->of[h][k][fit.levels[h]];
    fit.levels[h] = level;
  };
  auto single_steps = [&] {
    bool moved = false;
    for (int h = 0; h < kHarmonics; ++h) {
      const auto& term = terms->of[h];
      const int now = fit.levels[h];
      int best = now;
      long long best_cost = cost;
      std::array<int, kSamples> trial{};
      for (int level = 0; level <= kMaxLevel; ++level) {
        if (level == now) continue;
        for (int k = 0; k < kSamples; ++k) trial[k] = sum[k] - term[k][now] + term[k][level];
        const long long c = cost_of(trial);
        const bool nearer = std::fabs(level - wanted[h]) < std::fabs(best - wanted[h]);
        if (c < best_cost || (c == best_cost && nearer)) {
          best_cost = c;
          best = level;
        }
      }
      if (best != now) {
        moved = moved || best_cost < cost;
        apply(h, best);
        cost = best_cost;
      }
    }
    return moved;
  };
  auto pair_step = [&] {
    std::array<int, kSamples> trial{};
    for (int h = 0; h < kHarmonics; ++h) {
      for (int j = h + 1; j < kHarmonics; ++j) {
        for (int dh : {-1, 1}) {
          for (int dj : {-1, 1}) {
            const int lh = fit.levels[h] + dh, lj = fit.levels[j] + dj;
            if (lh < 0 || lh > kMaxLevel || lj < 0 || lj > kMaxLevel) continue;
            for (int k = 0; k < kSamples; ++k) {
              trial[k] = sum[k] - terms->of[h][k][fit.levels[h]] + terms->of[h][k][lh] -
                         terms->of[j][k][fit.levels[j]] + terms->of[j][k][lj];
            }
            const long long c = cost_of(trial);
            if (c < cost) {
              apply(h, lh);
              apply(j, lj);
              cost = c;
              return true;
            }
          }
        }
      }
    }
    return false;
  };
  for (int pass = 0; pass < kPolishPasses && cost > 0; ++pass) {
    if (!single_steps() && (cost == 0 || !pair_step())) break;
  }

  // The synthesis itself has the last word on what the levels make.
  fit.synthesised = Synthesise(fit.levels);
  fit.largest_error = Compare(fit.synthesised, target).largest;
  return fit;
}

}  // namespace ostrane
