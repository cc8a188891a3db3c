// "2.    FFT", the vortex surface ("3. Compute Surface"), the manual sidelobe road and its
// controls, the inverse-FFT check, the simulated interferogram and the outline files. The
// numerical work is in fourier/ and fringes/; this file asks the questions, shows the
// messages and hands the results to the session's lists.
#include "app/fourier_road.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "app/analysis_session.h"
#include "app/outline_routing.h"
#include "base/text_format.h"
#include "fourier/fft_outline_file.h"
#include "fourier/fringe_transform.h"
#include "fourier/road_warnings.h"
#include "fourier/sidelobe.h"
#include "fourier/tilt_report.h"
#include "fourier/unwrap_errors_dialog_model.h"
#include "fourier/vortex.h"
#include "fringes/simulated_igram.h"

namespace qm::app {
namespace {

// Shared by saving and reading, so both dialogs offer the same file types; the save path adds a
// proposed name and the overwrite question.
FileRequest OutlineFileRequest(const char* title) {
  FileRequest request;
  request.title = title;
  request.filter = "*.oln *.ini";
  request.defaultExtension = "oln";
  return request;
}

}  // namespace

// The header goes in first, so the report text has its heading even before a surface has been
// computed.
FourierRoad::FourierRoad(AnalysisSession& session) : session_(session) {
  tiltReport_.push_back(kTiltReportHeader);
}

void FourierRoad::ResetForNewImage() {
  // The prepared image and the spectrum describe the previous picture: a surface computed
  // from them would carry the new picture's name.
  fft_.preparedImage.clear();
  // clear() alone keeps the capacity; this asks for the memory of a possibly large image back.
  fft_.preparedImage.shrink_to_fit();
  fft_.preparedSupport.clear();
  fft_.preparedSupport.shrink_to_fit();
  // EstimateError checks this flag and answers with kNoFourierSurfaceMessage until a new surface
  // is made.
  hasFftSurface_ = false;
}

// Lets a step end with "return Tell(...)": not ok, but the user has been told. A plain {} means it
// stopped without a message, and Analyze passes that difference on to its caller.
FourierRoad::Step FourierRoad::Tell(const std::string& message) {
  session_.prompter().Message(message);
  return {false, true};
}

bool FourierRoad::ComputeSpectrum() {
  return Spectrum(session_.options().resizeValue(), StoredConditioning()).ok;
}

fourier::FringeConditioning FourierRoad::StoredConditioning() const {
  return {.normaliseContrast = session_.options().normaliseContrast(),
          .extendFringes = session_.options().extendFringes()};
}

// Runs the checks that may change the picture first, then the transform. The resize value and
// conditioning are parameters because Analyze can override what the options hold.
FourierRoad::Step FourierRoad::Spectrum(int resizeValue,
                                        const fourier::FringeConditioning& conditioning) {
  if (!session_.interferogram().HasInterferogram()) return Tell(fourier::kNoImageMessage);
  if (fourier::IsLargeImageForFft(session_.interferogram().outlines().mirror.outline) &&
      session_.prompter().AskYesNo(fourier::kLargeImageQuestion)) {
    // The return value is not looked at: if the resize does not happen, the spectrum goes on with
    // the picture as it is.
    CenterAndResizeTo(resizeValue);
  }
  // Fetched after the resize question, so that a picture which was too large can pass the limit
  // once it has been reduced. The longer side decides.
  const raster::ArgbImage& picture = session_.interferogram().igram().WorkingImage();
  if (std::max(picture.width, picture.height) > kMaxFftSize) {
    return Tell(
        CFormat(kFftTooLargeFormat, picture.width, picture.height, kMaxFftSize, kMaxFftSize));
  }
  session_.presentation().SetStatusSuffix("");
  session_.presentation().UpdateTitle();
  // Advice is sought just when no single channel has been chosen; a channel picked earlier is left
  // alone.
  if (session_.interferogram().igram().CurrentChannel() == image::Channel::kAll) {
    session_.interferogram().EditableIgram().SetChannel(fourier::AdviseChannel(
        session_.interferogram().igram().WorkingImage(), image::Channel::kAll,
        [this](const std::string& q) { return session_.prompter().AskYesNo(q); }));
  }
  std::string message;
  try {
    message = fourier::ComputeSpectrum(fft_, session_.interferogram().igram().WorkingImage(),
                                       session_.interferogram().igram().CurrentChannel(),
                                       session_.interferogram().outlines().mirror.outline,
                                       session_.interferogram().outlines().obstruction.outline,
                                       conditioning);
  } catch (const std::bad_alloc&) {
    message = kFftOutOfMemoryMessage;
  }
  if (!message.empty()) return Tell(message);
  // Stored after success, because the surface steps read it to decide about rejoining seams and
  // EstimateError replays it.
  lastConditioning_ = conditioning;
  session_.presentation().SetMode(DisplayMode::FftView);
  session_.Redraw();
  return {true, false};
}

bool FourierRoad::CenterAndResize() {
  return CenterAndResizeTo(session_.options().resizeValue());
}

bool FourierRoad::CenterAndResizeTo(int resizeValue) {
  if (!session_.interferogram().HasInterferogram()) return false;
  if (!fourier::CenterAndResize(session_.interferogram().EditableIgram(),
                                session_.interferogram().EditableOutlines(), resizeValue))
    return false;
  // The picture has a new size now, so the zoom is fitted again. Neither refusal above reaches
  // this line.
  session_.interferogram().ZoomFit();
  return true;
}

// Takes the wavefront out of result by moving it, so afterwards the caller may use the other
// fields but not the entry. On false the progress dialog is already hidden.
bool FourierRoad::AddFftSurface(fourier::FftSurfaceResult& result) {
  lastFftFit_ = result.fit;
  hasFftSurface_ = true;
  // Copied before the entry is moved away in the next statement, since the title still needs it.
  const std::string name = result.entry.name;
  if (!session_.wavefronts().AddFittedWavefront(std::move(result.entry),
                                                session_.jobs().progress())) {
    session_.jobs().progressDialog().Hide();
    return false;
  }
  // Comes after the early return, so a surface that was not added leaves no line in the report.
  AddTiltReportLine(result.tiltReportLine);
  session_.presentation().SetCurrentItemName(name);
  session_.presentation().SetStatusSuffix("");
  session_.presentation().UseSource(ResultSource::WavefrontList);
  session_.presentation().CheckSourceButtons(ResultSource::WavefrontList);
  session_.wavefronts().RequestRefit();
  session_.surface().MarkMeshStale();
  return true;
}

// The caller fills in what depends on its road, such as fringes across, unwrap errors and seams;
// the picture, outline and visibility are added here. The evidence is taken by value, so the
// caller's copy stays unchanged.
void FourierRoad::WarnAboutSurface(fourier::RoadEvidence evidence) {
  const raster::ArgbImage& picture = session_.interferogram().igram().WorkingImage();
  const auto& outlines = session_.interferogram().outlines();
  evidence.outline = outlines.mirror.outline;
  evidence.imageWidth = picture.width;
  evidence.imageHeight = picture.height;
  evidence.visibility = fourier::FringeVisibility(
      picture, session_.interferogram().igram().CurrentChannel(), outlines.mirror.outline,
      outlines.obstruction.outline, evidence.fringesAcross);
  // Kept as well as shown, because Analyze copies the list into its result.
  lastWarnings_ = fourier::RoadWarnings(evidence);
  for (const fourier::RoadWarning& w : lastWarnings_)
    session_.prompter().Notice(w.text);
}

bool FourierRoad::ComputeVortexSurface() {
  return VortexSurface().ok;
}

// Needs the image prepared by a successful Spectrum. The order is compute, show debug pictures,
// report failure, keep the evidence, add the surface, warn, and then change the view.
FourierRoad::Step FourierRoad::VortexSurface() {
  if (!fft_.HasPreparedImage()) return {};
  // Emptied before the work starts, so that a run which stops early does not leave the warnings
  // and seams of the one before.
  lastWarnings_.clear();
  lastSeams_ = {};
  session_.presentation().SetStatusSuffix("");
  session_.presentation().UpdateTitle();
  fourier::VortexSurfaceRequest request;
  request.outline = session_.interferogram().outlines().mirror.outline;
  request.obstruction = session_.interferogram().outlines().obstruction.outline;
  // "Apply to Wavefront" off keeps the excluded areas in the map.
  request.ignoreRegions = session_.interferogram().outlines().regions.applyToWavefront
                              ? &session_.interferogram().outlines().regions
                              : nullptr;
  request.mirror = session_.mirror();
  request.nullTermEnabled = session_.zernikes().nullTermEnabled();
  request.documentPath = session_.interferogram().igram().Label();
  request.smoothingSlider = smoothOrientationSlider_;
  // Boxes that are ticked but hidden have no effect; their ticks are kept for when the panel is
  // shown again.
  if (vortexDebugShown_) request.debugBoxes = checkedVortexDebugBoxes_;
  request.askInvert = [this](const std::string& q) { return session_.prompter().AskYesNo(q); };
  // The plain road (no conditioning) keeps the unwrapped map as the flood fill left it.
  request.rejoinSeams = lastConditioning_.any();

  fourier::VortexSurfaceResult result;
  try {
    result = fourier::ComputeVortexSurface(fft_, request, session_.jobs().progress());
  } catch (const std::bad_alloc&) {
    result.surface.message = kFftOutOfMemoryMessage;
  }
  // Ends silently and before the debug pictures are replaced, so those of the previous run remain.
  if (result.nothingToDo) return {};
  // Handled ahead of the failure check below, so a run that fails can still show how far it got.
  debugImages_.clear();
  for (fourier::VortexDebugOutput& d : result.debug) {
    debugImages_.emplace_back(d.title, std::move(d.image));
  }
  for (const auto& [title, picture] : debugImages_)
    session_.prompter().ShowPicture(title, picture);
  if (!result.surface.ok()) {
    session_.jobs().progressDialog().Hide();
    return Tell(result.surface.message);
  }
  fourier::RoadEvidence evidence;
  evidence.fringesAcross = fourier::FringesAcrossFromSpectrum(fft_, request.outline);
  evidence.unwrapErrors = result.unwrapErrors.count;
  // Has to be read here: KeepUnwrapErrors moves the report away a few lines further down.
  evidence.checkedPixels = fourier::UnwrapCheckedPixels(result.unwrapErrors);
  lastSeams_ = result.surface.seams;
  // Without rejoining, the field keeps its default, so no seam count is claimed for a step that
  // did not run.
  if (request.rejoinSeams) evidence.seamsRemaining = lastSeams_.remaining;
  KeepUnwrapErrors(std::move(result.unwrapErrors));
  lastFftInverted_ = result.inverted;
  lastFftSignDecided_ = result.signDecided;
  // An undecided sign is not a failure: the user is told and the surface is still added.
  if (!result.signDecided) session_.prompter().Message(fourier::kSignUndecidedMessage);
  // EstimateError reads this to replay the same road, so it has to change together with the stored
  // fit.
  lastSurfaceSidelobe_ = false;
  // A fit that fails shows its own message.
  if (!AddFftSurface(result.surface)) return {false, true};
  WarnAboutSurface(evidence);
  session_.presentation().SetMode(DisplayMode::Contour);
  session_.presentation().ContourPanelSetup();
  session_.RefreshCurrent();
  session_.jobs().progressDialog().Hide();
  return {true, false};
}

// Adds one clicked point in spectrum pixels. Clicks without a spectrum or outside it are ignored
// without a message.
void FourierRoad::PlaceSidelobeSelector(double x, double y) {
  if (!fft_.HasSpectrum()) return;
  // The finite test must precede the casts, as converting NaN to int is undefined. The range is
  // half open: with an fftSize of 512, 511.9 is accepted as pixel 511 and 512 is refused.
  if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x >= fft_.fftSize ||
      y >= fft_.fftSize) {
    return;
  }
  fft_.selectorPoints.push_back({static_cast<int>(x), static_cast<int>(y)});
  // Up to four points the selector stays as it was; from the fifth on, each click fits it again to
  // all the points collected.
  if (fft_.selectorPoints.size() >= 5) fft_.sidelobeSelector.FitToPoints(fft_.selectorPoints);
  session_.Redraw();
}

