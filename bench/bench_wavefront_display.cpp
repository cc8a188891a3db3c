// The displayed wavefront is rebuilt on every refresh of a changed FFT wavefront; the
// smoothing runs on demand but solves up to 961 unknowns.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>

#include "base/fftw.h"
#include "wavefront/grid_fit.h"
#include "wavefront/wavefront_display.h"
#include "wavefront/zernike_smoothing.h"

namespace {

// A 640 x 640 mirror with a little of everything: tilt, focus, spherical, astigmatism and
// a ripple no low-order fit removes.
qm::wavefront::LoadedWavefront Sample(int n) {
  qm::wavefront::LoadedWavefront e;
  e.name = "bench";
  e.outline = qm::image::EllipseOutline(n / 2.0, n / 2.0, n / 2.0, n / 2.0);
  e.grid = qm::wavefront::WavefrontGrid(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (!e.outline.IsInside(x, y, 0)) continue;
      const double u = (x + 0.5) / (n / 2.0) - 1, w = 1 - (y + 0.5) / (n / 2.0);
      const double r2 = u * u + w * w;
      e.grid.at(x, y) = 0.3 * u - 0.1 * w + 0.2 * (2 * r2 - 1) + 0.8 * (6 * r2 * r2 - 6 * r2 + 1) +
                        0.1 * (u * u - w * w) + 0.01 * std::sin(40 * u) * std::cos(31 * w);
    }
  }
  return e;
}

// Flags not listed here keep the default of TermRemoval. Callers that want every term removed
// overwrite the whole array afterwards.
qm::wavefront::TermRemoval Removal() {
  qm::wavefront::TermRemoval removal;
  for (int j : {0, 1, 2, 3, 6, 7})
    removal.nullTermEnabled[j] = true;
  // The same figure as the weight of the 6r⁴ − 6r² + 1 term in Sample.
  removal.artificialNullZ8 = 0.8;
  return removal;
}

void BM_FitZernikesToGrid(benchmark::State& state) {
  const qm::wavefront::LoadedWavefront e = Sample(static_cast<int>(state.range(0)));
  qm::optics::ZernikeCoefficients c{};
  qm::ProgressSink quiet;
  for (auto _ : state) {
    // Each pass fits the same unchanged grid, and c is only overwritten, so the passes are
    // comparable.
    qm::wavefront::FitZernikesToGrid(e.grid, e.outline, e.obstruction, c, quiet);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_FitZernikesToGrid)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_ComputeDisplayedWavefront(benchmark::State& state) {
  const qm::wavefront::LoadedWavefront e = Sample(static_cast<int>(state.range(0)));
  qm::optics::ZernikeCoefficients c{};
  qm::ProgressSink quiet;
  // The fit runs once outside the loop, so the timing covers the display step alone.
  qm::wavefront::FitZernikesToGrid(e.grid, e.outline, e.obstruction, c, quiet);
  qm::wavefront::TermRemoval removal = Removal();
  // The second argument selects the case: 0 keeps the six flags of Removal(), 1 sets all of them.
  if (state.range(1)) removal.nullTermEnabled.fill(true);  // every term evaluated
  const qm::wavefront::LowPassSetting off;
  for (auto _ : state) {
    auto r = qm::wavefront::ComputeDisplayedWavefront(e, c, removal, off);
    benchmark::DoNotOptimize(r.values.data());
  }
}
BENCHMARK(BM_ComputeDisplayedWavefront)
    ->Args({640, 0})
    ->Args({640, 1})
    ->ArgNames({"n", "allTerms"})
    ->Unit(benchmark::kMillisecond);

// Same work as the case above with the low-pass filter switched on. Its figure is meant to be read
// against BM_TwoTransformsAndOnePass, which times the bare transforms on a grid of the same size.
void BM_ComputeDisplayedWavefrontLowPass(benchmark::State& state) {
  const qm::wavefront::LoadedWavefront e = Sample(static_cast<int>(state.range(0)));
  qm::optics::ZernikeCoefficients c{};
  qm::ProgressSink quiet;
  qm::wavefront::FitZernikesToGrid(e.grid, e.outline, e.obstruction, c, quiet);
  qm::wavefront::LowPassSetting lowPass;
  lowPass.enabled = true;
  lowPass.sigma = 0.05;
  for (auto _ : state) {
    auto r = qm::wavefront::ComputeDisplayedWavefront(e, c, Removal(), lowPass);
    benchmark::DoNotOptimize(r.values.data());
  }
}
BENCHMARK(BM_ComputeDisplayedWavefrontLowPass)->Arg(640)->Unit(benchmark::kMillisecond);

// The yardstick of the low-pass figure: one pass loading the grid into the transform
// buffer and the forward and backward transforms, with plans made once outside the loop.
void BM_TwoTransformsAndOnePass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const qm::wavefront::LoadedWavefront e = Sample(n);
  qm::FftwComplexBuffer data(n, n);
  // FFTW may overwrite the array while planning, so both plans are made before the grid is first
  // loaded. The buffer is declared ahead of them and therefore outlives them.
  const qm::FftwPlan2d forward(data, qm::FftDirection::kForward);
  const qm::FftwPlan2d backward(data, qm::FftDirection::kBackward);
  for (auto _ : state) {
    // Both plans work on this one buffer, so after a pass it holds transform output and has to be
    // refilled. Grid and buffer are both n × n, so one linear index covers them: 409600 cells at
    // 640.
    for (size_t i = 0; i < e.grid.values.size(); ++i)
      data[i] = e.grid.values[i];
    forward.Execute();
    backward.Execute();
    benchmark::DoNotOptimize(data.data());
  }
}
BENCHMARK(BM_TwoTransformsAndOnePass)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_ZernikeSmoothing(benchmark::State& state) {
  // The grid size is fixed here, because this benchmark's argument is the smoothing order and not
  // the size.
  const qm::wavefront::LoadedWavefront e = Sample(640);
  qm::wavefront::ZernikeSmoothingInput input;
  input.order = static_cast<int>(state.range(0));
  input.removal = Removal();
  qm::ProgressSink quiet;
  for (auto _ : state) {
    auto r = qm::wavefront::SmoothWavefront(e, input, quiet);
    benchmark::DoNotOptimize(r.entry.grid.values.data());
  }
}
// Iterations(1) replaces the library's own choice of repeat count, so each order's figure comes
// from a single pass and is not an average.
BENCHMARK(BM_ZernikeSmoothing)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
