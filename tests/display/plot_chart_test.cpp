#include "display/plot_chart.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace qm::display {
namespace {

constexpr raster::Argb kBackground = 0xFFDCDCEB;
constexpr raster::Argb kBlack = 0xFF000000;
constexpr raster::Argb kRed = 0xFFFF0000;
constexpr raster::Argb kGreen = 0xFF00FF00;
constexpr raster::Argb kBlue = 0xFF0000FF;
constexpr raster::Argb kTeal = 0xFF008080;

// Bounding box of the pixels that differ from the background inside a region.
struct Box {
  int left = std::numeric_limits<int>::max();
  int top = std::numeric_limits<int>::max();
  int right = -1;
  int bottom = -1;
  bool empty() const { return right < 0; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

Box InkBox(const raster::ArgbImage& image, int x0, int y0, int x1, int y1) {
  Box box;
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
      if (image.at(x, y) == kBackground) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

int ColourDistance(raster::Argb a, raster::Argb b) {
  return std::abs(raster::RedOf(a) - raster::RedOf(b)) +
         std::abs(raster::GreenOf(a) - raster::GreenOf(b)) +
         std::abs(raster::BlueOf(a) - raster::BlueOf(b));
}

// The colour of antialiased text in a region: the pixel farthest from the background.
raster::Argb InkColour(const raster::ArgbImage& image, int x0, int y0, int x1, int y1) {
  raster::Argb ink = kBackground;
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x)
      if (ColourDistance(image.at(x, y), kBackground) > ColourDistance(ink, kBackground))
        ink = image.at(x, y);
  return ink;
}

// Which of the four pen colours a pixel is nearest to.
raster::Argb NearestPenColour(raster::Argb c) {
  raster::Argb best = kBlack;
  for (raster::Argb pen : {kBlack, kRed, kGreen, kBlue})
    if (ColourDistance(c, pen) < ColourDistance(c, best)) best = pen;
  return best;
}

// Text needs the font database of a QGuiApplication (offscreen platform in the tests).
class PlotChartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QGuiApplication::instance()) {
      static int argc = 1;
      static char name[] = "qm_display_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
  }
};

TEST_F(PlotChartTest, BitmapHasTheRectangleSizeAndTheBackgroundFill) {
  PlotChart chart;
  chart.AddYSeries({0, 1});
  const raster::ArgbImage image = chart.Render(0, 0, 50, 40);
  ASSERT_EQ(image.width, 50);
  ASSERT_EQ(image.height, 40);
  EXPECT_EQ(image.at(49, 39), kBackground);
  EXPECT_EQ(image.at(45, 2), kBackground);

  chart.backgroundAlpha = 10;
  EXPECT_EQ(chart.Render(0, 0, 50, 40).at(49, 39), 0x0ADCDCEBu);
  EXPECT_TRUE(chart.Render(0, 0, 0, 40).empty());
  EXPECT_TRUE(chart.Render(0, 0, 50, -1).empty());
}

TEST_F(PlotChartTest, SeriesAccumulateYButKeepTheXMinimumOfTheLastXSeries) {
  PlotChart chart;
  EXPECT_EQ(chart.xMin, 0.0);
  EXPECT_FALSE(chart.hasX);
  chart.AddXSeries({3, 0, 10});
  EXPECT_EQ(chart.xMin, 0.0);
  EXPECT_EQ(chart.xMax, 10.0);
  chart.AddXSeries({6, 5, 7});
  EXPECT_EQ(chart.xMin, 5.0);   // the first series' minimum 0 no longer counts
  EXPECT_EQ(chart.xMax, 10.0);  // the larger maximum
  EXPECT_TRUE(chart.hasX);

  chart.AddYSeries({2, -1});
  chart.AddYSeries({4, 0});
  EXPECT_EQ(chart.yMin, -1.0);
  EXPECT_EQ(chart.yMax, 4.0);

  chart.AddXYSeries({{20, -3}, {-2, 1}});
  EXPECT_EQ(chart.xSeries.size(), 3u);
  EXPECT_EQ(chart.ySeries.size(), 3u);
  EXPECT_EQ(chart.xSeries[2], (std::vector<double>{20, -2}));
  EXPECT_EQ(chart.ySeries[2], (std::vector<double>{-3, 1}));
  EXPECT_EQ(chart.xMin, -2.0);
  EXPECT_EQ(chart.xMax, 20.0);
  EXPECT_EQ(chart.yMin, -3.0);
}

TEST_F(PlotChartTest, YSeriesAloneArePlottedAgainstThePointIndex) {
  // 10 points spread over W − M = 213 pixels: point j at M + trunc(21.3 j). In pixel mode
  // point j sets the pixel 10 to the right of its position; the last point sets none.
  struct Case {
    const char* name;
    bool yLabel;
    bool namedYTick;
    int margin;
  };
  const Case cases[] = {
      {"no margin", false, false, 0},
      {"y label", true, false, 15},
      {"y label and named y ticks", true, true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotChart chart;
    std::vector<double> ramp;
    for (int j = 0; j < 10; ++j)
      ramp.push_back(j);
    chart.AddYSeries(ramp);
    chart.drawStyle = 1;
    chart.pens[0] = raster::Pen(0xC800FF00);  // translucent green, set exactly
    if (c.yLabel) chart.yLabel = "Y";
    if (c.namedYTick) chart.namedYTicks.push_back({-1000, "far"});
    const int W = c.margin + 213;
    const raster::ArgbImage image = chart.Render(0, 0, W, 100);
    // O = 90, yScale = 10: point j on row 90 − 10 j.
    for (int j = 0; j < 9; ++j) {
      SCOPED_TRACE(j);
      const int x = c.margin + static_cast<int>(21.3 * j) + 10;
      EXPECT_EQ(image.at(x, 90 - 10 * j), 0xC800FF00u);
      EXPECT_EQ(image.at(x - 1, 90 - 10 * j), kBackground);
      EXPECT_EQ(image.at(x + 1, 90 - 10 * j), kBackground);
    }
    EXPECT_EQ(InkBox(image, c.margin + 190, 0, W, 5).empty(), true);  // no pixel for j = 9
  }
}

TEST_F(PlotChartTest, DataAreaWithBothLabelsRunsFromFifteenToWAndZeroToHMinus30) {
  PlotChart chart;
  chart.xLabel = "x axis";
  chart.yLabel = "y axis";
  chart.AddXSeries({0, 1});
  chart.AddYSeries({0, 0});  // the lowest value: row O
  chart.AddYSeries({1, 1});  // the highest value: row 0
  const int W = 200, H = 150;
  const raster::ArgbImage image = chart.Render(0, 0, W, H);
  const int O = H - 30;
  EXPECT_EQ(image.at(15, O), kBlack);
  EXPECT_EQ(image.at(W - 1, O), kBlack);
  EXPECT_EQ(image.at(14, O), kBackground);
  EXPECT_EQ(image.at(100, O - 1), kBackground);
  EXPECT_EQ(image.at(100, O + 1), kBackground);
  EXPECT_EQ(image.at(15, 0), kRed);
  EXPECT_EQ(image.at(W - 1, 0), kRed);
  EXPECT_EQ(image.at(14, 0), kBackground);
  EXPECT_EQ(image.at(100, 1), kBackground);

  // Nothing between the data area and the x label band at H − 20.
  EXPECT_TRUE(InkBox(image, 15, O + 1, W, H - 20).empty());
  // The x label: horizontal, centred, inside the bottom band.
  const Box xl = InkBox(image, 15, H - 20, W, H);
  ASSERT_FALSE(xl.empty());
  EXPECT_GT(xl.width(), 2 * xl.height());
  EXPECT_NEAR((xl.left + xl.right) / 2.0, W / 2.0, 6);
  // The y label: reading upwards in the left margin, centred on H/2.
  const Box yl = InkBox(image, 0, 0, 15, H);
  ASSERT_FALSE(yl.empty());
  EXPECT_GT(yl.height(), 2 * yl.width());
  EXPECT_NEAR((yl.top + yl.bottom) / 2.0, H / 2.0, 6);
  EXPECT_LT(yl.right, 15);
}

TEST_F(PlotChartTest, WithoutLabelsTheLowestValueIsTenPixelsAboveTheBottom) {
  PlotChart chart;
  chart.AddYSeries({0, 0, 1});
  const raster::ArgbImage image = chart.Render(0, 0, 90, 60);
  EXPECT_EQ(image.at(0, 50), kBlack);
  EXPECT_EQ(image.at(30, 50), kBlack);
  EXPECT_EQ(image.at(0, 51), kBackground);
}

TEST_F(PlotChartTest, EachXSeriesBelongsToItsYSeriesOnceThereAreTwo) {
  PlotChart chart;
  chart.AddXYSeries({{0, 0}, {7.5, 0}});  // black, bottom row
  chart.AddXYSeries({{5, 1}, {7.5, 1}});  // red, top row; xMin = 5
  chart.xMax = 10;                        // range 5 over 100 px
  const raster::ArgbImage image = chart.Render(0, 0, 100, 60);
  // x = 20 × (x − 5): the black series starts off the left edge, both end at column 50.
  EXPECT_EQ(image.at(0, 50), kBlack);
  EXPECT_EQ(image.at(50, 50), kBlack);
  EXPECT_EQ(image.at(51, 50), kBackground);
  EXPECT_EQ(image.at(0, 0), kRed);
  EXPECT_EQ(image.at(50, 0), kRed);
  EXPECT_EQ(image.at(51, 0), kBackground);
}

TEST_F(PlotChartTest, FifthSeriesAndItsLegendAreBlackAgain) {
  PlotChart chart;
  for (int i = 0; i < 5; ++i) {
    chart.AddYSeries({2.0 * i, 2.0 * i});
    chart.AddLegend("s" + std::to_string(i));
  }
  const int W = 300, H = 500;
  const raster::ArgbImage image = chart.Render(0, 0, W, H);
  // O = 490 over the range 0 … 8: series i on row trunc(490 − 122.5 i).
  const int rows[] = {490, 367, 245, 122, 0};
  const raster::Argb colours[] = {kBlack, kRed, kGreen, kBlue, kBlack};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(image.at(5, rows[i]), colours[i]);
    // Legend i at (W/2, 15 i + 20), its sample line 7 pixels lower from W/2 − 50 to W/2 − 10.
    const int y = 15 * i + 20;
    EXPECT_EQ(image.at(W / 2 - 30, y + 7), colours[i]);
    EXPECT_EQ(image.at(W / 2 - 10, y + 7), colours[i]);
    EXPECT_EQ(image.at(W / 2 - 50, y + 7), colours[i]);
    EXPECT_EQ(image.at(W / 2 - 51, y + 7), kBackground);
    const raster::Argb ink = InkColour(image, W / 2, y, W / 2 + 20, y + 15);
    ASSERT_NE(ink, kBackground);
    EXPECT_EQ(NearestPenColour(ink), colours[i]);
  }
}

TEST_F(PlotChartTest, TitleIsPlacedByItsLengthAndPushesTheLegendsDown) {
  PlotChart chart;
  chart.AddYSeries({1, 0});  // from the top-left corner down, clear of the title
  chart.SetTitle("ABCD");
  chart.AddLegend("L");
  const int W = 200;
  const raster::ArgbImage image = chart.Render(0, 0, W, 200);
  // Top-left at (W/2 + M − 5 × 4, 15).
  const Box title = InkBox(image, 60, 0, W, 34);
  ASSERT_FALSE(title.empty());
  EXPECT_GE(title.left, 80);
  EXPECT_LE(title.left, 83);
  EXPECT_GE(title.top, 15);
  EXPECT_LE(title.bottom, 34);
  EXPECT_EQ(NearestPenColour(InkColour(image, 80, 15, W, 34)), kBlack);
  // The legend moves down by the title's 15: its sample line is on row 15 + 20 + 7.
  EXPECT_EQ(image.at(W / 2 - 30, 42), kBlack);
  EXPECT_EQ(image.at(W / 2 - 30, 27), kBackground);
}

TEST_F(PlotChartTest, NamedTicksDrawTealMarkersWithLabels) {
  PlotChart chart;
  chart.AddYSeries({0, 10});
  chart.drawStyle = 1;
  chart.namedYTicks.push_back({5, "5"});
  chart.namedXTicks.push_back({1.5, "A"});
  chart.namedXTicks.push_back({1.8, ""});
  const int W = 200, H = 110;
  const raster::ArgbImage image = chart.Render(0, 0, W, H);
  // M = 15, O = 100, yScale = 10, xScale = 185 / 2.
  EXPECT_EQ(image.at(15, 50), kTeal);
  EXPECT_EQ(image.at(W - 1, 50), kTeal);
  EXPECT_EQ(image.at(14, 49), kBackground);
  // Its label centred on x = M − 10 = 5, top at 43.
  const Box yLabel = InkBox(image, 0, 40, 14, 60);
  ASSERT_FALSE(yLabel.empty());
  EXPECT_NEAR((yLabel.left + yLabel.right) / 2.0, 5, 2);
  EXPECT_GE(yLabel.top, 43);
  // The x marker at M + 1.5 × 92.5 = 153 (from 0, not from xMin), from O + 2 to the top.
  EXPECT_EQ(image.at(153, 0), kTeal);
  EXPECT_EQ(image.at(153, 30), kTeal);
  EXPECT_EQ(image.at(181, 102), kTeal);  // the unlabelled marker at 15 + 1.8 × 92.5
  EXPECT_EQ(image.at(181, 103), kBackground);
  EXPECT_EQ(image.at(152, 30), kBackground);
  EXPECT_EQ(image.at(154, 30), kBackground);
  EXPECT_FALSE(InkBox(image, 140, 100, 170, H).empty());  // its label under the axis
}

TEST_F(PlotChartTest, NumericTicksRunFromTheMinimumBelowTheMaximum) {
  PlotChart chart;
  chart.AddYSeries({0, 10});
  chart.drawStyle = 1;
  chart.xTickStep = 0.5;
  chart.yTickStep = 2.5;
  const int W = 200, H = 110;
  const raster::ArgbImage image = chart.Render(0, 0, W, H);
  // Index range 0 … 2 over 200 px: x ticks at columns 0, 50, 100, 150 from O = 100 up.
  for (int x : {0, 50, 100, 150}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(image.at(x, 5), kTeal);
    EXPECT_EQ(image.at(x + 1, 5), kBackground);
    EXPECT_FALSE(InkBox(image, x + 1, 90, x + 49, 100).empty());  // " 0.500" at (x, O − 10)
  }
  EXPECT_EQ(image.at(199, 5), kBackground);
  // y ticks at 0, 2.5, 5, 7.5 (rows 100, 75, 50, 25), not at the maximum 10 (row 0).
  for (int y : {75, 50, 25}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(image.at(W - 1, y), kTeal);
  }
  EXPECT_EQ(image.at(W - 1, 0), kBackground);
  EXPECT_EQ(image.at(W - 1, 100), kTeal);
}

TEST_F(PlotChartTest, DegenerateChartsDrawWhatTheyCanAndReturn) {
  {
    SCOPED_TRACE("one value everywhere: a flat line at mid-height");
    PlotChart chart;
    chart.AddYSeries({3, 3, 3});
    const raster::ArgbImage image = chart.Render(0, 0, 90, 100);
    EXPECT_EQ(image.at(5, 45), kBlack);
  }
  {
    SCOPED_TRACE("no y series: the background");
    PlotChart chart;
    chart.SetTitle("nothing");
    const raster::ArgbImage image = chart.Render(0, 0, 40, 30);
    ASSERT_EQ(image.width, 40);
    EXPECT_TRUE(InkBox(image, 0, 0, 40, 30).empty());
  }
  {
    SCOPED_TRACE("short x series, no x for a series, odd ticks, NaN points");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PlotChart chart;
    chart.AddXSeries({0, 1});
    chart.AddXSeries({0, 1});
    chart.AddYSeries({0, 1, 2, 3});
    chart.AddYSeries({1, nan, 2});
    chart.AddYSeries({2, 1});  // third y series, only two x series
    chart.AddYSeries({});
    chart.xTickStep = -1;
    chart.yTickStep = 1e-12;
    chart.namedXTicks.push_back({1e300, "far"});
    const raster::ArgbImage image = chart.Render(0, 0, 60, 40);
    EXPECT_EQ(image.width, 60);
    EXPECT_EQ(chart.yMax, 3.0);  // NaN does not spoil the range
  }
  {
    SCOPED_TRACE("an x series of one value");
    PlotChart chart;
    chart.AddXYSeries({{4, 0}, {4, 1}});
    const raster::ArgbImage image = chart.Render(0, 0, 100, 60);
    EXPECT_EQ(image.at(50, 25), kBlack);  // a vertical line in the middle
  }
}

TEST_F(PlotChartTest, ChartFontIsMonospacedTenPoint) {
  const ChartFontInfo font = ResolvedChartFont();
  EXPECT_FALSE(font.family.empty());
  EXPECT_TRUE(font.fixedPitch) << font.family;
  EXPECT_NEAR(font.pixelSize, 13.3, 1);
}

}  // namespace
}  // namespace qm::display
