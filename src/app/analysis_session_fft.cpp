// The Fourier road of the session: "2.    FFT", the vortex surface ("3. Compute Surface"),
// the manual sidelobe road and its controls, the inverse-FFT check and the simulated
// interferogram. The numerical work is in fft/ and fringes/; this file asks the questions,
// shows the messages and puts the results into the session's lists.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "app/analysis_session.h"
#include "base/text_format.h"
#include "fourier/fringe_transform.h"
#include "fourier/sidelobe.h"
#include "fourier/tilt_report.h"
#include "fourier/vortex.h"
#include "fringes/simulated_igram.h"

namespace qm::app {
namespace {

// The outline editor's tools work on the sidelobe selector for the scope of one command.
class SidelobeTarget {
 public:
  // Redirects the shared editor to the selector ellipse and its points. Until the destructor runs,
  // calls such as Grow or MoveKey act on the sidelobe. The object must therefore be a named local:
  // an unnamed temporary would end the redirect before the next statement.
  SidelobeTarget(image::OutlineEditor& editor, fourier::FftAnalysisState& state) : editor_(editor) {
    editor_.SetSidelobeTarget(state.sidelobeSelector, state.selectorPoints);
  }
  // Runs on each way out of the command, an exception included. A target left set would make the
  // next mirror outline command edit the selector.
  ~SidelobeTarget() { editor_.ClearSidelobeTarget(); }
  // A copy's destructor would clear the target while the original still needs it.
  SidelobeTarget(const SidelobeTarget&) = delete;
  SidelobeTarget& operator=(const SidelobeTarget&) = delete;

