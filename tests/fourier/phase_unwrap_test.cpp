#include "fourier/phase_unwrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "fourier/phase_unwrap_portable.h"

namespace qm::fourier {
namespace {

using image::EllipseOutline;

// The wrapped phase atan2 would give for a phase of f(x, y) fringes, in radians (-pi … pi),
// with -pi and +pi in the two top corners so that the rescale by the span is exactly 1/(2 pi).
std::vector<double> WrappedRadians(int n, const std::function<double(int, int)>& f) {
  std::vector<double> p(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double v = f(x, y);
      p[static_cast<size_t>(y) * n + x] = 2 * std::numbers::pi * (v - std::floor(v + 0.5));
    }
  p[0] = -std::numbers::pi;
  p[n - 1] = std::numbers::pi;
  return p;
}

double At(const std::vector<double>& a, int n, int x, int y) {
  return a[static_cast<size_t>(y) * n + x];
}

// Checks that `out` equals truth + one constant on every pixel `where` accepts, and returns
// that constant.
double ExpectTruthPlusConstant(const std::vector<double>& out, int n,
                               const std::function<double(int, int)>& truth,
                               const std::function<bool(int, int)>& where, double tolerance) {
  bool first = true;
  double offset = 0;
  int bad = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (!where(x, y)) continue;
      const double d = At(out, n, x, y) - truth(x, y);
      if (first) {
        offset = d;
        first = false;
      } else if (std::fabs(d - offset) > tolerance && ++bad <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") off by " << d - offset;
      }
    }
  EXPECT_FALSE(first) << "no pixel checked";
  EXPECT_EQ(bad, 0);
  return offset;
}

// ----------------------------------------------------------------------------- wrap

TEST(WrapFringes, OneCorrectionIntoTheHalfOpenCycle) {
  struct Case {
    double d, wrapped;
  } cases[] = {{0.5, 0.5}, {-0.5, 0.5}, {0.7, -0.3}, {-0.7, 0.3}, {0.2, 0.2}, {1.3, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    EXPECT_NEAR(WrapFringes(c.d), c.wrapped, 1e-15);
  }
}

// ----------------------------------------------------------------------- quality map

// The quality of one pixel straight from its definition, for comparison.
double QualityByDefinition(const std::vector<double>& ph, int n, int x, int y) {
  auto dx = [&](int i, int j) {
    return i < n - 1 ? WrapFringes(At(ph, n, i + 1, j) - At(ph, n, i, j)) : 0.0;
  };
  auto dy = [&](int i, int j) {
    return j < n - 1 ? WrapFringes(At(ph, n, i, j + 1) - At(ph, n, i, j)) : 0.0;
  };
  std::vector<double> gx, gy;
  for (int j = std::max(y - 2, 0); j < std::min(y + 3, n - 1); ++j)
    for (int i = std::max(x - 2, 0); i < std::min(x + 3, n - 1); ++i)
      if (dx(i, j) != 0 && dy(i, j) != 0) {
        gx.push_back(dx(i, j));
        gy.push_back(dy(i, j));
      }
  if (gx.empty()) return 0;
  double mx = 0, my = 0;
  for (size_t k = 0; k < gx.size(); ++k) {
    mx += gx[k];
    my += gy[k];
  }
  mx /= gx.size();
  my /= gy.size();
  double vx = 0, vy = 0;
  for (size_t k = 0; k < gx.size(); ++k) {
    vx += (gx[k] - mx) * (gx[k] - mx);
    vy += (gy[k] - my) * (gy[k] - my);
  }
  return -(std::sqrt(vy) + std::sqrt(vx)) / 25;
}

TEST(UnwrapQualityMap, MatchesTheWindowDefinitionAtEveryPixelAndEdge) {
  // Random phase with some exact zeros and flat runs, so windows lose pixels in all ways.
  const int n = 13;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  std::vector<double> ph(n * n);
  for (double& v : ph)
    v = u(rng);
  for (int k = 0; k < 20; ++k)
    ph[(k * 37) % (n * n)] = 0.0;
  for (int x = 3; x < 8; ++x)
    ph[4 * n + x] = 0.25;  // a flat run: dx = 0
  const std::vector<double> q = UnwrapQualityMap(ph, n);
  ASSERT_EQ(q.size(), ph.size());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      EXPECT_NEAR(q[y * n + x], QualityByDefinition(ph, n, x, y), 1e-13);
    }
}

TEST(UnwrapQualityMap, SmoothAreasScoreZeroAndNoiseScoresBelowIt) {
  const int n = 16;
  std::vector<double> ramp(n * n), xOnly(n * n), noisy(n * n);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double f = 0.25 * x + 0.125 * y + 0.0625;  // exact binary steps
      ramp[y * n + x] = f - std::floor(f + 0.5);
      xOnly[y * n + x] = 0.3 * x - std::floor(0.3 * x + 0.5) + 0.01;  // dy = 0 everywhere
      noisy[y * n + x] = u(rng);
    }
  const auto qr = UnwrapQualityMap(ramp, n), qx = UnwrapQualityMap(xOnly, n),
             qn = UnwrapQualityMap(noisy, n);
  for (int i = 0; i < n * n; ++i) {
    EXPECT_EQ(qr[i], 0.0) << i;
    EXPECT_EQ(qx[i], 0.0) << i;
  }
  EXPECT_LT(qn[5 * n + 5], -0.01);
}

