/*
 * Checks the Zernike fit, its linear solver and the removal of fitted terms against inputs whose
 * answers are known in advance. Where a test needs a surface, Synthesize builds it from chosen
 * coefficients and sets the matching outline; the two go together into the function under test and
 * must stay a pair. The removal tests then predict single pixels, or the whole grid, from the
 * Zernike terms directly. A cell of exactly 0.0 means no data, both in the grids passed in and in
 * the results.
 */
#include "wavefront/grid_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace qm::wavefront {
namespace {

// A w x h grid holding the surface of `c` inside the inscribed ellipse (centre (w/2, h/2)).
WavefrontGrid Synthesize(int w, int h, const optics::ZernikeCoefficients& c,
                         image::EllipseOutline& outline) {
  // The ellipse touches all four sides of the grid, so the corners lie outside it and keep the 0.0
  // that reads as no data.
  outline = image::EllipseOutline(w / 2.0, h / 2.0, w / 2.0, h / 2.0);
  WavefrontGrid g(w, h);
  optics::ZernikeCoefficients z{};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!outline.IsInside(x, y, 0)) continue;
      // The half pixel samples at the pixel's centre, and the minus sign makes the vertical axis
      // point up although rows count down. In a 120 x 120 grid pixel (90, 40) gives 30.5 / 60
      // across and 19.5 / 60 up. Tests that work out u and w themselves rely on this same mapping.
      optics::EvaluateZernikeTerms((x + 0.5 - outline.centreX) / outline.radiusX,
                                   -(y + 0.5 - outline.centreY) / outline.radiusY, z);
      double v = 0;
      for (int j = 0; j < optics::kZernikeTermCount; ++j)
        v += c[j] * z[j];
      g.at(x, y) = v;
    }
  }
  return g;
}

