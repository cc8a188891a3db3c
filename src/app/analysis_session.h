// The one analysis session: it owns the shared state (settings, prompter, mirror, metrics),
// one controller per concern, the job runner and the refresh cycle. Every command is a plain
// method call, followed by a refresh of the current result and the display.
//
// It never opens a window: questions go to the Prompter, drawing requests to the
// SessionView, and background jobs report through notifications that the UI thread
// handles in order (ProcessNotifications).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/display_mode.h"
#include "app/interferogram_desk.h"
#include "app/job_runner.h"
#include "app/notification.h"
#include "app/page_renderer.h"
#include "app/presentation.h"
#include "app/progress_dialog.h"
#include "app/prompter.h"
#include "app/session_options.h"
#include "app/session_view.h"
#include "app/settings_store.h"
#include "app/surface_view_controller.h"
#include "base/progress.h"
#include "fourier/fft_analysis_state.h"
#include "fourier/sidelobe.h"
#include "fourier/vortex.h"
#include "fringes/calibration_pattern.h"
#include "optics/bath_astig_calculator.h"
#include "optics/mirror_config.h"
#include "optics/wavefront_metrics.h"
#include "optics/zernike_state.h"
#include "optics/zernike_terms_dialog_model.h"
#include "raster/argb_image.h"
#include "wavefront/grid_fit.h"
#include "wavefront/wavefront_display.h"
#include "wavefront/wavefront_grid.h"
#include "wavefront/wavefront_transforms.h"

namespace qm::app {

//! The view's one-shot timers that debounce expensive spins; the numbers are the timers'.
enum class DeferredAction : int { kColourScale = 3, kEdgeMargins = 4, kDefocus = 6 };

class AnalysisSession {
 public:
  static constexpr const char* kTiltReportHeader =
      "piston, defocus, xtilt, ytilt xastig, yastig\r\n";
  static constexpr const char* kBusyMessage = "Please wait: a background job is running.";

  //! Builds the session in start-up order: settings, mirror configuration, lambdaScale,
  //! the demonstration surface, the tilt-report header. `settings` and `prompter` must
  //! outlive the session.
  AnalysisSession(SettingsStore& settings, Prompter& prompter);
  ~AnalysisSession();
  AnalysisSession(const AnalysisSession&) = delete;
  AnalysisSession& operator=(const AnalysisSession&) = delete;

  void SetView(SessionView* view) { view_ = view ? view : &silentView_; }

  // ---- Top-level state --------------------------------------------------------------
  bool RefitNeeded = false;

  // ---- Mirror and test --------------------------------------------------------------
  optics::MirrorConfig mirror;
  double lambdaScale = 650.0 / 550.0;  // wavelength / 550: reported figures in 550 nm waves
  optics::BathAstigSetting bath;

  // ---- Metrics ----------------------------------------------------------------------
  //! RMS, Strehl and best conic of the current result, recomputed on every refresh.
  optics::CurrentMetrics metrics;

  // ---- Zernike sets -----------------------------------------------------------------
  optics::ZernikeState zernikes;
  //! "vew terms": the surface flags with the live values.
  optics::ZernikeTermsDialogModel surfaceTermsDialog{
      optics::ZernikeTermsDialogModel::Kind::kSurfaceTerms, &zernikes.surfaceTermEnabled,
      &zernikes.live, [this] {
        Post({NotifyTarget::kSession, kApplyTermsMessage, 0, 0, {}});
      }};
  //! "WaveFront Zernikes": the terms nulled from a wavefront.
  optics::ZernikeTermsDialogModel nullTermsDialog{
      optics::ZernikeTermsDialogModel::Kind::kTermNulls, &zernikes.nullTermEnabled, &zernikes.live,
      [this] {
        Post({NotifyTarget::kSession, kApplyTermsMessage, 0, 0, {}});
      }};

