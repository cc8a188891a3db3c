// The re-join of the regions that whole-fringe seams cut an unwrapped map into: planted
// seams on synthetic maps are mended exactly, a seam that does not close a region is left
// and reported, and the road on clean simulated pictures finds no seam at all.
#include "fourier/seam_rejoin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <ostream>
#include <vector>

#include "fourier/fft_road_compare.h"
#include "fourier/fft_road_fixture.h"
#include "fourier/fringe_transform.h"
#include "fourier/vortex.h"
#include "image/channel.h"

namespace qm::fourier {
namespace {

constexpr int kN = 64;

//! The usable pixels: a disc of radius 30 in the middle of the map.
std::vector<uint8_t> Mirror() {
  std::vector<uint8_t> m(kN * kN, 0);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x)
      m[y * kN + x] = std::hypot(x + 0.5 - 32, y + 0.5 - 32) < 30;
  return m;
}

//! A smooth surface of several fringes (at most 0.2 fringe between neighbours), rounded to
//! multiples of 1/1024 so that whole-fringe shifts add and take away exactly.
std::vector<double> Smooth(const std::vector<uint8_t>& usable) {
  std::vector<double> p(kN * kN, 0.0);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      if (!usable[y * kN + x]) continue;
      const double u = (x - 32) / 30.0, v = (y - 32) / 30.0;
      const double w = 3.1 * u - 1.7 * v + 2.3 * (u * u + v * v) + 0.6 * u * v + 0.25;
      p[y * kN + x] = std::round(w * 1024) / 1024;
    }
  return p;
}

struct PlantedSeams {
  const char* name;
  //! The fringes added to pixel (x, y); 0 leaves it.
  std::function<double(int, int)> offset;
  int seams;  //!< seams the planted offsets make
};

void PrintTo(const PlantedSeams& c, std::ostream* os) {
  *os << c.name;
}

class RejoinsPlantedSeams : public ::testing::TestWithParam<PlantedSeams> {};

TEST_P(RejoinsPlantedSeams, MendsTheMapExactly) {
  const PlantedSeams& c = GetParam();
  const std::vector<uint8_t> usable = Mirror();
  const std::vector<double> truth = Smooth(usable);
  std::vector<double> map = truth;
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x)
      if (usable[y * kN + x]) map[y * kN + x] += c.offset(x, y);
  ASSERT_EQ(CountSeams(map, usable, kN), c.seams);

  const SeamReport report = RejoinSeams(map, usable, kN);
  EXPECT_EQ(report.seamsBefore, c.seams);
  EXPECT_EQ(report.closed, c.seams);
  EXPECT_EQ(report.remaining, 0);
  EXPECT_EQ(CountSeams(map, usable, kN), 0);
  for (int i = 0; i < kN * kN; ++i)
    ASSERT_EQ(map[i], truth[i]) << "pixel " << i % kN << ", " << i / kN;
}

