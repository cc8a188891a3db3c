// What a Fourier surface cannot vouch for: too few fringes, many possible unwrap errors,
// weak fringes, a mirror cut by the picture's edge. Each warning says what the user can do
// about it; the road shows them after the surface and keeps them with its result.
#pragma once

#include <string>
#include <vector>

#include "fourier/fft_analysis_state.h"
#include "fourier/phase_unwrap.h"
#include "image/channel.h"
#include "image/ellipse_outline.h"
#include "raster/argb_image.h"

namespace qm::fourier {

//! Below this many fringes across the mirror the fringe band and the background overlap in
//! the spectrum. On simulated mirrors 4 fringes or fewer put terms off by 0.05 to 0.5 wave
//! (a flat with two fringes of tilt folds into a V), 6 and more keep them within 0.025.
inline constexpr double kMinFringesAcross = 5;
//! More possible unwrap errors than this per kUnwrapErrorDiameter pixels of mirror diameter
//! (a seam's length grows with the picture) are reported; never fewer than
//! kMinUnwrapErrorLimit. Clean simulated pictures carry 0 to 5; 3 : 1 uneven light at
//! visibility 0.6 gives 7 to 19 with the terms within 0.015 wave; every picture measured
//! with more than 20 had a term off by more than 0.02.
inline constexpr int kUnwrapErrorsPerDiameter = 20;
inline constexpr double kUnwrapErrorDiameter = 560;
inline constexpr int kMinUnwrapErrorLimit = 10;
//! Fringe visibility (modulation / mean light) below which the surface degrades: with 8 grey
//! levels of noise the terms hold down to 0.25 and their error doubles at 0.20 (with 4 grey
//! levels they hold to 0.15).
inline constexpr double kMinFringeVisibility = 0.25;
//! An outline within this many pixels of the picture's edge touches it.
inline constexpr double kBorderMarginPixels = 1;

//! The fringes across the mirror's diameter from the spectrum of "2.    FFT": the distance
//! of the strongest element outside the background disc (1.5 fringes across) from the
//! centre in frequency steps (refined to the centroid of |F|² over its 3 × 3 neighbours),
//! times 2 × radiusX / N. 0 without a spectrum.
double FringesAcrossFromSpectrum(const FftAnalysisState& state,
                                 const image::EllipseOutline& outline);
//! The same from the chosen sidelobe: the selector centre's distance from the spectrum
//! centre. 0 without a spectrum or selector.
double FringesAcrossFromSidelobe(const FftAnalysisState& state,
                                 const image::EllipseOutline& outline);

//! The median local fringe visibility √2 × σ / mean over square tiles of about one fringe
//! period (at least 8 px) that lie wholly on the mirror, outside the obstruction. Measured
//! locally so that uneven light does not count as modulation. −1 when no tile fits.
double FringeVisibility(const raster::ArgbImage& image, image::Channel channel,
                        const image::EllipseOutline& outline,
                        const image::EllipseOutline& obstruction, double fringesAcross);

//! What the warnings are computed from. A negative value is not known and gives no warning.
struct RoadEvidence {
  double fringesAcross = -1;
  double visibility = -1;
  int unwrapErrors = -1;    //!< "Possible unwrap errors" (vortex road)
  int checkedPixels = 0;    //!< mirror pixels the unwrap check looked at
  int seamsRemaining = -1;  //!< whole-fringe seams the re-join could not close
  image::EllipseOutline outline;
  int imageWidth = 0;
  int imageHeight = 0;
};

enum class RoadWarningKind {
  kFewFringes,
  kUnwrapErrors,
  kLowVisibility,
  kOutlineAtBorder,
  kSeamsRemaining
};

struct RoadWarning {
  RoadWarningKind kind;
  std::string text;
};

//! The pixels CountUnwrapErrors checked (those its classification picture does not paint
//! kUnwrapOutsideColour).
int UnwrapCheckedPixels(const UnwrapErrorReport& report);

//! The unwrap-error count above which RoadWarnings reports them, for `outline`.
int UnwrapErrorLimit(const image::EllipseOutline& outline);

//! The warnings `evidence` calls for, in the order of RoadWarningKind.
std::vector<RoadWarning> RoadWarnings(const RoadEvidence& evidence);

}  // namespace qm::fourier