 private:
  image::OutlineEditor& editor_;
};

}  // namespace

void AnalysisSession::ResetFftForNewImage() {
  // The prepared image and the spectrum describe the previous picture: a surface computed
  // from them would carry the new picture's name.
  fft.preparedImage.clear();
  // clear() keeps the capacity, so this asks for the memory to be given back as well.
  fft.preparedImage.shrink_to_fit();
}

// Passes a chain of checks, ending at the first that fails, then transforms the picture. True
// means that the spectrum is computed and on display. After false the display mode is as before,
// but a resize or a channel change made on the way stays in effect.
bool AnalysisSession::ComputeSpectrum() {
  if (RefuseIfBusy()) return false;
  if (!desk_.HasInterferogram()) {
    prompter_.Message(fourier::kNoImageMessage);
    return false;
  }
  // The resize is offered ahead of the size limit because it can bring a picture that is too large
  // under it. The result of CenterAndResize is not needed: if nothing was resized, the work goes
  // on with the picture as it is.
  if (fourier::IsLargeImageForFft(desk_.outlines().mirror.outline) &&
      prompter_.AskYesNo(fourier::kLargeImageQuestion)) {
    CenterAndResize();
  }
  // Fetched after the resize, so that the limit is tested on the final size. The later steps ask
  // for the working image again, because the channel choice comes in between.
  const raster::ArgbImage& picture = desk_.igram().WorkingImage();
  // The longer side decides. A side of exactly kMaxFftSize passes; one pixel more is refused.
  if (std::max(picture.width, picture.height) > kMaxFftSize) {
    prompter_.Message(
        CFormat(kFftTooLargeFormat, picture.width, picture.height, kMaxFftSize, kMaxFftSize));
    return false;
  }
  presentation_.SetStatusSuffix("");
  presentation_.UpdateTitle();
  // Advice is sought only while all channels are on; a channel picked earlier is kept. The choice
  // has to be made before the transform, which is given CurrentChannel().
  if (desk_.igram().CurrentChannel() == image::Channel::kAll) {
    desk_.EditableIgram().SetChannel(
        fourier::AdviseChannel(desk_.igram().WorkingImage(), image::Channel::kAll,
                               [this](const std::string& q) { return prompter_.AskYesNo(q); }));
  }
  std::string message;
  // An empty message stands for success, so a failed allocation is turned into a message and takes
  // the same exit as the other errors.
  try {
    message = fourier::ComputeSpectrum(
        fft, desk_.igram().WorkingImage(), desk_.igram().CurrentChannel(),
        desk_.outlines().mirror.outline, desk_.outlines().obstruction.outline);
  } catch (const std::bad_alloc&) {
    message = kFftOutOfMemoryMessage;
  }
  if (!message.empty()) {
    prompter_.Message(message);
    return false;
  }
  presentation_.SetMode(DisplayMode::FftView);
  Redraw();
  return true;
}

bool AnalysisSession::CenterAndResize() {
  if (RefuseIfBusy() || !desk_.HasInterferogram()) return false;
  // Picture and outlines go through one call so that they change together. The zoom is fitted
  // again only after success.
  if (!fourier::CenterAndResize(desk_.EditableIgram(), desk_.EditableOutlines(),
                                options_.resizeValue()))
    return false;
  desk_.ZoomFit();
  return true;
}

// The common end of the vortex and the sidelobe road. It moves the entry out of the result, so
// callers must not read result.entry afterwards. On failure it hides the progress dialog itself;
// on success that is left to the caller, who still has to refresh the display.
bool AnalysisSession::AddFftSurface(fourier::FftSurfaceResult& result) {
  lastFftFit = result.fit;
  // Copied first, because the move below leaves the entry's name unspecified.
  const std::string name = result.entry.name;
  if (!AddFittedWavefront(std::move(result.entry), jobs_.progress())) {
    jobs_.progressDialog().Hide();
    return false;
  }
  // Appended only once the list has accepted the wavefront, so a rejected one leaves no line in
  // the tilt report.
  tiltReport.push_back(result.tiltReportLine);
  presentation_.SetCurrentItemName(name);
  presentation_.SetStatusSuffix("");
  presentation_.UseSource(ResultSource::WavefrontList);
  presentation_.CheckSourceButtons(ResultSource::WavefrontList);
  // The new surface is now the current one, so the former fit and the 3-D mesh no longer belong to
  // it.
  RefitNeeded = true;
  surface_.MarkMeshStale();
  return true;
}

// Fills the request from the session's state, runs the computation and stores the surface. There
// are three outcomes: nothing to do, which ends quietly with false; a message, which is shown; or
// a surface, which goes through AddFftSurface.
bool AnalysisSession::ComputeVortexSurface() {
  if (RefuseIfBusy() || !fft.HasPreparedImage()) return false;
  presentation_.SetStatusSuffix("");
  presentation_.UpdateTitle();
  fourier::VortexSurfaceRequest request;
  request.outline = desk_.outlines().mirror.outline;
  request.obstruction = desk_.outlines().obstruction.outline;
  // "Apply to Wavefront" off keeps the excluded areas in the map.
  request.ignoreRegions =
      desk_.outlines().regions.applyToWavefront ? &desk_.outlines().regions : nullptr;
  request.mirror = mirror;
  request.nullTermEnabled = zernikes.nullTermEnabled;
  request.documentPath = desk_.igram().Label();
  request.smoothingSlider = smoothOrientationSlider;
  if (vortexDebugBoxes) request.debugBoxes = checkedVortexDebugBoxes;
  // The numerical code has no prompt port of its own, so it puts its question through this
  // callback.
  request.askInvert = [this](const std::string& q) { return prompter_.AskYesNo(q); };

  fourier::VortexSurfaceResult result;
  try {
    result = fourier::ComputeVortexSurface(fft, request, jobs_.progress());
  } catch (const std::bad_alloc&) {
    result.surface.message = kFftOutOfMemoryMessage;
  }
  // Tested before debugImages is cleared, so a run with nothing to do keeps the pictures of the
  // run before.
  if (result.nothingToDo) return false;
  debugImages.clear();
  for (fourier::VortexDebugOutput& d : result.debug) {
    debugImages.emplace_back(d.title, std::move(d.image));
  }
  // Shown ahead of the error check, so the debug pictures of a failed computation can be looked at
  // too.
  for (const auto& [title, picture] : debugImages)
    prompter_.ShowPicture(title, picture);
  if (!result.surface.ok()) {
    jobs_.progressDialog().Hide();
    prompter_.Message(result.surface.message);
    return false;
  }
  // The count is read before the next line moves the report away.
  unwrapErrors = result.unwrapErrors.count;
  unwrapErrorReport = std::move(result.unwrapErrors);
  // The error map is dropped to save memory; the rest of the report stays for ShowUnwrapErrors.
  unwrapErrorReport.errorMap.clear();
  unwrapErrorReport.errorMap.shrink_to_fit();
  lastFftInverted = result.inverted;
  if (!AddFftSurface(result.surface)) return false;
  presentation_.SetMode(DisplayMode::Contour);
  presentation_.ContourPanelSetup();
  RefreshCurrent();
  jobs_.progressDialog().Hide();
  return true;
}

void AnalysisSession::PlaceSidelobeSelector(double x, double y) {
  if (RefuseIfBusy() || !fft.HasSpectrum()) return;
  // The finite test is needed beside the range test: NaN compares false with everything, would
  // pass the comparisons and make the integer casts below undefined. Valid positions run from 0 up
  // to, but not including, fftSize.
  if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x >= fft.fftSize ||
      y >= fft.fftSize) {
    return;
  }
  // The casts cut off the fraction, so 12.9 becomes 12.
  fft.selectorPoints.push_back({static_cast<int>(x), static_cast<int>(y)});
  // The first four points are only collected. The fifth and each later one fit the ellipse anew to
  // all points so far.
  if (fft.selectorPoints.size() >= 5) fft.sidelobeSelector.FitToPoints(fft.selectorPoints);
  Redraw();
}

