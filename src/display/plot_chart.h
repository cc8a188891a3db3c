// A line chart rendered into a new off-screen bitmap: the star-test PSF and MTF charts, the
// contour section, the profile comparison and the Foucault null curves.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "raster/argb_image.h"
#include "raster/canvas.h"

namespace qm::display {

//! A marker line with its own label: a position in data units and the label text (UTF-8).
struct NamedTick {
  double value = 0;
  std::string label;
};

//! A line chart. The caller constructs it, adds the series, sets the members it wants,
//! renders once and keeps the bitmap.
//!
//! Without x series the points are plotted against their index (0 … n−1 over a range of n,
//! taken from the first y series). The y range accumulates over every y series; the x
//! minimum is that of the last x series added while the x maximum accumulates.
//!
//! All text is "Courier New" 10 pt (a monospaced stand-in where that family is missing),
//! rendered at 96 dpi. Text needs a running QGuiApplication; without one the chart is drawn
//! without text.
class PlotChart {
 public:
  using Series = std::vector<double>;

  std::vector<Series> xSeries;       //!< optional x values, one list per series
  std::vector<Series> ySeries;       //!< y values; one polyline per entry
  std::vector<std::string> legends;  //!< legend text of series 0, 1, 2, … (UTF-8)
  int drawStyle = 0;                 //!< 0 = lines between consecutive points; 1 = single pixels
  double xMax = -std::numeric_limits<double>::infinity();  //!< largest x seen
  double xMin = 0.0;                                      //!< smallest x of the last x series added
  double yMin = std::numeric_limits<double>::infinity();  //!< smallest y seen
  double yMax = -std::numeric_limits<double>::infinity();  //!< largest y seen
  //! Series i is drawn (and its legend written) with pens[i mod 4]: black, red, green, blue.
  std::array<raster::Pen, 4> pens{raster::Pen(0xFF000000), raster::Pen(0xFFFF0000),
                                  raster::Pen(0xFF00FF00), raster::Pen(0xFF0000FF)};
  uint8_t backgroundAlpha = 255;       //!< alpha of the light blue-grey background
  std::string title;                   //!< drawn at the top, in black
  double xTickStep = 0.0;              //!< spacing of numeric x grid lines, data units; 0 = none
  double yTickStep = 0.0;              //!< spacing of numeric y grid lines, data units; 0 = none
  std::string xLabel;                  //!< axis text under the plot
  std::string yLabel;                  //!< axis text along the left edge, reading upwards
  bool hasX = false;                   //!< true once an x series was added
  std::vector<NamedTick> namedXTicks;  //!< vertical teal marker lines with labels
  std::vector<NamedTick> namedYTicks;  //!< horizontal teal marker lines with labels

  //! Background fill: ARGB (backgroundAlpha, 0xDC, 0xDC, 0xEB).
  static constexpr raster::Argb kBackgroundRgb = 0x00DCDCEB;
  //! Grid and marker lines, 1 pixel.
  static constexpr raster::Argb kGridColour = 0xFF008080;
  static constexpr raster::Argb kTextColour = 0xFF000000;

  //! Appends a copy; xMin becomes this list's minimum (earlier x series no longer count),
  //! xMax is raised to its maximum; sets hasX.
  void AddXSeries(const Series& x);
  //! Appends a copy; yMin and yMax take in this list's extremes.
  void AddYSeries(const Series& y);
  //! Splits (x, y) pairs and adds them as an x series, then a y series.
  void AddXYSeries(const std::vector<std::pair<double, double>>& points);
  void AddLegend(const std::string& text) { legends.push_back(text); }
  void SetTitle(const std::string& text) { title = text; }

  //! Renders a new `right` × `bottom` bitmap (the rectangle's left and top are 0 for every
  //! caller; `top` moves the title, the legends and the top ends of the vertical grid lines).
  //!
  //! Layout, in whole pixels (truncated toward zero), W = right, H = bottom: the data area
  //! starts at M = 0 (15 with a y label, 15 more with named y ticks) and ends at W; the lowest
  //! data value is drawn at O = H − 10 (H − 30 with an x label) and yMax on row 0.
  //!
  //! Degenerate charts: y values that span no range (one value everywhere) are drawn as a
  //! flat line at mid-height, and a zero x range is centred likewise. Without a finite y
  //! range (no y series or no points) only the background, the axis labels and the title and
  //! legends of the series present are drawn. Numeric ticks need a positive step. Points
  //! beyond the end of their x series are not drawn; with two x series or more, a y series
  //! without an x series of its own is not drawn. An empty rectangle gives an empty image.
  raster::ArgbImage Render(int left, int top, int right, int bottom) const;
};

//! The font the chart draws with, as the font database resolved it.
struct ChartFontInfo {
  std::string family;       // family actually used
  bool fixedPitch = false;  // true for a monospaced face
  double pixelSize = 0;     // em height in pixels at 96 dpi (10 pt = 13.3 px)
};
//! Needs a running QGuiApplication; without one returns an empty family.
ChartFontInfo ResolvedChartFont();

}  // namespace qm::display