// ---------------------------------------------------------------------------------- heap

TEST(QualityHeap, PopOrderFollowsTheSiftAndTieRules) {
  // Orders worked out by hand from the array heap; a stable or right-leaning heap differs.
  struct Item {
    double q;
    int id;
  };
  struct Case {
    const char* name;
    std::vector<Item> pushes;
    std::vector<int> pops;
  } cases[] = {
      {"distinct keys come out largest first",
       {{1, 1}, {3, 3}, {2, 2}, {5, 5}, {4, 4}},
       {5, 4, 3, 2, 1}},
      {"three equal: the last moves to the root and stays", {{0, 0}, {0, 1}, {0, 2}}, {0, 2, 1}},
      {"four equal", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {0, 3, 2, 1}},
      {"sift down takes the left child on ties", {{5, 0}, {3, 1}, {3, 2}, {1, 3}}, {0, 1, 2, 3}},
      {"sift up stops at an equal parent", {{1, 0}, {2, 1}, {2, 2}}, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QualityHeap heap(c.pushes.size());
    for (const Item& it : c.pushes)
      heap.Push(it.q, it.id);
    std::vector<int> got;
    while (!heap.Empty())
      got.push_back(heap.Pop().index);
    EXPECT_EQ(got, c.pops);
  }
}

// ---------------------------------------------------------------------------- flood fill

TEST(FloodFillUnwrap, EqualQualitiesSeedAtTheFirstPixelAndVisitInHeapOrder) {
  // 3 x 3, every quality equal: the seed is pixel 0; the visit order was worked out by hand
  // from the neighbour order left, right, up, down and the heap's tie rules.
  const int n = 3;
  std::vector<double> ph(9), q(9, -0.01);
  for (int i = 0; i < 9; ++i) {
    const double f = 0.3 * (i % 3) + 0.4 * (i / 3) + 0.05;
    ph[i] = f - std::floor(f + 0.5);
  }
  std::vector<int32_t> order;
  const std::vector<double> out = FloodFillUnwrap(ph, q, n, &order);
  EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 3, 4, 6, 7, 5, 8, 2}));
  EXPECT_EQ(out[0], ph[0]);
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(out[i] - out[0], 0.3 * (i % 3) + 0.4 * (i / 3), 1e-12) << i;

  // The first usable pixel in index order seeds when pixel 0 is excluded by a zero phase.
  ph[0] = 0.0;
  const std::vector<double> out2 = FloodFillUnwrap(ph, q, n, &order);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), 1);
  EXPECT_EQ(out2[0], 0.0);
  EXPECT_EQ(order.size(), 8u);
}

