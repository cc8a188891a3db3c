// The Fourier road from picture to fitted wavefront, single-threaded, stage by stage and in
// total, beside one N × N complex FFT of the same size (estimate and measured plans).
//
// BM_Road reports `x_fft`: the whole road (spectrum, vortex demodulation, the two unwraps,
// the error count, the fit) in units of one forward FFT of the same size timed in the same
// process (BM_RoadConditioned: the same with the picture's contrast normalised and its
// fringes continued past the outline), and `from_wisdom`: whether the plans came from the user's
// FFTW wisdom (set QUELLMARK_FFTW_WISDOM to a missing file to time pure estimate plans).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "../tests/fourier/fft_road_fixture.h"
#include "base/fftw.h"
#include "fourier/fringe_extension.h"
#include "fourier/fringe_transform.h"
#include "fourier/phase_unwrap.h"
#include "fourier/vortex.h"
#include "image/channel.h"
#include "wavefront/grid_fit.h"

namespace {

using namespace qm;

struct Road {
  fourier::testing::IgramParams params;
  raster::ArgbImage picture;
  image::EllipseOutline outline;
};

const Road& RoadOf(int n) {
  static std::map<int, Road> roads;
  auto it = roads.find(n);
  if (it == roads.end()) {
    Road r;
    r.params = fourier::testing::TypicalMirror(n);
    r.picture = fourier::testing::RenderIgram(r.params);
    r.outline = fourier::testing::MirrorOutline(r.params);
    it = roads.emplace(n, std::move(r)).first;
  }
  return it->second;
}

fourier::VortexSurfaceRequest Request(const Road& r) {
  fourier::VortexSurfaceRequest req;
  req.outline = r.outline;
  req.mirror.conic = 0;
  req.documentPath = "bench.png";
  return req;
}

void Fill(FftwComplexBuffer& b) {
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = {std::sin(0.001 * i), 0.0};
}

//! Median time of one estimate-planned forward N × N transform, seconds.
double FftSeconds(int n) {
  FftwComplexBuffer b(n, n);
  Fill(b);
  const FftwPlan2d plan(b, FftDirection::kForward);
  std::vector<double> t;
  for (int k = 0; k < 15; ++k) {
    const auto a = std::chrono::steady_clock::now();
    plan.Execute();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
  return t[t.size() / 2];
}

void BM_FftEstimate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FftwComplexBuffer b(n, n);
  Fill(b);
  const FftwPlan2d plan(b, FftDirection::kForward);
  state.counters["from_wisdom"] = plan.fromWisdom();
  for (auto _ : state) {
    plan.Execute();
    benchmark::ClobberMemory();
  }
}

void BM_FftMeasured(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FftwComplexBuffer b(n, n);
  fftw_plan plan;
  {
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    plan = fftw_plan_dft_2d(n, n, b.raw(), b.raw(), FFTW_FORWARD, FFTW_MEASURE);
  }
  Fill(b);
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::ClobberMemory();
  }
  {
    std::lock_guard<std::mutex> lock(FftwPlannerMutex());
    fftw_destroy_plan(plan);
  }
  // The measurement left its wisdom in the process; drop it so that the other benchmarks
  // plan as an analysis would (the user's wisdom file, if any, is read again).
  ReloadFftwWisdom();
}

void BM_Spectrum(benchmark::State& state) {
  const Road& r = RoadOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    fourier::FftAnalysisState s;
    benchmark::DoNotOptimize(
        fourier::ComputeSpectrum(s, r.picture, image::Channel::kGreen, r.outline, {}));
  }
}

void BM_VortexDemodulate(benchmark::State& state) {
  const Road& r = RoadOf(static_cast<int>(state.range(0)));
  fourier::FftAnalysisState s;
  fourier::ComputeSpectrum(s, r.picture, image::Channel::kGreen, r.outline, {});
  const int n = s.fftSize;
  const std::vector<uint8_t> mask = fourier::VortexMask(r.outline, {}, n);
  const int smoothing = fourier::OrientationSmoothingWidth(fourier::kDefaultSmoothingSlider, n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(fourier::VortexDemodulate(n, n, s.preparedImage, mask,
                                                       s.spikeMaskRadius * 2.0 / n, smoothing, ""));
  }
}

