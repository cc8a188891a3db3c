#include "optics/wavefront_metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "optics/null_rules.h"
#include "optics/zernike_state.h"

namespace qm::optics {
namespace {

ZernikeTermFlags AllOff() {
  ZernikeTermFlags f{};
  f.fill(false);
  return f;
}

ZernikeTermFlags Only(std::initializer_list<int> terms) {
  ZernikeTermFlags f = AllOff();
  for (int j : terms)
    f[j] = true;
  return f;
}

// The default 200 mm f/5 paraboloid tested at 650 nm: S is about 0.801 waves, K * S about
// -0.801.
class MetricsTest : public ::testing::Test {
 protected:
  MetricsInputs Inputs(double wavelengthNm = 650) {
    MetricsInputs in;
    in.mirror.wavelengthNm = wavelengthNm;
    in.mirror.Recompute();
    in.lambdaScale = wavelengthNm / 550.0;
    in.surfaceTermEnabled = DefaultSurfaceTermFlags(false, false);
    return in;
  }
  double NullZ8(const MetricsInputs& in) const { return in.mirror.ArtificialNullZ8(); }

  CurrentMetrics Compute(const MetricsInputs& in) {
    CurrentMetrics m;
    ComputeMetrics(in, m);
    return m;
  }
};

TEST_F(MetricsTest, ExactArtificialNullLeavesAPerfectMirror) {
  MetricsInputs in = Inputs();
  ASSERT_NEAR(NullZ8(in), -0.801282, 1e-6);
  in.surfaceTermEnabled = Only({8});
  in.live[8] = NullZ8(in);
  const CurrentMetrics m = Compute(in);
  EXPECT_EQ(m.rms, 0.0);
  EXPECT_EQ(m.strehl, 1.0);
  EXPECT_DOUBLE_EQ(m.bestConic, -1.0);
  EXPECT_FALSE(m.hasAnnular);
  // The surface itself is flat too.
  const ZernikeSurface surface(in.live, in.surfaceTermEnabled, NullRules::From(in.mirror, in.bath));
  for (double x : {0.0, 0.5, -0.9})
    EXPECT_NEAR(surface.EvaluateSurface(x, 0.3), 0.0, 1e-15);
}

TEST_F(MetricsTest, BestConicWithTheNullOffAndNoSphericalIsTheDesiredConic) {
  MetricsInputs in = Inputs();
  in.mirror.artificialNull = false;
  in.mirror.conic = -0.7;
  in.mirror.Recompute();
  const CurrentMetrics m = Compute(in);
  EXPECT_DOUBLE_EQ(m.bestConic, -0.7);
  // A residual spherical of one S moves the best conic by one.
  in.live[8] = in.mirror.nullPerConic;
  EXPECT_NEAR(Compute(in).bestConic, 0.3, 1e-12);
}

TEST_F(MetricsTest, PureXAstigmatismScalesWithTheTestWavelength) {
  struct Case {
    const char* name;
    double wavelengthNm;
  };
  const Case cases[] = {{"550 nm", 550}, {"633 nm", 633}, {"650 nm", 650}};
  const double base = std::sqrt(1.0 / 6.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MetricsInputs in = Inputs(c.wavelengthNm);
    in.surfaceTermEnabled[4] = true;
    in.live[4] = 1;
    // The null still applies to term 8 (c8 = 0 - K * S), so keep it out of the sum.
    in.surfaceTermEnabled[8] = false;
    const CurrentMetrics m = Compute(in);
    EXPECT_NEAR(m.rms, base * c.wavelengthNm / 550.0, 1e-12);
    EXPECT_NEAR(m.strehl, std::pow(2.7182818285, -std::pow(6.283185 * m.rms, 2)), 1e-15);
    if (c.wavelengthNm == 550) {
      EXPECT_NEAR(m.strehl, 0.00139, 0.000005);
    }
  }
}

TEST_F(MetricsTest, ResidualOfTheNullIsWhatCounts) {
  MetricsInputs in = Inputs();
  const double s = in.mirror.nullPerConic;
  in.surfaceTermEnabled = Only({8});
  in.live[8] = NullZ8(in) + 0.2;  // 0.2 waves of under-correction
  const CurrentMetrics m = Compute(in);
  EXPECT_NEAR(m.rms, 0.2 / std::sqrt(5.0) * in.lambdaScale, 1e-12);
  EXPECT_NEAR(m.bestConic, -1.0 + 0.2 / s, 1e-12);
}

TEST_F(MetricsTest, DisablingTermEightRemovesItsNullButNotFromTheBestConic) {
  MetricsInputs in = Inputs();
  in.surfaceTermEnabled = Only({3});
  in.live[3] = 0.1;
  in.live[8] = 0.3;
  const CurrentMetrics m = Compute(in);
  EXPECT_NEAR(m.rms, 0.1 / std::sqrt(3.0) * in.lambdaScale, 1e-12);
  EXPECT_NEAR(m.bestConic, -1.0 + (0.3 - NullZ8(in)) / in.mirror.nullPerConic, 1e-12);
  // Neither c8 nor the null reaches the surface: only defocus remains.
  const ZernikeSurface surface(in.live, in.surfaceTermEnabled, NullRules::From(in.mirror, in.bath));
  EXPECT_NEAR(surface.EvaluateSurface(0, 0), -0.1, 1e-15);
  EXPECT_NEAR(surface.EvaluateSurface(1, 0), 0.1, 1e-15);
}

TEST_F(MetricsTest, AllTermsDisabled) {
  MetricsInputs in = Inputs();
  in.surfaceTermEnabled = AllOff();
  for (int j = 0; j < kZernikeTermCount; ++j)
    in.live[j] = 0.1 * (j + 1);
  const CurrentMetrics m = Compute(in);
  EXPECT_EQ(m.rms, 0.0);
  EXPECT_EQ(m.strehl, 1.0);
  EXPECT_NEAR(m.bestConic, -1.0 + (0.9 - NullZ8(in)) / in.mirror.nullPerConic, 1e-12);
  // With an obstruction the sampled surface is flat as well.
  in.mirror.obstruction = 50;
  const CurrentMetrics o = Compute(in);
  ASSERT_TRUE(o.hasAnnular);
  EXPECT_EQ(o.annularPv, 0.0);
  EXPECT_EQ(o.annularRms, 0.0);
  EXPECT_EQ(o.strehl, 1.0);
}

TEST_F(MetricsTest, BathAstigmatismShapesTheSurfaceButNotTheRmsSum) {
  MetricsInputs in = Inputs(550);
  in.surfaceTermEnabled = Only({4});
  in.live[4] = 1;
  in.bath.astigWaves = 0.25;
  in.bath.removeFromAnalysis = true;
  EXPECT_NEAR(Compute(in).rms, std::sqrt(1.0 / 6.0), 1e-12);
  const ZernikeSurface surface(in.live, in.surfaceTermEnabled, NullRules::From(in.mirror, in.bath));
  EXPECT_NEAR(surface.EvaluateSurface(1, 0), 0.75, 1e-15);
  // Off: the astigmatism is left in.
  in.bath.removeFromAnalysis = false;
  const ZernikeSurface kept(in.live, in.surfaceTermEnabled, NullRules::From(in.mirror, in.bath));
  EXPECT_NEAR(kept.EvaluateSurface(1, 0), 1.0, 1e-15);
  // A disabled term 4 brings no Bath correction either.
  in.bath.removeFromAnalysis = true;
  const ZernikeSurface none(in.live, Only({3}), NullRules::From(in.mirror, in.bath));
  EXPECT_EQ(none.EvaluateSurface(1, 0), 0.0);
}

TEST(EvaluateSurface, MatchesTheTermByTermSum) {
  MirrorConfig mirror;
  BathAstigSetting bath;
  bath.astigWaves = 0.05;
  bath.removeFromAnalysis = true;
  ZernikeCoefficients live{};
  for (int j = 0; j < kZernikeTermCount; ++j)
    live[j] = std::sin(1.7 * j + 0.3);
  const ZernikeTermFlags flags = DefaultSurfaceTermFlags(true, false);
  const ZernikeSurface surface(live, flags, NullRules::From(mirror, bath));
  const double points[][2] = {{0, 0}, {0.3, -0.4}, {-0.7, 0.7}, {1, 0}, {0.05, 0.99}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
    double sum = 0;
    for (int j = 0; j < kZernikeTermCount; ++j) {
      if (!flags[j]) continue;
      double c = live[j];
      if (j == 4) c -= bath.astigWaves;
      sum += c * ZernikeTerm(j, p[0], p[1]);
      if (j == 8) sum -= ZernikeTerm(8, p[0], p[1]) * mirror.conic * mirror.nullPerConic;
    }
    EXPECT_NEAR(surface.EvaluateSurface(p[0], p[1]), sum, 1e-12);
    // Fewer terms: only the first ones count.
    double first4 = 0;
    for (int j = 0; j < 4; ++j)
      if (flags[j]) first4 += live[j] * ZernikeTerm(j, p[0], p[1]);
    EXPECT_NEAR(surface.EvaluateSurface(p[0], p[1], 4), first4, 1e-12);
  }
}

// The polar sample under a central obstruction of 0.3 D, for a set that is pure spherical.
// The expected numbers are those of the sample as described (radius and angle stepped by
// 0.01 by accumulation, rho weights), computed independently: PV 1.3828752 and RMS
// 0.3837512 per wave of residual spherical.
TEST_F(MetricsTest, ObstructionSamplesTheAnnulus) {
  MetricsInputs in = Inputs(633);
  in.mirror.obstruction = 0.3 * in.mirror.diameter;
  in.surfaceTermEnabled = Only({8});
  const double residual = 0.4;
  in.live[8] = NullZ8(in) + residual;
  const CurrentMetrics m = Compute(in);
  ASSERT_TRUE(m.hasAnnular);
  const double fullDiskPv = 1.5 * residual * in.lambdaScale;  // Z8 runs from -0.5 to 1
  EXPECT_LT(m.annularPv, fullDiskPv);
  EXPECT_NEAR(m.annularPv, 1.3828752 * residual * in.lambdaScale, 1e-6);
  EXPECT_NEAR(m.annularRms, 0.383751216 * residual * in.lambdaScale, 1e-7);
  // Close to the area-weighted RMS of Z8 over 0.3 < rho < 1 (0.39658).
  EXPECT_NEAR(m.annularRms / (residual * in.lambdaScale), 0.39658, 0.015);
  EXPECT_DOUBLE_EQ(m.annularStrehl, MarechalStrehl(m.annularRms));
  EXPECT_EQ(m.strehl, m.annularStrehl);
  // The full-disk RMS from the coefficients is unchanged.
  EXPECT_NEAR(m.rms, residual / std::sqrt(5.0) * in.lambdaScale, 1e-12);
  // The displayed radius limit cuts the sample: the edge, where Z8 peaks, drops out.
  in.rhoMax = 0.8;
  EXPECT_LT(Compute(in).annularPv, m.annularPv);
}

TEST_F(MetricsTest, SetObstructionIsPlacedRelativeToItsOutline) {
  // A centred obstruction of 15 px in a 50 px outline is the same 0.3 circle as a
  // configured obstruction of 0.3 D.
  MetricsInputs in = Inputs();
  in.surfaceTermEnabled = Only({8});
  in.live[8] = NullZ8(in) + 0.4;
  in.mirror.obstruction = 0.3 * in.mirror.diameter;
  const CurrentMetrics configured = Compute(in);
  in.mirror.obstruction = 0;
  in.setOutline = {120, 80, 50, 50};
  in.setObstruction = {120, 80, 15, 15};
  const CurrentMetrics own = Compute(in);
  ASSERT_TRUE(own.hasAnnular);
  EXPECT_DOUBLE_EQ(own.annularPv, configured.annularPv);
  EXPECT_DOUBLE_EQ(own.annularRms, configured.annularRms);

  // An obstruction drawn above the centre of the picture (smaller row) hides the top of the
  // pupil. On tilt plus defocus, w = y + 2 rho^2 - 1, the top edge holds the maximum, so
  // hiding it shrinks the PV more than hiding the bottom edge does.
  in.surfaceTermEnabled = Only({2, 3});
  in.live = {};
  in.live[2] = 1;
  in.live[3] = 1;
  in.setObstruction = {120, 35, 15, 15};  // pupil (0, +0.9)
  const double top = Compute(in).annularPv;
  in.setObstruction = {120, 125, 15, 15};  // pupil (0, -0.9)
  const double bottom = Compute(in).annularPv;
  EXPECT_LT(top, bottom - 0.03);

  // Without an outline the set's obstruction cannot be placed and is not used.
  in.setOutline = {};
  EXPECT_FALSE(Compute(in).hasAnnular);
}

TEST_F(MetricsTest, ObstructionCoveringTheMirrorGivesNonFiniteFigures) {
  MetricsInputs in = Inputs();
  in.mirror.obstruction = 2 * in.mirror.diameter;
  in.live[8] = 1;
  const CurrentMetrics m = Compute(in);
  ASSERT_TRUE(m.hasAnnular);
  EXPECT_TRUE(std::isnan(m.annularPv));
  EXPECT_TRUE(std::isnan(m.annularRms));
  EXPECT_TRUE(std::isnan(m.strehl));
  EXPECT_TRUE(std::isfinite(m.rms));
}

TEST_F(MetricsTest, WavefrontSourceUsesTheGridRms) {
  MetricsInputs in = Inputs();
  in.source = MetricsSource::kWavefront;
  in.mirror.obstruction = 60;  // no polar sampling for a wavefront
  in.live[8] = NullZ8(in) - 0.1;
  in.live[4] = 5;  // the coefficients do not make the RMS here
  CurrentMetrics m;
  m.gridRms = 0.05;
  m.hasAnnular = true;
  m.annularPv = 9;
  ComputeMetrics(in, m);
  EXPECT_EQ(m.rms, 0.05);
  EXPECT_EQ(m.gridRms, 0.05);
  EXPECT_DOUBLE_EQ(m.strehl, MarechalStrehl(0.05));
  EXPECT_NEAR(m.bestConic, -1.0 - 0.1 / in.mirror.nullPerConic, 1e-12);
  EXPECT_FALSE(m.hasAnnular);
  EXPECT_EQ(m.annularPv, 0.0);
}

// The PV of the fitted surface and the robust PV against surfaces whose extremes are known:
// the polar rule's outer ring is rho = 0.99, so defocus a (2 rho^2 - 1) spans 2 a 0.99^2
// and astigmatism a rho^2 cos 2 theta the same; the robust PV adds 3 x the RMS of the terms
// past the low-order set.
TEST_F(MetricsTest, PvOfTheFittedSurfaceAndRobustPvOfKnownSurfaces) {
  const double ring = 0.99 * 0.99;
  const double highRms = 0.2 / std::sqrt(ZernikeRmsDivisor(39));
  struct Case {
    const char* name;
    std::vector<std::pair<int, double>> live;
    std::vector<int> enabled;
    double obstructionMm;
    double pvZernike, pvr;  // test waves; scaled by lambdaScale below
    double tolerance;
    bool termEightAtTheNull = false;  // live term 8 = K S of the mirror
  } cases[] = {
      {"defocus", {{3, 0.5}}, {3}, 0, 2 * 0.5 * ring, 2 * 0.5 * ring, 1e-9},
      {"astigmatism", {{4, 0.3}}, {4}, 0, 2 * 0.3 * ring, 2 * 0.3 * ring, 1e-4},
      {"disabled terms add nothing",
       {{3, 0.5}, {4, 0.3}},
       {4},
       0,
       2 * 0.3 * ring,
       2 * 0.3 * ring,
       1e-4},
      {"12th-order spherical is residual",
       {{3, 0.5}, {39, 0.2}},
       {3, 39},
       0,
       -1,
       2 * 0.5 * ring + 3 * highRms,
       1e-9},
      {"the null removes K S", {}, {8}, 0, 0, 0, 1e-12, true},
      // Outside a 0.3 obstruction defocus starts at the first ring past rho = 0.3.
      {"obstruction",
       {{3, 0.5}},
       {3},
       60,
       2 * 0.5 * (ring - 0.0905),
       2 * 0.5 * (ring - 0.0905),
       0.5 * 0.0045},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MetricsInputs in = Inputs();
    in.mirror.obstruction = c.obstructionMm;
    in.surfaceTermEnabled = AllOff();
    for (int j : c.enabled)
      in.surfaceTermEnabled[j] = true;
    for (const auto& [j, v] : c.live)
      in.live[j] = v;
    if (c.termEightAtTheNull) in.live[8] = NullZ8(in);
    const CurrentMetrics m = Compute(in);
    if (c.pvZernike >= 0) {
      EXPECT_NEAR(m.pvZernike, c.pvZernike * in.lambdaScale, c.tolerance * in.lambdaScale);
    }
    EXPECT_NEAR(m.pvr, c.pvr * in.lambdaScale, c.tolerance * in.lambdaScale);
    // The robust PV never drops below the PV of the low-order surface.
    EXPECT_GE(m.pvr + 1e-12, m.pvZernike - 3 * highRms * in.lambdaScale);
  }
}

// Wavefront source: the robust PV's residual is that of the displayed grid minus the
// low-order surface, over the cells the grid's RMS counts.
TEST_F(MetricsTest, RobustPvOfAWavefrontAddsThreeTimesTheGridResidual) {
  const int side = 101;
  const OutlineRecord outline{50.5, 50.5, 50.5, 50.5};
  const double a = 0.4, ripple = 0.02;
  std::vector<double> values(side * side, 0.0);
  for (int r = 0; r < side; ++r) {
    for (int col = 0; col < side; ++col) {
      if (!InsideOutline(outline, col, r)) continue;
      const double x = (col + 0.5 - outline.cx) / outline.rx;
      const double y = -(r + 0.5 - outline.cy) / outline.ry;
      // Defocus plus a checkerboard ripple no low-order term can follow; +3 keeps every cell
      // away from 0.0 ("no data").
      values[r * side + col] =
          3 + a * (2 * (x * x + y * y) - 1) + ((r + col) % 2 ? ripple : -ripple);
    }
  }
  MetricsInputs in = Inputs();
  in.source = MetricsSource::kWavefront;
  in.surfaceTermEnabled = Only({3});
  in.live[3] = a;
  const CurrentMetrics noGrid = Compute(in);
  EXPECT_NEAR(noGrid.pvZernike, 2 * a * 0.9801 * in.lambdaScale, 1e-9);
  EXPECT_DOUBLE_EQ(noGrid.pvr, noGrid.pvZernike);  // no grid, no residual

  in.displayedGrid = {values, side, side};
  in.gridOutline = outline;
  const CurrentMetrics m = Compute(in);
  EXPECT_DOUBLE_EQ(m.pvZernike, noGrid.pvZernike);
  EXPECT_NEAR(m.pvr, noGrid.pvZernike + 3 * ripple * in.lambdaScale, 1e-4);

  // The model of the displayed map, when given, stands in for the live set's surface.
  in.hasDisplayedModel = true;
  in.displayedModel[3] = a;
  in.live[3] = 5 * a;
  const CurrentMetrics model = Compute(in);
  EXPECT_DOUBLE_EQ(model.pvZernike, m.pvZernike);
  EXPECT_DOUBLE_EQ(model.pvr, m.pvr);
  in.source = MetricsSource::kZernikeSet;  // the Zernike displays draw the live set
  EXPECT_NEAR(Compute(in).pvZernike, 5 * m.pvZernike, 1e-9);

  // The residual alone, with and without a central obstruction and an edge margin: the
  // ripple is all that is left wherever it is taken.
  ZernikeCoefficients defocus{};
  defocus[3] = a;
  const GridView grid{values, side, side};
  const OutlineRecord centre{50.5, 50.5, 20, 20};
  for (const auto& [obstruction, margin] :
       {std::pair{OutlineRecord{}, 0}, std::pair{centre, 0}, std::pair{centre, 5}}) {
    EXPECT_NEAR(ResidualGridRms(grid, defocus, outline, obstruction, 2.0, margin), 2 * ripple,
                1e-4);
  }
  // Without the model the defocus is residual too; an empty outline or a short grid has none.
  EXPECT_GT(ResidualGridRms(grid, ZernikeCoefficients{}, outline, {}, 1.0), 0.1);
  EXPECT_TRUE(std::isnan(ResidualGridRms(grid, defocus, OutlineRecord{}, {}, 1.0)));
  EXPECT_TRUE(std::isnan(
      ResidualGridRms({std::span(values).first(side), side, side}, defocus, outline, {}, 1.0)));
}

TEST(MetricsFormulas, StrehlAndBestConic) {
  EXPECT_EQ(MarechalStrehl(0), 1.0);
  EXPECT_NEAR(MarechalStrehl(1.0 / 14), 0.8176, 0.0001);  // the diffraction-limit figure
  MirrorConfig mirror;
  // 0.000384 R^3 lambda / D^4 is 1 / S.
  EXPECT_NEAR(BestConic(mirror, 0.5, 0.1), mirror.conic + 0.4 / mirror.nullPerConic, 1e-12);
  // A zero diameter gives no finite conic, and no crash.
  mirror.diameter = 0;
  EXPECT_FALSE(std::isfinite(BestConic(mirror, 0.5, 0.1)));
}

// ---- Grids ---------------------------------------------------------------------------

TEST(InsideOutline, PixelCentresAndMargins) {
  const OutlineRecord circle{10, 10, 5, 5};
  struct Case {
    const char* name;
    OutlineRecord outline;
    int column, row, margin;
    bool inside;
  };
  const Case cases[] = {
      {"centre cell", circle, 9, 9, 0, true},
      {"last cell inside on the right", circle, 14, 9, 0, true},      // centre 14.5: 4.5 / 5
      {"first cell outside", circle, 15, 9, 0, false},                // centre 15.5
      {"boundary is outside", {10, 9.5, 3.5, 3.5}, 13, 9, 0, false},  // exactly 3.5 / 3.5
      {"margin shrinks the radius", circle, 13, 9, 2, false},         // 3.5 / 3
      {"negative margin enlarges", circle, 15, 9, -1, true},          // 5.5 / 6
      {"margin as large as the radius", circle, 9, 9, 5, false},
      {"no outline", {}, 0, 0, 0, false},
      {"no outline, even enlarged", {}, 0, 0, -3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsideOutline(c.outline, c.column, c.row, c.margin), c.inside);
  }
}

// A 10 x 10 grid wholly inside its outline: 45 cells of 1, 45 of 3 and 10 without data.
TEST(GridRms, SkipsCellsWithoutData) {
  std::vector<double> values(100);
  for (int i = 0; i < 100; ++i)
    values[i] = i < 10 ? 0.0 : (i % 2 == 0 ? 1.0 : 3.0);
  const GridView grid{values, 10, 10};
  const OutlineRecord outline{5, 5, 100, 100};
  // Mean 2, spread 1; counting the ten empty cells would give mean 1.8.
  EXPECT_NEAR(GridRms(grid, outline, {}, 1.0), 1.0, 1e-15);
  EXPECT_NEAR(GridRms(grid, outline, {}, 633.0 / 550.0), 633.0 / 550.0, 1e-15);
}

TEST(GridRms, RegionIsTheOutlineLessMarginAndObstruction) {
  // 21 x 21 grid, outline of radius 10 about the centre of cell (10, 10). Cells inside the
  // central circle of radius 3 hold 5, the ring 3..7 holds +-1 (checkerboard), beyond 7
  // they hold 100 and outside the outline 1000.
  const int n = 21;
  const OutlineRecord outline{10.5, 10.5, 10, 10};
  std::vector<double> values(n * n);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const double d = std::hypot(c - 10.0, r - 10.0);
      double v = (c + r) % 2 == 0 ? 1.0 : -1.0;
      if (d < 3) v = 5;
      if (d >= 7) v = 100;
      if (!InsideOutline(outline, c, r)) v = 1000;
      values[r * n + c] = v;
    }
  }
  const GridView grid{values, n, n};
  const OutlineRecord obstruction{10.5, 10.5, 3, 3};
  // Margin 3 keeps radius 7 of the outline; with the obstruction only the ring is left,
  // whose values are +-1 about a mean close to 0.
  const double ring = GridRms(grid, outline, obstruction, 1.0, 3);
  EXPECT_NEAR(ring, 1.0, 0.01);
  // Without the margin the 100s come in, without the obstruction the 5s.
  EXPECT_GT(GridRms(grid, outline, obstruction, 1.0, 0), 10.0);
  EXPECT_GT(GridRms(grid, outline, {}, 1.0, 3), 1.5);
}

