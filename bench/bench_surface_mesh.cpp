// Building the 3-D surface meshes: the polar Zernike mesh in solid mode (200 × 200 quads,
// every vertex one evaluation of the 42-term model, shared by its neighbours), the same
// mesh evaluated naively at every quad corner for comparison, wire frame, and the grid mesh
// of a 400 × 400 wavefront.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "display/surface_mesh.h"

namespace {

using namespace qm::display;

qm::optics::ZernikeSurface FullSurface() {
  qm::optics::ZernikeCoefficients c{};
  for (int j = 0; j < qm::optics::kZernikeTermCount; ++j)
    c[j] = 0.01 * (j + 1) * (j % 2 ? -1 : 1);
  qm::optics::ZernikeTermFlags on{};
  on.fill(true);
  return qm::optics::ZernikeSurface(c, on, qm::optics::NullRules{});
}

void BM_BuildZernikeSurface(benchmark::State& state) {
  ZernikeSurfaceInputs in;
  in.surface = FullSurface();
  in.polygonMode = state.range(0) ? PolygonMode::kSolid : PolygonMode::kWireFrame;
  size_t quads = 0;
  for (auto _ : state) {
    SurfaceScene scene = BuildZernikeSurface(in);
    quads = scene.surfaceQuads.quads.size();
    benchmark::DoNotOptimize(scene);
  }
  state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_BuildZernikeSurface)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The reference the shared vertices are measured against: four evaluations per quad.
void BM_ZernikeSurfaceNaiveCorners(benchmark::State& state) {
  const qm::optics::ZernikeSurface surface = FullSurface();
  const int n = kZernikeMeshSolid;
  const double step = 2 * std::numbers::pi / n;
  for (auto _ : state) {
    double sum = 0;
    for (int a = 0; a < n; ++a) {
      const double t1 = a * step + std::numbers::pi, t2 = (a + 1) * step + std::numbers::pi;
      for (int j = 0; j < n; ++j) {
        const double r1 = static_cast<double>(j) / n, r2 = static_cast<double>(j + 1) / n;
        sum += surface.EvaluateSurface(r1 * std::cos(t1), -r1 * std::sin(t1));
        sum += surface.EvaluateSurface(r2 * std::cos(t1), -r2 * std::sin(t1));
        sum += surface.EvaluateSurface(r2 * std::cos(t2), -r2 * std::sin(t2));
        sum += surface.EvaluateSurface(r1 * std::cos(t2), -r1 * std::sin(t2));
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ZernikeSurfaceNaiveCorners)->Unit(benchmark::kMillisecond);

void BM_BuildGridSurface(benchmark::State& state) {
  const int w = 400;
  qm::wavefront::WavefrontGrid grid(w, w);
  for (int r = 0; r < w; ++r)
    for (int c = 0; c < w; ++c)
      grid.at(c, r) = 0.1 + 0.001 * (c - r);
  GridSurfaceInputs in;
  in.grid = &grid;
  in.outline = qm::image::EllipseOutline(200, 200, 190, 190);
  in.obstruction = qm::image::EllipseOutline(200, 200, 40, 40);
  in.polygonMode = PolygonMode::kSolid;
  in.wallProfiles = true;
  qm::ProgressSink progress;
  size_t quads = 0;
  for (auto _ : state) {
    SurfaceScene scene = BuildGridSurface(in, progress);
    quads = scene.surfaceQuads.quads.size();
    benchmark::DoNotOptimize(scene);
  }
  state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_BuildGridSurface)->Unit(benchmark::kMillisecond);

}  // namespace