void AnalysisSession::EraseSidelobeSelector() {
  if (RefuseIfBusy()) return;
  SidelobeTarget target(desk_.EditableOutlines(), fft);
  desk_.EditableOutlines().EraseEllipse();
  Redraw();
}

// This and the similar commands below share one pattern: refuse while busy, redirect the editor
// for the scope of the call, and redraw only if the editor reports a change.
void AnalysisSession::SidelobeCenterAndEdge() {
  if (RefuseIfBusy()) return;
  SidelobeTarget target(desk_.EditableOutlines(), fft);
  if (desk_.EditableOutlines().CenterAndEdge()) Redraw();
}

void AnalysisSession::SidelobeEdgeAndEdge() {
  if (RefuseIfBusy()) return;
  SidelobeTarget target(desk_.EditableOutlines(), fft);
  if (desk_.EditableOutlines().EdgeAndEdge()) Redraw();
}

void AnalysisSession::GrowSidelobeSelector() {
  if (RefuseIfBusy()) return;
  SidelobeTarget target(desk_.EditableOutlines(), fft);
  if (desk_.EditableOutlines().Grow()) Redraw();
}

void AnalysisSession::ShrinkSidelobeSelector() {
  if (RefuseIfBusy()) return;
  SidelobeTarget target(desk_.EditableOutlines(), fft);
  if (desk_.EditableOutlines().Shrink()) Redraw();
}

void AnalysisSession::MoveSidelobeSelector(image::ArrowKey key) {
  if (RefuseIfBusy()) return;
  SidelobeTarget target(desk_.EditableOutlines(), fft);
  if (desk_.EditableOutlines().MoveKey(key)) Redraw();
}

void AnalysisSession::RemoveSidelobeSelectorPoint(double x, double y) {
  if (RefuseIfBusy()) return;
  SidelobeTarget target(desk_.EditableOutlines(), fft);
  // The scale is 1.0, where the interferogram's own handler passes the picture's zoom.
  if (desk_.EditableOutlines().RightButtonDown(x, y, 1.0)) Redraw();
}

void AnalysisSession::SidelobeMouseMove(double x, double y) {
  if (!fft.HasSpectrum()) return;
  SidelobeTarget target(desk_.EditableOutlines(), fft);
  // The spectrum is square, so fftSize serves as both width and height.
  if (desk_.EditableOutlines().MouseMove(x, y, 1.0, fft.fftSize, fft.fftSize).redraw) Redraw();
}

void AnalysisSession::CenterSidelobe() {
  if (RefuseIfBusy()) return;
  if (fourier::CenterSidelobe(fft)) Redraw();
}

void AnalysisSession::SwitchSidelobes() {
  if (RefuseIfBusy() || !fft.HasSpectrum()) return;
  fourier::SwitchSidelobes(fft);
  Redraw();
}

void AnalysisSession::SetSidelobeFilterMode(fourier::SidelobeFilterMode mode) {
  // Only stores the mode in the shared state; nothing is recomputed or redrawn here.
  fft.filterMode = mode;
}

// The manual counterpart of ComputeVortexSurface, with the same ending through AddFftSurface. Its
// request carries no excluded regions, no smoothing and no question about inverting.
bool AnalysisSession::ComputeSidelobeSurface() {
  if (RefuseIfBusy() || !fourier::CanComputeSidelobeSurface(fft)) return false;
  fourier::SidelobeSurfaceRequest request;
  request.outline = desk_.outlines().mirror.outline;
  request.obstruction = desk_.outlines().obstruction.outline;
  request.mirror = mirror;
  request.nullTermEnabled = zernikes.nullTermEnabled;
  request.documentPath = desk_.igram().Label();
  fourier::FftSurfaceResult result;
  try {
    result = fourier::ComputeSidelobeSurface(fft, request, jobs_.progress());
  } catch (const std::bad_alloc&) {
    result.message = kFftOutOfMemoryMessage;
  }
  if (!result.ok()) {
    jobs_.progressDialog().Hide();
    prompter_.Message(result.message);
    return false;
  }
  if (!AddFftSurface(result)) return false;
  presentation_.ShowSurface3D();  // the wavefront source: its 3-D surface
  jobs_.progressDialog().Hide();
  return true;
}

