// Contrast normalisation and fringe continuation before the vortex road: on simulated
// pictures of known wavefronts the conditioned road must give the true PV where the mirror
// holds enough fringes, and never a worse RMS than the plain road.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "fourier/fft_road_compare.h"
#include "fourier/fft_road_fixture.h"
#include "fourier/fringe_extension.h"
#include "fourier/fringe_transform.h"
#include "fourier/vortex.h"
#include "image/channel.h"

namespace qm::fourier {
namespace {

using testing::GridError;
using testing::IgramParams;

// ---- The pieces on small synthetic fields -----------------------------------------------

std::vector<uint8_t> Disc(int n, double cx, double cy, double r) {
  // A row-major mask with one byte per pixel. The comparison is strict, so a pixel at distance
  // exactly r stays outside: with centre 64 and r = 50, x = 114 on the middle row is 0.
  std::vector<uint8_t> m(static_cast<std::size_t>(n) * n, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      m[static_cast<std::size_t>(y) * n + x] = std::hypot(x - cx, y - cy) < r ? 1 : 0;
  return m;
}

// kx and ky count whole cycles across the n pixels, so integer values fall exactly on a frequency
// bin of an n-point transform. The amplitude is 1.
std::vector<double> Fringes(int n, double kx, double ky, double phase = 0) {
  std::vector<double> v(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      v[static_cast<std::size_t>(y) * n + x] =
          std::cos(2 * std::numbers::pi * (kx * x + ky * y) / n + phase);
  return v;
}

TEST(FringeCarrier, FindsTheStrongestFringeFrequency) {
  struct Case {
    double kx, ky;
  };
  // The cases run along x, along both diagonals and along y, where kx = 0 and ky decides the sign.
  // All four are already in the expected half, so sign is 1; a case {-7, 9} would be expected back
  // as {7, -9}.
  for (const Case c : {Case{12, 0}, Case{7, -9}, Case{0, 20}, Case{25, 4}}) {
    const int n = 128;
    const std::vector<uint8_t> mask = Disc(n, 64, 64, 50);
    std::vector<double> v = Fringes(n, c.kx, c.ky);
    // Cutting the fringes to the disc spreads each peak over neighbouring bins, as a real mirror
    // does; the maximum must still sit on the exact frequency.
    for (std::size_t i = 0; i < v.size(); ++i)
      v[i] *= mask[i];
    const FringeCarrier k = EstimateFringeCarrier(v, n);
    // The half spectrum holds ±k with kx ≥ 0.
    const double sign = (c.kx > 0 || (c.kx == 0 && c.ky > 0)) ? 1 : -1;
    EXPECT_DOUBLE_EQ(k.kx, sign * c.kx) << c.kx << "," << c.ky;
    EXPECT_DOUBLE_EQ(k.ky, sign * c.ky) << c.kx << "," << c.ky;
  }
  // A field of zeros has no peak to find, and radius 0 is how the estimate says so.
  EXPECT_EQ(EstimateFringeCarrier(std::vector<double>(64 * 64, 0.0), 64).Radius(), 0);
}

TEST(FringeContrast, TakesOutBackgroundAndModulationInsideTheMask) {
  // Light falling 3:1 across the disc, visibility 0.3, on a bright offset.
  const int n = 128;
  const std::vector<uint8_t> mask = Disc(n, 64, 64, 55);
  const std::vector<double> f = Fringes(n, 16, 5);
  std::vector<double> v(f.size());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      // Light falls linearly from 1 at x = 0 through 2/3 at the centre to 1/3 at x = n. It scales
      // offset and fringes alike, so the visibility stays 12 / 40 = 0.3 everywhere.
      const double light = 1.0 - (2.0 / 3.0) * x / n;
      v[i] = mask[i] ? light * (40 + 12 * f[i]) : 0;
    }
  // The last argument is the fringe period in pixels: 128 / √(16² + 5²) = 128 / 16.76, about 7.6.
  NormaliseFringeContrast(v, n, mask, n / std::hypot(16.0, 5.0));
  // Deep inside, the result is the fringe term alone at one amplitude.
  double peakLeft = 0, peakRight = 0, offset = 0;
  int count = 0;
  // The window's far corners lie about 41 pixels from the centre, so every sample is more than one
  // fringe period inside the mask edge at 55, away from edge effects.
  for (int y = 54; y < 74; ++y)
    for (int x = 24; x < 104; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      offset += v[i];
      ++count;
      (x < 64 ? peakLeft : peakRight) = std::max(x < 64 ? peakLeft : peakRight, std::fabs(v[i]));
    }
  EXPECT_LT(std::fabs(offset / count), 0.05 * peakLeft);
  // Without normalisation the left peak would see light of up to 0.875 (x = 24) and the right one
  // at most 0.667 (x = 64), a ratio near 1.3, which this tolerance rejects.
  EXPECT_NEAR(peakLeft / peakRight, 1.0, 0.1);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!mask[i]) {
      ASSERT_EQ(v[i], 0.0);
    }
  }
}

// The true fringes are known over the whole grid but only the disc is handed over, so what is
// written outside it can be compared with what should have been there.
TEST(FringeExtension, ContinuesTheFringesAndKeepsTheMeasuredPixels) {
  const int n = 128;
  const std::vector<uint8_t> mask = Disc(n, 64, 64, 40);
  const std::vector<double> truth = Fringes(n, 14, 6, 0.4);
  std::vector<double> v(truth.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = mask[i] ? truth[i] : 0;
  // ExtendFringes works in place on v, so a copy is needed to check the pixels under the mask. The
  // carrier passed to it is computed from v before the call changes anything.
  const std::vector<double> measured = v;
  const FringeExtensionResult r =
      ExtendFringes(v, n, mask, EstimateFringeCarrier(v, n),
                    {.iterations = 30, .bandFraction = 0.5, .tolerance = 0});
  ASSERT_TRUE(r.extended);
  EXPECT_GE(r.iterations, 1);
  double cross = 0, got = 0, want = 0;
  int ring = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      if (mask[i]) {
        // Measured pixels must come back bit for bit, not merely close.
        ASSERT_EQ(v[i], measured[i]);
        continue;
      }
      const double d = std::hypot(x - 64, y - 64);
      // A ring six pixels wide just past the edge; the fringe period here is 128 / √(14² + 6²),
      // about 8.4 pixels.
      if (d < 40 || d > 46) continue;
      // The first fringe period past the edge follows the true fringes in phase (what the
      // demodulation reads), with a fair part of their amplitude.
      cross += v[i] * truth[i];
      got += v[i] * v[i];
      want += truth[i] * truth[i];
      ++ring;
    }
  ASSERT_GT(ring, 0);
  // This correlation ignores amplitude and reads phase: a uniform shift by δ gives about cos δ, so
  // 0.9 allows roughly 26 degrees. The amplitude is checked separately on the next line.
  EXPECT_GT(cross / std::sqrt(got * want), 0.9);
  EXPECT_GT(std::sqrt(got / want), 0.3);
  // Without a carrier there is nothing to continue.
  std::vector<double> flat(v.size(), 0.0);
  EXPECT_FALSE(ExtendFringes(flat, n, mask, FringeCarrier{}).extended);
}

// ---- The road on simulated pictures -----------------------------------------------------

struct PictureCase {
  // Also used as the suffix of the test name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  IgramParams params;
  // Only decides whether the PV is checked. The tilt itself comes from params, so the two must be
  // kept in step by hand.
  double fringes;  // tilt fringes across the mirror
  //! Allowed |PV / true PV − 1| of the conditioned road (8 or more fringes).
  double pvTolerance = 0.1;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

IgramParams WithTilt(IgramParams s, double fringesAcross) {
  // Z1 = x: t waves of it give 2t fringes across the diameter.
  const double t = fringesAcross * 0.5;
  // (0.88, 0.47) is nearly a unit vector (length 0.998), so the tilt keeps its size t while
  // running obliquely. For 8 fringes t = 4 and the terms are 3.52 and 1.88.
  s.terms[1] = t * 0.88;
  s.terms[2] = t * 0.47;
  return s;
}

IgramParams Clean() {
  return testing::TypicalMirror();
}
IgramParams Noisy() {
  IgramParams s = testing::TypicalMirror();
  s.noiseSigma = 8;
  s.blur = true;
  s.seed = 7;
  return s;
}
IgramParams UnevenLight() {
  IgramParams s = testing::TypicalMirror();
  s.unevenness = 2.0 / 3.0;  // 3:1 across the mirror
  s.bias = 180;
  s.amplitude = 70;
  s.noiseSigma = 3;
  return s;
}
IgramParams LowVisibility() {
  IgramParams s = testing::TypicalMirror();
  s.bias = 128;
  s.amplitude = 0.3 * 128;
  s.noiseSigma = 4;
  return s;
}
IgramParams LowVisibilityUneven() {
  IgramParams s = LowVisibility();
  // The dark side keeps half the amplitude, 0.5 × 38.4 = 19.2, against the noise of 4 inherited
  // from LowVisibility.
  s.unevenness = 0.5;
  return s;
}
IgramParams Obstructed() {
  IgramParams s = testing::TypicalMirror();
  s.obstruction = 0.25;
  return s;
}
IgramParams OffCentreElliptical() {
  IgramParams s = testing::TypicalMirror();
  s.width = 700;
  s.height = 640;
  s.cx = 380.4;
  s.cy = 300.7;
  s.r = 290;
  s.ry = 262;
  return s;
}
IgramParams NearTheBorder() {
  // The mirror fills the picture but for 5 pixels on each side, with a strong defocus.
  IgramParams s = testing::TypicalMirror();
  s.r = 315;
  // The tilt is √(9² + 3²), about 9.5 waves, hence the 19 fringes given for this case in the list
  // below.
  s.terms[1] = 9;
  s.terms[2] = -3;
  s.terms[3] = 1;
  s.terms[8] = -0.5;
  return s;
}
IgramParams Fringes8() {
  return WithTilt(testing::TypicalMirror(), 8);
}
IgramParams Fringes10() {
  return WithTilt(testing::TypicalMirror(), 10);
}
IgramParams Fringes12() {
  return WithTilt(testing::TypicalMirror(), 12);
}
IgramParams Fringes20() {
  IgramParams s = WithTilt(testing::TypicalMirror(), 20);
  s.noiseSigma = 6;
  s.seed = 3;
  return s;
}
IgramParams Fringes30() {
  IgramParams s = WithTilt(testing::TypicalMirror(), 30);
  s.noiseSigma = 4;
  return s;
}

struct RoadRun {
  GridError error;
  int unwrapErrors = 0;
};

RoadRun RunRoad(const IgramParams& s, const FringeConditioning& conditioning) {
  RoadRun run;
  FftAnalysisState state;
  const image::EllipseOutline outline = testing::MirrorOutline(s);
  const image::EllipseOutline hole = testing::ObstructionOutline(s);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns a
  // RoadRun. An empty string means success.
  EXPECT_EQ(ComputeSpectrum(state, testing::RenderIgram(s), image::Channel::kGreen, outline, hole,
                            conditioning),
            "");
  // Must be set before ComputeVortexSurface reads the state; it replaces the default of 10.
  state.spikeMaskRadius = 3;  // the panel's setting for pictures like these
  VortexSurfaceRequest req;
  req.outline = outline;
  req.obstruction = hole;
  req.mirror.conic = 0;
  req.mirror.fringeSpacing = 1;
  req.documentPath = "/data/igram.png";
  ProgressSink progress;
  const VortexSurfaceResult r = ComputeVortexSurface(state, req, progress);
  EXPECT_TRUE(r.ok()) << r.surface.message;
  if (!r.ok()) return run;
  // The upper left corner of the outline's bounding box in whole pixels, for instance (90, 38) for
  // the off-centre ellipse. An ry of 0 means a circle, so r serves for both axes.
  run.error = testing::Compare(s, r.surface, static_cast<int>(std::floor(s.cx - s.r)),
                               static_cast<int>(std::floor(s.cy - (s.ry > 0 ? s.ry : s.r))));
  run.unwrapErrors = r.unwrapErrors.count;
  return run;
}

class ConditionedRoad : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ConditionedRoad, GivesTheTruePvAndNoWorseRms) {
  const PictureCase& c = GetParam();
  const RoadRun plain = RunRoad(c.params, {});
  const RoadRun conditioned = RunRoad(c.params, {.normaliseContrast = true, .extendFringes = true});
  std::printf("%-24s plain: RMS off %.4f  PV ratio %.3f  worst term %.4f (%d)  unwrap %d\n", c.name,
              plain.error.rmsError, plain.error.pvRatio, plain.error.worstTerm,
              plain.error.worstTermIndex, plain.unwrapErrors);
  std::printf("%-24s new:   RMS off %.4f  PV ratio %.3f  worst term %.4f (%d)  unwrap %d\n", c.name,
              conditioned.error.rmsError, conditioned.error.pvRatio, conditioned.error.worstTerm,
              conditioned.error.worstTermIndex, conditioned.unwrapErrors);
  if (c.fringes >= 8) {
    EXPECT_GT(conditioned.error.pvRatio, 1 - c.pvTolerance);
    EXPECT_LT(conditioned.error.pvRatio, 1 + c.pvTolerance);
  }
  // The plain road on the same picture is the yardstick, with a slack of 0.001 for cases where
  // conditioning changes next to nothing.
  EXPECT_LE(conditioned.error.rmsError, plain.error.rmsError + 0.001);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ConditionedRoad,
    ::testing::Values(PictureCase{"clean", Clean(), 15}, PictureCase{"noisy", Noisy(), 15},
                      PictureCase{"uneven_light_3_to_1", UnevenLight(), 15},
                      PictureCase{"visibility_0_3", LowVisibility(), 15},
                      // The hardest: the dark side's fringes are 5 times the noise, whose
                      // spikes alone lift the PV; measured 1.114 (plain road 1.41).
                      PictureCase{"visibility_0_3_uneven", LowVisibilityUneven(), 15, 0.15},
                      PictureCase{"obstruction_25", Obstructed(), 15},
                      PictureCase{"off_centre_elliptical", OffCentreElliptical(), 15},
                      PictureCase{"near_the_border", NearTheBorder(), 19},
                      PictureCase{"eight_fringes", Fringes8(), 8},
                      PictureCase{"ten_fringes", Fringes10(), 10},
                      PictureCase{"twelve_fringes", Fringes12(), 12},
                      PictureCase{"twenty_fringes", Fringes20(), 20},
                      PictureCase{"thirty_fringes", Fringes30(), 30}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::fourier
