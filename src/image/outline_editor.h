// The outline state of the session: the mirror and obstruction outlines with the edge points
// the user clicked, the remembered copies, the rulers, the excluded areas, and every panel
// command, key and mouse operation that edits them.
//
// Mouse operations take view (screen) coordinates and the zoom of the picture (screen
// position = image position × zoom) and do the conversions themselves; they do nothing for
// a zoom that is not positive. The session decides when a call applies (an image shown, the
// interferogram display, the command enabled) and redraws afterwards.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "image/ellipse_outline.h"
#include "image/excluded_regions.h"
#include "image/int_point.h"
#include "raster/argb_image.h"

namespace qm::image {

//! What the left mouse button edits: 1 = outlines, 2 = fringes (numeric values fixed).
enum class EditMode : int { None = 0, Outline = 1, Fringes = 2 };

//! The outline panel's radio buttons "Outside Ellipse" / "Obstructions".
enum class OutlineChoice { Mirror, Obstruction };

enum class ArrowKey { Left, Right, Up, Down };

//! The mouse cursor the view shows over the picture.
enum class EditorCursor {
  Outline,  // the outline-editing cursor
  Grab,     // an edge (or area) point is under the cursor
  Arrow     // over a ruler's drag zone
};

//! Which free ruler is being dragged: the vertical line at rulerX or the horizontal one at
//! rulerY.
enum class RulerDrag { None, Vertical, Horizontal };

//! What a left press did.
enum class PressResult { None, RulerDragStarted, EdgePointAdded, AreaPointAdded };

//! An outline with the edge points (image pixels) the user clicked on it.
struct EditedOutline {
  EllipseOutline outline;
  std::vector<IntPoint> edgePoints;
  friend bool operator==(const EditedOutline&, const EditedOutline&) = default;
};

//! The result of a mouse move.
struct HoverResult {
  EditorCursor cursor = EditorCursor::Outline;
  bool rulerHighlighted = false;  // draw the rulers white
  bool redraw = false;            // a ruler moved or its highlight changed
};

class OutlineEditor {
 public:
  //! The panel text of an outline: centre x, centre y, radius x, radius y.
  static constexpr const char* kPanelFormat =
      "X Center   %5.3lf\nY Center   %5.3lf\n\nX Radius   %5.3lf\nY Radius   %5.3lf";
  //! Half-width of a free ruler's drag zone and height of its handle zone, screen pixels.
  static constexpr double kRulerGrab = 10;
  //! A point is under the cursor when trunc(distance) < 8 image pixels.
  static constexpr int kHoverDistance = 8;
  //! Unit of the free rulers, screen pixels.
  static constexpr double kFreeRulerUnit = 25;
  //! Ruler positions after an image load, image pixels.
  static constexpr int kRulerStart = 10;

  EditedOutline mirror;
  EditedOutline obstruction;
  //! Copies taken before "Center and Resize" crops and resizes (RememberOutlines); each is
  //! restored by an image load when its radius x is non-zero.
  EditedOutline rememberedMirror;
  EditedOutline rememberedObstruction;

  OutlineChoice choice = OutlineChoice::Mirror;
  EditMode editMode = EditMode::None;

  bool rulersOn = false;     // "Rulers"
  int rulerX = kRulerStart;  // image column of the vertical free ruler
  int rulerY = kRulerStart;  // image row of the horizontal free ruler

  //! True while the excluded-areas tab is shown: clicks enter area points.
  bool areaMode = false;
  ExcludedRegions regions;

  // --- the outline the panel, keys and mouse edit ---

  //! In the FFT sidelobe view the same tools edit the sidelobe selector: the outline and
  //! point list given here (owned by the caller, who keeps them alive until
  //! ClearSidelobeTarget; a copy of the editor refers to the same ones).
  void SetSidelobeTarget(EllipseOutline& outline, std::vector<IntPoint>& edgePoints);
  void ClearSidelobeTarget();
  bool sidelobeMode() const { return sidelobe_ != nullptr; }
  //! The sidelobe selector in sidelobe mode, else the chosen outline.
  EllipseOutline& TargetOutline();
  const EllipseOutline& TargetOutline() const;
  std::vector<IntPoint>& TargetPoints();
  const std::vector<IntPoint>& TargetPoints() const;

  // --- panel commands ---

  //! "Set Ellipse points": edit mode := outline editing.
  void SetEllipsePoints() { editMode = EditMode::Outline; }
  //! "Outside Ellipse" / "Obstructions".
  void ChooseOutline(OutlineChoice c) { choice = c; }
  //! "Erase Ellipse": the target outline loses its polyline and edge points and both radii
  //! become 0 (centre kept); erasing the mirror also selects outline editing.
  void EraseEllipse();
  //! "Center and edge": circle about the first edge point through the second. "Edge and
  //! Edge": circle through the first two edge points as opposite ends of a diameter. Both
  //! act on the target outline, empty its edge points, and return false (changing
  //! nothing) when it has fewer than two.
  bool CenterAndEdge();
  bool EdgeAndEdge();
  //! "Rulers".
  void ToggleRulers() { rulersOn = !rulersOn; }
  //! kPanelFormat for the target outline when either radius is non-zero, else "".
  std::string PanelText() const;

