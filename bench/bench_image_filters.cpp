// The filters of the working interferogram on a photograph-sized picture: the 11 × 11
// Gaussian (the largest kernel, also the fringe tracer's sampler) and the FFT blur.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "image/ellipse_outline.h"
#include "image/image_filters.h"

namespace {

using qm::raster::ArgbImage;

// Fringes of a slightly defocused, tilted mirror inside a circular pupil, with a little
// deterministic noise and an uneven illumination, on a dark surround.
ArgbImage SyntheticInterferogram(int w, int h) {
  ArgbImage im(w, h);
  const double cx = w / 2.0, cy = h / 2.0, radius = 0.45 * h;
  uint32_t noise = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const double u = (x + 0.5 - cx) / radius, v = (cy - y - 0.5) / radius;
      const double r2 = u * u + v * v;
      int level = 15 + static_cast<int>(noise >> 28);
      if (r2 < 1) {
        const double phase = 2 * std::numbers::pi * (6.0 * u + 1.5 * v + 3.0 * r2);
        const double light = 0.75 + 0.25 * u;
        level = static_cast<int>(light * (128 + 100 * std::cos(phase))) +
                static_cast<int>(noise >> 27) - 16;
      }
      level = level < 0 ? 0 : level > 255 ? 255 : level;
      im.at(x, y) = qm::raster::MakeArgb(255, level, level * 3 / 4, level / 2);
    }
  }
  return im;
}

const ArgbImage& Picture() {
  static const ArgbImage picture = SyntheticInterferogram(1600, 1200);
  return picture;
}

void BM_Gaussian11x11(benchmark::State& state) {
  const ArgbImage& im = Picture();
  for (auto _ : state) {
    ArgbImage out =
        qm::image::GaussianFilter(im, qm::image::Channel::kAll, qm::image::GaussKernelAt(3));
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_Gaussian11x11)->Unit(benchmark::kMillisecond);

// While fringes are edited only pixels inside the mirror outline count.
void BM_Gaussian11x11FringeEditing(benchmark::State& state) {
  const ArgbImage& im = Picture();
  const qm::image::EllipseOutline mirror(800, 600, 540, 540);
  for (auto _ : state) {
    ArgbImage out = qm::image::GaussianFilter(im, qm::image::Channel::kAll,
                                              qm::image::GaussKernelAt(3), &mirror);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_Gaussian11x11FringeEditing)->Unit(benchmark::kMillisecond);

void BM_Blur(benchmark::State& state) {
  const ArgbImage& im = Picture();
  for (auto _ : state) {
    ArgbImage out = qm::image::BlurFilter(im, qm::image::Channel::kAll);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);

// The fringe tracer's access pattern: single samples along a path, from a prepared
// sampler (one item = one sample).
void BM_SmoothedIntensityAlongPath(benchmark::State& state) {
  const qm::image::SmoothingSampler sampler(Picture(), qm::image::Channel::kAll);
  const qm::image::GaussKernel& kernel = qm::image::GaussKernelAt(3);
  std::vector<std::pair<int, int>> path;
  for (int i = 0; i < 4000; ++i) {
    const double a = i * (2 * std::numbers::pi / 4000);
    path.emplace_back(800 + static_cast<int>(450 * std::cos(a)),
                      600 + static_cast<int>(450 * std::sin(a)));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [x, y] = path[i];
    i = i + 1 == path.size() ? 0 : i + 1;
    benchmark::DoNotOptimize(sampler.SmoothedIntensity(x, y, kernel));
  }
}
BENCHMARK(BM_SmoothedIntensityAlongPath);

}  // namespace
