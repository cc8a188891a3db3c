/*
 * Checks the Zernike term functions against references worked out here rather than stored output.
 * A table of orders and an explicit radial sum rebuild each term in polar form, and the evaluated
 * terms are compared with it over a set of radii and angles. The divisors are tied to the same
 * orders and, separately, to a numerical mean over the unit disk. The remaining tests pin indices
 * outside the basis, the evaluation of the whole set at once and the two name lists.
 */
#include "optics/zernike_basis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qm::optics {
namespace {

// These are the indices whose azimuthal order is 0 in kShapes. The two tables must stay in step,
// since the rim and divisor tests pick their expectation from this one.
constexpr int kSymmetric[] = {0, 3, 8, 15, 24, 35, 39, 40, 41};

bool IsSymmetric(int j) {
  for (int s : kSymmetric)
    if (s == j) return true;
  return false;
}

// Radial order, azimuthal order and angular factor of every term, from the Fringe ordering
// with the hexafoil pair, the secondary pentafoil cosine and the three high spherical terms.
struct Shape {
  int n;
  int m;
  bool sine;
};
constexpr Shape kShapes[kZernikeTermCount] = {
    {0, 0, false}, {1, 1, false}, {1, 1, true},  {2, 0, false},  {2, 2, false},  {2, 2, true},
    {3, 1, false}, {3, 1, true},  {4, 0, false}, {3, 3, false},  {3, 3, true},   {4, 2, false},
    {4, 2, true},  {5, 1, false}, {5, 1, true},  {6, 0, false},  {4, 4, false},  {4, 4, true},
    {5, 3, false}, {5, 3, true},  {6, 2, false}, {6, 2, true},   {7, 1, false},  {7, 1, true},
    {8, 0, false}, {5, 5, false}, {5, 5, true},  {6, 4, false},  {6, 4, true},   {7, 3, false},
    {7, 3, true},  {8, 2, false}, {8, 2, true},  {9, 1, false},  {9, 1, true},   {10, 0, false},
    {6, 6, false}, {6, 6, true},  {7, 5, false}, {12, 0, false}, {14, 0, false}, {16, 0, false},
};

// A double holds the largest value needed, 16! = 20922789888000 for term 41, exactly; a 32-bit int
// would overflow from 13! on. For k of 0 or 1 the loop does not run and the result is 1.
double Factorial(int k) {
  double f = 1;
  for (int i = 2; i <= k; ++i)
    f *= i;
  return f;
}

// The textbook radial polynomial R_n^m(rho), independent of the code under test.
double Radial(int n, int m, double rho) {
  double sum = 0;
  // n - m must be even and not negative for the integer halves to be right. For n = 4, m = 0 the
  // coefficients are 24/(1*2*2) = 6, -6/(1*1*1) = -6 and 2/(2*1*1) = 1, giving 6 rho^4 - 6 rho^2 +
  // 1.
  for (int k = 0; k <= (n - m) / 2; ++k) {
    const double c = ((k % 2) ? -1.0 : 1.0) * Factorial(n - k) /
                     (Factorial(k) * Factorial((n + m) / 2 - k) * Factorial((n - m) / 2 - k));
    sum += c * std::pow(rho, n - 2 * k);
  }
  return sum;
}

// At the centre a symmetric term is (-1)^(n/2), hence -1 for n = 2 and 1 for n = 4. On the y axis
// theta is 90 degrees, so term 4 gives cos(180) = -1 and term 10 gives sin(270) = -1.
TEST(ZernikeTerm, KnownValuesAtCentreAndEdge) {
  struct Case {
    const char* where;
    double x, y;
    int term;
    double expected;
  } cases[] = {
      {"centre", 0, 0, 0, 1},   {"centre", 0, 0, 3, -1},  {"centre", 0, 0, 8, 1},
      {"centre", 0, 0, 15, -1}, {"centre", 0, 0, 24, 1},  {"centre", 0, 0, 35, -1},
      {"centre", 0, 0, 39, 1},  {"centre", 0, 0, 40, -1}, {"centre", 0, 0, 41, 1},
      {"(1,0)", 1, 0, 1, 1},    {"(1,0)", 1, 0, 4, 1},    {"(1,0)", 1, 0, 6, 1},
      {"(1,0)", 1, 0, 9, 1},    {"(1,0)", 1, 0, 11, 1},   {"(1,0)", 1, 0, 13, 1},
      {"(1,0)", 1, 0, 16, 1},   {"(1,0)", 1, 0, 18, 1},   {"(0,1)", 0, 1, 2, 1},
      {"(0,1)", 0, 1, 4, -1},   {"(0,1)", 0, 1, 7, 1},    {"(0,1)", 0, 1, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.where << " term " << c.term);
    EXPECT_DOUBLE_EQ(ZernikeTerm(c.term, c.x, c.y), c.expected);
  }
}

TEST(ZernikeTerm, CentreAndRimOfEveryTerm) {
  for (int j = 0; j < kZernikeTermCount; ++j) {
    SCOPED_TRACE(j);
    if (kShapes[j].m > 0) {
      EXPECT_EQ(ZernikeTerm(j, 0, 0), 0.0);
    }
    // Every rotationally symmetric term is 1 on the rim, in any direction.
    if (IsSymmetric(j)) {
      EXPECT_NEAR(ZernikeTerm(j, 1, 0), 1.0, 1e-9);
      EXPECT_NEAR(ZernikeTerm(j, 0, -1), 1.0, 1e-9);
      EXPECT_NEAR(ZernikeTerm(j, std::sqrt(0.5), std::sqrt(0.5)), 1.0, 1e-9);
    }
  }
}

TEST(ZernikeTerm, OutsideTheBasisIsZero) {
  for (int j : {-1, 42, 1000, -1000}) {
    SCOPED_TRACE(j);
    EXPECT_EQ(ZernikeTerm(j, 0.3, 0.4), 0.0);
    EXPECT_EQ(ZernikeRmsDivisor(j), 0);
    EXPECT_EQ(ZernikeTermName(j), "");
  }
}

TEST(ZernikeTerm, MatchesTheTextbookPolarForm) {
  // x = rho cos(theta), y = rho sin(theta) in pupil coordinates (y up).
  for (int j = 0; j < kZernikeTermCount; ++j) {
    SCOPED_TRACE(j);
    const Shape s = kShapes[j];
    EXPECT_EQ(ZernikeRadialOrder(j), s.n);
    EXPECT_EQ(ZernikeAzimuthalOrder(j), s.m);
    for (double rho : {0.0, 0.21, 0.5, 0.77, 0.93, 1.0}) {
      for (double theta : {0.0, 0.4, 1.3, 2.9, 4.1, 5.7}) {
        const double angular = s.sine ? std::sin(s.m * theta) : std::cos(s.m * theta);
        const double expected = Radial(s.n, s.m, rho) * angular;
        EXPECT_NEAR(ZernikeTerm(j, rho * std::cos(theta), rho * std::sin(theta)), expected, 1e-9)
            << "rho " << rho << " theta " << theta;
      }
    }
  }
}

TEST(ZernikeTerm, DivisorFollowsTheRadialOrder) {
  for (int j = 0; j < kZernikeTermCount; ++j) {
    SCOPED_TRACE(j);
    const int n = kShapes[j].n;
    // The factor 2 comes from the mean square of a cosine or sine being 1/2. Term 8 (n = 4,
    // symmetric) gives 5, term 4 (n = 2, m = 2) gives 6.
    const int expected = j == 0 ? 1 : IsSymmetric(j) ? n + 1 : 2 * (n + 1);
    EXPECT_EQ(ZernikeRmsDivisor(j), expected);
  }
}

// Mean square and orthogonality over a fine midpoint grid of the unit disk: the mean of
// Zj^2 is 1/divisor and the mean of Zi*Zj (i != j) vanishes.
TEST(ZernikeTerm, MeanSquareOverTheDiskIsOneOverTheDivisor) {
  constexpr int kSide = 400;
  // Row-major sums of Zi*Zj. Only j >= i is filled, because the product is symmetric, and the
  // checks after the loop read only that half.
  std::vector<double> gram(kZernikeTermCount * kZernikeTermCount, 0.0);
  ZernikeCoefficients z{};
  long points = 0;
  for (int row = 0; row < kSide; ++row) {
    const double y = -1.0 + (row + 0.5) * 2.0 / kSide;
    for (int col = 0; col < kSide; ++col) {
      const double x = -1.0 + (col + 0.5) * 2.0 / kSide;
      if (x * x + y * y > 1.0) continue;
      ++points;
      EvaluateZernikeTerms(x, y, z);
      for (int i = 0; i < kZernikeTermCount; ++i)
        for (int j = i; j < kZernikeTermCount; ++j)
          gram[i * kZernikeTermCount + j] += z[i] * z[j];
    }
  }
  for (int i = 0; i < kZernikeTermCount; ++i) {
    SCOPED_TRACE(i);
    const double meanSquare = gram[i * kZernikeTermCount + i] / points;
    const double expected = 1.0 / ZernikeRmsDivisor(i);
    // The expected value runs from 1 for piston down to 1/20 for terms 33 and 34 (n = 9), so the
    // tolerance scales with it. The allowance is for the grid, which follows the round rim only in
    // steps.
    EXPECT_NEAR(meanSquare, expected, 0.01 * expected);
    for (int j = i + 1; j < kZernikeTermCount; ++j)
      EXPECT_NEAR(gram[i * kZernikeTermCount + j] / points, 0.0, 2e-3) << "with term " << j;
  }
}

TEST(EvaluateZernikeTerms, AgreesWithSingleTermsBitForBit) {
  ZernikeCoefficients all{};
  // The buffer is reused from point to point, so an entry the call did not write would still hold
  // the value of the point before.
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.3, -0.7}, {-0.95, 0.1}, {1.0, 0.0}}) {
    EvaluateZernikeTerms(x, y, all);
    for (int j = 0; j < kZernikeTermCount; ++j)
      EXPECT_EQ(all[j], ZernikeTerm(j, x, y)) << "term " << j << " at " << x << "," << y;
  }
}

// Terms 35 and 39 to 41 have a name in the dialog but appear by number in the report, while 25 and
// 38 are plain numbers in both.
TEST(ZernikeNames, DialogAndReportLists) {
  struct Case {
    int term;
    const char* dialog;
    const char* report;
  } cases[] = {
      {0, "Piston", "Piston"},
      {1, "X Tilt", "X Tilt"},
      {8, "Spherical", "Spherical"},
      {18, "2nd X Trefoil", "2nd X Trefoil"},
      {24, "3rd Spherical", "3rd Spherical"},
      {25, "25", "25"},
      {35, "4th Spherical", "35"},
      {38, "38", "38"},
      {39, "5th Spherical", "39"},
      {40, "6th Spherical", "40"},
      {41, "7th Spherical", "41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(ZernikeTermName(c.term), c.dialog);
    EXPECT_EQ(ZernikeReportName(c.term), c.report);
  }
  for (int j = 0; j < 25; ++j)
    EXPECT_EQ(ZernikeReportName(j), ZernikeTermName(j));
}

}  // namespace
}  // namespace qm::optics
