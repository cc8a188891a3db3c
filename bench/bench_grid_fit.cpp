// The 42-term fit of a wavefront grid: it runs on every refresh of a changed wavefront.
#include <benchmark/benchmark.h>

#include <cmath>

#include "wavefront/grid_fit.h"

namespace {

// Fills the caller's outline with the circle inscribed in the n × n grid and returns a matching
// grid, so both must be passed on together; cells outside the circle keep the value the grid was
// constructed with.
qm::wavefront::WavefrontGrid Sample(int n, qm::image::EllipseOutline& outline) {
  outline = qm::image::EllipseOutline(n / 2.0, n / 2.0, n / 2.0, n / 2.0);
  qm::wavefront::WavefrontGrid g(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (!outline.IsInside(x, y, 0)) continue;
      // Pixel centres map to the unit disc with w pointing up: for n = 640, x = 0 gives u = -0.998
      // and y = 0 gives w = +0.998.
      const double u = (x + 0.5) / (n / 2.0) - 1, w = 1 - (y + 0.5) / (n / 2.0);
      // Two tilts plus a radial term that is 0.8 at the centre and rim and dips to -0.4 where u² +
      // w² = 0.5.
      g.at(x, y) =
          0.3 * u - 0.1 * w + 0.8 * (6 * std::pow(u * u + w * w, 2) - 6 * (u * u + w * w) + 1);
    }
  }
  return g;
}

void BM_FitZernikesToGrid(benchmark::State& state) {
  qm::image::EllipseOutline outline;
  const qm::wavefront::WavefrontGrid g = Sample(static_cast<int>(state.range(0)), outline);
  qm::optics::ZernikeCoefficients c{};
  qm::ProgressSink quiet;
  for (auto _ : state) {
    qm::wavefront::FitZernikesToGrid(g, outline, qm::image::EllipseOutline(), c, quiet);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_FitZernikesToGrid)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_SubtractZernikesFromGrid(benchmark::State& state) {
  qm::image::EllipseOutline outline;
  const qm::wavefront::WavefrontGrid g = Sample(static_cast<int>(state.range(0)), outline);
  qm::optics::ZernikeCoefficients c{};
  c[1] = 0.3;
  qm::wavefront::TermRemoval removal;
  for (int j : {0, 1, 2, 3, 6, 7})
    removal.nullTermEnabled[j] = true;
  for (auto _ : state) {
    // The grid is const, so each pass subtracts from the same input.
    auto r = qm::wavefront::SubtractZernikesFromGrid(g, outline, {}, c, 0, 42, removal);
    benchmark::DoNotOptimize(r.values.data());
  }
}
BENCHMARK(BM_SubtractZernikesFromGrid)->Arg(640)->Unit(benchmark::kMillisecond);

}  // namespace
