// The drawing surface the shapes and overlays draw on, without any toolkit type.
//
// Coordinates are screen pixels of the target picture, x to the right, y down, origin at
// the top-left corner of the top-left pixel. Two conventions, chosen so that the integer
// coordinates the overlays compute land on whole pixels:
//  - strokes (lines, polylines, outlined rectangles and ellipses) run through pixel
//    centres: a 1-pixel line from (0, 5) to (9, 5) covers pixels 0 … 9 of row 5;
//  - filled areas and image targets are bounded by pixel corners: FillRect(2, 3, 4, 5)
//    covers columns 2 … 5 of rows 3 … 7.
// The raster implementation is qm::raster::PainterCanvas; tests use recording fakes.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "raster/argb_image.h"

namespace qm::raster {

//! A point of screen coordinates (see the conventions above).
struct CanvasPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

//! An axis-aligned rectangle: top-left corner and size, in screen pixels.
struct CanvasRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

//! How lines are stroked.
struct Pen {
  Argb colour = 0xFF000000;  // 0xAARRGGBB
  double width = 1;          // screen pixels
  //! Dash pattern in units of the pen width: dash, gap, dash, gap … (empty = solid line).
  std::vector<double> dashes;
  double dashOffset = 0;  // where in the pattern the line starts, in pen widths

  Pen() = default;
  explicit Pen(Argb c, double w = 1) : colour(c), width(w) {}
  friend bool operator==(const Pen&, const Pen&) = default;
};

//! A font for text: family name (fontconfig picks a stand-in when it is missing), size.
struct CanvasFont {
  std::string family = "Arial";
  double pixelSize = 12;  // height of the em box in screen pixels
  bool bold = false;
  friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

//! Width and height of a laid-out line of text, in screen pixels.
struct TextExtent {
  double width = 0;
  double height = 0;
};

//! Abstract 2-D drawing surface (see the coordinate conventions at the top of this file).
class Canvas {
 public:
  virtual ~Canvas() = default;

  //! Width and height of the target picture in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  //! Smooth (anti-aliased) edges for strokes, fills and text; on by default.
  virtual void SetAntialiasing(bool on) = 0;

  virtual void DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) = 0;
  //! Lines between consecutive points; the last point is not joined back to the first.
  virtual void DrawPolyline(const std::vector<CanvasPoint>& points, const Pen& pen) = 0;
  //! Outline of the rectangle whose corners are the stroke points (x, y) and
  //! (x + width, y + height).
  virtual void DrawRect(CanvasRect rect, const Pen& pen) = 0;
  virtual void FillRect(CanvasRect rect, Argb colour) = 0;
  //! Outline of the axis-aligned ellipse of centre (cx, cy) and semi-axes rx, ry.
  virtual void DrawEllipse(CanvasPoint centre, double rx, double ry, const Pen& pen) = 0;
  //! Filled ellipse inscribed in `bounds`.
  virtual void FillEllipse(CanvasRect bounds, Argb colour) = 0;
  //! Filled polygon of the vertices in order, closed back to the first, filled by the
  //! even-odd rule (vertices on the fill convention: pixel corners). A translucent colour
  //! blends over the picture. Fewer than three vertices fill nothing.
  //!
  //! The default fills the pixels whose centres lie inside, one row span at a time through
  //! FillRect, clipped to the picture; raster canvases override it with their own filler.
  virtual void FillPolygon(std::span<const CanvasPoint> vertices, Argb colour);

  //! One line of UTF-8 text with the top-left corner of its layout box at `topLeft`.
  virtual void DrawText(CanvasPoint topLeft, std::string_view text, const CanvasFont& font,
                        Argb colour) = 0;
  //! Size of the layout box DrawText uses for `text`.
  virtual TextExtent MeasureText(std::string_view text, const CanvasFont& font) const = 0;

  //! Draws the part `source` of `picture` (picture pixel coordinates, corners) stretched
  //! into `target`; `smooth` false takes every target pixel from the nearest source pixel.
  virtual void DrawImage(const raster::ArgbImage& picture, CanvasRect source, CanvasRect target,
                         bool smooth) = 0;
};

// Scanline fill by the even-odd rule: for every row of the picture, the crossings of the
// polygon's edges with the horizontal line through the row's pixel centres, sorted, pair
// up into spans; a pixel belongs to a span when its centre lies inside it.
inline void Canvas::FillPolygon(std::span<const CanvasPoint> vertices, Argb colour) {
  const std::size_t n = vertices.size();
  if (n < 3) return;
  double minY = vertices[0].y, maxY = vertices[0].y;
  for (const CanvasPoint& p : vertices) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int rowFirst = std::max(0, static_cast<int>(std::floor(std::max(minY, -1.0))));
  const int rowLast =
      std::min(Height() - 1, static_cast<int>(std::ceil(std::min(maxY, double(Height())))));
  std::vector<double> crossings;
  for (int row = rowFirst; row <= rowLast; ++row) {
    const double yc = row + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const CanvasPoint& a = vertices[i];
      const CanvasPoint& b = vertices[(i + 1) % n];
      // Half-open in y, so that a vertex shared by two edges is counted once.
      if ((a.y <= yc) == (b.y <= yc)) continue;
      crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // Columns whose centre c + 0.5 lies in [left, right).
      const double left = std::max(crossings[k], -1.0);
      const double right = std::min(crossings[k + 1], double(Width()) + 1);
      const int first = std::max(0, static_cast<int>(std::ceil(left - 0.5)));
      const int end = std::min(Width(), static_cast<int>(std::ceil(right - 0.5)));
      if (end > first) FillRect({double(first), double(row), double(end - first), 1}, colour);
    }
  }
}

}  // namespace qm::raster
