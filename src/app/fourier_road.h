// The Fourier road of the session: the spectrum, the sidelobe selector, the vortex and
// sidelobe surfaces with their debug pictures, unwrap errors and tilt report, the inverse
// FFT check, the simulated and calibration interferograms and the ".oln" outline files.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/error_estimate.h"
#include "fourier/fft_analysis_state.h"
#include "fourier/road_warnings.h"
#include "fourier/sidelobe.h"
#include "fourier/vortex.h"
#include "fringes/calibration_pattern.h"
#include "image/channel.h"
#include "image/ellipse_outline.h"
#include "image/outline_editor.h"
#include "optics/zernike_basis.h"
#include "raster/argb_image.h"

namespace qm::app {

class AnalysisSession;

//! One run of the road from a picture already opened: the outlines as the user would have
//! drawn them, the choices the dialogs would ask for, then "2.    FFT" and "3. Compute
//! Surface" (or the manual sidelobe road when `sidelobe` is given).
struct AnalyzeRequest {
  image::EllipseOutline outline;                     // the mirror in the picture
  std::optional<image::EllipseOutline> obstruction;  // none: no obstruction
  std::optional<image::Channel> channel;
  //! The mirror diameter after the large-image resize, for this run only (the stored
  //! resize value stays).
  std::optional<int> resize;
  std::optional<int> spikeMaskRadius;
  std::optional<int> smoothOrientation;
  //! The manual sidelobe road: a click at this spectrum point, then "Center Ellipse".
  std::optional<std::pair<double, double>> sidelobe;
  std::optional<fourier::SidelobeFilterMode> filterMode;
  //! The road exactly as the plain spectrum and demodulation give it, whatever the
  //! settings say: no contrast normalisation and no fringe continuation, for this run only.
  bool asSpecified = false;
};

//! What the run gave: where it stopped, and the figures of the road itself.
struct FourierRoadResult {
  enum class Stop {
    kNone,             // the surface was added as the current wavefront
    kSpectrum,         // "2.    FFT" stopped
    kSidelobeOutside,  // the sidelobe point lies outside the spectrum
    kSurface,          // the surface could not be computed or fitted
  };
  Stop stop = Stop::kNone;
  //! The reason of the stop was shown through the prompter.
  bool told = false;
  int fftSize = 0;
  int gridWidth = 0;
  int gridHeight = 0;
  int unwrapErrors = 0;     // vortex road only
  bool inverted = false;    // vortex road only
  bool signDecided = true;  // vortex road only: false when the conic could not tell the sign
  //! The 42 terms fitted to the surface, before any term removal, test waves.
  optics::ZernikeCoefficients fit{};
  //! The whole-fringe seams of the unwrapped map: found, closed by the re-join, left.
  fourier::SeamReport seams;
  //! The warnings shown after the surface (each also went to the prompter as a notice).
  std::vector<fourier::RoadWarning> warnings;
  bool ok() const { return stop == Stop::kNone; }
};

class FourierRoad {
 public:
  static constexpr const char* kTiltReportHeader =
      "piston, defocus, xtilt, ytilt xastig, yastig\r\n";
  //! Largest transform side "2.    FFT" accepts: the road holds several N x N arrays,
  //! about 250 bytes per element in all (4 GB at this size).
  static constexpr int kMaxFftSize = 4096;
  //! The picture's width and height, then kMaxFftSize twice.
  static constexpr const char* kFftTooLargeFormat =
      "The picture is %d x %d pixels: too large for the FFT analysis (at most %d x %d).\nCrop "
      "it to the mirror or resize it first.";
  static constexpr const char* kFftOutOfMemoryMessage =
      "There is not enough memory for the FFT analysis.\nAnalysis aborted";

  //! The tilt report starts with its header line.
  explicit FourierRoad(AnalysisSession& session);
  FourierRoad(const FourierRoad&) = delete;
  FourierRoad& operator=(const FourierRoad&) = delete;