INSTANTIATE_TEST_SUITE_P(
    Maps, RejoinsPlantedSeams,
    ::testing::Values(
        PlantedSeams{"disc_plus_one",
                     [](int x, int y) { return std::hypot(x - 40, y - 24) < 9 ? 1.0 : 0.0; }, 1},
        PlantedSeams{"quadrant_minus_two",
                     [](int x, int y) { return x >= 38 && y >= 36 ? -2.0 : 0.0; }, 1},
        // A region touching the mirror's edge and one inside, of opposite offsets.
        PlantedSeams{"two_regions",
                     [](int x, int y) {
                       if (std::hypot(x - 24, y - 22) < 7) return 1.0;
                       if (y >= 48) return -2.0;
                       return 0.0;
                     },
                     2},
        // Nested: a ring offset by one and its core by three.
        PlantedSeams{"nested_regions",
                     [](int x, int y) {
                       const double r = std::hypot(x - 30, y - 34);
                       return r < 5 ? 3.0 : (r < 12 ? 1.0 : 0.0);
                     },
                     2},
        // A speck too small to be a seam is mended all the same.
        PlantedSeams{"single_pixel_spike",
                     [](int x, int y) { return x == 20 && y == 40 ? -1.0 : 0.0; }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RejoinSeams, LeavesAMapWithoutSeamsAsItIs) {
  const std::vector<uint8_t> usable = Mirror();
  std::vector<double> map = Smooth(usable);
  const std::vector<double> before = map;
  const SeamReport report = RejoinSeams(map, usable, kN);
  EXPECT_EQ(report.seamsBefore, 0);
  EXPECT_EQ(report.closed, 0);
  EXPECT_EQ(report.remaining, 0);
  EXPECT_EQ(report.shiftedRegions, 0);
  EXPECT_EQ(map, before);
}

// A phase vortex: the map steps by one fringe along a ray from its centre to the edge, but
// the two sides are one region around the centre. No offset can close it; the map stays.
TEST(RejoinSeams, ReportsASeamThatDoesNotCloseARegion) {
  const std::vector<uint8_t> usable = Mirror();
  std::vector<double> map = Smooth(usable);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      if (!usable[y * kN + x]) continue;
      const double turn = std::atan2(y + 0.5 - 32, x + 0.5 - 32) / (2 * std::numbers::pi);
      map[y * kN + x] += std::round((turn < 0 ? turn + 1 : turn) * 1024) / 1024;
    }
  const std::vector<double> before = map;
  const SeamReport report = RejoinSeams(map, usable, kN);
  EXPECT_EQ(report.seamsBefore, 1);
  EXPECT_EQ(report.closed, 0);
  EXPECT_EQ(report.remaining, 1);
  EXPECT_EQ(report.shiftedRegions, 0);
  EXPECT_EQ(map, before);
}

// Pixels that are not usable (value 0 outside the mirror) never make a seam, however far
// the surface is from 0 at the edge.
TEST(RejoinSeams, IgnoresThePixelsOutsideTheUsableOnes) {
  const std::vector<uint8_t> usable = Mirror();
  std::vector<double> map = Smooth(usable);
  for (int i = 0; i < kN * kN; ++i)
    if (usable[i]) map[i] += 7;
  EXPECT_EQ(CountSeams(map, usable, kN), 0);
  std::vector<double> reachedOnly = map;
  EXPECT_EQ(RejoinUnwrappedSeams(reachedOnly, kN, image::EllipseOutline(32, 32, 30, 30),
                                 image::EllipseOutline())
                .seamsBefore,
            0);
  EXPECT_EQ(reachedOnly, map);
}

// ---- The road on simulated pictures -----------------------------------------------------

struct RoadSeams {
  SeamReport seams;
  int unwrapErrors = 0;
  testing::GridError error;
};

RoadSeams RunRoad(const testing::IgramParams& s, bool rejoin) {
  RoadSeams run;
  FftAnalysisState state;
  const image::EllipseOutline outline = testing::MirrorOutline(s);
  const image::EllipseOutline hole = testing::ObstructionOutline(s);
  EXPECT_EQ(ComputeSpectrum(state, testing::RenderIgram(s), image::Channel::kGreen, outline, hole,
                            {.normaliseContrast = true, .extendFringes = true}),
            "");
  state.spikeMaskRadius = 3;
  VortexSurfaceRequest req;
  req.outline = outline;
  req.obstruction = hole;
  req.mirror.conic = 0;
  req.mirror.fringeSpacing = 1;
  req.documentPath = "/data/igram.png";
  req.rejoinSeams = rejoin;
  ProgressSink progress;
  const VortexSurfaceResult r = ComputeVortexSurface(state, req, progress);
  EXPECT_TRUE(r.ok()) << r.surface.message;
  if (!r.ok()) return run;
  run.seams = r.surface.seams;
  run.unwrapErrors = r.unwrapErrors.count;
  run.error = testing::Compare(s, r.surface, static_cast<int>(std::floor(s.cx - s.r)),
                               static_cast<int>(std::floor(s.cy - s.r)));
  return run;
}

TEST(RoadSeams, CleanSimulatedPictureHasNoSeamAndTheSameSurface) {
  const testing::IgramParams s = testing::TypicalMirror();
  const RoadSeams with = RunRoad(s, true);
  const RoadSeams without = RunRoad(s, false);
  EXPECT_EQ(with.seams.seamsBefore, 0);
  EXPECT_EQ(with.seams.remaining, 0);
  EXPECT_EQ(with.unwrapErrors, without.unwrapErrors);
  EXPECT_EQ(with.error.rmsError, without.error.rmsError);
}

// Tilt and defocus nearly cancel at 8 o'clock: sparse, curved fringes near the edge, where
// the unwrap leaves a streak. The re-join must not make the surface worse there, and what
// it cannot close is reported.
TEST(RoadSeams, StreakWhereTiltAndDefocusNearlyCancel) {
  testing::IgramParams s;
  s.width = s.height = 640;
  s.cx = s.cy = 320;
  s.r = 315;
  s.terms[1] = 8;
  s.terms[2] = 5;
  s.terms[3] = 2;
  s.terms[4] = 0.2;
  s.terms[8] = 0.3;
  const RoadSeams with = RunRoad(s, true);
  const RoadSeams without = RunRoad(s, false);
  std::printf(
      "streak without re-join: RMS off %.4f  PV ratio %.3f  worst term %.4f (%d)  "
      "unwrap %d\n",
      without.error.rmsError, without.error.pvRatio, without.error.worstTerm,
      without.error.worstTermIndex, without.unwrapErrors);
  std::printf(
      "streak with re-join:    RMS off %.4f  PV ratio %.3f  worst term %.4f (%d)  "
      "unwrap %d  seams %d, closed %d, left %d, regions %d, shifted %d\n",
      with.error.rmsError, with.error.pvRatio, with.error.worstTerm, with.error.worstTermIndex,
      with.unwrapErrors, with.seams.seamsBefore, with.seams.closed, with.seams.remaining,
      with.seams.regions, with.seams.shiftedRegions);
  EXPECT_LE(with.error.rmsError, without.error.rmsError + 0.001);
  EXPECT_LE(with.unwrapErrors, without.unwrapErrors);
}

}  // namespace
}  // namespace qm::fourier