void AnalysisSession::StepSpikeMaskRadius(int delta) {
  fourier::StepSpikeMaskRadius(fft, delta);
  Redraw();
}

std::string AnalysisSession::SpikeMaskText() const {
  return fourier::SpikeMaskText(fft.spikeMaskRadius, desk_.igram().Zoom(), fft.fftSize);
}

void AnalysisSession::ShowInverseFft() {
  if (RefuseIfBusy() || !fft.HasSpectrum()) return;
  const std::vector<double> values = fourier::InverseFftMagnitude(fft);
  inverseFftImage = fourier::GreyImage(values, fft.fftSize, fft.fftSize);
  prompter_.ShowPicture("inverse fft", inverseFftImage);
  Redraw();
}

// Without a pattern the picture shows the live Zernike terms; with one it is the calibration
// picture. False means that nothing was drawn, and the prepared FFT image is then kept.
bool AnalysisSession::DrawSimulatedIgram(
    const std::optional<fringes::CalibrationPattern>& pattern) {
  fringes::SimulatedIgramInputs inputs;
  inputs.live = zernikes.live;
  inputs.surfaceTermEnabled = zernikes.surfaceTermEnabled;
  inputs.mirror = mirror;
  inputs.bath = bath;
  inputs.nullSpherical = simulationNullSpherical;
  inputs.pattern = pattern;
  // The mirror outline is handed over through the editable access, so the call can change it along
  // with the picture; the obstruction comes from the read-only access.
  if (!fringes::ShowSimulatedIgram(inputs, desk_.EditableIgram(), desk_.EditableOutlines().mirror,
                                   desk_.outlines().obstruction.outline,
                                   presentation_.clientWidth(), presentation_.clientHeight())) {
    return false;
  }
  ResetFftForNewImage();
  return true;
}

void AnalysisSession::ShowSimulatedIgram() {
  if (RefuseIfBusy()) return;
  // The mode must match the picture, because RegenerateSimulatedIgram uses it to choose which of
  // the two kinds to draw again.
  presentation_.SetMode(DisplayMode::ArtificialInterferogram);
  presentation_.ShowPanelSet(4, false);  // the simulation panel beside the picture
  DrawSimulatedIgram(std::nullopt);
  Redraw();
}

void AnalysisSession::ToggleSimulationNullSpherical() {
  if (RefuseIfBusy()) return;
  simulationNullSpherical = !simulationNullSpherical;
  ShowSimulatedIgram();
}

void AnalysisSession::ShowCalibrationIgram(const fringes::CalibrationPattern& pattern) {
  if (RefuseIfBusy()) return;
  // Kept for two later uses: RegenerateSimulatedIgram draws it again, and CalibrationIgrams starts
  // its dialog from it.
  calibrationPattern = pattern;
  presentation_.SetMode(DisplayMode::CalibrationInterferogram);
  DrawSimulatedIgram(calibrationPattern);
  // The tab control shows the interferogram tab; the picture stays the calibration display.
  presentation_.SetActiveTab(kInterferogramTab);
  Redraw();
}

void AnalysisSession::CalibrationIgrams() {
  if (RefuseIfBusy()) return;
  // The dialog works on a copy, so a dialog that is not accepted leaves the stored pattern
  // untouched.
  fringes::CalibrationPattern pattern = calibrationPattern;
  if (!prompter_.RunCalibrationPattern(pattern)) return;
  ShowCalibrationIgram(pattern);
}

// In a mode other than the two simulated ones no picture is generated; only the redraw happens.
void AnalysisSession::RegenerateSimulatedIgram() {
  if (RefuseIfBusy()) return;
  if (presentation_.mode() == DisplayMode::ArtificialInterferogram) {
    DrawSimulatedIgram(std::nullopt);
  } else if (presentation_.mode() == DisplayMode::CalibrationInterferogram) {
    DrawSimulatedIgram(calibrationPattern);
  }
  Redraw();
}

}  // namespace qm::app
