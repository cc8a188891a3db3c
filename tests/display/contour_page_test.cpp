/*
 * Checks the contour page from its texts and sizes up to finished pixels. Clicks on the map become
 * two points, the points become grid samples and the samples become a chart, with each stage
 * tested alone. The rendering tests build a 550-pixel bitmap that holds a 400-pixel map, a colour
 * bar and its labels, then place it on a page and compare single pixels. The map starts 20 rows
 * down the view, which is why many expected positions differ by 20. Helpers judge pixels by
 * nearest table colour or by darkness where scaling or text smoothing rules out exact colours.
 */
#include "display/contour_page.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/colour_table.h"
#include "raster/painter_canvas.h"

namespace qm::display {
namespace {

constexpr raster::Argb kWhite = 0xFFFFFFFF;

// Terms left out of the list stay 0 and every term is enabled, so the surface is the sum of the
// listed ones. A repeated index keeps its last value.
optics::ZernikeSurface SurfaceOf(std::initializer_list<std::pair<int, double>> terms) {
  optics::ZernikeCoefficients c{};
  for (const auto& [k, v] : terms)
    c[k] = v;
  optics::ZernikeTermFlags enabled;
  enabled.fill(true);
  return optics::ZernikeSurface(c, enabled, optics::NullRules{});
}

// Sum of the absolute channel differences, from 0 to 765. Alpha is ignored.
int Distance(raster::Argb a, raster::Argb b) {
  return std::abs(raster::RedOf(a) - raster::RedOf(b)) +
         std::abs(raster::GreenOf(a) - raster::GreenOf(b)) +
         std::abs(raster::BlueOf(a) - raster::BlueOf(b));
}

// The index of the colour-table entry nearest to a pixel (the page is scaled smoothly).
int NearestTableIndex(raster::Argb pixel) {
  int best = 0;
  // The strict comparison keeps the lowest index when several entries are equally near.
  for (int i = 0; i < kColourTableSize; ++i)
    if (Distance(ColourTable()[i], pixel) < Distance(ColourTable()[best], pixel)) best = i;
  return best;
}

// Accepts a total difference of up to 12 over the three channels, which leaves room for smooth
// scaling. Entry 0 is black, so a black pixel passes too.
bool IsRainbow(raster::Argb pixel) {
  return Distance(ColourTable()[NearestTableIndex(pixel)], pixel) <= 12;
}

// Counts pixels with all three channels below 100, as a sign that text was drawn. The rectangle
// excludes x1 and y1 and may reach past the image, since pixels outside it are skipped.
int DarkPixels(const raster::ArgbImage& image, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (image.contains(x, y) && raster::RedOf(image.at(x, y)) < 100 &&
          raster::GreenOf(image.at(x, y)) < 100 && raster::BlueOf(image.at(x, y)) < 100)
        ++count;
  return count;
}

// ---- Texts ----------------------------------------------------------------------------------

TEST(ColourBarLabels, StartAtZeroAndRiseByATwelfthOfTheRange) {
  struct Case {
    const char* name;
    // Label j reads (hi − lo) × j / 12 × lambdaScale, so lo matters only through the range. In
    // waves the reciprocal follows: 1.2 × 6 / 12 × 1.1 = 0.660, and 1 / 0.660 gives 1/1.5. In
    // nanometres the scaled waves are multiplied by 550: 0.1 × 632.8 / 550 × 550 = 63.280. Label 0
    // carries neither fraction nor unit.
    double lo, hi, lambdaScale;
    bool waves;
    int j;
    const char* expected;
  } cases[] = {
      {"bottom label", -0.3, 0.9, 1.0, true, 0, "0.000"},
      {"first step in waves", -0.3, 0.9, 1.0, true, 1, "0.100 1/10.0"},
      {"independent of lo", 5.0, 6.2, 1.0, true, 1, "0.100 1/10.0"},
      {"top label", -0.3, 0.9, 1.0, true, 12, "1.200 1/0.8"},
      {"scaled to 550 nm", 0.0, 1.2, 1.1, true, 6, "0.660 1/1.5"},
      {"nanometres at 632.8 nm", 0.0, 1.2, 632.8 / 550.0, false, 1, "63.280 nm"},
      {"bottom label in nanometres", 0.0, 1.2, 632.8 / 550.0, false, 0, "0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> labels = ColourBarLabels(c.lo, c.hi, c.lambdaScale, c.waves);
    // Must be fatal, because the next line indexes the vector.
    ASSERT_EQ(labels.size(), 13u);
    EXPECT_EQ(labels[c.j], c.expected);
  }
}

TEST(ColourBarLabels, UseThePointWhateverTheLocale) {
  // Copied into a string, because a later setlocale call may overwrite the buffer behind the
  // returned pointer.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
  const std::vector<std::string> labels = ColourBarLabels(0, 1.2, 1.0, true);
  // The temporary vector lives until the end of this statement, long enough for the call to read
  // it. value_or turns a missing readout into a plain mismatch below instead of an exception that
  // would leave the German locale set.
  const std::string readout =
      ContourHoverText(0, 20, 10, {std::vector<double>{0.5}, 1, 1}, false).value_or("");
  // Restored before the checks, so that neither their output nor later tests run under the changed
  // locale.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(labels[1], "0.100 1/10.0");
  EXPECT_EQ(readout, "Point 0,0  Error in Waves:  0.500");
}

TEST(ContourTexts, HeadlineAndCaptions) {
  // The first argument decides whether the unit and the wavelength are named. The numbers are the
  // same either way.
  EXPECT_EQ(ContourHeadline(true, 0.0512, 0.9, -1.02),
            " Wavefront error in Waves at 550nm   RMS: 0.051 Strehl: 0.900 CC:-1.020");
  EXPECT_EQ(ContourHeadline(false, 0.0512, 0.9, -1.02),
            " Wavefront error RMS: 0.051 Strehl: 0.900 CC:-1.020");
  const std::string longName(60, 'n');
  EXPECT_EQ(FftMapCaption(longName, 0.95, -0.98),
            std::string(40, 'n') + " Strehl: 0.950 CC:-0.980");
  EXPECT_EQ(FftMapCaption("m1", 0.95, -0.98), "m1 Strehl: 0.950 CC:-0.980");
  // Forty characters, not bytes: "é" is two bytes and is never split.
  std::string accented;
  // 45 characters take 90 bytes, and the 40 that are kept take 80, hence substr(0, 80) below.
  for (int i = 0; i < 45; ++i)
    accented += "\xC3\xA9";
  EXPECT_EQ(FftMapCaption(accented, 0.95, -0.98),
            accented.substr(0, 80) + " Strehl: 0.950 CC:-0.980");

  // The last argument of the caption switches from the plain RMS to the annular PV and RMS. The
  // two RMS values differ here, so a mix-up shows in the text.
  optics::CurrentMetrics m;
  m.strehl = 0.8;
  m.rms = 0.06;
  m.annularPv = 0.3;
  m.annularRms = 0.05;
  EXPECT_EQ(ZernikeTileCaption("set", m, false), "set Strehl: 0.800\nWavefront RMS: 0.060");
  EXPECT_EQ(ZernikeTileCaption("set", m, true),
            "set Strehl: 0.800\nWavefront PV: 0.300 RMS: 0.050");
}

// The headline with the PV of the fitted surface and the robust PV; a Strehl below 0.001
// reads "< 0.001" in the headline and the captions.
TEST(ContourTexts, HeadlinePvAndTinyStrehl) {
  // 0.2345 prints as 0.234 and not 0.235, because the nearest double lies just below the halfway
  // point.
  EXPECT_EQ(ContourHeadline(true, 0.0512, 0.9, -1.02, 0.2345, 0.3),
            " Wavefront error in Waves at 550nm   RMS: 0.051 Strehl: 0.900 CC:-1.020 PVz: 0.234 "
            "PVr: 0.300");
  // The "<" takes the place of the space after the colon, so "Strehl:< 0.001" is the intended
  // spacing.
  EXPECT_EQ(ContourHeadline(false, 2.5, 1.5e-22, -1.02, 7.25, 8),
            " Wavefront error RMS: 2.500 Strehl:< 0.001 CC:-1.020 PVz: 7.250 PVr: 8.000");
  EXPECT_EQ(FftMapCaption("m1", 1e-9, -0.98), "m1 Strehl:< 0.001 CC:-0.980");
  optics::CurrentMetrics m;
  m.strehl = 1e-5;
  m.rms = 3;
  EXPECT_EQ(ZernikeTileCaption("set", m, false), "set Strehl:< 0.001\nWavefront RMS: 3.000");
}

// ---- Geometry -------------------------------------------------------------------------------

TEST(ContourTileLayout, GrowsColumnsAndRowsAlternately) {
  // A column is added first, then a row, whenever the count outgrows the cells: 4 maps fill 2 × 2,
  // 5 need 3 × 2 and 7 need 3 × 3. No maps at all still give one cell, which keeps a division by
  // columns or rows defined.
  struct Case {
    int count, columns, rows;
  } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1}, {3, 2, 2},  {4, 2, 2},  {5, 3, 2},
               {6, 3, 2}, {7, 3, 3}, {9, 3, 3}, {10, 4, 3}, {12, 4, 3}, {13, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const TileLayout layout = ContourTileLayout(c.count);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
  }
  // The side is the smaller of width / columns and height / rows, rounded down: min(300, 200) =
  // 200, and in the next line min(166.7, 450) gives 166.
  EXPECT_EQ(ContourTileSide(900, 400, {3, 2}), 200);
  EXPECT_EQ(ContourTileSide(500, 900, {3, 2}), 166);
}

TEST(ContourPageGeometry, CellBitmapAndMapSides) {
  // The cell takes half the view width, since the section chart sits to the right of the map, but
  // never more than the height: min(500, 700) = 500 and min(500, 300) = 300.
  EXPECT_EQ(ContourCellSide(1000, 700), 500);
  EXPECT_EQ(ContourCellSide(1000, 300), 300);
  // The bitmap is 100 pixels wider than the cell. At a cell of 450 it has its built size of 550,
  // so the map keeps its full 400 pixels.
  EXPECT_EQ(ContourBitmapSide(450), 550);
  EXPECT_DOUBLE_EQ(ContourMapSide(450), 400);
  // 1 cm and 1 inch of a 200 mm mirror drawn 400 pixels wide.
  EXPECT_DOUBLE_EQ(ContourRulerPixelsPerUnit(400, 200, ContourRuler::kMetric), 20);
  // 400 pixels over 200 mm are 2 per millimetre, times 25.4. An unknown diameter of 0 gives 0
  // below instead of a division by zero.
  EXPECT_NEAR(ContourRulerPixelsPerUnit(400, 200, ContourRuler::kInch), 50.8, 1e-9);
  EXPECT_EQ(ContourRulerPixelsPerUnit(400, 0, ContourRuler::kMetric), 0);
  EXPECT_EQ(ContourRulerPixelsPerUnit(400, 200, ContourRuler::kNone), 0);
}

// ---- Cross-section --------------------------------------------------------------------------

TEST(ContourSection, TwoClicksMakeALineAndAThirdStartsANewOne) {
  ContourSection section;
  const double side = 400;
  // Press takes view coordinates and stores map coordinates: the 20 rows above the map come off y,
  // so (10, 120) is kept as (10, 100).
  EXPECT_EQ(section.Press(10, 120, side), ContourSection::Click::kFirst);
  EXPECT_EQ(section.Press(300, 220, side), ContourSection::Click::kSecond);
  ASSERT_TRUE(section.complete());
  EXPECT_EQ(section.points()[0], (image::IntPoint{10, 100}));
  EXPECT_EQ(section.points()[1], (image::IntPoint{300, 200}));
  // Clicks off the map change nothing.
  EXPECT_EQ(section.Press(50, 19, side), ContourSection::Click::kIgnored);
  // Map coordinates run from 0 to side − 1 on both axes. Each of these clicks misses by one pixel:
  // y = 19 and y = 420 become −1 and 400 in the map.
  EXPECT_EQ(section.Press(-1, 100, side), ContourSection::Click::kIgnored);
  EXPECT_EQ(section.Press(400, 100, side), ContourSection::Click::kIgnored);
  EXPECT_EQ(section.Press(100, 420, side), ContourSection::Click::kIgnored);
  EXPECT_TRUE(section.complete());
  // The third click discards the line and starts a new one at the clicked point.
  EXPECT_EQ(section.Press(50, 70, side), ContourSection::Click::kFirst);
  ASSERT_EQ(section.points().size(), 1u);
  EXPECT_EQ(section.points()[0], (image::IntPoint{50, 50}));
  // The last pixel of the map in both directions is still accepted.
  EXPECT_EQ(section.Press(399, 419, side), ContourSection::Click::kSecond);
  EXPECT_EQ(section.points()[1], (image::IntPoint{399, 399}));
}

class SectionSamplesTest : public ::testing::Test {
 protected:
  // Each value spells out its own cell: 203 is row 2, column 3. A wrong sample therefore shows
  // which cell was read.
  SectionSamplesTest() : values(8 * 6) {
    for (int r = 0; r < 6; ++r)
      for (int q = 0; q < 8; ++q)
        values[r * 8 + q] = q + 100 * r;
  }
  optics::GridView Grid() const { return {values, 8, 6}; }
  std::vector<double> values;
};

TEST_F(SectionSamplesTest, WalksFromTheFirstPointToTheSecond) {
  // Map side 16 pixels: two map pixels per grid column, 16/6 per row.
  struct Case {
    const char* name;
    // Map pixels are scaled to the 8 × 6 grid and rounded down: (15, 6) is column 15 × 8 / 16 =
    // 7.5, so 7, and row 6 × 6 / 16 = 2.25, so 2, which holds 207. Mirroring then turns column q
    // into 7 − q.
    image::IntPoint a, b;
    bool mirror;
    // One sample is taken per cell along the longer grid axis, both ends included. The diagonal
    // spans 7 columns and 5 rows, so it yields 8 samples; at column 4 the row is 4 × 5 / 7 = 2.86,
    // rounded to 3, which gives 304.
    std::vector<double> expected;
  } cases[] = {
      {"left to right", {0, 0}, {15, 0}, false, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"right to left reads backwards", {15, 6}, {4, 6}, false, {207, 206, 205, 204, 203, 202}},
      {"top to bottom", {5, 0}, {5, 15}, false, {2, 102, 202, 302, 402, 502}},
      {"bottom to top", {5, 15}, {5, 0}, false, {502, 402, 302, 202, 102, 2}},
      {"diagonal rounds the short axis",
       {0, 0},
       {15, 15},
       false,
       {0, 101, 102, 203, 304, 405, 406, 507}},
      {"mirrored grid", {0, 0}, {5, 0}, true, {7, 6, 5}},
      {"single point", {3, 3}, {3, 3}, false, {101}},
      {"points beyond the map are held to the grid",
       {-10, 0},
       {40, 0},
       false,
       {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SectionSamples(Grid(), c.a, c.b, 16, c.mirror), c.expected);
  }
  // A map without size has no scale to convert the points with, so there are no samples.
  EXPECT_TRUE(SectionSamples(Grid(), {0, 0}, {5, 5}, 0, false).empty());
  // A map side far below a pixel puts every point beyond the grid: held to its last cell.
  EXPECT_EQ(SectionSamples(Grid(), {1, 1}, {2, 1}, 1e-300, false), (std::vector<double>{507}));
  // Nine columns by six rows would need 54 values and the vector holds 48, so the grid is refused
  // instead of being read past its end.
  EXPECT_TRUE(SectionSamples({values, 9, 6}, {0, 0}, {5, 5}, 16, false).empty());
}

TEST(DrawSectionCross, WhiteArmsOfFivePixels) {
  raster::ArgbImage screen(20, 20, 0xFF000000);
  {
    // The canvas has a block of its own, so that it is gone before the pixels are read.
    raster::PainterCanvas canvas(screen);
    // Smoothing could spread an arm over neighbouring pixels, and the exact comparisons below
    // would fail.
    canvas.SetAntialiasing(false);
    DrawSectionCross(canvas, 10, 10);
  }
  for (int d = -5; d <= 5; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(screen.at(10 + d, 10), kWhite);
    EXPECT_EQ(screen.at(10, 10 + d), kWhite);
  }
  // The arms end at 15 and 5, so 16 and 4 are the first untouched pixels. (11, 11) shows that the
  // cross is not a filled square.
  EXPECT_EQ(screen.at(16, 10), 0xFF000000u);
  EXPECT_EQ(screen.at(10, 4), 0xFF000000u);
  EXPECT_EQ(screen.at(11, 11), 0xFF000000u);
}

TEST(ContourSectionChart, TitleLabelAndNamedTicks) {
  const PlotChart chart = ContourSectionChart({0.1, -0.2, 0.05});
  EXPECT_EQ(chart.title, "Contour Section");
  EXPECT_EQ(chart.yLabel, "Error in Waves");
  ASSERT_EQ(chart.ySeries.size(), 1u);
  EXPECT_EQ(chart.ySeries[0], (std::vector<double>{0.1, -0.2, 0.05}));
  // The ticks are fixed and do not follow the data: the samples stay within ±0.2, yet the ticks
  // reach ±0.5. They lie closer together around zero.
  const std::vector<std::pair<double, std::string>> expected = {
      {-0.5, "-.5"},   {-0.4, "-.4"}, {-0.3, "-.3"}, {-0.2, "-.2"}, {-0.1, "-.1"},
      {-0.05, "-.05"}, {0, "0"},      {0.05, ".05"}, {0.1, ".1"},   {0.2, ".2"},
      {0.3, ".3"},     {0.4, ".4"},   {0.5, ".5"}};
  // Must be fatal, because the loop indexes the chart's ticks by the expected count.
  ASSERT_EQ(chart.namedYTicks.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(chart.namedYTicks[i].value, expected[i].first);
    EXPECT_EQ(chart.namedYTicks[i].label, expected[i].second);
  }
}

TEST(ContourHoverText, ReadsTheDisplayedGridUnderTheMouse) {
  std::vector<double> values(4 * 4, 0.0);
  // Cells (2, 1) and (1, 1) mirror each other in a grid four columns wide, so one mouse position
  // reads a different value with and without the mirror flag.
  values[1 * 4 + 2] = 0.123;
  values[1 * 4 + 1] = -0.5;
  const optics::GridView grid{values, 4, 4};
  // Map side 40: each cell is 10 view pixels; the map starts 20 pixels down.
  EXPECT_EQ(ContourHoverText(25, 35, 40, grid, false), "Point 25,15  Error in Waves:  0.123");
  // Column 25 / 10 = 2 becomes 3 − 2 = 1, while the text keeps the mouse position 25,15. The minus
  // sign fills the space that stands before a positive number, so the digits stay aligned.
  EXPECT_EQ(ContourHoverText(25, 35, 40, grid, true), "Point 25,15  Error in Waves: -0.500");
  EXPECT_EQ(ContourHoverText(0, 20, 40, grid, false), "Point 0,0  Error in Waves:  0.000");
  EXPECT_EQ(ContourHoverText(39, 59, 40, grid, false), "Point 39,39  Error in Waves:  0.000");
  EXPECT_FALSE(ContourHoverText(25, 19, 40, grid, false));
  EXPECT_FALSE(ContourHoverText(40, 30, 40, grid, false));
  EXPECT_FALSE(ContourHoverText(-1, 30, 40, grid, false));
  EXPECT_FALSE(ContourHoverText(10, 60, 40, grid, false));
  // The position is valid, but a 5 × 4 grid needs 20 values and only 16 exist, so there is no
  // readout.
  EXPECT_FALSE(ContourHoverText(10, 30, 40, {values, 5, 4}, false));
}

// ---- Rendering ------------------------------------------------------------------------------

// Text needs the font database of a QGuiApplication (offscreen platform in the tests).
class ContourPageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one application object per process, so an existing one is reused.
    if (!QGuiApplication::instance()) {
      // The application keeps referring to argc and argv, so they must live as long as it does.
      // All of them are static for that reason.
      static int argc = 1;
      static char name[] = "qm_display_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
  }

  // A 400-cell grid with radii of 200 fills the map from edge to edge. The masks are passed twice:
  // the grid leaves masked cells out of the lowest and highest value, and the bitmap paints them
  // grey. Range 0 selects the automatic scale.
  static ZernikeMapBitmap AstigmaticMap(const ContourMasks& masks = {}) {
    const ContourGrid grid =
        ZernikeContourGrid(SurfaceOf({{4, 0.3}, {8, 0.1}}), 400, 200, 200, masks, false, false);
    return BuildZernikeMapBitmap(grid, ZernikeContourScale(0, grid), 0, masks, {}, 1.0, true);
  }
};

TEST_F(ContourPageTest, PageTextIsASerifFamily) {
  const std::string family = ContourFontFamily();
  // Which family is found depends on the fonts installed, so any of these is accepted.
  EXPECT_TRUE(family == "Times New Roman" || family == "Liberation Serif" ||
              family == "DejaVu Serif" || family == "serif")
      << family;
}

TEST_F(ContourPageTest, MapBitmapHasRainbowInsideGreyOutsideLinesAndTheColourBar) {
  const ZernikeMapBitmap map = AstigmaticMap();
  ASSERT_EQ(map.image.width, 550);
  ASSERT_EQ(map.image.height, 550);
  EXPECT_GT(map.interval, 0);
  // Rainbow inside the mirror (rows 1 … 400 hold the map), grey outside it.
  int rainbow = 0, lines = 0;
  // The window lies wholly inside the mirror: its far corner is about 141 pixels from the centre,
  // against a radius of 200. It holds 199 × 200 = 39800 pixels, so the limit of 30000 leaves room
  // for the contour lines.
  for (int y = 101; y < 300; ++y)
    for (int x = 100; x < 300; ++x) {
      const raster::Argb p = map.image.at(x, y);
      if (IsRainbow(p)) ++rainbow;
      // Exact comparison works here because this bitmap has not been scaled.
      for (const raster::Argb c : kContourLevelColours)
        lines += p == c;
    }
  EXPECT_GT(rainbow, 30000);
  EXPECT_GT(lines, 100);
  EXPECT_EQ(map.image.at(5, 10), kOutsideGrey);
  EXPECT_EQ(map.image.at(395, 395), kOutsideGrey);
  // The bar: table entries upwards from row 350, black every 25 entries.
  EXPECT_EQ(map.image.at(425, 349), ColourTable()[1]);
  // Row y shows entry 350 − y, here 151. Every 25th entry is black, a twelfth of the 300, so the
  // marks match the steps of the labels: row 325 is entry 25 and row 50 is entry 300.
  EXPECT_EQ(map.image.at(425, 199), ColourTable()[151]);
  EXPECT_EQ(map.image.at(410, 325), 0xFF000000u);
  EXPECT_EQ(map.image.at(425, 50), 0xFF000000u);
  // Labels right of the bar, white beyond the mirror elsewhere.
  EXPECT_GT(DarkPixels(map.image, 442, 340, 550, 360), 10);
  EXPECT_EQ(map.image.at(500, 500), kWhite);
}

TEST_F(ContourPageTest, ObstructionsAreGreyOnTheMap) {
  ContourMasks masks;
  masks.obstructionRatio = 0.2;
  masks.entryObstruction = {0.6, 0.0, 0.1, 0.1};
  const ZernikeMapBitmap map = AstigmaticMap(masks);
  EXPECT_EQ(map.image.at(200, 200), kObstructionGrey);
  // Pupil x = 0.6 lies at 200 + 0.6 × 200 = 320. The entry obstruction takes the grey of the
  // outside, not that of the central obstruction.
  EXPECT_EQ(map.image.at(320, 200), kOutsideGrey);
}

TEST_F(ContourPageTest, PageScalesTheMapUnderTheHeadline) {
  const ZernikeMapBitmap map = AstigmaticMap();
  ContourPageInput in;
  in.width = 900;
  in.height = 450;  // b = 450, bitmap 550, mirror 400: no scaling
  in.headline = ContourHeadline(true, 0.05, 0.9, -1);
  const raster::ArgbImage page = RenderContourPage(map.image, in);
  ASSERT_EQ(page.width, 900);
  ASSERT_EQ(page.height, 450);
  EXPECT_GT(DarkPixels(page, 0, 0, 400, 18), 50);  // the headline
  EXPECT_TRUE(IsRainbow(page.at(250, 150)));       // map at (0, 20)
  // Without scaling the page is an exact copy of the bitmap, moved down by 20 rows.
  EXPECT_EQ(page.at(250, 150), map.image.at(250, 130));
  EXPECT_EQ(page.at(5, 30), kOutsideGrey);
  EXPECT_EQ(page.at(800, 300), kWhite);
  EXPECT_TRUE(RenderContourPage(map.image, {}).empty());
  // A narrower cell (a page with four columns) shrinks the bitmap to b + 100.
  in.cell = 300;
  const raster::ArgbImage narrow = RenderContourPage(map.image, in);
  // A cell of 300 shrinks the bitmap to 400 pixels, so x = 420 lies beyond it. At full size this
  // pixel would belong to the colour bar.
  EXPECT_EQ(narrow.at(420, 300), kWhite);
  EXPECT_TRUE(IsRainbow(narrow.at(150, 170)));  // the mirror's centre (D / 2, D / 2 + 20)
  EXPECT_EQ(narrow.at(5, 30), kOutsideGrey);
  in.cell = -1;
  // A view size beyond any screen is refused instead of allocated.
  in.width = 100000;
  EXPECT_TRUE(RenderContourPage(map.image, in).empty());
  EXPECT_TRUE(RenderFftTiles(100000, 100000, {{raster::ArgbImage(2, 2), "w"}}).empty());
}

TEST_F(ContourPageTest, RulerSectionAndChart) {
  const ZernikeMapBitmap map = AstigmaticMap();
  ContourPageInput in;
  in.width = 900;
  in.height = 450;
  in.ruler = ContourRuler::kMetric;
  in.diameterMm = 200;  // 20 pixels per centimetre
  in.rulerColour = 0xFFFF0000;
  // Both points are map coordinates, so the line appears 20 rows lower on the page.
  in.section = ContourSectionPlot{{50, 350}, {350, 350}, {0.1, 0.2, -0.1, 0.0}};
  const raster::ArgbImage page = RenderContourPage(map.image, in);
  // Long ruler ticks at the centre (200, 220) ± 20 k, 10 pixels above and below.
  for (const int x : {200, 220, 240, 160}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(page.at(x, 212), 0xFFFF0000u);
  }
  // The section line: translucent black over the map at y = 350 + 20.
  const raster::Argb under = map.image.at(83, 350);  // between two ruler circles
  // Column 83, row 350 is 117 left of and 150 below the centre, a distance of about 190. That is
  // inside the mirror and midway between the ruler circles at 180 and 200, so only the section
  // line can darken it.
  const raster::Argb over = page.at(83, 370);
  EXPECT_LT(raster::RedOf(over) + raster::GreenOf(over) + raster::BlueOf(over),
            raster::RedOf(under) + raster::GreenOf(under) + raster::BlueOf(under));
  // Opaque black would leave the green channel at 0.
  EXPECT_GT(raster::GreenOf(over), 0);  // not opaque
  // The chart's blue-grey background right of the map bitmap and the bar labels.
  EXPECT_EQ(page.at(890, 440), PlotChart::kBackgroundRgb | 0xFF000000u);
  EXPECT_EQ(page.at(640, 10), kWhite);
}

TEST_F(ContourPageTest, FftMapBitmapHasThePictureAndACaptionBox) {
  // One uniform colour survives the scaling from 100 to 400 pixels unchanged, so exact comparisons
  // remain possible.
  raster::ArgbImage picture(100, 100, ColourTable()[200]);
  const raster::ArgbImage bitmap = BuildFftMapBitmap(picture, FftMapCaption("mirror.wft", 0.9, -1),
                                                     MakeContourScale(0, -1, 1), 1.0, true);
  ASSERT_EQ(bitmap.width, 550);
  EXPECT_EQ(bitmap.at(200, 300), ColourTable()[200]);
  EXPECT_EQ(bitmap.at(405, 405), kWhite);
  // The translucent grey box lightens the picture behind the caption; text is dark.
  const raster::Argb boxed = bitmap.at(11, 16);
  // Entry 200 has a red of 231, so this pixel must stay above 191. It lies in the box but clear of
  // the dark letters.
  EXPECT_GT(raster::RedOf(boxed), raster::RedOf(ColourTable()[200]) - 40);
  EXPECT_NE(boxed, ColourTable()[200]);
  EXPECT_GT(DarkPixels(bitmap, 10, 15, 200, 30), 20);
  EXPECT_EQ(bitmap.at(425, 199), ColourTable()[151]);
}

TEST_F(ContourPageTest, FiveWavefrontsTileThreeByTwo) {
  std::vector<FftTile> tiles;
  for (int i = 0; i < 5; ++i)
    tiles.push_back({raster::ArgbImage(50, 50, ColourTable()[20 + 60 * i]), "w"});
  const raster::ArgbImage page = RenderFftTiles(600, 400, tiles);
  ASSERT_EQ(page.width, 600);
  // b = min(600 / 3, 400 / 2) = 200; map i in cell (i mod 3, i / 3).
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Each map has its own table colour, so a swapped cell fails. The sample sits in the lower
    // half of the cell, away from the caption at the top.
    EXPECT_EQ(page.at(200 * (i % 3) + 100, 200 * (i / 3) + 150), ColourTable()[20 + 60 * i]);
  }
  EXPECT_EQ(page.at(500, 350), kWhite);             // the sixth cell stays empty
  EXPECT_GT(DarkPixels(page, 210, 0, 230, 12), 0);  // caption of map 1
}

TEST_F(ContourPageTest, ZernikeTilesShareOneColourScale) {
  // X tilt of 1 and of 2 waves: on one scale (lowest −2, range 4) the right edge of the
  // first map sits three quarters up the table, that of the second at its top.
  // The second set has its own obstruction ellipse, off the centre.
  ContourMasks obstructed;
  obstructed.entryObstruction = {0, 0.5, 0.1, 0.1};
  std::vector<ZernikeTile> tiles = {{SurfaceOf({{1, 1.0}}), "a", {}},
                                    {SurfaceOf({{1, 2.0}}), "b", obstructed}};
  // The lines are hidden so that each sampled pixel shows a fill colour, and range 0 selects the
  // automatic scale over both maps.
  const raster::ArgbImage page =
      RenderZernikeTiles(400, 200, tiles, {false, true}, 0, false, false);
  // b = 200, radii 90, the centre cell (100, 100) lands at page row 200 − 100.
  const int edge = 100 + 88;
  // With 300 / 4 = 75 entries per wave, the first map reaches (0.98 + 2) × 75 = 223 and the second
  // (1.96 + 2) × 75 = 297. On a scale of its own the first map would reach 297 as well, which is
  // what this pair of checks rules out.
  EXPECT_NEAR(NearestTableIndex(page.at(edge, 100)), (88.0 / 90 + 2) * 75, 4);
  EXPECT_NEAR(NearestTableIndex(page.at(200 + edge, 100)), (2 * 88.0 / 90 + 2) * 75, 4);
  // Both centres have height 0, which is entry 2 × 75 = 150.
  EXPECT_EQ(NearestTableIndex(page.at(100, 100)), NearestTableIndex(page.at(300, 100)));
  EXPECT_EQ(page.at(3, 195), kOutsideGrey);
  EXPECT_EQ(page.at(300, 55), kOutsideGrey);  // (0, 0.5) of the second map
  // The same pupil point in the first map keeps its colour, because each tile is drawn with its
  // own masks.
  EXPECT_TRUE(IsRainbow(page.at(100, 55)));
}

}  // namespace
}  // namespace qm::display
