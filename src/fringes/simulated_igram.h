// The interferogram the current Zernike coefficients would produce ("Artificial Igram from
// current Zernike Values", "Simulated Igram"), optionally with a calibration pattern of
// known height added ("Calibration igrams").
//
// The picture is square, N x N pixels, rows top-down. The mirror is a circle of centre
// (cx, cy) and radius r in image pixels; pixel (column c, row row) is taken at its centre,
// the pupil point x = (c + 0.5 - cx) / r, y = -(row + 0.5 - cy) / r (pupil y up, image rows
// down). Outside the circle and inside the obstruction the picture is opaque grey
// (100, 100, 100); inside, with W the wavefront height in waves of the test wavelength and
// k = 2 for a double-pass test (the light meets the mirror twice), otherwise 1, the pixel
// is opaque green of level trunc(127 (1 - cos(2 pi k W))), 0 (dark, W = 0) to 254: one
// fringe per 1/k wave of wavefront. Red and blue are 0, so the picture analyses as black
// with the red or blue channel chosen.
//
// Plain C++; the session installs the picture and the outline through ShowSimulatedIgram.
#pragma once

#include <optional>

#include "fringes/calibration_pattern.h"
#include "image/ellipse_outline.h"
#include "image/interferogram.h"
#include "image/outline_editor.h"
#include "optics/bath_astig.h"
#include "optics/mirror_config.h"
#include "optics/null_rules.h"
#include "optics/zernike_basis.h"
#include "optics/zernike_state.h"
#include "raster/argb_image.h"

namespace qm::fringes {

//! Smallest side of a simulated interferogram, pixels.
inline constexpr int kSimulatedIgramMinSize = 600;
//! Gap between the default mirror circle and the picture edge, pixels.
inline constexpr int kSimulatedIgramMargin = 5;
//! Colour outside the mirror and inside the obstruction: opaque grey (100, 100, 100).
inline constexpr raster::Argb kSimulatedIgramSurround = raster::MakeArgb(255, 100, 100, 100);
//! History text of a simulated interferogram.
inline constexpr const char* kSimulatedHistoryText = "Simulated";

//! What the picture shows: the Zernike surface as every display evaluates it, under the
//! simulation's own null switch.
struct SimulatedIgramInputs {
  optics::ZernikeCoefficients live{};             // live coefficients, waves
  optics::ZernikeTermFlags surfaceTermEnabled{};  // terms that take part in the surface
  //! The configuration: conic and nullPerConic give the artificial null K * S,
  //! doublePass gives k = 2. Its artificialNull flag is not read: `nullSpherical` decides.
  optics::MirrorConfig mirror;
  optics::BathAstigSetting bath;  // term-4 correction when removeFromAnalysis is on
  //! The simulation null switch ("Null Spherical"): subtract K * S from term 8 while the
  //! picture is computed, whatever the configuration says.
  bool nullSpherical = false;
  //! The calibration pattern added to the surface; none for a plain simulated igram.
  std::optional<CalibrationPattern> pattern;