void FourierRoad::EraseSidelobeSelector() {
  // The target is built from the session's outlines and fft_ and held in a local for the whole
  // call; the edit itself then goes through the ordinary outline methods. The other selector edits
  // below follow the same pattern, so the target must be declared before the edit.
  SidelobeTarget target(session_.interferogram().EditableOutlines(), fft_);
  session_.interferogram().EditableOutlines().EraseEllipse();
  session_.Redraw();
}

void FourierRoad::SidelobeCenterAndEdge() {
  SidelobeTarget target(session_.interferogram().EditableOutlines(), fft_);
  // A redraw is asked for only when the edit reports that something changed, here and in the edits
  // that follow.
  if (session_.interferogram().EditableOutlines().CenterAndEdge()) session_.Redraw();
}

void FourierRoad::SidelobeEdgeAndEdge() {
  SidelobeTarget target(session_.interferogram().EditableOutlines(), fft_);
  if (session_.interferogram().EditableOutlines().EdgeAndEdge()) session_.Redraw();
}

void FourierRoad::GrowSidelobeSelector() {
  SidelobeTarget target(session_.interferogram().EditableOutlines(), fft_);
  if (session_.interferogram().EditableOutlines().Grow()) session_.Redraw();
}

void FourierRoad::ShrinkSidelobeSelector() {
  SidelobeTarget target(session_.interferogram().EditableOutlines(), fft_);
  if (session_.interferogram().EditableOutlines().Shrink()) session_.Redraw();
}