  // ---- State ----------------------------------------------------------------------------
  //! Spectrum, prepared image, sidelobe selector, spike radius, filter and invert latch.
  const fourier::FftAnalysisState& fft() const { return fft_; }
  //! "Smooth Orientation" slider position, 1 … 100.
  int smoothOrientationSlider() const { return smoothOrientationSlider_; }
  //! "show vortex debug": the checked "Vortex Debug" boxes run their stages.
  bool vortexDebugShown() const { return vortexDebugShown_; }
  const std::vector<fourier::VortexDebugBox>& checkedVortexDebugBoxes() const {
    return checkedVortexDebugBoxes_;
  }
  //! Pictures of the last run's checked debug stages: stage name, grey picture.
  const std::vector<std::pair<std::string, raster::ArgbImage>>& debugImages() const {
    return debugImages_;
  }
  //! "Possible unwrap errors" of the last vortex surface.
  int unwrapErrors() const { return unwrapErrors_; }
  //! Its count and the two pictures of the "Unwrap Errors" dialog (the error values are
  //! not kept).
  const fourier::UnwrapErrorReport& unwrapErrorReport() const { return unwrapErrorReport_; }
  //! What the last Fourier surface cannot vouch for (few fringes, unwrap errors, faint
  //! fringes, an outline at the picture's edge); empty before the first surface.
  const std::vector<fourier::RoadWarning>& lastWarnings() const { return lastWarnings_; }
  //! The 42 coefficients fitted by the last Fourier surface, before terms were removed.
  const optics::ZernikeCoefficients& lastFftFit() const { return lastFftFit_; }
  //! The last vortex surface was inverted (by the user's Yes or the invert-always latch).
  bool lastFftInverted() const { return lastFftInverted_; }
  //! The last vortex surface's sign was told by the conic (fourier::kSignDecisionRatio).
  bool lastFftSignDecided() const { return lastFftSignDecided_; }
  //! The seams of the last Fourier surface's unwrapped map and what the re-join did (all 0
  //! when the picture was not conditioned: the re-join belongs to the conditioned road).
  const fourier::SeamReport& lastSeams() const { return lastSeams_; }
  //! "Inverse FFT": the picture titled "inverse fft" (empty until shown).
  const raster::ArgbImage& inverseFftImage() const { return inverseFftImage_; }
  //! "Null Spherical" of the simulation panel: the artificial null applies while a
  //! simulated interferogram is drawn.
  bool simulationNullSpherical() const { return simulationNullSpherical_; }
  //! "PV error height": the pattern of the calibration interferograms (kept while the
  //! program runs).
  const fringes::CalibrationPattern& calibrationPattern() const { return calibrationPattern_; }
  //! The header and one line per computed Fourier surface.
  const std::vector<std::string>& tiltReport() const { return tiltReport_; }

  // ---- Spectrum and surfaces ------------------------------------------------------------
  //! "2.    FFT": the large-image question, the channel advice, the spectrum; display
  //! mode FftView. False when it stopped (its message was shown) or could not run.
  bool ComputeSpectrum();
  //! "Center and Resize image to %dX%d". False when nothing was done.
  bool CenterAndResize();
  //! "3. Compute Surface": the vortex road. False when it stopped (message shown) or had
  //! nothing to do.
  bool ComputeVortexSurface();
  //! "Compute Surface" of the manual sidelobe panel. False when nothing was added.
  bool ComputeSidelobeSurface();
  //! The whole road on the opened picture, with every answer in `request`.
  FourierRoadResult Analyze(const AnalyzeRequest& request);
  //! The error floor of the last Fourier surface (EstimateRoadError with the picture,
  //! outlines, conditioning and road it was computed with). Not ok, with its message,
  //! when there is no Fourier surface of the current picture.
  ErrorEstimate EstimateError() const;
  //! "Error Estimate" of the View menu: EstimateError, its figures or its reason shown.
  void ShowErrorEstimate();
  //! The per-image reset: the prepared image and the spectrum belong to the previous
  //! picture.
  void ResetForNewImage();