  // ---- Wavefronts ------------------------------------------------------------------
  wavefront::WavefrontList wavefronts;
  //! The last grid fit, terms 36..38 cleared: what SubtractZernikesFromGrid removes.
  optics::ZernikeCoefficients GridFitCoefficients{};
  //! The last grid fit as it came out (the inversion check reads its term 8).
  optics::ZernikeCoefficients rawGridFit{};
  int EdgeIgnoreOutside = 0;  // pixels: outline shrunk for term removal and RMS
  int EdgeIgnoreCenter = 0;   // pixels: obstruction enlarged for term removal
  double edgeScale = 1.0;     // (rx - EdgeIgnoreOutside) / rx of the current entry
  //! What the displays draw for the current wavefront: the nulled residual.
  wavefront::WavefrontGrid displayedWavefront;
  //! The "Low Pass Filter" edit (1271) and the position of its spin (1275), 0 .. 100.
  std::string lowPassText = "off";
  int lowPassSpinPosition = 100;
  //! The read-only edits of the "Ignore Edge" spins: "Outside" (1412) and "Center" (1413).
  std::string edgeIgnoreOutsideText;
  std::string edgeIgnoreCenterText;

  // ---- Tilt report ------------------------------------------------------------------
  std::vector<std::string> tiltReport;

  // ---- Controllers --------------------------------------------------------------------
  //! The options kept in the settings (height, limit lines, resize value, gamma, colours).
  SessionOptions& options() { return options_; }
  const SessionOptions& options() const { return options_; }
  //! Display mode, source, tabs, panels, title and status bar, and the display commands.
  Presentation& presentation() { return presentation_; }
  const Presentation& presentation() const { return presentation_; }
  //! The opened picture, its outlines and excluded areas, the filters, the picture view.
  InterferogramDesk& interferogram() { return desk_; }
  const InterferogramDesk& interferogram() const { return desk_; }
  //! The 3-D view, its mesh and the colour scale of the surface panel.
  SurfaceViewController& surface() { return surface_; }
  const SurfaceViewController& surface() const { return surface_; }
  //! The contour and report pages, the all-maps tiles and the last page drawn.
  PageRenderer& pages() { return pages_; }
  const PageRenderer& pages() const { return pages_; }
  //! The window that shows the session (the silent one when there is none).
  SessionView& view() { return *view_; }
  Prompter& prompter() { return prompter_; }
  //! What the save dialogs propose: the title without its extension.
  std::string ProposedName() const;

  // ---- Refresh cycle ------------------------------------------------------------------
  //! The current result again from its source: coefficients or wavefront, title, metrics,
  //! the display's data; then a redraw.
  void RefreshCurrent();
  //! Metrics, the mesh when a 3-D surface is shown, and a redraw.
  void RebuildDisplay();
  //! Prepares what the pages draw (the tiles of the all-maps page), then the view draws
  //! again from the data prepared here.
  void Redraw();
  //! The current result changed: the next fit must run, the mesh be rebuilt; refresh.
  void ResultChanged();
  //! Fit, term removal and metrics of the current wavefront, then its display.
  void RebuildWavefrontDisplay();
  //! RMS, Strehl and best conic of the current result.
  void ComputeMetrics();
  //! (Re)starts the view's one-shot timer of `action`: a burst of spins costs one refresh.
  void Defer(DeferredAction action, int delayMs);
  //! A deferred action's timer fired (the view calls this; tests call it directly).
  void RunDeferred(DeferredAction action);
  //! A new picture was installed: its outlines, the Fourier road's reset, the title and the
  //! interferogram tab.
  void ResetForNewImage(const std::string& path);
  bool HasWavefronts() const { return !wavefronts.Empty(); }

  // ---- Mirror configuration ---------------------------------------------------------
  //! "Mirror Info": on OK stores the configuration, re-applies the terms and refreshes.
  void EditMirrorInfo();
  //! "Calculate Bath Astig".
  void BathAstigCalculator();
  //! "Error Margins": the null-uncertainty calculator; informational only.
  void NullVariation();
  //! Fringe-file mirror data against the configuration ("Keep" / "Replace").
  void ReconcileMirrorData(const std::string& fileName, const optics::MirrorFileData& data);

