// Evaluating the Zernike basis over a pupil grid: the inner loop of every surface, fit and
// metric.
#include <benchmark/benchmark.h>

#include <array>

#include "optics/zernike_basis.h"

namespace {

void BM_EvaluateAllTermsOnGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::array<double, qm::optics::kZernikeTermCount> values{};
  for (auto _ : state) {
    double sum = 0;
    for (int row = 0; row < n; ++row) {
      // Rows run downwards from the top of the pupil through pixel centres: with n = 200, row 0
      // gives y = 0.995 and row 199 gives −0.995.
      const double y = 1.0 - 2.0 * (row + 0.5) / n;
      for (int col = 0; col < n; ++col) {
        const double x = 2.0 * (col + 0.5) / n - 1.0;
        if (x * x + y * y > 1.0) continue;
        qm::optics::EvaluateZernikeTerms(x, y, values);
        // Reading one term and summing it keeps the evaluation's result in use.
        sum += values[8];
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  // Items count the whole square, including the corners skipped above.
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_EvaluateAllTermsOnGrid)->Arg(200)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_SingleTerm(benchmark::State& state) {
  // The point lies at radius 0.5, well inside the unit pupil.
  double x = 0.3, y = -0.4, sum = 0;
  for (auto _ : state) {
    for (int j = 0; j < qm::optics::kZernikeTermCount; ++j)
      sum += qm::optics::ZernikeTerm(j, x, y);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SingleTerm);

}  // namespace