  // ---- Sidelobe selector ----------------------------------------------------------------
  //! A click on the spectrum (spectrum pixel coordinates): a point of the sidelobe selector.
  void PlaceSidelobeSelector(double x, double y);
  //! The outline tools of the manual sidelobe panel while the spectrum is shown: they act
  //! on the sidelobe selector and its own clicked points, never on the mirror outline.
  void EraseSidelobeSelector();   // "Erase Ellipse"
  void SidelobeCenterAndEdge();   // "Center and edge"
  void SidelobeEdgeAndEdge();     // "Edge and Edge"
  void GrowSidelobeSelector();    // "+"
  void ShrinkSidelobeSelector();  // "_"
  void MoveSidelobeSelector(image::ArrowKey key);
  //! Right click on the spectrum: removes the selector point near (x, y).
  void RemoveSidelobeSelectorPoint(double x, double y);
  //! The mouse over the spectrum (spectrum pixels): finds the selector point under the
  //! cursor, which the arrow keys then move.
  void SidelobeMouseMove(double x, double y);
  void CenterSidelobe();                                         // "Center Ellipse"
  void SwitchSidelobes();                                        // "Switch Sidelobes"
  void SetSidelobeFilterMode(fourier::SidelobeFilterMode mode);  // "Circle" / "Half Plane"
  //! The selector becomes `selector` as it stands (its clicked points stay).
  void SetSidelobeSelector(const image::EllipseOutline& selector);
  //! No selector and no clicked points: the next click starts a new one.
  void ClearSidelobeSelector();
  //! "Central Spike Mask" spin: the radius changes by minus `delta`, never below 0.
  void StepSpikeMaskRadius(int delta);
  //! The radius of the central spike mask, spectrum pixels (negative values give 0).
  void SetSpikeMaskRadius(int radius);
  //! The read-only edit beside the spike-mask spin.
  std::string SpikeMaskText() const;
  //! "Inverse FFT": fills inverseFftImage from the unfiltered spectrum.
  void ShowInverseFft();

  // ---- Vortex options -------------------------------------------------------------------
  //! "show vortex debug".
  void ToggleVortexDebug() { vortexDebugShown_ = !vortexDebugShown_; }
  void SetVortexDebugShown(bool on) { vortexDebugShown_ = on; }
  //! The "Vortex Debug" check boxes: which intermediate stages the vortex road shows.
  void SetVortexDebugBox(fourier::VortexDebugBox box, bool checked);
  bool VortexDebugBoxChecked(fourier::VortexDebugBox box) const;
  //! "Smooth Orientation" slider (cmd::SmoothOrientationSlider), kept in 1 … 100.
  void SetSmoothOrientation(int position);

  // ---- Unwrap errors and tilt report ----------------------------------------------------
  //! Keeps the unwrap errors of a vortex surface: the count and the two pictures (the
  //! error values are dropped).
  void KeepUnwrapErrors(fourier::UnwrapErrorReport report);
  //! "View" beside "Possible unwrap errors": the modal "Unwrap Errors" dialog with the two
  //! pictures of the last vortex surface. Nothing happens before there are pictures.
  void ShowUnwrapErrors();
  bool HasUnwrapErrorPictures() const { return !unwrapErrorReport_.errorImage.empty(); }
  //! A line of the tilt report (without its line end).
  void AddTiltReportLine(const std::string& line) { tiltReport_.push_back(line); }
  //! "Show Tilt info": the "Tilt Report" dialog with TiltReportText.
  void ShowTiltReport();
  //! Every line of the tilt report followed by CR LF.
  std::string TiltReportText() const;

