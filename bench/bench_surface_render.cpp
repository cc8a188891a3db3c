// One captured frame of the 3-D surface at 800 × 600 with software OpenGL (Mesa llvmpipe
// through the EGL surfaceless context): the solid Zernike mesh of 40 000 quads.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "display/offscreen_gl.h"
#include "display/surface_mesh.h"
#include "display/surface_renderer.h"
#include "optics/null_rules.h"

namespace {

using namespace qm;
using namespace qm::display;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const std::string kHeadline =
    "Strehl =0.912 rms wavefront= 1/ 14.2 Waves Best Conic=-1.000 Defocus: 0.120";

// The headline needs fonts: a QGuiApplication on the offscreen platform, with no display.
void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  static int argc = 1;
  static char name[] = "bench_surface_render";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

struct SolidZernikeScene {
  SurfaceScene scene;
  SurfaceRenderState state;

  SolidZernikeScene() {
    optics::ZernikeCoefficients c{};
    c[4] = 0.2;  // astigmatism
    c[8] = 0.3;  // spherical aberration
    c[15] = -0.05;
    optics::ZernikeTermFlags enabled;
    enabled.fill(true);
    ZernikeSurfaceInputs in;
    in.surface = optics::ZernikeSurface(c, enabled, optics::NullRules{});
    in.polygonMode = PolygonMode::kSolid;
    scene = BuildZernikeSurface(in);
    SurfaceRangeInputs rangeInputs;
    rangeInputs.surfaceScale = 200;
    state.colours.polygonMode = PolygonMode::kSolid;
    state.colours.surfaceScale = 200;
    ApplySurfaceRanges(ComputeSurfaceRanges(scene.surfaceQuads, rangeInputs), state);
  }
};

const SolidZernikeScene& Scene() {
  static const SolidZernikeScene scene;
  return scene;
}

// Replaying the compiled list: what every redraw while turning costs, read-back and
// headline included.
void BM_SurfaceFrame(benchmark::State& state) {
  EnsureGuiApplication();
  std::string error;
  auto context = OffscreenGlContext::Create(kWidth, kHeight, &error);
  if (!context) {
    state.SkipWithError(error.c_str());
    return;
  }
  InitSurfaceContext();
  const SolidZernikeScene& s = Scene();
  CompileSurfaceList(s.scene, s.state);
  SurfaceRenderState view = s.state;
  for (auto _ : state) {
    view.rotationY += 1;  // a turning model, as while dragging
    benchmark::DoNotOptimize(RenderSurfaceFrame(view, kWidth, kHeight, kHeadline));
  }
  state.counters["quads"] = static_cast<double>(s.scene.surfaceQuads.quads.size());
}
BENCHMARK(BM_SurfaceFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// A rebuilt mesh: compiling the display list, then the frame.
void BM_SurfaceCompileAndFrame(benchmark::State& state) {
  EnsureGuiApplication();
  std::string error;
  auto context = OffscreenGlContext::Create(kWidth, kHeight, &error);
  if (!context) {
    state.SkipWithError(error.c_str());
    return;
  }
  InitSurfaceContext();
  const SolidZernikeScene& s = Scene();
  for (auto _ : state) {
    CompileSurfaceList(s.scene, s.state);
    benchmark::DoNotOptimize(RenderSurfaceFrame(s.state, kWidth, kHeight, kHeadline));
  }
}
BENCHMARK(BM_SurfaceCompileAndFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The command line's path: a fresh offscreen context, the list and one frame.
void BM_SurfaceOffscreenFrame(benchmark::State& state) {
  EnsureGuiApplication();
  const SolidZernikeScene& s = Scene();
  for (auto _ : state) {
    std::string error;
    auto frame = RenderSurfaceOffscreen(s.scene, s.state, kWidth, kHeight, kHeadline, &error);
    if (!frame) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_SurfaceOffscreenFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
