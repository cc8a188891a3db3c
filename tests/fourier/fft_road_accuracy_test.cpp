// The whole Fourier road on interferograms of known wavefronts: the spectrum, then the
// vortex demodulation or the manual sidelobe road, must give back the wavefront.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "fourier/fft_road_compare.h"
#include "fourier/fft_road_fixture.h"
#include "fourier/fringe_transform.h"
#include "fourier/sidelobe.h"
#include "fourier/vortex.h"
#include "image/channel.h"

namespace qm::fourier {
namespace {

using testing::Compare;
using testing::GridError;
using testing::IgramParams;
using testing::Report;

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
