// The wavefront commands of the session: reading and saving ".wft" files on a worker
// thread, the grid fit of the current entry and the displayed residual.
#include <algorithm>
#include <cmath>
#include <exception>

#include "app/analysis_session.h"
#include "base/text_format.h"
#include "fourier/fft_outline_file.h"
#include "image/outline_record.h"
#include "wavefront/wavefront_controls.h"
#include "wavefront/wavefront_file.h"
#include "wavefront/zernike_smoothing.h"

namespace qm::app {
namespace {

constexpr const char* kSingularFit = "Cannot fit Zernike terms to %s: there is too little data.";

// The debounce of the "Ignore Edge" spins.
constexpr int kEdgeMarginsDelayMs = 1000;

}  // namespace

std::string AnalysisSession::ProposedName() const {
  // Cuts at the last dot, so "m1.run2.wft" becomes "m1.run2". A title without a dot is proposed
  // whole.
  const size_t dot = presentation_.title().rfind('.');
  return dot == std::string::npos ? presentation_.title() : presentation_.title().substr(0, dot);
}

// Gathers the mirror, bath, null-term and edge settings into one value. BuildDisplayedWavefront
// and ZernikeSmoothing both take it from here, so the display and the smoothing follow the same
// rules.
wavefront::TermRemoval AnalysisSession::CurrentTermRemoval() const {
  wavefront::TermRemoval r;
  r.artificialNullZ8 = mirror.ArtificialNullZ8();
  r.bathAstigWaves = bath.astigWaves;
  r.removeBath = bath.removeFromAnalysis;
  r.nullTermEnabled = zernikes.nullTermEnabled;
  r.edgeIgnoreOutside = EdgeIgnoreOutside;
  // An entry without obstruction has an empty ellipse at the origin: enlarging that would
  // mask a disc of the map that nothing obstructs.
  const wavefront::LoadedWavefront* entry = wavefronts.Current();
  r.edgeIgnoreCenter = entry && entry->obstruction.radiusX != 0 ? EdgeIgnoreCenter : 0;
  return r;
}

wavefront::LowPassSetting AnalysisSession::CurrentLowPass() const {
  // The setting is parsed from the edit text, not from the spin position, so text typed by hand
  // counts. The active filter kind also affects how it is read.
  return wavefront::ParseLowPassText(lowPassText,
                                     desk_.filter().kind() == image::FilterKind::kAverageRemoval);
}

// The 42-term fit as every wavefront producer stores it: terms 36 to 38 are not kept.
bool AnalysisSession::FitWavefront(const wavefront::LoadedWavefront& entry,
                                   optics::ZernikeCoefficients& fit, ProgressSink& progress) {
  // The fit runs on a copy, so when it fails the caller's coefficients are untouched. It is called
  // both from the session's own commands and from the file-reading job, with the progress sink of
  // the caller.
  optics::ZernikeCoefficients raw = fit;
  if (wavefront::FitZernikesToGrid(entry.grid, entry.outline, entry.obstruction, raw, progress) !=
      wavefront::FitStatus::kOk) {
    prompter_.Message(FillIn(kSingularFit, entry.name));
    return false;
  }
  // Must come before the next line: rawGridFit keeps terms 36 to 38 as fitted, while the caller
  // receives them as zero.
  rawGridFit = raw;
  raw[36] = raw[37] = raw[38] = 0.0;
  fit = raw;
  return true;
}

// Returns whether the coefficients can be used for the current entry. With no refit pending it
// returns true without computing; it returns false when the list has no current entry or the fit
// fails.
bool AnalysisSession::FitCurrentWavefront() {
  const wavefront::LoadedWavefront* entry = wavefronts.Current();
  if (!entry || !RefitNeeded) return entry != nullptr;
  presentation_.SetStatusText(0, "Computing Zernikes Step 1");
  optics::ZernikeCoefficients fit = GridFitCoefficients;
  const bool ok = FitWavefront(*entry, fit, jobs_.progress());
  // Hidden before the result is examined, so a failed fit does not leave the dialog open.
  jobs_.progressDialog().Hide();
  presentation_.SetStatusText(0, "Ready");
  if (!ok) return false;
  // Both copies must be set together: the live terms feed the 3-D surface and the headline, while
  // GridFitCoefficients is what BuildDisplayedWavefront subtracts from the map.
  zernikes.live = fit;
  GridFitCoefficients = fit;
  // Cleared only after success, so a failed fit is attempted again at the next rebuild.
  RefitNeeded = false;
  TermsChanged();
  return true;
}

void AnalysisSession::BuildDisplayedWavefront() {
  const wavefront::LoadedWavefront* entry = wavefronts.Current();
  if (!entry) return;
  // A failed fit was reported and keeps the previous coefficients; the residual is still
  // this entry's, so the displays never show another map.
  const bool fitted = FitCurrentWavefront();
  // Taken once and used for the normal path, the fallback and the RMS below, so all three see the
  // same margins.
  const wavefront::TermRemoval removal = CurrentTermRemoval();
  try {
    displayedWavefront = wavefront::ComputeDisplayedWavefront(*entry, GridFitCoefficients, removal,
                                                              CurrentLowPass());
  } catch (const std::exception& e) {
    // If the filter throws, the display falls back to the unfiltered residual, with the same
    // coefficients and removal settings, so the map still belongs to this entry.
    prompter_.Message(std::string("The low pass filter could not run: ") + e.what());
    displayedWavefront = wavefront::SubtractZernikesFromGrid(
        entry->grid, entry->outline, entry->obstruction, GridFitCoefficients, 0,
        optics::kZernikeTermCount, removal);
  }
  // Also true when no refit was needed. After a failed fit the coefficients belong to an earlier
  // entry, and storing them under this entry's name would mislabel them.
  if (fitted) {
    optics::ZernikeSet set;
    set.name = entry->name;
    set.coefficients = GridFitCoefficients;
    set.outline = image::ToRecord(entry->outline);
    set.obstruction = image::ToRecord(entry->obstruction);
    zernikes.sets.AddZernikeSet(std::move(set));
  }
  edgeScale = wavefront::EdgeScale(entry->outline.radiusX, EdgeIgnoreOutside);
  const optics::OutlineRecord outline = image::ToRecord(entry->outline);
  // Measures the displayed residual, not the entry's own grid, so the value reflects the term
  // removal and the low pass. The outer and centre margins are passed on so that it covers the
  // same area as the display.
  metrics.gridRms = optics::GridRms(
      {displayedWavefront.values, displayedWavefront.width, displayedWavefront.height}, outline,
      optics::DisplayedGridObstruction(image::ToRecord(entry->obstruction), outline,
                                       removal.edgeIgnoreCenter, displayedWavefront.width,
                                       mirror.obstruction, mirror.diameter),
      lambdaScale, EdgeIgnoreOutside);
  ComputeMetrics();
  surface_.MarkMeshStale();
}

void AnalysisSession::RebuildWavefrontDisplay() {
  BuildDisplayedWavefront();
  presentation_.SetMode(DisplayMode::Wavefront3D);
  Redraw();
}

// ---- Low-pass and ignore-edge controls -------------------------------------------------

void AnalysisSession::SpinLowPass(int delta) {
  // Clamped after adding, so a step of 5 from 98 stops at 100. The text is then rewritten from the
  // position, because the text is what CurrentLowPass reads.
  lowPassSpinPosition = std::clamp(lowPassSpinPosition + delta, 0, 100);
  lowPassText = wavefront::LowPassEditText(lowPassSpinPosition);
}

void AnalysisSession::SetLowPassText(const std::string& text) {
  // Stored as typed, without parsing and without moving the spin. The displayed map does not
  // change until it is rebuilt, for instance through ApplyLowPassFilter.
  lowPassText = text;
}

void AnalysisSession::ApplyLowPassFilter() {
  if (RefuseIfBusy()) return;
  // Forces a new fit of the current entry, so the refresh does not rely on coefficients left from
  // an earlier one.
  RefitNeeded = true;
  RefreshCurrent();
}

void AnalysisSession::SpinEdgeIgnoreOutside(int delta) {
  if (RefuseIfBusy() || !HasWavefronts()) return;
  const image::EllipseOutline& o = wavefronts.Current()->outline;
  // The margin is stepped first because the scale and the text below are both derived from its new
  // value. They change with each click, while the costly refit waits for the timer.
  EdgeIgnoreOutside = wavefront::StepEdgeIgnoreOutside(EdgeIgnoreOutside, delta);
  edgeScale = wavefront::EdgeScale(o.radiusX, EdgeIgnoreOutside);
  edgeIgnoreOutsideText =
      wavefront::EdgeIgnoreOutsideText(EdgeIgnoreOutside, mirror.diameter, o.radiusX, o.radiusY);
  RefitNeeded = true;
  Defer(DeferredAction::kEdgeMargins, kEdgeMarginsDelayMs);
}

void AnalysisSession::SpinEdgeIgnoreCenter(int delta) {
  if (RefuseIfBusy() || !HasWavefronts()) return;
  const image::EllipseOutline& o = wavefronts.Current()->outline;
  // The centre margin does not enter edgeScale, which depends on the outline radius and the outer
  // margin alone, so only the text is updated here.
  EdgeIgnoreCenter = wavefront::StepEdgeIgnoreCenter(EdgeIgnoreCenter, delta);
  edgeIgnoreCenterText =
      wavefront::EdgeIgnoreCenterText(EdgeIgnoreCenter, mirror.diameter, o.radiusX, o.radiusY);
  RefitNeeded = true;
  Defer(DeferredAction::kEdgeMargins, kEdgeMarginsDelayMs);
}

void AnalysisSession::ReadWavefrontFiles() {
  if (RefuseIfBusy()) return;
  FileRequest request;
  request.title = "Read FFT WaveFront";
  request.filter = "FFT WaveFront Files (*.wft)";
  request.defaultExtension = "wft";
  const std::vector<std::string> paths = prompter_.AskOpenFiles(request);
  // An empty list means no file was chosen, and the view is not switched.
  if (!paths.empty()) ReadWavefrontFiles(paths);
}

bool AnalysisSession::ReadWavefrontFiles(const std::vector<std::string>& paths) {
  if (RefuseIfBusy()) return false;
  // The view is switched and the controls are disabled before the job starts, so they are already
  // off while it changes the lists.
  presentation_.UseSource(ResultSource::WavefrontList);
  presentation_.SetMode(DisplayMode::Wavefront3D);
  presentation_.ShowPanelSet(3, true);
  presentation_.CheckSourceButtons(ResultSource::WavefrontList);
  presentation_.SetAllEnabled(false);
  Job job;
  job.name = "Read FFT WaveFront";
  // The paths are captured by value because the job can run after this call has returned and the
  // caller's vector is gone. The session is captured by pointer and must outlive the job.
  job.run = [this, paths](ProgressSink& progress, const std::function<void(Notification)>& post) {
    ReadWavefrontFilesJob(paths, progress, post);
  };
  return jobs_.StartJob(std::move(job));
}

void AnalysisSession::ReadWavefrontFilesJob(const std::vector<std::string>& paths,
                                            ProgressSink& progress,
                                            const std::function<void(Notification)>& post) {
  bool added = false;
  for (const std::string& path : paths) {
    // Cancelling leaves the loop instead of the function, so files already added are kept and
    // still announced at the end.
    if (progress.Cancelled()) break;
    progress.Text(path);
    wavefront::WavefrontFileContent c;
    std::string reason;
    const wavefront::WavefrontReadStatus status = wavefront::ReadWavefrontFile(
        path, c, progress, wavefront::WavefrontProgress::kPercent, &reason);
    if (status == wavefront::WavefrontReadStatus::kCancelled) break;
    if (status == wavefront::WavefrontReadStatus::kInvalid) {
      // A bad file is reported and skipped, and the remaining paths are still read; only
      // cancelling stops the whole run.
      prompter_.Message(FillIn(wavefront::kInvalidWavefrontFileMessage, path));
      continue;
    }
    // The mirror data the map was measured with, against the configuration.
    const double diameter = c.hasDiameter ? c.diameter : mirror.diameter;
    // A value missing from the file falls back to the configured one. The difference is then
    // exactly zero and no question is asked about it.
    const double roc = c.hasRoc ? c.roc : mirror.roc;
    const double lambda = c.hasLambda ? c.lambda : mirror.wavelengthNm;
    // The question comes second in the condition, so it appears only for a real difference:
    // 200.005 against 200 passes silently, 200.5 asks. Answering no keeps the configuration and
    // still loads the map.
    if (std::abs(diameter - mirror.diameter) > 0.01 &&
        prompter_.AskYesNo(CFormat("WaveMap Diameter %6.3lf is not the same as the config "
                                   "diameter %6.3lf.Do you want to change the config diameter",
                                   diameter, mirror.diameter))) {
      mirror.diameter = diameter;
      mirror.Recompute();
    }
    if (std::abs(roc - mirror.roc) > 0.01 &&
        prompter_.AskYesNo(CFormat("Wavemap ROC %6.3lf is not the same as the config diametr "
                                   "%6.3lf.  Do you want to change the config ROC to match?",
                                   roc, mirror.roc))) {
      mirror.roc = roc;
      mirror.Recompute();
    }
    // Compared exactly, without the 0.01 tolerance used for diameter and ROC, so even a small
    // difference in wavelength asks.
    if (lambda != mirror.wavelengthNm &&
        prompter_.AskYesNo(CFormat("Wavemap wavelength %6.3lf is not the same as the config "
                                   "wavelength %6.3lf. Do you want the config to match?",
                                   lambda, mirror.wavelengthNm))) {
      mirror.wavelengthNm = lambda;
      mirror.Recompute();
      // The scale has to follow the wavelength: 660 gives 660 / 550 = 1.2. It is left alone when
      // the answer is no, since the configured wavelength then stays.
      lambdaScale = mirror.wavelengthNm / 550.0;
    }
    // Catches a cancel made while the questions were open. Configuration changes already accepted
    // are kept.
    if (progress.Cancelled()) break;

    wavefront::LoadedWavefront entry;
    entry.name = path;
    // Comes after the questions, so the default outline and obstruction use the diameter just
    // agreed on. It also reads the file content and therefore precedes the move of its grid.
    wavefront::DefaultFileGeometry(c, mirror.obstruction, mirror.diameter, entry.outline,
                                   entry.obstruction);
    entry.grid = std::move(c.grid);

    optics::ZernikeCoefficients fit{};
    // This first fit only supplies the terms to subtract. AddFittedWavefront fits the reduced map
    // again, so the stored coefficients match the stored grid.
    if (!FitWavefront(entry, fit, progress)) continue;
    // Piston, tilts and focus come off the stored map when their null flags are set; the
    // display's edge margins are not applied to stored data.
    wavefront::TermRemoval removal;
    removal.nullTermEnabled = zernikes.nullTermEnabled;
    for (int k = 0; k <= 3; ++k) {
      if (!zernikes.nullTermEnabled[k]) continue;
      // The pair k, k + 1 selects a single term. Each pass starts from the grid left by the one
      // before, while the coefficients stay those of the first fit. With only flags 0 and 3 set,
      // two passes run and the tilts remain.
      entry.grid = wavefront::SubtractZernikesFromGrid(entry.grid, entry.outline, entry.obstruction,
                                                       fit, k, k + 1, removal);
    }
    if (!AddFittedWavefront(std::move(entry), progress)) continue;
    presentation_.SetCurrentItemName(path);
    presentation_.SetStatusSuffix("");
    added = true;
  }
  // One message is posted after the loop, however many files were added, so the display is
  // refreshed once and not per file.
  if (added) {
    RefitNeeded = true;
    post({NotifyTarget::kSession, kWavefrontsReadMessage, 0, 0, {}});
  }
}

void AnalysisSession::SaveWavefrontFile() {
  if (RefuseIfBusy() || wavefronts.Empty()) return;
  FileRequest request;
  request.title = "Save FFT WaveFront";
  request.filter = "WaveFront FFT file (*.wft)";
  request.defaultExtension = "wft";
  request.proposedName = ProposedName();
  request.confirmOverwrite = true;
  if (const std::optional<std::string> path = prompter_.AskSaveFile(request)) {
    SaveWavefrontFile(*path);
  }
}

bool AnalysisSession::SaveWavefrontFile(const std::string& path) {
  if (RefuseIfBusy()) return false;
  const wavefront::LoadedWavefront* entry = wavefronts.Current();
  if (!entry) return false;
  // The worker gets its own copy: the list may change once the job has finished.
  wavefront::LoadedWavefront copy = *entry;
  // Copied together with the entry, so the file's map and its mirror data come from the same
  // moment even if the configuration changes during the write.
  const double d = mirror.diameter, r = mirror.roc, l = mirror.wavelengthNm;
  Job job;
  job.name = "Save FFT WaveFront";
  job.run = [this, path, copy = std::move(copy), d, r, l](
                ProgressSink& progress, const std::function<void(Notification)>& post) {
    progress.Text(CFormat("Saving: %s", path.c_str()));
    const std::string text = wavefront::FormatWavefrontFile(copy.grid, copy.outline,
                                                            copy.obstruction, d, r, l, progress);
    std::string error;
    if (!wavefront::WriteWavefrontFile(path, text, &error)) {
      prompter_.Message("Could not write " + path + "\n" + error);
    }
    // Posted after a failed write as well, so the progress display is taken down in both cases.
    post({NotifyTarget::kSession, kHideProgressMessage, 0, 0, {}});
  };
  return jobs_.StartJob(std::move(job));
}

}  // namespace qm::app

