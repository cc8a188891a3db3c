// Axis-aligned ellipse in image pixels: the mirror outline, the central obstruction and
// the FFT sidelobe selector, and the copies of them kept with Zernike sets and wavefronts.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "image/int_point.h"
#include "image/outline_shape.h"
#include "raster/argb_image.h"
#include "raster/canvas.h"

namespace qm::image {

//! An axis-aligned ellipse in image pixel coordinates (x to the right, y down, origin at
//! the top-left corner of the top-left pixel). radiusX == 0 means "no outline".
//!
//! Pixel (x, y) is tested at its centre (x + pixelStepX / 2, y + pixelStepY / 2). The
//! polyline is what is drawn; every operation that changes the centre or the radii
//! rebuilds it (a caller that sets the fields directly calls BuildPolyline itself).
class EllipseOutline : public OutlineShape {
 public:
  double centreX = 0;  // image pixels
  double centreY = 0;  // image pixels
  double radiusX = 0;  // semi-axis in pixels; 0: no outline
  double radiusY = 0;  // semi-axis in pixels
  double pixelStepX = 1;
  double pixelStepY = 1;
  //! The outline as drawn: integer points on the ellipse, not closed explicitly.
  std::vector<IntPoint> polyline;

  EllipseOutline() = default;
  //! An ellipse of the given centre and radii, with its polyline built.
  EllipseOutline(double cx, double cy, double rx, double ry);

  //! Inside test at the pixel centre against the radii reduced by `margin` (a negative
  //! margin enlarges them). A point exactly on the boundary is outside; a shape whose
  //! reduced radii are not both positive contains nothing.
  bool IsInside(double x, double y, int margin) const override;
  //! Lines between consecutive polyline points and a cross of ±3 screen pixels at each
  //! marker point; image positions × zoom, truncated to whole screen pixels.
  void Draw(Canvas& canvas, double zoom, const Pen& pen) const override;
  //! Eight insets of half-width r = min(radiusX × zoom / 3, 30) screen pixels around the
  //! outline (top, left, right, bottom and the four diagonals, all at distance radiusX):
  //! the square of half-width r / magnification of `picture` about each inset's centre is
  //! drawn enlarged, nearest-neighbour, into the square of half-width r, then framed in
  //! light grey with two short marks at the lower corners and a cross at the centre.
  //! A magnification below 1 is taken as 1; nothing is drawn without an outline.
  void DrawEdgeMagnifier(Canvas& canvas, const raster::ArgbImage& picture, double zoom,
                         int magnification) const override;
  //! Both radii − 1 / + 1; dense polyline; edge points projected onto the new ellipse.
  void Shrink(std::vector<IntPoint>& edgePoints) override;
  void Grow(std::vector<IntPoint>& edgePoints) override;
  //! Centre and every edge point moved by one pixel; dense polyline.
  void MoveDown(std::vector<IntPoint>& edgePoints) override;
  void MoveUp(std::vector<IntPoint>& edgePoints) override;
  void MoveLeft(std::vector<IntPoint>& edgePoints) override;
  void MoveRight(std::vector<IntPoint>& edgePoints) override;

  std::unique_ptr<OutlineShape> Clone() const override;

  //! 500 points at angles i × 0.01256637 (i = 0 … 499):
  //! (trunc(cos a × radiusX + centreX), trunc(sin a × radiusY + centreY)).
  void BuildPolyline();
  //! The same rule at angles 0, 0.006283185, … up to 6.283185 (1000 points).
  void BuildDensePolyline();
  //! Multiplies the centre and both radii by `factor`; rebuilds the polyline.
  void Scale(double factor);
  //! Replaces every edge point by the point of this ellipse in its direction seen from
  //! the old centre (oldCentreX, oldCentreY).
  void ProjectPoints(std::vector<IntPoint>& edgePoints, int oldCentreX, int oldCentreY) const;
  //! Least-squares axis-aligned ellipse through the pixel centres of `edgePoints` (meant
  //! for 5 or more points). The centre is found by a pattern search of ±0.25 pixel steps
  //! from the centroid (at most 600 moves); for each trial centre A·(x − cx)² +
  //! B·(y − cy)² ≈ 1 is solved by least squares, and the radii are 1/√A and 1/√B (1000 on
  //! an axis whose coefficient is not positive). Returns the root of the final residual;
  //! `searchMoves`, when given, receives the number of moves the search made. An empty
  //! list leaves the shape unchanged and returns 0; a singular fit returns NaN.
  double FitToPoints(const std::vector<IntPoint>& edgePoints, int* searchMoves = nullptr);

  //! Field-by-field equality, the base fields included.
  friend bool operator==(const EllipseOutline& a, const EllipseOutline& b) {
    return a.exclusionType == b.exclusionType && a.markerPoints == b.markerPoints &&
           a.centreX == b.centreX && a.centreY == b.centreY && a.radiusX == b.radiusX &&
           a.radiusY == b.radiusY && a.pixelStepX == b.pixelStepX && a.pixelStepY == b.pixelStepY &&
           a.polyline == b.polyline;
  }
};

//! Recovers the outline of the non-zero region of a grid of width × height values (row
//! major, row 0 at the top): per row the first non-zero cell left of width / 2 (counted
//! twice) and the first non-zero cell right of it, scanning from the outside, are fitted
//! with FitToPoints. A grid that gives fewer than 5 such points, or whose `values` hold fewer
//! than width × height cells, gives an empty outline (radius 0, no polyline).
EllipseOutline FitToGrid(std::span<const double> values, int width, int height);

}  // namespace qm::image
