#include "display/surface_colour.h"

#include <algorithm>
#include <cmath>

#include "display/colour_table.h"

namespace qm::display {
namespace {

double Clamp01(double x) {
  return std::min(std::max(x, 0.0), 1.0);
}

}  // namespace

SurfaceRgb SurfaceColour(double height, const SurfaceColourScale& scale) {
  if (height <= scale.colourFloor + 0.001) return kSurfaceFloorGrey;

  double t = (height - scale.colourFloor) / scale.colourSpan();
  // A zero span gives +infinity (the top); a NaN height or scale would otherwise index the
  // table with an undefined value, so it takes the bottom.
  if (std::isnan(t)) t = 0;
  t = Clamp01(t);

  if (scale.greyShading) return kSurfaceLightGrey;

  const double limit = scale.waveLimit * scale.surfaceScale;
  if (scale.polygonMode == PolygonMode::kSolid) {
    if (scale.greyLimit && height >= -limit && height <= limit) return kSurfaceLightGrey;
    const raster::Argb c = ColourTable()[static_cast<std::size_t>(300.0 * t)];
    constexpr double kByte = 1.0 / 255.0;
    return {raster::RedOf(c) * kByte, raster::GreenOf(c) * kByte, raster::BlueOf(c) * kByte};
  }

  if (scale.greyLimit && height >= -limit / 2 && height <= limit / 2) return kSurfaceLightGrey;
  const double a = t * 5.666666666666667;  // 17/3 t
  return {
      std::max(0.0, std::min(Clamp01(a - 8.0 / 3.0), 4.75 - 4.25 * t)),
      std::max(0.0, std::min(Clamp01(a - 2.0 / 3.0), 3.75 - 4.25 * t)),
      std::max(0.0, std::min(Clamp01(4.25 * t + 0.5), 8.0 / 3.0 - a)),
  };
}

}  // namespace qm::display
