#include "wavefront/zernike_smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qm::wavefront {
namespace {

double Factorial(int k) {
  double f = 1;
  for (int i = 2; i <= k; ++i)
    f *= i;
  return f;
}

// The Zernike radial polynomial R_n^m by its explicit sum.
double Radial(int n, int m, double rho) {
  double r = 0;
  for (int s = 0; s <= (n - m) / 2; ++s)
    r += (s % 2 ? -1 : 1) * Factorial(n - s) /
         (Factorial(s) * Factorial((n + m) / 2 - s) * Factorial((n - m) / 2 - s)) *
         std::pow(rho, n - 2 * s);
  return r;
}

double Coordinate(int j) {
  return 2.0 * j / 319 - 1;
}

// A low-order surface in the basis's own coordinates: piston, tilt, focus, astigmatism,
// coma and trefoil.
double LowOrder(double p, double q) {
  const double rho = std::sqrt(p * p + q * q), t = std::atan2(q, p);
  return 0.3 + 0.4 * rho * std::cos(t) - 0.2 * Radial(2, 0, rho) +
         0.15 * Radial(2, 2, rho) * std::sin(2 * t) + 0.1 * Radial(3, 1, rho) * std::cos(t) -
         0.05 * Radial(3, 3, rho) * std::sin(3 * t);
}

// A width x height wavefront with the inscribed ellipse as outline whose pixel (x, y) holds
// LowOrder at the smoothing grid point it maps to, so the basis can reproduce it exactly.
LoadedWavefront LowOrderSource(int width, int height) {
  LoadedWavefront e;
  e.name = "C:\\tests\\m1.wft";
  e.outline = image::EllipseOutline(width / 2.0, height / 2.0, width / 2.0, height / 2.0);
  e.grid = WavefrontGrid(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!e.outline.IsInside(x, y, 0)) continue;
      e.grid.at(x, y) = LowOrder(Coordinate(x * 320 / width), Coordinate(y * 320 / width));
    }
  }
  return e;
}

class RecordingProgress : public ProgressSink {
 public:
  void Range(int low, int high) override { ranges.push_back({low, high}); }
  void Position(int value) override { positions.push_back(value); }
  void Text(const std::string& text) override { texts.push_back(text); }
  void Hide() override { ++hidden; }
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> positions;
  std::vector<std::string> texts;
  int hidden = 0;
};

TEST(SmoothingSamplingStep, TruncatedFiveThousandthsOfTheWidthAtLeastOne) {
  struct Case {
    int width, step;
  } cases[] = {{50, 1}, {199, 1}, {200, 1}, {399, 1}, {400, 2}, {640, 3}, {1000, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(SmoothingSamplingStep(c.width), c.step);
  }
}

TEST(EvaluatePolarBasis, OrdersTermsByOrderThenFallingAzimuth) {
  const int order = 5;
  ASSERT_EQ(PolarBasisTermCount(order), 36);
  ASSERT_EQ(PolarBasisTermCount(30), 961);
  std::vector<double> b(PolarBasisTermCount(order));
  for (auto [p, q] : {std::pair{0.3, -0.5}, {-0.9, 0.1}, {0.0, 0.7}, {1.1, 0.6}}) {
    SCOPED_TRACE(testing::Message() << p << "," << q);
    EvaluatePolarBasis(order, p, q, b.data());
    const double rho = std::sqrt(p * p + q * q), t = std::atan2(q, p);
    int index = 0;
    for (int k = 0; k <= order; ++k) {
      for (int m = k; m >= 1; --m) {
        const double r = Radial(2 * k - m, m, rho);
        EXPECT_NEAR(b[index++], r * std::cos(m * t), 1e-12) << k << " " << m;
        EXPECT_NEAR(b[index++], r * std::sin(m * t), 1e-12) << k << " " << m;
      }
      EXPECT_NEAR(b[index++], Radial(2 * k, 0, rho), 1e-12) << k;
    }
  }
}

TEST(SynthesizePolarSmoothing, ReproducesALowOrderSurface) {
  struct Case {
    int width, order;
  } cases[] = {{320, 10}, {200, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " px, order " << c.order);
    const LoadedWavefront source = LowOrderSource(c.width, c.width);
    ProgressSink quiet;
    const WavefrontGrid s = SynthesizePolarSmoothing(source, c.order, {}, quiet);
    ASSERT_EQ(s.width, 320);
    ASSERT_EQ(s.height, 320);
    // Over the disc the synthesis is the surface itself. (Outside it, up to rho = sqrt 2 in
    // the corners, high powers of rho magnify the rounding of the coefficients.)
    double worst = 0;
    for (int i = 0; i < 320; ++i) {
      for (int j = 0; j < 320; ++j) {
        const double p = Coordinate(j), q = Coordinate(i);
        if (p * p + q * q <= 1) worst = std::max(worst, std::abs(s.at(j, i) - LowOrder(p, q)));
      }
    }
    EXPECT_LT(worst, 1e-11);
  }
}

TEST(SmoothWavefront, ResultGeometryNameAndTiltRemoval) {
  LoadedWavefront source = LowOrderSource(200, 180);
  source.obstruction = image::EllipseOutline(100, 90, 20, 18);
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (source.obstruction.IsInside(x, y, 0)) source.grid.at(x, y) = 0.0;
    }
  }
  ZernikeSmoothingInput input;
  input.order = 10;
  for (int j : {0, 1, 2, 3})
    input.removal.nullTermEnabled[j] = true;
  RecordingProgress progress;
  const ZernikeSmoothingResult r = SmoothWavefront(source, input, progress);
  ASSERT_EQ(r.status, SmoothingStatus::kOk);
  EXPECT_EQ(r.entry.name, "C:\\tests\\m1.wft 10 Zern smoothed");
  EXPECT_EQ(r.entry.outline, image::EllipseOutline(160, 160, 160, 160));
  // Centre x by 320 / width, centre y by 320 / height, radii by 160 / outline radius x.
  EXPECT_EQ(r.entry.obstruction, image::EllipseOutline(160, 160, 32, 28.8));
  ASSERT_EQ(r.entry.grid.width, 320);
  ASSERT_EQ(r.entry.grid.height, 320);
  EXPECT_EQ(r.entry.grid.at(5, 5), 0.0);      // outside the new outline
  EXPECT_EQ(r.entry.grid.at(160, 160), 0.0);  // inside the scaled obstruction
  EXPECT_NE(r.entry.grid.at(160, 60), 0.0);
  // The stored fit still has the tilts; the grid has lost piston and tilts, not focus.
  EXPECT_GT(std::abs(r.fit[1]), 0.1);
  optics::ZernikeCoefficients refit{};
  ProgressSink quiet;
  ASSERT_EQ(FitZernikesToGrid(r.entry.grid, r.entry.outline, r.entry.obstruction, refit, quiet),
            FitStatus::kOk);
  for (int j : {0, 1, 2})
    EXPECT_NEAR(refit[j], 0.0, 1e-9) << j;
  EXPECT_NEAR(refit[3], r.fit[3], 1e-9);
  EXPECT_GT(std::abs(refit[3]), 0.05);

  EXPECT_EQ(progress.texts.front(), kSmoothingProgressText);
  EXPECT_EQ(progress.ranges.front(), (std::pair{0, 200}));
  EXPECT_GE(progress.hidden, 1);
}

