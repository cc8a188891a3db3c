#include "display/plot_chart.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>

#include "base/text_format.h"

namespace qm::display {
namespace {

// 96 dpi, so that 10 pt is the same number of pixels on every machine and platform.
constexpr int kDotsPerMetre = 3780;
constexpr double kFontPoints = 10;
// More grid lines than this would fill the chart many times over.
constexpr int kMaxTicks = 10000;
// A pixel coordinate that stands for "no pixel" (a value that is not a number).
constexpr int kNoPixel = std::numeric_limits<int>::min();

bool HaveFontDatabase() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont ChartQFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(kFontPoints);
  if (!QFontInfo(font).fixedPitch()) {
    // No "Courier New" and no alias for it: take the system's monospaced face, since the
    // title centring counts characters.
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(kFontPoints);
  }
  return font;
}

// Truncation toward zero, as every layout coordinate of the chart; a value far off the
// bitmap is held at a distance where the integer stays defined.
int Pixel(double v) {
  if (std::isnan(v)) return kNoPixel;
  return static_cast<int>(std::clamp(v, -1e7, 1e7));
}

QColor ToColour(raster::Argb c) {
  return QColor::fromRgba(static_cast<QRgb>(c));
}

QPen ToQPen(const raster::Pen& pen) {
  QPen q(ToColour(pen.colour));
  q.setWidthF(std::max(pen.width, 0.0));
  q.setCapStyle(Qt::SquareCap);
  return q;
}

class ChartPainter {
 public:
  ChartPainter(QImage& image, bool text) : painter_(&image), text_(text) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    if (text_) {
      painter_.setFont(ChartQFont());
      metrics_ = std::make_unique<QFontMetricsF>(painter_.font(), &image);
    }
  }

  // A stroke between the centres of two whole pixels (both end pixels covered).
  void Line(int x1, int y1, int x2, int y2, const QPen& pen) {
    if (x1 == kNoPixel || y1 == kNoPixel || x2 == kNoPixel || y2 == kNoPixel) return;
    painter_.setPen(pen);
    painter_.drawLine(QLineF(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5));
  }

  void SetPixel(int x, int y, raster::Argb colour) {
    if (x == kNoPixel || y == kNoPixel) return;
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(QRect(x, y, 1, 1), ToColour(colour));
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }

  double TextWidth(const QString& s) const { return text_ ? metrics_->horizontalAdvance(s) : 0; }

  // Text with the top-left corner of its line box at (x, y).
  void Text(double x, double y, const QString& s, raster::Argb colour) {
    if (!text_ || s.isEmpty()) return;
    painter_.setPen(ToColour(colour));
    painter_.drawText(QPointF(x, y + metrics_->ascent()), s);
  }
  // Text centred horizontally on x with its top at y.
  void CentredText(double x, double y, const QString& s, raster::Argb colour) {
    Text(x - TextWidth(s) / 2, y, s, colour);
  }
  // Text reading upwards, its top against the line x = 0, centred on row y.
  void UpwardText(double y, const QString& s, raster::Argb colour) {
    if (!text_ || s.isEmpty()) return;
    painter_.save();
    painter_.translate(0, y);
    painter_.rotate(-90);
    Text(-TextWidth(s) / 2, 0, s, colour);
    painter_.restore();
  }

 private:
  QPainter painter_;
  bool text_;
  std::unique_ptr<QFontMetricsF> metrics_;
};

QString FromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void PlotChart::AddXSeries(const Series& x) {
  xSeries.push_back(x);
  xMin = std::numeric_limits<double>::infinity();
  for (double v : x) {
    if (v < xMin) xMin = v;
    if (v > xMax) xMax = v;
  }
  hasX = true;
}

void PlotChart::AddYSeries(const Series& y) {
  ySeries.push_back(y);
  for (double v : y) {
    if (v < yMin) yMin = v;
    if (v > yMax) yMax = v;
  }
}

void PlotChart::AddXYSeries(const std::vector<std::pair<double, double>>& points) {
  Series x, y;
  x.reserve(points.size());
  y.reserve(points.size());
  for (const auto& [px, py] : points) {
    x.push_back(px);
    y.push_back(py);
  }
  AddXSeries(x);
  AddYSeries(y);
}