  // ---- Options written to the settings ----------------------------------------------
  //! "Default resize Value": asks for the diameter in the dialog "Change Resize Value"
  //! (SessionOptions::kMinResizeValue … kMaxResizeValue) and on OK sets and stores it.
  void EditResizeValue();
  static constexpr const char* kResizeValueTitle = "Change Resize Value";
  static constexpr const char* kResizeValueText =
      "Set the size the Mirror image in the interferogram  will be resized  to. ";
  void ChooseColour(ColourSlot slot);  // Configuration > Colors

  // ---- Zernike sets -----------------------------------------------------------------
  //! Stores the astigmatism flags, makes the live coefficients the current set again and
  //! redraws (the terms dialogs' "apply").
  void ApplyTermChanges();
  void AddZernikeSet(optics::ZernikeSet set);
  void SelectZernikeSet(int index);
  void NextZernikeSet();
  void PreviousZernikeSet();
  void RemoveCurrentZernikeSet();
  void DeleteSelectedZernikeSets();
  void SelectAllZernikeSets();
  void SelectNoZernikeSets();
  //! "Clear zerns and fringes".
  void ClearAll();
  void AverageSelected();
  //! "subtract one zernike\wavefront set from another": the set is chosen by the prompter.
  void SubtractZernikeSet();
  void RotateZernikes(double angleDeg);
  void FlipZernikes(optics::FlipAxis axis);
  void NormalizeZernikes(double newWavelengthNm, bool alsoChangeConfig);
  //! "Read Zernike file/s": asks for the files.
  void ReadZernikeFiles();
  //! Reads the given files in order, as the command does after its dialog.
  void ReadZernikeFiles(const std::vector<std::string>& paths);
  //! "Save Zernike file": asks for the name and writes the live coefficients.
  void SaveZernikeFile();
  //! "Save average Zernikes".
  void SaveAverageZernikes();
  bool CanSaveAverageZernikes() const { return zernikes.lastAverage[0] != 0.0; }
  //! "Save zernike stats".
  void SaveZernikeStatistics();

  // ---- Dialogs and windows of the Zernike, picture and Fourier commands ------------
  //! "vew terms": the terms dialog bound to surfaceTermEnabled, modeless.
  void ShowSurfaceTermsDialog();
  //! "WaveFront Zernikes": the terms dialog bound to nullTermEnabled, modeless.
  void ShowNullTermsDialog();
  //! "Rotate Zernike": the "Rotate" dialog, then RotateZernikes or FlipZernikes. An angle
  //! that is not a finite number is refused with a message.
  void RotateZernikesFromDialog();
  //! "Rotate Wavefront": the "Rotate" dialog, then TransformWavefront on the current entry.
  void RotateWavefrontFromDialog();
  //! "Normalize Zernikes": the "Input wavelength" dialog (550 nm proposed), then
  //! NormalizeZernikes.
  void NormalizeZernikesFromDialog();
  //! "View" beside "Possible unwrap errors": the modal "Unwrap Errors" dialog with the two
  //! pictures of the last vortex surface. Nothing happens before there are pictures.
  void ShowUnwrapErrors();
  bool HasUnwrapErrorPictures() const { return !unwrapErrorReport.errorImage.empty(); }
  //! "Show Tilt info": the "Tilt Report" dialog with TiltReportText.
  void ShowTiltReport();
  //! Every line of the tilt report followed by CR LF.
  std::string TiltReportText() const;

