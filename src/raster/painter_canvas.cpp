/*
 * Turns canvas calls into QPainter operations that write directly into the caller's pixel buffer.
 * A private helper wraps that buffer as a QImage and keeps one painter open on it from
 * construction until painting is ended. The drawing methods first check that the painter is
 * active, so a picture that could not be wrapped, or one already finished, ignores them. Small
 * converters apply the coordinate convention on the way: stroke positions move by half a pixel,
 * fills and image targets pass unchanged. Pen and brush persist in the shared painter, so shapes
 * set both before drawing.
 */
#include "raster/painter_canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <algorithm>

namespace qm::raster {
namespace {

// Stroke coordinates name pixel centres; QPainter's name pixel corners.
constexpr double kCentre = 0.5;

QPointF StrokePoint(CanvasPoint p) {
  return {p.x + kCentre, p.y + kCentre};
}

QRectF CornerRect(CanvasRect r) {
  return {r.x, r.y, r.width, r.height};
}

QColor ToColour(Argb c) {
  return QColor::fromRgba(static_cast<QRgb>(c));
}

// A negative width becomes 0, which Qt draws as a cosmetic line one pixel wide whatever the
// transform.
QPen ToQPen(const Pen& pen) {
  QPen q(ToColour(pen.colour));
  q.setWidthF(std::max(pen.width, 0.0));
  q.setJoinStyle(Qt::MiterJoin);
  if (pen.dashes.empty()) {
    // Square caps add half a pen width at each end. The line (0, 5) to (9, 5) runs from 0.5 to 9.5
    // after the shift, so with width 1 it covers x from 0 to 10, which is ten whole pixels.
    q.setCapStyle(Qt::SquareCap);
    return q;
  }
  // QPainter wants an even number of positive entries; an odd pattern repeats once, as
  // dash patterns do elsewhere.
  QList<qreal> pattern;
  // Zero and negative entries become a thousandth of a pen width, which keeps the pattern
  // positive.
  for (double d : pen.dashes)
    pattern.append(std::max(d, 1e-3));
  // On the repeat, dashes and gaps swap roles: 3, 1, 2 becomes dash 3, gap 1, dash 2, gap 3, dash
  // 1, gap 2.
  if (pattern.size() % 2 != 0) pattern.append(pattern);
  q.setDashPattern(pattern);
  q.setDashOffset(pen.dashOffset);
  q.setCapStyle(Qt::FlatCap);
  return q;
}

QFont ToQFont(const CanvasFont& font) {
  QFont f(QString::fromStdString(font.family));
  // Rounds to whole pixels, 12.5 to 13, and stays at 1 or more because Qt rejects pixel sizes of
  // zero or below.
  f.setPixelSize(std::max(1, static_cast<int>(font.pixelSize + 0.5)));
  f.setBold(font.bold);
  return f;
}

// The cast gives null both when there is no application object and when it is a plain
// QCoreApplication, so either case counts as having no fonts.
bool HaveFontDatabase() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

}  // namespace

// Member order matters: the painter is declared after the image it paints on, so it is destroyed
// first, while its device still exists.
struct PainterCanvas::Impl {
  ArgbImage& target;
  QImage image;
  QPainter painter;

  explicit Impl(ArgbImage& t) : target(t) {
    // Leaving early keeps the painter inactive, which turns later drawing into no-ops instead of
    // writes past a pixel buffer shorter than width × height.
    if (target.empty() || target.pixels.size() < static_cast<std::size_t>(target.width) *
                                                     static_cast<std::size_t>(target.height)) {
      return;
    }
    // The image borrows the pixel memory, so reallocating the target's pixels while painting would
    // leave it pointing at freed storage.
    image = QImage(reinterpret_cast<uchar*>(target.pixels.data()), target.width, target.height,
                   static_cast<qsizetype>(target.width) * 4, QImage::Format_ARGB32);
    if (painter.begin(&image)) {
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
    }
  }

  bool active() const { return painter.isActive(); }

  // Clearing the brush matters because it survives from the previous call: an outlined rectangle
  // drawn after a filled ellipse would otherwise be filled too.
  void stroke(const Pen& pen) {
    painter.setPen(ToQPen(pen));
    painter.setBrush(Qt::NoBrush);
  }
  // Without a pen no outline is added, so the shape does not grow beyond its bounds.
  void fill(Argb colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToColour(colour));
  }
};

PainterCanvas::PainterCanvas(ArgbImage& target) : impl_(std::make_unique<Impl>(target)) {}

