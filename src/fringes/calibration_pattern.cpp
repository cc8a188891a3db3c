#include "fringes/calibration_pattern.h"

#include <cmath>

namespace qm::fringes {

double CalibrationPattern::HeightAt(double x, double y) const {
  const double halfPv = 0.5 * pvWaves;
  if (kind == CalibrationPatternKind::kStar) return halfPv * std::cos(10.0 * std::atan2(y, x));
  // The rings take twice the radius as their angle: cos(10 * 2 rho).
  return halfPv * std::cos(10.0 * 2.0 * std::sqrt(x * x + y * y));
}

}  // namespace qm::fringes