void FourierRoad::MoveSidelobeSelector(image::ArrowKey key) {
  SidelobeTarget target(session_.interferogram().EditableOutlines(), fft_);
  if (session_.interferogram().EditableOutlines().MoveKey(key)) session_.Redraw();
}

void FourierRoad::RemoveSidelobeSelectorPoint(double x, double y) {
  SidelobeTarget target(session_.interferogram().EditableOutlines(), fft_);
  if (session_.interferogram().EditableOutlines().RightButtonDown(x, y, 1.0)) session_.Redraw();
}

// The spectrum is square, so fftSize serves as both limits; without a spectrum there is no such
// size to pass on.
void FourierRoad::SidelobeMouseMove(double x, double y) {
  if (!fft_.HasSpectrum()) return;
  SidelobeTarget target(session_.interferogram().EditableOutlines(), fft_);
  if (session_.interferogram()
          .EditableOutlines()
          .MouseMove(x, y, 1.0, fft_.fftSize, fft_.fftSize)
          .redraw)
    session_.Redraw();
}

void FourierRoad::CenterSidelobe() {
  if (fourier::CenterSidelobe(fft_)) session_.Redraw();
}

void FourierRoad::SwitchSidelobes() {
  if (!fft_.HasSpectrum()) return;
  fourier::SwitchSidelobes(fft_);
  session_.Redraw();
}

