#include "display/contour_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "display/colour_table.h"
#include "display/grid_to_image.h"
#include "optics/wavefront_metrics.h"

namespace qm::display {
namespace {

constexpr raster::Argb kWhite = 0xFFFFFFFF;
constexpr raster::Argb kBlack = 0xFF000000;

optics::ZernikeSurface SurfaceOf(std::initializer_list<std::pair<int, double>> terms) {
  optics::ZernikeCoefficients c{};
  for (const auto& [k, v] : terms)
    c[k] = v;
  optics::ZernikeTermFlags enabled;
  enabled.fill(true);
  return optics::ZernikeSurface(c, enabled, optics::NullRules{});
}

// A hand-made n × n grid whose unit circle covers every cell (huge radii), so that the fill
// paints no grey and every cell away from the border may carry a line.
ContourGrid OpenGrid(int n, double fillValue = 0) {
  ContourGrid g;
  g.n = n;
  g.radiusX = g.radiusY = 100.0 * n;
  g.values.assign(static_cast<std::size_t>(n) * n, fillValue);
  g.hasData = true;
  return g;
}

double& Cell(ContourGrid& g, int column, int row) {
  return g.values[static_cast<std::size_t>(row) * g.n + column];
}

// Target pixel of grid cell (column, row) at offset (0, 0).
raster::Argb PixelOf(const raster::ArgbImage& target, const ContourGrid& g, int column, int row) {
  return target.at(column, g.n - row);
}

int LevelOf(raster::Argb colour) {
  for (int m = 0; m < kContourLevelCount; ++m)
    if (kContourLevelColours[m] == colour) return m + 1;
  return 0;
}

// ---- ZernikeContourGrid ----------------------------------------------------------------

TEST(ZernikeContourGrid, SamplesTheSurfaceOnTheUnitDiscAndMasksTheRest) {
  const ContourGrid g = ZernikeContourGrid(SurfaceOf({{1, 1.0}}), 400, 200, 200, {}, false, false);
  ASSERT_EQ(g.n, 400);
  ASSERT_EQ(g.values.size(), 400u * 400u);
  // X tilt: the cell value is the pupil x = (i − 200) / 200.
  EXPECT_NEAR(g.values[200 * 400 + 300], 0.5, 1e-12);
  EXPECT_NEAR(g.values[200 * 400 + 100], -0.5, 1e-12);
  EXPECT_EQ(g.values[0], 0.0);                                   // corner, outside the disc
  EXPECT_NEAR(g.values[200 * 400 + 399], 199.0 / 200.0, 1e-12);  // last column, inside
  EXPECT_TRUE(g.hasData);
  EXPECT_NEAR(g.lowest, -1.0, 1e-12);
  EXPECT_NEAR(g.highest, 199.0 / 200.0, 1e-12);
}

TEST(ZernikeContourGrid, MaskedCellsAreZeroAndLeftOutOfTheExtremes) {
  // Piston 5 everywhere: the masked zeros must not pull the lowest value down.
  ContourMasks masks;
  masks.obstructionRatio = 0.25;
  masks.entryObstruction = {0.5, 0.0, 0.1, 0.1};
  const ContourGrid g = ZernikeContourGrid(SurfaceOf({{0, 5.0}}), 100, 50, 50, masks, false, false);
  EXPECT_EQ(g.lowest, 5.0);
  EXPECT_EQ(g.highest, 5.0);
  EXPECT_EQ(g.values[50 * 100 + 50], 0.0);  // centre: configured obstruction
  EXPECT_EQ(g.values[50 * 100 + 75], 0.0);  // (0.5, 0): entry obstruction
  EXPECT_EQ(g.values[50 * 100 + 65], 5.0);  // (0.3, 0): between the two
  EXPECT_EQ(g.values[0], 0.0);              // outside the disc
}

TEST(ZernikeContourGrid, FlipsMirrorThePupil) {
  struct Case {
    const char* name;
    bool flipLeftRight, flipTopBottom;
    double expected;  // value of cell (150, 100) of x tilt + 10 × y tilt
  } cases[] = {
      {"no flip", false, false, 0.5},
      {"left-right", true, false, -0.5},
      {"top-bottom", false, true, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ContourGrid g = ZernikeContourGrid(SurfaceOf({{1, 1.0}, {2, 10.0}}), 200, 100, 100, {},
                                             c.flipLeftRight, c.flipTopBottom);
    EXPECT_NEAR(g.values[100 * 200 + 150], c.expected, 1e-12);
  }
  // Row 150 lies at y = +0.5, and at −0.5 when flipped top-bottom.
  const ContourGrid up = ZernikeContourGrid(SurfaceOf({{2, 1.0}}), 200, 100, 100, {}, false, false);
  const ContourGrid down =
      ZernikeContourGrid(SurfaceOf({{2, 1.0}}), 200, 100, 100, {}, false, true);
  EXPECT_NEAR(up.values[150 * 200 + 100], 0.5, 1e-12);
  EXPECT_NEAR(down.values[150 * 200 + 100], -0.5, 1e-12);
}

TEST(ZernikeContourGrid, RefusesUnusableSizes) {
  const optics::ZernikeSurface s = SurfaceOf({{0, 1.0}});
  EXPECT_TRUE(ZernikeContourGrid(s, 0, 10, 10, {}, false, false).values.empty());
  EXPECT_TRUE(ZernikeContourGrid(s, -5, 10, 10, {}, false, false).values.empty());
  EXPECT_TRUE(ZernikeContourGrid(s, 10, 0, 10, {}, false, false).values.empty());
  EXPECT_TRUE(
      ZernikeContourGrid(s, kMaxContourGridSide + 1, 10, 10, {}, false, false).values.empty());
  const ContourGrid tiny = ZernikeContourGrid(s, 1, 1, 1, {}, false, false);
  EXPECT_EQ(tiny.values.size(), 1u);
}

// ---- Contour scale -------------------------------------------------------------------------

TEST(ContourScale, ManualRangeAutoAndDegenerateSpans) {
  struct Case {
    const char* name;
    double range, lo, hi;
    double expectedLo, expectedHi;
  } cases[] = {
      {"manual range ignores the data", 0.5, -3, 7, -0.25, 0.25},
      {"auto takes the data", 0, -0.2, 0.4, -0.2, 0.4},
      {"flat data widens to one wave", 0, 2.0, 2.0, 1.5, 2.5},
      {"no data", 0, NAN, NAN, -0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ContourScale s = MakeContourScale(c.range, c.lo, c.hi);
    EXPECT_DOUBLE_EQ(s.lo, c.expectedLo);
    EXPECT_DOUBLE_EQ(s.hi, c.expectedHi);
    EXPECT_DOUBLE_EQ(s.k, 300.0 / (c.expectedHi - c.expectedLo));
  }
  const ContourScale fft = FftContourScale(0, 0.04);
  EXPECT_DOUBLE_EQ(fft.lo, -0.1);
  EXPECT_DOUBLE_EQ(fft.hi, 0.1);
  EXPECT_DOUBLE_EQ(FftContourScale(2, 0.04).hi, 1.0);
}

// ---- Fill ----------------------------------------------------------------------------------

TEST(DrawContourMap, FillsRainbowInsideGreyOutsideAndInTheObstructions) {
  ContourMasks masks;
  masks.obstructionRatio = 0.2;
  masks.entryObstruction = {0.6, 0.0, 0.1, 0.1};
  ContourGrid g = ZernikeContourGrid(SurfaceOf({{1, 1.0}}), 100, 50, 50, masks, false, false);
  const ContourScale s = ZernikeContourScale(0, g);
  raster::ArgbImage target(100, 101, kWhite);
  DrawContourMap(target, g, s.k, s.lo, 0, 0, s.hi - s.lo, 0, masks, {false, true});
  const ColourTableArray& table = ColourTable();
  EXPECT_EQ(PixelOf(target, g, 0, 0), kOutsideGrey);
  EXPECT_EQ(PixelOf(target, g, 99, 99), kOutsideGrey);
  EXPECT_EQ(PixelOf(target, g, 50, 50), kObstructionGrey);
  EXPECT_EQ(PixelOf(target, g, 80, 50), kOutsideGrey);  // entry obstruction at x = 0.6
  // x = 0.4: index trunc((0.4 − lo) × k).
  const int index = static_cast<int>((g.values[50 * 100 + 70] - s.lo) * s.k);
  EXPECT_EQ(PixelOf(target, g, 70, 50), table[index]);
  // The fill runs from the low end of the table on the left to the high end on the right.
  EXPECT_EQ(PixelOf(target, g, 0, 50), table[0]);
  EXPECT_EQ(PixelOf(target, g, 99, 50), table[300]);
  // Row 0 lands one pixel below the n-pixel square; row n − 1 on target row 1.
  EXPECT_EQ(target.at(50, 0), kWhite);
}

TEST(DrawContourMap, ValuesBeyondAManualRangeTakeTheEndColours) {
  ContourGrid g = OpenGrid(8, 0.0);
  Cell(g, 3, 3) = -40.0;
  Cell(g, 4, 4) = 40.0;
  Cell(g, 5, 5) = NAN;
  const ContourScale s = MakeContourScale(1.0, 0, 0);
  raster::ArgbImage target(8, 9, kWhite);
  DrawContourMap(target, g, s.k, s.lo, 0, 0, 1.0, 1.0, {}, {false, true});
  EXPECT_EQ(PixelOf(target, g, 3, 3), ColourTable()[0]);
  EXPECT_EQ(PixelOf(target, g, 4, 4), ColourTable()[300]);
  EXPECT_EQ(PixelOf(target, g, 5, 5), ColourTable()[0]);
  EXPECT_EQ(PixelOf(target, g, 2, 2), ColourTable()[150]);
}

TEST(DrawContourMap, OffsetsAndClipping) {
  ContourGrid g = OpenGrid(10, 0.0);
  const ContourScale s = MakeContourScale(1.0, 0, 0);
  // A target smaller than the map at an offset partly off it: no write outside.
  raster::ArgbImage target(6, 6, kWhite);
  DrawContourMap(target, g, s.k, s.lo, -3, -4, 1.0, 1.0, {}, {false, true});
  EXPECT_EQ(target.at(0, 0), ColourTable()[150]);
  EXPECT_EQ(target.at(5, 5), ColourTable()[150]);
  raster::ArgbImage shifted(20, 20, kWhite);
  DrawContourMap(shifted, g, s.k, s.lo, 5, 7, 1.0, 1.0, {}, {false, true});
  EXPECT_EQ(shifted.at(5, 8), ColourTable()[150]);    // row n − 1
  EXPECT_EQ(shifted.at(14, 17), ColourTable()[150]);  // row 0
  EXPECT_EQ(shifted.at(5, 7), kWhite);
  EXPECT_EQ(shifted.at(4, 8), kWhite);
}

// ---- Contour levels ------------------------------------------------------------------------

// The levels along a linear ramp: the ramp runs along the columns (or rows) as
// a + slope × index, so the level at height H crosses at index (H − a) / slope. Cells
// within one index of the crossing carry it; cells farther from every level carry none.
TEST(DrawContourMap, LevelsSitWhereTheScaleSays) {
  struct Case {
    const char* name;
    double colourRange;  // 0 = Auto
    double a, slope;     // ramp
    double lo, dataRange;
    bool alongRows;
    // Expected height of level m, from the rule for the mode.
    double (*levelHeight)(int m);
  } cases[] = {
      {"manual range r = 0.8: −r/2 + m r/10", 0.8, -0.4, 0.01, -0.4, 0.8, false,
       [](int m) { return -0.4 + m * 0.08; }},
      {"manual range along the rows", 0.8, -0.4, 0.01, -0.4, 0.8, true,
       [](int m) { return -0.4 + m * 0.08; }},
      {"auto: lo + m (hi − lo) / 11", 0, 1.0, 0.01, 1.0, 1.2, false,
       [](int m) { return 1.0 + m * 1.2 / 11; }},
  };
  const int n = 121;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContourGrid g = OpenGrid(n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        Cell(g, i, j) = c.a + c.slope * (c.alongRows ? j : i);
    raster::ArgbImage target(n, n + 1, kWhite);
    const double w = DrawContourMap(target, g, 300.0 / c.dataRange, c.lo, 0, 0, c.dataRange,
                                    c.colourRange, {}, {true, false});
    EXPECT_NEAR(w, c.levelHeight(1) - c.levelHeight(0), 1e-12);
    std::vector<double> crossing(kContourLevelCount + 1);
    for (int m = 1; m <= kContourLevelCount; ++m)
      crossing[m] = (c.levelHeight(m) - c.a) / c.slope;
    // Walk the middle line across the ramp.
    for (int t = 2; t < n - 1; ++t) {
      const raster::Argb pixel =
          c.alongRows ? PixelOf(target, g, n / 2, t) : PixelOf(target, g, t, n / 2);
      int near = 0;
      bool ambiguous = false;
      for (int m = 1; m <= kContourLevelCount; ++m) {
        const double d = std::abs(t - crossing[m]);
        if (d < 0.999) near = m;
        if (d >= 0.999 && d <= 1.001) ambiguous = true;
      }
      if (ambiguous && near == 0) continue;
      SCOPED_TRACE("index " + std::to_string(t));
      EXPECT_EQ(LevelOf(pixel), near);
    }
  }
}

TEST(DrawContourMap, TenthLevelReachesTheTopOnlyWithAManualRange) {
  // A ramp from lo to hi across the grid: with a manual range the tenth level lies at hi
  // (the last columns), in Auto it stops at lo + 10/11 (hi − lo).
  const int n = 121;
  ContourGrid g = OpenGrid(n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      Cell(g, i, j) = -0.5 + i / 120.0;
  const auto lastLineColumn = [&](double colourRange) {
    raster::ArgbImage target(n, n + 1, kWhite);
    DrawContourMap(target, g, 300.0, -0.5, 0, 0, 1.0, colourRange, {}, {true, false});
    int last = -1;
    for (int i = 0; i < n; ++i)
      if (LevelOf(PixelOf(target, g, i, n / 2)) == 10) last = i;
    return last;
  };
  EXPECT_GE(lastLineColumn(1.0), 118);                     // manual: at hi (column 120, clipped)
  EXPECT_NEAR(lastLineColumn(0.0), 120.0 * 10 / 11, 1.5);  // auto: well below hi
}

TEST(DrawContourMap, NoLinePixelOnTheOutermostRowsAndColumns) {
  // Steps of 0.6 w between neighbours: every cell that may carry a line carries one.
  const int n = 41;
  ContourGrid g = OpenGrid(n);
  const double w = 1.0 / 11;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      Cell(g, i, j) = 0.6 * w * ((i + j) % 16);
  raster::ArgbImage target(n, n + 1, kWhite);
  DrawContourMap(target, g, 300.0, 0.0, 0, 0, 1.0, 0, {}, {true, false});
  for (int t = 0; t < n; ++t) {
    SCOPED_TRACE("index " + std::to_string(t));
    for (const int border : {0, 1, n - 1}) {
      EXPECT_EQ(PixelOf(target, g, border, t), kWhite) << "column " << border;
      EXPECT_EQ(PixelOf(target, g, t, border), kWhite) << "row " << border;
    }
  }
  // The rule is not vacuous: the centre line is drawn from index 2 to n − 2.
  EXPECT_NE(LevelOf(PixelOf(target, g, 2, n / 2)), 0);
  EXPECT_NE(LevelOf(PixelOf(target, g, n / 2, 2)), 0);
  EXPECT_NE(LevelOf(PixelOf(target, g, n / 2, n - 2)), 0);
}

TEST(DrawContourMap, LinesStayInsideTheCircleAndOutOfTheEntryObstruction) {
  const int n = 41;
  ContourGrid g = OpenGrid(n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      Cell(g, i, j) = 0.6 / 11 * ((i + j) % 16);
  ContourMasks masks;
  // Radii are huge, so this ellipse covers the cells around the centre: a circle of ~8 cells.
  masks.entryObstruction = {0, 0, 8.0 / g.radiusX, 8.0 / g.radiusY};
  raster::ArgbImage target(n, n + 1, kWhite);
  DrawContourMap(target, g, 300.0, 0.0, 0, 0, 1.0, 0, masks, {true, false});
  EXPECT_EQ(PixelOf(target, g, 3, 3), kWhite);          // corner: farther than c from the centre
  EXPECT_EQ(PixelOf(target, g, 20, 20), kOutsideGrey);  // inside the entry obstruction
  EXPECT_NE(LevelOf(PixelOf(target, g, 20, 5)), 0);
}

TEST(DrawContourMap, ANeighbourExactlyAtALevelStillDrawsTheLine) {
  // lo = 0, w = 1: levels at 1 … 10. A field of 2.5 with one cell at `value`: its right-hand
  // neighbour sees (3 − value) × (3 − 2.5) for level 3.
  struct Case {
    const char* name;
    double value;
    int expectedLevel;
  } cases[] = {
      {"exactly at level 3", 3.0, 3},
      {"just above level 3", 3.001, 3},
      {"just below level 3", 2.999, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContourGrid g = OpenGrid(21, 2.5);
    Cell(g, 9, 10) = c.value;
    raster::ArgbImage target(21, 22, kWhite);
    DrawContourMap(target, g, 300.0 / 11, 0.0, 0, 0, 11.0, 0, {}, {true, false});
    EXPECT_EQ(LevelOf(PixelOf(target, g, 10, 10)), c.expectedLevel);  // right neighbour
    EXPECT_EQ(LevelOf(PixelOf(target, g, 8, 10)), c.expectedLevel);   // left neighbour
    EXPECT_EQ(LevelOf(PixelOf(target, g, 9, 11)), c.expectedLevel);   // above
    EXPECT_EQ(LevelOf(PixelOf(target, g, 9, 10)), 0);                 // the cell itself
    EXPECT_EQ(LevelOf(PixelOf(target, g, 12, 10)), 0);
  }
}

TEST(DrawContourMap, TogglesAndDegenerateIntervals) {
  ContourGrid g = OpenGrid(21);
  for (int j = 0; j < 21; ++j)
    for (int i = 0; i < 21; ++i)
      Cell(g, i, j) = i / 20.0;
  struct Case {
    const char* name;
    ContourDrawOptions options;
    double dataRange;
    bool expectFill, expectLines;
  } cases[] = {
      {"fill and lines", {false, false}, 1.0, true, true},
      {"lines only", {true, false}, 1.0, false, true},
      {"lines hidden", {false, true}, 1.0, true, false},
      {"zero range draws no lines", {false, false}, 0.0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    raster::ArgbImage target(21, 22, kWhite);
    const double w = DrawContourMap(target, g, 300.0, 0.0, 0, 0, c.dataRange, 0, {}, c.options);
    int lines = 0, fill = 0;
    for (const raster::Argb p : target.pixels) {
      if (LevelOf(p) != 0)
        ++lines;
      else if (p != kWhite)
        ++fill;
    }
    EXPECT_EQ(lines > 0, c.expectLines);
    EXPECT_EQ(fill > 0, c.expectFill);
    EXPECT_EQ(w > 0, c.expectLines);
  }
}

// ---- FFT image -----------------------------------------------------------------------------

class FftContourImageTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 41;
  FftContourImageTest() : values(kSide * kSide, 0.0) {
    // x tilt of 0.2 waves across the mirror, 0 (no data) outside it.
    for (int r = 0; r < kSide; ++r)
      for (int q = 0; q < kSide; ++q) {
        const double x = (q + 0.5 - 20.5) / 20, y = (r + 0.5 - 20.5) / 20;
        if (x * x + y * y < 1) values[r * kSide + q] = 0.2 * x;
      }
    input.width = input.height = kSide;
    input.outline = {20.5, 20.5, 20, 20};
    input.lambdaScale = 1;
  }
  FftContourInput Input() {
    input.values = values;
    return input;
  }
  std::vector<double> values;
  FftContourInput input;
};

TEST_F(FftContourImageTest, MaskedCellsTakeTheTenthOfTheScaleAndTheScaleFollowsTheRms) {
  const FftContourResult r = FftContourImage(Input());
  ASSERT_EQ(r.image.width, kSide);
  ASSERT_EQ(r.image.height, kSide);
  ASSERT_GT(r.gridRms, 0);
  EXPECT_DOUBLE_EQ(r.scale.hi, 2.5 * r.gridRms);
  EXPECT_DOUBLE_EQ(r.scale.lo, -2.5 * r.gridRms);
  // 0.2 x over a disc: the RMS of x over the unit disc is 1/2.
  EXPECT_NEAR(r.gridRms, 0.1, 0.005);
  // lo + 0.1 (hi − lo) gives intensity trunc(25.5) = 25.
  EXPECT_EQ(r.image.at(0, 0), ColourisePixel(25, true, Banding::kNone));
  // Inside, the fixed range lo … hi: the centre column sits mid-scale.
  const int centre =
      static_cast<int>((values[20 * kSide + 20] - r.scale.lo) * 255 / (r.scale.hi - r.scale.lo));
  EXPECT_EQ(r.image.at(20, 20), ColourisePixel(centre, true, Banding::kNone));
}

TEST_F(FftContourImageTest, ManualRangeAndMirror) {
  input.colourRange = 1.0;
  const FftContourResult plain = FftContourImage(Input());
  EXPECT_DOUBLE_EQ(plain.scale.lo, -0.5);
  EXPECT_DOUBLE_EQ(plain.scale.hi, 0.5);
  input.mirror = true;
  const FftContourResult mirrored = FftContourImage(Input());
  for (int q = 0; q < kSide; ++q)
    EXPECT_EQ(mirrored.image.at(q, 20), plain.image.at(kSide - 1 - q, 20)) << q;
}

TEST_F(FftContourImageTest, EdgeMarginMasksAndDrawsTheShrunkOutline) {
  input.edgeIgnoreOutside = 4;
  const FftContourResult r = FftContourImage(Input());
  const raster::Argb masked = ColourisePixel(25, true, Banding::kNone);
  // x = 18.5 cells from the centre: inside the mirror, outside the shrunk outline.
  EXPECT_EQ(r.image.at(39, 20), masked);
  // The circle of radius 16 about (20.5, 20.5) crosses the middle row near column 4.
  bool black = false;
  for (int q = 3; q <= 5; ++q)
    black = black || r.image.at(q, 20) == kBlack;
  EXPECT_TRUE(black);
  // No margin: no circle at all.
  input.edgeIgnoreOutside = 0;
  const FftContourResult none = FftContourImage(Input());
  for (const raster::Argb p : none.image.pixels)
    ASSERT_NE(p, kBlack);
}

TEST_F(FftContourImageTest, CentreCircleAndObstruction) {
  input.obstruction = {20.5, 20.5, 5, 5};
  input.centreCircleRadius = 5;
  const FftContourResult r = FftContourImage(Input());
  const raster::Argb masked = ColourisePixel(25, true, Banding::kNone);
  EXPECT_EQ(r.image.at(20, 21), masked);  // inside the obstruction
  bool black = false;
  for (int q = 13; q <= 17; ++q)
    black = black || r.image.at(q, 20) == kBlack;
  EXPECT_TRUE(black);
  EXPECT_NE(r.image.at(10, 20), kBlack);
}

TEST(FftCentreCircleRadius, IgnoreRadiusOrTheScaledObstruction) {
  EXPECT_EQ(FftCentreCircleRadius(0, 200, 0, 200), 0);
  EXPECT_EQ(FftCentreCircleRadius(7, 200, 0, 200), 7);
  EXPECT_EQ(FftCentreCircleRadius(7, 200, 50, 200), 25);  // 200 × 50 / 400
  EXPECT_EQ(FftCentreCircleRadius(30, 200, 50, 200), 30);
  EXPECT_EQ(FftCentreCircleRadius(0, 200, 50, 0), 0);
}

TEST(FftContourImage, UnusableGridsGiveAnEmptyImage) {
  const std::vector<double> few(10, 1.0);
  FftContourInput in;
  in.values = few;
  in.width = 4;
  in.height = 4;
  EXPECT_TRUE(FftContourImage(in).image.empty());
  in.width = 0;
  EXPECT_TRUE(FftContourImage(in).image.empty());
  // A grid without any data still draws (all masked) on a finite scale.
  const std::vector<double> zeros(16, 0.0);
  in.values = zeros;
  in.width = in.height = 4;
  in.outline = {2, 2, 2, 2};
  const FftContourResult r = FftContourImage(in);
  EXPECT_EQ(r.image.width, 4);
  EXPECT_TRUE(std::isfinite(r.scale.lo) && std::isfinite(r.scale.hi));
}

TEST(PupilObstruction, PlacesTheEntryObstructionInPupilUnits) {
  const PupilEllipse e = PupilObstruction({100, 100, 50, 40}, {110, 90, 10, 8});
  EXPECT_DOUBLE_EQ(e.cx, 0.2);
  EXPECT_DOUBLE_EQ(e.cy, 0.25);  // 10 pixels up
  EXPECT_DOUBLE_EQ(e.rx, 0.2);
  EXPECT_DOUBLE_EQ(e.ry, 0.2);
  EXPECT_TRUE(e.Contains(0.2, 0.25));
  EXPECT_FALSE(e.Contains(0.4, 0.25));  // on the ellipse
  EXPECT_TRUE(PupilObstruction({100, 100, 50, 40}, {}).IsEmpty());
  EXPECT_FALSE(PupilEllipse{}.Contains(0, 0));
}

}  // namespace
}  // namespace qm::display
