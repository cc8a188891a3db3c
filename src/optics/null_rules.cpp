/*
 * Applies the set-up corrections along two routes: subtracted from grid cells point by point, or
 * folded once into the model's coefficients. Switches are resolved when the rules are built, so
 * later code just uses the amounts.
 */
#include "optics/null_rules.h"

#include <algorithm>

namespace qm::optics {

NullRules NullRules::From(const MirrorConfig& mirror, const BathAstigSetting& bath) {
  NullRules rules;
  rules.artificialNullZ8 = mirror.ArtificialNullZ8();
  rules.bathAstigZ4 = bath.removeFromAnalysis ? bath.astigWaves : 0.0;
  return rules;
}

double NullRules::GridCellAmount(double x, double y, const ZernikeCoefficients& fit,
                                 const ZernikeTermFlags& nullTermEnabled, int first,
                                 int end) const {
  ZernikeCoefficients z;
  EvaluateZernikeTerms(x, y, z);
  double amount = 0;
  // Depends on the end of the range alone, so a late start does not suppress the corrections. They
  // add to any fitted share of terms 4 and 8 from the loop.
  if (end > 7) amount += artificialNullZ8 * z[8] + bathAstigZ4 * z[4];
  const int lo = std::max(first, 0);
  const int hi = std::min(end, kZernikeTermCount);
  for (int k = lo; k < hi; ++k) {
    if (nullTermEnabled[k]) amount += fit[k] * z[k];
  }
  return amount;
}

double NullRules::NulledCellValue(double value, double x, double y, const ZernikeCoefficients& fit,
                                  const ZernikeTermFlags& nullTermEnabled, int first,
                                  int end) const {
  if (value == 0.0) return 0.0;
  return value - GridCellAmount(x, y, fit, nullTermEnabled, first, end);
}

ZernikeSurface::ZernikeSurface(const ZernikeCoefficients& live,
                               const ZernikeTermFlags& surfaceTermEnabled, const NullRules& nulls) {
  for (int j = 0; j < kZernikeTermCount; ++j) {
    if (!surfaceTermEnabled[j]) {
      // Skipping the subtractions matters here: a disabled term 8 with a null of -0.8 would
      // otherwise contribute +0.8.
      effective_[j] = 0.0;
      continue;
    }
    double c = live[j];
    if (j == 4) c -= nulls.bathAstigZ4;
    if (j == 8) c -= nulls.artificialNullZ8;
    effective_[j] = c;
  }
}

double ZernikeSurface::EvaluateSurface(double x, double y, int termCount) const {
  // A count of zero or less sums nothing and gives height 0.
  const int n = std::clamp(termCount, 0, kZernikeTermCount);
  ZernikeCoefficients z;
  EvaluateZernikeTerms(x, y, z);
  double sum = 0;
  for (int j = 0; j < n; ++j)
    sum += effective_[j] * z[j];
  return sum;
}

}  // namespace qm::optics
