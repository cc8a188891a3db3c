/*
 * Composes the bitmaps and pages that show wavefront maps. A map source is turned into a
 * fixed-size bitmap with a colour bar, and RenderContourPage scales that bitmap onto a white page
 * with headline, section chart, section line and ruler; the tile functions skip the bitmap and
 * place several maps on one page directly. Section clicks and the hover readout go the other way,
 * from page pixels to grid cells, so they must be given the same map side and top offset that the
 * page was drawn with. Direct pixel writes to a page come before a canvas is opened on it.
 */
#include "display/contour_page.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "base/text_format.h"
#include "display/colour_table.h"
#include "image/ruler.h"
#include "optics/metrics_text.h"
#include "raster/painter_canvas.h"

namespace qm::display {
namespace {

constexpr raster::Argb kWhite = 0xFFFFFFFF;
constexpr raster::Argb kBlack = 0xFF000000;
constexpr raster::Argb kCaptionBox = raster::MakeArgb(200, 200, 200, 200);
constexpr raster::Argb kSectionLine = raster::MakeArgb(100, 0, 0, 0);
// ContourSection::Press and ContourHoverText subtract this offset and RenderContourPage adds it
// back, so stored section points are map pixels, not page pixels. A change here moves all of them
// together.
constexpr int kPageTop = 20;  // the map starts this far below the headline

// A page is at most this many pixels on a side (a 1 GiB bitmap); larger requests give an
// empty page rather than an allocation without bound.
constexpr int kMaxPageSide = 16384;

raster::ArgbImage NewPage(int width, int height) {
  if (width > kMaxPageSide || height > kMaxPageSide) return {};
  return raster::ArgbImage(width, height, kWhite);
}

// The cast gives null both when no application object exists and when it is a plain
// QCoreApplication, so a console program also counts as having no fonts.
bool HaveFontDatabase() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

raster::CanvasFont PageFont(double pixels) {
  raster::CanvasFont font;
  font.family = ContourFontFamily();
  font.pixelSize = pixels;
  return font;
}

// The first 40 characters of a UTF-8 name, never splitting a character.
std::string CutName(const std::string& name) {
  // Bytes of the form 10xxxxxx continue a character, and every other byte starts one. The loop
  // stops at the start of the 41st character, when the counter already stands at 40, so end lies
  // just behind the last byte of the 40th. Forty two-byte letters therefore keep all their 80
  // bytes.
  std::size_t characters = 0, end = 0;
  for (; end < name.size(); ++end) {
    const bool continuation = (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80;
    if (!continuation && characters++ == 40) break;
  }
  return name.substr(0, end);
}

// The views point into the caller's text, which must outlive them. Empty text gives one empty
// line, and a trailing newline gives a last empty line, so the result has at least one element.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Text of one or more lines on a translucent grey box of its measured size.
void DrawBoxedText(raster::Canvas& canvas, double x, double y, const std::string& text,
                   const raster::CanvasFont& font) {
  const std::vector<std::string_view> lines = SplitLines(text);
  double width = 0, lineHeight = 0;
  for (const std::string_view line : lines) {
    // An empty line is measured as a space so that it still yields a height; an empty caption thus
    // gets a small box instead of being taken for a missing font database.
    const raster::TextExtent e = canvas.MeasureText(line.empty() ? " " : line, font);
    width = std::max(width, e.width);
    lineHeight = std::max(lineHeight, e.height);
  }
  if (width <= 0 || lineHeight <= 0) return;  // no font database
  // The layout box of the text is 800 × 400.
  width = std::min(width, 800.0);
  const double height = std::min(lineHeight * static_cast<double>(lines.size()), 400.0);
  canvas.FillRect({x, y, width, height}, kCaptionBox);
  for (std::size_t i = 0; i < lines.size(); ++i)
    canvas.DrawText({x, y + lineHeight * static_cast<double>(i)}, lines[i], font, kBlack);
}

}  // namespace

std::string ContourFontFamily() {
  // This return stands before the static below, so a call made before the GUI application exists
  // does not fix the fallback name for the rest of the run.
  if (!HaveFontDatabase()) return kContourFontFamily;
  // The installed fonts do not change while the program runs: resolve once.
  static const std::string family = [] {
    const QString wanted = QString::fromLatin1(kContourFontFamily);
    if (QFontDatabase::hasFamily(wanted)) return std::string(kContourFontFamily);
    // fontconfig may alias the name to a metric-compatible face without listing it.
    QFont probe(wanted);
    // The hint steers Qt's substitution towards a serif face. QFontInfo then reports the family
    // really matched, which is accepted only if it is one of the two known serif names; any other
    // substitute falls through to the search of installed families.
    probe.setStyleHint(QFont::Serif);
    const QString resolved = QFontInfo(probe).family();
    for (const char* serif : {"Liberation Serif", "DejaVu Serif"})
      if (resolved == QString::fromLatin1(serif)) return std::string(serif);
    for (const char* serif : {"Liberation Serif", "DejaVu Serif"})
      if (QFontDatabase::hasFamily(QString::fromLatin1(serif))) return std::string(serif);
    return std::string("serif");
  }();
  return family;
}

std::string ContourHeadline(bool unitsWaves, double rms, double strehl, double bestConic) {
  std::string text = " Wavefront error";
  if (unitsWaves) text += " in Waves at 550nm  ";
  text += CFormat(" RMS:%6.3lf Strehl:", rms) + optics::StrehlText(strehl, "%6.3lf") +
          CFormat(" CC:%6.3lf", bestConic);
  return text;
}

std::string ContourHeadline(bool unitsWaves, double rms, double strehl, double bestConic,
                            double pvZernike, double pvr) {
  return ContourHeadline(unitsWaves, rms, strehl, bestConic) +
         CFormat(" PVz:%6.3lf PVr:%6.3lf", pvZernike, pvr);
}

std::string FftMapCaption(const std::string& name, double strehl, double bestConic) {
  return CutName(name) + " Strehl:" + optics::StrehlText(strehl, "%6.3lf") +
         CFormat(" CC:%6.3lf", bestConic);
}

std::string ZernikeTileCaption(const std::string& name, const optics::CurrentMetrics& metrics,
                               bool hasObstruction) {
  std::string text =
      CutName(name) + " Strehl:" + optics::StrehlText(metrics.strehl, "%6.3lf") + "\nWavefront";
  if (hasObstruction)
    text += CFormat(" PV:%6.3lf RMS:%6.3lf", metrics.annularPv, metrics.annularRms);
  else
    text += CFormat(" RMS:%6.3lf", metrics.rms);
  return text;
}

std::vector<std::string> ColourBarLabels(double lo, double hi, double lambdaScale,
                                         bool unitsWaves) {
  std::vector<std::string> labels;
  labels.reserve(13);
  for (int j = 0; j <= 12; ++j) {
    // The labels give the height above lo, not the height itself. With lo = -0.5, hi = 0.5 and
    // lambdaScale 1, j = 3 gives v = 0.25, written "0.250 1/4.0" in waves or "137.500 nm". The
    // bottom label is handled apart because v is 0 there and 1 / v has no value.
    const double v = j * (hi - lo) / 12.0;
    if (j == 0) {
      labels.push_back(CFormat("%5.3lf", v));
      continue;
    }
    const double vs = v * lambdaScale;
    labels.push_back(unitsWaves ? CFormat("%5.3lf 1/%3.1lf", vs, 1.0 / vs)
                                : CFormat("%5.3lf nm", vs * 550.0));
  }
  return labels;
}

void DrawColourBar(raster::ArgbImage& bitmap, double lo, double hi, double lambdaScale,
                   bool unitsWaves) {
  const ColourTableArray& table = ColourTable();
  for (int i = 0; i <= 300; ++i) {
    // The black lines fall at i = 0, 25 … 300, thirteen in all, one for each label. Line i = 25 j
    // lies at y = 350 - 25 j, and its label starts 10 pixels higher so that the text sits beside
    // the line.
    const raster::Argb colour = i % 25 == 0 ? kBlack : table[i];
    const int y = 350 - i;
    for (int x = 410; x <= 440; ++x)
      if (bitmap.contains(x, y)) bitmap.at(x, y) = colour;
  }
  // The bar is finished by now, so without fonts the bitmap still shows the colours and lacks just
  // the labels.
  if (!HaveFontDatabase()) return;
  raster::PainterCanvas canvas(bitmap);
  const raster::CanvasFont font = PageFont(kBarLabelPixels);
  const std::vector<std::string> labels = ColourBarLabels(lo, hi, lambdaScale, unitsWaves);
  for (int j = 0; j <= 12; ++j)
    canvas.DrawText({440, 340.0 - 25 * j}, labels[j], font, kBlack);
}

ZernikeMapBitmap BuildZernikeMapBitmap(const ContourGrid& grid, const ContourScale& scale,
                                       double colourRange, const ContourMasks& masks,
                                       const ContourDrawOptions& options, double lambdaScale,
                                       bool unitsWaves) {
  ZernikeMapBitmap map;
  map.image = raster::ArgbImage(kMapBitmapSide, kMapBitmapSide, kWhite);
  map.interval = DrawContourMap(map.image, grid, scale.k, scale.lo, 0, 0, scale.hi - scale.lo,
                                colourRange, masks, options);
  DrawColourBar(map.image, scale.lo, scale.hi, lambdaScale, unitsWaves);
  return map;
}

raster::ArgbImage BuildFftMapBitmap(const raster::ArgbImage& picture, const std::string& caption,
                                    const ContourScale& scale, double lambdaScale,
                                    bool unitsWaves) {
  raster::ArgbImage bitmap(kMapBitmapSide, kMapBitmapSide, kWhite);
  {
    // The enclosing block ends this canvas before DrawColourBar writes pixels and opens a canvas
    // of its own on the same bitmap. Keep the two from overlapping.
    raster::PainterCanvas canvas(bitmap);
    if (!picture.empty()) {
      canvas.DrawImage(picture, {0, 0, double(picture.width), double(picture.height)},
                       {0, 0, double(kMapSide), double(kMapSide)}, true);
    }
    DrawBoxedText(canvas, 10, 15, caption, PageFont(kHeadlinePixels));
  }
  DrawColourBar(bitmap, scale.lo, scale.hi, lambdaScale, unitsWaves);
  return bitmap;
}

int ContourCellSide(int width, int height) {
  return std::max(0, std::min(width / 2, height));
}

int ContourBitmapSide(int cell) {
  return cell + 100;
}

// The factor is 400 / 550, the mirror's share of the map bitmap. A cell of 450 gives a bitmap side
// of 550 and a map side of 400; a cell of 600 gives 700 and about 509.09. The fraction is kept, so
// code that converts clicks should use this value unrounded.
double ContourMapSide(int cell) {
  return ContourBitmapSide(cell) * 8.0 / 11.0;
}

double ContourRulerPixelsPerUnit(double mapSide, double diameterMm, ContourRuler ruler) {
  // Zero means "no ruler" to RenderContourPage. The negated comparison also catches a NaN
  // diameter. For a map side of 400 and a 200 mm mirror the results are 20 pixels per centimetre
  // and 50.8 per inch.
  if (ruler == ContourRuler::kNone || !(diameterMm > 0)) return 0;
  return ruler == ContourRuler::kMetric ? mapSide / (diameterMm * 0.1)
                                        : mapSide / (diameterMm * 0.03937007874015748);
}

raster::ArgbImage RenderContourPage(const raster::ArgbImage& mapBitmap,
                                    const ContourPageInput& in) {
  raster::ArgbImage page = NewPage(in.width, in.height);
  if (page.empty()) return page;
  // An explicit cell is capped before 100 is added to it, so a huge value cannot overflow the int
  // arithmetic that follows.
  const int b =
      in.cell >= 0 ? std::min(in.cell, kMaxPageSide) : ContourCellSide(in.width, in.height);
  const int side = ContourBitmapSide(b);
  const double mapSide = ContourMapSide(b);

  if (in.section && !in.section->samples.empty()) {
    // The chart takes what is left to the right of the map and is dropped when nothing is left. It
    // is rendered at the full page height but copied 20 pixels lower, so its bottom 20 rows are
    // cut off.
    const int chartLeft = side + 80;
    if (in.width - chartLeft > 0) {
      const raster::ArgbImage chart =
          ContourSectionChart(in.section->samples).Render(0, 0, in.width - chartLeft, in.height);
      // The chart is opaque: copy it, clipped to the page, below the headline.
      for (int y = 0; y < chart.height && y + kPageTop < page.height; ++y)
        for (int x = 0; x < chart.width && x + chartLeft < page.width; ++x)
          page.at(x + chartLeft, y + kPageTop) = chart.at(x, y);
    }
  }

  // The canvas is opened after the chart pixels have been copied. What follows is painted in
  // order, so the section line and the ruler must come after the map or it would cover them.
  raster::PainterCanvas canvas(page);
  if (!mapBitmap.empty()) {
    canvas.DrawImage(mapBitmap, {0, 0, double(mapBitmap.width), double(mapBitmap.height)},
                     {0, double(kPageTop), double(side), double(side)}, true);
  }
  if (HaveFontDatabase()) canvas.DrawText({0, 0}, in.headline, PageFont(kHeadlinePixels), kBlack);

  // The line depends on the section alone, so it is drawn even when the samples are empty and
  // there is no chart.
  if (in.section) {
    const image::IntPoint a = in.section->first, c = in.section->second;
    canvas.DrawLine({double(a.x), double(a.y + kPageTop)}, {double(c.x), double(c.y + kPageTop)},
                    raster::Pen(kSectionLine, 1));
  }

  const double unit = ContourRulerPixelsPerUnit(mapSide, in.diameterMm, in.ruler);
  if (unit > 0) {
    canvas.SetAntialiasing(false);
    image::DrawRuler(canvas, 0, 0, mapSide / 2, mapSide / 2 + kPageTop, unit, in.rulerColour, false,
                     true);
  }
  return page;
}

ContourSection::Click ContourSection::Press(int x, int y, double mapSide) {
  const int my = y - kPageTop;
  // An ignored click leaves the stored points as they are. With a map side of 400, page rows 20 to
  // 419 are accepted and 420 is not. The negated comparisons also reject a NaN side.
  if (x < 0 || my < 0 || !(x < mapSide) || !(my < mapSide)) return Click::kIgnored;
  // A third click starts a new line: the old pair is dropped first, so the list holds one or two
  // points after an accepted click.
  if (points_.size() >= 2) points_.clear();
  points_.push_back({x, my});
  return points_.size() == 2 ? Click::kSecond : Click::kFirst;
}

void DrawSectionCross(raster::Canvas& canvas, int x, int y) {
  const raster::Pen white(0xFFFFFFFF, 1);
  canvas.DrawLine({double(x - 5), double(y)}, {double(x + 5), double(y)}, white);
  canvas.DrawLine({double(x), double(y - 5)}, {double(x), double(y + 5)}, white);
}

std::vector<double> SectionSamples(const optics::GridView& grid, image::IntPoint first,
                                   image::IntPoint second, double mapSide, bool mirror) {
  std::vector<double> samples;
  const int w = grid.width, h = grid.height;
  // The product is formed in std::size_t so that a large grid cannot overflow int. From here on
  // each row and column held inside the grid is a valid index.
  if (w < 1 || h < 1 || grid.values.size() < static_cast<std::size_t>(w) * h || !(mapSide > 0) ||
      !std::isfinite(mapSide))
    return samples;
  // Held to the grid before the conversion to int, so that no ratio can overflow it.
  const auto cellX = [&](int px) {
    return static_cast<int>(std::clamp(std::floor(px * (w / mapSide)), 0.0, w - 1.0));
  };
  const auto cellY = [&](int py) {
    return static_cast<int>(std::clamp(std::floor(py * (h / mapSide)), 0.0, h - 1.0));
  };
  const int x1 = cellX(first.x), y1 = cellY(first.y);
  const int x2 = cellX(second.x), y2 = cellY(second.y);
  const auto value = [&](int col, int row) {
    // Mirroring happens at the read, so the walk below runs in displayed columns and the line
    // follows what the user sees.
    if (mirror) col = w - 1 - col;
    return grid.values[static_cast<std::size_t>(row) * w + col];
  };
  const int dx = x2 - x1, dy = y2 - y1;
  // Stepping along the longer axis visits each of its cells once and leaves no gaps; a tie goes to
  // x. Two points in the same cell also come here, with dx = 0, slope 0 and a single sample.
  if (std::abs(dx) >= std::abs(dy)) {
    // Walk left to right along x.
    const int xa = std::min(x1, x2), xb = std::max(x1, x2);
    // The walk starts at the left end, so it needs that end's row; the slope is the same from
    // either end. From (10, 4) to (2, 0) the slope is 0.5 and x runs from 2 to 10, starting at row
    // 0, for 9 samples. The reversal then puts the sample at (10, 4) first.
    const int ya = x1 <= x2 ? y1 : y2;
    const double slope = dx != 0 ? static_cast<double>(dy) / dx : 0.0;
    for (int x = xa; x <= xb; ++x) {
      const int y = std::clamp(static_cast<int>(std::lround(ya + (x - xa) * slope)), 0, h - 1);
      samples.push_back(value(x, y));
    }
    if (x1 > x2) std::reverse(samples.begin(), samples.end());
  } else {
    // Walk top to bottom along y.
    const int ya = std::min(y1, y2), yb = std::max(y1, y2);
    const int xa = y1 <= y2 ? x1 : x2;
    // dy cannot be 0 here, because this branch is taken only when |dy| exceeds |dx|.
    const double slope = static_cast<double>(dx) / dy;
    for (int y = ya; y <= yb; ++y) {
      const int x = std::clamp(static_cast<int>(std::lround(xa + (y - ya) * slope)), 0, w - 1);
      samples.push_back(value(x, y));
    }
    if (y1 > y2) std::reverse(samples.begin(), samples.end());
  }
  return samples;
}

PlotChart ContourSectionChart(const std::vector<double>& samples) {
  PlotChart chart;
  chart.AddYSeries(samples);
  chart.SetTitle("Contour Section");
  chart.yLabel = "Error in Waves";
  chart.namedYTicks = {{-0.5, "-.5"},   {-0.4, "-.4"}, {-0.3, "-.3"}, {-0.2, "-.2"}, {-0.1, "-.1"},
                       {-0.05, "-.05"}, {0, "0"},      {0.05, ".05"}, {0.1, ".1"},   {0.2, ".2"},
                       {0.3, ".3"},     {0.4, ".4"},   {0.5, ".5"}};
  return chart;
}

TileLayout ContourTileLayout(int count) {
  TileLayout layout;
  if (count < 2) return layout;
  layout = {2, 1};
  bool growRows = true;
  // Rows grow first, then columns, in turn. For 5 maps: 2 × 1 is too small, 2 × 2 holds 4, and 3 ×
  // 2 holds 6 and ends the loop. Some cells can stay empty.
  while (layout.columns * layout.rows < count) {
    if (growRows)
      ++layout.rows;
    else
      ++layout.columns;
    growRows = !growRows;
  }
  return layout;
}

int ContourTileSide(int width, int height, const TileLayout& layout) {
  if (layout.columns < 1 || layout.rows < 1) return 0;
  return std::max(0, std::min(width / layout.columns, height / layout.rows));
}

raster::ArgbImage RenderFftTiles(int width, int height, const std::vector<FftTile>& tiles) {
  raster::ArgbImage page = NewPage(width, height);
  if (page.empty() || tiles.empty()) return page;
  const TileLayout layout = ContourTileLayout(static_cast<int>(tiles.size()));
  const int b = ContourTileSide(width, height, layout);
  // With more maps than the page has room for, the tile side becomes 0 and the page stays white.
  if (b < 1) return page;
  raster::PainterCanvas canvas(page);
  const raster::CanvasFont font = PageFont(kHeadlinePixels);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const int column = static_cast<int>(i) % layout.columns;
    const int row = static_cast<int>(i) / layout.columns;
    const raster::ArgbImage& picture = tiles[i].picture;
    if (!picture.empty()) {
      canvas.DrawImage(picture, {0, 0, double(picture.width), double(picture.height)},
                       {double(b * column), double(b * row), double(b), double(b)}, true);
    }
    DrawBoxedText(canvas, b * column + 10, b * row, tiles[i].caption, font);
  }
  return page;
}

raster::ArgbImage RenderZernikeTiles(int width, int height, const std::vector<ZernikeTile>& tiles,
                                     const ContourDrawOptions& options, double colourRange,
                                     bool flipLeftRight, bool flipTopBottom) {
  raster::ArgbImage page = NewPage(width, height);
  if (page.empty() || tiles.empty()) return page;
  const TileLayout layout = ContourTileLayout(static_cast<int>(tiles.size()));
  const int b = ContourTileSide(width, height, layout);
  // b / 2 is an integer division, so b = 205 gives 102 - 10 = 92 and leaves a margin around the
  // mirror. The radius is positive from b = 22 upwards; smaller tiles return the white page
  // without captions.
  const double radius = b / 2 - 10;
  if (b < 1 || !(radius > 0)) return page;

  // First pass: the common scale. The grids are kept for the second pass, which would
  // only build them again.
  std::vector<ContourGrid> grids;
  grids.reserve(tiles.size());
  double largestRange = 0, lowest = 0;
  bool any = false;
  for (const ZernikeTile& tile : tiles) {
    grids.push_back(ZernikeContourGrid(tile.surface, b, radius, radius, tile.masks, flipLeftRight,
                                       flipTopBottom));
    const ContourGrid& g = grids.back();
    // A fully masked grid reports 0 for its lowest and highest value; counting it would pull the
    // common scale towards zero. The flag lets the first grid with data set the start values
    // instead of comparing with 0.
    if (!g.hasData) continue;
    largestRange = any ? std::max(largestRange, g.highest - g.lowest) : g.highest - g.lowest;
    lowest = any ? std::min(lowest, g.lowest) : g.lowest;
    any = true;
  }
  // The 0 asks for the automatic range, so colourRange affects the lines but not the fill. Ranges
  // of 1.2 and 0.8 with lowest values -0.6 and -0.3 give a scale from -0.6 to 0.6. If no grid has
  // data, the span is 0 and MakeContourScale widens it to one wave.
  const ContourScale scale = MakeContourScale(0, lowest, lowest + largestRange);

  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const int column = static_cast<int>(i) % layout.columns;
    const int row = static_cast<int>(i) / layout.columns;
    DrawContourMap(page, grids[i], scale.k, scale.lo, b * column, b * row, scale.hi - scale.lo,
                   colourRange, tiles[i].masks, options);
  }
  // Captions get their own pass after all maps are painted. A caption box can be wider than its
  // tile, and a map painted later in the next column would cover its end.
  raster::PainterCanvas canvas(page);
  const raster::CanvasFont font = PageFont(kHeadlinePixels);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const int column = static_cast<int>(i) % layout.columns;
    const int row = static_cast<int>(i) / layout.columns;
    DrawBoxedText(canvas, b * column + 10, b * row, tiles[i].caption, font);
  }
  return page;
}

std::optional<std::string> ContourHoverText(int x, int y, double mapSide,
                                            const optics::GridView& grid, bool mirror) {
  const int my = y - kPageTop;
  const int w = grid.width, h = grid.height;
  // This limit is tighter than the one in ContourSection::Press: for a map side of 509.09 the last
  // column read here is 508. A point that passes also proves that mapSide is at least 1, so the
  // divisions below cannot divide by zero.
  if (x < 0 || my < 0 || !(x <= mapSide - 1) || !(my <= mapSide - 1)) return std::nullopt;
  if (w < 1 || h < 1 || grid.values.size() < static_cast<std::size_t>(w) * h) return std::nullopt;
  int column = std::clamp(static_cast<int>(w * x / mapSide), 0, w - 1);
  const int row = std::clamp(static_cast<int>(h * my / mapSide), 0, h - 1);
  // Only the lookup is mirrored; the text keeps the x under the mouse. With 640 columns and a map
  // side of 400, x = 100 gives column 160, or 479 when mirrored.
  if (mirror) column = w - 1 - column;
  const double v = grid.values[static_cast<std::size_t>(row) * w + column];
  return CFormat("Point %d,%d  Error in Waves: %6.3lf", x, my, v);
}

}  // namespace qm::display