// Just stores the choice. Nothing is recomputed or redrawn; the next SidelobeSurface picks it up
// from fft_.
void FourierRoad::SetSidelobeFilterMode(fourier::SidelobeFilterMode mode) {
  fft_.filterMode = mode;
}

bool FourierRoad::ComputeSidelobeSurface() {
  return SidelobeSurface().ok;
}

// Follows the same course as VortexSurface, but passes no excluded regions, asks no question about
// the sign and collects no unwrap errors.
FourierRoad::Step FourierRoad::SidelobeSurface() {
  if (!fourier::CanComputeSidelobeSurface(fft_)) return {};
  lastWarnings_.clear();
  lastSeams_ = {};
  fourier::SidelobeSurfaceRequest request;
  request.outline = session_.interferogram().outlines().mirror.outline;
  request.obstruction = session_.interferogram().outlines().obstruction.outline;
  request.mirror = session_.mirror();
  request.nullTermEnabled = session_.zernikes().nullTermEnabled();
  request.documentPath = session_.interferogram().igram().Label();
  // The plain road (no conditioning) keeps the unwrapped map as the flood fill left it.
  request.rejoinSeams = lastConditioning_.any();
  fourier::FftSurfaceResult result;
  try {
    result = fourier::ComputeSidelobeSurface(fft_, request, session_.jobs().progress());
  } catch (const std::bad_alloc&) {
    result.message = kFftOutOfMemoryMessage;
  }
  if (!result.ok()) {
    session_.jobs().progressDialog().Hide();
    return Tell(result.message);
  }
  lastSurfaceSidelobe_ = true;
  if (!AddFftSurface(result)) return {false, true};
  // The unwrap fields keep their defaults because this road has no such report to fill them from.
  fourier::RoadEvidence evidence;
  evidence.fringesAcross = fourier::FringesAcrossFromSidelobe(fft_, request.outline);
  lastSeams_ = result.seams;
  if (request.rejoinSeams) evidence.seamsRemaining = lastSeams_.remaining;
  WarnAboutSurface(evidence);
  session_.presentation().ShowSurface3D();  // the wavefront source: its 3-D surface
  session_.jobs().progressDialog().Hide();
  return {true, false};
}

