// The manual sidelobe road: the user picks one first-order sidelobe of the spectrum with
// the selector ellipse, the filter cuts it out, it is moved to the origin and transformed
// back, and the phase of the result, unwrapped and cropped to the mirror, is the wavefront.
//
// Spectrum pixel coordinates: column x, row y of the N × N spectrum, the zero frequency at
// the spectrum centre (N/2, N/2).
#pragma once

#include <string>

#include "base/fftw.h"
#include "base/progress.h"
#include "fourier/fft_analysis_state.h"
#include "optics/mirror_config.h"
#include "optics/zernike_state.h"

namespace qm::fourier {

//! Name suffix of an entry computed by this road (document path + " SideL").
inline constexpr const char* kSidelobeSuffix = " SideL";
//! Radius of the selector made around a single clicked point by "Center Ellipse".
inline constexpr double kSidelobeStartRadius = 50;
//! Rows above and below the centre to which the half-plane filter's spike disc is limited.
inline constexpr int kSpikeDiscRows = 30;

//! "Center Ellipse": with no selector yet (radius x 0) and exactly one clicked point, the
//! selector becomes a circle of radius 50 around it; then the selector is centred on the
//! element of the largest |F|² inside it (margin 0; scanned row by row, the first of equal
//! maxima kept), which also becomes the only clicked point. Returns false and changes
//! nothing without a spectrum or a selector.
bool CenterSidelobe(FftAnalysisState& state);

//! "Switch Sidelobes": mirrors the selector's centre through the spectrum centre, clears its
//! clicked points and rebuilds its polyline at angles 0, 0.01, … ≤ 6.283185.
void SwitchSidelobes(FftAnalysisState& state);

//! Circle filter: elements inside `selector` (margin 0) are weighted by w², w = cos(ρ π/2),
//! ρ the elliptic distance of (x, y) from the selector's centre in radii; all others are 0.
void ApplyCircleFilter(FftwComplexBuffer& spectrum, const image::EllipseOutline& selector);

//! Half Plane filter: clears the half of the spectrum on the far side of the line through the
//! centre perpendicular to the direction of the selector's centre (the vertical line when
//! that direction is less than one pixel from horizontal), the zero-frequency element and
//! the disc of `spikeMaskRadius` about the centre (within ±30 rows).
void ApplyHalfPlaneFilter(FftwComplexBuffer& spectrum, const image::EllipseOutline& selector,
                          int spikeMaskRadius);

//! True when "Compute Surface" of the sidelobe panel is enabled: a spectrum exists and the
//! selector has a polyline.
bool CanComputeSidelobeSurface(const FftAnalysisState& state);

//! What the sidelobe surface needs from the session.
struct SidelobeSurfaceRequest {
  image::EllipseOutline outline;      //!< mirror outline in the picture
  image::EllipseOutline obstruction;  //!< picture obstruction; radius x 0 = none
  optics::MirrorConfig mirror;        //!< fringeSpacing, obstruction and diameter
  optics::ZernikeTermFlags nullTermEnabled{};
  std::string documentPath;  //!< the entry is named documentPath + " SideL"
  //! Re-join the regions that whole-fringe seams of the unwrapped map separate (RejoinSeams)
  //! before the fit.
  bool rejoinSeams = false;
};

//! "Compute Surface" of the sidelobe panel: filter a copy of the spectrum by the state's
//! mode, shift the selector's centre (truncated) to element (0, 0), transform back, take the
//! phase, unwrap it (UnwrapPhase with the picture's outline and obstruction), scale by
//! fringeSpacing, crop to the outline's box x0 = trunc(cx − rx) … x1 = trunc(cx + rx) (width
//! x1 − x0 + 1, likewise the height), outline = FitToGrid of the grid, obstruction =
//! GridObstruction, fit the 42 terms and remove piston and tilts. Without a spectrum the
//! result carries a message and nothing else. The state is not changed.
FftSurfaceResult ComputeSidelobeSurface(const FftAnalysisState& state,
                                        const SidelobeSurfaceRequest& request,
                                        ProgressSink& progress);

}  // namespace qm::fourier
