#include "image/ellipse_span.h"

#include <algorithm>
#include <cmath>

namespace qm::image {

PixelSpan InsideSpan(const EllipseOutline& e, int y, int margin, int width) {
  if (width <= 0) return {};
  const double rx = e.radiusX - margin;
  const double ry = e.radiusY - margin;
  if (!(rx > 0) || !(ry > 0)) return {};
  const double v = (y - e.centreY + e.pixelStepY / 2) / ry;
  if (!(v * v < 1)) return {};
  // The analytic ends, then settled with the exact test so rounding cannot differ.
  const double half = rx * std::sqrt(1 - v * v);
  const double mid = e.centreX - e.pixelStepX / 2;
  double lo = std::ceil(mid - half), hi = std::floor(mid + half);
  lo = std::clamp(lo, 0.0, static_cast<double>(width - 1));
  hi = std::clamp(hi, 0.0, static_cast<double>(width - 1));
  int x0 = static_cast<int>(lo), x1 = static_cast<int>(hi);
  auto inside = [&](int x) { return e.IsInside(x, y, margin); };
  if (!inside(x0)) {
    // The estimate may be one pixel off either way; search a little around it.
    while (x0 <= x1 && !inside(x0))
      ++x0;
    if (x0 > x1) {
      // The run, if any, is a single pixel next to the estimate.
      for (int x : {static_cast<int>(lo) - 1, static_cast<int>(hi) + 1}) {
        if (x >= 0 && x < width && inside(x)) return {x, x + 1};
      }
      return {};
    }
  }
  while (x0 > 0 && inside(x0 - 1))
    --x0;
  while (x1 >= x0 && !inside(x1))
    --x1;
  while (x1 + 1 < width && inside(x1 + 1))
    ++x1;
  return {x0, x1 + 1};
}

}  // namespace qm::image