PainterCanvas::~PainterCanvas() {
  End();
}

// The check makes a second call harmless, so the destructor can follow an explicit End().
void PainterCanvas::End() {
  if (impl_->active()) impl_->painter.end();
}

int PainterCanvas::Width() const {
  return impl_->target.width;
}
int PainterCanvas::Height() const {
  return impl_->target.height;
}

void PainterCanvas::SetAntialiasing(bool on) {
  if (!impl_->active()) return;
  impl_->painter.setRenderHint(QPainter::Antialiasing, on);
  impl_->painter.setRenderHint(QPainter::TextAntialiasing, on);
}

void PainterCanvas::DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) {
  if (!impl_->active()) return;
  impl_->stroke(pen);
  impl_->painter.drawLine(StrokePoint(from), StrokePoint(to));
}

void PainterCanvas::DrawPolyline(const std::vector<CanvasPoint>& points, const Pen& pen) {
  if (!impl_->active() || points.empty()) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const CanvasPoint& p : points)
    polygon.append(StrokePoint(p));
  impl_->stroke(pen);
  impl_->painter.drawPolyline(polygon);
}

void PainterCanvas::DrawRect(CanvasRect rect, const Pen& pen) {
  if (!impl_->active()) return;
  impl_->stroke(pen);
  // Only the origin shifts; the size stays. With a 1-pixel pen, (2, 3, 4, 5) runs from (2.5, 3.5)
  // to (6.5, 8.5) and touches columns 2 … 6 and rows 3 … 8.
  impl_->painter.drawRect(QRectF(rect.x + kCentre, rect.y + kCentre, rect.width, rect.height));
}

void PainterCanvas::FillRect(CanvasRect rect, Argb colour) {
  if (!impl_->active()) return;
  impl_->painter.fillRect(CornerRect(rect), ToColour(colour));
}

void PainterCanvas::DrawEllipse(CanvasPoint centre, double rx, double ry, const Pen& pen) {
  if (!impl_->active()) return;
  impl_->stroke(pen);
  impl_->painter.drawEllipse(StrokePoint(centre), rx, ry);
}

void PainterCanvas::FillEllipse(CanvasRect bounds, Argb colour) {
  if (!impl_->active()) return;
  impl_->fill(colour);
  impl_->painter.drawEllipse(CornerRect(bounds));
}

void PainterCanvas::FillPolygon(std::span<const CanvasPoint> vertices, Argb colour) {
  if (!impl_->active() || vertices.size() < 3) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(vertices.size()));
  for (const CanvasPoint& p : vertices)
    polygon.append(QPointF(p.x, p.y));  // fill convention: pixel corners, no shift
  impl_->fill(colour);
  impl_->painter.drawPolygon(polygon, Qt::OddEvenFill);
}

void PainterCanvas::DrawText(CanvasPoint topLeft, std::string_view text, const CanvasFont& font,
                             Argb colour) {
  if (!impl_->active() || text.empty() || !HaveFontDatabase()) return;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont f = ToQFont(font);
  const QFontMetricsF metrics(f);
  impl_->painter.setFont(f);
  impl_->painter.setPen(ToColour(colour));
  // Text drawn into a box is clipped to it, so the width gets one spare pixel. MeasureText reports
  // the advance without that pixel.
  const QRectF box(topLeft.x, topLeft.y, metrics.horizontalAdvance(s) + 1, metrics.height());
  impl_->painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
}

// Does not need an active painter, so text can still be measured after End().
TextExtent PainterCanvas::MeasureText(std::string_view text, const CanvasFont& font) const {
  if (text.empty() || !HaveFontDatabase()) return {};
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetricsF metrics(ToQFont(font));
  return {metrics.horizontalAdvance(s), metrics.height()};
}

void PainterCanvas::DrawImage(const ArgbImage& picture, CanvasRect source, CanvasRect target,
                              bool smooth) {
  if (!impl_->active() || picture.empty() ||
      picture.pixels.size() <
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    return;
  }
  const QImage view(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width,
                    picture.height, static_cast<qsizetype>(picture.width) * 4,
                    QImage::Format_ARGB32);
  // Drawing a picture into itself would read pixels already overwritten.
  const QImage src = (&picture == &impl_->target) ? view.copy() : view;
  // Set on each call because the hint stays in the painter and would otherwise carry over from the
  // previous picture.
  impl_->painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  impl_->painter.drawImage(CornerRect(target), src, CornerRect(source));
}

}  // namespace qm::raster
