#include "wavefront/wavefront_transforms.h"

#include <cmath>

#include "base/text_format.h"
#include "image/ellipse_span.h"

namespace qm::wavefront {

namespace {

// Below this distance from a whole pixel a sample position is taken as that pixel. The
// blend weight it drops is below 1e-9, so no value changes measurably, but turns by
// multiples of 90 degrees and positions that went through a round trip of rounding hit
// the pixel exactly instead of mixing in a neighbour with a weight of 1e-15.
constexpr double kWholePixelTolerance = 1e-9;

double SnapToPixel(double p) {
  // Rounded through an integer, which is much cheaper than a library rounding call; a
  // position that far out is no pixel of any grid and is left alone.
  if (!(std::abs(p) < 1e9)) return p;
  const double r = static_cast<double>(static_cast<long long>(p < 0 ? p - 0.5 : p + 0.5));
  return std::abs(p - r) < kWholePixelTolerance ? r : p;
}

// The four-corner blend with every corner filled.
double Blend(double a, double b, double c, double d, double fx, double fy) {
  return a + (b - a) * fx + (c - a) * fy + (d + a - b - c) * fx * fy;
}

image::EllipseOutline MirroredX(const image::EllipseOutline& e, int width) {
  image::EllipseOutline m = e;
  m.centreX = width - e.centreX;
  for (image::IntPoint& p : m.markerPoints)
    p.x = width - 1 - p.x;
  m.BuildPolyline();
  return m;
}

image::EllipseOutline MirroredY(const image::EllipseOutline& e, int height) {
  image::EllipseOutline m = e;
  m.centreY = height - e.centreY;
  for (image::IntPoint& p : m.markerPoints)
    p.y = height - 1 - p.y;
  m.BuildPolyline();
  return m;
}

}  // namespace

double InterpolateGrid(std::span<const double> values, int width, int height, double x, double y) {
  if (width <= 0 || height <= 0) return 0;
  if (values.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return 0;
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  if (x < 0) x = 0;
  if (x >= width) x = width - 1;
  if (y < 0) y = 0;
  if (y >= height) y = height - 1;
  const int ix = static_cast<int>(x);  // x, y >= 0 here: truncation is the floor
  const int iy = static_cast<int>(y);
  const double fx = x - ix;
  const double fy = y - iy;
  auto value = [&](int i, int j) { return values[static_cast<size_t>(j) * width + i]; };

  double a = value(ix, iy);
  if ((fx == 0 && fy == 0) || (iy >= height - 1 && ix >= width - 1)) return a;
  // In the last row or column only one direction has a neighbour: blend along it.
  if (iy >= height - 1 || ix >= width - 1) {
    const bool lastRow = iy >= height - 1;
    const double next = lastRow ? value(ix + 1, iy) : value(ix, iy + 1);
    const double f = lastRow ? fx : fy;
    if (a != 0 && next != 0) return a + (next - a) * f;
    return a != 0 ? a : next;
  }
  double b = value(ix + 1, iy);
  double c = value(ix, iy + 1);
  double d = value(ix + 1, iy + 1);

  const int present = (a != 0 ? 8 : 0) | (b != 0 ? 4 : 0) | (c != 0 ? 2 : 0) | (d != 0 ? 1 : 0);
  switch (present) {
    case 0b1111:  // a b c d
      break;
    // One corner missing: the plane through the other three.
    case 0b1110:  // a b c -
      d = b + c - a;
      break;
    case 0b1101:  // a b - d
      c = a + d - b;
      break;
    case 0b1011:  // a - c d
      b = a + d - c;
      break;
    case 0b0111:  // - b c d
      a = b + c - d;
      break;
    // A whole row or column missing: copy the present one across.
    case 0b1100:  // a b - -
      c = a;
      d = b;
      break;
    case 0b0011:  // - - c d
      a = c;
      b = d;
      break;
    case 0b1010:  // a - c -
      b = a;
      d = c;
      break;
    case 0b0101:  // - b - d
      a = b;
      c = d;
      break;
    // Two missing on a diagonal: each takes its present neighbour of the same row.
    case 0b1001:  // a - - d
      b = a;
      c = d;
      break;
    case 0b0110:  // - b c -
      a = b;
      d = c;
      break;
    // One corner or none: nothing to blend.
    case 0b1000:
      return a;
    case 0b0100:
      return b;
    case 0b0010:
      return c;
    case 0b0001:
      return d;
    default:  // none present
      return 0;
  }
  return Blend(a, b, c, d, fx, fy);
}

WavefrontGrid RotateGrid(const WavefrontGrid& grid, const image::EllipseOutline& outline,
                         image::EllipseOutline& obstruction, double angleRadians) {
  const int w = grid.width;
  const int h = grid.height;
  WavefrontGrid out(w > 0 ? w : 0, h > 0 ? h : 0);
  const double cx = outline.centreX;
  const double cy = outline.centreY;
  const double c = std::cos(angleRadians);
  const double s = std::sin(angleRadians);

  // The obstruction follows the map: the content turns by -angle when the source is sampled
  // at +angle. The source keeps its own obstruction for the test of the sample point.
  const image::EllipseOutline sourceObstruction = obstruction;
  if (obstruction.radiusX != 0) {
    const double ox = obstruction.centreX - cx;
    const double oy = obstruction.centreY - cy;
    const double cm = std::cos(-angleRadians);
    const double sm = std::sin(-angleRadians);
    obstruction.centreX = cx + cm * ox - sm * oy;
    obstruction.centreY = cy + cm * oy + sm * ox;
    for (image::IntPoint& p : obstruction.markerPoints) {
      const double px = p.x + 0.5 - cx;
      const double py = p.y + 0.5 - cy;
      p.x = static_cast<int>(std::floor(cx + cm * px - sm * py));
      p.y = static_cast<int>(std::floor(cy + cm * py + sm * px));
    }
    obstruction.BuildPolyline();
  }
  if (w <= 0 || h <= 0) return out;

  const std::span<const double> source(grid.values);
  for (int y = 0; y < h; ++y) {
    const image::PixelSpan run = image::InsideSpan(outline, y, 0, w);
    if (run.empty()) continue;
    const image::PixelSpan hole = image::InsideSpan(obstruction, y, 0, w);
    const double dy = y + 0.5 - cy;
    double* row = out.values.data() + static_cast<size_t>(y) * w;
    for (int x = run.begin; x < run.end; ++x) {
      if (hole.contains(x)) continue;
      const double dx = x + 0.5 - cx;
      // Index position of the source point: its ellipse position less half a pixel.
      const double su = SnapToPixel(cx + c * dx - s * dy - 0.5);
      const double sv = SnapToPixel(cy + s * dx + c * dy - 0.5);
      if (!outline.IsInside(su, sv, 0) || sourceObstruction.IsInside(su, sv, 0)) continue;
      row[x] = InterpolateGrid(source, w, h, su, sv);
    }
  }
  return out;
}

LoadedWavefront FlipHorizontal(const LoadedWavefront& source) {
  const WavefrontGrid& g = source.grid;
  LoadedWavefront r;
  r.name = CFormat(kFlippedLrNameFormat, source.name.c_str());
  r.outline = MirroredX(source.outline, g.width);
  r.obstruction = MirroredX(source.obstruction, g.width);
  r.grid = WavefrontGrid(g.width, g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      r.grid.at(g.width - 1 - x, y) = g.at(x, y);
  return r;
}

LoadedWavefront FlipVertical(const LoadedWavefront& source) {
  const WavefrontGrid& g = source.grid;
  LoadedWavefront r;
  r.name = CFormat(kFlippedVerticalNameFormat, source.name.c_str());
  r.outline = MirroredY(source.outline, g.height);
  r.obstruction = MirroredY(source.obstruction, g.height);
  r.grid = WavefrontGrid(g.width, g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      r.grid.at(x, g.height - 1 - y) = g.at(x, y);
  return r;
}

LoadedWavefront RotateWavefront(const LoadedWavefront& source, double angleDegrees) {
  LoadedWavefront r;
  r.name = CFormat(kRotatedNameFormat, source.name.c_str(), angleDegrees);
  r.outline = source.outline;
  r.obstruction = source.obstruction;
  r.grid = RotateGrid(source.grid, r.outline, r.obstruction,
                      angleDegrees * kWavefrontRotationDegreesToRadians);
  return r;
}

LoadedWavefront TransformWavefront(const LoadedWavefront& source, WavefrontTransform transform,
                                   double angleDegrees) {
  switch (transform) {
    case WavefrontTransform::kFlipHorizontal:
      return FlipHorizontal(source);
    case WavefrontTransform::kFlipVertical:
      return FlipVertical(source);
    case WavefrontTransform::kRotate:
      break;
  }
  return RotateWavefront(source, angleDegrees);
}

}  // namespace qm::wavefront