TEST(GridRms, NoUsableCellsGiveNaN) {
  const std::vector<double> zeros(64, 0.0);
  const OutlineRecord outline{4, 4, 4, 4};
  struct Case {
    const char* name;
    GridView grid;
    OutlineRecord outline;
  };
  const std::vector<double> ones(64, 1.0);
  const Case cases[] = {
      {"every cell 0", {zeros, 8, 8}, outline},
      {"empty grid", {{}, 0, 0}, outline},
      {"fewer values than cells", {std::span<const double>(ones).first(40), 8, 8}, outline},
      {"no outline", {ones, 8, 8}, {}},
      {"margin swallows the outline", {ones, 8, 8}, {4, 4, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(std::isnan(GridRms(c.grid, c.outline, {}, 1.0, 2)));
  }
}

// A 640 x 640 grid sampled from a set of coefficients (raw measurement: the spherical term
// includes the null) and nulled by the grid rules gives the RMS of the Zernike source.
TEST(GridRms, AgreesWithTheZernikeSourceOnTheSameSurface) {
  MirrorConfig mirror;
  MetricsInputs in;
  in.mirror = mirror;
  in.lambdaScale = mirror.wavelengthNm / 550;
  in.surfaceTermEnabled = Only({4, 5, 6, 7, 8, 9, 15});
  in.live[4] = 0.12;
  in.live[5] = -0.05;
  in.live[6] = 0.03;
  in.live[7] = 0.02;
  in.live[8] = mirror.ArtificialNullZ8() + 0.15;
  in.live[9] = -0.04;
  in.live[15] = 0.06;
  CurrentMetrics zernike;
  ComputeMetrics(in, zernike);

  const int n = 640;
  const OutlineRecord outline{n / 2.0, n / 2.0, n / 2.0, n / 2.0};
  const NullRules nulls = NullRules::From(mirror, {});
  const ZernikeTermFlags noFittedNulls = AllOff();
  std::vector<double> values(n * n, 0.0);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      if (!InsideOutline(outline, c, r)) continue;
      const double x = (c + 0.5 - outline.cx) / outline.rx;
      const double y = -(r + 0.5 - outline.cy) / outline.ry;
      double v = 0;
      for (int j = 0; j < kZernikeTermCount; ++j)
        if (in.surfaceTermEnabled[j]) v += in.live[j] * ZernikeTerm(j, x, y);
      values[r * n + c] = nulls.NulledCellValue(v, x, y, in.live, noFittedNulls, 0, 42);
    }
  }
  const double gridRms = GridRms({values, n, n}, outline, {}, in.lambdaScale);
  EXPECT_NEAR(gridRms / zernike.rms, 1.0, 0.003);

  CurrentMetrics wavefront;
  wavefront.gridRms = gridRms;
  in.source = MetricsSource::kWavefront;
  ComputeMetrics(in, wavefront);
  EXPECT_NEAR(wavefront.strehl, zernike.strehl, 0.005);
  EXPECT_DOUBLE_EQ(wavefront.bestConic, zernike.bestConic);
}