namespace qm::app {

bool AnalysisSession::AddFittedWavefront(wavefront::LoadedWavefront entry, ProgressSink& progress) {
  optics::ZernikeCoefficients fit{};
  // The fit comes before any change to the session, so on failure the lists and the live terms are
  // as they were. The caller then decides whether to skip the entry or stop.
  if (!FitWavefront(entry, fit, progress)) return false;
  optics::ZernikeSet set;
  set.name = entry.name;
  set.coefficients = fit;
  set.outline = image::ToRecord(entry.outline);
  set.obstruction = image::ToRecord(entry.obstruction);
  zernikes.sets.AddZernikeSet(std::move(set));
  zernikes.live = fit;
  GridFitCoefficients = fit;
  // The name is copied first because the entry is moved in the same call. Argument evaluation
  // order is not fixed, so reading entry.name there could yield a moved-from string.
  const std::string line = entry.name;
  wavefronts.AddWavefrontToList(std::move(entry), line);
  return true;
}

void AnalysisSession::TransformWavefront(wavefront::WavefrontTransform transform,
                                         double angleDegrees) {
  if (RefuseIfBusy() || !HasWavefronts()) return;
  // Rejects infinities as well as NaN before the angle reaches the grid computation.
  if (!std::isfinite(angleDegrees)) {
    prompter_.Message("The angle is not a number.");
    return;
  }
  // The transform yields a new entry that is fitted and added to the list; the current one is not
  // altered.
  wavefront::LoadedWavefront e =
      wavefront::TransformWavefront(*wavefronts.Current(), transform, angleDegrees);
  if (!AddFittedWavefront(std::move(e), jobs_.progress())) return;
  jobs_.progressDialog().Hide();
  RefitNeeded = true;
  surface_.MarkMeshStale();
  RefreshCurrent();
}

void AnalysisSession::InvertWavefront() {
  if (RefuseIfBusy() || !HasWavefronts()) return;
  // Works in place, unlike TransformWavefront: no entry is added and the original map is replaced.
  // The existing coefficients describe the map before inversion, hence the refit.
  wavefront::InvertWavefront(wavefronts.Current()->grid);
  RefitNeeded = true;
  surface_.MarkMeshStale();
  presentation_.SetMode(DisplayMode::Contour);
  RefreshCurrent();
}

void AnalysisSession::ZernikeSmoothing() {
  if (RefuseIfBusy() || !HasWavefronts()) return;
  wavefront::ZernikeSmoothingDialogModel model;
  if (!prompter_.RunZernikeSmoothing(model)) return;
  // Order 6 evaluates the current entry's own fit: make sure the coefficients are its.
  RefitNeeded = true;
  // Must precede the filling of the input, which takes its coefficients from the live terms that
  // this fit sets. If it fails, neither the view nor the list is touched.
  if (!FitCurrentWavefront()) return;
  wavefront::ZernikeSmoothingInput input;
  input.order = model.SelectedOrder();
  input.current = zernikes.live;
  input.surfaceTermEnabled = zernikes.surfaceTermEnabled;
  input.removal = CurrentTermRemoval();
  presentation_.UseSource(ResultSource::WavefrontList);
  presentation_.SetInterferogramShown(false);
  presentation_.SetMode(DisplayMode::Wavefront3D);
  presentation_.ShowPanelSet(3, true);
  presentation_.CheckSourceButtons(ResultSource::WavefrontList);
  Job job;
  job.name = "Zernike Smoothing";
  // The worker smooths a copy; the list changes only when the result is complete.
  job.run = [this, entry = *wavefronts.Current(), input](
                ProgressSink& progress, const std::function<void(Notification)>& post) {
    wavefront::ZernikeSmoothingResult r = wavefront::SmoothWavefront(entry, input, progress);
    // Checked before the status, so a cancelled run leaves no message and no partial result in the
    // lists.
    if (progress.Cancelled()) return;
    if (r.status != wavefront::SmoothingStatus::kOk) {
      prompter_.Message(FillIn(kSingularFit, entry.name));
      return;
    }
    // The smoothing result does not pass through FitWavefront, so the rule that terms 36 to 38 are
    // stored as zero has to be applied here too, before the coefficients are copied into the set
    // and the live terms.
    r.fit[36] = r.fit[37] = r.fit[38] = 0.0;
    optics::ZernikeSet set;
    set.name = r.entry.name;
    set.coefficients = r.fit;
    set.outline = image::ToRecord(r.entry.outline);
    set.obstruction = image::ToRecord(r.entry.obstruction);
    zernikes.sets.AddZernikeSet(std::move(set));
    zernikes.live = r.fit;
    GridFitCoefficients = r.fit;
    presentation_.SetCurrentItemName(r.entry.name);
    presentation_.SetStatusSuffix("");
    const std::string line = r.entry.name;
    wavefronts.AddWavefrontToList(std::move(r.entry), line);
    RefitNeeded = true;
    surface_.MarkMeshStale();
    // The job posts a refresh message instead of calling RefreshCurrent itself, and only after the
    // new entry, its set and the coefficients are all in place.
    post({NotifyTarget::kSession, kRefreshMessage, 0, 0, {}});
  };
  jobs_.StartJob(std::move(job));
}

// ---- FFT outline file -----------------------------------------------------------------

namespace {

// Shared by the save and read commands, so both offer the same file types and default extension.
FileRequest OutlineFileRequest(const char* title) {
  FileRequest request;
  request.title = title;
  request.filter = "*.oln *.ini";
  request.defaultExtension = "oln";
  return request;
}

}  // namespace

void AnalysisSession::SaveFftOutlines() {
  FileRequest request = OutlineFileRequest("Save FFT desk_.outlines()");
  request.proposedName = ProposedName();
  request.confirmOverwrite = true;
  if (const std::optional<std::string> path = prompter_.AskSaveFile(request)) {
    SaveFftOutlines(*path);
  }
}

bool AnalysisSession::SaveFftOutlines(const std::string& path) {
  fourier::FftOutlines o;
  o.mirror = desk_.outlines().mirror.outline;
  o.sidelobe = fft.sidelobeSelector;
  // Set whatever the obstruction outline holds, so the outline is always handed to the writer.
  o.hasObstruction = true;
  o.obstruction = desk_.outlines().obstruction.outline;
  std::string error;
  if (!fourier::SaveFftOutlines(path, o, &error)) {
    prompter_.Message("Could not write " + path + "\n" + error);
    return false;
  }
  return true;
}

void AnalysisSession::ReadFftOutlines() {
  if (const std::optional<std::string> path =
          prompter_.AskOpenFile(OutlineFileRequest("Read FFT desk_.outlines()"))) {
    ReadFftOutlines(*path);
  }
}

bool AnalysisSession::ReadFftOutlines(const std::string& path) {
  // The file is read into a local value first, so an invalid file leaves the current outlines and
  // the sidelobe selector unchanged.
  fourier::FftOutlines o;
  std::string error;
  if (!fourier::ReadFftOutlines(path, o, &error)) {
    prompter_.Message(FillIn(fourier::kInvalidOutlineFileMessage, path));
    return false;
  }
  // The polylines are taken as they stand; the clicked edge points stay.
  desk_.EditableOutlines().mirror.outline = o.mirror;
  fft.sidelobeSelector = o.sidelobe;
  // A file without an obstruction does not clear the one on the desk; the mirror outline and the
  // sidelobe are replaced in either case.
  if (o.hasObstruction) desk_.EditableOutlines().obstruction.outline = o.obstruction;
  Redraw();
  return true;
}

}  // namespace qm::app
