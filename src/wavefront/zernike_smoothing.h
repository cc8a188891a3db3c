// "Zernike Smoothing": a wavefront replaced by a Zernike synthesis of chosen order, which
// keeps its low-order figure and drops the fine structure (noise, print-through, unwrap
// debris).
//
// Order 6 reuses the 42-term fit of the session. Orders 10 to 30 fit a polar basis of
// (n + 1)^2 terms on a 320 x 320 grid: for order k = 0 .. n and, within it, m = k, k-1, ..,
// 1 the pair R cos(m theta), R sin(m theta), then m = 0 giving R, where R = R(k, m) is the
// unnormalised Zernike radial polynomial of degree 2k - m and azimuthal order m:
// R(k, k) = rho^k, R(k, m) = ((2k - m) rho R(k, m + 1) - k R(k - 1, m)) / (k - m).
// Grid point (row i, column j) is at p = 2j/319 - 1, q = 2i/319 - 1 (q grows with the row).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/progress.h"
#include "optics/zernike_basis.h"
#include "optics/zernike_state.h"
#include "wavefront/grid_fit.h"
#include "wavefront/wavefront_grid.h"

namespace qm::wavefront {

//! The orders a smoothing can have: 6 (the session's 42-term fit) and the polar bases.
inline constexpr std::array<int, 6> kSmoothingOrders = {6, 10, 18, 22, 23, 30};

//! Side of the square grid the polar basis is fitted and synthesised on.
inline constexpr int kSmoothingGridSide = 320;

//! Number of polar basis terms of order n: (n + 1)^2.
inline constexpr int PolarBasisTermCount(int order) {
  return (order + 1) * (order + 1);
}

//! The (order + 1)^2 polar basis values at (p, q), in the order of the file comment, into
//! `out` (at least PolarBasisTermCount(order) elements). theta = atan2(q, p), 0 at the
//! origin.
void EvaluatePolarBasis(int order, double p, double q, double* out);

//! The smoothing fit's sampling step along both axes: trunc(width * 0.005), at least 1.
int SmoothingSamplingStep(int width);

//! Progress text of the smoothing fit.
inline constexpr char kSmoothingProgressText[] = "Zernike smoothing";

struct ZernikeSmoothingInput {
  int order = 10;  // 6, 10, 18, 22, 23 or 30
  //! Order 6 only: the current Zernike set and the flags EvaluateSurface uses. The surface
  //! is evaluated with the artificial null cleared and with removal.bathAstigWaves taken
  //! from term 4 when removal.removeBath is set.
  optics::ZernikeCoefficients current{};
  optics::ZernikeTermFlags surfaceTermEnabled{};
  //! The session's term removal: its edge margins mask the samples of the fit (orders
  //! 10..30) and, with nullTermEnabled, the removal of terms 0..2 from the result.
  TermRemoval removal;
};

enum class SmoothingStatus {
  kOk,
  kUnsupportedOrder,  //!< the order is not one of the six
  kNoData,            //!< the entry has no grid or no outline
  kSingular,          //!< the smoothing fit's normal equations are singular
  kResultFitSingular  //!< the 42-term fit of the smoothed grid is singular
};

struct ZernikeSmoothingResult {
  SmoothingStatus status = SmoothingStatus::kNoData;
  //! The new wavefront-list entry: name "%s %d Zern smoothed" (source name, order), outline
  //! the circle centred at (S/2, S/2) of radius S/2 (S = 320, or the source width for
  //! order 6), the source obstruction scaled into it, and the smoothed grid after terms
  //! 0..2 (those whose nullTermEnabled flag is set) were removed.
  LoadedWavefront entry;
  //! The 42-term fit of the smoothed grid before that removal (all 42 terms as fitted): the
  //! Zernike set to store under entry.name.
  optics::ZernikeCoefficients fit{};
};

//! Smooths `source` (never modified). Progress: text "Zernike smoothing", range = source
//! width, one position per sampled row (orders 10..30), then the 42-term fit's progress;
//! hidden at the end. On any status but kOk the result holds nothing else of use.
ZernikeSmoothingResult SmoothWavefront(const LoadedWavefront& source,
                                       const ZernikeSmoothingInput& input, ProgressSink& progress);

//! The polar-basis synthesis alone (orders 10..30): fits the basis to `source` and returns
//! the 320 x 320 synthesis over the whole square (outside the disc included). Empty grid
//! when the system is singular or the order is not supported.
WavefrontGrid SynthesizePolarSmoothing(const LoadedWavefront& source, int order,
                                       const TermRemoval& removal, ProgressSink& progress);

}  // namespace qm::wavefront
