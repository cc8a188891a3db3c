/*
 * Computes an axis-aligned ellipse from given radii or from edge points, tests pixels against it
 * and draws it. The real-valued centre and radii are the source; the integer polyline is derived
 * from them, so it is rebuilt after they change, densely for one-pixel edits and in 500 steps for
 * construction, scaling and fitting. FitToGrid collects boundary cells for FitToPoints, which
 * searches for the centre and calls FitAxes for the coefficients at each trial. Edge points belong
 * to the caller and are adjusted in place by the edit methods.
 */
#include "image/ellipse_outline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace qm::image {
namespace {

// Real-to-integer conversion of the program: truncation toward zero. Values beyond the
// int range (a runaway fit) are clamped rather than left undefined.
int Trunc(double v) {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  if (v >= kMax) return std::numeric_limits<int>::max();
  if (v <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

IntPoint PointAtAngle(double a, double cx, double cy, double rx, double ry) {
  return {Trunc(std::cos(a) * rx + cx), Trunc(std::sin(a) * ry + cy)};
}

// Least-squares solution of A·g + B·f ≈ 1 over the points, for one trial centre, with
// g = (x − cx)², f = (y − cy)² on pixel centres.
struct AxisFit {
  double a = 0;
  double b = 0;
  double residual = 0;
};

struct PixelCentre {
  double x;
  double y;
};

// Solves the two normal equations by Cramer's rule, then sums the squared misfits in a second
// pass. For points at (±2, 0) and (0, ±1) around the centre, sgg = 32, sff = 2, sgf = 0, sg = 8
// and sf = 2, so a = 16 / 64 = 0.25 and b = 64 / 64 = 1, which means radii 2 and 1.
AxisFit FitAxes(const std::vector<PixelCentre>& points, double cx, double cy) {
  double sgg = 0, sff = 0, sgf = 0, sg = 0, sf = 0;
  for (const PixelCentre& p : points) {
    const double g = (p.x - cx) * (p.x - cx);
    const double f = (p.y - cy) * (p.y - cy);
    sgg += g * g;
    sff += f * f;
    sgf += g * f;
    sg += g;
    sf += f;
  }
  // Zero when the points do not fix both axes, for example when all lie on a horizontal line
  // through the centre; the divisions then give NaN, which the caller has to handle.
  const double det = sff * sgg - sgf * sgf;
  AxisFit fit;
  fit.a = (sff * sg - sgf * sf) / det;
  fit.b = (sgg * sf - sgf * sg) / det;
  for (const PixelCentre& p : points) {
    const double g = (p.x - cx) * (p.x - cx);
    const double f = (p.y - cy) * (p.y - cy);
    // The misfit is relative, not in pixels: a point 10 % beyond the ellipse gives 1.21 − 1 =
    // 0.21.
    const double e = fit.a * g + fit.b * f - 1.0;
    fit.residual += e * e;
  }
  return fit;
}

constexpr double kPolylineStep = 0.01256637;
constexpr int kPolylinePoints = 500;
constexpr double kDenseStep = 0.006283185;
constexpr double kDenseEnd = 6.283185;
constexpr double kSearchStep = 0.25;
// Bounds the search: 600 moves of 0.25 carry the centre at most 150 pixels along each axis.
constexpr int kMaxSearchMoves = 600;
constexpr double kDegenerateRadius = 1000;

}  // namespace

EllipseOutline::EllipseOutline(double cx, double cy, double rx, double ry)
    : centreX(cx), centreY(cy), radiusX(rx), radiusY(ry) {
  BuildPolyline();
}

bool EllipseOutline::IsInside(double x, double y, int margin) const {
  if (margin == 0 && (radiusX == 0 || radiusY == 0)) return false;
  const double rx = radiusX - margin;
  const double ry = radiusY - margin;
  // A margin as large as a radius leaves nothing; without this test a margin beyond the
  // radius would flip the sign of the divisor and bring back a phantom ellipse.
  if (!(rx > 0) || !(ry > 0)) return false;
  // Half a pixel step moves the test to the pixel centre. With centreX = 10, rx = 5 and v = 0,
  // column 14 gives 4.5 / 5 = 0.9 and is inside, while column 15 gives 1.1 and is outside.
  const double u = (x - centreX + pixelStepX / 2) / rx;
  const double v = (y - centreY + pixelStepY / 2) / ry;
  return std::sqrt(u * u + v * v) < 1;
}

void EllipseOutline::Draw(Canvas& canvas, double zoom, const Pen& pen) const {
  if (polyline.size() >= 2) {
    std::vector<CanvasPoint> screen;
    screen.reserve(polyline.size());
    for (const IntPoint& p : polyline) {
      screen.push_back(
          {static_cast<double>(Trunc(p.x * zoom)), static_cast<double>(Trunc(p.y * zoom))});
    }
    canvas.DrawPolyline(screen, pen);
  }
  for (const IntPoint& m : markerPoints) {
    const double x = Trunc(m.x * zoom);
    const double y = Trunc(m.y * zoom);
    canvas.DrawLine({x - 3, y}, {x + 3, y}, pen);
    canvas.DrawLine({x, y - 3}, {x, y + 3}, pen);
  }
}

void EllipseOutline::DrawEdgeMagnifier(Canvas& canvas, const raster::ArgbImage& picture,
                                       double zoom, int magnification) const {
  const double r = std::min(radiusX * zoom / 3, 30.0);
  if (!(r > 0) || picture.empty()) return;
  // A magnification of 0 or less would make the division below meaningless. With radiusX = 60,
  // zoom 1 and magnification 4, r = 20 and e = 5, so a 10-pixel square fills a 40-pixel inset.
  const int k = std::max(magnification, 1);
  const double e = r / k;

  const double d = radiusX;  // the x radius is used in every direction
  const double s = d * std::sin(std::numbers::pi / 4);
  const double c = d * std::cos(std::numbers::pi / 4);
  const CanvasPoint offsets[] = {{0, -d}, {-d, 0}, {d, 0},  {0, d},
                                 {s, c},  {s, -c}, {-s, c}, {-s, -c}};

  const Pen frame(0xFFC8C8C8, 1);
  // The corner marks sit on the frame's bottom edge; a wider pen makes them show there.
  const Pen marks(0xFFC8C8C8, 3);
  for (const CanvasPoint& o : offsets) {
    // The same zoomed position addresses both the source square in the picture and the target on
    // the canvas, so the picture must already be at the zoomed scale.
    const double X = (centreX + o.x) * zoom;
    const double Y = (centreY + o.y) * zoom;
    canvas.DrawImage(picture, {X - e, Y - e, 2 * e, 2 * e}, {X - r, Y - r, 2 * r, 2 * r},
                     /*smooth=*/false);
    canvas.DrawRect({X - r, Y - r, 2 * r, 2 * r}, frame);
    canvas.DrawLine({X - r, Y + r}, {X - r + 10, Y + r}, marks);
    canvas.DrawLine({X + r, Y + r}, {X + r - 10, Y + r}, marks);
    canvas.DrawLine({X - 5, Y}, {X + 5, Y}, frame);
    canvas.DrawLine({X, Y - 5}, {X, Y + 5}, frame);
  }
}

// The radii change first because both the polyline and the projection read them. The centre stays
// put, so its truncated value serves as the old centre from which the directions of the edge
// points are taken.
void EllipseOutline::Shrink(std::vector<IntPoint>& edgePoints) {
  radiusX -= 1;
  radiusY -= 1;
  BuildDensePolyline();
  ProjectPoints(edgePoints, Trunc(centreX), Trunc(centreY));
}

void EllipseOutline::Grow(std::vector<IntPoint>& edgePoints) {
  radiusX += 1;
  radiusY += 1;
  BuildDensePolyline();
  ProjectPoints(edgePoints, Trunc(centreX), Trunc(centreY));
}

// The radii are unchanged, so shifting the edge points by the same pixel as the centre keeps their
// places relative to the ellipse and no projection is needed.
void EllipseOutline::MoveDown(std::vector<IntPoint>& edgePoints) {
  centreY += 1;
  for (IntPoint& p : edgePoints)
    p.y += 1;
  BuildDensePolyline();
}

void EllipseOutline::MoveUp(std::vector<IntPoint>& edgePoints) {
  centreY -= 1;
  for (IntPoint& p : edgePoints)
    p.y -= 1;
  BuildDensePolyline();
}

void EllipseOutline::MoveLeft(std::vector<IntPoint>& edgePoints) {
  centreX -= 1;
  for (IntPoint& p : edgePoints)
    p.x -= 1;
  BuildDensePolyline();
}

void EllipseOutline::MoveRight(std::vector<IntPoint>& edgePoints) {
  centreX += 1;
  for (IntPoint& p : edgePoints)
    p.x += 1;
  BuildDensePolyline();
}

std::unique_ptr<OutlineShape> EllipseOutline::Clone() const {
  return std::make_unique<EllipseOutline>(*this);
}

void EllipseOutline::BuildPolyline() {
  polyline.clear();
  polyline.reserve(kPolylinePoints);
  // Angles are computed from i rather than accumulated, so rounding does not build up. The last
  // one, 499 steps, stops one step short of a full turn.
  for (int i = 0; i < kPolylinePoints; ++i) {
    polyline.push_back(PointAtAngle(i * kPolylineStep, centreX, centreY, radiusX, radiusY));
  }
}

void EllipseOutline::BuildDensePolyline() {
  polyline.clear();
  polyline.reserve(1000);
  for (double a = 0; a <= kDenseEnd; a += kDenseStep) {
    polyline.push_back(PointAtAngle(a, centreX, centreY, radiusX, radiusY));
  }
}

// Only the ellipse itself is scaled; the pixel steps and marker points keep their values.
void EllipseOutline::Scale(double factor) {
  centreX *= factor;
  centreY *= factor;
  radiusX *= factor;
  radiusY *= factor;
  BuildPolyline();
}

void EllipseOutline::ProjectPoints(std::vector<IntPoint>& edgePoints, int oldCentreX,
                                   int oldCentreY) const {
  for (IntPoint& p : edgePoints) {
    // The conversion to double comes before the subtraction, so distant coordinates cannot
    // overflow int. A point exactly on the old centre has angle 0 and lands at the right end of
    // the ellipse.
    const double a =
        std::atan2(static_cast<double>(p.y) - oldCentreY, static_cast<double>(p.x) - oldCentreX);
    p = PointAtAngle(a, centreX, centreY, radiusX, radiusY);
  }
}

double EllipseOutline::FitToPoints(const std::vector<IntPoint>& edgePoints, int* searchMoves) {
  if (searchMoves) *searchMoves = 0;
  if (edgePoints.empty()) return 0;

  std::vector<PixelCentre> points;
  points.reserve(edgePoints.size());
  double sumX = 0, sumY = 0;
  for (const IntPoint& p : edgePoints) {
    points.push_back({p.x + 0.5, p.y + 0.5});
    sumX += p.x + 0.5;
    sumY += p.y + 0.5;
  }
  double cx = sumX / static_cast<double>(points.size());
  double cy = sumY / static_cast<double>(points.size());

  // Pattern search on the centre: the 3 × 3 neighbourhood of ±0.25 pixel, x offset outer,
  // y offset inner; only a strictly better candidate moves the centre, the first of equal
  // ones wins.
  static constexpr double kOffsets[] = {-kSearchStep, 0, kSearchStep};
  // If this first fit is singular its residual is NaN; no trial compares as smaller, so the search
  // ends with 0 moves.
  AxisFit current = FitAxes(points, cx, cy);
  int moves = 0;
  while (moves < kMaxSearchMoves) {
    double bestX = cx, bestY = cy;
    AxisFit best = current;
    for (double dx : kOffsets) {
      for (double dy : kOffsets) {
        const AxisFit trial = FitAxes(points, cx + dx, cy + dy);
        if (trial.residual < best.residual) {
          best = trial;
          bestX = cx + dx;
          bestY = cy + dy;
        }
      }
    }
    // No neighbour was better, so the centre is a local minimum on the quarter-pixel grid that
    // starts at the centroid.
    if (bestX == cx && bestY == cy) break;
    cx = bestX;
    cy = bestY;
    // Keeping the winning fit saves recomputing it and keeps the coefficients matched to the
    // centre.
    current = best;
    ++moves;
  }
  if (searchMoves) *searchMoves = moves;

  centreX = cx;
  centreY = cy;
  // The comparison also fails for NaN, so a singular fit gets the fallback radius instead of a NaN
  // one.
  radiusX = current.a > 0 ? 1 / std::sqrt(current.a) : kDegenerateRadius;
  radiusY = current.b > 0 ? 1 / std::sqrt(current.b) : kDegenerateRadius;
  BuildPolyline();
  return std::sqrt(current.residual);
}

EllipseOutline FitToGrid(std::span<const double> values, int width, int height) {
  // The product is formed in size_t, since two large int dimensions could overflow before the
  // comparison.
  if (width <= 0 || height <= 0 ||
      values.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return EllipseOutline();
  }
  auto at = [&](int j, int i) {
    return values[static_cast<std::size_t>(i) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(j)];
  };
  // Column n itself is read by neither scan: with width 10 the left scan covers 0 to 4 and the
  // right scan 9 down to 6.
  const int n = width / 2;
  std::vector<IntPoint> points;
  for (int i = 0; i < height; ++i) {
    int left = -1;
    for (int j = 0; j < n; ++j) {
      if (at(j, i) != 0) {
        left = j;
        break;
      }
    }
    if (left >= 0) points.push_back({left, i});
    for (int j = width - 1; j > n; --j) {
      if (at(j, i) != 0) {
        points.push_back({j, i});
        break;
      }
    }
    // The left boundary point enters the fit a second time.
    if (left >= 0) points.push_back({left, i});
  }
  // Fewer points leave the fit's normal equations singular: no outline.
  if (points.size() < 5) return EllipseOutline();
  EllipseOutline outline;
  outline.FitToPoints(points);
  return outline;
}

}  // namespace qm::image
