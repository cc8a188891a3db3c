// The wavefront commands: reading and saving ".wft" files on a worker thread, the grid fit of
// the current entry and the displayed residual, stepping, rotating, inverting and smoothing.
#include "app/wavefront_workbench.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/analysis_session.h"
#include "base/text_format.h"
#include "image/outline_record.h"
#include "wavefront/wavefront_controls.h"
#include "wavefront/wavefront_file.h"
#include "wavefront/zernike_smoothing_dialog_model.h"

namespace qm::app {
namespace {

// The %s takes the entry's name through FillIn. FitWavefront and the Zernike smoothing job report
// with the same text.
constexpr const char* kSingularFit = "Cannot fit Zernike terms to %s: there is too little data.";

// The debounce of the "Ignore Edge" spins.
constexpr int kEdgeMarginsDelayMs = 1000;

}  // namespace

WavefrontWorkbench::WavefrontWorkbench(AnalysisSession& session) : session_(session) {}

void WavefrontWorkbench::AddWavefront(wavefront::LoadedWavefront entry) {
  // The name is copied out first: the order in which call arguments are evaluated is not fixed, so
  // reading entry.name beside std::move(entry) could find an emptied string.
  const std::string line = entry.name;
  list_.AddWavefrontToList(std::move(entry), line);
}

// Only the data changes here. When `index` is the current entry, gridFit_ and displayed_ still
// describe the old grid until the caller asks for a refit and refreshes.
void WavefrontWorkbench::ReplaceEntryData(std::size_t index,
                                          const wavefront::LoadedWavefront& entry) {
  wavefront::LoadedWavefront& e = list_.At(index);
  e.grid = entry.grid;
  e.outline = entry.outline;
  e.obstruction = entry.obstruction;
}

// The displayed grid goes with the list so that no map of a removed entry stays behind. The
// margins, the low-pass text and the last fit are kept.
void WavefrontWorkbench::Clear() {
  list_.Clear();
  displayed_ = {};
}

void WavefrontWorkbench::ShowWavefront(wavefront::LoadedWavefront entry, DisplayMode mode) {
  AddWavefront(std::move(entry));
  session_.presentation().UseSource(ResultSource::WavefrontList);
  session_.presentation().SetMode(mode);
  // Must be set before the refresh: FitCurrentWavefront skips the fit while the flag is clear, and
  // gridFit_ would still hold the terms of the entry shown before.
  refitNeeded_ = true;
  session_.RefreshCurrent();
}

wavefront::TermRemoval WavefrontWorkbench::CurrentTermRemoval() const {
  wavefront::TermRemoval r;
  r.artificialNullZ8 = session_.mirror().ArtificialNullZ8();
  r.bathAstigWaves = session_.bath().astigWaves;
  r.removeBath = session_.bath().removeFromAnalysis;
  r.nullTermEnabled = session_.zernikes().nullTermEnabled();
  r.edgeIgnoreOutside = edgeIgnoreOutside_;
  // An entry without obstruction has an empty ellipse at the origin: enlarging that would
  // mask a disc of the map that nothing obstructs.
  const wavefront::LoadedWavefront* entry = list_.Current();
  r.edgeIgnoreCenter = entry && entry->obstruction.radiusX != 0 ? edgeIgnoreCenter_ : 0;
  return r;
}

// The setting is parsed from the edit's text at each call. The spin's position plays no part, so
// typed text and spun text go through the same path.
wavefront::LowPassSetting WavefrontWorkbench::CurrentLowPass() const {
  return wavefront::ParseLowPassText(
      lowPassText_, session_.interferogram().filter().kind() == image::FilterKind::kAverageRemoval);
}

// The 42-term fit as every wavefront producer stores it: terms 36 to 38 are not kept.
bool WavefrontWorkbench::FitWavefront(const wavefront::LoadedWavefront& entry,
                                      optics::ZernikeCoefficients& fit, ProgressSink& progress) {
  // The fit works on a copy, so a failure leaves both the caller's coefficients and rawGridFit_ as
  // they were.
  optics::ZernikeCoefficients raw = fit;
  if (wavefront::FitZernikesToGrid(entry.grid, entry.outline, entry.obstruction, raw, progress) !=
      wavefront::FitStatus::kOk) {
    session_.prompter().Message(FillIn(kSingularFit, entry.name));
    return false;
  }
  // Kept before terms 36 to 38 are cleared, as this is the only place that sees them. Every caller
  // passes here, including the file reading job, so the value belongs to the entry fitted last,
  // which need not be the current one.
  rawGridFit_ = raw;
  raw[36] = raw[37] = raw[38] = 0.0;
  fit = raw;
  return true;
}

// Brings gridFit_ in line with the current entry. On failure refitNeeded_ stays set, so the next
// call tries again instead of taking the old coefficients for this entry's.
bool WavefrontWorkbench::FitCurrentWavefront() {
  const wavefront::LoadedWavefront* entry = list_.Current();
  // With an entry and no pending refit the existing coefficients count as a success; without an
  // entry the answer is false.
  if (!entry || !refitNeeded_) return entry != nullptr;
  session_.presentation().SetStatusText(0, "Computing Zernikes Step 1");
  optics::ZernikeCoefficients fit = gridFit_;
  const bool ok = FitWavefront(*entry, fit, session_.jobs().progress());
  session_.jobs().progressDialog().Hide();
  session_.presentation().SetStatusText(0, "Ready");
  if (!ok) return false;
  // The live terms, gridFit_ and the flag are all updated before TermsChanged, so whatever reads
  // them from there sees the new fit and does not start another one.
  session_.zernikes().SetLive(fit);
  gridFit_ = fit;
  refitNeeded_ = false;
  session_.TermsChanged();
  return true;
}

// The obstruction is derived from the width of displayed_, so the displayed grid must be built for
// the current entry before this is called.
WavefrontWorkbench::DisplayedRegion WavefrontWorkbench::CurrentDisplayedRegion() const {
  DisplayedRegion region;
  const wavefront::LoadedWavefront* entry = list_.Current();
  if (!entry) return region;
  region.outline = image::ToRecord(entry->outline);
  region.obstruction = optics::DisplayedGridObstruction(
      image::ToRecord(entry->obstruction), region.outline, CurrentTermRemoval().edgeIgnoreCenter,
      displayed_.width, session_.mirror().obstruction, session_.mirror().diameter);
  region.margin = edgeIgnoreOutside_;
  return region;
}

// The steps depend on each other: the fit supplies the terms to subtract, the subtraction gives
// displayed_, the region needs its width, and the RMS needs both.
void WavefrontWorkbench::BuildDisplayedWavefront() {
  const wavefront::LoadedWavefront* entry = list_.Current();
  if (!entry) return;
  // A failed fit was reported and keeps the previous coefficients; the residual is still
  // this entry's, so the displays never show another map.
  const bool fitted = FitCurrentWavefront();
  const wavefront::TermRemoval removal = CurrentTermRemoval();
  try {
    displayed_ = wavefront::ComputeDisplayedWavefront(*entry, gridFit_, removal, CurrentLowPass());
  } catch (const std::exception& e) {
    session_.prompter().Message(std::string("The low pass filter could not run: ") + e.what());
    // The fallback subtracts the same terms from the same entry without the filter, so the map and
    // the RMS below still belong to the current entry.
    displayed_ =
        wavefront::SubtractZernikesFromGrid(entry->grid, entry->outline, entry->obstruction,
                                            gridFit_, 0, optics::kZernikeTermCount, removal);
  }
  // After a failed fit gridFit_ holds earlier coefficients, and storing them under this entry's
  // name would give it a set that is not its own. The flag is also true when no refit was needed;
  // the set is then stored again from the unchanged terms.
  if (fitted) {
    optics::ZernikeSet set;
    set.name = entry->name;
    set.coefficients = gridFit_;
    set.outline = image::ToRecord(entry->outline);
    set.obstruction = image::ToRecord(entry->obstruction);
    session_.zernikes().StoreSet(std::move(set));
  }
  // The scale depends on the entry's radius as well as the margin, so it is worked out again here
  // in case another entry became current since the last spin. A radius of 200 with a margin of 10
  // gives 190 / 200 = 0.95.
  edgeScale_ = wavefront::EdgeScale(entry->outline.radiusX, edgeIgnoreOutside_);
  const DisplayedRegion region = CurrentDisplayedRegion();
  session_.SetGridRms(optics::GridRms({displayed_.values, displayed_.width, displayed_.height},
                                      region.outline, region.obstruction,
                                      session_.mirror().LambdaScale(), region.margin));
  session_.ComputeMetrics();
  session_.surface().MarkMeshStale();
}

// ---- Low-pass and ignore-edge controls -------------------------------------------------

void WavefrontWorkbench::SpinLowPass(int delta) {
  // Steps past an end stop there: from 98 a delta of 5 gives 100, not 103.
  lowPassSpinPosition_ = std::clamp(lowPassSpinPosition_ + delta, 0, 100);
  lowPassText_ = wavefront::LowPassEditText(lowPassSpinPosition_);
}

void WavefrontWorkbench::SetLowPassText(const std::string& text) {
  // The spin's position does not follow typed text, so the next spin step goes on from the old
  // position and overwrites what was typed.
  lowPassText_ = text;
}

void WavefrontWorkbench::ApplyLowPassFilter() {
  refitNeeded_ = true;
  session_.RefreshCurrent();
}

// The margin, its text and edgeScale_ change at once, while displayed_ and the RMS keep the old
// margin until the deferred refresh has run.
void WavefrontWorkbench::SpinEdgeIgnoreOutside(int delta) {
  if (list_.Empty()) return;
  const image::EllipseOutline& o = list_.Current()->outline;
  edgeIgnoreOutside_ = wavefront::StepEdgeIgnoreOutside(edgeIgnoreOutside_, delta);
  edgeScale_ = wavefront::EdgeScale(o.radiusX, edgeIgnoreOutside_);
  edgeIgnoreOutsideText_ = wavefront::EdgeIgnoreOutsideText(
      edgeIgnoreOutside_, session_.mirror().diameter, o.radiusX, o.radiusY);
  refitNeeded_ = true;
  // Both spins defer the same action, so they share one wait. Clicks at 0, 400 and 800 ms, on
  // either spin, lead to one refresh at about 1800 ms.
  session_.Defer(DeferredAction::kEdgeMargins, kEdgeMarginsDelayMs);
}

// edgeScale_ is left alone because it depends on the outside margin only. The margin and its text
// change even when the entry has no obstruction; CurrentTermRemoval then passes 0 in its place.
void WavefrontWorkbench::SpinEdgeIgnoreCenter(int delta) {
  if (list_.Empty()) return;
  const image::EllipseOutline& o = list_.Current()->outline;
  edgeIgnoreCenter_ = wavefront::StepEdgeIgnoreCenter(edgeIgnoreCenter_, delta);
  edgeIgnoreCenterText_ = wavefront::EdgeIgnoreCenterText(
      edgeIgnoreCenter_, session_.mirror().diameter, o.radiusX, o.radiusY);
  refitNeeded_ = true;
  session_.Defer(DeferredAction::kEdgeMargins, kEdgeMarginsDelayMs);
}

void WavefrontWorkbench::ReadWavefrontFiles() {
  FileRequest request;
  request.title = "Read FFT WaveFront";
  request.filter = "FFT WaveFront Files (*.wft)";
  request.defaultExtension = "wft";
  const std::vector<std::string> paths = session_.prompter().AskOpenFiles(request);
  // An empty answer leaves the source, the display mode and the controls as they are.
  if (!paths.empty()) ReadWavefrontFiles(paths);
}

// The display is switched and the controls are disabled before the job starts. The result only
// tells whether the job was started; the files are read later.
bool WavefrontWorkbench::ReadWavefrontFiles(const std::vector<std::string>& paths) {
  session_.presentation().UseSource(ResultSource::WavefrontList);
  session_.presentation().SetMode(DisplayMode::Wavefront3D);
  session_.presentation().ShowPanelSet(PanelSet::kSurface, true);
  session_.presentation().CheckSourceButtons(ResultSource::WavefrontList);
  session_.presentation().SetAllEnabled(false);
  Job job;
  job.name = "Read FFT WaveFront";
  // The paths are captured by value because this function returns while the worker is still
  // reading. `this` is captured as a plain pointer, so the workbench must outlive the job.
  job.run = [this, paths](ProgressSink& progress, const std::function<void(Notification)>& post) {
    ReadWavefrontFilesJob(paths, progress, post);
  };
  return session_.jobs().StartJob(std::move(job));
}

// Runs on the worker and handles each file completely before the next. A file that is invalid or
// cannot be fitted is reported and skipped, and the rest still follow. Entries are added to the
// list as they are read, so those added before a cancel remain.
void WavefrontWorkbench::ReadWavefrontFilesJob(const std::vector<std::string>& paths,
                                               ProgressSink& progress,
                                               const std::function<void(Notification)>& post) {
  bool added = false;
  for (const std::string& path : paths) {
    // Leaves the loop rather than the function, so the notification at the end is still posted for
    // files already added.
    if (progress.Cancelled()) break;
    progress.Text(path);
    wavefront::WavefrontFileContent c;
    std::string reason;
    const wavefront::WavefrontReadStatus status = wavefront::ReadWavefrontFile(
        path, c, progress, wavefront::WavefrontProgress::kPercent, &reason);
    if (status == wavefront::WavefrontReadStatus::kCancelled) break;
    if (status == wavefront::WavefrontReadStatus::kInvalid) {
      session_.prompter().Message(FillIn(wavefront::kInvalidWavefrontFileMessage, path));
      continue;
    }
    // The mirror data the map was measured with, against the configuration.
    const double diameter = c.hasDiameter ? c.diameter : session_.mirror().diameter;
    // A value the file lacks is taken from the configuration. It then equals the configured one,
    // and no question is asked about it.
    const double roc = c.hasRoc ? c.roc : session_.mirror().roc;
    const double lambda = c.hasLambda ? c.lambda : session_.mirror().wavelengthNm;
    // Each difference the user accepts becomes the configuration at once.
    const auto offer = [this](bool differs, const std::string& question, auto change) {
      if (!differs || !session_.prompter().AskYesNo(question)) return;
      // The mirror is fetched anew for each question, so a change accepted a moment ago is not
      // undone by the next. Recompute runs on the copy before it is handed over, so the session
      // does not receive a changed value with outdated derived data.
      optics::MirrorConfig mirror = session_.mirror();
      change(mirror);
      mirror.Recompute();
      session_.SetMirror(mirror);
    };
    // Differences up to 0.01 are ignored: 200.005 against 200 asks nothing, 200.02 does.
    offer(std::abs(diameter - session_.mirror().diameter) > 0.01,
          CFormat("WaveMap Diameter %6.3lf is not the same as the config "
                  "diameter %6.3lf.Do you want to change the config diameter",
                  diameter, session_.mirror().diameter),
          [&](optics::MirrorConfig& m) { m.diameter = diameter; });
    offer(std::abs(roc - session_.mirror().roc) > 0.01,
          CFormat("Wavemap ROC %6.3lf is not the same as the config diametr "
                  "%6.3lf.  Do you want to change the config ROC to match?",
                  roc, session_.mirror().roc),
          [&](optics::MirrorConfig& m) { m.roc = roc; });
    // The wavelength is compared exactly, with no tolerance. A file without one passes, as lambda
    // is then a copy of the configured value.
    offer(lambda != session_.mirror().wavelengthNm,
          CFormat("Wavemap wavelength %6.3lf is not the same as the config "
                  "wavelength %6.3lf. Do you want the config to match?",
                  lambda, session_.mirror().wavelengthNm),
          [&](optics::MirrorConfig& m) { m.wavelengthNm = lambda; });
    // The user may have cancelled while the questions were open. Changes already accepted stay in
    // the configuration.
    if (progress.Cancelled()) break;

    wavefront::LoadedWavefront entry;
    entry.name = path;
    // Comes after the questions so that an accepted diameter is the one used for the outlines, and
    // before the grid is moved out of `c`, which this call reads.
    wavefront::DefaultFileGeometry(c, session_.mirror().obstruction, session_.mirror().diameter,
                                   entry.outline, entry.obstruction);
    entry.grid = std::move(c.grid);

    optics::ZernikeCoefficients fit{};
    // This first fit only supplies the terms to take off. AddFittedWavefront fits the reduced grid
    // again, so the stored set describes the map as it is stored.
    if (!FitWavefront(entry, fit, progress)) continue;
    // Piston, tilts and focus come off the stored map when their null flags are set; the
    // display's edge margins are not applied to stored data.
    wavefront::TermRemoval removal;
    removal.nullTermEnabled = session_.zernikes().nullTermEnabled();
    for (int k = 0; k <= 3; ++k) {
      if (!session_.zernikes().nullTermEnabled()[k]) continue;
      // The range k to k + 1 takes off a single term, so each flag acts alone: with only flags 0
      // and 3 set, terms 1 and 2 stay in the map. All passes use the one fit made above.
      entry.grid = wavefront::SubtractZernikesFromGrid(entry.grid, entry.outline, entry.obstruction,
                                                       fit, k, k + 1, removal);
    }
    if (!AddFittedWavefront(std::move(entry), progress)) continue;
    session_.presentation().SetCurrentItemName(path);
    session_.presentation().SetStatusSuffix("");
    added = true;
  }
  if (added) {
    // Set before posting so that whoever handles the message finds the refit already requested.
    // One message covers all the files, and the entry added last is the current one.
    refitNeeded_ = true;
    post({NotifyTarget::kSession, kWavefrontsReadMessage, 0, 0, {}});
  }
}

void WavefrontWorkbench::SaveWavefrontFile() {
  if (list_.Empty()) return;
  FileRequest request;
  request.title = "Save FFT WaveFront";
  request.filter = "WaveFront FFT file (*.wft)";
  request.defaultExtension = "wft";
  request.proposedName = session_.ProposedName();
  request.confirmOverwrite = true;
  if (const std::optional<std::string> path = session_.prompter().AskSaveFile(request)) {
    SaveWavefrontFile(*path);
  }
}

bool WavefrontWorkbench::SaveWavefrontFile(const std::string& path) {
  const wavefront::LoadedWavefront* entry = list_.Current();
  if (!entry) return false;
  // The worker gets its own copy: the list may change once the job has finished.
  wavefront::LoadedWavefront copy = *entry;
  // The mirror data is read now rather than in the job, so a configuration change during the save
  // cannot reach the file.
  const double d = session_.mirror().diameter, r = session_.mirror().roc,
               l = session_.mirror().wavelengthNm;
  Job job;
  job.name = "Save FFT WaveFront";
  job.run = [this, path, copy = std::move(copy), d, r, l](
                ProgressSink& progress, const std::function<void(Notification)>& post) {
    progress.Text(CFormat("Saving: %s", path.c_str()));
    // The whole text is built in memory before anything is written, so formatting is finished by
    // the time the path is touched.
    const std::string text = wavefront::FormatWavefrontFile(copy.grid, copy.outline,
                                                            copy.obstruction, d, r, l, progress);
    std::string error;
    if (!wavefront::WriteWavefrontFile(path, text, &error)) {
      session_.prompter().Message("Could not write " + path + "\n" + error);
    }
    // Posted after a failed write too, so the progress display does not stay open.
    post({NotifyTarget::kSession, kHideProgressMessage, 0, 0, {}});
  };
  return session_.jobs().StartJob(std::move(job));
}

// Everything is changed only after the fit has succeeded; on failure the list, the stored sets,
// the live terms and gridFit_ stay as they were, and FitWavefront has already shown the message.
// refitNeeded_ is left to the caller.
bool WavefrontWorkbench::AddFittedWavefront(wavefront::LoadedWavefront entry,
                                            ProgressSink& progress) {
  optics::ZernikeCoefficients fit{};
  if (!FitWavefront(entry, fit, progress)) return false;
  optics::ZernikeSet set;
  set.name = entry.name;
  set.coefficients = fit;
  set.outline = image::ToRecord(entry.outline);
  set.obstruction = image::ToRecord(entry.obstruction);
  session_.zernikes().StoreSet(std::move(set));
  // The live terms and gridFit_ are set to the same values, as in FitCurrentWavefront, so the
  // terms shown and the terms subtracted agree.
  session_.zernikes().SetLive(fit);
  gridFit_ = fit;
  const std::string line = entry.name;
  list_.AddWavefrontToList(std::move(entry), line);
  return true;
}

void WavefrontWorkbench::TransformWavefront(wavefront::WavefrontTransform transform,
                                            double angleDegrees) {
  if (list_.Empty()) return;
  // Checked before any work, because a NaN or infinite angle would spread into the rotated grid.
  // Flips pass 0 and get through.
  if (!std::isfinite(angleDegrees)) {
    session_.prompter().Message("The angle is not a number.");
    return;
  }
  // The result is a separate entry; the source wavefront stays in the list unchanged.
  wavefront::LoadedWavefront e =
      wavefront::TransformWavefront(*list_.Current(), transform, angleDegrees);
  if (!AddFittedWavefront(std::move(e), session_.jobs().progress())) return;
  session_.jobs().progressDialog().Hide();
  // The entry was fitted just now, but the flag makes the refresh go through FitCurrentWavefront
  // in full, including its TermsChanged call.
  refitNeeded_ = true;
  session_.surface().MarkMeshStale();
  session_.RefreshCurrent();
}

// Works in place and adds no entry, so inverting twice brings the original values back.
void WavefrontWorkbench::InvertWavefront() {
  if (list_.Empty()) return;
  wavefront::InvertWavefront(list_.Current()->grid);
  // The old coefficients have the wrong sign now. A cell of 0.3 that the fit matched with 0.3 left
  // 0; inverted to -0.3 it would show -0.6 without a new fit.
  refitNeeded_ = true;
  session_.surface().MarkMeshStale();
  session_.presentation().SetMode(DisplayMode::Contour);
  session_.RefreshCurrent();
}

void WavefrontWorkbench::ZernikeSmoothing() {
  if (list_.Empty()) return;
  wavefront::ZernikeSmoothingDialogModel model;
  if (!session_.prompter().RunZernikeSmoothing(model)) return;
  // Order 6 evaluates the current entry's own fit: make sure the coefficients are its.
  refitNeeded_ = true;
  // A failed fit ends the command before the display is switched; the message has already been
  // shown.
  if (!FitCurrentWavefront()) return;
  wavefront::ZernikeSmoothingInput input;
  input.order = model.SelectedOrder();
  // Read after the fit above, which made the live terms those of the current entry. The whole
  // input is gathered here, so later changes to the settings do not affect the running job.
  input.current = session_.zernikes().live();
  input.surfaceTermEnabled = session_.zernikes().surfaceTermEnabled();
  input.removal = CurrentTermRemoval();
  session_.presentation().UseSource(ResultSource::WavefrontList);
  session_.presentation().SetInterferogramShown(false);
  session_.presentation().SetMode(DisplayMode::Wavefront3D);
  session_.presentation().ShowPanelSet(PanelSet::kSurface, true);
  session_.presentation().CheckSourceButtons(ResultSource::WavefrontList);
  Job job;
  job.name = "Zernike Smoothing";
  // The worker smooths a copy; the list changes only when the result is complete.
  job.run = [this, entry = *list_.Current(), input](ProgressSink& progress,
                                                    const std::function<void(Notification)>& post) {
    wavefront::ZernikeSmoothingResult r = wavefront::SmoothWavefront(entry, input, progress);
    // A cancelled run leaves the list, the sets and the coefficients untouched and posts nothing.
    if (progress.Cancelled()) return;
    if (r.status != wavefront::SmoothingStatus::kOk) {
      session_.prompter().Message(FillIn(kSingularFit, entry.name));
      return;
    }
    // The same three terms FitWavefront clears, so the set stored here and gridFit_ follow the
    // rule of every other fit.
    r.fit[36] = r.fit[37] = r.fit[38] = 0.0;
    optics::ZernikeSet set;
    set.name = r.entry.name;
    set.coefficients = r.fit;
    set.outline = image::ToRecord(r.entry.outline);
    set.obstruction = image::ToRecord(r.entry.obstruction);
    session_.zernikes().StoreSet(std::move(set));
    session_.zernikes().SetLive(r.fit);
    gridFit_ = r.fit;
    session_.presentation().SetCurrentItemName(r.entry.name);
    session_.presentation().SetStatusSuffix("");
    const std::string line = r.entry.name;
    list_.AddWavefrontToList(std::move(r.entry), line);
    // rawGridFit_ is not written by this job; the refit requested here brings it up to date with
    // the smoothed entry.
    refitNeeded_ = true;
    session_.surface().MarkMeshStale();
    post({NotifyTarget::kSession, kRefreshMessage, 0, 0, {}});
  };
  session_.jobs().StartJob(std::move(job));
}

void WavefrontWorkbench::SelectWavefront(int index) {
  // An index outside the list, such as a negative one for no selection, is ignored. The cast keeps
  // the comparison signed.
  if (index < 0 || index >= static_cast<int>(list_.Size())) return;
  list_.SetCurrent(index);
  session_.ResultChanged();
}

void WavefrontWorkbench::NextWavefront() {
  if (list_.Empty()) return;
  const int n = static_cast<int>(list_.Size());
  // Wraps at the end: with 3 entries, index 2 goes to (2 + 1) % 3 = 0. The check for an empty list
  // above also keeps the modulus from being zero.
  list_.SetCurrent((list_.CurrentIndex() + 1) % n);
  session_.ResultChanged();
}

void WavefrontWorkbench::PreviousWavefront() {
  if (list_.Empty()) return;
  const int n = static_cast<int>(list_.Size());
  // Adding n first keeps the left side from going negative, as % in C++ would give -1 for -1 % 3.
  // With 3 entries, index 0 goes to (0 + 3 - 1) % 3 = 2.
  list_.SetCurrent((list_.CurrentIndex() + n - 1) % n);
  session_.ResultChanged();
}

void WavefrontWorkbench::SetLowPassSpinPosition(int position) {
  lowPassSpinPosition_ = std::clamp(position, 0, 100);
}

void WavefrontWorkbench::RotateWavefrontFromDialog() {
  if (list_.Empty()) return;
  const std::optional<RotateAnswer> answer = session_.prompter().AskRotate();
  // A dismissed dialog gives no answer, and nothing changes.
  if (!answer) return;
  switch (answer->choice) {
    case RotateAnswer::Choice::kRotate:
      TransformWavefront(wavefront::WavefrontTransform::kRotate, answer->angleDegrees);
      break;
    case RotateAnswer::Choice::kFlipHorizontal:
      TransformWavefront(wavefront::WavefrontTransform::kFlipHorizontal, 0);
      break;
    case RotateAnswer::Choice::kFlipVertical:
      TransformWavefront(wavefront::WavefrontTransform::kFlipVertical, 0);
      break;
  }
}

}  // namespace qm::app
