// The contour and report pages of the session: the map of the current result (the Zernike
// model or the displayed wavefront), its colour scale, headline, rulers, the cross-section,
// the hover readout, the tiling of several maps, and the one-page report layout.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/analysis_session.h"
#include "base/text_format.h"
#include "display/contour_map.h"
#include "display/contour_page.h"
#include "image/outline_record.h"
#include "optics/metrics_text.h"
#include "optics/null_rules.h"
#include "raster/painter_canvas.h"
#include "raster/scaling.h"
#include "wavefront/grid_fit.h"
#include "wavefront/wavefront_controls.h"
#include "wavefront/wavefront_display.h"

namespace qm::app {
namespace {

// The top byte is the opacity, so black needs 0xFF there to be visible.
constexpr raster::Argb kBlack = 0xFF000000;
// The 3-D view of the report is captured at the page size, but never larger than this.
constexpr int kMaxReportCapture = 4096;
// The largest page RenderContourPage draws.
constexpr int kMaxPageSide = 16384;

// Measuring and drawing must use the same font, or the frames around the text would not match it.
raster::CanvasFont TextFont() {
  raster::CanvasFont font;
  font.family = display::ContourFontFamily();
  font.pixelSize = display::kHeadlinePixels;
  return font;
}

// Tab stops of the report text: 100, then +50, then +20 pixels, the last step repeating.
double NextTabStop(double x) {
  // The stop returned lies strictly to the right of x, so a tab moves on even from a stop: 100
  // gives 150, 150 gives 170, 170 gives 190, and 205 gives 210.
  if (x < 100) return 100;
  if (x < 150) return 150;
  double stop = 170;
  while (stop <= x)
    stop += 20;
  return stop;
}

// Lays out (and with `draw`, draws) text of several lines with tabs at (x, y). Returns the
// extent of the laid-out text. Without a font database the lines get their nominal height
// and no width.
raster::TextExtent TabbedText(raster::Canvas& canvas, double x, double y, std::string_view text,
                              bool draw) {
  const raster::CanvasFont font = TextFont();
  // One sample with a tall and a descending letter sets the height for all rows, so their spacing
  // does not depend on their content.
  const double measured = canvas.MeasureText("Ag", font).height;
  const double lineHeight = measured > 0 ? measured : std::ceil(display::kHeadlinePixels * 1.2);
  raster::TextExtent extent;
  std::size_t start = 0;
  int line = 0;
  // One pass for each row. A line feed at the very end yields one more, empty row that counts in
  // the height, so "a\n" is two lines high and an empty text one line.
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view row =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    double cursor = 0;
    std::size_t from = 0;
    // One pass for each piece between tabs. Empty pieces draw nothing, but their tab still moves
    // the cursor, so two tabs in a row skip a column.
    while (true) {
      const std::size_t tab = row.find('\t', from);
      const std::string_view piece =
          row.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
      if (!piece.empty()) {
        if (draw) canvas.DrawText({x + cursor, y + lineHeight * line}, piece, font, kBlack);
        cursor += canvas.MeasureText(piece, font).width;
      }
      if (tab == std::string_view::npos) break;
      // The cursor counts from the left edge of the text, not of the page, so the columns keep
      // their spacing wherever the text is placed. Text that ends at 120 continues at 150.
      cursor = NextTabStop(cursor);
      from = tab + 1;
    }
    extent.width = std::max(extent.width, cursor);
    ++line;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  extent.height = lineHeight * line;
  return extent;
}

// Joins coefficients and enabled terms with the null rules of the mirror and the Bath setting. The
// live model and the stored sets both go through here, so they are nulled in the same way.
optics::ZernikeSurface LiveSurface(const optics::ZernikeCoefficients& c,
                                   const optics::ZernikeTermFlags& enabled,
                                   const optics::MirrorConfig& mirror,
                                   const optics::BathAstigSetting& bath) {
  return optics::ZernikeSurface(c, enabled, optics::NullRules::From(mirror, bath));
}

}  // namespace

// ---- Toggles -----------------------------------------------------------------------------

void AnalysisSession::ToggleContourLinesOnly() {
  contourLinesOnly = !contourLinesOnly;
  Redraw();
}

void AnalysisSession::ToggleContourLines() {
  hideContourLines = !hideContourLines;
  Redraw();
}

void AnalysisSession::ToggleInchRuler() {
  rulerInch = !rulerInch;
  // The two rulers exclude each other: switching one on switches the other off, while switching
  // one off leaves none.
  if (rulerInch) rulerMetric = false;
  Redraw();
}

void AnalysisSession::ToggleMetricRuler() {
  rulerMetric = !rulerMetric;
  if (rulerMetric) rulerInch = false;
  Redraw();
}

void AnalysisSession::ToggleAllMaps() {
  if (RefuseIfBusy()) return;
  // Two entries in either list are enough here, whichever source is shown. RenderCurrentPage
  // counts the entries of the shown source again before it tiles.
  const bool enough = zernikes.sets.Size() >= 2 || wavefronts.Size() >= 2;
  // With fewer than two entries the flag is forced off instead of toggled.
  showAllMaps = !showAllMaps && enough;
  Redraw();
}

// ---- Pages -------------------------------------------------------------------------------

bool AnalysisSession::WavefrontSourceShown() const {
  // Chooses between the wavefront and the Zernike road throughout the page code. The list test
  // allows the callers to dereference wavefronts.Current(), and the last test allows them to
  // sample the displayed grid.
  return presentation_.source() == ResultSource::WavefrontList && HasWavefronts() &&
         !displayedWavefront.empty();
}

// The side of the map as drawn in the window. Clicks and hover positions are interpreted with it,
// so it must follow the same rule as RenderSingleMapPage with a negative cell.
double AnalysisSession::ContourPageMapSide() const {
  return display::ContourMapSide(
      display::ContourCellSide(presentation_.clientWidth(), presentation_.clientHeight()));
}

// Draws the displayed wavefront if that source is shown, otherwise the live Zernike model. It is
// not a pure query: on the Zernike road it can report the contour interval back to the colour
// scale.
raster::ArgbImage AnalysisSession::CurrentMapBitmap() {
  const double colourRange = surface_.colourScale().colourRange();
  const bool waves = surface_.colourScale().unitsWaves();
  if (WavefrontSourceShown()) {
    const wavefront::LoadedWavefront& entry = *wavefronts.Current();
    const optics::OutlineRecord outline = image::ToRecord(entry.outline);
    const int centre = CurrentTermRemoval().edgeIgnoreCenter;
    display::FftContourInput in;
    in.values = displayedWavefront.values;
    in.width = displayedWavefront.width;
    in.height = displayedWavefront.height;
    in.outline = outline;
    in.obstruction = optics::DisplayedGridObstruction(image::ToRecord(entry.obstruction), outline,
                                                      centre, displayedWavefront.width,
                                                      mirror.obstruction, mirror.diameter);
    in.edgeIgnoreOutside = EdgeIgnoreOutside;
    in.centreCircleRadius = display::FftCentreCircleRadius(
        EdgeIgnoreCenter, displayedWavefront.width, mirror.obstruction, mirror.diameter);
    in.colourRange = colourRange;
    in.lambdaScale = lambdaScale;
    // The wavefront map knows only the left-right flip; the Zernike grid below takes the
    // top-bottom flip as well.
    in.mirror = surface_.viewState().viewFlipLeftRight;
    const display::FftContourResult picture = display::FftContourImage(in);
    return display::BuildFftMapBitmap(
        picture.image, display::FftMapCaption(entry.name, metrics.strehl, metrics.bestConic),
        picture.scale, lambdaScale, waves);
  }
  display::ContourMasks masks;
  // A mirror of 50 mm obstruction and 200 mm diameter gives 0.25. A diameter that is not set gives
  // 0 instead of a division by zero.
  masks.obstructionRatio = mirror.diameter > 0 ? mirror.obstruction / mirror.diameter : 0;
  // Without a stored set the live coefficients are still drawn, just without an entry obstruction.
  if (const optics::ZernikeSet* set = zernikes.sets.Current())
    masks.entryObstruction = display::PupilObstruction(set->outline, set->obstruction);
  const display::ContourGrid grid = display::ZernikeContourGrid(
      LiveSurface(zernikes.live, zernikes.surfaceTermEnabled, mirror, bath), display::kMapSide,
      display::kMapSide / 2, display::kMapSide / 2, masks, surface_.viewState().viewFlipLeftRight,
      surface_.viewState().viewFlipTopBottom);
  display::ContourDrawOptions options;
  options.linesOnly = contourLinesOnly;
  options.hideLines = hideContourLines;
  display::ZernikeMapBitmap map =
      display::BuildZernikeMapBitmap(grid, display::ZernikeContourScale(colourRange, grid),
                                     colourRange, masks, options, lambdaScale, waves);
  // In automatic mode the interval came out of the map, so it is passed on for display. Otherwise
  // the chosen value must not be overwritten, and an interval of zero is not worth showing.
  if (surface_.colourScale().IsAuto() && map.interval > 0)
    surface_.ShowContourInterval(map.interval);
  // The move is needed: the image is a member of a local, which a plain return would copy.
  return std::move(map.image);
}

// Draws the map with headline and ruler. A negative cell lets the cell side follow from the page
// size, while the report passes its own side and leaves the section out.
raster::ArgbImage AnalysisSession::RenderSingleMapPage(int width, int height, int cell,
                                                       bool withSection) {
  display::ContourPageInput in;
  in.width = width;
  in.height = height;
  in.cell = cell;
  in.headline = display::ContourHeadline(surface_.colourScale().unitsWaves(), metrics.rms,
                                         metrics.strehl, metrics.bestConic);
  in.ruler = rulerMetric ? display::ContourRuler::kMetric
             : rulerInch ? display::ContourRuler::kInch
                         : display::ContourRuler::kNone;
  in.diameterMm = mirror.diameter;
  in.rulerColour = options_.colours().ruler;
  // A section needs both of its points and a grid to sample, so the Zernike model gets none.
  if (withSection && WavefrontSourceShown() && sectionPoints.complete()) {
    // The two points are positions on the drawn map, so the samples must be taken with the side
    // the map really has. A negative cell is resolved here as in ContourPageMapSide.
    const int b = cell >= 0 ? cell : display::ContourCellSide(width, height);
    display::ContourSectionPlot plot;
    plot.first = sectionPoints.points()[0];
    plot.second = sectionPoints.points()[1];
    plot.samples = display::SectionSamples(
        {displayedWavefront.values, displayedWavefront.width, displayedWavefront.height},
        plot.first, plot.second, display::ContourMapSide(b),
        surface_.viewState().viewFlipLeftRight);
    in.section = std::move(plot);
  }
  return display::RenderContourPage(CurrentMapBitmap(), in);
}

namespace {

// Two sums over a grid's values that change with any edit of the grid.
std::string GridChecksum(const wavefront::WavefrontGrid& g) {
  double sum = 0, weighted = 0;
  for (std::size_t i = 0; i < g.values.size(); ++i) {
    sum += g.values[i];
    // The weight depends on the position, so values that trade places are noticed: 2 and 5 give
    // the sums 7 and 12, while 5 and 2 give 7 and 9. It runs from 1 to 9973 and then repeats,
    // which keeps the weights small on large grids.
    weighted += g.values[i] * static_cast<double>(i % 9973 + 1);
  }
  // Seventeen significant digits tell any two different doubles apart, so even a tiny change of a
  // sum changes the text.
  return CFormat("%dx%d:%.17g:%.17g", g.width, g.height, sum, weighted);
}

std::string OutlineText(const image::EllipseOutline& o) {
  return CFormat("%.17g,%.17g,%.17g,%.17g", o.centreX, o.centreY, o.radiusX, o.radiusY);
}

std::string FlagsText(const optics::ZernikeTermFlags& flags) {
  std::string text;
  for (bool f : flags)
    text += f ? '1' : '0';
  return text;
}

}  // namespace

// Writes the settings and data behind the wavefront tiles into one string; RenderAllMapsPage
// reuses its tiles while the string stays equal. A new input to the tiles must be added here, or
// old pictures would remain on the page. The page size is left out because the tiles do not depend
// on it.
std::string AnalysisSession::FftTilesKey() const {
  const wavefront::LowPassSetting lowPass = CurrentLowPass();
  std::string key =
      CFormat("%d|%d|%d|%.17g|%d|%.17g|%.17g|%.17g|%.17g|%.17g|%d|%d|%.17g|%d|%.17g|%.17g|",
              EdgeIgnoreOutside, EdgeIgnoreCenter, wavefronts.CurrentIndex(),
              surface_.colourScale().colourRange(), surface_.viewState().viewFlipLeftRight ? 1 : 0,
              lambdaScale, mirror.obstruction, mirror.diameter, mirror.ArtificialNullZ8(),
              bath.astigWaves, bath.removeFromAnalysis ? 1 : 0, lowPass.enabled ? 1 : 0,
              lowPass.sigma, lowPass.removeAverageOnly ? 1 : 0, metrics.strehl, metrics.bestConic);
  // The displayed grid gets a checksum of its own, since the current tile is drawn from it and not
  // from the entry's stored grid.
  key += FlagsText(zernikes.nullTermEnabled) + "|" + FlagsText(zernikes.surfaceTermEnabled) + "|" +
         GridChecksum(displayedWavefront);
  for (const wavefront::LoadedWavefront& e : wavefronts.Entries()) {
    // The name belongs to the key because it is printed in the tile's caption.
    key += "|" + e.name + "|" + OutlineText(e.outline) + "|" + OutlineText(e.obstruction) + "|" +
           GridChecksum(e.grid);
  }
  return key;
}

raster::ArgbImage AnalysisSession::RenderAllMapsPage(int width, int height) {
  if (WavefrontSourceShown()) {
    std::string key = FftTilesKey();
    // Only this last step uses the page size, so resizing the window does not fit or null the
    // wavefronts again.
    if (key == fftTilesKey_) return display::RenderFftTiles(width, height, fftTiles_);
    std::vector<display::FftTile> tiles;
    const wavefront::TermRemoval removal = CurrentTermRemoval();
    const wavefront::LowPassSetting lowPass = CurrentLowPass();
    const int current = wavefronts.CurrentIndex();
    for (std::size_t i = 0; i < wavefronts.Size(); ++i) {
      const wavefront::LoadedWavefront& entry = wavefronts.At(i);
      optics::ZernikeCoefficients fit = GridFitCoefficients;
      wavefront::WavefrontGrid shown;
      // The current entry is shown just as the session displays it. The others have no displayed
      // grid, so each is fitted and has its terms removed here.
      if (static_cast<int>(i) == current) {
        shown = displayedWavefront;
      } else {
        // A sink of its own keeps these fits out of the session's progress display.
        ProgressSink quiet;
        // Drops the current entry's coefficients copied above, so that the fit starts from zeros.
        fit = {};
        if (wavefront::FitZernikesToGrid(entry.grid, entry.outline, entry.obstruction, fit,
                                         quiet) != wavefront::FitStatus::kOk) {
          // A failed fit still takes up a tile, with an empty picture and NAN for the figures, so
          // the other maps are drawn all the same.
          tiles.push_back({{}, display::FftMapCaption(entry.name, NAN, NAN)});
          continue;
        }
        // Zeroed between the fit and its use, so these three coefficients contribute neither to
        // the map nor to the metrics.
        fit[36] = fit[37] = fit[38] = 0.0;
        try {
          shown = wavefront::ComputeDisplayedWavefront(entry, fit, removal, lowPass);
        } catch (const std::exception&) {
          // If the road with the low pass throws, the map is made by subtracting the terms alone,
          // so the tile appears without the smoothing.
          shown = wavefront::SubtractZernikesFromGrid(entry.grid, entry.outline, entry.obstruction,
                                                      fit, 0, optics::kZernikeTermCount, removal);
        }
      }
      const optics::OutlineRecord outline = image::ToRecord(entry.outline);
      display::FftContourInput in;
      in.values = shown.values;
      in.width = shown.width;
      in.height = shown.height;
      in.outline = outline;
      in.obstruction =
          optics::DisplayedGridObstruction(image::ToRecord(entry.obstruction), outline,
                                           entry.obstruction.radiusX != 0 ? EdgeIgnoreCenter : 0,
                                           shown.width, mirror.obstruction, mirror.diameter);
      in.edgeIgnoreOutside = EdgeIgnoreOutside;
      in.centreCircleRadius = display::FftCentreCircleRadius(EdgeIgnoreCenter, shown.width,
                                                             mirror.obstruction, mirror.diameter);
      in.colourRange = surface_.colourScale().colourRange();
      in.lambdaScale = lambdaScale;
      in.mirror = surface_.viewState().viewFlipLeftRight;
      display::FftContourResult picture = display::FftContourImage(in);
      // The session's metrics already describe the current entry. For the others this copy is only
      // a start, and ComputeMetrics works on it with the entry's own fit.
      optics::CurrentMetrics m = metrics;
      if (static_cast<int>(i) != current) {
        optics::MetricsInputs mi;
        mi.source = optics::MetricsSource::kWavefront;
        mi.live = fit;
        mi.surfaceTermEnabled = zernikes.surfaceTermEnabled;
        mi.mirror = mirror;
        mi.bath = bath;
        mi.lambdaScale = lambdaScale;
        mi.rhoMax = wavefront::EdgeScale(entry.outline.radiusX, EdgeIgnoreOutside);
        // Taken from the picture just drawn and set before ComputeMetrics, so that the RMS of the
        // current entry is not carried into this tile.
        m.gridRms = picture.gridRms;
        optics::ComputeMetrics(mi, m);
      }
      tiles.push_back(
          {std::move(picture.image), display::FftMapCaption(entry.name, m.strehl, m.bestConic)});
    }
    // Tiles and key are replaced together, and only when all tiles are done. An exception halfway
    // leaves the old tiles with the key that matches them.
    fftTiles_ = std::move(tiles);
    fftTilesKey_ = std::move(key);
    return display::RenderFftTiles(width, height, fftTiles_);
  }

  // The tiles of the Zernike sets are built anew on each call; the cache above serves the
  // wavefronts only.
  std::vector<display::ZernikeTile> tiles;
  const bool obstructed = mirror.obstruction > 0;
  for (const optics::ZernikeSet& set : zernikes.sets.Sets()) {
    display::ZernikeTile tile;
    tile.surface = LiveSurface(set.coefficients, zernikes.surfaceTermEnabled, mirror, bath);
    tile.masks.obstructionRatio = mirror.diameter > 0 ? mirror.obstruction / mirror.diameter : 0;
    tile.masks.entryObstruction = display::PupilObstruction(set.outline, set.obstruction);
    optics::MetricsInputs mi;
    mi.source = optics::MetricsSource::kZernikeSet;
    mi.live = set.coefficients;
    mi.surfaceTermEnabled = zernikes.surfaceTermEnabled;
    mi.mirror = mirror;
    mi.bath = bath;
    mi.lambdaScale = lambdaScale;
    mi.setOutline = set.outline;
    mi.setObstruction = set.obstruction;
    // Fresh for each set, so no figure carries over from the set before.
    optics::CurrentMetrics m;
    optics::ComputeMetrics(mi, m);
    tile.caption = display::ZernikeTileCaption(set.name, m, obstructed);
    tiles.push_back(std::move(tile));
  }
  display::ContourDrawOptions options;
  options.linesOnly = contourLinesOnly;
  options.hideLines = hideContourLines;
  return display::RenderZernikeTiles(
      width, height, tiles, options, surface_.colourScale().colourRange(),
      surface_.viewState().viewFlipLeftRight, surface_.viewState().viewFlipTopBottom);
}

raster::ArgbImage AnalysisSession::RenderReportPage(int width, int height) {
  // The side of the map's cell, from which the other positions follow. A page of 1600 by 1000
  // gives 400: the summary box starts at 510 and ends at 910 at the latest, the term table follows
  // 10 pixels later, and the profile frame is 650 by 490.
  const int b = std::max(0, std::min(width / 4, height));
  raster::ArgbImage page = RenderSingleMapPage(width, height, b, false);
  if (page.empty()) return page;

  // The 3-D view first: capturing uses the GL context, not the page's painter.
  const int tw = std::min(width, kMaxReportCapture), th = std::min(height, kMaxReportCapture);
  std::optional<raster::ArgbImage> frame = surface_.CaptureSurfaceFrame(tw, th);

  raster::PainterCanvas canvas(page);
  const raster::Pen frameLine(kBlack, 1);
  const double boxLeft = b + 110, boxTop = 20;
  const std::string summary = ReportSummaryText();
  // This first pass only measures, so that the frame can be sized and drawn before the text is put
  // on it.
  raster::TextExtent box = TabbedText(canvas, boxLeft, boxTop, summary, false);
  // The frame is at most 400 wide. Without a font database the measured width is 0, and the frame
  // then takes the full 400.
  box.width = std::min(box.width > 0 ? box.width : 400.0, 400.0);
  box.height = std::min(box.height, double(b));
  canvas.DrawRect({boxLeft, boxTop, box.width, box.height}, frameLine);
  TabbedText(canvas, boxLeft, boxTop, summary, true);
  const double boxRight = boxLeft + box.width, boxBottom = boxTop + box.height;

  const raster::TextExtent table =
      TabbedText(canvas, boxRight + 10, 10, ReportTermTableText(), true);
  // The table starts at 10, so this is its lower edge on the page. The profile and the 3-D view
  // hang on it and move down as the table grows.
  const double tableBottom = 10 + table.height;
  ReportLayout layout;
  layout.summary = {boxLeft, boxTop, box.width, box.height};
  layout.termTable = {boxRight + 10, 10, table.width, table.height};
  layout.profile = {boxLeft + 10, tableBottom + 10, double(b + 250), double(b + 90)};

  // The profile graph's place: framed, empty until the profile plot exists.
  canvas.DrawRect(layout.profile, frameLine);

  // The 3-D view: the central part of the frame into the square below the map.
  const double side = boxLeft, top = tableBottom - 50;
  layout.surface3d = {0, top, side, side};
  if (frame && !frame->empty()) {
    // Cuts equal strips off both sides of a wide frame and 50 rows off its top. A frame of 1600 by
    // 1000 gives an offset of 300 and a part of 1000 by 950; a frame taller than wide keeps its
    // full width.
    const double sx = std::max(0, (frame->width - frame->height) / 2);
    const double sw = frame->width - 2 * sx, sh = frame->height - 50;
    // A frame of 50 rows or fewer has nothing left to copy, and the empty frame is drawn in its
    // place.
    if (sw > 0 && sh > 0) {
      canvas.DrawImage(*frame, {sx, 50, sw, sh}, layout.surface3d, true);
      layout.surfaceCaptured = true;
    }
  }
  if (!layout.surfaceCaptured) canvas.DrawRect(layout.surface3d, frameLine);

  // The nulled Foucault image's place: framed, empty until the simulation exists.
  const double s = (tableBottom - 50) - (boxBottom + 5);
  if (s > 0) {
    layout.foucault = {boxLeft, boxBottom + 5, s, s};
    canvas.DrawRect(layout.foucault, frameLine);
  }
  // Stored only when the page is complete, so the layout describes the page that is returned.
  reportLayout = layout;
  return page;
}

// Chooses and draws the page for the current mode and keeps it in lastViewImage. A side that is
// not positive or exceeds kMaxPageSide gives an empty image, which outside a job also replaces the
// kept page.
raster::ArgbImage AnalysisSession::RenderCurrentPage(int width, int height) {
  raster::ArgbImage page;
  const bool usable = width > 0 && height > 0 && width <= kMaxPageSide && height <= kMaxPageSide;
  // A running job may be changing the lists the page is drawn from: repaint the last page
  // (scaled to a new size) until its completion message arrives.
  if (jobs_.Busy()) {
    if (!usable) return page;
    // Nothing has been drawn yet, so the job's waiting time shows an opaque white page.
    if (lastViewImage.empty()) return raster::ArgbImage(width, height, 0xFFFFFFFF);
    if (lastViewImage.width == width && lastViewImage.height == height) return lastViewImage;
    return raster::ScaleBicubic(lastViewImage, width, height);
  }
  if (usable) {
    if (presentation_.mode() == DisplayMode::Report) {
      page = RenderReportPage(width, height);
    } else if (showAllMaps &&
               (WavefrontSourceShown() ? wavefronts.Size() >= 2 : zernikes.sets.Size() >= 2)) {
      // Tiling needs two entries in the source that is shown. Otherwise the single map is drawn
      // although showAllMaps stays on.
      page = RenderAllMapsPage(width, height);
    } else {
      page = RenderSingleMapPage(width, height, -1, true);
    }
  }
  lastViewImage = page;
  return page;
}

// ---- Mouse ------------------------------------------------------------------------------

display::ContourSection::Click AnalysisSession::ContourLeftClick(int x, int y) {
  using Click = display::ContourSection::Click;
  if (jobs_.Busy()) return Click::kIgnored;
  if (presentation_.mode() != DisplayMode::Contour || !WavefrontSourceShown() || showAllMaps)
    return Click::kIgnored;
  const Click click = sectionPoints.Press(x, y, ContourPageMapSide());
  // One point alone draws no section, so the page is redrawn only when the second completes the
  // pair.
  if (click == Click::kSecond) Redraw();
  return click;
}

// The result tells whether the move belonged to the contour page, not whether a value was found.
// Where there is no text, the status field keeps its last content.
bool AnalysisSession::ContourMouseMove(int x, int y) {
  if (jobs_.Busy()) return false;
  if (presentation_.mode() != DisplayMode::Contour || !WavefrontSourceShown()) return false;
  const std::optional<std::string> text = display::ContourHoverText(
      x, y, ContourPageMapSide(),
      {displayedWavefront.values, displayedWavefront.width, displayedWavefront.height},
      surface_.viewState().viewFlipLeftRight);
  if (text) presentation_.SetStatusText(1, *text);
  return true;
}

// ---- Report texts -------------------------------------------------------------------------

std::string AnalysisSession::ReportSummaryText() const {
  const std::string null =
      mirror.artificialNull ? CFormat("%6.3lf", mirror.ArtificialNullZ8()) : std::string("Off");
  // RMS values appear both as a fraction and as a decimal: 0.05 is printed as 1/20.0 and 0.050.
  std::string text = CFormat(
      "Mirror %s  Igram Wavelength: %6.1lfnm\nDiameter =  %6.2lf mm\nROC = %6.2lf mm\nBest "
      "Conic=%6.3lf Desired Conic: %6.2lf\n Strehl =%.3lf  Artifical Null: %s\nrms wavefront= "
      "1/%3.1lf  %6.3lf\n",
      mirror.name.c_str(), mirror.wavelengthNm, mirror.diameter, mirror.roc, metrics.bestConic,
      mirror.conic, metrics.strehl, null.c_str(), 1.0 / metrics.rms, metrics.rms);
  // The annular figures are added only for the Zernike model of an obstructed mirror. The tabs in
  // this part are placed by TabbedText, which lines up the columns.
  if (!WavefrontSourceShown() && mirror.obstruction > 0) {
    text += CFormat(
        "\nExcluding Obstruction %s (Waves)\nObstruction %6.2lf mm\n   PV\t1/%4.1lf %6.3lf\n   "
        "RMS\t1/%4.1lf %6.3lf\n   Strehl\t%6.3lf",
        "Wavefront", mirror.obstruction, 1.0 / metrics.annularPv, metrics.annularPv,
        1.0 / metrics.annularRms, metrics.annularRms, metrics.annularStrehl);
  }
  return text;
}

std::string AnalysisSession::ReportTermTableText() const {
  return optics::TermTableText(optics::TermTableRows(zernikes.live, zernikes.surfaceTermEnabled,
                                                     mirror.ArtificialNullZ8(), lambdaScale));
}

}  // namespace qm::app
