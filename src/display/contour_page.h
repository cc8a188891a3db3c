// The contour display page: the 550 × 550 map bitmap with its colour bar and labels, the
// headline, the rulers, the cross-section chart along two clicked points, the tiling of
// several maps and the hover readout.
//
// Page coordinates are view pixels, x to the right, y down. The map bitmap is drawn scaled
// to (b + 100) × (b + 100) at (0, 20); the mirror occupies its top-left 400 × 400 part, so
// the mirror's square on the page has the side D = (b + 100) × 8 / 11.
//
// Pages larger than 16384 pixels on a side are refused (an empty image).
//
// Text is "Times New Roman" (a serif stand-in where that family is missing) at 96 dpi and
// needs a running QGuiApplication; without one the pages are drawn without text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/contour_map.h"
#include "display/plot_chart.h"
#include "image/int_point.h"
#include "optics/wavefront_metrics.h"
#include "raster/argb_image.h"

namespace qm::display {

// ---- Text --------------------------------------------------------------------------------

//! The family the page text asks for, and what is taken when it is missing.
inline constexpr const char* kContourFontFamily = "Times New Roman";
//! The family the page text is drawn in: "Times New Roman" when the font database has it
//! (directly or through a fontconfig alias to a serif face), else the first installed of
//! "Liberation Serif", "DejaVu Serif", else the generic "serif". Needs a QGuiApplication;
//! without one returns kContourFontFamily.
std::string ContourFontFamily();

//! Em heights at 96 dpi: 8 points for the headline and captions, 12 for the bar labels.
inline constexpr double kHeadlinePixels = 8.0 * 96.0 / 72.0;
inline constexpr double kBarLabelPixels = 12.0 * 96.0 / 72.0;

//! " Wavefront error", then " in Waves at 550nm  " when unitsWaves, then
//! " RMS:%6.3lf Strehl:%6.3lf CC:%6.3lf".
std::string ContourHeadline(bool unitsWaves, double rms, double strehl, double bestConic);
//! The same headline followed by " PVz:%6.3lf PVr:%6.3lf": the PV of the fitted Zernike
//! surface and the robust PV (CurrentMetrics), both in waves at 550 nm.
std::string ContourHeadline(bool unitsWaves, double rms, double strehl, double bestConic,
                            double pvZernike, double pvr);
//! A Strehl ratio below optics::kTinyStrehl is written optics::kTinyStrehlText in each of
//! these texts.
//! The name cut to 40 characters (UTF-8, whole characters), then " Strehl:%6.3lf CC:%6.3lf".
std::string FftMapCaption(const std::string& name, double strehl, double bestConic);
//! A tile of the Zernike source: "%s Strehl:%6.3lf\n%s" (name cut to 40 characters, Strehl,
//! "Wavefront"), then " PV:%6.3lf RMS:%6.3lf" (annular PV and RMS) with an obstruction,
//! else " RMS:%6.3lf" (rms).
std::string ZernikeTileCaption(const std::string& name, const optics::CurrentMetrics& metrics,
                               bool hasObstruction);

// ---- The 550 × 550 map bitmap --------------------------------------------------------------

inline constexpr int kMapBitmapSide = 550;
inline constexpr int kMapSide = 400;  // the mirror's square in the bitmap

//! The thirteen labels of the colour bar, bottom (j = 0) to top (j = 12): v = j (hi − lo)/12;
//! "%5.3lf" of v for j = 0; otherwise v′ = v × lambdaScale and "%5.3lf 1/%3.1lf" of (v′, 1/v′)
//! in waves, "%5.3lf nm" of v′ × 550 in nanometres.
std::vector<std::string> ColourBarLabels(double lo, double hi, double lambdaScale, bool unitsWaves);

//! The colour bar: for i = 0 … 300 a line from (410, 350 − i) to (440, 350 − i) in
//! ColourTable()[i], black where i is a multiple of 25; and the labels, 12-point black text
//! with the top-left corner of label j at (440, 340 − 25 j).
void DrawColourBar(raster::ArgbImage& bitmap, double lo, double hi, double lambdaScale,
                   bool unitsWaves);

//! The map bitmap of the Zernike source: white, the grid drawn by DrawContourMap at (0, 0)
//! (n = 400 and radii 200 are what the contour display builds) and the colour bar.
struct ZernikeMapBitmap {
  raster::ArgbImage image;
  double interval = 0;  // contour interval drawn (DrawContourMap's result)
};
ZernikeMapBitmap BuildZernikeMapBitmap(const ContourGrid& grid, const ContourScale& scale,
                                       double colourRange, const ContourMasks& masks,
                                       const ContourDrawOptions& options, double lambdaScale,
                                       bool unitsWaves);

//! The map bitmap of the FFT source: white, `picture` (FftContourImage) scaled into
//! (0, 0)–(400, 400), the caption (FftMapCaption) at (10, 15) in black on a box of its
//! measured size in translucent grey (alpha 200, grey 200), and the colour bar of `scale`.
raster::ArgbImage BuildFftMapBitmap(const raster::ArgbImage& picture, const std::string& caption,
                                    const ContourScale& scale, double lambdaScale, bool unitsWaves);

// ---- The page ----------------------------------------------------------------------------

//! Side b of the map cell of a W × H contour page: min(W / 2, H).
int ContourCellSide(int width, int height);
//! Side of the map bitmap on the page: b + 100.
int ContourBitmapSide(int cell);
//! Side D of the mirror's square on the page: (b + 100) × 8 / 11. This is the map side S
//! that the section clicks and the hover readout convert view pixels to grid cells with.
double ContourMapSide(int cell);

//! Rulers of the contour display (at most one at a time).
enum class ContourRuler { kNone, kMetric, kInch };
//! Pixels per ruler unit: D / (diameter × 0.1) for 1 cm, D / (diameter × 0.03937…) for 1 inch.
double ContourRulerPixelsPerUnit(double mapSide, double diameterMm, ContourRuler ruler);

//! Two clicked points of the cross-section and what to draw along them.
struct ContourSectionPlot {
  image::IntPoint first;  // map pixels (page point with y − 20)
  image::IntPoint second;
  std::vector<double> samples;  // the grid along the line, from first to second
};

//! What a contour page shows besides the map.
struct ContourPageInput {
  int width = 0;  // client size
  int height = 0;
  int cell = -1;         // map cell side b; negative = the contour display's ContourCellSide
  std::string headline;  // ContourHeadline
  ContourRuler ruler = ContourRuler::kNone;
  double diameterMm = 0;
  raster::Argb rulerColour = 0xFF000000;
  std::optional<ContourSectionPlot> section;  // FFT source with two points
};

//! A new W × H white page: `mapBitmap` scaled smoothly to (b + 100)² at (0, 20) (b is
//! input.cell when not negative, so that a page with another layout can place the map), the
//! headline (8 points, black) at (0, 0); with a section, the chart (ContourSectionChart) rendered
//! into the client rectangle narrowed by b + 180 and drawn at (b + 180, 20), and the section line
//! in translucent black (alpha 100) between the two points shifted 20 pixels down; last the
//! ruler (image::DrawRuler with width and height 0, centre (D/2, D/2 + 20), circles, no end
//! markers). A page without area is empty.
raster::ArgbImage RenderContourPage(const raster::ArgbImage& mapBitmap,
                                    const ContourPageInput& input);

// ---- Cross-section -------------------------------------------------------------------------

//! The end points of the cross-section line, in map pixels.
class ContourSection {
 public:
  enum class Click {
    kIgnored,  // outside the map
    kFirst,    // a new line was started: draw the cross
    kSecond,   // the line is complete: draw the cross and redraw the page
  };