// Runs the whole road from one request: outlines and settings, spectrum, surface, then the results
// collected from the members the steps left behind. The settings are applied to the session
// itself, so they remain in force after the call; an absent option leaves the current value.
FourierRoadResult FourierRoad::Analyze(const AnalyzeRequest& request) {
  // A request without an obstruction places a default outline, so one left from an earlier picture
  // does not stay in use.
  session_.interferogram().PlaceOutlines(request.outline,
                                         request.obstruction.value_or(image::EllipseOutline()));
  if (request.channel) session_.interferogram().SetChannel(*request.channel);
  if (request.spikeMaskRadius) SetSpikeMaskRadius(*request.spikeMaskRadius);
  if (request.smoothOrientation) SetSmoothOrientation(*request.smoothOrientation);

  FourierRoadResult result;
  // Returns what has been filled in up to the failure, together with where it stopped and whether
  // the user already saw a message.
  const auto stopped = [&result](FourierRoadResult::Stop stop, const Step& step) {
    result.stop = stop;
    result.told = step.told;
    return result;
  };
  // The resize value matters only if the large-image question is answered with yes. asSpecified
  // switches all conditioning off, whatever the options say.
  Step step = Spectrum(request.resize.value_or(session_.options().resizeValue()),
                       request.asSpecified ? fourier::FringeConditioning{} : StoredConditioning());
  // Copied before the check, so a failed result carries the size too.
  result.fftSize = fft_.fftSize;
  if (!step.ok) return stopped(FourierRoadResult::Stop::kSpectrum, step);
  if (!request.sidelobe) {
    step = VortexSurface();
  } else {
    const auto [x, y] = *request.sidelobe;
    const int n = fft_.fftSize;
    // Written as a negated "inside" test so that NaN, which fails every comparison, also counts as
    // outside. With n = 512, (511.5, 0) passes and (512, 0) does not. The empty step marks that no
    // message was shown.
    if (!(x >= 0 && y >= 0 && x < n && y < n)) {
      return stopped(FourierRoadResult::Stop::kSidelobeOutside, {});
    }
    // A click on the sidelobe, then "Center Ellipse" makes the selector around it.
    ClearSidelobeSelector();
    PlaceSidelobeSelector(x, y);
    CenterSidelobe();
    if (request.filterMode) SetSidelobeFilterMode(*request.filterMode);
    step = SidelobeSurface();
  }
  if (!step.ok) return stopped(FourierRoadResult::Stop::kSurface, step);
  // Without a current entry the grid size keeps its default.
  if (const wavefront::LoadedWavefront* entry = session_.wavefronts().list().Current()) {
    result.gridWidth = entry->grid.width;
    result.gridHeight = entry->grid.height;
  }
  result.fit = lastFftFit_;
  result.warnings = lastWarnings_;
  result.seams = lastSeams_;
  // These members belong to the vortex road; after a sidelobe run they could still hold the values
  // of an earlier vortex run, so they are left out.
  if (!request.sidelobe) {
    result.unwrapErrors = unwrapErrors_;
    result.inverted = lastFftInverted_;
    result.signDecided = lastFftSignDecided_;
  }
  return result;
}