// The wrapped phase of the road's picture, as the unwrap receives it.
const std::vector<double>& WrappedOf(int n) {
  static std::map<int, std::vector<double>> cache;
  auto it = cache.find(n);
  if (it == cache.end()) {
    const Road& r = RoadOf(n);
    fourier::FftAnalysisState s;
    fourier::ComputeSpectrum(s, r.picture, image::Channel::kGreen, r.outline, {});
    const std::vector<uint8_t> mask = fourier::VortexMask(r.outline, {}, n);
    fourier::VortexOutput out = fourier::VortexDemodulate(
        n, n, s.preparedImage, mask, s.spikeMaskRadius * 2.0 / n,
        fourier::OrientationSmoothingWidth(fourier::kDefaultSmoothingSlider, n), "");
    it = cache.emplace(n, std::move(out.values)).first;
  }
  return it->second;
}

void BM_UnwrapPhase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double>& wrapped = WrappedOf(n);
  const Road& r = RoadOf(n);
  ProgressSink progress;
  for (auto _ : state)
    benchmark::DoNotOptimize(fourier::UnwrapPhase(wrapped, n, r.outline, {}, progress));
}

void BM_CountUnwrapErrors(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Road& r = RoadOf(n);
  ProgressSink progress;
  const fourier::UnwrapResult u = fourier::UnwrapPhase(WrappedOf(n), n, r.outline, {}, progress);
  for (auto _ : state)
    benchmark::DoNotOptimize(fourier::CountUnwrapErrors(u.unwrapped, n, r.outline, {}, 1.0));
}

void BM_FitZernikes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Road& r = RoadOf(n);
  fourier::FftAnalysisState s;
  fourier::ComputeSpectrum(s, r.picture, image::Channel::kGreen, r.outline, {});
  ProgressSink progress;
  const fourier::VortexSurfaceResult v = fourier::ComputeVortexSurface(s, Request(r), progress);
  const wavefront::LoadedWavefront& e = v.surface.entry;
  for (auto _ : state) {
    optics::ZernikeCoefficients c{};
    benchmark::DoNotOptimize(
        wavefront::FitZernikesToGrid(e.grid, e.outline, e.obstruction, c, progress));
  }
}

void BM_VortexSurface(benchmark::State& state) {
  const Road& r = RoadOf(static_cast<int>(state.range(0)));
  fourier::FftAnalysisState prepared;
  fourier::ComputeSpectrum(prepared, r.picture, image::Channel::kGreen, r.outline, {});
  const fourier::VortexSurfaceRequest req = Request(r);
  ProgressSink progress;
  for (auto _ : state) {
    state.PauseTiming();
    fourier::FftAnalysisState s;
    s.fftSize = prepared.fftSize;
    s.preparedImage = prepared.preparedImage;
    state.ResumeTiming();
    benchmark::DoNotOptimize(fourier::ComputeVortexSurface(s, req, progress));
  }
}

void RoadWith(benchmark::State& state, const fourier::FringeConditioning& conditioning) {
  const int n = static_cast<int>(state.range(0));
  const Road& r = RoadOf(n);
  const fourier::VortexSurfaceRequest req = Request(r);
  ProgressSink progress;
  double total = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    fourier::FftAnalysisState s;
    fourier::ComputeSpectrum(s, r.picture, image::Channel::kGreen, r.outline, {}, conditioning);
    benchmark::DoNotOptimize(fourier::ComputeVortexSurface(s, req, progress));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
  }
  const double fft = FftSeconds(n);
  {
    FftwComplexBuffer probe(n, n);
    state.counters["from_wisdom"] = FftwPlan2d(probe, FftDirection::kForward).fromWisdom();
  }
  state.counters["fft_ms"] = fft * 1e3;
  state.counters["x_fft"] = total / static_cast<double>(state.iterations()) / fft;
}

void BM_Road(benchmark::State& state) {
  RoadWith(state, {});
}

//! The road with the picture's contrast normalised and its fringes continued past the
//! outline, as the session runs it by default.
void BM_RoadConditioned(benchmark::State& state) {
  RoadWith(state, {.normaliseContrast = true, .extendFringes = true});
}

//! The conditioning alone.
void BM_ConditionFringeImage(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Road& r = RoadOf(n);
  const fourier::PreparedImage prepared =
      fourier::PrepareFringeImage(r.picture, image::Channel::kGreen, r.outline, {});
  const std::vector<uint8_t> mask = fourier::VortexMask(r.outline, {}, prepared.size);
  for (auto _ : state) {
    std::vector<double> image = prepared.values;
    benchmark::DoNotOptimize(fourier::ConditionFringeImage(
        image, prepared.size, mask, {.normaliseContrast = true, .extendFringes = true}));
  }
}

}  // namespace

BENCHMARK(BM_FftEstimate)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftMeasured)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spectrum)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VortexDemodulate)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnwrapPhase)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountUnwrapErrors)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitZernikes)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VortexSurface)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Road)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadConditioned)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConditionFringeImage)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
