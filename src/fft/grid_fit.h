// Least-squares Zernike fit of a wavefront grid and the removal of fitted terms.
//
// Pupil coordinates of grid pixel (x, y) for an outline with centre (cx, cy) and radii
// (rx, ry): u = (x + 0.5 - cx) / rx, w = -(y + 0.5 - cy) / ry (y up in the pupil, rows
// down in the grid). A pixel takes part when it is inside the outline, outside the
// obstruction and its value is not 0.0.
#pragma once

#include <vector>

#include "fft/wavefront_grid.h"
#include "optics/progress.h"
#include "optics/zernike_basis.h"
#include "optics/zernike_state.h"

namespace qm::fft {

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

//! Solves a x = b in place by Gauss-Jordan elimination with full pivoting: `a` is n x n
//! row-major and is destroyed, `b` becomes x. False (a and b undefined) when a pivot is 0.
bool SolveGaussJordan(std::vector<double>& a, std::vector<double>& b, int n);

//! What is removed from a wavefront besides its fitted terms.
struct TermRemoval {
  double artificialNullZ8 = 0;  // K * S of the configuration, 0 when the null is off
  double bathAstigWaves = 0;    // subtracted as term 4 when removeBath is set
  bool removeBath = false;
  optics::ZernikeTermFlags nullTermEnabled{};  // fitted terms to subtract
  int edgeIgnoreOutside = 0;                   // pixels: the outline shrunk by this much
  int edgeIgnoreCenter = 0;                    // pixels: the obstruction enlarged by this much
};

//! The grid minus the fitted terms first .. end-1 whose nullTermEnabled flag is set, and
//! when end > 7 minus the artificial null (term 8) and the Bath astigmatism (term 4).
//! 0.0 outside the outline shrunk by edgeIgnoreOutside, inside the obstruction enlarged by
//! edgeIgnoreCenter, and where the grid has no data.
WavefrontGrid SubtractZernikesFromGrid(const WavefrontGrid& grid,
                                       const image::EllipseOutline& outline,
                                       const image::EllipseOutline& obstruction,
                                       const optics::ZernikeCoefficients& fit, int first, int end,
                                       const TermRemoval& removal);

}  // namespace qm::fft