TEST(FloodFillUnwrap, SeparateAreasStartAtTheirOwnBestPixel) {
  // Two columns of usable pixels split by a column of zero phase.
  const int n = 9;
  std::vector<double> ph(n * n), q(n * n, -0.5);
  auto truth = [](int x, int y) { return 0.35 * x - 0.3 * y + 0.02; };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double f = truth(x, y);
      ph[y * n + x] = x == 4 ? 0.0 : f - std::floor(f + 0.5);
    }
  const int seedRight = 6 * n + 7, seedLeft = 2 * n + 1;
  q[seedRight] = -0.1;     // the best of all: taken first
  q[seedLeft] = -0.2;      // the best of the left side
  q[seedLeft + 1] = -0.2;  // equal but later: not the seed
  std::vector<int32_t> order;
  const std::vector<double> out = FloodFillUnwrap(ph, q, n, &order);
  ASSERT_EQ(order.size(), static_cast<size_t>(n * (n - 1)));
  EXPECT_EQ(order[0], seedRight);
  EXPECT_EQ(order[4 * n], seedLeft);  // the right area has 4 x 9 pixels
  EXPECT_EQ(out[seedRight], ph[seedRight]);
  EXPECT_EQ(out[seedLeft], ph[seedLeft]);
  const double right = ExpectTruthPlusConstant(
      out, n, truth, [](int x, int) { return x > 4; }, 1e-12);
  const double left = ExpectTruthPlusConstant(
      out, n, truth, [](int x, int) { return x < 4; }, 1e-12);
  EXPECT_NEAR(right, ph[seedRight] - truth(7, 6), 1e-12);
  EXPECT_NEAR(left, ph[seedLeft] - truth(1, 2), 1e-12);
  for (int y = 0; y < n; ++y)
    EXPECT_EQ(out[y * n + 4], 0.0);
}

// ---------------------------------------------------------------------------- UnwrapPhase

TEST(UnwrapPhase, RampOfThreeTenthsFringePerPixelGivesAPlane) {
  const int n = 64;
  const EllipseOutline outline(32, 32, 28, 28), none;
  auto truth = [](int x, int y) { return 0.3 * x - 0.3 * y + 0.05; };
  ProgressSink progress;
  const UnwrapResult r = UnwrapPhase(WrappedRadians(n, truth), n, outline, none, progress);
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_EQ(r.unwrapped.size(), static_cast<size_t>(n * n));
  auto inside = [&](int x, int y) { return outline.IsInside(x, y, 0); };
  ExpectTruthPlusConstant(r.unwrapped, n, truth, inside, 1e-9);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (!inside(x, y)) {
        ASSERT_EQ(At(r.unwrapped, n, x, y), 0.0) << x << ", " << y;
      }
}

TEST(UnwrapPhase, AreasSplitByTheObstructionAreUnwrappedIndependently) {
  // A tall, narrow obstruction cuts the disc into a left and a right half.
  const int n = 64;
  const EllipseOutline outline(32, 32, 28, 28), bar(32, 32, 3, 60);
  auto truth = [](int x, int y) {
    return 0.21 * x + 0.17 * y + 0.0371;
  };  // never a whole fringe on a pixel
  ProgressSink progress;
  const UnwrapResult r = UnwrapPhase(WrappedRadians(n, truth), n, outline, bar, progress);
  ASSERT_TRUE(r.ok);
  auto usable = [&](int x, int y) { return outline.IsInside(x, y, 0) && !bar.IsInside(x, y, 0); };
  const double left = ExpectTruthPlusConstant(
      r.unwrapped, n, truth, [&](int x, int y) { return x < 32 && usable(x, y); }, 1e-9);
  const double right = ExpectTruthPlusConstant(
      r.unwrapped, n, truth, [&](int x, int y) { return x > 32 && usable(x, y); }, 1e-9);
  // Each half starts from a wrapped value, so its offset brings some pixel into (-0.5, 0.5].
  EXPECT_NEAR(left, std::round(left), 1e-9);
  EXPECT_NEAR(right, std::round(right), 1e-9);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (bar.IsInside(x, y, 0)) {
        ASSERT_EQ(At(r.unwrapped, n, x, y), 0.0);
      }
}

