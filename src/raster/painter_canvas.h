// The drawing surface of the program over QPainter, painting into a plain ARGB picture.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "raster/argb_image.h"
#include "raster/canvas.h"

namespace qm::raster {

//! A qm::raster::Canvas that paints straight into the pixels of an ArgbImage (wrapped, not
//! copied, as a QImage of Format_ARGB32). The picture must outlive the canvas and keep its
//! size while the canvas paints; End() (or the destructor) finishes painting.
//!
//! Coordinate conventions are those of qm::raster::Canvas: strokes through pixel centres,
//! fills and image targets on pixel corners. Solid lines get square caps (a line from
//! (0, 5) to (9, 5) covers pixels 0 … 9 of row 5); dashed lines flat caps, so that dash and
//! gap lengths are exact. Text needs the font database of a QGuiApplication: without one
//! DrawText draws nothing and MeasureText gives 0 × 0.
class PainterCanvas final : public Canvas {
 public:
  explicit PainterCanvas(ArgbImage& target);
  ~PainterCanvas() override;
  PainterCanvas(const PainterCanvas&) = delete;
  PainterCanvas& operator=(const PainterCanvas&) = delete;

  //! Finishes painting; every later call draws nothing. Called by the destructor.
  void End();

  int Width() const override;
  int Height() const override;
  void SetAntialiasing(bool on) override;
  void DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) override;
  void DrawPolyline(const std::vector<CanvasPoint>& points, const Pen& pen) override;
  void DrawRect(CanvasRect rect, const Pen& pen) override;
  void FillRect(CanvasRect rect, Argb colour) override;
  void DrawEllipse(CanvasPoint centre, double rx, double ry, const Pen& pen) override;
  void FillEllipse(CanvasRect bounds, Argb colour) override;
  void FillPolygon(std::span<const CanvasPoint> vertices, Argb colour) override;
  void DrawText(CanvasPoint topLeft, std::string_view text, const CanvasFont& font,
                Argb colour) override;
  TextExtent MeasureText(std::string_view text, const CanvasFont& font) const override;
  void DrawImage(const ArgbImage& picture, CanvasRect source, CanvasRect target,
                 bool smooth) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm::raster
