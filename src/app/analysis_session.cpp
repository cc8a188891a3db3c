/*
 * Turns a changed source, mirror or option into fresh coefficients, metrics, display data and a
 * redraw. RefreshCurrent is the hub: it takes the current set or wavefront, then branches on the
 * display mode to a full rebuild or a bare redraw. ComputeMetrics gathers its inputs from the
 * mirror and the workbenches, so these have to be up to date before it runs, and the ledger is
 * built from the same inputs. Code that invalidates a fit or a mesh sets that request first and
 * refreshes second. Timers and queued notifications lead into the same methods.
 */
#include "app/analysis_session.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/command_catalogue.h"
#include "base/text_format.h"
#include "optics/mirror_info_dialog_model.h"
#include "optics/null_variation_dialog_model.h"
#include "optics/zernike_set.h"
#include "raster/image_file.h"
#include "wavefront/grid_fit.h"

namespace qm::app {
namespace {

// A text value scanned with "%lf"; a text that does not scan keeps `value`.
void ReadDouble(const SettingsStore& s, const char* section, const char* name, const char* fallback,
                double& value) {
  ScanDouble(s.GetText(section, name, fallback), value);
}

// Highest minus lowest cell of a grid with data (0.0 and non-finite cells have none).
double GridPv(const wavefront::WavefrontGrid& grid) {
  // The limits start crossed (+∞ and −∞), so a grid without data ends with hi < lo and yields 0.0.
  // Cells of 0.0, −0.2 and 0.3 give 0.5, the first being skipped.
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (double v : grid.values) {
    if (v == 0.0 || !std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return hi >= lo ? hi - lo : 0.0;
}

}  // namespace

// The settings come first, because the demonstration coefficients need the artificial null of the
// mirror read there. Nothing is drawn here, since SetView cannot have been called yet.
AnalysisSession::AnalysisSession(SettingsStore& settings, Prompter& prompter)
    : settings_(settings), prompter_(prompter) {
  ReadSettings();
  zernikes_.SetLive(optics::DemonstrationCoefficients(mirror_.ArtificialNullZ8()));
  ComputeMetrics();
}

AnalysisSession::~AnalysisSession() {
  // This has to happen in the destructor body: jobs_ is declared before the workbenches, so the
  // members would be destroyed with the lists going first and the job runner later.
  jobs_.CancelAndWait();  // the job's worker reads the session's lists
}

// The beam separation is not loaded here; BathAstigCalculator reads it when its dialog opens.
void AnalysisSession::ReadSettings() {
  const SettingsStore& s = settings_;
  bath_.removeFromAnalysis = s.GetInt("BATH_ASTIG", "REMOVE", 0) != 0;
  ReadDouble(s, "BATH_ASTIG", "ASTIG", "0", bath_.astigWaves);
  mirror_.FromSettingsText(s.GetText("mirror_parms", "data", ""));
  zernikes_.SetSurfaceTerms(optics::DefaultSurfaceTermFlags(s.GetInt("Zerns", "xastig", 0) != 0,
                                                            s.GetInt("Zerns", "yastig", 0) != 0));
}

// ---- Refresh cycle -------------------------------------------------------------------

void AnalysisSession::RefreshCurrent() {
  if (zernikes_.sets().Size() < 2) pages_.HideAllMaps();
  // The wavefront source with an empty list falls back to the sets. Without a current set only the
  // title changes, and the live coefficients stay as they were, such as the demonstration surface
  // after start-up.
  if (presentation_.source() == ResultSource::ZernikeSets || !HasWavefronts()) {
    if (const optics::ZernikeSet* current = zernikes_.sets().Current()) {
      zernikes_.SetLive(current->coefficients);
      presentation_.SetTitle(current->name);
    } else {
      presentation_.SetTitle(Presentation::kNoFileTitle);
    }
  }
  if (presentation_.source() == ResultSource::WavefrontList && HasWavefronts()) {
    const wavefront::LoadedWavefront& entry = *wavefronts_.list().Current();
    presentation_.SetTitle(entry.name);
    presentation_.SetStatusSuffix("");
    presentation_.SetCurrentItemName(entry.name);
    presentation_.UpdateTitle();
    presentation_.SetStatusText(2, CFormat("%dX%d", entry.grid.width, entry.grid.height));
    // Profile mode leaves early: the mesh is only marked for a later rebuild, and the metrics and
    // TermsChanged steps below are not reached.
    if (presentation_.mode() == DisplayMode::Profile) {
      surface_.MarkMeshStale();
      Redraw();
      return;
    }
    if (presentation_.mode() == DisplayMode::Wavefront3D) {
      RebuildWavefrontDisplay();
    } else {
      // In the Ronchi and Foucault modes this is the method's only metrics pass, since its end
      // merely redraws. In the other modes RebuildDisplay computes the metrics again, then from
      // the displayed wavefront built just below.
      ComputeMetrics();
      if (presentation_.mode() != DisplayMode::RonchiImage &&
          presentation_.mode() != DisplayMode::FoucaultImage) {
        wavefronts_.BuildDisplayedWavefront();
      }
    }
  }
  if (presentation_.mode() == DisplayMode::RonchiImage ||
      presentation_.mode() == DisplayMode::FoucaultImage) {
    Redraw();
  } else {
    RebuildDisplay();
  }
  // Comes last, so that the terms dialogs read the live coefficients set above.
  TermsChanged();
}

// Both requests have to precede the refresh, which would otherwise reuse the earlier fit and mesh.
void AnalysisSession::ResultChanged() {
  wavefronts_.RequestRefit();
  surface_.MarkMeshStale();
  RefreshCurrent();
}

void AnalysisSession::ClearAll() {
  zernikes_.Clear();
  wavefronts_.Clear();
  // With both lists empty the source returns to the sets, so the metrics below are computed from
  // the live coefficients.
  presentation_.UseSource(ResultSource::ZernikeSets);
  pages_.HideAllMaps();
  wavefronts_.RequestRefit();
  surface_.MarkMeshStale();
  RebuildDisplay();
}

void AnalysisSession::RebuildWavefrontDisplay() {
  wavefronts_.BuildDisplayedWavefront();
  // The mode is forced whatever was showing before, so a finished reading job brings its wavefront
  // to the front.
  presentation_.SetMode(DisplayMode::Wavefront3D);
  Redraw();
}

std::string AnalysisSession::ProposedName() const {
  const std::string& title = presentation_.title();
  // Only the last dot counts: "m1.v2.wft" proposes "m1.v2", and a title without a dot is proposed
  // whole.
  const size_t dot = title.rfind('.');
  return dot == std::string::npos ? title : title.substr(0, dot);
}

void AnalysisSession::Redraw() {
  pages_.PrepareTiles();
  view_->Redraw();
}

void AnalysisSession::RebuildDisplay() {
  ComputeMetrics();
  surface_.UpdateSurfaceMesh();
  Redraw();
}

void AnalysisSession::ComputeMetrics() {
  // Choosing the wavefront source is not enough: with an empty list the metrics describe the
  // Zernike source.
  const bool wavefront = presentation_.source() == ResultSource::WavefrontList && HasWavefronts();
  const optics::MetricsInputs in = MetricsInputsFor(wavefront);
  optics::ComputeMetrics(in, metrics_);
  // Runs after the metrics, because the ledger reuses metrics_ for the source they describe.
  BuildLedger(wavefront, in);
}

optics::MetricsInputs AnalysisSession::MetricsInputsFor(bool wavefront) const {
  optics::MetricsInputs in;
  in.source = wavefront ? optics::MetricsSource::kWavefront : optics::MetricsSource::kZernikeSet;
  in.live = zernikes_.live();
  in.surfaceTermEnabled = zernikes_.surfaceTermEnabled();
  in.mirror = mirror_;
  in.bath = bath_;
  in.lambdaScale = mirror_.LambdaScale();
  // The outlines of the current set are filled in for both sources; without a current set they
  // keep their defaults.
  if (const optics::ZernikeSet* current = zernikes_.sets().Current()) {
    in.setOutline = current->outline;
    in.setObstruction = current->obstruction;
  }
  // A set covers the full unit disc, while a wavefront's radius follows the workbench's edge
  // scale.
  in.rhoMax = wavefront ? wavefronts_.edgeScale() : 1.0;
  if (wavefront) {
    const wavefront::WavefrontGrid& grid = wavefronts_.displayed();
    const WavefrontWorkbench::DisplayedRegion region = wavefronts_.CurrentDisplayedRegion();
    if (!region.outline.IsEmpty()) {
      // The displayed map is the fit minus what the wavefront display takes off.
      const optics::ZernikeCoefficients& fit = wavefronts_.gridFit();
      const optics::ZernikeCoefficients removed = wavefront::RemovedTerms(
          fit, 0, optics::kZernikeTermCount, wavefronts_.CurrentTermRemoval());
      in.hasDisplayedModel = true;
      // Term by term, what is displayed is the fit less the part removed: a fit of 0.30 with 0.30
      // removed leaves 0, and with nothing removed it stays 0.30.
      for (int j = 0; j < optics::kZernikeTermCount; ++j)
        in.displayedModel[j] = fit[j] - removed[j];
    }
    // The grid needs a check of its own, as a region can exist while the displayed grid is still
    // empty. In that case the model is passed on without cells.
    if (!region.outline.IsEmpty() && grid.width > 0) {
      in.displayedGrid = {grid.values, grid.width, grid.height};
      in.gridOutline = region.outline;
      in.gridObstruction = region.obstruction;
      in.gridMargin = region.margin;
    }
  }
  return in;
}

void AnalysisSession::BuildLedger(bool wavefront, const optics::MetricsInputs& in) {
  const double scale = mirror_.LambdaScale();
  ledgerOfWavefront_ = wavefront;
  // The source the metrics do not describe is computed once more on its own inputs.
  optics::CurrentMetrics other;
  // The grid RMS is measured by the workbench and handed over through SetGridRms, so it is carried
  // across; a fresh CurrentMetrics would lose it for the wavefront figures.
  other.gridRms = metrics_.gridRms;
  // Both pointers start at the current metrics, and the source these do not describe is redirected
  // to `other`. Without wavefronts wm stays where it is, but the early return below comes before
  // its use.
  const optics::CurrentMetrics* zm = &metrics_;
  const optics::CurrentMetrics* wm = &metrics_;
  if (wavefront) {
    optics::ComputeMetrics(MetricsInputsFor(false), other);
    zm = &other;
  } else if (HasWavefronts()) {
    optics::ComputeMetrics(MetricsInputsFor(true), other);
    wm = &other;
  }
  // The model's RMS leaves the Bath astigmatism in (only its surface takes it out).
  const double bath = bath_.removeFromAnalysis ? bath_.astigWaves : 0.0;
  // The peak-to-valley is the annular one where it exists. The artificial null and the Bath
  // astigmatism count as taken out only while terms 8 and 4 are enabled: with 0.1 waves of Bath
  // astigmatism and term 4 off, the ledger gets 0.
  ledger_.zernike = optics::MakeSourceLedger(
      *zm, zm->hasAnnular ? zm->annularPv : zm->pvZernike, in.live, in.surfaceTermEnabled,
      in.surfaceTermEnabled[8] ? mirror_.ArtificialNullZ8() : 0.0,
      in.surfaceTermEnabled[4] ? bath : 0.0, scale);
  // Cleared before the return, so that figures of a wavefront list emptied since do not linger.
  ledger_.wavefront = {};
  if (!HasWavefronts()) return;
  const wavefront::TermRemoval removal = wavefronts_.CurrentTermRemoval();
  // The removal flags mark terms taken out, whereas the ledger wants the terms kept, hence the
  // inversion.
  optics::ZernikeTermFlags kept{};
  for (int j = 0; j < optics::kZernikeTermCount; ++j)
    kept[j] = !removal.nullTermEnabled[j];
  // The grid is in test waves, so its peak-to-valley is scaled here: with a scale of 1.15, 0.40
  // becomes 0.46.
  ledger_.wavefront = optics::MakeSourceLedger(
      *wm, GridPv(wavefronts_.displayed()) * scale, wavefronts_.gridFit(), kept,
      removal.artificialNullZ8, removal.removeBath ? removal.bathAstigWaves : 0.0, scale);
}

void AnalysisSession::ResetForNewImage(const std::string& path) {
  desk_.ResetForNewImage();
  presentation_.SetInterferogramShown(true);
  presentation_.SetCurrentItemName(path);
  fourier_.ResetForNewImage();
  presentation_.SetMode(DisplayMode::InterferogramView);
  presentation_.SetStatusSuffix(Presentation::kFringeNotComputed);
  // Follows the new name and suffix, the same order as in RefreshCurrent.
  presentation_.UpdateTitle();
  presentation_.SelectTab(kInterferogramTab);
  Redraw();
}

// ---- Deferred actions ----------------------------------------------------------------

void AnalysisSession::Defer(DeferredAction action, int delayMs) {
  // The enum value doubles as the timer number: kEdgeMargins starts timer 4. Renumbering the enum
  // changes which timer the view runs.
  view_->StartTimer(static_cast<int>(action), delayMs);
}

void AnalysisSession::RunDeferred(DeferredAction action) {
  switch (action) {
    case DeferredAction::kColourScale:
      // Only the two 3-D modes force a new mesh for a colour change; elsewhere a refresh is
      // enough.
      if (presentation_.mode() == DisplayMode::Surface3D ||
          presentation_.mode() == DisplayMode::Wavefront3D) {
        surface_.MarkMeshStale();
      }
      RefreshCurrent();
      break;
    case DeferredAction::kEdgeMargins:
      // The margins affect the fit itself, so a new one is requested before the refresh. A defocus
      // change below refreshes without that request.
      wavefronts_.RequestRefit();
      RefreshCurrent();
      break;
    case DeferredAction::kDefocus:
      RefreshCurrent();
      break;
  }
}

// ---- Mirror configuration ------------------------------------------------------------

void AnalysisSession::EditMirrorInfo() {
  optics::MirrorInfoDialogModel model(mirror_);
  model.SetFilePort({[this](bool save) {
                       FileRequest r;
                       r.filter = "*.ini";
                       r.defaultExtension = "ini";
                       // Saving returns from inside this branch, so the proposed name below
                       // applies to opening only.
                       if (save) {
                         r.confirmOverwrite = true;
                         return prompter_.AskSaveFile(r);
                       }
                       r.proposedName = "abc.y";
                       return prompter_.AskOpenFile(r);
                     },
                     [this](const std::string& text) { prompter_.Message(text); }});
  if (!prompter_.RunMirrorInfo(model)) return;  // "Cancel" changes nothing
  // The new configuration has to be in place before the next steps: the settings text is made from
  // it, and the refresh takes its scale and artificial null from it. The interferogram view is
  // left as it is.
  mirror_ = model.Accept();
  settings_.SetText("mirror_parms", "data", mirror_.ToSettingsText());
  zernikes_.ApplyTermChanges();
  if (presentation_.mode() != DisplayMode::InterferogramView) RefreshCurrent();
}

void AnalysisSession::BathAstigCalculator() {
  optics::BathAstigSetting stored = bath_;
  // The removal flag and the beam separation are read from the settings again, with 6 as the
  // beam's fallback, while the astigmatism comes from the session's current value.
  stored.removeFromAnalysis = settings_.GetInt("BATH_ASTIG", "REMOVE", 0) != 0;
  ScanDouble(settings_.GetText("BATH_ASTIG", "Beam", "6"), stored.beamSeparation);
  optics::BathAstigDialogModel model(mirror_.roc, mirror_.diameter, mirror_.wavelengthNm, stored);
  if (!prompter_.RunBathCalculator(model)) return;
  bath_ = model.Accept();
  settings_.SetText("BATH_ASTIG", "Beam", CFormat("%6.3lf", bath_.beamSeparation));
  // The session keeps the full value and the settings a rounded one: 0.123456 is stored as 0.1235,
  // which is what the next start reads.
  settings_.SetText("BATH_ASTIG", "ASTIG", CFormat("%6.4lf", bath_.astigWaves));
  settings_.SetInt("BATH_ASTIG", "REMOVE", bath_.removeFromAnalysis ? 1 : 0);
  RefreshCurrent();
}

void AnalysisSession::NullVariation() {
  optics::NullVariationDialogModel model(mirror_.roc, mirror_.diameter, mirror_.wavelengthNm);
  prompter_.RunNullVariation(model);
}

void AnalysisSession::ReconcileMirrorData(const std::string& fileName,
                                          const optics::MirrorFileData& data) {
  // The callback decides each reported difference, and mirror_ is what the answers act on. This
  // method itself neither stores the settings nor refreshes.
  optics::ReconcileWithFileData(
      mirror_, fileName, data,
      [this](const optics::MirrorDataWarning& w) { return prompter_.AskReplaceMirrorData(w); });
}

// ---- Options -------------------------------------------------------------------------

void AnalysisSession::EditResizeValue() {
  const std::optional<int> chosen =
      prompter_.AskInteger({kResizeValueTitle, kResizeValueText, options_.resizeValue(),
                            SessionOptions::kMinResizeValue, SessionOptions::kMaxResizeValue});
  // The limits given to the prompter are checked again, so an answer outside them is dropped
  // rather than clamped. The limits themselves are accepted.
  if (!chosen || *chosen < SessionOptions::kMinResizeValue ||
      *chosen > SessionOptions::kMaxResizeValue) {
    return;
  }
  options_.SetResizeValue(*chosen);
  Redraw();  // the FFT panel's button shows the new value
}

void AnalysisSession::ChooseColour(ColourSlot slot) {
  const std::optional<uint32_t> chosen = prompter_.AskColour(options_.colour(slot));
  if (!chosen) return;
  options_.SetColour(slot, *chosen);
  Redraw();
}

// ---- Notifications and jobs ----------------------------------------------------------

void AnalysisSession::ProcessNotifications() {
  for (const Notification& n : queue_.TakeAll()) {
    if (n.target == NotifyTarget::kProgressDialog) {
      jobs_.HandleDialogMessage(n);
    } else {
      // The mark covers exactly one message and is taken back afterwards, so that a later user
      // command is not treated as coming from a job.
      jobs_.SetHandlingJobMessage(n.fromJob);
      HandleSessionMessage(n);
      jobs_.SetHandlingJobMessage(false);
    }
  }
}

void AnalysisSession::HandleSessionMessage(const Notification& n) {
  switch (n.id) {
    case kApplyTermsMessage:
      CommandCatalogue::Shared().Run(cmd::input::ApplyTerms, *this);
      break;
    case kProgressPositionMessage:
      presentation_.SetStatusProgress(1, n.a);
      break;
    case kProgressRangeMessage:
      presentation_.ShowStatusProgress(1, n.a, n.b);
      break;
    case kRefreshMessage:
      RefreshCurrent();
      break;
    case kWavefrontsReadMessage:
      presentation_.UpdateTitle();
      RebuildWavefrontDisplay();
      break;
    case kStatusTextMessage:
      presentation_.SetStatusText(n.a, n.text);
      break;
    case kHideProgressMessage:
      presentation_.HideStatusProgress(1);
      break;
    case kJobFinishedMessage:
      jobs_.OnJobFinished();
      // Only the busy text is replaced; any other text put in pane 0 meanwhile stays.
      if (presentation_.statusBar().panes[0] == kBusyMessage)
        presentation_.SetStatusText(0, "Ready");
      break;
    default:
      break;
  }
}

void AnalysisSession::OnApplyTermsMessage() {
  // Runs in every mode, including the interferogram view, where the list is updated but nothing is
  // redrawn.
  zernikes_.ApplyTermChanges();
  switch (presentation_.mode()) {
    case DisplayMode::InterferogramView:
      break;
    case DisplayMode::Wavefront3D:
      // The edited terms belong to the Zernike surface and not to the wavefront grid, so the
      // display changes over to the surface.
      presentation_.ShowSurface3D();
      break;
    case DisplayMode::RonchiImage:
    case DisplayMode::FoucaultImage:
      Redraw();
      break;
    case DisplayMode::ArtificialInterferogram:
    case DisplayMode::CalibrationInterferogram:
      // A simulated interferogram is a computed picture, so a redraw alone would show the old
      // terms.
      fourier_.RegenerateSimulatedIgram();
      break;
    default:
      RefreshCurrent();
      break;
  }
}

}  // namespace qm::app