  //! The surface evaluated for the picture: the live coefficients and flags with the Bath
  //! correction of the configuration and the artificial null exactly when `nullSpherical`.
  optics::ZernikeSurface Surface() const;
  //! Wavefront waves per fringe of the picture: 2 in double pass, otherwise 1.
  int PassFactor() const { return mirror.doublePass ? 2 : 1; }
};

//! Size of the picture and the mirror circle in it (image pixels).
struct SimulatedIgramLayout {
  int size = 0;        // N: width and height
  double centreX = 0;  // cx
  double centreY = 0;  // cy
  double radius = 0;   // r
  friend bool operator==(const SimulatedIgramLayout&, const SimulatedIgramLayout&) = default;
};

//! Chooses the picture size and circle. N = max(600, requestedWidth); without a mirror
//! outline the circle is centred at (N/2, N/2) with radius N/2 - 5. With a mirror outline
//! (a non-empty polyline and a positive radius x) the circle takes its centre and radius x,
//! and when there is no working image N becomes trunc(2 * centre x). Nullopt when N would
//! be below 1 or above the raster pixel limit (kMaxImagePixels).
std::optional<SimulatedIgramLayout> ChooseSimulatedIgramLayout(int requestedWidth,
                                                               bool hasWorkingImage,
                                                               const image::EllipseOutline& mirror);

//! Green level trunc(127 (1 - cos(2 pi k W))) of a wavefront height W (waves) and pass
//! factor k: 0 at W = 0, 254 half a fringe away. A non-finite W gives 0.
int SimulatedIgramLevel(double waves, int passFactor);

//! Renders the picture of `layout` (see the file comment). `obstruction` is tested with
//! IsInside(column, row, 0) at the pixel centre; an empty obstruction covers nothing.
//! The surface is evaluated once per row as a polynomial in x, so a 640 x 640 picture
//! takes a few milliseconds.
raster::ArgbImage RenderSimulatedIgram(const SimulatedIgramInputs& inputs,
                                       const SimulatedIgramLayout& layout,
                                       const image::EllipseOutline& obstruction);

//! A simulated interferogram with the mirror outline that matches it.
struct SimulatedIgram {
  raster::ArgbImage picture;  // N x N; empty when no usable size could be chosen
  //! The circle in use (both radii r, no marker points, dense polyline): the session's
  //! mirror outline becomes this, its edge points are kept.
  image::EllipseOutline mirror;
  SimulatedIgramLayout layout;
};

//! `BuildSimulatedIgram`: chooses the layout (ChooseSimulatedIgramLayout), renders the
//! picture and builds the outline to install. Pure: nothing of the caller changes. When no
//! layout is usable, the picture is empty and `mirror` is a copy of the given outline.
SimulatedIgram BuildSimulatedIgram(const SimulatedIgramInputs& inputs, int requestedWidth,
                                   bool hasWorkingImage, const image::EllipseOutline& mirror,
                                   const image::EllipseOutline& obstruction);

//! `ShowSimulatedIgram`: builds the picture at the working image's width (600 without a
//! working image); the working image becomes a copy of it and the secondary image another
//! copy, the history gets the entry "Simulated", the mirror outline becomes the circle in
//! use (edge points kept) and the zoom min(clientWidth, clientHeight) / N. Returns false
//! and changes nothing when no picture could be built. The caller redraws.
bool ShowSimulatedIgram(const SimulatedIgramInputs& inputs, image::Interferogram& igram,
                        image::EditedOutline& mirror, const image::EllipseOutline& obstruction,
                        int clientWidth, int clientHeight);

//! What a photograph looked like, for a picture of a known wavefront taken the same way.
struct MeasuredIgramLook {
  int width = 0;
  int height = 0;
  image::EllipseOutline outline;      //!< the mirror; pixels inside it (margin 0) carry fringes
  image::EllipseOutline obstruction;  //!< radius x 0: none
  double meanLevel = 128;             //!< grey level of the mirror and of the surround
  double modulation = 100;            //!< half the swing of a fringe, grey levels
  double noiseSigma = 0;              //!< Gaussian noise added to each pixel, grey levels
  unsigned seed = 1;                  //!< the noise is the same for the same seed
};

//! The picture a wavefront gives when photographed as `look` says: grey level
//! meanLevel + modulation cos(2 pi W / fringeSpacing) + noise, rounded and clamped to
//! 0 ... 255, on the mirror outside the obstruction; meanLevel elsewhere. W is the sum of
//! `waves` (test waves, tilt included) at the pupil point of each pixel centre,
//! x = (c + 0.5 - cx) / rx, y = -(row + 0.5 - cy) / ry, as the Fourier road fits its grid.
//! Opaque grey (red = green = blue), so every channel reads the same.
raster::ArgbImage RenderMeasuredIgram(const optics::ZernikeCoefficients& waves,
                                      double fringeSpacing, const MeasuredIgramLook& look);

}  // namespace qm::fringes
