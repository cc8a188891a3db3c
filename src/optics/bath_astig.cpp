/*
 * Evaluates the Bath astigmatism formula, returning zero when the denominator is zero.
 */
#include "optics/bath_astig.h"

namespace qm::optics {

double BathAstigmatismMm(double d, double s, double r) {
  const double denominator = 32.0 * r * r * r;
  return denominator != 0.0 ? d * d * s * s / denominator : 0.0;
}

}  // namespace qm::optics
