// The error floor of the Fourier road for one photograph: the recovered wavefront is drawn
// again as a picture taken the same way (same outline, obstruction, carrier, fringe
// visibility and noise), the same road runs on it, and the difference between what went in
// and what came out says how far the method itself can be trusted on this picture. It
// costs a second run of the road.
#pragma once

#include <optional>
#include <string>

#include "fourier/fft_analysis_state.h"
#include "fourier/fringe_transform.h"
#include "fourier/sidelobe.h"
#include "image/channel.h"
#include "image/ellipse_outline.h"
#include "image/excluded_regions.h"
#include "optics/mirror_config.h"
#include "optics/zernike_basis.h"
#include "optics/zernike_state.h"
#include "raster/argb_image.h"
#include "wavefront/wavefront_grid.h"

namespace qm::app {

//! How the photograph looks to the road: its grey level, fringe swing and noise.
struct PhotographLook {
  double meanLevel = 0;   //!< grey level of the fringe model's background at the centre
  double visibility = 0;  //!< median local fringe visibility (fourier::FringeVisibility)
  double modulation = 0;  //!< half the swing of a fringe, grey levels, noise taken out
  double noiseSigma = 0;  //!< RMS of the photograph minus its fringe model, grey levels
};

//! Measures `look` from the photograph and the wavefront recovered from it (`fit`, test
//! waves with the tilts, `fringeSpacing` waves per fringe). The fringe model
//! a + b cos phi + c sin phi (phi = 2 pi W / fringeSpacing; a, b, c each a plane in the
//! pupil, for uneven light) is fitted over the mirror pixels by least squares: a at the
//! centre gives the mean level and the residual the noise (anything else the wavefront
//! does not explain counts as noise, so the estimate errs on the safe side).
//! The visibility is the local one of the warnings; its variance holds the noise too, which
//! is taken out of the modulation.
PhotographLook MeasurePhotographLook(const raster::ArgbImage& photograph, image::Channel channel,
                                     const image::EllipseOutline& outline,
                                     const image::EllipseOutline& obstruction,
                                     const optics::ZernikeCoefficients& fit, double fringeSpacing,
                                     double fringesAcross);

//! RMS and PV (about the mean) over the unit disc, outside the central hole of
//! `obstructionRatio`, of the difference of two fitted surfaces without piston and tilts,
//! in the units of the coefficients. The simulated road may return the surface with the
//! other sign (the fringes do not tell it; the conic does, on the photograph), so the
//! smaller of the two differences, a − b and a + b, is taken.
struct SurfaceDifference {
  double rms = 0;
  double pv = 0;
};
SurfaceDifference FittedSurfaceDifference(const optics::ZernikeCoefficients& recovered,
                                          const optics::ZernikeCoefficients& simulated,
                                          double obstructionRatio);

//! RMS and PV of the road's map `simulated` (grid values, waves; 0.0 = no data) minus the
//! surface of `recovered` without piston and tilts, sampled at its cells as the road's fit
//! samples them, after the least-squares piston and tilts of the difference come off. The
//! smaller of the two signs is taken, as in FittedSurfaceDifference.
SurfaceDifference MapDifference(const wavefront::LoadedWavefront& simulated,
                                const optics::ZernikeCoefficients& recovered);

//! Everything the road used for the photograph's surface.
struct RoadReplay {
  raster::ArgbImage photograph;  //!< the working image the spectrum was computed from
  image::Channel channel = image::Channel::kAll;
  image::EllipseOutline outline;
  image::EllipseOutline obstruction;
  const image::ExcludedRegions* ignoreRegions = nullptr;
  optics::MirrorConfig mirror;
  optics::ZernikeTermFlags nullTermEnabled{};
  fourier::FringeConditioning conditioning;
  //! The spectrum state's settings: spike mask, filter, invert latch, sidelobe selector.
  int spikeMaskRadius = fourier::FftAnalysisState::kDefaultSpikeMaskRadius;
  fourier::SidelobeFilterMode filterMode = fourier::SidelobeFilterMode::kHalfPlane;
  bool invertAlways = false;
  image::EllipseOutline sidelobeSelector;
  bool sidelobeRoad = false;  //!< the manual sidelobe road, else the vortex road
  int smoothingSlider = 0;
  optics::ZernikeCoefficients fit{};  //!< the 42 terms the road recovered, tilts included
  double fringesAcross = -1;
  unsigned seed = 1;
};

struct ErrorEstimate {
  bool ok = false;
  std::string message;  //!< why there is no estimate
  //! Waves at 550 nm. `rms`: of the difference of the fitted surfaces
  //! (FittedSurfaceDifference), the floor of the RMS the session reports from the
  //! coefficients. `pv` and `mapRms`: of the difference of the maps (MapDifference), the
  //! floor of the map's PV (max - min of the grid) and of its cell-by-cell values; noise
  //! shows in these, while the fit averages it away.
  double rms = 0;
  double pv = 0;
  double mapRms = 0;
  PhotographLook look;
};

//! Draws the picture of `replay.fit` as the photograph looks, runs the same road on it
//! and measures the difference of its map and its fit from `replay.fit`.
ErrorEstimate EstimateRoadError(const RoadReplay& replay);

//! The message of the desktop program's "Error Estimate" (also used by the CLI summary).
std::string ErrorEstimateText(const ErrorEstimate& estimate);

//! Shown when there is no Fourier surface to estimate.
inline constexpr const char* kNoFourierSurfaceMessage =
    "Compute a surface with the FFT first: the error estimate runs the same road again on a "
    "simulated picture of that surface.";

}  // namespace qm::app