TEST(FitSamplingStep, AtMostAHundredSamplesAcross) {
  // The expected step is the smallest one, from 2 up, whose whole-number quotient width / step is
  // at most 100. 201 / 2 gives 100 and keeps step 2, 202 / 2 gives 101 and moves to 3, and 303 / 3
  // gives 101 and moves to 4. Width 50 shows that the step does not drop below 2.
  struct Case {
    int width, step;
  } cases[] = {{50, 2},  {199, 2}, {200, 2}, {201, 2}, {202, 3},
               {300, 3}, {301, 3}, {303, 4}, {640, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(FitSamplingStep(c.width), c.step);
  }
}

TEST(FitZernikesToGrid, RecoversTheCoefficientsOfASynthesizedSurface) {
  optics::ZernikeCoefficients c{};
  c[0] = 0.1;
  c[1] = -0.3;
  c[3] = 0.25;
  c[4] = 0.05;
  c[8] = -0.8;
  c[15] = 0.02;
  c[24] = -0.01;
  image::EllipseOutline outline;
  // Unequal sides give radii of 150 and 140, so mixing up the two scales would spoil the
  // coefficients. The surface is an exact sum of the fitted terms, which is why the tolerance can
  // be so tight; the terms left at zero are checked too.
  const WavefrontGrid g = Synthesize(300, 280, c, outline);
  optics::ZernikeCoefficients fit{};
  ProgressSink quiet;
  ASSERT_EQ(FitZernikesToGrid(g, outline, image::EllipseOutline(), fit, quiet), FitStatus::kOk);
  for (int j = 0; j < optics::kZernikeTermCount; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(fit[j], c[j], 2e-9);
  }
}

TEST(FitZernikesToGrid, EmptyGridIsSingularAndKeepsTheCoefficients) {
  WavefrontGrid g(100, 100);
  const image::EllipseOutline outline(50, 50, 50, 50);
  optics::ZernikeCoefficients fit{};
  // A marker value: a failed fit must leave the caller's coefficients untouched, neither cleared
  // nor half solved.
  fit[8] = 0.5;
  ProgressSink quiet;
  EXPECT_EQ(FitZernikesToGrid(g, outline, image::EllipseOutline(), fit, quiet),
            FitStatus::kSingular);
  EXPECT_EQ(fit[8], 0.5);
  // A handful of samples cannot separate 42 terms either.
  g.at(50, 50) = 1;
  g.at(52, 50) = 2;
  EXPECT_EQ(FitZernikesToGrid(g, outline, image::EllipseOutline(), fit, quiet),
            FitStatus::kSingular);
  EXPECT_EQ(fit[8], 0.5);
}

TEST(SolveGaussJordan, NeedsPivotingAndRejectsASingularSystem) {
  // A zero on the diagonal: elimination without pivoting would divide by it.
  std::vector<double> a = {0, 2, 1, 1, 1, 1, 2, 1, 0};
  // The matrix is stored row by row: 0 + 4 + 1 = 5, 1 + 2 + 1 = 4 and 2 + 2 + 0 = 4. The solver
  // writes the solution over the right-hand side, so b is read as x afterwards.
  std::vector<double> b = {5, 4, 4};  // x = (1, 2, 1)
  ASSERT_TRUE(SolveGaussJordan(a, b, 3));
  EXPECT_NEAR(b[0], 1, 1e-12);
  EXPECT_NEAR(b[1], 2, 1e-12);
  EXPECT_NEAR(b[2], 1, 1e-12);
  std::vector<double> s = {1, 2, 2, 4};
  // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0. This right-hand
  // side fits both rows, yet a system with endless solutions must still be refused.
  std::vector<double> r = {1, 2};
  EXPECT_FALSE(SolveGaussJordan(s, r, 2));
}

TEST(SubtractZernikesFromGrid, NullsOnlyForRangesBeyondSeven) {
  optics::ZernikeCoefficients c{};
  c[1] = 0.4;
  c[8] = -0.8;
  image::EllipseOutline outline;
  const WavefrontGrid g = Synthesize(120, 120, c, outline);
  TermRemoval removal;
  removal.nullTermEnabled[1] = true;
  // The null is a fixed amount of term 8, taken off independently of the fit. It equals the
  // surface's own -0.8, so removing it leaves nothing of that term.
  removal.artificialNullZ8 = -0.8;
  const int x = 90, y = 40;
  const double u = (x + 0.5 - 60) / 60, w = -(y + 0.5 - 60) / 60;

  // 0..3: the tilt goes, the null stays.
  const WavefrontGrid low = SubtractZernikesFromGrid(g, outline, {}, c, 0, 3, removal);
  EXPECT_NEAR(low.at(x, y), -0.8 * optics::ZernikeTerm(8, u, w), 1e-12);
  // 0..42: the null goes as well, although term 8 is not enabled.
  const WavefrontGrid all = SubtractZernikesFromGrid(g, outline, {}, c, 0, 42, removal);
  EXPECT_NEAR(all.at(x, y), 0.0, 1e-12);
  // With the null off, term 8 is removed only when it is enabled.
  removal.artificialNullZ8 = 0;
  EXPECT_NEAR(SubtractZernikesFromGrid(g, outline, {}, c, 0, 42, removal).at(x, y),
              -0.8 * optics::ZernikeTerm(8, u, w), 1e-12);
  removal.nullTermEnabled[8] = true;
  EXPECT_NEAR(SubtractZernikesFromGrid(g, outline, {}, c, 0, 42, removal).at(x, y), 0.0, 1e-12);
  // Bath astigmatism comes off as term 4 when asked for.
  removal.removeBath = true;
  // Terms 1 and 8 are already gone at this point, and the surface holds no term 4, so taking off
  // 0.1 of it leaves -0.1.
  removal.bathAstigWaves = 0.1;
  EXPECT_NEAR(SubtractZernikesFromGrid(g, outline, {}, c, 0, 42, removal).at(x, y),
              -0.1 * optics::ZernikeTerm(4, u, w), 1e-12);
}

TEST(SubtractZernikesFromGrid, EdgeMarginsAndMissingDataGiveZero) {
  optics::ZernikeCoefficients c{};
  c[0] = 1.0;
  image::EllipseOutline outline;
  const WavefrontGrid g = Synthesize(100, 100, c, outline);
  TermRemoval removal;
  // The margins leave data between 10 + 3 = 13 and 50 - 5 = 45 px from the centre. No term is
  // enabled for removal, so surviving pixels keep exactly 1.0.
  removal.edgeIgnoreOutside = 5;
  removal.edgeIgnoreCenter = 3;
  const image::EllipseOutline obstruction(50, 50, 10, 10);
  const WavefrontGrid r = SubtractZernikesFromGrid(g, outline, obstruction, c, 0, 42, removal);
  EXPECT_EQ(r.at(50, 2), 0.0);   // inside the outline, but within 5 px of its edge
  EXPECT_EQ(r.at(50, 10), 1.0);  // well inside
  EXPECT_EQ(r.at(50, 38), 0.0);  // 12 px from the centre: inside the enlarged obstruction
  EXPECT_EQ(r.at(50, 35), 1.0);
  EXPECT_EQ(r.at(0, 0), 0.0);
}

TEST(SolveGaussJordan, SolvesALargerSystemWhateverThePivotOrder) {
  // A random diagonally weighted system with a known solution; the pivots wander over rows
  // and columns, so the unknowns must come back in their own order.
  const int n = 57;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> d(-1, 1);
  std::vector<double> a(n * n), x(n), b(n, 0.0);
  for (double& v : a)
    v = d(rng);
  // 13 and 57 share no factor, so every column also receives exactly one large element: row 1 has
  // it in column 13, row 5 in column 65 - 57 = 8.
  for (int i = 0; i < n; ++i)
    a[i * n + (i * 13) % n] += 8.0;  // the large element of each row off the diagonal
  for (double& v : x)
    v = d(rng);
  // The right-hand side is computed from the chosen x before the solve, which replaces b with its
  // answer.
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k)
      b[i] += a[i * n + k] * x[k];
  }
  ASSERT_TRUE(SolveGaussJordan(a, b, n));
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(b[i], x[i], 1e-12);
  }
  // A value that is not a number is refused, not propagated.
  std::vector<double> m = {1, 0, 0, std::nan("")};
  std::vector<double> r = {1, 1};
  EXPECT_FALSE(SolveGaussJordan(m, r, 2));
}

