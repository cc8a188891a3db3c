// A named set of 42 Zernike coefficients with the outline it was measured with, and the
// operations that transform a coefficient array as a whole (rotation, flips, change of
// wavelength, the demonstration surface).
#pragma once

#include <string>

#include "optics/zernike_basis.h"

namespace qm::optics {

//! An axis-aligned ellipse as plain numbers: centre (cx, cy) and radii (rx, ry), all in
//! image pixels (origin top-left, rows downward). Zero (or negative) radii mean "no
//! outline". The outline and obstruction shapes of the image module convert to and from
//! this record; optics itself only stores it.
struct OutlineRecord {
  double cx = 0;  // centre column, pixels
  double cy = 0;  // centre row, pixels
  double rx = 0;  // horizontal radius, pixels
  double ry = 0;  // vertical radius, pixels

  //! True when there is no outline (a radius is not positive).
  bool IsEmpty() const { return !(rx > 0) || !(ry > 0); }
  friend bool operator==(const OutlineRecord&, const OutlineRecord&) = default;
};

//! One named coefficient set. Sets read from files are named by the file's full path.
struct ZernikeSet {
  std::string name;
  ZernikeCoefficients coefficients{};  // waves of the test wavelength, term order
  OutlineRecord outline;               // mirror outline the set refers to; empty if unknown
  OutlineRecord obstruction;           // central obstruction; empty when there is none

  friend bool operator==(const ZernikeSet&, const ZernikeSet&) = default;
};

//! Degrees to radians as the rotation of coefficient sets has always converted them.
inline constexpr double kZernikeRotationDegreesToRadians = 0.017453291666666666;

//! Turns the wavefront described by `c` by `angleDeg` degrees; a negative angle turns it
//! clockwise as seen in the picture. Each (cos, sin) pair of azimuthal order m becomes
//! a' = a cos(mt) + b sin(mt), b' = b cos(mt) - a sin(mt) with t = -angle * 0.0174532916...
//! Term 38, whose sine partner is not in the set, is scaled by cos(5t): it keeps the part
//! of the turned pentafoil that the set can still describe. Symmetric terms are unchanged.
ZernikeCoefficients RotateZernikes(const ZernikeCoefficients& c, double angleDeg);

enum class FlipAxis {
  kHorizontal,  //!< mirror left-right (x -> -x)
  kVertical,    //!< mirror top-bottom (y -> -y)
};

//! Mirrors the wavefront. Horizontal: the cos member of each odd-m pair and the sin member
//! of each even-m pair change sign, and so does term 38. Vertical: every sin member changes
//! sign; cos members, term 38 included, stay.
ZernikeCoefficients FlipZernikes(const ZernikeCoefficients& c, FlipAxis axis);

//! Rescales coefficients given in waves of `currentWavelengthNm` to waves of
//! `newWavelengthNm` (each is multiplied by current / new). Returns false and leaves `c`
//! unchanged when either wavelength is not a positive finite number.
bool NormalizeZernikes(ZernikeCoefficients& c, double currentWavelengthNm, double newWavelengthNm);

//! The surface shown at start-up: term 1 = 30, term 2 = 30, term 3 = 3.5,
//! term 8 = 1.1 * nullZ8 + 0.00001, all others 0. `nullZ8` is the artificial null K * S of
//! the mirror configuration, in waves.
ZernikeCoefficients DemonstrationCoefficients(double nullZ8);

}  // namespace qm::optics