TEST(SmoothWavefront, OrderSixEvaluatesTheSurfaceWithoutTheArtificialNull) {
  LoadedWavefront source;
  source.name = "w";
  source.outline = image::EllipseOutline(60, 60, 60, 60);
  source.grid = WavefrontGrid(120, 120);
  source.grid.at(60, 60) = 1.0;  // only the outline and size matter for order 6
  ZernikeSmoothingInput input;
  input.order = 6;
  input.current[1] = 0.2;
  input.current[3] = 0.7;  // disabled below
  input.current[4] = 0.3;
  input.current[8] = 0.5;
  input.surfaceTermEnabled.fill(true);
  input.surfaceTermEnabled[3] = false;
  input.removal.artificialNullZ8 = 0.4;  // must not come off
  input.removal.removeBath = true;
  input.removal.bathAstigWaves = 0.1;
  for (int j : {0, 1, 2})
    input.removal.nullTermEnabled[j] = true;
  ProgressSink quiet;
  const ZernikeSmoothingResult r = SmoothWavefront(source, input, quiet);
  ASSERT_EQ(r.status, SmoothingStatus::kOk);
  EXPECT_EQ(r.entry.name, "w 6 Zern smoothed");
  EXPECT_EQ(r.entry.outline, image::EllipseOutline(60, 60, 60, 60));
  EXPECT_EQ(r.entry.obstruction.radiusX, 0.0);
  ASSERT_EQ(r.entry.grid.width, 120);
  EXPECT_NEAR(r.fit[1], 0.2, 1e-9);
  EXPECT_NEAR(r.fit[3], 0.0, 1e-9);
  EXPECT_NEAR(r.fit[4], 0.2, 1e-9);
  EXPECT_NEAR(r.fit[8], 0.5, 1e-9);
  for (auto [x, y] : {std::pair{30, 40}, {90, 70}, {60, 10}}) {
    const double u = (x + 0.5 - 60) / 60, w = -(y + 0.5 - 60) / 60;
    EXPECT_NEAR(r.entry.grid.at(x, y),
                0.2 * optics::ZernikeTerm(4, u, w) + 0.5 * optics::ZernikeTerm(8, u, w), 1e-9);
  }
}

TEST(SmoothWavefront, FailuresAndOddShapes) {
  ProgressSink quiet;
  ZernikeSmoothingInput input;
  LoadedWavefront empty;
  EXPECT_EQ(SmoothWavefront(empty, input, quiet).status, SmoothingStatus::kNoData);

  LoadedWavefront source = LowOrderSource(100, 100);
  input.order = 7;
  EXPECT_EQ(SmoothWavefront(source, input, quiet).status, SmoothingStatus::kUnsupportedOrder);

  // No data at all: the smoothing fit is singular; for order 6 a zero surface leaves the
  // 42-term fit of the result singular.
  LoadedWavefront blank = source;
  blank.grid = WavefrontGrid(100, 100);
  input.order = 10;
  EXPECT_EQ(SmoothWavefront(blank, input, quiet).status, SmoothingStatus::kSingular);
  input.order = 6;
  EXPECT_EQ(SmoothWavefront(blank, input, quiet).status, SmoothingStatus::kResultFitSingular);

  // A grid taller than wide maps rows below the square outside the 320 grid; they are
  // left out rather than read past its end.
  LoadedWavefront tall = LowOrderSource(100, 140);
  input.order = 10;
  const ZernikeSmoothingResult r = SmoothWavefront(tall, input, quiet);
  EXPECT_EQ(r.status, SmoothingStatus::kOk);
  EXPECT_EQ(r.entry.grid.width, 320);
}

}  // namespace
}  // namespace qm::wavefront
