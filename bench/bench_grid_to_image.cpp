// Turning a wavefront grid into a picture: done for every FFT contour map, every Foucault and
// Ronchi image and every grid view, so it must stay far below a redraw's budget.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "display/grid_to_image.h"

namespace {

// A 640 × 640 wavefront: some astigmatism and coma inside the pupil, 0.0 (no data) outside.
std::vector<double> WavefrontGrid(int n) {
  std::vector<double> grid(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  for (int row = 0; row < n; ++row) {
    const double y = 1.0 - 2.0 * (row + 0.5) / n;
    for (int col = 0; col < n; ++col) {
      const double x = 2.0 * (col + 0.5) / n - 1.0;
      const double rr = x * x + y * y;
      if (rr > 1.0) continue;
      grid[static_cast<std::size_t>(row) * n + col] =
          0.2 * (x * x - y * y) + 0.1 * (3 * rr - 2) * x + 0.01;
    }
  }
  return grid;
}

void BM_GridToImage(benchmark::State& state) {
  const int n = 640;
  const std::vector<double> grid = WavefrontGrid(n);
  qm::display::GridToImageOptions options;
  options.colour = state.range(0) != 0;
  options.mirror = state.range(1) != 0;
  options.fixedRange = state.range(2) != 0;
  options.lo = -0.25;
  options.hi = 0.25;
  for (auto _ : state) {
    qm::raster::ArgbImage image = qm::display::GridToImage(grid, n, n, options);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
// Arguments: colour, mirror, fixed range.
BENCHMARK(BM_GridToImage)
    ->ArgNames({"colour", "mirror", "fixed"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
