/*
 * Turns panel commands, keys and mouse input into changes of one target outline and its edge
 * points, or of the excluded-area points and free rulers. Screen positions are first divided by
 * the zoom, and a press appends or removes a point and refits the outline once five points exist.
 * Mouse moves store both the index of the point under the cursor and the list it came from; the
 * arrow keys later act on that pair, so operations here that replace or shorten a list drop the
 * index. A ruler drag lasts from a left press to the release and takes precedence over hovering.
 */
#include "image/outline_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/text_format.h"

namespace qm::image {
namespace {

// Every mouse conversion divides by the zoom, so zero, negative, infinite and NaN values are
// turned away first.
bool UsableZoom(double zoom) {
  return std::isfinite(zoom) && zoom > 0;
}

// Screen position to image pixel, truncated toward zero.
int ToImage(double s, double zoom) {
  // Truncation goes toward zero, so at zoom 2 both -1 and 1 give pixel 0. The clamp comes before
  // the cast because converting a double outside the int range is undefined.
  const double v = std::trunc(s / zoom);
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// The differences are taken in double, so coordinates far apart cannot overflow int.
int TruncDistance(IntPoint a, IntPoint b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// Index of the first point with trunc(distance to p) < limit.
std::optional<std::size_t> FirstWithin(const std::vector<IntPoint>& points, IntPoint p, int limit) {
  // List order decides, not nearness: with points at distances 7 and 0 and a limit of 8, the one
  // at distance 7 wins if it was entered earlier.
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (TruncDistance(points[i], p) < limit) return i;
  }
  return std::nullopt;
}

void MovePoint(IntPoint& p, ArrowKey key) {
  switch (key) {
    case ArrowKey::Left:
      --p.x;
      break;
    case ArrowKey::Right:
      ++p.x;
      break;
    case ArrowKey::Up:
      --p.y;
      break;
    case ArrowKey::Down:
      ++p.y;
      break;
  }
}

}  // namespace

std::vector<IntPoint> CirclePolyline(double cx, double cy, double r) {
  std::vector<IntPoint> points;
  points.reserve(629);
  // The steps run from 0 to 6.28, which gives the 629 points reserved above. The first point is
  // not repeated at the end.
  for (double a = 0; a < 6.283185; a += 0.01) {
    points.push_back({static_cast<int>(std::trunc(cx + r * std::cos(a))),
                      static_cast<int>(std::trunc(cy + r * std::sin(a)))});
  }
  return points;
}

void OutlineEditor::SetSidelobeTarget(EllipseOutline& outline, std::vector<IntPoint>& edgePoints) {
  sidelobe_ = &outline;
  sidelobePoints_ = &edgePoints;
  // The stored index counts into the list searched before the switch and would pick an unrelated
  // point in another one.
  pointUnderCursor_.reset();
}

void OutlineEditor::ClearSidelobeTarget() {
  sidelobe_ = nullptr;
  sidelobePoints_ = nullptr;
  pointUnderCursor_.reset();
}

EllipseOutline& OutlineEditor::TargetOutline() {
  // A sidelobe target overrides the panel's choice; TargetPoints follows the same rule, so outline
  // and points belong together.
  if (sidelobe_) return *sidelobe_;
  return choice == OutlineChoice::Mirror ? mirror.outline : obstruction.outline;
}
const EllipseOutline& OutlineEditor::TargetOutline() const {
  if (sidelobe_) return *sidelobe_;
  return choice == OutlineChoice::Mirror ? mirror.outline : obstruction.outline;
}
std::vector<IntPoint>& OutlineEditor::TargetPoints() {
  if (sidelobePoints_) return *sidelobePoints_;
  return choice == OutlineChoice::Mirror ? mirror.edgePoints : obstruction.edgePoints;
}
const std::vector<IntPoint>& OutlineEditor::TargetPoints() const {
  if (sidelobePoints_) return *sidelobePoints_;
  return choice == OutlineChoice::Mirror ? mirror.edgePoints : obstruction.edgePoints;
}

std::vector<IntPoint>& OutlineEditor::HoverList() {
  // Follows the list recorded by the last MouseMove rather than the current mode, because the
  // stored index is only meaningful there. Without a sidelobe list it falls back to the mirror
  // points.
  switch (pointList_) {
    case PointList::Area:
      return regions.mutableAreaPoints();
    case PointList::Sidelobe:
      if (sidelobePoints_) return *sidelobePoints_;
      break;
    case PointList::Mirror:
      break;
  }
  return mirror.edgePoints;
}

void OutlineEditor::RefitIfEnough(EllipseOutline& outline, const std::vector<IntPoint>& points) {
  if (points.size() >= 5) outline.FitToPoints(points);
}

void OutlineEditor::EraseEllipse() {
  EllipseOutline& outline = TargetOutline();
  outline.polyline.clear();
  outline.radiusX = 0;
  outline.radiusY = 0;
  TargetPoints().clear();
  pointUnderCursor_.reset();
  // With the mirror polyline gone, Grow and Shrink are disabled for the obstruction too, since
  // their check looks only at the mirror.
  if (!sidelobe_ && choice == OutlineChoice::Mirror) editMode = EditMode::Outline;
}

bool OutlineEditor::CenterAndEdge() {
  std::vector<IntPoint>& points = TargetPoints();
  if (points.size() < 2) return false;
  // Copied by value because the list is emptied below. Points (100, 100) and (103, 104) give
  // radius 5 and the stored centre (100.5, 100.5), the middle of the first pixel.
  const IntPoint c = points[0], e = points[1];
  const double dx = double(c.x) - e.x, dy = double(c.y) - e.y;
  const double r = std::sqrt(dx * dx + dy * dy);
  EllipseOutline& outline = TargetOutline();
  outline.polyline = CirclePolyline(c.x, c.y, r);
  outline.centreX = c.x + 0.5;
  outline.centreY = c.y + 0.5;
  outline.radiusX = r;
  outline.radiusY = r;
  points.clear();
  pointUnderCursor_.reset();
  return true;
}

bool OutlineEditor::EdgeAndEdge() {
  std::vector<IntPoint>& points = TargetPoints();
  if (points.size() < 2) return false;
  const IntPoint a = points[0], b = points[1];
  // Midpoint of the two pixel middles: (10, 20) and (20, 20) give centre (15.5, 20.5), and the
  // distance from (10.5, 20.5) gives radius 5.
  const double cx = (double(a.x) + b.x + 1) / 2, cy = (double(a.y) + b.y + 1) / 2;
  const double dx = a.x + 0.5 - cx, dy = a.y + 0.5 - cy;
  const double r = std::sqrt(dx * dx + dy * dy);
  EllipseOutline& outline = TargetOutline();
  outline.polyline = CirclePolyline(cx, cy, r);
  outline.centreX = cx;
  outline.centreY = cy;
  outline.radiusX = r;
  outline.radiusY = r;
  points.clear();
  pointUnderCursor_.reset();
  return true;
}

std::string OutlineEditor::PanelText() const {
  const EllipseOutline& o = TargetOutline();
  if (o.radiusX == 0 && o.radiusY == 0) return {};
  return CFormat(kPanelFormat, o.centreX, o.centreY, o.radiusX, o.radiusY);
}

bool OutlineEditor::Grow() {
  if (!CanGrowShrink()) return false;
  TargetOutline().Grow(TargetPoints());
  return true;
}

bool OutlineEditor::Shrink() {
  if (!CanGrowShrink()) return false;
  TargetOutline().Shrink(TargetPoints());
  return true;
}

bool OutlineEditor::MoveKey(ArrowKey key) {
  if (!CanMove()) return false;
  // A point under the cursor takes precedence over the outline, so a key press moves one or the
  // other, not both.
  if (pointUnderCursor_) {
    std::vector<IntPoint>& list = HoverList();
    if (*pointUnderCursor_ < list.size()) {
      MovePoint(list[*pointUnderCursor_], key);
      // Only a moved outline point changes an outline: an area point refits nothing.
      if (pointList_ == PointList::Mirror) {
        RefitIfEnough(mirror.outline, mirror.edgePoints);
      } else if (pointList_ == PointList::Sidelobe && sidelobe_) {
        RefitIfEnough(*sidelobe_, *sidelobePoints_);
      }
      return true;
    }
    // The list changed since the point was found: move the outline instead.
    pointUnderCursor_.reset();
    // The point may have been the only reason the first check passed; with an empty mirror
    // polyline nothing is left to move.
    if (!CanMove()) return false;
  }
  EllipseOutline& outline = TargetOutline();
  std::vector<IntPoint>& points = TargetPoints();
  switch (key) {
    case ArrowKey::Left:
      outline.MoveLeft(points);
      break;
    case ArrowKey::Right:
      outline.MoveRight(points);
      break;
    case ArrowKey::Up:
      outline.MoveUp(points);
      break;
    case ArrowKey::Down:
      outline.MoveDown(points);
      break;
  }
  return true;
}

bool OutlineEditor::InVerticalGrab(double sx, double sy, double zoom, int imageHeight) const {
  // The ruler is scaled to the screen, so the grab zone keeps its size at any zoom. With rulerX
  // 10, zoom 2 and height 480, sx must lie strictly between 10 and 30 and sy above 950.
  return std::abs(sx - rulerX * zoom) < kRulerGrab && sy > imageHeight * zoom - kRulerGrab;
}

bool OutlineEditor::InHorizontalGrab(double sx, double sy, double zoom, int imageWidth) const {
  return std::abs(sy - rulerY * zoom) < kRulerGrab && sx > imageWidth * zoom - kRulerGrab;
}

PressResult OutlineEditor::LeftButtonDown(double sx, double sy, double zoom, int imageWidth,
                                          int imageHeight) {
  if (!UsableZoom(zoom)) return PressResult::None;
  if (rulersOn) {
    // Rulers are tested before points, so grabbing a handle adds no point. Where both zones
    // overlap, the vertical ruler wins.
    if (InVerticalGrab(sx, sy, zoom, imageHeight)) {
      drag_ = RulerDrag::Vertical;
    } else if (InHorizontalGrab(sx, sy, zoom, imageWidth)) {
      drag_ = RulerDrag::Horizontal;
    }
    if (drag_ != RulerDrag::None) {
      rulerHot_ = true;
      return PressResult::RulerDragStarted;
    }
  }
  // At zoom 2 a press at (200, 100) stores (101, 51). RightButtonDown searches from (100, 50)
  // without the added 1, but its reach of at least 4 pixels still finds that point.
  const IntPoint p{ToImage(sx, zoom) + 1, ToImage(sy, zoom) + 1};
  if (areaMode) {
    regions.AddAreaPoint(p);
    return PressResult::AreaPointAdded;
  }
  // Sidelobe mode accepts points whatever the edit mode is.
  if (editMode != EditMode::Outline && !sidelobe_) return PressResult::None;
  std::vector<IntPoint>& points = TargetPoints();
  points.push_back(p);
  RefitIfEnough(TargetOutline(), points);
  return PressResult::EdgePointAdded;
}

bool OutlineEditor::RightButtonDown(double sx, double sy, double zoom) {
  if (!UsableZoom(zoom)) return false;
  const IntPoint p{ToImage(sx, zoom), ToImage(sy, zoom)};
  // The reach grows as the picture shrinks: zoom 0.25 gives 16 image pixels, while zoom 1 and
  // above give 4. The cap keeps a tiny zoom from overflowing the cast.
  int d = static_cast<int>(std::min(std::trunc(4 / zoom), 1e9));
  if (d <= 3) d = 4;
  std::vector<IntPoint>& points = areaMode ? regions.mutableAreaPoints() : TargetPoints();
  const std::optional<std::size_t> hit = FirstWithin(points, p, d);
  if (!hit) return false;
  points.erase(points.begin() + static_cast<std::ptrdiff_t>(*hit));
  // Erasing shifts the later points down by one, so a stored index could name a different point.
  pointUnderCursor_.reset();
  if (!areaMode) RefitIfEnough(TargetOutline(), points);
  return true;
}

HoverResult OutlineEditor::MouseMove(double sx, double sy, double zoom, int imageWidth,
                                     int imageHeight) {
  HoverResult result;
  if (!UsableZoom(zoom)) return result;
  const bool wasHot = rulerHot_;
  if (drag_ != RulerDrag::None) {
    // Kept inside the picture, so that the handle can always be grabbed again.
    if (drag_ == RulerDrag::Vertical) {
      // The inner max keeps the clamp bounds in order for an empty picture; a width of 640 allows
      // columns 0 to 639.
      const int x = std::clamp(ToImage(sx, zoom), 0, std::max(0, imageWidth - 1));
      result.redraw = x != rulerX;
      rulerX = x;
    } else {
      const int y = std::clamp(ToImage(sy, zoom), 0, std::max(0, imageHeight - 1));
      result.redraw = y != rulerY;
      rulerY = y;
    }
    rulerHot_ = true;
    result.cursor = EditorCursor::Arrow;
    result.rulerHighlighted = true;
    result.redraw = result.redraw || !wasHot;
    return result;
  }

  rulerHot_ = rulersOn && (InVerticalGrab(sx, sy, zoom, imageHeight) ||
                           InHorizontalGrab(sx, sy, zoom, imageWidth));
  // Must be set before HoverList is called, which picks its list from it. Outside area and
  // sidelobe mode the mirror points are searched even when the obstruction is chosen.
  pointList_ = areaMode ? PointList::Area : (sidelobe_ ? PointList::Sidelobe : PointList::Mirror);
  pointUnderCursor_ =
      FirstWithin(HoverList(), {ToImage(sx, zoom), ToImage(sy, zoom)}, kHoverDistance);

  result.rulerHighlighted = rulerHot_;
  result.redraw = rulerHot_ != wasHot;
  // The arrow cursor hides the grab cursor, yet the point found stays stored and the arrow keys
  // still move it.
  if (rulerHot_) {
    result.cursor = EditorCursor::Arrow;
  } else if (pointUnderCursor_) {
    result.cursor = EditorCursor::Grab;
  }
  return result;
}

void OutlineEditor::LeftButtonUp() {
  // The highlight stays as it is until the next mouse move works it out again.
  drag_ = RulerDrag::None;
}

std::string OutlineEditor::HoverReadout(int x, int y, raster::Argb pixel,
                                        const EllipseOutline& mirror, double mirrorDiameterMm) {
  std::string text =
      CFormat("(X:%ld, Y:%ld, R:%03d G:%03d B:%03d) ", static_cast<long>(x), static_cast<long>(y),
              raster::RedOf(pixel), raster::GreenOf(pixel), raster::BlueOf(pixel));
  if (mirror.radiusX != 0) {
    const double dx = std::abs(std::trunc(mirror.centreX - x));
    const double dy = std::abs(std::trunc(mirror.centreY - y));
    // Radius x alone sets the scale: 100 pixels on a 100 mm mirror is 2 pixels per mm, so an
    // offset of 20 pixels reads 10.00.
    const double pixelsPerMm = 2 * mirror.radiusX / mirrorDiameterMm;
    text += CFormat(" Radius: %6.2lf", std::sqrt(dx * dx + dy * dy) / pixelsPerMm);
  }
  return text;
}

std::string OutlineEditor::HoverReadout(double sx, double sy, double zoom,
                                        const raster::ArgbImage& working,
                                        double mirrorDiameterMm) const {
  if (!UsableZoom(zoom)) return {};
  const int x = ToImage(sx, zoom), y = ToImage(sy, zoom);
  // Besides the bounds, the buffer must hold width times height pixels before one is read; the
  // product is formed in size_t to avoid int overflow.
  if (!working.contains(x, y) ||
      working.pixels.size() < static_cast<std::size_t>(working.width) * working.height) {
    return {};
  }
  return HoverReadout(x, y, working.at(x, y), mirror.outline, mirrorDiameterMm);
}

void OutlineEditor::RememberOutlines() {
  rememberedMirror = mirror;
  rememberedObstruction = obstruction;
}

void OutlineEditor::RestoreRememberedOutlines() {
  // A zero radius x means nothing usable was remembered, and the current outline stays. The
  // remembered copies are kept, so a later call restores them again.
  if (rememberedMirror.outline.radiusX != 0) mirror = rememberedMirror;
  if (rememberedObstruction.outline.radiusX != 0) obstruction = rememberedObstruction;
  pointUnderCursor_.reset();
}

void OutlineEditor::ResetForNewImage() {
  rulerX = kRulerStart;
  rulerY = kRulerStart;
  // Fringe editing survives a new image; only the inactive mode is replaced.
  if (editMode == EditMode::None) editMode = EditMode::Outline;
  drag_ = RulerDrag::None;
  rulerHot_ = false;
  pointUnderCursor_.reset();
}

}  // namespace qm::image
