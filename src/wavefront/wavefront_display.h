// What the contour, profile and 3-D displays draw for a wavefront: the grid minus its fitted
// Zernike terms and the nulls, with the edge margins applied and an optional low-pass
// filter; and the inversion of a wavefront.
//
// Grids follow the wavefront convention: values in waves of the test wavelength, 0.0 = no
// data, pixel (x, y) at index y * width + x with its centre at (x + 0.5, y + 0.5).
#pragma once

#include "optics/zernike_basis.h"
#include "wavefront/grid_fit.h"
#include "wavefront/wavefront_grid.h"

namespace qm::wavefront {

//! The low-pass filter of displayed wavefronts (the "Low Pass Filter" edit).
struct LowPassSetting {
  bool enabled = false;  // false: the edit says "off"; the residual is shown unfiltered
  //! Width of the Gaussian exp(-rho^2 / (2 sigma^2)) in units of half the spectrum: rho is
  //! 1 at the spectrum's edge (column 0 or row 0 after centring). 0 keeps the zero
  //! frequency only (the limit of a vanishing width).
  double sigma = 0.05;
  //! The image filter mode is "Remove average from image": instead of the Gaussian, only
  //! the zero-frequency element is cleared.
  bool removeAverageOnly = false;
};

//! Filters `residual` in place when `lowPass.enabled`:
//! 1. pixels outside `outline` shrunk by `edgeIgnoreOutside` or inside `obstruction`
//!    enlarged by `edgeIgnoreCenter` are taken as 0;
//! 2. the values, negated where the row and column parities differ (which centres the
//!    spectrum), are transformed forward (sign -1) as a height x width complex array;
//! 3. with removeAverageOnly the element (column width/2, row height/2) is cleared, else
//!    element (x, y) is multiplied by exp(-rho^2 / (2 sigma^2)),
//!    rho^2 = ((x - width/2) / (width/2.0))^2 + ((y - height/2) / (height/2.0))^2;
//! 4. backward transform (sign +1), the same negation, real parts / (width * height).
//! Pixels that held no data before filtering (0.0, or masked in step 1) are 0.0 afterwards,
//! so the filter never spreads values into the margins, the obstruction or holes.
//! Throws std::bad_alloc or std::runtime_error when FFTW cannot allocate or plan; the grid
//! is then unchanged.
void ApplyLowPass(WavefrontGrid& residual, const image::EllipseOutline& outline,
                  const image::EllipseOutline& obstruction, int edgeIgnoreOutside,
                  int edgeIgnoreCenter, const LowPassSetting& lowPass);

//! The displayed residual of one wavefront-list entry: SubtractZernikesFromGrid over terms
//! 0 .. 41 with `gridFit` (the entry's fit with terms 36..38 cleared, as the session keeps
//! it) and `removal`, then ApplyLowPass with the removal's edge margins. Fitting the entry
//! first (when RefitNeeded) and storing its Zernike set stay with the caller.
WavefrontGrid ComputeDisplayedWavefront(const LoadedWavefront& entry,
                                        const optics::ZernikeCoefficients& gridFit,
                                        const TermRemoval& removal, const LowPassSetting& lowPass);

//! "Invert wavefront": every value times -1. Pixels without data stay exactly 0.0 (never
//! -0.0), so inverting twice gives back the same grid bit for bit.
void InvertWavefront(WavefrontGrid& grid);

}  // namespace qm::wavefront
