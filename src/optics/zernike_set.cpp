/*
 * Transforms whole coefficient arrays: a rotation mixes the two members of each pair in kPairs, a
 * flip negates one of them, and a wavelength change scales all terms. Rotation and flips start
 * from a copy of the input, so terms missing from the table, apart from 38, pass through
 * unchanged. NormalizeZernikes alone works in place.
 */
#include "optics/zernike_set.h"

#include <cmath>

namespace qm::optics {
namespace {

// The (cos, sin) pairs of the basis with their azimuthal order. Term 38 has no partner.
struct TermPair {
  int cosTerm;
  int sinTerm;
  int m;
};

constexpr TermPair kPairs[] = {
    {1, 2, 1},   {4, 5, 2},   {6, 7, 1},   {9, 10, 3},  {11, 12, 2}, {13, 14, 1},
    {16, 17, 4}, {18, 19, 3}, {20, 21, 2}, {22, 23, 1}, {25, 26, 5}, {27, 28, 4},
    {29, 30, 3}, {31, 32, 2}, {33, 34, 1}, {36, 37, 6},
};

constexpr int kUnpairedPentafoil = 38;  // cos member, m = 5

}  // namespace

ZernikeCoefficients RotateZernikes(const ZernikeCoefficients& c, double angleDeg) {
  const double t = -angleDeg * kZernikeRotationDegreesToRadians;
  ZernikeCoefficients out = c;
  for (const TermPair& p : kPairs) {
    // Both old values are needed for both results, so they are read from c, not out. With term 1 =
    // 1 and 90 degrees, sm is about -1 and the 1 moves to term 2.
    const double a = c[p.cosTerm];
    const double b = c[p.sinTerm];
    const double cm = std::cos(p.m * t);
    const double sm = std::sin(p.m * t);
    out[p.cosTerm] = a * cm + b * sm;
    out[p.sinTerm] = b * cm - a * sm;
  }
  out[kUnpairedPentafoil] = c[kUnpairedPentafoil] * std::cos(5 * t);
  return out;
}

ZernikeCoefficients FlipZernikes(const ZernikeCoefficients& c, FlipAxis axis) {
  ZernikeCoefficients out = c;
  for (const TermPair& p : kPairs) {
    if (axis == FlipAxis::kVertical) {
      out[p.sinTerm] = -c[p.sinTerm];
    } else if (p.m % 2 == 1) {
      // Mirroring x turns cos(m*theta) into (-1)^m cos(m*theta), so odd m negates the cos member
      // and even m the sin member.
      out[p.cosTerm] = -c[p.cosTerm];
    } else {
      out[p.sinTerm] = -c[p.sinTerm];
    }
  }
  if (axis == FlipAxis::kHorizontal) out[kUnpairedPentafoil] = -c[kUnpairedPentafoil];
  return out;
}

bool NormalizeZernikes(ZernikeCoefficients& c, double currentWavelengthNm, double newWavelengthNm) {
  const auto usable = [](double w) { return std::isfinite(w) && w > 0; };
  if (!usable(currentWavelengthNm) || !usable(newWavelengthNm)) return false;
  const double factor = currentWavelengthNm / newWavelengthNm;
  for (double& v : c)
    v *= factor;
  return true;
}

ZernikeCoefficients DemonstrationCoefficients(double nullZ8) {
  ZernikeCoefficients c{};
  c[1] = 30;
  c[2] = 30;
  c[3] = 3.5;
  c[8] = 1.1 * nullZ8 + 0.00001;
  return c;
}

}  // namespace qm::optics
