// Interferograms of known wavefronts for the tests and benchmarks of the Fourier road.
//
// The picture is width × height, the mirror a circle of centre (cx, cy) and radius r in
// image pixels. Pixel (c, row) is taken at its centre, pupil point x = (c + 0.5 − cx) / r,
// y = −(row + 0.5 − cy) / r, the convention of the Zernike fit. Inside the mirror the grey
// level is bias + amplitude × cos(2π (W + noise-free illumination)), W the sum of the
// Zernike terms in waves (tilts included, so they make the carrier); outside it is the bias.
// Optionally blurred, then noise is added, and the levels are rounded to 0 … 255 and written
// to all three channels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "image/ellipse_outline.h"
#include "optics/zernike_basis.h"
#include "raster/argb_image.h"

namespace qm::fourier::testing {

struct IgramParams {
  int width = 640;
  int height = 640;
  double cx = 320;
  double cy = 320;
  double r = 280;
  //! Vertical radius of an elliptical mirror outline (pupil y = row offset / ry); 0: a circle
  //! of radius r.
  double ry = 0;
  //! A central obstruction of this fraction of the radius, drawn at the bias like the
  //! surround; 0: none.
  double obstruction = 0;
  optics::ZernikeCoefficients terms{};  // waves; terms 1 and 2 are the carrier tilt
  double bias = 128;
  double amplitude = 100;  // fringe visibility = amplitude / bias
  double noiseSigma = 0;   // grey levels of Gaussian noise
  //! Illumination falling off linearly across the mirror: amplitude and bias are scaled by
  //! 1 − unevenness × (x + 1) / 2 (x the pupil coordinate).
  double unevenness = 0;
  //! A slight blur before the noise: the 3 × 3 binomial kernel (1 2 1)² / 16.
  bool blur = false;
  uint32_t seed = 1;
};

//! A representative mirror: 280 px radius, about 15 tilt fringes across, a few tenths of a
//! wave of defocus, spherical, astigmatism, coma and trefoil.
inline IgramParams TypicalMirror(int size = 640) {
  IgramParams s;
  s.width = s.height = size;
  s.cx = s.cy = size * 0.5;
  s.r = size * 0.4375;  // 280 px at 640
  s.terms[1] = 6.5;
  s.terms[2] = 3.5;
  s.terms[3] = 0.35;
  s.terms[4] = 0.25;
  s.terms[5] = -0.15;
  s.terms[6] = 0.2;
  s.terms[7] = -0.12;
  s.terms[8] = 0.3;
  s.terms[9] = 0.15;
  s.terms[10] = -0.1;
  return s;
}

//! The wavefront of `s` at image pixel (c, row), waves.
inline double WavefrontAt(const IgramParams& s, double c, double row) {
  const double x = (c + 0.5 - s.cx) / s.r, y = -(row + 0.5 - s.cy) / (s.ry > 0 ? s.ry : s.r);
  double w = 0;
  for (int j = 0; j < optics::kZernikeTermCount; ++j)
    if (s.terms[j] != 0) w += s.terms[j] * optics::ZernikeTerm(j, x, y);
  return w;
}

//! The mirror outline of `s`.
inline image::EllipseOutline MirrorOutline(const IgramParams& s) {
  return image::EllipseOutline(s.cx, s.cy, s.r, s.ry > 0 ? s.ry : s.r);
}

//! The obstruction outline of `s` (radius 0 when there is none).
inline image::EllipseOutline ObstructionOutline(const IgramParams& s) {
  if (s.obstruction <= 0) return image::EllipseOutline();
  const double ry = s.ry > 0 ? s.ry : s.r;
  return image::EllipseOutline(s.cx, s.cy, s.r * s.obstruction, ry * s.obstruction);
}

inline raster::ArgbImage RenderIgram(const IgramParams& s) {
  const int w = s.width, h = s.height;
  std::vector<double> grey(static_cast<std::size_t>(w) * h, s.bias);
  const image::EllipseOutline mirror = MirrorOutline(s);
  const image::EllipseOutline hole = ObstructionOutline(s);
  for (int row = 0; row < h; ++row) {
    for (int c = 0; c < w; ++c) {
      if (!mirror.IsInside(c, row, 0)) continue;
      if (s.obstruction > 0 && hole.IsInside(c, row, 0)) continue;
      const double x = (c + 0.5 - s.cx) / s.r;
      const double light = 1 - s.unevenness * (x + 1) * 0.5;
      grey[static_cast<std::size_t>(row) * w + c] =
          light * (s.bias + s.amplitude * std::cos(2 * std::numbers::pi * WavefrontAt(s, c, row)));
    }
  }
  if (s.blur) {
    std::vector<double> out(grey.size());
    auto at = [&](int c, int row) {
      return grey[static_cast<std::size_t>(std::clamp(row, 0, h - 1)) * w +
                  std::clamp(c, 0, w - 1)];
    };
    for (int row = 0; row < h; ++row)
      for (int c = 0; c < w; ++c) {
        double sum = 0;
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i)
            sum += (2 - std::abs(i)) * (2 - std::abs(j)) * at(c + i, row + j);
        out[static_cast<std::size_t>(row) * w + c] = sum / 16;
      }
    grey.swap(out);
  }
  raster::ArgbImage img(w, h);
  std::mt19937 rng(s.seed);
  std::normal_distribution<double> noise(0.0, s.noiseSigma > 0 ? s.noiseSigma : 1.0);
  for (int row = 0; row < h; ++row) {
    for (int c = 0; c < w; ++c) {
      double g = grey[static_cast<std::size_t>(row) * w + c];
      if (s.noiseSigma > 0) g += noise(rng);
      const int v = std::clamp(static_cast<int>(std::lround(g)), 0, 255);
      img.at(c, row) = raster::MakeArgb(255, v, v, v);
    }
  }
  return img;
}

}  // namespace qm::fourier::testing