  //! A left click at page point (x, y) on a map of side `mapSide`: accepted when
  //! 0 ≤ x < mapSide and 0 ≤ y − 20 < mapSide; it appends (x, y − 20), after emptying a
  //! list that already holds two points.
  Click Press(int x, int y, double mapSide);
  const std::vector<image::IntPoint>& points() const { return points_; }
  bool complete() const { return points_.size() == 2; }
  void Clear() { points_.clear(); }

 private:
  std::vector<image::IntPoint> points_;
};

//! The white cross drawn on the screen at a clicked page point: its horizontal arm
//! (x − 5 … x + 5, y) and its vertical arm (x, y − 5 … y + 5).
void DrawSectionCross(raster::Canvas& canvas, int x, int y);

//! The displayed grid sampled along the segment from `first` to `second` (map pixels on a
//! map of side `mapSide`, converted to cells by gridWidth / mapSide and gridHeight /
//! mapSide): one sample per cell along the longer axis, the other axis rounded, read from
//! the left-right mirrored grid when `mirror`; ordered from the first point to the second.
//! Cells are held inside the grid. An unusable grid or map side gives no samples.
std::vector<double> SectionSamples(const optics::GridView& grid, image::IntPoint first,
                                   image::IntPoint second, double mapSide, bool mirror);

//! The chart of the samples: title "Contour Section", y label "Error in Waves", named y
//! ticks at ±0.5, ±0.4, ±0.3, ±0.2, ±0.1, ±0.05 and 0 labelled "-.5" … ".5".
PlotChart ContourSectionChart(const std::vector<double>& samples);

// ---- Several maps --------------------------------------------------------------------------

//! Columns and rows of the tiling of `count` maps: from (2, 1) they grow alternately,
//! (2, 2), (3, 2), (3, 3), (4, 3) … until columns × rows ≥ count; one cell for count < 2.
struct TileLayout {
  int columns = 1;
  int rows = 1;
};
TileLayout ContourTileLayout(int count);
//! Side of a tile: min(W / columns, H / rows).
int ContourTileSide(int width, int height, const TileLayout& layout);

//! One map of the FFT tiling: FftContourImage of the entry and its FftMapCaption.
struct FftTile {
  raster::ArgbImage picture;
  std::string caption;
};
//! A W × H white page with map i scaled to b × b in cell (i mod C, i / C) at (b C, b R) and
//! its caption (8 points, black, on a translucent grey box of its measured size) at
//! (b × column + 10, b × row).
raster::ArgbImage RenderFftTiles(int width, int height, const std::vector<FftTile>& tiles);

//! One map of the Zernike tiling: the surface of the set and its ZernikeTileCaption.
struct ZernikeTile {
  optics::ZernikeSurface surface;
  std::string caption;
  ContourMasks masks;  // the set's own entry obstruction and the configured obstruction
};
//! A W × H white page of the sets' maps, each a grid of side b and radii b/2 − 10 drawn by
//! DrawContourMap at the cell's corner, with one ContourScale for all: k = 300 / the largest
//! range hi − lo of any set, and the smallest lowest value. Lines follow `colourRange` as
//! on the single map. Captions as RenderFftTiles.
raster::ArgbImage RenderZernikeTiles(int width, int height, const std::vector<ZernikeTile>& tiles,
                                     const ContourDrawOptions& options, double colourRange,
                                     bool flipLeftRight, bool flipTopBottom);

// ---- Hover readout -------------------------------------------------------------------------

//! The status text for the mouse at page point (x, y) over a map of side `mapSide`:
//! "Point %d,%d  Error in Waves: %6.3lf" with x, y − 20 and the displayed grid's value at
//! column trunc(gridWidth × x / S) (mirrored when `mirror`) and row
//! trunc(gridHeight × (y − 20) / S). Nothing when (x, y − 20) lies off the map.
std::optional<std::string> ContourHoverText(int x, int y, double mapSide,
                                            const optics::GridView& grid, bool mirror);

}  // namespace qm::display