// Collects the inputs of the last surface from the session and fft_ and leaves both as they are.
// The cost is a copy of the picture and a complete second run.
ErrorEstimate FourierRoad::EstimateError() const {
  // All three are needed: a surface to draw again, a spectrum to count the fringes in and the
  // picture to measure.
  if (!hasFftSurface_ || !fft_.HasSpectrum() || !session_.interferogram().HasInterferogram()) {
    ErrorEstimate none;
    none.message = kNoFourierSurfaceMessage;
    return none;
  }
  const auto& outlines = session_.interferogram().outlines();
  RoadReplay replay;
  replay.photograph = session_.interferogram().igram().WorkingImage();
  replay.channel = session_.interferogram().igram().CurrentChannel();
  replay.outline = outlines.mirror.outline;
  replay.obstruction = outlines.obstruction.outline;
  // The one input passed by pointer; it refers to the session's regions, which outlive this
  // synchronous call.
  replay.ignoreRegions = outlines.regions.applyToWavefront ? &outlines.regions : nullptr;
  replay.mirror = session_.mirror();
  replay.nullTermEnabled = session_.zernikes().nullTermEnabled();
  // Takes the conditioning the spectrum was made with, as the options may have been changed since.
  replay.conditioning = lastConditioning_;
  replay.spikeMaskRadius = fft_.spikeMaskRadius;
  replay.filterMode = fft_.filterMode;
  replay.invertAlways = fft_.invertAlways;
  replay.sidelobeSelector = fft_.sidelobeSelector;
  replay.sidelobeRoad = lastSurfaceSidelobe_;
  replay.smoothingSlider = smoothOrientationSlider_;
  replay.fit = lastFftFit_;
  // The fringe count comes from the same source the surface step used for its warnings, so the
  // visibility is measured the same way.
  replay.fringesAcross = lastSurfaceSidelobe_
                             ? fourier::FringesAcrossFromSidelobe(fft_, replay.outline)
                             : fourier::FringesAcrossFromSpectrum(fft_, replay.outline);
  return EstimateRoadError(replay);
}

void FourierRoad::ShowErrorEstimate() {
  // No check is needed here, since the text function turns a failed estimate into its reason.
  session_.prompter().Message(ErrorEstimateText(EstimateError()));
}

// Replaces the ellipse but keeps the clicked points, so a later click that makes five or more fits
// a new ellipse over this one.
void FourierRoad::SetSidelobeSelector(const image::EllipseOutline& selector) {
  fft_.sidelobeSelector = selector;
}

// Points and ellipse go together: four clicks left behind would join the next one and trigger a
// fit at once.
void FourierRoad::ClearSidelobeSelector() {
  fft_.selectorPoints.clear();
  fft_.sidelobeSelector = image::EllipseOutline();
}

void FourierRoad::SetSpikeMaskRadius(int radius) {
  // Negative radii become 0; there is no upper limit here.
  fft_.spikeMaskRadius = std::max(0, radius);
}

