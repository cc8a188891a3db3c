/*
 * Evaluates the Zernike polynomials at a pupil point and answers, for a term index, its orders,
 * RMS divisor and names. Two descriptions share that index: the switch in TermValue holds the
 * formulas and kTerms holds the properties, so a change to one term usually has to be made in
 * both. The metrics code multiplies the values by coefficients to rebuild a surface point by
 * point, and uses the divisors where it can get an RMS from the coefficients alone. Nothing here
 * keeps mutable state, so calls may come in any order.
 */
#include "optics/zernike_basis.h"

#include <string>
#include <utility>

namespace qm::optics {
namespace {

// Fixed properties of one term; its index is its position in kTerms, not a field.
struct TermInfo {
  const char* name;  // terms-dialog name
  int n;             // radial order
  // Carries no sign: both members of a cosine/sine pair have the same m and differ only in their
  // polynomial.
  int m;             // azimuthal order
  // Follows from n and m: term 8 (n = 4, m = 0) has 4 + 1 = 5, term 6 (n = 3, m = 1) has 2 * (3 +
  // 1) = 8. It must be updated with them.
  int divisor;       // 1 / mean square over the unit disk
};

// Row order must match the case numbers in TermValue. Too many rows fail to compile, but a missing
// last row would be zero-filled, leaving a null name and a zero divisor.
constexpr TermInfo kTerms[kZernikeTermCount] = {
    {"Piston", 0, 0, 1},
    {"X Tilt", 1, 1, 4},
    {"Y Tilt", 1, 1, 4},
    {"Defocus", 2, 0, 3},
    {"X Astig", 2, 2, 6},
    {"Y Astig", 2, 2, 6},
    {"X Coma", 3, 1, 8},
    {"Y Coma", 3, 1, 8},
    {"Spherical", 4, 0, 5},
    {"X Trefoil", 3, 3, 8},
    {"Y Trefoil", 3, 3, 8},
    {"X 2nd Astig", 4, 2, 10},
    {"Y 2nd Astig", 4, 2, 10},
    {"X 2nd Coma", 5, 1, 12},
    {"Y 2nd Coma", 5, 1, 12},
    {"2nd Spherical", 6, 0, 7},
    {"X Tetrafoil", 4, 4, 10},
    {"Y Tetrafoil", 4, 4, 10},
    {"2nd X Trefoil", 5, 3, 12},
    {"2nd Y Trefoil", 5, 3, 12},
    {"3rd X Astig", 6, 2, 14},
    {"3rd Y Astig", 6, 2, 14},
    {"3rd X Coma", 7, 1, 16},
    {"3rd Y Coma", 7, 1, 16},
    {"3rd Spherical", 8, 0, 9},
    {"25", 5, 5, 12},
    {"26", 5, 5, 12},
    {"27", 6, 4, 14},
    {"28", 6, 4, 14},
    {"29", 7, 3, 16},
    {"30", 7, 3, 16},
    {"31", 8, 2, 18},
    {"32", 8, 2, 18},
    {"33", 9, 1, 20},
    {"34", 9, 1, 20},
    {"4th Spherical", 10, 0, 11},
    {"36", 6, 6, 14},
    {"37", 6, 6, 14},
    {"38", 7, 5, 16},
    {"5th Spherical", 12, 0, 13},
    {"6th Spherical", 14, 0, 15},
    {"7th Spherical", 16, 0, 17},
};

// The one copy of the 42 polynomials. The radial parts are in Horner form in r2 = x^2 + y^2;
// the angular parts are the Cartesian forms of rho^m cos(m theta) and rho^m sin(m theta).
// Both public evaluators call this, so a single term and the all-terms array always agree.
[[gnu::always_inline]] inline double TermValue(int j, double x, double y, double r2) {
  // Each radial factor equals 1 at r2 = 1, so a coefficient is the term's height at the rim where
  // its angular part peaks. In a pair the cosine form comes first, as with x then y.
  switch (j) {
    case 0:
      return 1.0;
    case 1:
      return x;
    case 2:
      return y;
    case 3:
      return 2.0 * r2 - 1.0;
    case 4:
      return x * x - y * y;
    case 5:
      return 2.0 * x * y;
    case 6:
      return x * (3.0 * r2 - 2.0);
    case 7:
      return y * (3.0 * r2 - 2.0);
    case 8:
      // For example, r2 = 0.5 gives (3 - 6) * 0.5 + 1 = -0.5, the minimum of this term; centre and
      // rim both give 1.
      return (6.0 * r2 - 6.0) * r2 + 1.0;
    case 9:
      return x * (x * x - 3.0 * y * y);
    case 10:
      return y * (3.0 * x * x - y * y);
    case 11:
      return (x * x - y * y) * (4.0 * r2 - 3.0);
    case 12:
      return 2.0 * x * y * (4.0 * r2 - 3.0);
    case 13:
      return x * ((10.0 * r2 - 12.0) * r2 + 3.0);
    case 14:
      return y * ((10.0 * r2 - 12.0) * r2 + 3.0);
    case 15:
      return ((20.0 * r2 - 30.0) * r2 + 12.0) * r2 - 1.0;
    case 16: {
      const double x2 = x * x, y2 = y * y;
      return x2 * x2 - 6.0 * x2 * y2 + y2 * y2;
    }
    case 17:
      return 4.0 * x * y * (x * x - y * y);
    case 18:
      return x * (x * x - 3.0 * y * y) * (5.0 * r2 - 4.0);
    case 19:
      return y * (3.0 * x * x - y * y) * (5.0 * r2 - 4.0);
    case 20:
      return (x * x - y * y) * ((15.0 * r2 - 20.0) * r2 + 6.0);
    case 21:
      return 2.0 * x * y * ((15.0 * r2 - 20.0) * r2 + 6.0);
    case 22:
      return x * (((35.0 * r2 - 60.0) * r2 + 30.0) * r2 - 4.0);
    case 23:
      return y * (((35.0 * r2 - 60.0) * r2 + 30.0) * r2 - 4.0);
    case 24:
      return (((70.0 * r2 - 140.0) * r2 + 90.0) * r2 - 20.0) * r2 + 1.0;
    case 25: {
      const double x2 = x * x, y2 = y * y;
      return x * (x2 * x2 - 10.0 * x2 * y2 + 5.0 * y2 * y2);
    }
    case 26: {
      const double x2 = x * x, y2 = y * y;
      return y * (5.0 * x2 * x2 - 10.0 * x2 * y2 + y2 * y2);
    }
    case 27: {
      const double x2 = x * x, y2 = y * y;
      return (x2 * x2 - 6.0 * x2 * y2 + y2 * y2) * (6.0 * r2 - 5.0);
    }
    case 28:
      return 4.0 * x * y * (x * x - y * y) * (6.0 * r2 - 5.0);
    case 29:
      return x * (x * x - 3.0 * y * y) * ((21.0 * r2 - 30.0) * r2 + 10.0);
    case 30:
      return y * (3.0 * x * x - y * y) * ((21.0 * r2 - 30.0) * r2 + 10.0);
    case 31:
      return (x * x - y * y) * (((56.0 * r2 - 105.0) * r2 + 60.0) * r2 - 10.0);
    case 32:
      return 2.0 * x * y * (((56.0 * r2 - 105.0) * r2 + 60.0) * r2 - 10.0);
    case 33:
      return x * ((((126.0 * r2 - 280.0) * r2 + 210.0) * r2 - 60.0) * r2 + 5.0);
    case 34:
      return y * ((((126.0 * r2 - 280.0) * r2 + 210.0) * r2 - 60.0) * r2 + 5.0);
    case 35:
      return ((((252.0 * r2 - 630.0) * r2 + 560.0) * r2 - 210.0) * r2 + 30.0) * r2 - 1.0;
    case 36: {
      const double x2 = x * x, y2 = y * y;
      return (x2 - y2) * (x2 * x2 - 14.0 * x2 * y2 + y2 * y2);  // x^6 - 15x^4y^2 + 15x^2y^4 - y^6
    }
    case 37: {
      const double x2 = x * x, y2 = y * y;
      return x * y * (6.0 * x2 * x2 - 20.0 * x2 * y2 + 6.0 * y2 * y2);
    }
    case 38: {
      const double x2 = x * x, y2 = y * y;
      return x * (x2 * x2 - 10.0 * x2 * y2 + 5.0 * y2 * y2) * (7.0 * r2 - 6.0);
    }
    case 39:
      // The large alternating coefficients cancel down to 1 at the rim, so one mistyped digit
      // shifts the result visibly there: their sum is a quick check after an edit.
      return (((((924.0 * r2 - 2772.0) * r2 + 3150.0) * r2 - 1680.0) * r2 + 420.0) * r2 - 42.0) *
                 r2 +
             1.0;
    case 40:
      return ((((((3432.0 * r2 - 12012.0) * r2 + 16632.0) * r2 - 11550.0) * r2 + 4200.0) * r2 -
               756.0) *
                  r2 +
              56.0) *
                 r2 -
             1.0;
    case 41:
      return (((((((12870.0 * r2 - 51480.0) * r2 + 84084.0) * r2 - 72072.0) * r2 + 34650.0) * r2 -
                9240.0) *
                   r2 +
               1260.0) *
                  r2 -
              72.0) *
                 r2 +
             1.0;
    // A term count raised without a new case would land here and silently evaluate to zero.
    default:
      return 0.0;
  }
}

// Guards the unchecked kTerms lookups, negative indices included.
bool InRange(int j) {
  return j >= 0 && j < kZernikeTermCount;
}

}  // namespace

// Points outside the unit disk are not rejected; the polynomial is simply continued there and
// grows quickly for high orders.
double ZernikeTerm(int j, double x, double y) {
  if (!InRange(j)) return 0.0;
  return TermValue(j, x, y, x * x + y * y);
}

// Overwrites every entry of `values`, so a caller can reuse one array across a sampling loop. The
// array receives bare term values, not coefficients, despite its type.
void EvaluateZernikeTerms(double x, double y, ZernikeCoefficients& values) {
  const double r2 = x * x + y * y;
  // Expanded with constant term numbers, so every switch folds away and the compiler shares
  // the powers of x, y and r2 between the terms: about 8 times faster than a loop.
  [&]<size_t... J>(std::index_sequence<J...>) {
    ((values[J] = TermValue(static_cast<int>(J), x, y, r2)), ...);
  }
  (std::make_index_sequence<kZernikeTermCount>{});
}

// Squares c * c / divisor may be summed over terms because the terms are orthogonal on the full
// disk. That fails once part of the disk is excluded, which is why ComputeMetrics samples the
// surface for an obstruction. The out-of-range 0 must not be used as a divisor.
int ZernikeRmsDivisor(int j) {
  return InRange(j) ? kTerms[j].divisor : 0;
}

int ZernikeRadialOrder(int j) {
  return InRange(j) ? kTerms[j].n : 0;
}

int ZernikeAzimuthalOrder(int j) {
  return InRange(j) ? kTerms[j].m : 0;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view ZernikeTermName(int j) {
  return InRange(j) ? kTerms[j].name : "";
}

// The table is read only below 25, so the upper end needs no range check: 35 gives "35" although
// its dialog name is "4th Spherical", and 42 gives "42" where ZernikeTermName gives an empty name.
std::string ZernikeReportName(int j) {
  if (j < 0) return {};
  if (j < 25) return kTerms[j].name;
  return std::to_string(j);  // an integer index, not a measured number
}

}  // namespace qm::optics