TEST(PupilPolynomial, ReproducesEveryTermOverTheUnitSquare) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> d(-1, 1);
  for (int j = 0; j < optics::kZernikeTermCount; ++j) {
    SCOPED_TRACE(j);
    optics::ZernikeCoefficients c{};
    c[j] = 1.0;
    const PupilPolynomial p(c);
    EXPECT_EQ(p.Degree(), optics::ZernikeRadialOrder(j));
    for (int i = 0; i < 50; ++i) {
      const double u = d(rng), w = d(rng);
      // Draws come from the square, but only points within the unit circle are compared.
      if (u * u + w * w > 1) continue;
      ASSERT_NEAR(p.Evaluate(u, w), optics::ZernikeTerm(j, u, w), 1e-10) << u << " " << w;
    }
  }
  // With no non-zero coefficient there is no degree to report, and -1 marks that; a lone constant
  // term has degree 0.
  EXPECT_EQ(PupilPolynomial(optics::ZernikeCoefficients{}).Degree(), -1);
}

TEST(SubtractZernikesFromGrid, AgreesWithTermByTermRemovalForAllTerms) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> d(-0.5, 0.5);
  optics::ZernikeCoefficients c{}, fit{};
  for (int j = 0; j < optics::kZernikeTermCount; ++j) {
    c[j] = d(rng);
    // The fit is drawn separately from the surface, so removal leaves a sizeable remainder and a
    // wrongly scaled term cannot hide behind a result near zero.
    fit[j] = d(rng);
  }
  image::EllipseOutline outline;
  WavefrontGrid g = Synthesize(151, 143, c, outline);
  g.at(75, 70) = 0.0;  // a pixel without data stays without data
  TermRemoval removal;
  removal.nullTermEnabled.fill(true);
  removal.artificialNullZ8 = 0.3;
  removal.removeBath = true;
  removal.bathAstigWaves = -0.2;
  const image::EllipseOutline obstruction(75.5, 71, 12, 11);
  const WavefrontGrid r = SubtractZernikesFromGrid(g, outline, obstruction, fit, 0, 42, removal);
  double worst = 0;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const bool data =
          outline.IsInside(x, y, 0) && !obstruction.IsInside(x, y, 0) && g.at(x, y) != 0.0;
      if (!data) {
        ASSERT_EQ(r.at(x, y), 0.0) << x << "," << y;
        continue;
      }
      const double u = (x + 0.5 - outline.centreX) / outline.radiusX;
      const double w = -(y + 0.5 - outline.centreY) / outline.radiusY;
      // The null comes off in addition to the fitted term 8. The Bath amount is -0.2, so
      // subtracting it adds 0.2 of term 4.
      double expected =
          g.at(x, y) - 0.3 * optics::ZernikeTerm(8, u, w) + 0.2 * optics::ZernikeTerm(4, u, w);
      for (int k = 0; k < optics::kZernikeTermCount; ++k)
        expected -= fit[k] * optics::ZernikeTerm(k, u, w);
      worst = std::max(worst, std::abs(r.at(x, y) - expected));
    }
  }
  EXPECT_LT(worst, 1e-11);
}

TEST(SubtractZernikesFromGrid, NullAndBathOnlyWhenTheRangeEndsBeyondSeven) {
  optics::ZernikeCoefficients c{};
  image::EllipseOutline outline;
  c[0] = 1.0;
  const WavefrontGrid g = Synthesize(80, 80, c, outline);
  TermRemoval removal;  // no fitted term enabled: only the nulls can come off
  removal.artificialNullZ8 = 0.5;
  removal.removeBath = true;
  removal.bathAstigWaves = 0.2;
  const int x = 60, y = 25;
  const double u = (x + 0.5 - 40) / 40, w = -(y + 0.5 - 40) / 40;
  const double nulls = 0.5 * optics::ZernikeTerm(8, u, w) + 0.2 * optics::ZernikeTerm(4, u, w);
  // Only the range's end decides: 7 leaves the surface alone and 8 takes off both nulls, whether
  // the range starts at 0 or 4. Term 4 lying inside 0..7 is not enough to bring the Bath part off.
  struct Case {
    int first, end;
    bool nulled;
  } cases[] = {{0, 1, false}, {0, 3, false}, {0, 4, false}, {0, 7, false},
               {0, 8, true},  {4, 9, true},  {0, 42, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.first << ".." << k.end);
    const WavefrontGrid r = SubtractZernikesFromGrid(g, outline, {}, c, k.first, k.end, removal);
    EXPECT_NEAR(r.at(x, y), 1.0 - (k.nulled ? nulls : 0.0), 1e-12);
  }
}

}  // namespace
}  // namespace qm::wavefront
