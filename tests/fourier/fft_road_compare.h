// Comparison of a Fourier road's wavefront with the known wavefront of a simulated
// interferogram, for the road's accuracy tests.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fourier/fft_road_fixture.h"
#include "fourier/fringe_transform.h"

namespace qm::fourier::testing {

//! How far a computed wavefront is from the true one. The sign of a Fourier road's phase is
//! not fixed by the picture, so the truth is compared with the sign the fitted figure terms
//! (3 … 24) show.
//! Residuals are taken after a least-squares plane (piston and tilts) is removed.
struct GridError {
  int sign = 1;
  double worstTerm = 0;  // max |fit − sign × truth| over terms 4 … 24, waves
  int worstTermIndex = -1;
  double rmsInside = 0;  // residual RMS more than two pixels inside the edge
  double rmsEdge = 0;    // residual RMS in the outermost two pixels
  double rmsNear = 0;    // residual RMS two to five pixels inside the edge
  double rmsError = 0;   // |RMS of the wavefront − RMS of the truth| (plane removed)
  double pvRatio = 0;    // PV of the wavefront / PV of the truth (plane removed)
};

//! Least-squares a + b x + c y over the samples, removed from `v`.
inline void RemovePlane(std::vector<std::array<double, 3>>& v) {
  double m[3][4] = {};
  for (const auto& s : v) {
    const double b[3] = {1, s[0], s[1]};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j)
        m[i][j] += b[i] * b[j];
      m[i][3] += b[i] * s[2];
    }
  }
  for (int i = 0; i < 3; ++i)
    for (int k = i + 1; k < 3; ++k) {
      const double f = m[k][i] / m[i][i];
      for (int j = i; j < 4; ++j)
        m[k][j] -= f * m[i][j];
    }
  double c[3];
  for (int i = 2; i >= 0; --i) {
    double t = m[i][3];
    for (int j = i + 1; j < 3; ++j)
      t -= m[i][j] * c[j];
    c[i] = t / m[i][i];
  }
  for (auto& s : v)
    s[2] -= c[0] + c[1] * s[0] + c[2] * s[1];
}

inline double Rms(const std::vector<std::array<double, 3>>& v) {
  double s = 0;
  for (const auto& e : v)
    s += e[2] * e[2];
  return v.empty() ? 0 : std::sqrt(s / v.size());
}

inline double Pv(const std::vector<std::array<double, 3>>& v) {
  double lo = 1e300, hi = -1e300;
  for (const auto& e : v) {
    lo = std::min(lo, e[2]);
    hi = std::max(hi, e[2]);
  }
  return v.empty() ? 0 : hi - lo;
}

//! `x0`, `y0`: the picture pixel of grid pixel (0, 0).
inline GridError Compare(const IgramParams& s, const FftSurfaceResult& r, int x0, int y0) {
  GridError e;
  double dot = 0;
  for (int j = 3; j <= 24; ++j)
    dot += r.fit[j] * s.terms[j];
  e.sign = dot < 0 ? -1 : 1;
  for (int j = 4; j <= 24; ++j) {
    const double d = std::fabs(r.fit[j] - e.sign * s.terms[j]);
    if (d > e.worstTerm) {
      e.worstTerm = d;
      e.worstTermIndex = j;
    }
  }
  const wavefront::LoadedWavefront& w = r.entry;
  std::vector<std::array<double, 3>> got, truth, residual;
  std::vector<int> depth;  // 0: outermost two pixels, 1: two to five inside, 2: deeper
  for (int j = 0; j < w.grid.height; ++j)
    for (int i = 0; i < w.grid.width; ++i) {
      const double v = w.grid.at(i, j);
      if (v == 0.0 || !w.outline.IsInside(i, j, 0)) continue;
      const double t = e.sign * WavefrontAt(s, x0 + i, y0 + j);
      got.push_back({double(i), double(j), v});
      truth.push_back({double(i), double(j), t});
      residual.push_back({double(i), double(j), v - t});
      depth.push_back(!w.outline.IsInside(i, j, 2) ? 0 : !w.outline.IsInside(i, j, 5) ? 1 : 2);
    }
  RemovePlane(got);
  RemovePlane(truth);
  RemovePlane(residual);
  double sum[3] = {}, count[3] = {};
  for (std::size_t k = 0; k < residual.size(); ++k) {
    sum[depth[k]] += residual[k][2] * residual[k][2];
    ++count[depth[k]];
  }
  auto rms = [&](int d) { return count[d] ? std::sqrt(sum[d] / count[d]) : 0.0; };
  e.rmsEdge = rms(0);
  e.rmsNear = rms(1);
  e.rmsInside = count[1] + count[2] ? std::sqrt((sum[1] + sum[2]) / (count[1] + count[2])) : 0;
  e.rmsError = std::fabs(Rms(got) - Rms(truth));
  e.pvRatio = Pv(got) / Pv(truth);
  return e;
}

inline void Report(const std::string& road, const GridError& e) {
  std::printf(
      "%-28s worst term %2d off by %.4f wave; residual RMS %.4f inside, %.4f at 2-5 px, "
      "%.4f in the edge ring; RMS off by %.4f; PV ratio %.3f\n",
      road.c_str(), e.worstTermIndex, e.worstTerm, e.rmsInside, e.rmsNear, e.rmsEdge, e.rmsError,
      e.pvRatio);
}

}  // namespace qm::fourier::testing
