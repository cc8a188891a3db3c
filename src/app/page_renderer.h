// The contour and report pages: what they show (contour lines, rulers, one map or all
// maps, the cross-section points), the last page drawn and the report's layout, and the
// tiles of the all-maps page, which the refresh cycle prepares and the renderer only draws.
#pragma once

#include <string>
#include <vector>

#include "display/contour_page.h"
#include "raster/argb_image.h"
#include "raster/canvas.h"

namespace qm::app {

class AnalysisSession;

class PageRenderer {
 public:
  explicit PageRenderer(AnalysisSession& session) : session_(session) {}
  PageRenderer(const PageRenderer&) = delete;
  PageRenderer& operator=(const PageRenderer&) = delete;

  //! "Contour lines only": the Zernike map draws its contour lines without the fill.
  bool contourLinesOnly() const { return contourLinesOnly_; }
  //! "contour lines" unchecked: the Zernike map has no contour lines.
  bool hideContourLines() const { return hideContourLines_; }
  //! "Inch Ruler" and "Metric Ruler": at most one is on.
  bool rulerInch() const { return rulerInch_; }
  bool rulerMetric() const { return rulerMetric_; }
  //! "All  3D/Contours": several maps tiled instead of one (the thumbnails flag).
  bool showAllMaps() const { return showAllMaps_; }
  //! Back to one map (fewer than two sets are left to tile).
  void HideAllMaps() { showAllMaps_ = false; }
  //! The end points of the cross-section line of the contour display (wavefront source).
  const display::ContourSection& sectionPoints() const { return sectionPoints_; }
  //! The page drawn by the last paint of the contour or report display: what "Save view as
  //! Image" writes and the PDF report places.
  const raster::ArgbImage& lastViewImage() const { return lastViewImage_; }
  //! Where the last report page put its parts, page pixels. The profile graph and the
  //! nulled Foucault image have framed places that stay empty until those pictures exist.
  struct ReportLayout {
    raster::CanvasRect summary;    // the framed summary box
    raster::CanvasRect termTable;  // the laid-out term table
    raster::CanvasRect profile;    // framed place of the profile graph
    raster::CanvasRect surface3d;  // the square of the captured 3-D view
    raster::CanvasRect foucault;   // framed place of the nulled Foucault image
    bool surfaceCaptured = false;  // false: the 3-D square is framed and empty
  };
  const ReportLayout& reportLayout() const { return reportLayout_; }

  void ToggleContourLinesOnly();  // "Contour lines only"
  void ToggleContourLines();      // "contour lines"
  void ToggleInchRuler();         // "Inch Ruler": clears the metric ruler
  void ToggleMetricRuler();       // "Metric Ruler": clears the inch ruler
  //! "All  3D/Contours". Turning it on needs two loaded Zernike sets or wavefronts.
  void ToggleAllMaps();
  //! Brings the tiles of the all-maps page up to date with the lists, the settings and
  //! the display: the refresh cycle calls it before every redraw. Each wavefront entry
  //! other than the current one is fitted and nulled here, and only when something its
  //! tile depends on changed; nothing is done while a job owns the lists.
  void PrepareTiles();
  //! The page of the current display (Contour or Report; any other mode draws the contour
  //! page) at width × height, built from what the last refresh prepared, and kept in
  //! lastViewImage. In Auto the contour interval goes to the "Scale in Waves" box. A size
  //! without area or above the page limit gives the empty image.
  raster::ArgbImage RenderCurrentPage(int width, int height);
  //! Side D of the mirror's square on the contour page of the client area: the map side the
  //! clicks and the hover readout convert view pixels with.
  double ContourPageMapSide() const;
  //! A left click at view point (x, y) in the contour display: with the wavefront source it
  //! adds a cross-section point (kFirst, kSecond; the view draws the white cross) and the
  //! second point redraws. Anything else is kIgnored.
  display::ContourSection::Click ContourLeftClick(int x, int y);
  //! The mouse over the contour display: with the wavefront source shows "Point %d,%d  Error
  //! in Waves: %6.3lf" in status pane 1 while over the map. True when the view shows the
  //! cross cursor (contour display, wavefront source).
  bool ContourMouseMove(int x, int y);
  //! The summary box text of the report (mirror, test, Strehl, rms, and the obstruction
  //! block for the Zernike source of a mirror with an obstruction).
  std::string ReportSummaryText() const;
  //! The term table of the report: header and 25 rows.
  std::string ReportTermTableText() const;

 private:
  raster::ArgbImage RenderSingleMapPage(int width, int height, int cell, bool withSection);
  raster::ArgbImage RenderReportPage(int width, int height);
  raster::ArgbImage CurrentMapBitmap();
  bool WavefrontSourceShown() const;
  //! The all-maps page is what RenderCurrentPage draws for a display other than the report.
  bool AllMapsPageShown() const;
  //! What the tiles of the wavefront list depend on, as text.
  std::string FftTilesKey() const;
  void PrepareFftTiles();
  void PrepareZernikeTiles();

  AnalysisSession& session_;
  bool contourLinesOnly_ = false;
  bool hideContourLines_ = false;
  bool rulerInch_ = false;
  bool rulerMetric_ = false;
  bool showAllMaps_ = false;
  display::ContourSection sectionPoints_;
  raster::ArgbImage lastViewImage_;
  ReportLayout reportLayout_;
  // The tiles of the all-maps page and, for the wavefront list, their key: with nothing
  // changed the next preparation fits no entry again.
  std::string fftTilesKey_;
  std::vector<display::FftTile> fftTiles_;
  std::vector<display::ZernikeTile> zernikeTiles_;
};

}  // namespace qm::app