TEST(UnwrapPhase, AnExactZeroInsideTheMirrorIsExcludedAndStaysZero) {
  const int n = 48;
  const EllipseOutline outline(24, 24, 20, 20), none;
  auto truth = [](int x, int y) {
    return 0.13 * x + 0.11 * y + 0.2137;
  };  // never a whole fringe on a pixel
  std::vector<double> wrapped = WrappedRadians(n, truth);
  const int hole = 20 * n + 22;
  wrapped[hole] = 0.0;
  ProgressSink progress;
  const UnwrapResult r = UnwrapPhase(wrapped, n, outline, none, progress);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.unwrapped[hole], 0.0);
  const double offset = ExpectTruthPlusConstant(
      r.unwrapped, n, truth,
      [&](int x, int y) { return outline.IsInside(x, y, 0) && y * n + x != hole; }, 1e-9);
  EXPECT_GT(std::fabs(truth(22, 20) + offset), 0.5);  // the plane is not 0 there
}

TEST(UnwrapPhase, FailsOnAFlatOrMisSizedPhaseAndGivesZerosWithoutUsablePixels) {
  const int n = 16;
  const EllipseOutline outline(8, 8, 6, 6), none, nothing;
  ProgressSink progress;
  struct Case {
    const char* name;
    std::vector<double> wrapped;
    const EllipseOutline* outline;
    bool ok;
    const char* message;
  } cases[] = {
      {"all equal", std::vector<double>(n * n, 1.25), &outline, false, kFlatPhaseMessage},
      {"all zero", std::vector<double>(n * n, 0.0), &outline, false, kFlatPhaseMessage},
      {"wrong size", std::vector<double>(n * n - 1, 0.5), &outline, false, kPhaseSizeMessage},
      {"no outline", WrappedRadians(n, [](int x, int) { return 0.2 * x; }), &nothing, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UnwrapResult r = UnwrapPhase(c.wrapped, n, *c.outline, none, progress);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.message, c.message);
    if (c.ok)
      EXPECT_EQ(r.unwrapped, std::vector<double>(n * n, 0.0));
    else
      EXPECT_TRUE(r.unwrapped.empty());
  }
}

TEST(UnwrapPhase, ReportsItsProgressText) {
  struct Recorder : ProgressSink {
    std::vector<std::string> texts;
    void Text(const std::string& t) override { texts.push_back(t); }
  } progress;
  const int n = 16;
  const EllipseOutline outline(8, 8, 6, 6), none;
  ASSERT_TRUE(
      UnwrapPhase(WrappedRadians(n, [](int x, int) { return 0.2 * x; }), n, outline, none, progress)
          .ok);
  EXPECT_EQ(progress.texts, std::vector<std::string>{"Unwrapping phase"});
}

