#include "wavefront/wavefront_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace qm::wavefront {
namespace {

using image::EllipseOutline;

// An entry whose grid holds f(x, y) at every pixel inside the outline and outside the
// obstruction, 0 elsewhere.
LoadedWavefront MakeEntry(int w, int h, const EllipseOutline& outline,
                          const EllipseOutline& obstruction,
                          const std::function<double(int, int)>& f) {
  LoadedWavefront e;
  e.name = "C:\\tests\\m1.wft";
  e.outline = outline;
  e.obstruction = obstruction;
  e.grid = WavefrontGrid(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (outline.IsInside(x, y, 0) && !obstruction.IsInside(x, y, 0)) e.grid.at(x, y) = f(x, y);
  return e;
}

// A map with structure in both directions and nowhere 0.
double Bumpy(int x, int y) {
  return 6 + 0.1 * x - 0.07 * y + 0.01 * ((x * 7 + y * 13) % 11);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// ---------------------------------------------------------------------------- flips

TEST(FlipWavefront, MirrorsValuesAndEllipsesAndTwiceGivesTheSource) {
  // Not square, outline off-centre, centres exactly representable after w - c.
  const EllipseOutline outline(17.25, 11.5, 14.75, 10.25);
  const EllipseOutline obstruction(19.5, 10.75, 3.25, 2.5);
  LoadedWavefront src = MakeEntry(37, 24, outline, obstruction, Bumpy);
  src.grid.values[5] = 9;  // a stray value outside the outline is mirrored too
  struct Case {
    const char* name;
    WavefrontTransform transform;
    const char* suffix;
  } cases[] = {
      {"left-right", WavefrontTransform::kFlipHorizontal, " flipped lr"},
      {"vertical", WavefrontTransform::kFlipVertical, " flipped vertical"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool lr = c.transform == WavefrontTransform::kFlipHorizontal;
    const int w = src.grid.width, h = src.grid.height;
    const LoadedWavefront once = TransformWavefront(src, c.transform, 123.0);
    EXPECT_EQ(once.name, src.name + c.suffix);
    ASSERT_EQ(once.grid.width, w);
    ASSERT_EQ(once.grid.height, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int mx = lr ? w - 1 - x : x, my = lr ? y : h - 1 - y;
        ASSERT_EQ(once.grid.at(mx, my), src.grid.at(x, y)) << x << "," << y;
        // The mirrored ellipses select exactly the mirrored pixels.
        ASSERT_EQ(once.outline.IsInside(mx, my, 0), src.outline.IsInside(x, y, 0));
        ASSERT_EQ(once.obstruction.IsInside(mx, my, 0), src.obstruction.IsInside(x, y, 0));
      }
    }
    for (const auto& [a, b] :
         {std::pair{&once.outline, &src.outline}, std::pair{&once.obstruction, &src.obstruction}}) {
      EXPECT_EQ(a->centreX, lr ? w - b->centreX : b->centreX);
      EXPECT_EQ(a->centreY, lr ? b->centreY : h - b->centreY);
      EXPECT_EQ(a->radiusX, b->radiusX);
      EXPECT_EQ(a->radiusY, b->radiusY);
      EllipseOutline rebuilt = *a;
      rebuilt.BuildPolyline();
      EXPECT_EQ(a->polyline, rebuilt.polyline);
      EXPECT_NE(a->polyline, b->polyline);
    }

    const LoadedWavefront twice = TransformWavefront(once, c.transform, 0);
    EXPECT_EQ(twice.grid, src.grid);
    EXPECT_EQ(twice.outline, src.outline);
    EXPECT_EQ(twice.obstruction, src.obstruction);
    EXPECT_TRUE(EndsWith(twice.name, std::string(c.suffix) + c.suffix)) << twice.name;
  }
}

TEST(FlipWavefront, NoObstructionStaysNone) {
  const LoadedWavefront src =
      MakeEntry(20, 20, EllipseOutline(10, 10, 10, 10), EllipseOutline(), Bumpy);
  EXPECT_EQ(FlipHorizontal(src).obstruction.radiusX, 0);
  EXPECT_FALSE(FlipVertical(src).obstruction.IsInside(10, 10, 0));
}

// ------------------------------------------------------------------ InterpolateGrid

class InterpolateCell : public ::testing::Test {
 protected:
  static constexpr int kW = 4, kH = 4;
  static constexpr double kFx = 0.3, kFy = 0.6;
  // The sample lies in the cell whose corners are a = (1, 1), b = (2, 1), c = (1, 2),
  // d = (2, 2).
  static constexpr double kX = 1 + kFx, kY = 1 + kFy;

  // A grid holding f everywhere except at the corners whose flag is off.
  static std::vector<double> Grid(const std::function<double(double, double)>& f, bool a, bool b,
                                  bool c, bool d) {
    std::vector<double> v(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        v[y * kW + x] = f(x, y);
    if (!a) v[1 * kW + 1] = 0;
    if (!b) v[1 * kW + 2] = 0;
    if (!c) v[2 * kW + 1] = 0;
    if (!d) v[2 * kW + 2] = 0;
    return v;
  }
  static double Plane(double x, double y) { return 2 + 0.5 * x - 0.75 * y; }
};

TEST_F(InterpolateCell, EveryCornerPattern) {
  // Expected values on the plane above, with A..D its values at the four corners.
  const double A = Plane(1, 1), B = Plane(2, 1), C = Plane(1, 2), D = Plane(2, 2);
  const double exact = Plane(kX, kY);
  struct Case {
    const char* name;
    bool a, b, c, d;
    double expected;
  } cases[] = {
      {"a b c d", true, true, true, true, exact},
      // One corner missing: the plane through the other three.
      {"a b c -", true, true, true, false, exact},
      {"a b - d", true, true, false, true, exact},
      {"a - c d", true, false, true, true, exact},
      {"- b c d", false, true, true, true, exact},
      // A row or column missing: the present one copied across.
      {"a b - -", true, true, false, false, A + (B - A) * kFx},
      {"- - c d", false, false, true, true, C + (D - C) * kFx},
      {"a - c -", true, false, true, false, A + (C - A) * kFy},
      {"- b - d", false, true, false, true, B + (D - B) * kFy},
      // Diagonals: each missing corner takes its neighbour of the same row.
      {"a - - d", true, false, false, true, A + (D - A) * kFy},
      {"- b c -", false, true, true, false, B + (C - B) * kFy},
      // One corner or none.
      {"a - - -", true, false, false, false, A},
      {"- b - -", false, true, false, false, B},
      {"- - c -", false, false, true, false, C},
      {"- - - d", false, false, false, true, D},
      {"- - - -", false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> plane = Grid(Plane, c.a, c.b, c.c, c.d);
    EXPECT_NEAR(InterpolateGrid(plane, kW, kH, kX, kY), c.expected, 1e-12);
    // A flat map stays flat whichever corners are missing, as long as one is present.
    const std::vector<double> flat = Grid([](double, double) { return 3.25; }, c.a, c.b, c.c, c.d);
    const bool any = c.a || c.b || c.c || c.d;
    EXPECT_NEAR(InterpolateGrid(flat, kW, kH, kX, kY), any ? 3.25 : 0.0, 1e-12);
  }
}

TEST_F(InterpolateCell, PlaneReproducedAnywhereInTheCellNextToOneMissingCorner) {
  const std::vector<double> v = Grid(Plane, true, true, true, false);
  for (double fx : {0.0, 0.1, 0.5, 0.9, 0.999}) {
    for (double fy : {0.0, 0.2, 0.7, 0.999}) {
      EXPECT_NEAR(InterpolateGrid(v, kW, kH, 1 + fx, 1 + fy), Plane(1 + fx, 1 + fy), 1e-12);
    }
  }
}

TEST_F(InterpolateCell, PositionsOnPixelsEdgesAndOutside) {
  std::vector<double> v = Grid(Plane, false, true, true, true);
  v[3 * kW + 2] = 0;  // pixel (2, 3) of the last row
  struct Case {
    const char* name;
    double x, y, expected;
  } cases[] = {
      {"whole pixel holding data", 2, 1, Plane(2, 1)},
      {"whole pixel without data", 1, 1, 0},
      {"last column: blends down", 3, 1.5, Plane(3, 1.5)},
      {"last row: blends right", 0.5, 3, Plane(0.5, 3)},
      {"last row, right neighbour without data", 1.75, 3, Plane(1, 3)},
      {"last row, pixel without data", 2.25, 3, Plane(3, 3)},
      {"last row and column", 3.5, 3.5, Plane(3, 3)},
      {"left of the grid: clamped to column 0", -5, 0.5,
       Plane(0, 0) + (Plane(0, 1) - Plane(0, 0)) * 0.5},
      {"above the grid: clamped to row 0", 0.25, -1,
       Plane(0, 0) + (Plane(1, 0) - Plane(0, 0)) * 0.25},
      {"beyond the right edge", 9, 0, Plane(3, 0)},
      {"beyond the bottom edge", 1, 99, Plane(1, 3)},
      {"not a number", std::nan(""), 1, 0},
      {"infinite", 1, INFINITY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(InterpolateGrid(v, kW, kH, c.x, c.y), c.expected, 1e-12);
  }
  // Too few values for the size, or no size at all: no data rather than a read past the end.
  EXPECT_EQ(InterpolateGrid(std::span(v).first(kW * kH - 1), kW, kH, 1.5, 1.5), 0);
  EXPECT_EQ(InterpolateGrid({}, 0, 0, 0, 0), 0);
}

// ---------------------------------------------------------------------- rotation

TEST(RotateGrid, ZeroDegreesReturnsTheInputExactly) {
  // Off-centre ellipse with awkward centre and radii, an obstruction and holes in the data.
  const EllipseOutline outline(20.3, 17.7, 15.2, 12.9);
  const EllipseOutline obstruction(22.1, 16.4, 4.3, 3.1);
  LoadedWavefront src = MakeEntry(41, 36, outline, obstruction, Bumpy);
  for (int x = 8; x < 30; ++x)
    src.grid.at(x, 9) = 0;
  src.grid.at(12, 20) = 0;
  EllipseOutline obs = obstruction;
  const WavefrontGrid r = RotateGrid(src.grid, outline, obs, 0.0);
  EXPECT_EQ(r, src.grid);
  EXPECT_NEAR(obs.centreX, obstruction.centreX, 1e-12);
  EXPECT_NEAR(obs.centreY, obstruction.centreY, 1e-12);

  const LoadedWavefront e = RotateWavefront(src, 0);
  EXPECT_EQ(e.grid, src.grid);
  EXPECT_EQ(e.name, src.name + " rotated  0.000");
  EXPECT_EQ(e.outline, src.outline);
}

TEST(RotateGrid, QuarterTurnsPermutePixelsExactly) {
  constexpr int n = 48;
  const EllipseOutline outline(n / 2.0, n / 2.0, n / 2.0, n / 2.0);
  LoadedWavefront src = MakeEntry(n, n, outline, EllipseOutline(), Bumpy);
  src.grid.at(30, 7) = 0;  // a hole travels with the map
  constexpr double pi = std::numbers::pi;
  struct Case {
    const char* name;
    double angle;
    // Source pixel of output pixel (x, y).
    int (*sx)(int x, int y);
    int (*sy)(int x, int y);
  } cases[] = {
      {"+90", pi / 2, [](int, int y) { return n - 1 - y; }, [](int x, int) { return x; }},
      {"-90", -pi / 2, [](int, int y) { return y; }, [](int x, int) { return n - 1 - x; }},
      {"180", pi, [](int x, int) { return n - 1 - x; }, [](int, int y) { return n - 1 - y; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EllipseOutline obs;
    const WavefrontGrid r = RotateGrid(src.grid, outline, obs, c.angle);
    int data = 0;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        ASSERT_EQ(r.at(x, y), src.grid.at(c.sx(x, y), c.sy(x, y))) << x << "," << y;
        data += r.at(x, y) != 0;
      }
    }
    EXPECT_GT(data, 1700);  // the whole disc, rim included
  }
  // Through the dialog's degrees: the factor is a hair short of pi/180, so equal to well
  // within the map's gradient times 1e-4 pixel.
  const LoadedWavefront e = RotateWavefront(src, 90);
  EXPECT_EQ(e.name, src.name + " rotated 90.000");
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (e.grid.at(x, y) != 0 && src.grid.at(n - 1 - y, x) != 0) {
        EXPECT_NEAR(e.grid.at(x, y), src.grid.at(n - 1 - y, x), 1e-4);
      }
    }
  }
}

TEST(RotateGrid, ObstructionTurnsTheOtherWayAndMasksTheOutput) {
  // Obstruction 10 pixels right of the outline centre.
  constexpr int n = 64;
  const EllipseOutline outline(32, 32, 30, 30);
  const EllipseOutline obstruction(42, 32, 4, 4);
  const LoadedWavefront src = MakeEntry(n, n, outline, obstruction, Bumpy);
  struct Case {
    const char* name;
    double degrees, ox, oy;
  } cases[] = {
      {"+90 degrees: above", 90, 32, 22},
      {"-90 degrees: below", -90, 32, 42},
      {"180 degrees: left", 180, 22, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadedWavefront r = RotateWavefront(src, c.degrees);
    EXPECT_NEAR(r.obstruction.centreX, c.ox, 1e-5);
    EXPECT_NEAR(r.obstruction.centreY, c.oy, 1e-5);
    EXPECT_EQ(r.obstruction.radiusX, 4);
    EXPECT_EQ(r.obstruction.radiusY, 4);
    EllipseOutline rebuilt = r.obstruction;
    rebuilt.BuildPolyline();
    EXPECT_EQ(r.obstruction.polyline, rebuilt.polyline);
    EXPECT_EQ(r.outline, src.outline);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const bool wanted = outline.IsInside(x, y, 0) && !r.obstruction.IsInside(x, y, 0);
        // The moved obstruction is empty, the old place holds data again (the source
        // there is clear of the obstruction).
        ASSERT_EQ(r.grid.at(x, y) != 0, wanted) << x << "," << y;
      }
    }
  }
  // The same rotation through RotateGrid in radians, the obstruction moved in place.
  EllipseOutline obs = obstruction;
  RotateGrid(src.grid, outline, obs, std::numbers::pi / 2);
  EXPECT_NEAR(obs.centreX, 32, 1e-12);
  EXPECT_NEAR(obs.centreY, 22, 1e-12);
  // No obstruction: nothing moves.
  EllipseOutline none(42, 32, 0, 0);
  RotateGrid(src.grid, outline, none, 1.0);
  EXPECT_EQ(none.centreX, 42);
  EXPECT_EQ(none.centreY, 32);
}

TEST(RotateGrid, APlaneTurnsAboutThePixelCentres) {
  // Bilinear sampling reproduces a plane, so every rotated pixel must hold the plane at its
  // source point; a sample half a pixel off would miss by half the gradient.
  constexpr int n = 80;
  const EllipseOutline outline(40, 40, 38, 38);
  auto plane = [](double px, double py) { return 30 + 0.2 * px - 0.3 * py; };  // ellipse coords
  const LoadedWavefront src = MakeEntry(n, n, outline, EllipseOutline(),
                                        [&](int x, int y) { return plane(x + 0.5, y + 0.5); });
  for (double degrees : {30.0, -47.5, 123.0}) {
    SCOPED_TRACE(degrees);
    const double t = degrees * kWavefrontRotationDegreesToRadians;
    const LoadedWavefront r = RotateWavefront(src, degrees);
    int checked = 0;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        if (!outline.IsInside(x, y, 0)) {
          ASSERT_EQ(r.grid.at(x, y), 0);
          continue;
        }
        const double dx = x + 0.5 - 40, dy = y + 0.5 - 40;
        const double u = 40 + std::cos(t) * dx - std::sin(t) * dy;
        const double v = 40 + std::sin(t) * dx + std::cos(t) * dy;
        const double rim = std::hypot(u - 40, v - 40);
        if (rim >= 38) {
          ASSERT_EQ(r.grid.at(x, y), 0) << x << "," << y;  // source outside the outline
        } else if (rim < 36.5) {  // all four corners of the source cell hold data
          EXPECT_NEAR(r.grid.at(x, y), plane(u, v), 1e-9) << x << "," << y;
          ++checked;
        } else if (r.grid.at(x, y) != 0) {
          // At the rim some corners are filled by copies: within a pixel's gradient.
          EXPECT_NEAR(r.grid.at(x, y), plane(u, v), 0.5) << x << "," << y;
        }
      }
    }
    EXPECT_GT(checked, 3800);
  }
}

TEST(RotateGrid, NoDataIsNeverBlendedIn) {
  // A flat map with a missing row and a missing pixel, an elliptical obstruction and an
  // elliptical outline: every rotated pixel is either exactly the flat value or exactly 0.
  constexpr int w = 70, h = 50;
  const EllipseOutline outline(35, 25, 33, 22);
  const EllipseOutline obstruction(38, 26, 7, 3);
  LoadedWavefront src = MakeEntry(w, h, outline, obstruction, [](int, int) { return 0.75; });
  for (int x = 0; x < w; ++x)
    src.grid.at(x, 14) = 0;
  src.grid.at(20, 30) = 0;
  const double t = 37 * kWavefrontRotationDegreesToRadians;
  const LoadedWavefront r = RotateWavefront(src, 37);
  int zeroFromObstruction = 0, zeroFromOutline = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double value = r.grid.at(x, y);
      ASSERT_TRUE(value == 0 || std::abs(value - 0.75) < 1e-12) << x << "," << y << ": " << value;
      if (!outline.IsInside(x, y, 0) || r.obstruction.IsInside(x, y, 0)) continue;
      const double dx = x + 0.5 - 35, dy = y + 0.5 - 25;
      const double su = 35 + std::cos(t) * dx - std::sin(t) * dy - 0.5;
      const double sv = 25 + std::sin(t) * dx + std::cos(t) * dy - 0.5;
      if (obstruction.IsInside(su, sv, 0)) {
        EXPECT_EQ(value, 0) << x << "," << y;
        ++zeroFromObstruction;
      } else if (!outline.IsInside(su, sv, 0)) {
        EXPECT_EQ(value, 0) << x << "," << y;
        ++zeroFromOutline;
      }
    }
  }
  // The moved obstruction keeps its axes while its true image is a turned ellipse, so some
  // pixels outside it still look into the source obstruction.
  EXPECT_GT(zeroFromObstruction, 0);
  EXPECT_GT(zeroFromOutline, 0);  // the turned ellipse's tips reach outside the source
}

TEST(RotateGrid, EmptyOrMaskedGrids) {
  EllipseOutline obs;
  EXPECT_TRUE(RotateGrid(WavefrontGrid(), EllipseOutline(1, 1, 1, 1), obs, 0.5).empty());
  // No outline: nothing is inside, so nothing holds data.
  WavefrontGrid g(8, 8);
  g.values.assign(64, 1.0);
  const WavefrontGrid r = RotateGrid(g, EllipseOutline(), obs, 0.5);
  EXPECT_EQ(r.width, 8);
  EXPECT_EQ(r.height, 8);
  for (double v : r.values)
    ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace qm::wavefront