// ---- Null rules for grids --------------------------------------------------------------

TEST(NullRules, FromTheConfiguration) {
  MirrorConfig mirror;
  BathAstigSetting bath;
  bath.astigWaves = 0.3;
  NullRules r = NullRules::From(mirror, bath);
  EXPECT_DOUBLE_EQ(r.artificialNullZ8, mirror.conic * mirror.nullPerConic);
  EXPECT_EQ(r.bathAstigZ4, 0.0);
  mirror.artificialNull = false;
  bath.removeFromAnalysis = true;
  r = NullRules::From(mirror, bath);
  EXPECT_EQ(r.artificialNullZ8, 0.0);
  EXPECT_EQ(r.bathAstigZ4, 0.3);
}

TEST(NullRules, GridCellAmountByRange) {
  const NullRules rules{-0.8, 0.25};
  ZernikeCoefficients fit{};
  for (int j = 0; j < kZernikeTermCount; ++j)
    fit[j] = 0.01 * (j + 1);
  ZernikeTermFlags flags = DefaultNullTermFlags();  // 0, 1, 2, 3, 6, 7
  const double x = 0.4, y = -0.3;
  auto z = [&](int j) { return ZernikeTerm(j, x, y); };
  const double nulls = -0.8 * z(8) + 0.25 * z(4);
  const double fitted07 =
      fit[0] * z(0) + fit[1] * z(1) + fit[2] * z(2) + fit[3] * z(3) + fit[6] * z(6) + fit[7] * z(7);
  struct Case {
    const char* name;
    int first, end;
    double expected;
  };
  const Case cases[] = {
      {"piston to defocus: no nulls", 0, 4,
       fit[0] * z(0) + fit[1] * z(1) + fit[2] * z(2) + fit[3] * z(3)},
      {"up to term 7: still no nulls", 0, 8 - 1, fitted07 - fit[7] * z(7)},
      {"0..7 inclusive: nulls come in", 0, 8, fitted07 + nulls},
      {"whole range", 0, 42, fitted07 + nulls},
      {"range past the end is clipped", 0, 60, fitted07 + nulls},
      {"only high terms, unflagged", 20, 42, nulls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(rules.GridCellAmount(x, y, fit, flags, c.first, c.end), c.expected, 1e-14);
  }
  // A flagged term 8 is removed on top of the null.
  flags[8] = true;
  EXPECT_NEAR(rules.GridCellAmount(x, y, fit, flags, 0, 42), fitted07 + nulls + fit[8] * z(8),
              1e-14);
  // Cells without data stay without data.
  EXPECT_EQ(rules.NulledCellValue(0.0, x, y, fit, flags, 0, 42), 0.0);
  EXPECT_NEAR(rules.NulledCellValue(1.0, x, y, fit, flags, 0, 42),
              1.0 - rules.GridCellAmount(x, y, fit, flags, 0, 42), 1e-15);
}

TEST(DisplayedGridObstruction, RadiusRules) {
  const OutlineRecord outline{100, 90, 100, 90};
  const OutlineRecord own{102, 88, 12, 10};
  struct Case {
    const char* name;
    OutlineRecord own;
    int centreMargin;
    double obstructionMm;
    OutlineRecord expected;
  };
  // Grid 200 wide, D = 200 mm: the configured obstruction has radius obstruction / 2 cells.
  const Case cases[] = {
      {"own obstruction", own, 0, 0, own},
      {"centre margin replaces the radii", own, 5, 0, {102, 88, 5, 5}},
      {"configured obstruction when larger", own, 5, 30, {102, 88, 15, 15}},
      {"configured smaller than own", own, 0, 22, {102, 88, 12, 11}},
      {"no own obstruction: centred on the outline", {}, 0, 40, {100, 90, 20, 20}},
      {"nothing at all", {}, 0, 0, {100, 90, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayedGridObstruction(c.own, outline, c.centreMargin, 200, c.obstructionMm, 200),
              c.expected);
  }
}

}  // namespace
}  // namespace qm::optics
