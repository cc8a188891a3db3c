/*
 * Checks ellipse outlines through fitting, inside and masking tests, polylines, edits that carry
 * edge points along, copying, and the fit to a grid of values, which is compared with a fit to the
 * same boundary points listed by hand. A last test covers the reduction of a colour to an
 * intensity. The fit and the inside test take pixel (x, y) at its centre (x + 0.5, y + 0.5), so
 * expected centres often end in .5 although the points are integers. Fitting and scaling leave 500
 * polyline points; growing, shrinking and moving leave 1000.
 */
#include "image/ellipse_outline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

namespace qm::image {

// googletest finds this by argument-dependent lookup, so it has to sit in the namespace of
// IntPoint. It stays outside the unnamed namespace because the excluded-regions tests declare it
// too and link to this definition.
void PrintTo(const IntPoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

void PrintTo(const EllipseOutline& e, std::ostream* os) {
  *os << "EllipseOutline{centre (" << e.centreX << ", " << e.centreY << "), radii (" << e.radiusX
      << ", " << e.radiusY << "), " << e.polyline.size() << " polyline points}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// The canonical fit: pixel centres on the circle of radius 100 about (200.5, 150.5).
const std::vector<IntPoint> kCirclePoints = {
    {300, 150}, {100, 150}, {200, 250}, {200, 50}, {260, 230}};

// The mean of the five pixel centres is (212.5, 166.5), 12 pixels right of and 16 below the true
// centre. In quarter-pixel moves that is 48 across and 64 down. The expected count equals the
// larger number and not the sum of 112, so a move may change both coordinates at once.
TEST(EllipseOutlineFit, FindsTheCircleThroughFivePixelCentresIn64Moves) {
  EllipseOutline e;
  int moves = -1;
  const double error = e.FitToPoints(kCirclePoints, &moves);
  EXPECT_EQ(e.centreX, 200.5);
  EXPECT_EQ(e.centreY, 150.5);
  EXPECT_NEAR(e.radiusX, 100.0, 1e-9);
  EXPECT_NEAR(e.radiusY, 100.0, 1e-9);
  EXPECT_EQ(moves, 64);
  EXPECT_NEAR(error, 0.0, 1e-9);
  // The fit rebuilds the drawn outline.
  ASSERT_THAT(e.polyline, SizeIs(500));
  EXPECT_EQ(e.polyline.front(), (IntPoint{300, 150}));
}

TEST(EllipseOutlineFit, RecoversAnEllipseFromPointsOnIt) {
  // Pixel centres exactly on an ellipse whose centre lies on the search lattice from the
  // centroid cannot be guaranteed; check instead that a sampled ellipse comes back close.
  const double cx = 320.3, cy = 240.8, rx = 150.0, ry = 110.0;
  std::vector<IntPoint> points;
  for (int i = 0; i < 24; ++i) {
    const double a = i * 2 * std::numbers::pi / 24 + 0.1;
    // Half a pixel comes off before rounding, as pixel n has its centre at n + 0.5. For i = 0, x
    // is 320.3 + 149.25 - 0.5 = 469.05, which gives pixel 469 with its centre at 469.5, 0.05 from
    // the sample.
    points.push_back({static_cast<int>(std::lround(cx + rx * std::cos(a) - 0.5)),
                      static_cast<int>(std::lround(cy + ry * std::sin(a) - 0.5))});
  }
  EllipseOutline e;
  const double error = e.FitToPoints(points);
  EXPECT_NEAR(e.centreX, cx, 0.25);
  EXPECT_NEAR(e.centreY, cy, 0.25);
  EXPECT_NEAR(e.radiusX, rx, 0.5);
  EXPECT_NEAR(e.radiusY, ry, 0.5);
  EXPECT_LT(error, 0.1);
}

TEST(EllipseOutlineFit, SearchEndsAfter600Moves) {
  // The right half of a circle of radius 400 about (1000.5, 500.5): the centroid of the
  // arc lies about 255 pixels right of the centre, over 1000 quarter-pixel moves away, so
  // the search walks left for its full 600 moves and stops 150 pixels short.
  std::vector<IntPoint> points;
  double sumX = 0;
  for (int i = -20; i <= 20; ++i) {
    const double a = i * std::numbers::pi / 40;
    const IntPoint p{static_cast<int>(1000 + 400 * std::cos(a)),
                     static_cast<int>(500 + 400 * std::sin(a))};
    points.push_back(p);
    // Adds pixel centres, since the search starts from their mean and the expected end is measured
    // from there: 600 moves of 0.25 are 150 pixels.
    sumX += p.x + 0.5;
  }
  const double centroidX = sumX / static_cast<double>(points.size());
  EllipseOutline e;
  int moves = 0;
  e.FitToPoints(points, &moves);
  EXPECT_EQ(moves, 600);
  EXPECT_NEAR(e.centreX, centroidX - 150, 0.5);
  EXPECT_NEAR(e.centreY, 500.5, 0.5);
}

TEST(EllipseOutlineFit, DegenerateAxisGetsRadius1000) {
  // All points on one row: at the centroid every f is 0, the normal equations are singular
  // and neither coefficient is positive (nor can any neighbour beat an undefined residual).
  const std::vector<IntPoint> row = {{10, 50}, {20, 50}, {30, 50}, {40, 50}, {50, 50}};
  EllipseOutline e;
  e.FitToPoints(row);
  EXPECT_EQ(e.radiusX, 1000);
  EXPECT_EQ(e.radiusY, 1000);
  EXPECT_THAT(e.polyline, SizeIs(500));
}

TEST(EllipseOutlineFit, EmptyListLeavesTheShapeAlone) {
  EllipseOutline e(50, 60, 20, 10);
  const EllipseOutline before = e;
  int moves = -1;
  EXPECT_EQ(e.FitToPoints({}, &moves), 0);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(e, before);
}

TEST(EllipseOutlineInside, BoundaryMarginsAndNoOutline) {
  // Centre (10.5, 10.5), radii 10: pixel (20, 10) has its centre at u = 1, v = 0.
  const EllipseOutline e(10.5, 10.5, 10, 10);
  // The inside test is strict: u * u + v * v has to be below 1, with the margin taken off both
  // radii. Pixel 19 gives u = 9/10 and is in, pixel 20 gives 10/10 and is out. The last case needs
  // a rule of its own, because offsets of 0 divided by a radius of -5 would still give 0 and count
  // as inside.
  struct Case {
    const char* name;
    double x, y;
    int margin;
    bool inside;
  } cases[] = {
      {"centre pixel", 10, 10, 0, true},
      {"exactly on the boundary", 20, 10, 0, false},
      {"exactly on the top boundary", 10, 0, 0, false},
      {"one pixel inside the boundary", 19, 10, 0, true},
      {"left boundary", 0, 10, 0, false},
      {"left, one inside", 1, 10, 0, true},
      {"margin 2 tests radius 8: u = 8/8", 18, 10, 2, false},
      {"margin 2 tests radius 8: u = 7/8", 17, 10, 2, true},
      {"negative margin enlarges: radius 12", 21, 10, -2, true},
      {"negative margin enlarges: edge of 12", 22, 10, -2, false},
      {"margin equal to the radius leaves nothing", 10, 10, 10, false},
      {"margin beyond the radius leaves nothing", 10, 10, 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(e.IsInside(c.x, c.y, c.margin), c.inside);
  }

  EllipseOutline none;  // radius 0: no outline
  none.centreX = 5;
  none.centreY = 5;
  none.radiusY = 10;
  // One radius of 0 is enough to leave no inside, although radiusY is 10; the scan includes the
  // pixels around the centre (5, 5).
  for (int y = -2; y < 12; ++y) {
    for (int x = -2; x < 12; ++x)
      ASSERT_FALSE(none.IsInside(x, y, 0)) << x << "," << y;
  }
}

// With the default type the inside is masked; type 1 masks the outside instead. Pixel (20, 10)
// lies exactly on the edge and counts as outside, so it goes from unmasked to masked.
TEST(EllipseOutlineInside, MaskingFollowsTheExclusionType) {
  EllipseOutline e(10.5, 10.5, 10, 10);
  EXPECT_TRUE(e.IsMasked(10, 10));
  EXPECT_FALSE(e.IsMasked(20, 10));
  e.exclusionType = 1;
  EXPECT_FALSE(e.IsMasked(10, 10));
  EXPECT_TRUE(e.IsMasked(20, 10));
  // Through the base, as the analysis sees it.
  const OutlineShape& shape = e;
  EXPECT_TRUE(shape.IsMasked(30, 30));
}

// BuildPolyline gives 500 points at steps of 2 pi / 500, BuildDensePolyline 1000 at half that
// step, and each replaces the earlier list. With radii of 0 the points are still made, all on the
// centre, unlike the empty outline that FitToGrid returns.
TEST(EllipseOutlinePolyline, PointCountsAndFirstPoints) {
  struct Case {
    const char* name;
    double cx, cy, rx, ry;
  } cases[] = {
      {"circle", 200.5, 150.5, 100, 100},
      {"ellipse", 64.2, 80.9, 30.7, 12.1},
      {"no outline", 10, 10, 0, 0},
      {"large", 5000, 4000, 3000, 2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EllipseOutline e;
    e.centreX = c.cx;
    e.centreY = c.cy;
    e.radiusX = c.rx;
    e.radiusY = c.ry;
    e.BuildPolyline();
    ASSERT_THAT(e.polyline, SizeIs(500));
    EXPECT_EQ(e.polyline[0], (IntPoint{static_cast<int>(c.cx + c.rx), static_cast<int>(c.cy)}));
    // Not closed: the last point is one step (0.01256637 rad) short of the first.
    const double a = 499 * 0.01256637;
    // The match is exact, so the expected value uses the same rounded step; a more precise angle
    // could truncate to a different pixel.
    EXPECT_EQ(e.polyline[499], (IntPoint{static_cast<int>(std::cos(a) * c.rx + c.cx),
                                         static_cast<int>(std::sin(a) * c.ry + c.cy)}));
    e.BuildDensePolyline();
    ASSERT_THAT(e.polyline, SizeIs(1000));
    const double d = 999 * 0.006283185;
    EXPECT_NEAR(e.polyline[999].x, std::cos(d) * c.rx + c.cx, 1.0);
  }
}

TEST(EllipseOutlinePolyline, TruncatesTowardZero) {
  // Centre at negative coordinates: trunc, not floor.
  EllipseOutline e(-10.7, -5.5, 2, 2);
  // -10.7 + 2 = -8.7 becomes -8 and -5.5 becomes -5, where floor would give -9 and -6. The
  // constructor has already built the polyline.
  EXPECT_EQ(e.polyline[0], (IntPoint{-8, -5}));
}

TEST(EllipseOutlineEdit, ScaleMultipliesCentreAndRadii) {
  EllipseOutline e(100, 80, 50, 40);
  e.Scale(2);
  EXPECT_EQ(e.centreX, 200);
  EXPECT_EQ(e.centreY, 160);
  EXPECT_EQ(e.radiusX, 100);
  EXPECT_EQ(e.radiusY, 80);
  ASSERT_THAT(e.polyline, SizeIs(500));
  EXPECT_EQ(e.polyline[0], (IntPoint{300, 160}));
}

TEST(EllipseOutlineEdit, GrowThenShrinkRestoresRadiiAndKeepsPointsOnTheEllipse) {
  EllipseOutline e;
  e.FitToPoints(kCirclePoints);
  const double rx = e.radiusX, ry = e.radiusY;
  std::vector<IntPoint> points = kCirclePoints;
  // Directions are measured from the truncated centre, (200, 150) for (200.5, 150.5). From there
  // the first point lies at angle 0 and the last at atan2(80, 60).
  const int ox = static_cast<int>(e.centreX), oy = static_cast<int>(e.centreY);
  std::vector<double> directions;
  for (const IntPoint& p : points)
    directions.push_back(std::atan2(p.y - oy, p.x - ox));

  e.Grow(points);
  EXPECT_DOUBLE_EQ(e.radiusX, rx + 1);
  EXPECT_DOUBLE_EQ(e.radiusY, ry + 1);
  EXPECT_THAT(e.polyline, SizeIs(1000));
  // Shrink works on points that Grow has already moved and truncated, so their directions may have
  // turned slightly; the checks below allow a pixel for it.
  e.Shrink(points);
  EXPECT_DOUBLE_EQ(e.radiusX, rx);
  EXPECT_DOUBLE_EQ(e.radiusY, ry);
  EXPECT_THAT(e.polyline, SizeIs(1000));

  ASSERT_EQ(points.size(), directions.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    const double a = directions[i];
    // Each point is the truncated ellipse point in its old direction ...
    EXPECT_NEAR(points[i].x, std::cos(a) * e.radiusX + e.centreX, 1.0);
    EXPECT_NEAR(points[i].y, std::sin(a) * e.radiusY + e.centreY, 1.0);
    // ... so it lies on the final ellipse within a pixel.
    const double u = (points[i].x - e.centreX) / e.radiusX;
    const double v = (points[i].y - e.centreY) / e.radiusY;
    EXPECT_NEAR(std::sqrt(u * u + v * v), 1.0, 1.0 / e.radiusX);
  }
}

// Directions come from the centre passed in, (0, 0), and the distance from it has no effect: (50,
// 0) lies to the right and lands at 100.5 + 10 = 110.5, truncated to 110. Measured from the new
// centre it would lie up and to the left instead.
TEST(EllipseOutlineEdit, ProjectPointsUsesTheOldCentreForDirections) {
  EllipseOutline e(100.5, 100.5, 10, 20);
  std::vector<IntPoint> points = {{50, 0}, {0, 50}, {-30, 0}, {0, -7}};
  e.ProjectPoints(points, 0, 0);
  EXPECT_THAT(points, ElementsAre(IntPoint{110, 100}, IntPoint{100, 120}, IntPoint{90, 100},
                                  IntPoint{100, 80}));
}

// y grows downwards, so MoveDown adds 1. A move shifts the points without projecting them and
// keeps the radii. For MoveRight the dense polyline starts at 61.5, truncated to 61.
TEST(EllipseOutlineEdit, MovesShiftCentreAndEdgePointsByOnePixel) {
  struct Case {
    const char* name;
    void (EllipseOutline::*move)(std::vector<IntPoint>&);
    int dx, dy;
  } cases[] = {
      {"down", &EllipseOutline::MoveDown, 0, 1},
      {"up", &EllipseOutline::MoveUp, 0, -1},
      {"left", &EllipseOutline::MoveLeft, -1, 0},
      {"right", &EllipseOutline::MoveRight, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EllipseOutline e(40.5, 30.5, 20, 10);
    std::vector<IntPoint> points = {{60, 30}, {40, 40}};
    (e.*c.move)(points);
    EXPECT_EQ(e.centreX, 40.5 + c.dx);
    EXPECT_EQ(e.centreY, 30.5 + c.dy);
    EXPECT_EQ(e.radiusX, 20);
    EXPECT_EQ(e.radiusY, 10);
    EXPECT_THAT(points,
                ElementsAre(IntPoint{60 + c.dx, 30 + c.dy}, IntPoint{40 + c.dx, 40 + c.dy}));
    ASSERT_THAT(e.polyline, SizeIs(1000));
    EXPECT_EQ(e.polyline[0],
              (IntPoint{static_cast<int>(60.5 + c.dx), static_cast<int>(30.5 + c.dy)}));
  }
}

TEST(EllipseOutlineValue, CopiesAndClonesAreDeepAndIndependent) {
  EllipseOutline original(50, 40, 30, 20);
  original.exclusionType = 1;
  original.markerPoints = {{1, 2}, {3, 4}};

  EllipseOutline copy = original;
  EXPECT_EQ(copy, original);
  copy.polyline[0] = {-1, -1};
  copy.markerPoints.push_back({5, 6});
  copy.radiusX = 99;
  EXPECT_NE(original.polyline[0], (IntPoint{-1, -1}));
  EXPECT_THAT(original.markerPoints, SizeIs(2));
  EXPECT_EQ(original.radiusX, 30);

  const OutlineShape& base = original;
  std::unique_ptr<OutlineShape> clone = base.Clone();
  // The cast shows that a clone made through the base keeps its derived type and is not sliced.
  // The move that follows accepts an empty point list and must not reach the original.
  auto* ellipse = dynamic_cast<EllipseOutline*>(clone.get());
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(*ellipse, original);
  std::vector<IntPoint> none;
  clone->MoveRight(none);
  EXPECT_EQ(ellipse->centreX, 51);
  EXPECT_EQ(original.centreX, 50);
}

// Grid helpers: a disc of non-zero values, the way a cropped wavefront looks.
std::vector<double> Disc(int width, int height, double cx, double cy, double r) {
  std::vector<double> grid(static_cast<std::size_t>(width) * height, 0.0);
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      const double dx = j + 0.5 - cx, dy = i + 0.5 - cy;
      if (dx * dx + dy * dy < r * r) grid[static_cast<std::size_t>(i) * width + j] = 0.25;
    }
  }
  return grid;
}

TEST(FitToGrid, RecoversTheOutlineOfADisc) {
  const auto grid = Disc(101, 101, 50.5, 50.5, 40);
  const EllipseOutline e = FitToGrid(grid, 101, 101);
  EXPECT_NEAR(e.centreY, 50.5, 0.3);
  // The left points count twice and the boundary pixels sit half a pixel inside the disc
  // on each side, so the centre is only close, not exact.
  EXPECT_NEAR(e.centreX, 50.5, 1.0);
  EXPECT_NEAR(e.radiusX, 40, 1.0);
  EXPECT_NEAR(e.radiusY, 40, 1.0);
  EXPECT_THAT(e.polyline, SizeIs(500));
}

TEST(FitToGrid, MatchesTheFitOfTheCollectedBoundaryPoints) {
  // Row by row: left, right, then left again; column width / 2 is never a boundary point.
  const int w = 9, h = 7;
  std::vector<double> grid(w * h, 0.0);
  auto set = [&](int j, int i) { grid[i * w + j] = 1.0; };
  const int left[] = {3, 2, 1, 1, 1, 2, 3};
  const int right[] = {5, 6, 7, 7, 7, 6, 5};
  for (int i = 0; i < h; ++i) {
    for (int j = left[i]; j <= right[i]; ++j)
      set(j, i);
  }
  set(4, 0);  // the middle column alone would not count
  // Three points per row make 21 for the 7 rows. Their order matters to the exact comparison
  // below, because floating-point sums in the fit can depend on the order of the terms.
  std::vector<IntPoint> expected;
  for (int i = 0; i < h; ++i) {
    expected.push_back({left[i], i});
    expected.push_back({right[i], i});
    expected.push_back({left[i], i});
  }
  EllipseOutline direct;
  direct.FitToPoints(expected);
  EXPECT_EQ(FitToGrid(grid, w, h), direct);
}

// Four boundary points are still too few: the right-side case has one in each of its four rows.
// One row with both sides gives 3, as its left point enters twice. In a grid 8 wide, column 4 is
// the middle and counts for neither side. A list shorter than width times height also gives an
// empty outline, not a fit to the values present.
TEST(FitToGrid, TooFewBoundaryPointsGiveAnEmptyOutline) {
  struct Case {
    const char* name;
    std::vector<double> grid;
    int width, height;
  } cases[] = {
      {"all zero", std::vector<double>(64, 0.0), 8, 8},
      {"one row with both sides: 3 points", {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, 2},
      {"only the middle column",
       [] {
         std::vector<double> g(8 * 8, 0.0);
         for (int i = 0; i < 8; ++i)
           g[i * 8 + 4] = 1;
         return g;
       }(),
       8, 8},
      {"only right side, four rows",
       [] {
         std::vector<double> g(8 * 4, 0.0);
         for (int i = 0; i < 4; ++i)
           g[i * 8 + 7] = 1;
         return g;
       }(),
       8, 4},
      {"zero size", {}, 0, 0},
      {"values shorter than the grid", std::vector<double>(10, 1.0), 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EllipseOutline e = FitToGrid(c.grid, c.width, c.height);
    EXPECT_EQ(e.radiusX, 0);
    EXPECT_EQ(e.radiusY, 0);
    EXPECT_TRUE(e.polyline.empty());
  }
}

}  // namespace
}  // namespace qm::image

#include "image/channel.h"

namespace qm::image {
namespace {

TEST(Intensity, ChannelRule) {
  const raster::Argb p = 0xFF102030;
  EXPECT_EQ(Intensity(p, Channel::kRed), 0x10);
  EXPECT_EQ(Intensity(p, Channel::kGreen), 0x20);
  EXPECT_EQ(Intensity(p, Channel::kBlue), 0x30);
  // 0.299 * 16 + 0.587 * 32 + 0.114 * 48 = 29.04
  EXPECT_EQ(Intensity(p, Channel::kAll), 29);
  EXPECT_EQ(Intensity(0xFFFFFFFF, Channel::kAll), 255);
  // The weights add up to 1, so a grey has to keep its value. In floating point the three products
  // can sum to slightly less than g, and plain truncation would then give g - 1, hence the check
  // of all 256 levels.
  for (int g = 0; g < 256; ++g) {
    EXPECT_EQ(Intensity(raster::MakeArgb(255, g, g, g), Channel::kAll), g) << "grey " << g;
  }
}

}  // namespace
}  // namespace qm::image
