// What is taken away from a measured or modelled wavefront before it is shown and judged:
// the artificial null of the mirror's conic (on term 8, spherical), the astigmatism of a
// Bath interferometer (on term 4, X astigmatism), the disabled terms of the Zernike model
// and, for wavefront grids, the fitted terms whose null flag is set.
//
// All amounts are in waves of the test wavelength. Pupil coordinates are normalised (the
// mirror edge is the unit circle), x to the right and y upward.
#pragma once

#include "optics/bath_astig.h"
#include "optics/mirror_config.h"
#include "optics/zernike_basis.h"
#include "optics/zernike_state.h"

namespace qm::optics {

//! The two set-up corrections, with their switches already applied: an amount of 0 means
//! the correction is off.
struct NullRules {
  double artificialNullZ8 = 0;  // K * S, waves, removed as term 8; 0 when the null is off
  double bathAstigZ4 = 0;       // astigWaves, removed as term 4; 0 unless removeFromAnalysis

  //! The rules of the current configuration: K * S when `artificialNull` is on, and
  //! `astigWaves` when `removeFromAnalysis` is on.
  static NullRules From(const MirrorConfig& mirror, const BathAstigSetting& bath);

  //! The amount removed from the wavefront grid cell at pupil point (x, y) by a term
  //! removal over the range first .. end-1:
  //!   when end > 7 (the range reaches beyond term 7): artificialNullZ8 * Z8 + bathAstigZ4 * Z4,
  //!   whatever the flags say;
  //!   plus fit[k] * Zk for every k of the range with nullTermEnabled[k] set.
  //! `fit` is the wavefront's own Zernike fit. The range is clipped to 0 .. 41.
  double GridCellAmount(double x, double y, const ZernikeCoefficients& fit,
                        const ZernikeTermFlags& nullTermEnabled, int first, int end) const;

  //! A grid cell value after the removal above. A value of exactly 0 carries no data and
  //! stays 0; the caller sets the cells outside its region to 0 as well.
  double NulledCellValue(double value, double x, double y, const ZernikeCoefficients& fit,
                         const ZernikeTermFlags& nullTermEnabled, int first, int end) const;
};

//! The Zernike model of the surface as every display and simulation evaluates it: the live
//! coefficients, restricted to the terms whose `surfaceTermEnabled` flag is set, with the
//! Bath astigmatism taken from term 4 and the artificial null from term 8. A disabled term
//! 4 or 8 brings no correction either. Built once per refresh, evaluated per point.
class ZernikeSurface {
 public:
  ZernikeSurface() { effective_.fill(0.0); }
  ZernikeSurface(const ZernikeCoefficients& live, const ZernikeTermFlags& surfaceTermEnabled,
                 const NullRules& nulls);

  //! Height in waves of the test wavelength at the normalised pupil point (x, y), summed
  //! over the first `termCount` terms (42 for every caller; values outside 0..42 are
  //! clipped).
  double EvaluateSurface(double x, double y, int termCount = kZernikeTermCount) const;

  //! The coefficient each term contributes: 0 for a disabled term, c4 - bathAstigZ4 and
  //! c8 - artificialNullZ8 for enabled terms 4 and 8, the live value otherwise.
  const ZernikeCoefficients& EffectiveCoefficients() const { return effective_; }

 private:
  ZernikeCoefficients effective_;
};

}  // namespace qm::optics