raster::ArgbImage PlotChart::Render(int /*left*/, int top, int right, int bottom) const {
  const int W = right;
  const int H = bottom;
  if (W <= 0 || H <= 0) return {};

  raster::ArgbImage bitmap(W, H,
                           (static_cast<raster::Argb>(backgroundAlpha) << 24) | kBackgroundRgb);
  {
    QImage image(reinterpret_cast<uchar*>(bitmap.pixels.data()), W, H,
                 static_cast<qsizetype>(W) * 4, QImage::Format_ARGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    ChartPainter paint(image, HaveFontDatabase());
    const QPen gridPen = ToQPen(raster::Pen(kGridColour, 1));

    // Axis labels and the margins they take.
    int M = 0;
    if (!yLabel.empty()) {
      paint.UpwardText(H / 2, FromUtf8(yLabel), kTextColour);
      M = 15;
    }
    int O = H - 10;
    if (!xLabel.empty()) {
      const QString s = FromUtf8(xLabel);
      paint.Text((W - paint.TextWidth(s)) / 2, H - 20, s, kTextColour);
      O = H - 30;
    }

    // Data ranges, widened where they are empty so that one value shows at mid-height.
    double yLo = yMin;
    double yHi = yMax;
    const bool haveY = std::isfinite(yLo) && std::isfinite(yHi) && yHi >= yLo;
    if (haveY && yHi == yLo) {
      yLo -= 1;
      yHi += 1;
    }
    const double yScale = O / (yHi - yLo);
    const auto yPixel = [&](double v) { return Pixel(O - (v - yLo) * yScale); };

    if (!namedYTicks.empty()) M += 15;

    double xLo = 0;
    double xHi = 0;
    if (hasX) {
      xLo = xMin;
      xHi = xMax;
      if (xHi == xLo) {
        xLo -= 1;
        xHi += 1;
      }
    } else if (!ySeries.empty()) {
      xHi = static_cast<double>(ySeries.front().size());
      if (xHi == 0) xHi = 1;
    }
    const double xRange = xHi - xLo;
    const bool haveX = std::isfinite(xRange) && xRange > 0;
    const double xScale = (W - M) / xRange;

    if (haveY && haveX) {
      for (const NamedTick& tick : namedYTicks) {
        const int y = yPixel(tick.value);
        paint.Line(M, y, W, y, gridPen);
        paint.CentredText(M - 10, y - 7, FromUtf8(tick.label), kTextColour);
      }
      for (const NamedTick& tick : namedXTicks) {
        // Marker positions are measured from 0, not from the x minimum.
        const int x = Pixel(M + tick.value * xScale);
        paint.Line(x, O + 2, x, top, gridPen);
        paint.CentredText(x, O, FromUtf8(tick.label), kTextColour);
      }
      if (xTickStep > 0 && std::isfinite(xTickStep)) {
        for (int k = 0; k < kMaxTicks; ++k) {
          const double v = xLo + k * xTickStep;
          if (!(v < xHi)) break;
          const int x = Pixel((v - xLo) * xScale + M);
          paint.Line(x, O, x, top, gridPen);
          paint.Text(x, O - 10, QString::fromStdString(CFormat("%6.3lf", v)), kTextColour);
        }
      }
      if (yTickStep > 0 && std::isfinite(yTickStep)) {
        for (int k = 0; k < kMaxTicks; ++k) {
          const double v = yLo + k * yTickStep;
          if (!(v < yHi)) break;
          const int y = yPixel(v);
          paint.Line(M - 5, y, W, y, gridPen);
          paint.Text(M, y, QString::fromStdString(CFormat("%6.3lf", v)), kTextColour);
        }
      }
    }

    int T = 0;
    if (!title.empty() && !ySeries.empty()) {
      const QString s = FromUtf8(title);
      paint.Text(W / 2 + M - 5 * static_cast<int>(s.size()), top + 15, s, kTextColour);
      T = top + 15;
    }

    for (std::size_t i = 0; i < ySeries.size(); ++i) {
      const raster::Pen& pen = pens[i % pens.size()];
      const QPen qpen = ToQPen(pen);
      if (i < legends.size()) {
        const int y = top + 15 * static_cast<int>(i) + 20 + T;
        paint.Text(W / 2, y, FromUtf8(legends[i]), pen.colour);
        paint.Line(W / 2 - 10, y + 7, W / 2 - 50, y + 7, qpen);
      }
      if (!haveY || !haveX) continue;

      const Series& ys = ySeries[i];
      const Series* xs = nullptr;
      std::size_t n = ys.size();
      if (hasX) {
        // Each series has its own x values once there are two x series or more.
        const std::size_t xi = xSeries.size() >= 2 ? i : 0;
        if (xi >= xSeries.size()) continue;  // no x values for this series
        xs = &xSeries[xi];
        n = std::min(n, xs->size());
      }
      const auto xPixel = [&](std::size_t j) {
        if (xs) return Pixel(M + xScale * ((*xs)[j] - xLo));
        const int dx = Pixel(xScale * static_cast<double>(j));
        return dx == kNoPixel ? kNoPixel : M + dx;
      };
      for (std::size_t j = 0; j + 1 < n; ++j) {
        const int x0 = xPixel(j);
        const int y0 = yPixel(ys[j]);
        if (drawStyle == 1) {
          if (x0 != kNoPixel) paint.SetPixel(x0 + 10, y0, pen.colour);
        } else {
          paint.Line(x0, y0, xPixel(j + 1), yPixel(ys[j + 1]), qpen);
        }
      }
    }
  }  // the painter finishes before the bitmap is handed out
  return bitmap;
}

ChartFontInfo ResolvedChartFont() {
  if (!HaveFontDatabase()) return {};
  QImage device(1, 1, QImage::Format_ARGB32);
  device.setDotsPerMeterX(kDotsPerMetre);
  device.setDotsPerMeterY(kDotsPerMetre);
  QPainter painter(&device);
  painter.setFont(ChartQFont());
  const QFontInfo info = painter.fontInfo();
  return {info.family().toStdString(), info.fixedPitch(), info.pixelSize() * 1.0};
}

}  // namespace qm::display