  // ---- Simulated interferograms ---------------------------------------------------------
  //! "Simulated Igram": the working image becomes the interferogram the live coefficients
  //! would produce, the mirror outline its circle; display mode ArtificialInterferogram.
  void ShowSimulatedIgram();
  //! "Null Spherical": toggles the simulation null switch and runs "Simulated Igram".
  void ToggleSimulationNullSpherical();
  //! "Calibration igrams" after its dialog's "OK": stores the pattern, draws the simulated
  //! interferogram with it (display mode CalibrationInterferogram) and selects the
  //! interferogram tab.
  void ShowCalibrationIgram(const fringes::CalibrationPattern& pattern);
  //! "Calibration igrams": the dialog "PV error height" on a copy of the stored pattern;
  //! on "OK" ShowCalibrationIgram with the edited pattern, on "Cancel" nothing changes.
  void CalibrationIgrams();
  //! Draws the simulated or calibration interferogram again for the current display mode
  //! (after the terms changed).
  void RegenerateSimulatedIgram();

  // ---- Outline files (".oln") -----------------------------------------------------------
  //! "Save FFT outlines": asks for the name and writes the mirror outline, the sidelobe
  //! selector and the obstruction (".oln"). A failed write is reported and keeps the old
  //! file.
  void SaveFftOutlines();
  bool SaveFftOutlines(const std::string& path);
  //! "Read FFT outlines": asks for the file and takes the outlines it holds, the
  //! obstruction only when the file has that section; a bad file is reported and changes
  //! nothing.
  void ReadFftOutlines();
  bool ReadFftOutlines(const std::string& path);

 private:
  //! How a step of the road ended: `told` when its reason was shown to the user.
  struct Step {
    bool ok = false;
    bool told = false;
  };
  Step Tell(const std::string& message);
  Step Spectrum(int resizeValue, const fourier::FringeConditioning& conditioning);
  //! The conditioning steps the settings ask for.
  fourier::FringeConditioning StoredConditioning() const;
  Step VortexSurface();
  Step SidelobeSurface();
  bool CenterAndResizeTo(int resizeValue);
  //! Adds a computed Fourier surface: its set, the list entry (current), the tilt-report
  //! line; wavefront source, contour display.
  bool AddFftSurface(fourier::FftSurfaceResult& result);
  //! Computes the warnings of the surface just added from `evidence` (the picture, outline
  //! and fringe figures are filled in here), keeps them and shows each as a notice.
  void WarnAboutSurface(fourier::RoadEvidence evidence);
  //! Draws the simulated interferogram, with `pattern` when given, into the working image.
  bool DrawSimulatedIgram(const std::optional<fringes::CalibrationPattern>& pattern);

  AnalysisSession& session_;
  fourier::FftAnalysisState fft_;
  int smoothOrientationSlider_ = fourier::kDefaultSmoothingSlider;
  bool vortexDebugShown_ = false;
  std::vector<fourier::VortexDebugBox> checkedVortexDebugBoxes_;
  std::vector<std::pair<std::string, raster::ArgbImage>> debugImages_;
  int unwrapErrors_ = 0;
  fourier::UnwrapErrorReport unwrapErrorReport_;
  optics::ZernikeCoefficients lastFftFit_{};
  std::vector<fourier::RoadWarning> lastWarnings_;
  bool lastFftInverted_ = false;
  bool lastFftSignDecided_ = true;
  fourier::SeamReport lastSeams_;
  //! What the last spectrum was conditioned with (its surfaces re-join seams when any step
  //! was on) and the last surface computed, for the error estimate.
  bool hasFftSurface_ = false;
  bool lastSurfaceSidelobe_ = false;
  fourier::FringeConditioning lastConditioning_;
  raster::ArgbImage inverseFftImage_;
  bool simulationNullSpherical_ = false;
  fringes::CalibrationPattern calibrationPattern_;
  std::vector<std::string> tiltReport_;
};

}  // namespace qm::app
