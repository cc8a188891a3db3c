// The contour and report pages: the map of the current result (the Zernike
// model or the displayed wavefront), its colour scale, headline, rulers, the cross-section,
// the hover readout, the tiling of several maps, and the one-page report layout.
#include "app/page_renderer.h"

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
#include "optics/removal_ledger.h"
#include "raster/painter_canvas.h"
#include "raster/scaling.h"
#include "wavefront/grid_fit.h"
#include "wavefront/wavefront_controls.h"
#include "wavefront/wavefront_display.h"

namespace qm::app {
namespace {

// The top byte is the alpha, so 0xFF makes this black fully opaque.
constexpr raster::Argb kBlack = 0xFF000000;
// The 3-D view of the report is captured at the page size, but never larger than this.
constexpr int kMaxReportCapture = 4096;
// The largest page RenderContourPage draws.
constexpr int kMaxPageSide = 16384;

// Measuring and drawing in TabbedText both go through this one font, so the extent found by a
// measuring pass fits the text drawn later.
raster::CanvasFont TextFont() {
  raster::CanvasFont font;
  font.family = display::ContourFontFamily();
  font.pixelSize = display::kHeadlinePixels;
  return font;
}

// Tab stops of the report text: 100, then +50, then +20 pixels, the last step repeating.
double NextTabStop(double x) {
  // The stop is strictly to the right of x, so a cursor already on a stop moves to the next one:
  // 100 gives 150, 150 gives 170 and 175 gives 190.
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
  // One sample with an ascender and a descender sets the pitch of all rows, so an empty row takes
  // as much height as a full one.
  const double measured = canvas.MeasureText("Ag", font).height;
  const double lineHeight = measured > 0 ? measured : std::ceil(display::kHeadlinePixels * 1.2);
  raster::TextExtent extent;
  std::size_t start = 0;
  int line = 0;
  // Rows are split at '\n', and a trailing '\n' opens one more, empty row that counts in the
  // height: "a\n" is two lines high.
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view row =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    double cursor = 0;
    std::size_t from = 0;
    while (true) {
      const std::size_t tab = row.find('\t', from);
      const std::string_view piece =
          row.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
      // An empty piece comes from a leading tab, two tabs in a row or an empty row. Nothing is
      // drawn for it, but the tab after it still moves the cursor.
      if (!piece.empty()) {
        if (draw) canvas.DrawText({x + cursor, y + lineHeight * line}, piece, font, kBlack);
        cursor += canvas.MeasureText(piece, font).width;
      }
      if (tab == std::string_view::npos) break;
      // Tab stops count from the left edge of the text, not of the page, because the cursor starts
      // at 0 in each row and x is added only when drawing.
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

// The current map and the tiles of the all-maps page both build their surfaces here, so the same
// null rules, taken from the mirror and the Bath setting, apply to both.
optics::ZernikeSurface LiveSurface(const optics::ZernikeCoefficients& c,
                                   const optics::ZernikeTermFlags& enabled,
                                   const optics::MirrorConfig& mirror,
                                   const optics::BathAstigSetting& bath) {
  return optics::ZernikeSurface(c, enabled, optics::NullRules::From(mirror, bath));
}

}  // namespace

// ---- Toggles -----------------------------------------------------------------------------

void PageRenderer::ToggleContourLinesOnly() {
  // The flag is independent of hideContourLines_: both go into the draw options as they are. It
  // changes before Redraw, so the page drawn next already sees it.
  contourLinesOnly_ = !contourLinesOnly_;
  session_.Redraw();
}

// The stored flag is the opposite of the menu item: true means that the lines are hidden.
void PageRenderer::ToggleContourLines() {
  hideContourLines_ = !hideContourLines_;
  session_.Redraw();
}

// Only turning a ruler on clears the other one. Turning it off leaves both flags false, and the
// page then has no ruler.
void PageRenderer::ToggleInchRuler() {
  rulerInch_ = !rulerInch_;
  if (rulerInch_) rulerMetric_ = false;
  session_.Redraw();
}

void PageRenderer::ToggleMetricRuler() {
  rulerMetric_ = !rulerMetric_;
  if (rulerMetric_) rulerInch_ = false;
  session_.Redraw();
}

void PageRenderer::ToggleAllMaps() {
  // Two entries in either list are enough to set the flag, whichever source is displayed.
  // AllMapsPageShown then counts the list of the displayed source, so the flag can be on while a
  // single map is drawn. Turning the flag off needs no entries.
  const bool enough =
      session_.zernikes().sets().Size() >= 2 || session_.wavefronts().list().Size() >= 2;
  showAllMaps_ = !showAllMaps_ && enough;
  session_.Redraw();
}

// ---- Pages -------------------------------------------------------------------------------

bool PageRenderer::WavefrontSourceShown() const {
  // Code that gets true here reads the displayed grid and the current list entry without checking
  // them again, so all three conditions belong together. On false the pages fall back to the
  // Zernike model.
  return session_.presentation().source() == ResultSource::WavefrontList &&
         session_.HasWavefronts() && !session_.wavefronts().displayed().empty();
}

// This takes the cell side from the client area with the same function that RenderSingleMapPage
// uses for the section when it gets no cell. The two have to agree, or clicks and the hover
// readout would refer to other grid points than the drawn map.
double PageRenderer::ContourPageMapSide() const {
  return display::ContourMapSide(display::ContourCellSide(session_.presentation().clientWidth(),
                                                          session_.presentation().clientHeight()));
}

// The wavefront source is drawn from its displayed grid and returns early. Otherwise the map is
// computed from the live Zernike coefficients. Both ways read the colour range and the unit from
// the same colour scale.
raster::ArgbImage PageRenderer::CurrentMapBitmap() {
  const double colourRange = session_.surface().colourScale().colourRange();
  const bool waves = session_.surface().colourScale().unitsWaves();
  if (WavefrontSourceShown()) {
    const wavefront::LoadedWavefront& entry = *session_.wavefronts().list().Current();
    const optics::OutlineRecord outline = image::ToRecord(entry.outline);
    const int centre = session_.wavefronts().CurrentTermRemoval().edgeIgnoreCenter;
    display::FftContourInput in;
    in.values = session_.wavefronts().displayed().values;
    in.width = session_.wavefronts().displayed().width;
    in.height = session_.wavefronts().displayed().height;
    in.outline = outline;
    in.obstruction =
        optics::DisplayedGridObstruction(image::ToRecord(entry.obstruction), outline, centre,
                                         session_.wavefronts().displayed().width,
                                         session_.mirror().obstruction, session_.mirror().diameter);
    in.edgeIgnoreOutside = session_.wavefronts().edgeIgnoreOutside();
    // The centre circle takes its margin from the edge setting itself, while the obstruction above
    // takes it from the current term removal.
    in.centreCircleRadius = display::FftCentreCircleRadius(
        session_.wavefronts().edgeIgnoreCenter(), session_.wavefronts().displayed().width,
        session_.mirror().obstruction, session_.mirror().diameter);
    in.colourRange = colourRange;
    in.lambdaScale = session_.mirror().LambdaScale();
    // The wavefront map follows only the left-right flip. The Zernike map below is given both
    // flips.
    in.mirror = session_.surface().viewState().viewFlipLeftRight;
    const display::FftContourResult picture = display::FftContourImage(in);
    return display::BuildFftMapBitmap(
        picture.image,
        display::FftMapCaption(entry.name, session_.metrics().strehl, session_.metrics().bestConic),
        picture.scale, session_.mirror().LambdaScale(), waves);
  }
  display::ContourMasks masks;
  // Without a diameter the ratio is 0 instead of a division by zero. An obstruction of 50 on a
  // diameter of 200 gives 0.25.
  masks.obstructionRatio = session_.mirror().diameter > 0
                               ? session_.mirror().obstruction / session_.mirror().diameter
                               : 0;
  // The coefficients can be shown without a current set. The mask then keeps its default entry
  // obstruction, and only the ratio above comes from the mirror.
  if (const optics::ZernikeSet* set = session_.zernikes().sets().Current())
    masks.entryObstruction = display::PupilObstruction(set->outline, set->obstruction);
  // The grid has a fixed side of kMapSide with its centre at half of it, whatever the size of the
  // page.
  const display::ContourGrid grid = display::ZernikeContourGrid(
      LiveSurface(session_.zernikes().live(), session_.zernikes().surfaceTermEnabled(),
                  session_.mirror(), session_.bath()),
      display::kMapSide, display::kMapSide / 2, display::kMapSide / 2, masks,
      session_.surface().viewState().viewFlipLeftRight,
      session_.surface().viewState().viewFlipTopBottom);
  // The two line switches act on the Zernike map only, since the wavefront source has already
  // returned.
  display::ContourDrawOptions options;
  options.linesOnly = contourLinesOnly_;
  options.hideLines = hideContourLines_;
  display::ZernikeMapBitmap map = display::BuildZernikeMapBitmap(
      grid, display::ZernikeContourScale(colourRange, grid), colourRange, masks, options,
      session_.mirror().LambdaScale(), waves);
  // Drawing writes back to the surface controls here: in Auto the interval found for this map is
  // shown there. An interval of 0 is not passed on, so the value shown before stays.
  if (session_.surface().colourScale().IsAuto() && map.interval > 0)
    session_.surface().ShowContourInterval(map.interval);
  // The image is a member of a local object, which a plain return would copy. The move avoids
  // copying the pixels.
  return std::move(map.image);
}

// A negative cell leaves the cell side to be derived from the page size. The report passes its own
// side and no section, because its map fills only a part of the page.
raster::ArgbImage PageRenderer::RenderSingleMapPage(int width, int height, int cell,
                                                    bool withSection) {
  display::ContourPageInput in;
  in.width = width;
  in.height = height;
  in.cell = cell;
  in.headline = display::ContourHeadline(session_.surface().colourScale().unitsWaves(),
                                         session_.metrics().rms, session_.metrics().strehl,
                                         session_.metrics().bestConic, session_.metrics().pvZernike,
                                         session_.metrics().pvr) +
                ", " + optics::RemovedText(session_.currentLedger());
  // The toggles keep at most one ruler flag on, so the order of these tests does not matter.
  in.ruler = rulerMetric_ ? display::ContourRuler::kMetric
             : rulerInch_ ? display::ContourRuler::kInch
                          : display::ContourRuler::kNone;
  in.diameterMm = session_.mirror().diameter;
  in.rulerColour = session_.options().colours().ruler;
  // The section needs both end points and a wavefront grid to sample. With one point set, the page
  // is drawn without it.
  if (withSection && WavefrontSourceShown() && sectionPoints_.complete()) {
    const int b = cell >= 0 ? cell : display::ContourCellSide(width, height);
    display::ContourSectionPlot plot;
    plot.first = sectionPoints_.points()[0];
    plot.second = sectionPoints_.points()[1];
    // The samples use the map side and the flip of the drawn map, so that the line between the two
    // points crosses the same part of the wavefront that the user sees.
    plot.samples = display::SectionSamples(
        {session_.wavefronts().displayed().values, session_.wavefronts().displayed().width,
         session_.wavefronts().displayed().height},
        plot.first, plot.second, display::ContourMapSide(b),
        session_.surface().viewState().viewFlipLeftRight);
    in.section = std::move(plot);
  }
  return display::RenderContourPage(CurrentMapBitmap(), in);
}

namespace {

// Two sums over a grid's values that change with any edit of the grid.
std::string GridChecksum(const wavefront::WavefrontGrid& g) {
  // The plain sum does not notice two values changing places, so the second sum weights each value
  // by its position. The values 1, 2 give 3 and 5, while 2, 1 give 3 and 4.
  double sum = 0, weighted = 0;
  for (std::size_t i = 0; i < g.values.size(); ++i) {
    sum += g.values[i];
    weighted += g.values[i] * static_cast<double>(i % 9973 + 1);
  }
  return CFormat("%dx%d:%.17g:%.17g", g.width, g.height, sum, weighted);
}

// Seventeen significant digits identify a double exactly, so even the smallest move of an outline
// changes the text.
std::string OutlineText(const image::EllipseOutline& o) {
  return CFormat("%.17g,%.17g,%.17g,%.17g", o.centreX, o.centreY, o.radiusX, o.radiusY);
}

// One character per term in a fixed order, so switching a single term changes the text.
std::string FlagsText(const optics::ZernikeTermFlags& flags) {
  std::string text;
  for (bool f : flags)
    text += f ? '1' : '0';
  return text;
}

}  // namespace

// The key has to cover what PrepareFftTiles reads. A new input there needs a field here too, or
// tiles made before it changed would be reused. The current index is included because the current
// entry takes its tile from the displayed grid and the session's metrics, while the others are
// computed.
std::string PageRenderer::FftTilesKey() const {
  const wavefront::LowPassSetting lowPass = session_.wavefronts().CurrentLowPass();
  std::string key = CFormat(
      "%d|%d|%d|%.17g|%d|%.17g|%.17g|%.17g|%.17g|%.17g|%d|%d|%.17g|%d|%.17g|%.17g|",
      session_.wavefronts().edgeIgnoreOutside(), session_.wavefronts().edgeIgnoreCenter(),
      session_.wavefronts().list().CurrentIndex(), session_.surface().colourScale().colourRange(),
      session_.surface().viewState().viewFlipLeftRight ? 1 : 0, session_.mirror().LambdaScale(),
      session_.mirror().obstruction, session_.mirror().diameter,
      session_.mirror().ArtificialNullZ8(), session_.bath().astigWaves,
      session_.bath().removeFromAnalysis ? 1 : 0, lowPass.enabled ? 1 : 0, lowPass.sigma,
      lowPass.removeAverageOnly ? 1 : 0, session_.metrics().strehl, session_.metrics().bestConic);
  key += FlagsText(session_.zernikes().nullTermEnabled()) + "|" +
         FlagsText(session_.zernikes().surfaceTermEnabled()) + "|" +
         GridChecksum(session_.wavefronts().displayed());
  // The entries are written in list order, so adding, removing, renaming or reordering wavefronts
  // changes the key as well as editing a grid or an outline does.
  for (const wavefront::LoadedWavefront& e : session_.wavefronts().list().Entries()) {
    key += "|" + e.name + "|" + OutlineText(e.outline) + "|" + OutlineText(e.obstruction) + "|" +
           GridChecksum(e.grid);
  }
  return key;
}

// The report shows a single map, so it needs no tiles even with the flag on. Otherwise the list of
// the displayed source alone decides.
bool PageRenderer::AllMapsPageShown() const {
  if (!showAllMaps_ || session_.presentation().mode() == DisplayMode::Report) return false;
  return WavefrontSourceShown() ? session_.wavefronts().list().Size() >= 2
                                : session_.zernikes().sets().Size() >= 2;
}

void PageRenderer::PrepareTiles() {
  // A running job may be changing the lists the tiles are made from.
  if (session_.jobs().Busy() || !AllMapsPageShown()) return;
  // Only the tiles of the displayed source are brought up to date. Those of the other source stay
  // as they were until it is shown and prepared again.
  if (WavefrontSourceShown()) {
    PrepareFftTiles();
  } else {
    PrepareZernikeTiles();
  }
}

// The current entry reuses the displayed grid and the session's metrics. Each other entry gets its
// own Zernike fit, has its terms removed, is drawn with the current settings and has its metrics
// computed for the caption. The fits are the reason for the key.
void PageRenderer::PrepareFftTiles() {
  std::string key = FftTilesKey();
  if (key == fftTilesKey_) return;
  std::vector<display::FftTile> tiles;
  const wavefront::TermRemoval removal = session_.wavefronts().CurrentTermRemoval();
  const wavefront::LowPassSetting lowPass = session_.wavefronts().CurrentLowPass();
  const int current = session_.wavefronts().list().CurrentIndex();
  for (std::size_t i = 0; i < session_.wavefronts().list().Size(); ++i) {
    const wavefront::LoadedWavefront& entry = session_.wavefronts().list().At(i);
    optics::ZernikeCoefficients fit = session_.wavefronts().gridFit();
    wavefront::WavefrontGrid shown;
    if (static_cast<int>(i) == current) {
      shown = session_.wavefronts().displayed();
    } else {
      ProgressSink quiet;
      fit = {};
      if (wavefront::FitZernikesToGrid(entry.grid, entry.outline, entry.obstruction, fit, quiet) !=
          wavefront::FitStatus::kOk) {
        // An entry that cannot be fitted still gets a tile, with no image and a caption without a
        // Strehl ratio or conic, so the tiles keep the number and order of the list.
        tiles.push_back({{}, display::FftMapCaption(entry.name, NAN, NAN)});
        continue;
      }
      // These three terms are cleared before both the removal and the metrics, so neither uses the
      // fitted values.
      fit[36] = fit[37] = fit[38] = 0.0;
      try {
        shown = wavefront::ComputeDisplayedWavefront(entry, fit, removal, lowPass);
      } catch (const std::exception&) {
        // If the full computation throws, the tile falls back to subtracting the terms. That call
        // is given no low-pass setting, so such a tile is not smoothed.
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
    // The centre margin counts only for an entry that has an obstruction outline. A radius of 0
    // means there is none, and the margin passed is 0.
    in.obstruction = optics::DisplayedGridObstruction(
        image::ToRecord(entry.obstruction), outline,
        entry.obstruction.radiusX != 0 ? session_.wavefronts().edgeIgnoreCenter() : 0, shown.width,
        session_.mirror().obstruction, session_.mirror().diameter);
    in.edgeIgnoreOutside = session_.wavefronts().edgeIgnoreOutside();
    in.centreCircleRadius =
        display::FftCentreCircleRadius(session_.wavefronts().edgeIgnoreCenter(), shown.width,
                                       session_.mirror().obstruction, session_.mirror().diameter);
    in.colourRange = session_.surface().colourScale().colourRange();
    in.lambdaScale = session_.mirror().LambdaScale();
    in.mirror = session_.surface().viewState().viewFlipLeftRight;
    display::FftContourResult picture = display::FftContourImage(in);
    // The session's metrics belong to the current entry only. For the others, gridRms comes from
    // the picture just made and is set before ComputeMetrics, so the image has to be built first.
    optics::CurrentMetrics m = session_.metrics();
    if (static_cast<int>(i) != current) {
      optics::MetricsInputs mi;
      mi.source = optics::MetricsSource::kWavefront;
      mi.live = fit;
      mi.surfaceTermEnabled = session_.zernikes().surfaceTermEnabled();
      mi.mirror = session_.mirror();
      mi.bath = session_.bath();
      mi.lambdaScale = session_.mirror().LambdaScale();
      mi.rhoMax =
          wavefront::EdgeScale(entry.outline.radiusX, session_.wavefronts().edgeIgnoreOutside());
      m.gridRms = picture.gridRms;
      optics::ComputeMetrics(mi, m);
    }
    tiles.push_back(
        {std::move(picture.image), display::FftMapCaption(entry.name, m.strehl, m.bestConic)});
  }
  // Tiles and key are replaced together at the end. If an exception leaves the loop, the old tiles
  // still match the old key, and the next call tries again.
  fftTiles_ = std::move(tiles);
  fftTilesKey_ = std::move(key);
}

// There is no key here, because no grid has to be fitted: each call rebuilds the surfaces, masks
// and captions. The images are made in RenderCurrentPage, which passes the colour range, flips and
// line options, so a change of those does not affect the tiles.
void PageRenderer::PrepareZernikeTiles() {
  std::vector<display::ZernikeTile> tiles;
  const bool obstructed = session_.mirror().obstruction > 0;
  for (const optics::ZernikeSet& set : session_.zernikes().sets().Sets()) {
    display::ZernikeTile tile;
    tile.surface = LiveSurface(set.coefficients, session_.zernikes().surfaceTermEnabled(),
                               session_.mirror(), session_.bath());
    tile.masks.obstructionRatio = session_.mirror().diameter > 0
                                      ? session_.mirror().obstruction / session_.mirror().diameter
                                      : 0;
    tile.masks.entryObstruction = display::PupilObstruction(set.outline, set.obstruction);
    optics::MetricsInputs mi;
    mi.source = optics::MetricsSource::kZernikeSet;
    mi.live = set.coefficients;
    mi.surfaceTermEnabled = session_.zernikes().surfaceTermEnabled();
    mi.mirror = session_.mirror();
    mi.bath = session_.bath();
    mi.lambdaScale = session_.mirror().LambdaScale();
    // Each set is measured within its own outline and obstruction, not those of the current set.
    mi.setOutline = set.outline;
    mi.setObstruction = set.obstruction;
    optics::CurrentMetrics m;
    optics::ComputeMetrics(mi, m);
    tile.caption = display::ZernikeTileCaption(set.name, m, obstructed);
    tiles.push_back(std::move(tile));
  }
  zernikeTiles_ = std::move(tiles);
}

// The map page comes first and the other parts are drawn over it. Their places depend on each
// other: the summary box sets the left edge of the term table, and the height of the table sets
// the profile, the 3-D view and the Foucault square.
raster::ArgbImage PageRenderer::RenderReportPage(int width, int height) {
  // The map gets a quarter of the page width, limited by the height: a page of 1600 × 1000 gives
  // 400.
  const int b = std::max(0, std::min(width / 4, height));
  raster::ArgbImage page = RenderSingleMapPage(width, height, b, false);
  if (page.empty()) return page;

  // The 3-D view first: capturing uses the GL context, not the page's painter.
  const int tw = std::min(width, kMaxReportCapture), th = std::min(height, kMaxReportCapture);
  std::optional<raster::ArgbImage> frame = session_.surface().CaptureSurfaceFrame(tw, th);

  raster::PainterCanvas canvas(page);
  const raster::Pen frameLine(kBlack, 1);
  const double boxLeft = b + 110, boxTop = 20;
  const std::string summary = ReportSummaryText();
  // The first pass only measures, because the frame must be known before it is drawn. The second
  // pass below draws the text.
  raster::TextExtent box = TabbedText(canvas, boxLeft, boxTop, summary, false);
  // The frame is at most 400 wide and b high, and a width of 0, as without fonts, also becomes
  // 400. With b = 400, a text of 520 × 180 gets a frame of 400 × 180. The limits apply to the
  // frame, not to the text.
  box.width = std::min(box.width > 0 ? box.width : 400.0, 400.0);
  box.height = std::min(box.height, double(b));
  canvas.DrawRect({boxLeft, boxTop, box.width, box.height}, frameLine);
  TabbedText(canvas, boxLeft, boxTop, summary, true);
  const double boxRight = boxLeft + box.width, boxBottom = boxTop + box.height;

  // The table is drawn and measured in one call, since it has no frame that must be drawn first.
  const raster::TextExtent table =
      TabbedText(canvas, boxRight + 10, 10, ReportTermTableText(), true);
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
    // A wide frame loses equal strips left and right, and the top 50 rows are left out. A capture
    // of 1600 × 1000 gives sx = 300, sw = 1000 and sh = 950. A tall frame keeps its full width.
    const double sx = std::max(0, (frame->width - frame->height) / 2);
    const double sw = frame->width - 2 * sx, sh = frame->height - 50;
    if (sw > 0 && sh > 0) {
      canvas.DrawImage(*frame, {sx, 50, sw, sh}, layout.surface3d, true);
      layout.surfaceCaptured = true;
    }
  }
  // Without a usable capture the square is framed instead, so the layout of the page stays the
  // same.
  if (!layout.surfaceCaptured) canvas.DrawRect(layout.surface3d, frameLine);

  // The nulled Foucault image's place: framed, empty until the simulation exists.
  const double s = (tableBottom - 50) - (boxBottom + 5);
  if (s > 0) {
    layout.foucault = {boxLeft, boxBottom + 5, s, s};
    canvas.DrawRect(layout.foucault, frameLine);
  }
  // The layout starts afresh for each page and is stored only once complete, so no place from an
  // earlier report is left in it. The early return for an empty page keeps the previous layout.
  reportLayout_ = layout;
  return page;
}

raster::ArgbImage PageRenderer::RenderCurrentPage(int width, int height) {
  raster::ArgbImage page;
  const bool usable = width > 0 && height > 0 && width <= kMaxPageSide && height <= kMaxPageSide;
  // A running job may be changing the lists the page is drawn from: repaint the last page
  // (scaled to a new size) until its completion message arrives.
  if (session_.jobs().Busy()) {
    if (!usable) return page;
    // Before the first page there is nothing to repeat, so the view gets a white page.
    if (lastViewImage_.empty()) return raster::ArgbImage(width, height, 0xFFFFFFFF);
    if (lastViewImage_.width == width && lastViewImage_.height == height) return lastViewImage_;
    // The scaled copy is not stored. Resizing repeatedly during a job therefore scales the last
    // real page each time and does not add up blur.
    return raster::ScaleBicubic(lastViewImage_, width, height);
  }
  if (usable) {
    if (session_.presentation().mode() == DisplayMode::Report) {
      page = RenderReportPage(width, height);
    } else if (AllMapsPageShown() && WavefrontSourceShown()) {
      page = display::RenderFftTiles(width, height, fftTiles_);
    } else if (AllMapsPageShown()) {
      display::ContourDrawOptions options;
      options.linesOnly = contourLinesOnly_;
      options.hideLines = hideContourLines_;
      page = display::RenderZernikeTiles(width, height, zernikeTiles_, options,
                                         session_.surface().colourScale().colourRange(),
                                         session_.surface().viewState().viewFlipLeftRight,
                                         session_.surface().viewState().viewFlipTopBottom);
    } else {
      page = RenderSingleMapPage(width, height, -1, true);
    }
  }
  // An unusable size stores the empty image too, so lastViewImage then holds no page. While a job
  // runs, the stored page is left alone.
  lastViewImage_ = page;
  return page;
}

// ---- Mouse ------------------------------------------------------------------------------

display::ContourSection::Click PageRenderer::ContourLeftClick(int x, int y) {
  using Click = display::ContourSection::Click;
  if (session_.jobs().Busy()) return Click::kIgnored;
  // The flag itself is tested here, not AllMapsPageShown, so clicks are ignored whenever it is on,
  // even if a single map is drawn.
  if (session_.presentation().mode() != DisplayMode::Contour || !WavefrontSourceShown() ||
      showAllMaps_)
    return Click::kIgnored;
  const Click click = sectionPoints_.Press(x, y, ContourPageMapSide());
  // The section is drawn only with both points, so the first one needs no new page.
  if (click == Click::kSecond) session_.Redraw();
  return click;
}

bool PageRenderer::ContourMouseMove(int x, int y) {
  if (session_.jobs().Busy()) return false;
  if (session_.presentation().mode() != DisplayMode::Contour || !WavefrontSourceShown())
    return false;
  const std::optional<std::string> text = display::ContourHoverText(
      x, y, ContourPageMapSide(),
      {session_.wavefronts().displayed().values, session_.wavefronts().displayed().width,
       session_.wavefronts().displayed().height},
      session_.surface().viewState().viewFlipLeftRight);
  // Off the map there is no text and the pane keeps its last readout. The result is still true,
  // because the cursor depends on the display and not on the position over the map.
  if (text) session_.presentation().SetStatusText(1, *text);
  return true;
}

// ---- Report texts -------------------------------------------------------------------------

std::string PageRenderer::ReportSummaryText() const {
  const std::string null = session_.mirror().artificialNull
                               ? CFormat("%6.3lf", session_.mirror().ArtificialNullZ8())
                               : std::string("Off");
  // The arguments must keep the order and types of the format. The temporary string of StrehlText
  // lives until the end of the whole statement, so its c_str() is valid during the call. The rms
  // appears as a fraction and as a number: 0.05 gives "1/20.0" and "0.050".
  std::string text = CFormat(
      "Mirror %s  Igram Wavelength: %6.1lfnm\nDiameter =  %6.2lf mm\nROC = %6.2lf mm\nBest "
      "Conic=%6.3lf Desired Conic: %6.2lf\n Strehl =%s  Artifical Null: %s\nrms wavefront= "
      "1/%3.1lf  %6.3lf\nPV (Zernike) %6.3lf  PVr %6.3lf\n",
      session_.mirror().name.c_str(), session_.mirror().wavelengthNm, session_.mirror().diameter,
      session_.mirror().roc, session_.metrics().bestConic, session_.mirror().conic,
      optics::StrehlText(session_.metrics().strehl, "%.3lf").c_str(), null.c_str(),
      1.0 / session_.metrics().rms, session_.metrics().rms, session_.metrics().pvZernike,
      session_.metrics().pvr);
  if (!WavefrontSourceShown() && session_.mirror().obstruction > 0) {
    // The text above ends with a line break, so the leading one here leaves a blank row. The tabs
    // make TabbedText start the values of the three rows at the same stop, as long as the labels
    // are narrower than 100 pixels.
    text += CFormat(
        "\nExcluding Obstruction %s (Waves)\nObstruction %6.2lf mm\n   PV\t1/%4.1lf %6.3lf\n   "
        "RMS\t1/%4.1lf %6.3lf\n   Strehl\t%6.3lf",
        "Wavefront", session_.mirror().obstruction, 1.0 / session_.metrics().annularPv,
        session_.metrics().annularPv, 1.0 / session_.metrics().annularRms,
        session_.metrics().annularRms, session_.metrics().annularStrehl);
  }
  return text;
}

// The table lists the live Zernike coefficients even when the report's map comes from a wavefront.
std::string PageRenderer::ReportTermTableText() const {
  return optics::TermTableText(
      optics::TermTableRows(session_.zernikes().live(), session_.zernikes().surfaceTermEnabled(),
                            session_.mirror().ArtificialNullZ8(), session_.mirror().LambdaScale()));
}

}  // namespace qm::app
