/*
 * Turns the editor's outlines, clicked points and excluded regions into canvas calls in screen
 * pixels, keeping no state between calls. DrawOutlineRulers chooses the centre and the unit, then
 * hands them to DrawRuler, which steps outwards from the centre and puts ticks on both sides. The
 * points of the mirror, the obstruction and the area being entered reach the canvas through
 * DrawEdgePoints, so their crosses look alike. DrawRuler takes no zoom: its sizes and centre must
 * already be multiplied by it.
 */
#include "image/ruler.h"

#include <cmath>

namespace qm::image {
namespace {

using raster::Canvas;
using raster::CanvasPoint;
using raster::CanvasRect;
using raster::Pen;

constexpr double kLongTick = 10;   // half-length, screen pixels
constexpr double kShortTick = 5;   // half-length, screen pixels
constexpr int kHandleAlpha = 150;  // drag handles: partly transparent
constexpr raster::Argb kHighlight = 0xFFFFFFFF;
// Tick positions per axis at most: a centre or an extent far outside any picture (from a
// damaged outline) must not keep the loop running for billions of invisible ticks.
constexpr long kMaxTicks = 100000;

// Replaces the top byte and keeps the colour bits: 0xFF0000FF with alpha 150 becomes 0x960000FF.
// The mask holds alpha to one byte, so nothing else can spill into the shift.
raster::Argb WithAlpha(raster::Argb colour, int alpha) {
  return (colour & 0x00FFFFFFu) | (static_cast<raster::Argb>(alpha & 0xFF) << 24);
}

// Truncates towards zero so that a cross lands on whole pixel coordinates: x = 7 at zoom 0.5 gives
// 3, not 3.5.
CanvasPoint Screen(IntPoint p, double zoom) {
  return {std::trunc(p.x * zoom), std::trunc(p.y * zoom)};
}

void VerticalTick(Canvas& canvas, double x, double cy, double half, const Pen& pen) {
  canvas.DrawLine({x, cy - half}, {x, cy + half}, pen);
}

void HorizontalTick(Canvas& canvas, double y, double cx, double half, const Pen& pen) {
  canvas.DrawLine({cx - half, y}, {cx + half, y}, pen);
}

}  // namespace

void DrawRuler(Canvas& canvas, double width, double height, double centreX, double centreY,
               double pixelsPerUnit, raster::Argb colour, bool endMarkers, bool circles) {
  const Pen pen(colour, 1);
  const double u = pixelsPerUnit;
  // isfinite stops the infinity or NaN that a zero mirror diameter gives in RulerPixelsPerUnit.
  // The drag handles below do not depend on this test.
  if (std::isfinite(u) && u >= 1 && std::isfinite(centreX) && std::isfinite(centreY)) {
    // Ticks along x (a horizontal row of vertical ticks through the centre).
    for (long k = 0; k < kMaxTicks; ++k) {
      const double q = k * u;
      // Runs until both sides have left the picture, so an off-centre ruler still reaches the
      // farther edge. With width 100, centre 30 and unit 25 it draws q = 0, 25 and 50, then stops
      // at 75, where 105 and -45 are both outside.
      if (!(centreX + q < width || centreX - q > 0)) break;
      VerticalTick(canvas, centreX + q, centreY, kLongTick, pen);
      if (k > 0) VerticalTick(canvas, centreX - q, centreY, kLongTick, pen);
      // Drawn in this loop alone, so the y loop does not paint the circles twice; k = 0 would have
      // radius zero.
      if (circles && k > 0) canvas.DrawEllipse({centreX, centreY}, q, q, pen);
      VerticalTick(canvas, centreX + q + u / 2, centreY, kShortTick, pen);
      VerticalTick(canvas, centreX - (q + u / 2), centreY, kShortTick, pen);
    }
    // Ticks along y (a vertical column of horizontal ticks through the centre).
    for (long k = 0; k < kMaxTicks; ++k) {
      const double q = k * u;
      if (!(centreY + q < height || centreY - q > 0)) break;
      HorizontalTick(canvas, centreY + q, centreX, kLongTick, pen);
      if (k > 0) HorizontalTick(canvas, centreY - q, centreX, kLongTick, pen);
      HorizontalTick(canvas, centreY + q + u / 2, centreX, kShortTick, pen);
      HorizontalTick(canvas, centreY - (q + u / 2), centreX, kShortTick, pen);
    }
  }
  if (endMarkers) {
    const raster::Argb fill = WithAlpha(colour, kHandleAlpha);
    const double w = width, h = height, cx = centreX, cy = centreY;
    const CanvasPoint bottom[] = {{cx, h - 10}, {cx - 10, h - 5}, {cx + 10, h - 5}};
    canvas.FillPolygon(bottom, fill);
    canvas.FillRect({cx - 10, h - 5, 20, 10}, fill);
    const CanvasPoint right[] = {{w - 10, cy}, {w - 5, cy + 10}, {w - 5, cy - 10}};
    canvas.FillPolygon(right, fill);
    canvas.FillRect({w - 5, cy - 10, 10, 20}, fill);
  }
}

// Screen diameter divided by the mirror diameter in units: zoom 0.5, radius 400 and 200 mm give
// 400 / 20 = 20 pixels per centimetre.
double RulerPixelsPerUnit(double zoom, double radiusX, double mirrorDiameterMm, bool metric) {
  return zoom * 2 * radiusX / (mirrorDiameterMm * (metric ? 0.1 : 0.03937007874015748));
}

void DrawOutlineRulers(Canvas& canvas, const OutlineEditor& editor, double zoom, int imageWidth,
                       int imageHeight, double mirrorDiameterMm, bool metric, raster::Argb colour) {
  // The negated comparison rejects a NaN zoom as well as zero and negative ones.
  if (!editor.rulersOn || !(zoom > 0)) return;
  const raster::Argb c = editor.rulerHighlighted() ? kHighlight : colour;
  const double w = imageWidth * zoom, h = imageHeight * zoom;
  const EllipseOutline& m = editor.mirror.outline;
  if (m.radiusX != 0) {
    DrawRuler(canvas, w, h, m.centreX * zoom, m.centreY * zoom,
              RulerPixelsPerUnit(zoom, m.radiusX, mirrorDiameterMm, metric), c, false, false);
  } else {
    // The free unit is not multiplied by zoom, so the ticks keep their screen spacing while the
    // centre follows the picture.
    DrawRuler(canvas, w, h, editor.rulerX * zoom, editor.rulerY * zoom,
              OutlineEditor::kFreeRulerUnit, c, true, false);
  }
}

void DrawEdgePoints(Canvas& canvas, const std::vector<IntPoint>& points, double zoom,
                    raster::Argb colour) {
  const Pen pen(colour, 1);
  for (const IntPoint& p : points) {
    const CanvasPoint s = Screen(p, zoom);
    canvas.DrawLine({s.x - 3, s.y}, {s.x + 3, s.y}, pen);
    canvas.DrawLine({s.x, s.y - 3}, {s.x, s.y + 3}, pen);
  }
}

void DrawAreaEntry(Canvas& canvas, const ExcludedRegions& regions, double zoom,
                   raster::Argb colour) {
  const std::vector<IntPoint>& points = regions.areaPoints();
  if (points.empty()) return;
  // A single point makes no line but still gets its cross below. Both go through Screen, so the
  // line's vertices sit on the cross centres.
  if (regions.shapeKind == ExcludedRegions::ShapeKind::Polygon && points.size() > 1) {
    std::vector<CanvasPoint> line;
    line.reserve(points.size());
    for (const IntPoint& p : points)
      line.push_back(Screen(p, zoom));
    canvas.DrawPolyline(line, Pen(colour, 1));
  }
  DrawEdgePoints(canvas, points, zoom, colour);
}

void DrawExcludedRegions(Canvas& canvas, const ExcludedRegions& regions, double zoom) {
  const auto& list = regions.regions();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ExcludedRegion& r = list[i];
    const raster::Argb colour = i == regions.currentIndex() ? ExcludedRegions::kCurrentColour
                                                            : ExcludedRegions::kOtherColour;
    if (r.kind == ExcludedRegion::Kind::Circle) {
      if (r.radius <= 0) continue;
      // FillEllipse gets the bounding box here: centre (50, 40), radius 10 and zoom 2 give a
      // 40-pixel square at (80, 60).
      const double d = 2.0 * r.radius * zoom;
      canvas.FillEllipse({(r.centre.x - r.radius) * zoom, (r.centre.y - r.radius) * zoom, d, d},
                         colour);
    } else {
      std::vector<CanvasPoint> vertices;
      vertices.reserve(r.points.size());
      for (const IntPoint& p : r.points)
        vertices.push_back({p.x * zoom, p.y * zoom});
      canvas.FillPolygon(vertices, colour);
    }
  }
}

void DrawOutlinePoints(Canvas& canvas, const OutlineEditor& editor, double zoom,
                       const OverlayColours& colours) {
  DrawEdgePoints(canvas, editor.mirror.edgePoints, zoom, colours.outsideEllipse);
  DrawEdgePoints(canvas, editor.obstruction.edgePoints, zoom, colours.insideEllipse);
  if (editor.areaMode) DrawAreaEntry(canvas, editor.regions, zoom, colours.insideEllipse);
}

void DrawOutlines(Canvas& canvas, const OutlineEditor& editor, double zoom,
                  const OverlayColours& colours) {
  editor.mirror.outline.Draw(canvas, zoom, Pen(colours.outsideEllipse, 1));
  editor.obstruction.outline.Draw(canvas, zoom, Pen(colours.insideEllipse, 1));
}

}  // namespace qm::image
