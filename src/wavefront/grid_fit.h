// Least-squares Zernike fit of a wavefront grid and the removal of fitted terms.
//
// Pupil coordinates of grid pixel (x, y) for an outline with centre (cx, cy) and radii
// (rx, ry): u = (x + 0.5 - cx) / rx, w = -(y + 0.5 - cy) / ry (y up in the pupil, rows
// down in the grid). A pixel takes part when it is inside the outline, outside the
// obstruction and its value is not 0.0.
#pragma once

#include <vector>

#include "base/progress.h"
#include "optics/zernike_basis.h"
#include "optics/zernike_state.h"
#include "wavefront/wavefront_grid.h"

namespace qm::wavefront {

//! The fit's sampling step along both axes: 2 when width / 2 <= 100, else the smallest
//! s > 2 with width / s <= 100 (integer division), so at most about 100 x 100 samples.
int FitSamplingStep(int width);

enum class FitStatus {
  kOk,
  kSingular,  //!< no usable samples, or too few to separate the terms
};

//! Fits the 42 terms to `grid` over the pixels inside `outline` and outside `obstruction`
//! (margin 0), sampled with FitSamplingStep. Progress: range = height, one step per
//! sampled row. On kSingular `coefficients` is left as it was.
FitStatus FitZernikesToGrid(const WavefrontGrid& grid, const image::EllipseOutline& outline,
                            const image::EllipseOutline& obstruction,
                            optics::ZernikeCoefficients& coefficients, ProgressSink& progress);

//! Solves a x = b in place by Gauss-Jordan elimination with full pivoting (the largest
//! remaining element in absolute value is the pivot): `a` is n x n row-major and is
//! destroyed, `b` becomes x. False (a and b undefined) when the matrix or b holds a value
//! that is not finite, or when the largest remaining element is 0 or below 1e-13 times the
//! largest element of `a` (a singular system: rounding noise would be taken as a pivot).
//! Eliminated columns are moved out of the working range, so a step costs n x (columns
//! left) and the whole solve about n^3 / 2 multiply-adds.
bool SolveGaussJordan(std::vector<double>& a, std::vector<double>& b, int n);

//! The normal equations of a linear least-squares fit, G c = r with G = sum b b^T and
//! r = sum v b over the samples (b = the basis values at a sample, v its value), accumulated
//! in blocks of samples by a cache-blocked rank update so that a fit of many terms (the
//! 961 of the order-30 smoothing) is not limited by memory traffic.
class NormalEquations {
 public:
  //! Samples gathered before they are added to the matrix in one block update.
  static constexpr int kBlockSamples = 128;

  explicit NormalEquations(int terms);

  int Terms() const { return n_; }
  //! Number of samples added (a sample of count k counts k times).
  long long Samples() const { return samples_; }
  //! Adds `count` samples taken at one point: `basis` holds the Terms() basis values there
  //! and `valueSum` the sum of the samples' values.
  void Add(const double* basis, double valueSum, int count = 1);
  //! Solves the equations by SolveGaussJordan; `coefficients` receives Terms() values. False
  //! (coefficients untouched) when there is no sample or the system is singular.
  bool Solve(std::vector<double>& coefficients);

 private:
  void Flush();

  int n_ = 0;
  int padded_ = 0;              // n_ rounded up to whole panels of 8 terms
  std::vector<double> gram_;    // padded_ x padded_, lower triangle valid
  std::vector<double> rhs_;     // n_
  std::vector<double> panels_;  // panel p, sample k, lane t at (p * kBlockSamples + k) * 8 + t
  int pending_ = 0;             // samples in panels_
  long long samples_ = 0;
};

//! A linear combination of the 42 Zernike terms rewritten as a polynomial in the pupil
//! coordinates, sum of p[a][b] u^a w^b (degree at most 16). Evaluating it along a grid row
//! needs one Horner pass in u per pixel instead of the 42 terms.
class PupilPolynomial {
 public:
  //! Highest power of u or w that any of the 42 terms has.
  static constexpr int kMaxDegree = 16;

  //! The polynomial of sum_k coefficients[k] * Zk(u, w).
  explicit PupilPolynomial(const optics::ZernikeCoefficients& coefficients);

  //! Total degree of the highest non-zero monomial; -1 for the zero polynomial.
  int Degree() const { return degree_; }
  //! Coefficients q[0..Degree()] of the polynomial in u on the row w: sum q[a] u^a.
  void RowCoefficients(double w, double* q) const;
  //! The value at (u, w).
  double Evaluate(double u, double w) const;

 private:
  double p_[kMaxDegree + 1][kMaxDegree + 1] = {};  // p_[a][b]: coefficient of u^a w^b
  int degree_ = -1;
};

//! What is removed from a wavefront besides its fitted terms.
struct TermRemoval {
  double artificialNullZ8 = 0;  // K * S of the configuration, 0 when the null is off
  double bathAstigWaves = 0;    // subtracted as term 4 when removeBath is set
  bool removeBath = false;
  optics::ZernikeTermFlags nullTermEnabled{};  // fitted terms to subtract
  int edgeIgnoreOutside = 0;                   // pixels: the outline shrunk by this much
  int edgeIgnoreCenter = 0;                    // pixels: the obstruction enlarged by this much
};

//! What SubtractZernikesFromGrid takes off, as coefficients: the fitted terms first ..
//! end-1 whose nullTermEnabled flag is set, and when end > 7 the artificial null added to
//! term 8 and (removeBath) the Bath astigmatism to term 4.
optics::ZernikeCoefficients RemovedTerms(const optics::ZernikeCoefficients& fit, int first, int end,
                                         const TermRemoval& removal);

//! The grid minus the fitted terms first .. end-1 whose nullTermEnabled flag is set, and
//! when end > 7 minus the artificial null (term 8) and the Bath astigmatism (term 4).
//! 0.0 outside the outline shrunk by edgeIgnoreOutside, inside the obstruction enlarged by
//! edgeIgnoreCenter, and where the grid has no data. The removed terms are evaluated as one
//! PupilPolynomial; the result agrees with term-by-term evaluation to rounding.
WavefrontGrid SubtractZernikesFromGrid(const WavefrontGrid& grid,
                                       const image::EllipseOutline& outline,
                                       const image::EllipseOutline& obstruction,
                                       const optics::ZernikeCoefficients& fit, int first, int end,
                                       const TermRemoval& removal);

}  // namespace qm::wavefront
