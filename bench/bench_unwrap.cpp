// UnwrapPhase, single-threaded, on a masked disc.
//
// BM_UnwrapPhaseDisc/640 unwraps a wrapped map computed here (the formula of
// bench/compare_unwrap.py). BM_UnwrapPhaseFile unwraps a map the comparison script wrote:
//   QUELLMARK_UNWRAP_INPUT   n × n float64, row-major, radians
//   QUELLMARK_UNWRAP_SIZE    n
//   QUELLMARK_UNWRAP_DISC    "cx,cy,r" of the mirror disc, image pixels
//   QUELLMARK_UNWRAP_OUTPUT  optional: the unwrapped map (fringes, float64) is written here
// and is skipped when the variables are not set.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "fourier/phase_unwrap.h"

namespace {

using namespace qm;

//! The comparison map: about 17 fringes of tilt with defocus, spherical and a little ripple
//! over a disc of radius r; wrapped into [−π, π).
std::vector<double> WrappedDisc(int n, double cx, double cy, double r) {
  std::vector<double> w(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double u = (x + 0.5 - cx) / r, v = (y + 0.5 - cy) / r, r2 = u * u + v * v;
      const double f = 7 * u + 4 * v + 1.5 * r2 + 0.8 * r2 * r2 + 0.05 * std::sin(37 * u * v);
      const double ph = 2 * std::numbers::pi * f + std::numbers::pi;
      w[static_cast<std::size_t>(y) * n + x] =
          ph - 2 * std::numbers::pi * std::floor(ph / (2 * std::numbers::pi)) - std::numbers::pi;
    }
  return w;
}

void BM_UnwrapPhaseDisc(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double c = n * 0.5, r = n * 0.46875;  // 300 px at 640
  const std::vector<double> wrapped = WrappedDisc(n, c, c, r);
  const image::EllipseOutline disc(c, c, r, r);
  ProgressSink progress;
  for (auto _ : state)
    benchmark::DoNotOptimize(fourier::UnwrapPhase(wrapped, n, disc, {}, progress));
}

void BM_UnwrapPhaseFile(benchmark::State& state) {
  const char* input = std::getenv("QUELLMARK_UNWRAP_INPUT");
  const char* size = std::getenv("QUELLMARK_UNWRAP_SIZE");
  const char* disc = std::getenv("QUELLMARK_UNWRAP_DISC");
  if (!input || !size || !disc) {
    state.SkipWithError("QUELLMARK_UNWRAP_INPUT, _SIZE and _DISC are not set");
    return;
  }
  const int n = std::atoi(size);
  double cx = 0, cy = 0, r = 0;
  if (n <= 0 || n > 8192 || std::sscanf(disc, "%lf,%lf,%lf", &cx, &cy, &r) != 3) {
    state.SkipWithError("bad QUELLMARK_UNWRAP_SIZE or QUELLMARK_UNWRAP_DISC");
    return;
  }
  std::vector<double> wrapped(static_cast<std::size_t>(n) * n);
  std::ifstream in(input, std::ios::binary);
  in.read(reinterpret_cast<char*>(wrapped.data()),
          static_cast<std::streamsize>(wrapped.size() * sizeof(double)));
  if (in.gcount() != static_cast<std::streamsize>(wrapped.size() * sizeof(double))) {
    state.SkipWithError("the input holds fewer than n × n doubles");
    return;
  }
  const image::EllipseOutline outline(cx, cy, r, r);
  ProgressSink progress;
  for (auto _ : state)
    benchmark::DoNotOptimize(fourier::UnwrapPhase(wrapped, n, outline, {}, progress));
  if (const char* output = std::getenv("QUELLMARK_UNWRAP_OUTPUT")) {
    const fourier::UnwrapResult u = fourier::UnwrapPhase(wrapped, n, outline, {}, progress);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(u.unwrapped.data()),
              static_cast<std::streamsize>(u.unwrapped.size() * sizeof(double)));
  }
}

}  // namespace

BENCHMARK(BM_UnwrapPhaseDisc)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnwrapPhaseFile)->Unit(benchmark::kMillisecond);
