// The 3-D view as the session runs it: rebuilding the mesh of the current Zernike model
// after an option changed (mesh and ranges), and one captured 800 × 600 frame with its
// headline as the command line and the report get it (offscreen context, compile, render,
// read back, headline).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/analysis_session.h"
#include "app/prompter.h"
#include "app/settings_store.h"

namespace {

using qm::app::AnalysisSession;

struct SessionHarness {
  SessionHarness()
      : dir(std::filesystem::temp_directory_path() / "qm_bench_session_surface3d"),
        store((std::filesystem::create_directories(dir), (dir / "QM.ini").string())),
        session(store, prompter) {}
  std::filesystem::path dir;
  qm::app::SettingsStore store;
  qm::app::Prompter prompter;  // silent
  AnalysisSession session;
};

void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("DISPLAY");
  static int argc = 1;
  static char name[] = "bench_session_surface3d";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

void BM_SessionRebuildZernikeMesh(benchmark::State& state) {
  SessionHarness h;
  AnalysisSession& s = h.session;
  if (state.range(0)) s.surface().TogglePolygonMode();  // solid
  s.presentation().ShowSurface3D();
  for (auto _ : state) {
    s.surface().RebuildSurfaceMesh();
    benchmark::DoNotOptimize(s.surface().surfaceScene().surfaceQuads.quads.data());
  }
  state.counters["quads"] =
      static_cast<double>(s.surface().surfaceScene().surfaceQuads.quads.size());
}
BENCHMARK(BM_SessionRebuildZernikeMesh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SessionCaptureSurfaceFrame(benchmark::State& state) {
  EnsureGuiApplication();
  SessionHarness h;
  AnalysisSession& s = h.session;
  s.surface().TogglePolygonMode();  // solid
  s.presentation().ShowSurface3D();
  std::string error;
  for (auto _ : state) {
    auto frame = s.surface().CaptureSurfaceFrame(800, 600, &error);
    if (!frame) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(frame->pixels.data());
  }
}
BENCHMARK(BM_SessionCaptureSurfaceFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
