// The contour display is rebuilt on every paint: the 400 × 400 Zernike grid, its fill and
// ten levels, the FFT picture of a measured grid, and the page around the map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "display/contour_map.h"
#include "display/contour_page.h"

namespace {

using namespace qm::display;

// Astigmatism, coma and some spherical: a typical mirror under test.
qm::optics::ZernikeSurface TestSurface() {
  qm::optics::ZernikeCoefficients c{};
  c[4] = 0.3;
  c[6] = 0.1;
  c[8] = -0.15;
  c[15] = 0.02;
  qm::optics::ZernikeTermFlags enabled;
  enabled.fill(true);
  return qm::optics::ZernikeSurface(c, enabled, qm::optics::NullRules{});
}

ContourMasks Obstructed() {
  ContourMasks masks;
  masks.obstructionRatio = 0.2;
  return masks;
}

void BM_ZernikeContourGrid(benchmark::State& state) {
  const qm::optics::ZernikeSurface surface = TestSurface();
  const ContourMasks masks = Obstructed();
  for (auto _ : state) {
    ContourGrid grid = ZernikeContourGrid(surface, 400, 200, 200, masks, false, false);
    benchmark::DoNotOptimize(grid.values.data());
  }
}
BENCHMARK(BM_ZernikeContourGrid)->Unit(benchmark::kMillisecond);

// Fill and lines of the 400 × 400 map; range(0) = 1 draws the ten levels.
void BM_DrawContourMap(benchmark::State& state) {
  const ContourMasks masks = Obstructed();
  const ContourGrid grid = ZernikeContourGrid(TestSurface(), 400, 200, 200, masks, false, false);
  const ContourScale scale = ZernikeContourScale(0, grid);
  ContourDrawOptions options;
  options.hideLines = state.range(0) == 0;
  qm::raster::ArgbImage target(kMapBitmapSide, kMapBitmapSide, 0xFFFFFFFF);
  for (auto _ : state) {
    const double w = DrawContourMap(target, grid, scale.k, scale.lo, 0, 0, scale.hi - scale.lo, 0,
                                    masks, options);
    benchmark::DoNotOptimize(w);
    benchmark::DoNotOptimize(target.pixels.data());
  }
}
BENCHMARK(BM_DrawContourMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The FFT picture of a 640 × 640 measured grid with both circles.
void BM_FftContourImage(benchmark::State& state) {
  const int n = 640;
  std::vector<double> values(static_cast<std::size_t>(n) * n, 0.0);
  for (int r = 0; r < n; ++r)
    for (int q = 0; q < n; ++q) {
      const double x = (q + 0.5 - n / 2.0) / (n / 2.0), y = (r + 0.5 - n / 2.0) / (n / 2.0);
      if (x * x + y * y < 1) values[static_cast<std::size_t>(r) * n + q] = 0.2 * (x * x - y * y);
    }
  FftContourInput in;
  in.values = values;
  in.width = in.height = n;
  in.outline = {n / 2.0, n / 2.0, n / 2.0, n / 2.0};
  in.obstruction = {n / 2.0, n / 2.0, 40, 40};
  in.edgeIgnoreOutside = 3;
  in.centreCircleRadius = 40;
  in.lambdaScale = 632.8 / 550;
  for (auto _ : state) {
    FftContourResult r = FftContourImage(in);
    benchmark::DoNotOptimize(r.image.pixels.data());
  }
}
BENCHMARK(BM_FftContourImage)->Unit(benchmark::kMillisecond);

// The whole single-map page for a 1200 × 700 view (text skipped: no GUI application here).
void BM_ContourPage(benchmark::State& state) {
  const qm::optics::ZernikeSurface surface = TestSurface();
  const ContourMasks masks = Obstructed();
  ContourPageInput in;
  in.width = 1200;
  in.height = 700;
  in.headline = ContourHeadline(true, 0.05, 0.9, -1);
  in.ruler = ContourRuler::kMetric;
  in.diameterMm = 200;
  for (auto _ : state) {
    const ContourGrid grid = ZernikeContourGrid(surface, 400, 200, 200, masks, false, false);
    const ZernikeMapBitmap map =
        BuildZernikeMapBitmap(grid, ZernikeContourScale(0, grid), 0, masks, {}, 1.0, true);
    qm::raster::ArgbImage page = RenderContourPage(map.image, in);
    benchmark::DoNotOptimize(page.pixels.data());
  }
}
BENCHMARK(BM_ContourPage)->Unit(benchmark::kMillisecond);

}  // namespace
