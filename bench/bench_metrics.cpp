// The metrics of the refresh cycle: the Zernike source (the coefficient sum, and the polar
// sample of the surface under an obstruction) and the wavefront source (the RMS of a
// displayed 640 x 640 grid).
#include <benchmark/benchmark.h>

#include <vector>

#include "optics/null_rules.h"
#include "optics/wavefront_metrics.h"
#include "optics/zernike_set.h"
#include "optics/zernike_state.h"

namespace {

using namespace qm::optics;

MetricsInputs ZernikeInputs(double obstructionMm) {
  MetricsInputs in;
  in.mirror.obstruction = obstructionMm;
  in.lambdaScale = in.mirror.wavelengthNm / 550.0;
  in.live = DemonstrationCoefficients(in.mirror.ArtificialNullZ8());
  for (int j = 4; j < kZernikeTermCount; ++j)
    in.live[j] += 0.01 * ((j % 5) - 2);
  in.surfaceTermEnabled = DefaultSurfaceTermFlags(true, true);
  return in;
}

void BM_ComputeMetricsZernike(benchmark::State& state) {
  const MetricsInputs in = ZernikeInputs(0);
  CurrentMetrics m;
  for (auto _ : state) {
    ComputeMetrics(in, m);
    benchmark::DoNotOptimize(m.rms);
  }
}
BENCHMARK(BM_ComputeMetricsZernike);

// A 50 mm obstruction on the 200 mm mirror: the annular sample of about 60 000 points.
void BM_ComputeMetricsZernikeObstructed(benchmark::State& state) {
  const MetricsInputs in = ZernikeInputs(50);
  CurrentMetrics m;
  for (auto _ : state) {
    ComputeMetrics(in, m);
    benchmark::DoNotOptimize(m.annularRms);
  }
}
BENCHMARK(BM_ComputeMetricsZernikeObstructed)->Unit(benchmark::kMillisecond);

// The wavefront source: GridRms of the displayed grid (when it is built) and the metrics
// from it, on a 640 x 640 grid with a central obstruction and an outer edge margin.
void BM_ComputeMetricsWavefront(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const OutlineRecord outline{n / 2.0, n / 2.0, n / 2.0 - 1, n / 2.0 - 1};
  const OutlineRecord obstruction = DisplayedGridObstruction({}, outline, 0, n, 50, 200);
  const MetricsInputs base = ZernikeInputs(50);
  const ZernikeSurface surface(base.live, base.surfaceTermEnabled, NullRules{});
  std::vector<double> values(static_cast<size_t>(n) * n, 0.0);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      if (!InsideOutline(outline, c, r)) continue;
      const double x = (c + 0.5 - outline.cx) / outline.rx;
      const double y = -(r + 0.5 - outline.cy) / outline.ry;
      values[static_cast<size_t>(r) * n + c] = surface.EvaluateSurface(x, y);
    }
  }
  MetricsInputs in = base;
  in.source = MetricsSource::kWavefront;
  CurrentMetrics m;
  for (auto _ : state) {
    m.gridRms = GridRms({values, n, n}, outline, obstruction, in.lambdaScale, 3);
    ComputeMetrics(in, m);
    benchmark::DoNotOptimize(m.strehl);
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_ComputeMetricsWavefront)->Arg(640)->Unit(benchmark::kMillisecond);

}  // namespace
