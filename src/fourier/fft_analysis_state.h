// What the Fourier road keeps between its commands: the size and spectrum of the last
// "2.    FFT", the prepared image the vortex road consumes, the sidelobe selector and the
// filter settings of the manual sidelobe road, and the invert-always latch.
//
// The session owns one of these; the functions of fringe_transform.h, sidelobe.h and vortex.h
// read and update it.
#pragma once

#include <string>
#include <vector>

#include "base/fftw.h"
#include "base/progress.h"
#include "fourier/seam_rejoin.h"
#include "image/ellipse_outline.h"
#include "image/int_point.h"
#include "optics/mirror_config.h"
#include "optics/zernike_basis.h"
#include "optics/zernike_state.h"
#include "raster/argb_image.h"
#include "wavefront/wavefront_grid.h"

namespace qm::fourier {

//! How the manual road cuts the chosen sidelobe out of the spectrum: radio buttons
//! "Circle" and "Half Plane".
enum class SidelobeFilterMode { kCircle, kHalfPlane };

struct FftAnalysisState {
  static constexpr int kDefaultSpikeMaskRadius = 10;

  //! N: side of the square transform, max(image width, image height) at the last
  //! "2.    FFT"; 0 before the first.
  int fftSize = 0;
  //! Forward transform of the prepared image, N × N, zero frequency at element (N/2, N/2)
  //! (the prepared image was multiplied by (−1)^(row + column) before the transform).
  //! Empty before the first "2.    FFT".
  FftwComplexBuffer spectrum;
  //! The masked, mean-free, padded image (N × N, row-major, grey levels); consumed by the
  //! vortex road. Empty when there is none.
  std::vector<double> preparedImage;
  //! When the prepared image carries fringes continued past the outline and into the
  //! obstruction: 1 where it holds fringe signal (N × N), which the vortex road demodulates
  //! instead of the mirror pixels alone. Empty otherwise.
  std::vector<uint8_t> preparedSupport;
  //! The spectrum picture shown in the spectrum display: |F|^0.2 scaled min–max to grey.
  raster::ArgbImage spectrumImage;

  //! Region of the spectrum the manual road keeps (spectrum pixel coordinates) and the
  //! points the user clicked for it (separate from the mirror outline's).
  image::EllipseOutline sidelobeSelector;
  std::vector<image::IntPoint> selectorPoints;
  //! Radius in spectrum pixels of the central disc the half-plane filter clears and the
  //! vortex high-pass suppresses (spin "Central Spike Mask"); never negative.
  int spikeMaskRadius = kDefaultSpikeMaskRadius;
  SidelobeFilterMode filterMode = SidelobeFilterMode::kHalfPlane;

  //! Set by the first "Yes" to the inversion question of the vortex road; from then on
  //! inverted wavefronts are inverted without asking, for the rest of the session.
  bool invertAlways = false;

  bool HasSpectrum() const { return fftSize > 0 && !spectrum.empty(); }
  bool HasPreparedImage() const { return fftSize > 0 && !preparedImage.empty(); }
  //! The spectrum centre (N/2 in double arithmetic), where the zero frequency lies.
  double SpectrumCentre() const { return fftSize * 0.5; }
};

//! A wavefront computed by one of the two Fourier roads, ready for the session to add: it
//! stores `fit` as the ZernikeSet named entry.name, adds `entry` to the wavefront list under
//! that name (it becomes current) and appends tiltReportLine to the tilt report.
struct FftSurfaceResult {
  std::string message;               //!< empty on success; otherwise nothing was computed
  wavefront::LoadedWavefront entry;  //!< grid with piston and tilts removed (as the null flags say)
  optics::ZernikeCoefficients fit{};  //!< the fit of the grid before the removal, waves
  std::string tiltReportLine;         //!< TiltReportLine(entry.name, fit)
  //!< the whole-fringe seams of the unwrapped map and their re-join (all 0 when not asked)
  SeamReport seams;
  bool ok() const { return message.empty(); }
};

//! Message when the Zernike fit of a computed grid finds no usable sample.
inline constexpr const char* kSingularSurfaceFitMessage =
    "The wavefront has too few valid points for a Zernike fit.\nAnalysis aborted";

//! The obstruction of an FFT grid when the picture had none: a circle on the grid outline's
//! centre whose radius is the outline's mean radius × obstruction / diameter (the
//! configured obstruction in proportion to the mirror). No obstruction configured (or no
//! diameter): the empty ellipse.
image::EllipseOutline DefaultFftObstruction(const image::EllipseOutline& gridOutline,
                                            const optics::MirrorConfig& mirror);

//! The grid obstruction: the picture's obstruction moved by (−x0, −y0) when its radius x is
//! not 0, else DefaultFftObstruction.
image::EllipseOutline GridObstruction(const image::EllipseOutline& imageObstruction, int x0, int y0,
                                      const image::EllipseOutline& gridOutline,
                                      const optics::MirrorConfig& mirror);

//! The (x1 − x0 + 1) × (y1 − y0 + 1) grid of `field` (n × n, row-major) over columns x0..x1
//! and rows y0..y1, both ends included; cells outside the field are 0 (no data).
wavefront::WavefrontGrid CropField(const std::vector<double>& field, int n, int x0, int y0, int x1,
                                   int y1);

//! Subtracts terms 0, 1 and 2 of `fit` (each only when its nullTermEnabled flag is set) from
//! the grid of `entry`, one at a time.
void RemovePistonAndTilts(wavefront::LoadedWavefront& entry, const optics::ZernikeCoefficients& fit,
                          const optics::ZernikeTermFlags& nullTermEnabled);

}  // namespace qm::fourier
