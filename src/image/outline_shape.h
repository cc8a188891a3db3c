// The abstract region of the picture that the analysis asks "is this pixel mine?".
#pragma once

#include <memory>
#include <vector>

#include "image/int_point.h"
#include "raster/argb_image.h"
#include "raster/canvas.h"

namespace qm::image {

// The drawing interface lives with the raster adapter that implements it.
using raster::Argb;
using raster::Canvas;
using raster::CanvasFont;
using raster::CanvasPoint;
using raster::CanvasRect;
using raster::Pen;
using raster::TextExtent;

//! Base of the outline shapes (mirror outline, obstruction, sidelobe selector).
//!
//! Coordinates are image pixels: x to the right, y down, origin at the top-left corner of
//! the top-left pixel. The lists of edge points the user clicked belong to the caller; the
//! edit operations take them as an argument and move them with the shape.
//!
//! Shapes are values: copying copies every field. Use Clone() to copy through a base
//! reference; the base copy operations are protected so that a shape is never sliced.
class OutlineShape {
 public:
  //! 0: IsMasked answers as IsInside; non-zero: IsMasked is inverted. Always 0 for the
  //! outlines the user edits.
  int exclusionType = 0;
  //! Optional points drawn as small crosses with the outline (empty for user outlines).
  std::vector<IntPoint> markerPoints;

  //! True when the point (x, y) — tested at the centre of its pixel — lies strictly inside
  //! the shape shrunk by `margin` pixels on each axis (a negative margin enlarges it).
  virtual bool IsInside(double x, double y, int margin) const = 0;
  //! IsInside(x, y, 0), inverted when exclusionType is non-zero.
  virtual bool IsMasked(int x, int y) const {
    const bool inside = IsInside(x, y, 0);
    return exclusionType != 0 ? !inside : inside;
  }
  //! Draws the outline and the marker crosses; image positions are multiplied by `zoom`.
  virtual void Draw(Canvas& canvas, double zoom, const Pen& pen) const = 0;
  //! Draws the magnified insets of the edge: parts of `picture` (the composed screen
  //! picture, screen pixels) enlarged `magnification` times around points of the outline.
  virtual void DrawEdgeMagnifier(Canvas& canvas, const raster::ArgbImage& picture, double zoom,
                                 int magnification) const = 0;
  //! One-pixel size changes and moves; the edge points follow the shape.
  virtual void Shrink(std::vector<IntPoint>& edgePoints) = 0;
  virtual void Grow(std::vector<IntPoint>& edgePoints) = 0;
  virtual void MoveDown(std::vector<IntPoint>& edgePoints) = 0;
  virtual void MoveUp(std::vector<IntPoint>& edgePoints) = 0;
  virtual void MoveLeft(std::vector<IntPoint>& edgePoints) = 0;
  virtual void MoveRight(std::vector<IntPoint>& edgePoints) = 0;

  virtual ~OutlineShape() = default;

  //! A deep copy of the whole shape, of its own dynamic type.
  virtual std::unique_ptr<OutlineShape> Clone() const = 0;

 protected:
  OutlineShape() = default;
  OutlineShape(const OutlineShape&) = default;
  OutlineShape(OutlineShape&&) = default;
  OutlineShape& operator=(const OutlineShape&) = default;
  OutlineShape& operator=(OutlineShape&&) = default;
};

}  // namespace qm::image