void FourierRoad::StepSpikeMaskRadius(int delta) {
  fourier::StepSpikeMaskRadius(fft_, delta);
  session_.Redraw();
}

std::string FourierRoad::SpikeMaskText() const {
  return fourier::SpikeMaskText(fft_.spikeMaskRadius, session_.interferogram().igram().Zoom(),
                                fft_.fftSize);
}

void FourierRoad::ShowInverseFft() {
  // The magnitudes are laid out as an fftSize by fftSize picture, which needs a spectrum to exist.
  if (!fft_.HasSpectrum()) return;
  const std::vector<double> values = fourier::InverseFftMagnitude(fft_);
  inverseFftImage_ = fourier::GreyImage(values, fft_.fftSize, fft_.fftSize);
  session_.prompter().ShowPicture("inverse fft", inverseFftImage_);
  session_.Redraw();
}

// Without a pattern the picture is drawn from the live Zernikes and the mirror; with one, the
// pattern goes along in the inputs. The interferogram and the mirror outline are handed over for
// writing, so the session's picture is replaced.
bool FourierRoad::DrawSimulatedIgram(const std::optional<fringes::CalibrationPattern>& pattern) {
  fringes::SimulatedIgramInputs inputs;
  inputs.live = session_.zernikes().live();
  inputs.surfaceTermEnabled = session_.zernikes().surfaceTermEnabled();
  inputs.mirror = session_.mirror();
  inputs.bath = session_.bath();
  inputs.nullSpherical = simulationNullSpherical_;
  inputs.pattern = pattern;
  if (!fringes::ShowSimulatedIgram(inputs, session_.interferogram().EditableIgram(),
                                   session_.interferogram().EditableOutlines().mirror,
                                   session_.interferogram().outlines().obstruction.outline,
                                   session_.presentation().clientWidth(),
                                   session_.presentation().clientHeight())) {
    return false;
  }
  // Only after success: if nothing was drawn, the old picture is still there and its spectrum
  // still fits it.
  ResetForNewImage();
  return true;
}

void FourierRoad::ShowSimulatedIgram() {
  session_.presentation().SetMode(DisplayMode::ArtificialInterferogram);
  session_.presentation().ShowPanelSet(PanelSet::kSimulation,
                                       false);  // the simulation panel beside the picture
  DrawSimulatedIgram(std::nullopt);
  session_.Redraw();
}

// Draws at once, so the switch also brings up the simulated picture when another view was showing.
void FourierRoad::ToggleSimulationNullSpherical() {
  simulationNullSpherical_ = !simulationNullSpherical_;
  ShowSimulatedIgram();
}

void FourierRoad::ShowCalibrationIgram(const fringes::CalibrationPattern& pattern) {
  // Remembered so that RegenerateSimulatedIgram can draw it again and the dialog opens with it
  // next time.
  calibrationPattern_ = pattern;
  session_.presentation().SetMode(DisplayMode::CalibrationInterferogram);
  DrawSimulatedIgram(calibrationPattern_);
  // The tab control shows the interferogram tab; the picture stays the calibration display.
  session_.presentation().SetActiveTab(kInterferogramTab);
  session_.Redraw();
}

void FourierRoad::CalibrationIgrams() {
  // The dialog edits a copy, so cancelling leaves the stored pattern unchanged.
  fringes::CalibrationPattern pattern = calibrationPattern_;
  if (!session_.prompter().RunCalibrationPattern(pattern)) return;
  ShowCalibrationIgram(pattern);
}

// The display mode decides what is drawn. In other modes no picture is replaced and the view is
// merely redrawn.
void FourierRoad::RegenerateSimulatedIgram() {
  if (session_.presentation().mode() == DisplayMode::ArtificialInterferogram) {
    DrawSimulatedIgram(std::nullopt);
  } else if (session_.presentation().mode() == DisplayMode::CalibrationInterferogram) {
    DrawSimulatedIgram(calibrationPattern_);
  }
  session_.Redraw();
}