TEST(UnwrapPhase, NoisyDiscUnwrapsWithoutSlipsWhereTheQualityIsGood) {
  // Tilt, defocus and spherical aberration, with mild noise everywhere and a patch of pure
  // noise: the fill must go round the patch, so outside it (and a small border) the map is
  // the truth plus one constant, within the noise.
  const int n = 128;
  const EllipseOutline outline(64, 64, 60, 60), none;
  auto truth = [](int x, int y) {
    const double u = (x + 0.5 - 64) / 60, w = -(y + 0.5 - 64) / 60, r2 = u * u + w * w;
    // At most 0.35 fringe per pixel at the rim, so the wrapped map is not aliased.
    return 3 * u + 1 * w + 3 * (2 * r2 - 1) + 0.5 * (6 * r2 * r2 - 6 * r2 + 1);
  };
  std::mt19937 rng(11);
  std::normal_distribution<double> noise(0.0, 0.03);
  std::uniform_real_distribution<double> any(-0.5, 0.5);
  auto inPatch = [](int x, int y, int grow) {
    return x >= 80 - grow && x < 92 + grow && y >= 30 - grow && y < 42 + grow;
  };
  std::vector<double> noisyTruth(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      noisyTruth[y * n + x] = inPatch(x, y, 0) ? any(rng) : truth(x, y) + noise(rng);
  const std::vector<double> wrapped =
      WrappedRadians(n, [&](int x, int y) { return noisyTruth[y * n + x]; });
  ProgressSink progress;
  const UnwrapResult r = UnwrapPhase(wrapped, n, outline, none, progress);
  ASSERT_TRUE(r.ok);
  ExpectTruthPlusConstant(
      r.unwrapped, n, truth,
      [&](int x, int y) { return outline.IsInside(x, y, 0) && !inPatch(x, y, 3); }, 0.3);
}

// ------------------------------------------------------------------------ plain C++ code

TEST(PortableUnwrap, GivesTheSameMapsBitForBit) {
  // Noisy wavefronts: odd and even sizes (a pair of pixels and a single one at a row's end),
  // an obstruction, and a grid of zero-phase lines that cuts the mirror into more areas than
  // the seed scan serves, so the candidate list seeds the rest.
  struct Case {
    const char* name;
    int n;
    EllipseOutline obstruction;
    int cutEvery;  // 0: no cuts
  };
  const Case cases[] = {
      {"odd size", 101, EllipseOutline(), 0},
      {"even size with an obstruction", 96, EllipseOutline(47, 49, 12, 12), 0},
      {"many separate areas", 80, EllipseOutline(), 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = c.n;
    const EllipseOutline outline(n * 0.5, n * 0.5, n * 0.45, n * 0.43);
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<double> wrapped = WrappedRadians(n, [&](int x, int y) {
      const double u = (x - n * 0.5) / n, w = (y - n * 0.5) / n;
      return 9 * u - 4 * w + 12 * (u * u + w * w) + noise(rng);
    });
    if (c.cutEvery > 0) {
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
          if (x % c.cutEvery == 0 || y % c.cutEvery == 0) wrapped[y * n + x] = 0.0;
    }
    ProgressSink progress;
    const UnwrapResult native = UnwrapPhase(wrapped, n, outline, c.obstruction, progress);
    const UnwrapResult plain = portable::UnwrapPhase(wrapped, n, outline, c.obstruction, progress);
    ASSERT_TRUE(native.ok && plain.ok);
    EXPECT_EQ(plain.unwrapped, native.unwrapped);

    // The quality map of every pixel and the fill's visit order on it.
    std::vector<double> fringes(wrapped.size());
    for (size_t i = 0; i < wrapped.size(); ++i)
      fringes[i] = wrapped[i] / (2 * std::numbers::pi);
    const std::vector<double> quality = UnwrapQualityMap(fringes, n);
    EXPECT_EQ(portable::UnwrapQualityMap(fringes, n), quality);
    std::vector<int32_t> nativeOrder, plainOrder;
    EXPECT_EQ(portable::FloodFillUnwrap(fringes, quality, n, &plainOrder),
              FloodFillUnwrap(fringes, quality, n, &nativeOrder));
    EXPECT_EQ(plainOrder, nativeOrder);
  }
}

// -------------------------------------------------------------------------- error count

class CountUnwrapErrorsTest : public testing::Test {
 protected:
  static constexpr int n = 16;
  const EllipseOutline outline{8, 8, 7, 7};  // checked radius 5 (margin 2)
  const EllipseOutline none;

  // 1 wave everywhere, `step` added to every column x >= 9: the checked pixels of column 8
  // see h = -step.
  std::vector<double> StepMap(double step) const {
    std::vector<double> p(n * n, 1.0);
    for (int y = 0; y < n; ++y)
      for (int x = 9; x < n; ++x)
        p[y * n + x] += step;
    return p;
  }
  int CheckedRowsOfColumn8() const {
    int rows = 0;
    for (int y = 0; y < n - 1; ++y)
      rows += outline.IsInside(8, y, 2) ? 1 : 0;
    return rows;
  }
};

TEST_F(CountUnwrapErrorsTest, CountsJumpsAboveHalfAFringeWhateverTheFringeSpacing) {
  struct Case {
    const char* name;
    double step;     // waves
    double spacing;  // waves per fringe
    bool counted;
  } cases[] = {
      {"exactly half a wave, single pass", 0.5, 1.0, false},
      {"just above half a wave, single pass", 0.5000001, 1.0, true},
      {"a falling half wave, single pass", -0.5, 1.0, false},
      {"whole-fringe slip in double pass (0.5 wave)", 0.5, 0.5, true},
      {"whole-fringe slip, negative double-pass spacing", -0.5, -0.5, true},
      {"half a fringe in double pass (0.25 wave)", 0.25, 0.5, false},
      {"whole-fringe slip with light and dark traced (0.25 wave)", 0.25, 0.25, true},
      {"zero spacing is taken as 1", 0.6, 0.0, true},
  };
  const int rows = CheckedRowsOfColumn8();
  ASSERT_GT(rows, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UnwrapErrorReport r = CountUnwrapErrors(StepMap(c.step), n, outline, none, c.spacing);
    EXPECT_EQ(r.count, c.counted ? rows : 0);
    const double e = r.errorMap[8 * n + 8];
    EXPECT_NEAR(e, c.counted ? -c.step * 10 : 0.0, 1e-9);
  }
}

TEST_F(CountUnwrapErrorsTest, ClassifiesPixelsAndScalesTheGreyPicture) {
  std::vector<double> p = StepMap(0.75);  // column 8: h = -0.75, error -7.5
  for (int y = 0; y < n; ++y)
    p[y * n + 3] = 2.0;        // column 3 above its right neighbour: h = +1, error +10
  p[12 * n + 8] = 1.0 - 0.62;  // v = 0.38 - 1 = -0.62 … and h = -1.37 there
  const EllipseOutline obstruction(8, 5, 1.6, 1.6);  // grown by 1: radius 2.6
  const UnwrapErrorReport r = CountUnwrapErrors(p, n, outline, obstruction, 1.0);
  ASSERT_EQ(r.errorImage.width, n);
  ASSERT_EQ(r.boundaryImage.height, n);
  struct Probe {
    const char* name;
    int x, y;
    double value;
    raster::Argb colour;
  } probes[] = {
      {"negative jump", 8, 8, -7.5, kUnwrapNegativeJumpColour},
      {"positive jump", 3, 8, 10, kUnwrapPositiveJumpColour},
      {"smooth", 6, 8, 0, kUnwrapSmoothColour},
      {"outside margin 2 of the outline", 13, 8, kUnwrapOutsideValue, kUnwrapOutsideColour},
      {"inside margin 2, near the rim", 12, 8, 0, kUnwrapSmoothColour},
      {"obstruction grown by one pixel", 8, 7, kUnwrapOutsideValue, kUnwrapOutsideColour},
      {"just past the grown obstruction", 8, 8, -7.5, kUnwrapNegativeJumpColour},
      {"last column", n - 1, 8, kUnwrapOutsideValue, kUnwrapOutsideColour},
      {"last pixel", n - 1, n - 1, kUnwrapOutsideValue, kUnwrapOutsideColour},
  };
  for (const Probe& pr : probes) {
    SCOPED_TRACE(pr.name);
    EXPECT_NEAR(r.errorMap[pr.y * n + pr.x], pr.value, 1e-12);
    EXPECT_EQ(r.boundaryImage.at(pr.x, pr.y), pr.colour);
  }
  // The lowest value (-50) is black, the highest (+10) white, 0 at 50/60 of the way.
  EXPECT_EQ(r.errorImage.at(0, 0), raster::MakeArgb(255, 0, 0, 0));
  EXPECT_EQ(r.errorImage.at(3, 8), raster::MakeArgb(255, 255, 255, 255));
  const int g = static_cast<int>(50.0 / 60 * 255);
  EXPECT_EQ(r.errorImage.at(6, 8), raster::MakeArgb(255, g, g, g));
}

TEST_F(CountUnwrapErrorsTest, NothingCheckedGivesABlackGreyPicture) {
  const EllipseOutline tiny(8, 8, 1.5, 1.5);  // margin 2 leaves nothing
  const UnwrapErrorReport r = CountUnwrapErrors(StepMap(3), n, tiny, none, 1.0);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.errorImage, raster::ArgbImage(n, n, raster::MakeArgb(255, 0, 0, 0)));
  EXPECT_EQ(r.boundaryImage, raster::ArgbImage(n, n, kUnwrapOutsideColour));
}

}  // namespace
}  // namespace qm::fourier
