#include "raster/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm::raster {

// Scanline fill by the even-odd rule: for every row of the picture, the crossings of the
// polygon's edges with the horizontal line through the row's pixel centres, sorted, pair
// up into spans; a pixel belongs to a span when its centre lies inside it.
void Canvas::FillPolygon(std::span<const CanvasPoint> vertices, Argb colour) {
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