  // ---- Wavefronts ------------------------------------------------------------------
  //! "Read FFT WaveFront": asks for the files and reads them on a worker thread.
  void ReadWavefrontFiles();
  //! Reads the given ".wft" files in order on a worker thread (see WaitForJob).
  bool ReadWavefrontFiles(const std::vector<std::string>& paths);
  //! "Save FFT WaveFront": asks for the name and writes the current entry on a worker thread.
  void SaveWavefrontFile();
  bool SaveWavefrontFile(const std::string& path);
  //! Fits the 42 terms to the current entry when RefitNeeded is set. False when the fit
  //! failed (the message was shown and the previous coefficients kept).
  bool FitCurrentWavefront();
  //! "Rotate Wavefront" (32903): rotate or flip the current entry into a new entry, fitted
  //! and stored with its Zernike set. An angle that is not a finite number is refused.
  void TransformWavefront(wavefront::WavefrontTransform transform, double angleDegrees);
  //! "Invert wavefront": the current entry's values change sign; refit; contour display.
  void InvertWavefront();
  //! What is removed from a wavefront before it is shown, from the current settings. The
  //! "Center" margin enlarges the current entry's obstruction only when it has one.
  wavefront::TermRemoval CurrentTermRemoval() const;
  //! The low-pass filter of the edit's text and the image filter mode.
  wavefront::LowPassSetting CurrentLowPass() const;
  //! The low-pass spin: moves its position by `delta` (kept in 0 .. 100) and writes the
  //! position's text into the edit. Takes effect at the next "apply".
  void SpinLowPass(int delta);
  //! Text typed into the low-pass edit; takes effect at the next "apply".
  void SetLowPassText(const std::string& text);
  //! "apply" of the low-pass group: refit, recompute and redraw.
  void ApplyLowPassFilter();
  //! "Ignore Edge" spins ("Outside" 1384, "Center" 1385): change the margin, write its
  //! edit, set RefitNeeded and restart the one-second refresh, so a burst of clicks costs
  //! one recomputation. Nothing happens while the wavefront list is empty.
  void SpinEdgeIgnoreOutside(int delta);
  void SpinEdgeIgnoreCenter(int delta);
  //! "Zernike Smoothing": the order from the dialog, computed on a worker thread from the
  //! current entry into a new fitted entry "%s %d Zern smoothed" shown in 3-D.
  void ZernikeSmoothing();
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

  // ---- Fourier road ----------------------------------------------------------------
  //! Largest transform side "2.    FFT" accepts: the road holds several N x N arrays,
  //! about 250 bytes per element in all (4 GB at this size).
  static constexpr int kMaxFftSize = 4096;
  //! The picture's width and height, then kMaxFftSize twice.
  static constexpr const char* kFftTooLargeFormat =
      "The picture is %d x %d pixels: too large for the FFT analysis (at most %d x %d).\nCrop "
      "it to the mirror or resize it first.";
  static constexpr const char* kFftOutOfMemoryMessage =
      "There is not enough memory for the FFT analysis.\nAnalysis aborted";
  //! Spectrum, prepared image, sidelobe selector, spike radius, filter and invert latch.
  fourier::FftAnalysisState fft;
  //! "Smooth Orientation" slider position, 1 … 100.
  int smoothOrientationSlider = fourier::kDefaultSmoothingSlider;
  //! "show vortex debug": the checked "Vortex Debug" boxes run their stages.
  bool vortexDebugBoxes = false;
  std::vector<fourier::VortexDebugBox> checkedVortexDebugBoxes;
  //! Pictures of the last run's checked debug stages: stage name, grey picture.
  std::vector<std::pair<std::string, raster::ArgbImage>> debugImages;
  //! "Possible unwrap errors" of the last vortex surface.
  int unwrapErrors = 0;
  //! Its count and the two pictures of the "Unwrap Errors" dialog (the error values are
  //! not kept).
  fourier::UnwrapErrorReport unwrapErrorReport;
  //! The 42 coefficients fitted by the last Fourier surface, before terms were removed.
  optics::ZernikeCoefficients lastFftFit{};
  //! The last vortex surface was inverted (by the user's Yes or the invert-always latch).
  bool lastFftInverted = false;
  //! "Inverse FFT": the picture titled "inverse fft" (empty until shown).
  raster::ArgbImage inverseFftImage;
  //! "Null Spherical" of the simulation panel: the artificial null applies while a
  //! simulated interferogram is drawn.
  bool simulationNullSpherical = false;
  //! "PV error height": the pattern of the calibration interferograms (kept while the
  //! program runs).
  fringes::CalibrationPattern calibrationPattern;

