// The whole Fourier road on interferograms of known wavefronts: the spectrum, then the
// vortex demodulation or the manual sidelobe road, must give back the wavefront.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "fourier/fft_road_fixture.h"
#include "fourier/fringe_transform.h"
#include "fourier/sidelobe.h"
#include "fourier/vortex.h"
#include "image/channel.h"

namespace qm::fourier {
namespace {

using testing::IgramParams;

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
void RemovePlane(std::vector<std::array<double, 3>>& v) {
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

double Rms(const std::vector<std::array<double, 3>>& v) {
  double s = 0;
  for (const auto& e : v)
    s += e[2] * e[2];
  return v.empty() ? 0 : std::sqrt(s / v.size());
}

double Pv(const std::vector<std::array<double, 3>>& v) {
  double lo = 1e300, hi = -1e300;
  for (const auto& e : v) {
    lo = std::min(lo, e[2]);
    hi = std::max(hi, e[2]);
  }
  return v.empty() ? 0 : hi - lo;
}

//! `x0`, `y0`: the picture pixel of grid pixel (0, 0).
GridError Compare(const IgramParams& s, const FftSurfaceResult& r, int x0, int y0) {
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
      const double t = e.sign * testing::WavefrontAt(s, x0 + i, y0 + j);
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

void Report(const std::string& road, const GridError& e) {
  std::printf(
      "%-28s worst term %2d off by %.4f wave; residual RMS %.4f inside, %.4f at 2-5 px, "
      "%.4f in the edge ring; RMS off by %.4f; PV ratio %.3f\n",
      road.c_str(), e.worstTermIndex, e.worstTerm, e.rmsInside, e.rmsNear, e.rmsEdge, e.rmsError,
      e.pvRatio);
}

struct RoadCase {
  const char* name;
  IgramParams params;
  int spikeMaskRadius;
  double termTolerance;  // waves, terms 4 … 24
  double rmsTolerance;   // waves, |RMS − true RMS|
};

void PrintTo(const RoadCase& c, std::ostream* os) {
  *os << c.name;
}

FftAnalysisState Spectrum(const IgramParams& s, int spikeMaskRadius) {
  FftAnalysisState state;
  const std::string msg = ComputeSpectrum(state, testing::RenderIgram(s), image::Channel::kGreen,
                                          testing::MirrorOutline(s), image::EllipseOutline());
  EXPECT_EQ(msg, "");
  state.spikeMaskRadius = spikeMaskRadius;
  return state;
}

optics::MirrorConfig PlainMirror() {
  optics::MirrorConfig m;
  m.conic = 0;  // no inversion check
  m.fringeSpacing = 1;
  return m;
}

class VortexAccuracy : public ::testing::TestWithParam<RoadCase> {};

TEST_P(VortexAccuracy, RecoversTheWavefront) {
  const RoadCase& c = GetParam();
  FftAnalysisState state = Spectrum(c.params, c.spikeMaskRadius);
  VortexSurfaceRequest req;
  req.outline = testing::MirrorOutline(c.params);
  req.mirror = PlainMirror();
  req.documentPath = "/data/igram.png";
  ProgressSink progress;
  const VortexSurfaceResult r = ComputeVortexSurface(state, req, progress);
  ASSERT_TRUE(r.ok()) << r.surface.message;
  const GridError e =
      Compare(c.params, r.surface, static_cast<int>(std::floor(c.params.cx - c.params.r)),
              static_cast<int>(std::floor(c.params.cy - c.params.r)));
  Report(std::string("vortex ") + c.name, e);
  EXPECT_LT(e.worstTerm, c.termTolerance) << "term " << e.worstTermIndex;
  EXPECT_LT(e.rmsError, c.rmsTolerance);
  EXPECT_EQ(r.unwrapErrors.count, 0);
  // The vortex transform is least certain at the mirror's edge, and its error grows
  // smoothly towards it; the outermost pixels must carry signal like their neighbours
  // (a mask narrower than the unwrap's would leave them with none, several times worse).
  // Measured: 2.2 to 3.2 times; a ring without signal gives 6 to 7 times and a PV 30 to 40 %
  // too large.
  EXPECT_LT(e.rmsEdge, 4 * e.rmsNear) << "edge ring " << e.rmsEdge << ", 2-5 px " << e.rmsNear;
  EXPECT_GT(e.pvRatio, 0.85);
  EXPECT_LT(e.pvRatio, 1.15);
}

IgramParams Noisy() {
  IgramParams s = testing::TypicalMirror();
  s.bias = 125;
  s.amplitude = 100;  // visibility 0.8
  s.noiseSigma = 4;
  s.unevenness = 0.2;
  s.blur = true;
  return s;
}

IgramParams Oblique() {
  IgramParams s = testing::TypicalMirror();
  s.width = 700;
  s.height = 640;
  s.cx = 352.3;
  s.cy = 318.6;
  s.r = 300;
  s.terms[1] = 4;
  s.terms[2] = -9;
  return s;
}

IgramParams TenFringes() {
  IgramParams s = testing::TypicalMirror();
  s.r = 250;
  s.terms[1] = 5;
  s.terms[2] = 0;
  return s;
}

IgramParams TwentyFiveFringes() {
  IgramParams s = testing::TypicalMirror();
  s.r = 300;
  s.terms[1] = -10;
  s.terms[2] = 7;
  return s;
}

// The spike radius is set as the panel asks, the disc almost touching the sidelobe's inner
// edge; with these aberrations the lobes reach to a few frequency steps of the centre. The
// session's default of 10 steps cuts into them: see the DefaultSpike cases.
INSTANTIATE_TEST_SUITE_P(
    Mirrors, VortexAccuracy,
    ::testing::Values(RoadCase{"clean", testing::TypicalMirror(), 3, 0.005, 0.002},
                      RoadCase{"oblique", Oblique(), 3, 0.005, 0.002},
                      // Ten fringes across leave the edge terms 21 and 22 about 0.012 wave off.
                      RoadCase{"ten_fringes", TenFringes(), 3, 0.015, 0.002},
                      RoadCase{"twenty_five_fringes", TwentyFiveFringes(), 3, 0.005, 0.002},
                      RoadCase{"noisy", Noisy(), 3, 0.01, 0.005},
                      // Measured with the default spike radius of 10: the Gaussian high-pass
                      // 1 − exp(−ρ²/100) weakens the low local fringe frequencies of the
                      // aberrated edge, and the highest terms (12, 13, 21, 22) move by up to
                      // about 0.01 wave (0.018 with only ten fringes).
                      RoadCase{"clean_default_spike", testing::TypicalMirror(), 10, 0.012, 0.003},
                      RoadCase{"twenty_five_fringes_default_spike", TwentyFiveFringes(), 10, 0.008,
                               0.003}),
    [](const auto& info) { return std::string(info.param.name); });

// The manual road on the same pictures: the selector is centred on the carrier's sidelobe.
struct SidelobeCase {
  const char* name;
  IgramParams params;
  SidelobeFilterMode mode;
  double termTolerance;
};

void PrintTo(const SidelobeCase& c, std::ostream* os) {
  *os << c.name;
}

class SidelobeAccuracy : public ::testing::TestWithParam<SidelobeCase> {};

TEST_P(SidelobeAccuracy, RecoversTheWavefront) {
  const SidelobeCase& c = GetParam();
  FftAnalysisState state = Spectrum(c.params, FftAnalysisState::kDefaultSpikeMaskRadius);
  state.filterMode = c.mode;
  // Tilt t waves of Z1 over radius r is t / r cycles per pixel, N t / r frequency steps;
  // rows run downward, so the pupil's y tilt moves the lobe up.
  const int n = state.fftSize;
  const double fx = c.params.terms[1] / c.params.r * n, fy = -c.params.terms[2] / c.params.r * n;
  const double reach = 0.95 * std::hypot(fx, fy);
  state.sidelobeSelector = image::EllipseOutline(n * 0.5 + fx, n * 0.5 + fy, reach, reach);
  ASSERT_TRUE(CenterSidelobe(state));
  SidelobeSurfaceRequest req;
  req.outline = testing::MirrorOutline(c.params);
  req.mirror = PlainMirror();
  req.documentPath = "/data/igram.png";
  ProgressSink progress;
  const FftSurfaceResult r = ComputeSidelobeSurface(state, req, progress);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.entry.name, "/data/igram.png SideL");
  const GridError e = Compare(c.params, r, static_cast<int>(c.params.cx - c.params.r),
                              static_cast<int>(c.params.cy - c.params.r));
  Report(std::string("sidelobe ") + c.name, e);
  EXPECT_LT(e.worstTerm, c.termTolerance) << "term " << e.worstTermIndex;
}

INSTANTIATE_TEST_SUITE_P(
    Mirrors, SidelobeAccuracy,
    ::testing::Values(
        SidelobeCase{"half_plane", TwentyFiveFringes(), SidelobeFilterMode::kHalfPlane, 0.01},
        // The cos² weight of the circle filter tapers the lobe's rim, where the edge of an
        // aberrated mirror puts its local frequencies: about 0.026 wave on term 15.
        SidelobeCase{"circle", TwentyFiveFringes(), SidelobeFilterMode::kCircle, 0.035},
        // Fifteen fringes: the lobe nearly reaches the centre; about 0.015 wave on term 21.
        SidelobeCase{"half_plane_typical", testing::TypicalMirror(), SidelobeFilterMode::kHalfPlane,
                     0.02}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::fourier
