/*
 * Tests the operations on a coefficient array: turning, mirroring, rescaling to another wavelength
 * and building the demonstration set. Turning and mirroring are judged through the surface the
 * coefficients describe, by comparing its height at a point with the height at the moved point,
 * and single terms are then checked by sign or scale.
 */
#include "optics/zernike_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace qm::optics {
namespace {

constexpr int kSymmetric[] = {0, 3, 8, 15, 24, 35, 39, 40, 41};

// A fixed seed repeats the same values on one library, but the standard leaves the output of
// uniform_real_distribution open, so the tests must hold for whatever coefficients in this range.
ZernikeCoefficients RandomCoefficients(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  ZernikeCoefficients c{};
  for (double& v : c)
    v = u(rng);
  return c;
}

double Surface(const ZernikeCoefficients& c, double x, double y) {
  double sum = 0;
  for (int j = 0; j < kZernikeTermCount; ++j)
    sum += c[j] * ZernikeTerm(j, x, y);
  return sum;
}

TEST(OutlineRecord, EmptyWithoutPositiveRadii) {
  EXPECT_TRUE(OutlineRecord{}.IsEmpty());
  EXPECT_TRUE((OutlineRecord{10, 10, 0, 5}.IsEmpty()));
  EXPECT_FALSE((OutlineRecord{10, 10, 4, 5}.IsEmpty()));
}

// Term 4 varies as cos(2 theta). Turned by 90 degrees it becomes cos(2 theta - 180) = -cos(2
// theta), with nothing passed to its sine partner, term 5.
TEST(RotateZernikes, NinetyDegreesTurnsXAstigmatismOver) {
  ZernikeCoefficients c{};
  c[4] = 1;
  const ZernikeCoefficients r = RotateZernikes(c, 90);
  EXPECT_NEAR(r[4], -1.0, 1e-6);
  EXPECT_NEAR(r[5], 0.0, 1e-6);
}

TEST(RotateZernikes, TurnsTheSurfaceItself) {
  // Turning by +a moves the value at angle theta to angle theta + a (pupil y up): the
  // rotated surface at the turned point equals the original at the point itself.
  const ZernikeCoefficients c = RandomCoefficients(7);
  ZernikeCoefficients pairedOnly = c;
  pairedOnly[38] = 0;  // term 38 cannot turn exactly without its sine partner
  for (double angle : {30.0, -45.0, 90.0, 137.0}) {
    SCOPED_TRACE(angle);
    const ZernikeCoefficients r = RotateZernikes(pairedOnly, angle);
    // The points must be turned with the same constant as the coefficients; the usual pi/180 would
    // give a slightly different angle.
    const double a = angle * kZernikeRotationDegreesToRadians;
    for (const auto& [x, y] : {std::pair{0.3, 0.4}, {-0.7, 0.2}, {0.1, -0.9}}) {
      const double xr = x * std::cos(a) - y * std::sin(a);
      const double yr = x * std::sin(a) + y * std::cos(a);
      EXPECT_NEAR(Surface(r, xr, yr), Surface(pairedOnly, x, y), 1e-9);
    }
  }
}

TEST(RotateZernikes, FullTurnReturnsTheInput) {
  const ZernikeCoefficients c = RandomCoefficients(3);
  const ZernikeCoefficients r = RotateZernikes(c, 360);
  for (int j = 0; j < kZernikeTermCount; ++j)
    EXPECT_NEAR(r[j], c[j], 1e-5) << "term " << j;  // the factor is 0.0174532916..., not pi/180
}

TEST(RotateZernikes, SymmetricTermsStayAndTerm38ScalesByCosFiveT) {
  const ZernikeCoefficients c = RandomCoefficients(11);
  const double angle = 20;
  const ZernikeCoefficients r = RotateZernikes(c, angle);
  for (int j : kSymmetric)
    EXPECT_EQ(r[j], c[j]) << "term " << j;
  // For 20 degrees the factor is cos(100 degrees), about -0.174. The product is written in this
  // order because EXPECT_DOUBLE_EQ allows only four units in the last place.
  EXPECT_DOUBLE_EQ(r[38], c[38] * std::cos(5 * -angle * kZernikeRotationDegreesToRadians));
}

TEST(FlipZernikes, MirrorsTheSurface) {
  const ZernikeCoefficients c = RandomCoefficients(5);
  const ZernikeCoefficients h = FlipZernikes(c, FlipAxis::kHorizontal);
  const ZernikeCoefficients v = FlipZernikes(c, FlipAxis::kVertical);
  for (const auto& [x, y] : {std::pair{0.3, 0.4}, {-0.7, 0.2}, {0.1, -0.9}}) {
    EXPECT_NEAR(Surface(h, -x, y), Surface(c, x, y), 1e-9);
    EXPECT_NEAR(Surface(v, x, -y), Surface(c, x, y), 1e-9);
  }
  // Term 38 varies as cos(5 theta). Mirroring x turns theta into 180 - theta, and cos(900 - 5
  // theta) = -cos(5 theta); mirroring y only negates theta, which a cosine ignores.
  EXPECT_EQ(h[38], -c[38]);
  EXPECT_EQ(v[38], c[38]);
}

TEST(FlipZernikes, VerticalNegatesYTiltAndYAstigOnly) {
  ZernikeCoefficients c{};
  c[2] = 0.5;
  c[4] = 0.25;
  c[5] = -0.75;
  const ZernikeCoefficients v = FlipZernikes(c, FlipAxis::kVertical);
  EXPECT_EQ(v[2], -0.5);
  EXPECT_EQ(v[4], 0.25);
  EXPECT_EQ(v[5], 0.75);
}

TEST(NormalizeZernikes, ScalesByTheWavelengthRatio) {
  ZernikeCoefficients c{};
  c[8] = 1.1;
  c[3] = -2;
  ASSERT_TRUE(NormalizeZernikes(c, 650, 550));
  // The array is changed in place by the factor first/second wavelength: 1.1 * 650 / 550 = 1.3.
  EXPECT_DOUBLE_EQ(c[8], 1.1 * 650 / 550);
  EXPECT_DOUBLE_EQ(c[3], -2.0 * 650 / 550);
}

TEST(NormalizeZernikes, RefusesWavelengthsThatAreNotPositive) {
  ZernikeCoefficients c{};
  c[8] = 1;
  // NaN fails every ordering comparison and HUGE_VAL is positive, so a test for "not greater than
  // zero" or "less than or equal to zero" alone would not catch them all. A refusal must leave the
  // coefficients as they were.
  for (double bad : {0.0, -550.0, std::nan(""), HUGE_VAL}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(NormalizeZernikes(c, 650, bad));
    EXPECT_FALSE(NormalizeZernikes(c, bad, 550));
    EXPECT_EQ(c[8], 1.0);
  }
}

TEST(DemonstrationCoefficients, TiltsFocusAndOverCorrectedNull) {
  const ZernikeCoefficients c = DemonstrationCoefficients(-0.8);
  EXPECT_EQ(c[1], 30);
  EXPECT_EQ(c[2], 30);
  EXPECT_EQ(c[3], 3.5);
  // With -0.8 this comes to -0.88 + 0.00001 = -0.87999.
  EXPECT_DOUBLE_EQ(c[8], 1.1 * -0.8 + 0.00001);
  for (int j = 0; j < kZernikeTermCount; ++j)
    if (j != 1 && j != 2 && j != 3 && j != 8) {
      EXPECT_EQ(c[j], 0.0) << "term " << j;
    }
}

}  // namespace
}  // namespace qm::optics