  // --- keys ---

  //! "+" (and keypad plus) / "_": Grow / Shrink the target outline with its edge points.
  //! Enabled when the mirror polyline is not empty; return false when disabled.
  bool CanGrowShrink() const { return !mirror.outline.polyline.empty(); }
  bool Grow();
  bool Shrink();
  //! Arrow keys: the point under the cursor moves one pixel (a mirror edge point then
  //! refits the mirror when it has 5 or more points; a sidelobe point the selector), or
  //! else the target outline moves with its edge points. Enabled when the mirror polyline
  //! is not empty or a point is under the cursor; returns false when disabled.
  bool CanMove() const { return !mirror.outline.polyline.empty() || pointUnderCursor_.has_value(); }
  bool MoveKey(ArrowKey key);

  // --- mouse (screen coordinates sx, sy; zoom > 0) ---

  //! Left press. With rulers on, a press within kRulerGrab screen pixels of the vertical
  //! ruler's column and below the picture's bottom edge − kRulerGrab (its handle) starts
  //! dragging it; likewise the horizontal ruler at the right edge. Otherwise, in area mode
  //! (trunc(sx / zoom) + 1, trunc(sy / zoom) + 1) is appended to the area points; in
  //! outline editing (or sidelobe mode) to the target outline's edge points, which then
  //! refits it (FitToPoints) when it holds 5 or more. imageWidth × imageHeight is the size of
  //! the working image in image pixels.
  PressResult LeftButtonDown(double sx, double sy, double zoom, int imageWidth, int imageHeight);
  //! Right press: removes the first point with trunc(distance to (trunc(sx / zoom),
  //! trunc(sy / zoom))) < d, d = trunc(4 / zoom) raised to 4 when it is 3 or less; from the
  //! area points in area mode, else from the target's edge points (refit when 5 or more
  //! remain). Returns true when a point was removed.
  bool RightButtonDown(double sx, double sy, double zoom);
  //! Mouse move: a dragged ruler follows (position = trunc(s / zoom), kept inside the
  //! picture); otherwise the point under the cursor is looked up (area points in area mode,
  //! the selector's points in sidelobe mode, else the mirror edge points) and the ruler
  //! highlight follows the drag zones.
  HoverResult MouseMove(double sx, double sy, double zoom, int imageWidth, int imageHeight);
  //! Left release: ends a ruler drag.
  void LeftButtonUp();

  RulerDrag rulerDrag() const { return drag_; }
  bool rulerHighlighted() const { return rulerHot_; }
  //! Index of the point under the cursor in the list MouseMove searched, if any.
  std::optional<std::size_t> pointUnderCursor() const { return pointUnderCursor_; }

  //! The status-bar readout for the image pixel under the screen point: "(X:%ld, Y:%ld,
  //! R:%03d G:%03d B:%03d) " of `working`, then " Radius: %6.2lf" (distance from the mirror
  //! centre in mm) when the mirror has a non-zero radius x. "" when the pixel lies outside
  //! the working image.
  std::string HoverReadout(double sx, double sy, double zoom, const raster::ArgbImage& working,
                           double mirrorDiameterMm) const;
  //! The same for image pixel (x, y) of colour `pixel`: the radius is
  //! sqrt(dx² + dy²) / (2 × radius x / diameter), dx = |trunc(centre x − x)|, dy likewise.
  static std::string HoverReadout(int x, int y, raster::Argb pixel, const EllipseOutline& mirror,
                                  double mirrorDiameterMm);

  // --- life cycle ---

  //! Copies the mirror and obstruction outlines (with their edge points) into the
  //! remembered ones.
  void RememberOutlines();
  //! Image load: each remembered outline with a non-zero radius x replaces the current one.
  void RestoreRememberedOutlines();
  //! Image load: both ruler positions back to kRulerStart, outline editing when no edit
  //! mode was active, no drag, no point under the cursor.
  void ResetForNewImage();

 private:
  enum class PointList { Mirror, Area, Sidelobe };

  std::vector<IntPoint>& HoverList();
  void RefitIfEnough(EllipseOutline& outline, const std::vector<IntPoint>& points);
  bool InVerticalGrab(double sx, double sy, double zoom, int imageHeight) const;
  bool InHorizontalGrab(double sx, double sy, double zoom, int imageWidth) const;

  EllipseOutline* sidelobe_ = nullptr;
  std::vector<IntPoint>* sidelobePoints_ = nullptr;
  RulerDrag drag_ = RulerDrag::None;
  bool rulerHot_ = false;
  std::optional<std::size_t> pointUnderCursor_;
  PointList pointList_ = PointList::Mirror;
};

//! A circle of radius r about (cx, cy) as "Center and edge" and "Edge and Edge" draw it:
//! angles 0, 0.01, … while below 6.283185, points (trunc(cx + r cos a), trunc(cy + r sin a)).
std::vector<IntPoint> CirclePolyline(double cx, double cy, double r);

}  // namespace qm::image
