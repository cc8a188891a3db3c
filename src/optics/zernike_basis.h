// The 42-term Zernike basis over the unit disk.
//
// Terms 0..35 follow the Fringe ("Wyant") ordering; 36 and 37 are the hexafoil pair, 38 is
// the secondary pentafoil cosine term (its sine partner is not part of the set), and 39..41
// are the 12th-, 14th- and 16th-order spherical terms. Coefficients are peak (unnormalised)
// values: a coefficient c of term j adds c * Zj(x, y) to the wavefront, in waves.
//
// Pupil coordinates are normalised so that the mirror edge is the unit circle, x to the
// right and y upward. An image pixel (column c, row r, rows counted downward, pixel centres
// at +0.5) of an outline with centre (cx, cy) and radii (rx, ry) is at
// x = (c + 0.5 - cx) / rx, y = -(r + 0.5 - cy) / ry.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qm::optics {

//! Number of terms in the basis; every coefficient array has this many entries.
inline constexpr int kZernikeTermCount = 42;

//! 42 coefficients in term order, in waves of the test wavelength.
using ZernikeCoefficients = std::array<double, kZernikeTermCount>;

//! Value of term j at the pupil point (x, y). Returns 0 for j outside 0..41.
double ZernikeTerm(int j, double x, double y);

//! All 42 term values at (x, y), in term order. Uses the same polynomials as ZernikeTerm
//! (bit for bit) and computes r^2 once; meant for fits that need every term per point.
void EvaluateZernikeTerms(double x, double y, ZernikeCoefficients& values);

//! Divisor of term j: the mean square of Zj over the unit disk is 1 / divisor, so the RMS
//! contribution of a coefficient c is |c| / sqrt(divisor). It is n + 1 for rotationally
//! symmetric terms and 2 (n + 1) for the others (n = radial order). Returns 0 for j
//! outside 0..41.
int ZernikeRmsDivisor(int j);

//! Radial order n and azimuthal order m of term j (both 0 for j outside 0..41).
int ZernikeRadialOrder(int j);
int ZernikeAzimuthalOrder(int j);

//! Name of term j as the "Zernike Terms" dialog lists it ("Piston", "X Tilt", ...,
//! "25", ..., "4th Spherical", ..., "7th Spherical"). Empty for j outside 0..41.
std::string_view ZernikeTermName(int j);

//! Name of term j as reports, the summary panel and the statistics file print it: the
//! dialog name for 0..24, the decimal index for 25 and above ("25", ..., "41"). Empty for
//! negative j.
std::string ZernikeReportName(int j);

}  // namespace qm::optics
