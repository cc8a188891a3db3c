// Turning a wavefront: the test-stand tool rotates every measurement and their average.
#include <benchmark/benchmark.h>

#include <cmath>

#include "wavefront/wavefront_transforms.h"

namespace {

// A 640 x 640 map of focus, coma and a tilt inside a centred circle with an obstruction.
qm::wavefront::LoadedWavefront Sample(int n) {
  qm::wavefront::LoadedWavefront e;
  e.name = "bench";
  e.outline = qm::image::EllipseOutline(n / 2.0, n / 2.0, n / 2.0, n / 2.0);
  // The obstruction sits 20 pixels right of the centre, because a concentric circle would look the
  // same after every rotation. For n = 640 its centre is at x = 340 and its radius is 64.
  e.obstruction = qm::image::EllipseOutline(n / 2.0 + 20, n / 2.0, n / 10.0, n / 10.0);
  e.grid = qm::wavefront::WavefrontGrid(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (!e.outline.IsInside(x, y, 0) || e.obstruction.IsInside(x, y, 0)) continue;
      // Pixel centres map to −1…1 with w pointing up: for n = 640, x = 0 gives u = −0.9984 and y =
      // 0 gives w = +0.9984.
      const double u = (x + 0.5) / (n / 2.0) - 1, w = 1 - (y + 0.5) / (n / 2.0);
      const double r2 = u * u + w * w;
      e.grid.at(x, y) = 0.4 + 0.3 * u + 0.5 * (2 * r2 - 1) + 0.2 * (3 * r2 - 2) * w;
    }
  }
  return e;
}

void BM_RotateGrid(benchmark::State& state) {
  const qm::wavefront::LoadedWavefront e = Sample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh copy on each pass: e is const, and each pass has to start from the same obstruction
    // even if the call changes its argument.
    qm::image::EllipseOutline obstruction = e.obstruction;
    auto r = qm::wavefront::RotateGrid(e.grid, e.outline, obstruction, 0.5236);
    benchmark::DoNotOptimize(r.values.data());
  }
}
BENCHMARK(BM_RotateGrid)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_FlipHorizontal(benchmark::State& state) {
  const qm::wavefront::LoadedWavefront e = Sample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto r = qm::wavefront::FlipHorizontal(e);
    benchmark::DoNotOptimize(r.grid.values.data());
  }
}
BENCHMARK(BM_FlipHorizontal)->Arg(640)->Unit(benchmark::kMillisecond);

}  // namespace