void FourierRoad::SetVortexDebugBox(fourier::VortexDebugBox box, bool checked) {
  auto& boxes = checkedVortexDebugBoxes_;
  // Removing first prevents duplicates when a box is checked twice. The list is in order of
  // checking: with A and B ticked, checking A again gives B, A.
  boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
  if (checked) boxes.push_back(box);
}

bool FourierRoad::VortexDebugBoxChecked(fourier::VortexDebugBox box) const {
  const auto& boxes = checkedVortexDebugBoxes_;
  return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

void FourierRoad::SetSmoothOrientation(int position) {
  // Keeps the position within 1 to 100: 0 becomes 1 and 250 becomes 100.
  smoothOrientationSlider_ = std::clamp(position, 1, 100);
}

void FourierRoad::KeepUnwrapErrors(fourier::UnwrapErrorReport report) {
  // The count is read before the report is moved from.
  unwrapErrors_ = report.count;
  unwrapErrorReport_ = std::move(report);
  // The error map is dropped to save memory; whatever needs it has to run before this method.
  unwrapErrorReport_.errorMap.clear();
  unwrapErrorReport_.errorMap.shrink_to_fit();
}

void FourierRoad::ShowUnwrapErrors() {
  if (!HasUnwrapErrorPictures()) return;
  fourier::UnwrapErrorsDialogModel view(unwrapErrorReport_);
  session_.prompter().ShowUnwrapErrors(view);
}

std::string FourierRoad::TiltReportText() const {
  std::string text;
  // Each line, the last one included, ends in a carriage return and line feed, and the header
  // comes first.
  for (const std::string& line : tiltReport_)
    text += line + "\r\n";
  return text;
}

void FourierRoad::ShowTiltReport() {
  session_.prompter().ShowTiltReport(TiltReportText());
}

// ---- FFT outline file -----------------------------------------------------------------

void FourierRoad::SaveFftOutlines() {
  FileRequest request = OutlineFileRequest("Save FFT outlines");
  request.proposedName = session_.ProposedName();
  request.confirmOverwrite = true;
  // An empty answer means the dialog was cancelled, and nothing is written.
  if (const std::optional<std::string> path = session_.prompter().AskSaveFile(request)) {
    SaveFftOutlines(*path);
  }
}

bool FourierRoad::SaveFftOutlines(const std::string& path) {
  fourier::FftOutlines o;
  o.mirror = session_.interferogram().outlines().mirror.outline;
  o.sidelobe = fft_.sidelobeSelector;
  // Set even when the picture has no obstruction, so the file records that state and reading it
  // back replaces a current obstruction.
  o.hasObstruction = true;
  o.obstruction = session_.interferogram().outlines().obstruction.outline;
  std::string error;
  if (!fourier::SaveFftOutlines(path, o, &error)) {
    session_.prompter().Message("Could not write " + path + "\n" + error);
    return false;
  }
  return true;
}

void FourierRoad::ReadFftOutlines() {
  if (const std::optional<std::string> path =
          session_.prompter().AskOpenFile(OutlineFileRequest("Read FFT outlines"))) {
    ReadFftOutlines(*path);
  }
}

bool FourierRoad::ReadFftOutlines(const std::string& path) {
  fourier::FftOutlines o;
  std::string error;
  // Reads into a local first, so an invalid file leaves the session's outlines unchanged. The
  // message names the path, not the detailed error.
  if (!fourier::ReadFftOutlines(path, o, &error)) {
    session_.prompter().Message(FillIn(fourier::kInvalidOutlineFileMessage, path));
    return false;
  }
  // The polylines are taken as they stand; the clicked edge points stay.
  session_.interferogram().EditableOutlines().mirror.outline = o.mirror;
  fft_.sidelobeSelector = o.sidelobe;
  // A file without an obstruction leaves the current one in place.
  if (o.hasObstruction)
    session_.interferogram().EditableOutlines().obstruction.outline = o.obstruction;
  session_.Redraw();
  return true;
}

}  // namespace qm::app