  //! "2.    FFT": the large-image question, the channel advice, the spectrum; display
  //! mode FftView. False when it stopped (its message was shown) or could not run.
  bool ComputeSpectrum();
  //! "Center and Resize image to %dX%d". False when nothing was done.
  bool CenterAndResize();
  //! "3. Compute Surface": the vortex road. False when it stopped (message shown) or had
  //! nothing to do.
  bool ComputeVortexSurface();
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
  //! "Compute Surface" of the manual sidelobe panel. False when nothing was added.
  bool ComputeSidelobeSurface();
  //! "Central Spike Mask" spin: the radius changes by minus `delta`, never below 0.
  void StepSpikeMaskRadius(int delta);
  //! The read-only edit beside the spike-mask spin.
  std::string SpikeMaskText() const;
  //! "Inverse FFT": fills inverseFftImage from the unfiltered spectrum.
  void ShowInverseFft();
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

  // ---- Side panels --------------------------------------------------------------------
  //! The "Vortex Debug" check boxes: which intermediate stages the vortex road shows.
  void SetVortexDebugBox(fourier::VortexDebugBox box, bool checked);
  bool VortexDebugBoxChecked(fourier::VortexDebugBox box) const;
  //! "Smooth Orientation" slider (1400), kept in 1 … 100.
  void SetSmoothOrientation(int position);
  //! A line of the Zernike list box was selected or deselected.
  void SetZernikeLineSelected(int index, bool selected);
  //! The wavefront list box's caret line: that entry becomes the current wavefront.
  void SelectWavefront(int index);
  //! The wavefront panel's arrows: step the current wavefront with wrap-around.
  void NextWavefront();
  void PreviousWavefront();
  //! Puts the low-pass spin (1275) at `position` (kept in 0 … 100) without writing its
  //! edit: the window's start position, from which the spin's steps go on.
  void SetLowPassSpinPosition(int position);

  // ---- Notifications and jobs -------------------------------------------------------
  //! Post a notification (any thread).
  void Post(Notification n) { queue_.Post(std::move(n)); }
  NotificationQueue& queue() { return queue_; }
  //! Handles every queued notification, oldest first (UI thread).
  void ProcessNotifications();
  //! The background jobs and the progress dialog.
  JobRunner& jobs() { return jobs_; }
  const JobRunner& jobs() const { return jobs_; }
  //! True (with the status message) when a job runs: the caller must not touch the lists,
  //! coefficients or display data.
  bool RefuseIfBusy();

 private:
  void ReadSettings();
  void HandleSessionMessage(const Notification& n);
  void OnApplyTermsMessage();
  //! Fit (when RefitNeeded), term removal, low-pass, metrics of the current entry.
  void BuildDisplayedWavefront();
  void TermsChanged() { view_->TermsChanged(); }
  std::optional<std::string> AskZernikeSaveName();
  bool FitWavefront(const wavefront::LoadedWavefront& entry, optics::ZernikeCoefficients& fit,
                    ProgressSink& progress);
  //! Fits `entry`, stores its set and adds it to the list as the current wavefront.
  bool AddFittedWavefront(wavefront::LoadedWavefront entry, ProgressSink& progress);
  void ReadWavefrontFilesJob(const std::vector<std::string>& paths, ProgressSink& progress,
                             const std::function<void(Notification)>& post);
  void WriteCoefficients(const std::string& path, const optics::ZernikeCoefficients& c);

  //! The Fourier road's per-image reset: the prepared image and the spectrum belong to the
  //! previous picture.
  void ResetFftForNewImage();
  //! Adds a computed Fourier surface: its set, the list entry (current), the tilt-report
  //! line; wavefront source, contour display.
  bool AddFftSurface(fourier::FftSurfaceResult& result);
  //! Draws the simulated interferogram, with `pattern` when given, into the working image.
  bool DrawSimulatedIgram(const std::optional<fringes::CalibrationPattern>& pattern);

  SettingsStore& settings_;
  Prompter& prompter_;
  SessionOptions options_{settings_};
  SessionView silentView_;
  SessionView* view_ = &silentView_;
  NotificationQueue queue_;
  JobRunner jobs_{*this};
  InterferogramDesk desk_{*this};
  Presentation presentation_{*this};
  SurfaceViewController surface_{*this, settings_};
  PageRenderer pages_{*this};
};

}  // namespace qm::app
