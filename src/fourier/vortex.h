// The vortex road ("3. Compute Surface"): the prepared interferogram of "2.    FFT" is
// demodulated by the two-dimensional spiral-phase (vortex) quadrature transform into a
// wrapped phase, which is unwrapped, scaled to waves, cropped to the mirror, checked for a
// sign inversion against the mirror's conic, fitted and returned as a wavefront entry.
//
// All arrays are N × N, row-major, row y (image rows, downward) outer, column x inner.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.h"
#include "fourier/fft_analysis_state.h"
#include "fourier/fringe_transform.h"
#include "fourier/phase_unwrap.h"
#include "image/excluded_regions.h"
#include "optics/mirror_config.h"
#include "optics/zernike_state.h"
#include "raster/argb_image.h"

namespace qm::fourier {

//! Name suffix of an entry computed by this road (document path + "v").
inline constexpr const char* kVortexSuffix = "v";
inline constexpr const char* kMirrorNotVisibleMessage =
    "Not all of mirror is visible inside the image.\nAnalysis aborted";
inline constexpr const char* kInvertQuestion =
    "The wavefront appears to be inverted.\nDo you want to invert it?";
//! Said in place of kInvertQuestion when the fitted term 8 is too small to tell the sign.
inline constexpr const char* kSignUndecidedMessage =
    "The sign of the wavefront could not be decided from the conic; check it against the "
    "fringes";
//! The sign is told by the conic only when |fitted term 8| >= this x |K S|. Of the two
//! readings +c8 and -c8, the one taken is then at most 3/5 as far from the conic's K S as
//! the other ((|K S| - |c8|) / (|K S| + |c8|) <= 3/5); below it a sphere tested for a
//! paraboloid (c8 near 0) would flip on noise, and a mirror a quarter of the way from the
//! sphere to its conic reads as well with either sign.
inline constexpr double kSignDecisionRatio = 0.25;
inline constexpr const char* kEmptyVortexMaskMessage =
    "No pixel of the mirror lies inside the outline and outside the obstruction.\nAnalysis "
    "aborted";
inline constexpr const char* kNoPreparedImageMessage =
    "Press \"2.    FFT\" before \"3. Compute Surface\".";

//! Stage names of VortexDemodulate's intermediate arrays, in the order they are made.
namespace vortex_stage {
inline constexpr std::string_view kRho = "rho";        //!< √(kx² + ky²)
inline constexpr std::string_view kTheta = "theta";    //!< atan2(ky, kx)
inline constexpr std::string_view kIm = "im";          //!< the input image
inline constexpr std::string_view kFdom = "fdom";      //!< |high-passed spectrum|^0.2
inline constexpr std::string_view kIm2 = "im2";        //!< high-passed, masked, mean-free image
inline constexpr std::string_view kFdom2 = "fdom2";    //!< |its spectrum|^0.2
inline constexpr std::string_view kD1 = "d1";          //!< |first vortex transform|
inline constexpr std::string_view kD2 = "d2";          //!< |second vortex transform|
inline constexpr std::string_view kOrient = "orient";  //!< twice the fringe orientation, rad
inline constexpr std::string_view kQmap = "qmap";      //!< orientation quality |Y|
inline constexpr std::string_view kPath =
    "path";  //!< visit rank of each pixel (1 = seed), 0 unvisited
inline constexpr std::string_view kDir = "dir";      //!< fringe direction β, rad in (−π, π]
inline constexpr std::string_view kQuad = "quad";    //!< the quadrature signal
inline constexpr std::string_view kFdom3 = "fdom3";  //!< |spectrum of the analytic signal|^0.2
}  // namespace vortex_stage

//! What VortexDemodulate produced.
struct VortexOutput {
  std::string message;         //!< empty on success (kEmptyVortexMaskMessage …)
  std::vector<double> values;  //!< N × N: the wrapped phase (radians) or the named stage
  bool ok() const { return message.empty(); }
};

//! Receives the intermediate arrays of VortexDemodulate (the vortex_stage names) as they are
//! made. A stage that costs work of its own is made only when Wants says so, which must give
//! the same answer each time it is asked; Take then gets it once, in the order of
//! vortex_stage. The array is valid during the call only.
class VortexStageSink {
 public:
  virtual ~VortexStageSink() = default;
  virtual bool Wants(std::string_view stage) const = 0;
  virtual void Take(std::string_view stage, std::span<const double> values) = 0;
};

//! Demodulates the N × N `image` (N = width = height) with the N × N `mask` (1 = mirror
//! pixel) into the wrapped phase, handing the intermediate arrays `stages` wants to it on the
//! way. `spike` is SpikeMaskRadius × 2 / N: the Gaussian high-pass 1 − exp(−ρ²/r²) with
//! r = spike × N / 2 frequency steps removes the central spike (r = 0: none). `smoothing` is
//! the width s in frequency steps of the Gaussian exp(−ρ²/s²) that smooths the orientation
//! field (0: none). Backward transforms are divided by N². A mask without a pixel fails with
//! kEmptyVortexMaskMessage after the stages "rho" … "fdom"; inputs of the wrong size or
//! width != height give a message too.
VortexOutput VortexDemodulate(int width, int height, std::span<const double> image,
                              std::span<const uint8_t> mask, double spike, int smoothing,
                              VortexStageSink& stages);

//! The same with one named stage (vortex_stage) as the output instead of the wrapped phase,
//! or the wrapped phase when `stage` is empty. A stage made before a failure is the output
//! all the same; an unknown stage gives a message.
VortexOutput VortexDemodulate(int width, int height, std::span<const double> image,
                              std::span<const uint8_t> mask, double spike, int smoothing,
                              std::string_view stage);

//! Smoothing width from the "Smooth Orientation" slider (1 … 100): trunc(position × 0.01 ×
//! N × 0.5).
int OrientationSmoothingWidth(int sliderPosition, int fftSize);
inline constexpr int kDefaultSmoothingSlider = 3;

//! True when the outline lies inside the N × N image: cx − rx ≥ 0, cy − ry ≥ 0,
//! cx + rx ≤ N and cy + ry ≤ N.
bool MirrorVisibleInFft(const image::EllipseOutline& outline, int fftSize);

//! The mask of the vortex road: 1 inside `outline` and not inside `obstruction` (margin 0).
std::vector<uint8_t> VortexMask(const image::EllipseOutline& outline,
                                const image::EllipseOutline& obstruction, int n);

//! The check boxes of the "Vortex Debug" group.
enum class VortexDebugBox { kIm, kIm2, kFdom, kFdom2, kOrient, kFdom3, kWrapped };
//! The check box caption ("im", "IM2", "log fdom", "log fdom2", "orient", "fdom3",
//! "wrapped").
const char* VortexDebugCaption(VortexDebugBox box);
//! The stage name the box runs and titles its picture with ("im", "im2", "fdom", "fdom2",
//! "orient", "fdom3"; "wrapped" for the wrapped phase).
const char* VortexDebugStage(VortexDebugBox box);

//! One debug output: the real intermediate array and its grey picture (min–max).
struct VortexDebugOutput {
  std::string title;  //!< the stage name
  std::vector<double> values;
  raster::ArgbImage image;
};

//! What "3. Compute Surface" needs from the session.
struct VortexSurfaceRequest {
  image::EllipseOutline outline;      //!< mirror outline in the picture
  image::EllipseOutline obstruction;  //!< picture obstruction; radius x 0 = none
  //! Excluded areas: every pixel inside any of them is dropped before unwrapping. May be null.
  const image::ExcludedRegions* ignoreRegions = nullptr;
  optics::MirrorConfig mirror;  //!< fringeSpacing, conic, obstruction, diameter
  optics::ZernikeTermFlags nullTermEnabled{};
  std::string documentPath;  //!< the entry is named documentPath + "v"
  int smoothingSlider = kDefaultSmoothingSlider;
  std::vector<VortexDebugBox> debugBoxes;  //!< checked boxes, in any order
  //! Re-join the regions that whole-fringe seams of the unwrapped map separate (RejoinSeams)
  //! before the fit.
  bool rejoinSeams = false;
  //! Asked kInvertQuestion unless the state's invert-always latch is set; Yes inverts.
  YesNoDecision askInvert;
};

struct VortexSurfaceResult {
  //! True when there was no prepared image: the command does nothing (no message).
  bool nothingToDo = false;
  FftSurfaceResult surface;              //!< message, entry, fit, tilt line
  UnwrapErrorReport unwrapErrors;        //!< "Possible unwrap errors" and its pictures
  std::vector<VortexDebugOutput> debug;  //!< one per checked box, in the box order
  bool askedInversion = false;
  bool inverted = false;
  //! False when the fitted term 8 was too small against K S to tell the sign: nothing was
  //! asked and the latch's choice was kept.
  bool signDecided = true;
  bool ok() const { return !nothingToDo && surface.ok(); }
};

//! "3. Compute Surface". Checks visibility (kMirrorNotVisibleMessage; the prepared image is
//! kept), runs the demodulation (over the mirror pixels, and over state.preparedSupport as
//! well when the fringes were continued past the outline), collecting the stages of the checked
//! debug boxes on the way (those made before a failure too), consumes state.preparedImage, zeroes
//! the ignore regions, unwraps with the outline and obstruction, scales by fringeSpacing, counts
//! the unwrap errors, crops to x0 = ⌊cx − rx⌋ … x1 = ⌊cx + rx⌋ (width x1 − x0 + 1, likewise the
//! height), moves the outline by (−x0, −y0), takes GridObstruction and fits. With a conic ≠ 0 whose
//! sign differs from the sign of the fitted term 8 the grid is inverted when the latch is set or
//! askInvert says Yes (which sets the latch), and refitted in either case. When |term 8| is below
//! kSignDecisionRatio |K S| (S = mirror.nullPerConic) the sign is not decided: nothing is
//! asked, signDecided is false, and the grid is inverted (and refitted) only when the
//! latch is set. Finally piston and tilts
//! come off. Neither the session's lists nor its title are touched.
VortexSurfaceResult ComputeVortexSurface(FftAnalysisState& state,
                                         const VortexSurfaceRequest& request,
                                         ProgressSink& progress);

}  // namespace qm::fourier
