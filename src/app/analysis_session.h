// The one analysis session: it owns the shared state (settings, prompter, mirror, metrics),
// one controller per concern (fourier(), zernikes(), wavefronts(), interferogram() …), the
// job runner and the refresh cycle. Every command is a plain method call, followed by a
// refresh of the current result and the display.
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
#include "app/fourier_road.h"
#include "app/interferogram_desk.h"
#include "app/job_runner.h"
#include "app/notification.h"
#include "app/page_renderer.h"
#include "app/presentation.h"
#include "app/prompter.h"
#include "app/session_options.h"
#include "app/session_view.h"
#include "app/settings_store.h"
#include "app/surface_view_controller.h"
#include "app/wavefront_workbench.h"
#include "app/zernike_workbench.h"
#include "optics/bath_astig_dialog_model.h"
#include "optics/mirror_config.h"
#include "optics/removal_ledger.h"
#include "optics/wavefront_metrics.h"

namespace qm::app {

//! The view's one-shot timers that debounce expensive spins; the numbers are the timers'.
enum class DeferredAction : int { kColourScale = 3, kEdgeMargins = 4, kDefocus = 6 };

class AnalysisSession {
 public:
  static constexpr const char* kBusyMessage = "Please wait: a background job is running.";

  //! Builds the session in start-up order: settings, mirror configuration, the
  //! demonstration surface. `settings` and `prompter` must outlive the session.
  AnalysisSession(SettingsStore& settings, Prompter& prompter);
  ~AnalysisSession();
  AnalysisSession(const AnalysisSession&) = delete;
  AnalysisSession& operator=(const AnalysisSession&) = delete;

  void SetView(SessionView* view) { view_ = view ? view : &silentView_; }

  // ---- Mirror, test and metrics ------------------------------------------------------
  //! The mirror and the test set-up; LambdaScale() turns test waves into 550 nm waves.
  const optics::MirrorConfig& mirror() const { return mirror_; }
  //! Takes a new configuration as it is: nothing is refitted or redrawn (the commands that
  //! change the mirror do that themselves).
  void SetMirror(const optics::MirrorConfig& mirror) { mirror_ = mirror; }
  //! The Bath interferometer's astigmatism and whether the analysis removes it.
  const optics::BathAstigSetting& bath() const { return bath_; }
  //! RMS, Strehl and best conic of the current result, recomputed on every refresh.
  const optics::CurrentMetrics& metrics() const { return metrics_; }
  //! The RMS of the displayed wavefront grid (the wavefront workbench measures it), which
  //! the next ComputeMetrics reports with the wavefront source.
  void SetGridRms(double rms) { metrics_.gridRms = rms; }
  //! Both sources' figures and what each took out, rebuilt with the metrics.
  const optics::RemovalLedger& ledger() const { return ledger_; }
  //! The ledger of the source the metrics describe.
  const optics::SourceLedger& currentLedger() const {
    return ledgerOfWavefront_ ? ledger_.wavefront : ledger_.zernike;
  }

  // ---- Controllers --------------------------------------------------------------------
  //! The Fourier road: spectrum, sidelobes, vortex surface, simulated interferograms.
  FourierRoad& fourier() { return fourier_; }
  const FourierRoad& fourier() const { return fourier_; }
  //! The Zernike sets, the live coefficients and the term flags.
  ZernikeWorkbench& zernikes() { return zernikes_; }
  const ZernikeWorkbench& zernikes() const { return zernikes_; }
  //! The wavefront list, its grid fit, margins and low-pass filter, the displayed residual.
  WavefrontWorkbench& wavefronts() { return wavefronts_; }
  const WavefrontWorkbench& wavefronts() const { return wavefronts_; }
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
  SettingsStore& settings() { return settings_; }
  //! Tells the view that the live coefficients changed (the terms dialogs show them).
  void TermsChanged() { view_->TermsChanged(); }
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
  //! RMS, Strehl and best conic of the current result, and the ledger of both sources.
  void ComputeMetrics();
  //! (Re)starts the view's one-shot timer of `action`: a burst of spins costs one refresh.
  void Defer(DeferredAction action, int delayMs);
  //! A deferred action's timer fired (the view calls this; tests call it directly).
  void RunDeferred(DeferredAction action);
  //! A new picture was installed: its outlines, the Fourier road's reset, the title and the
  //! interferogram tab.
  void ResetForNewImage(const std::string& path);
  bool HasWavefronts() const { return !wavefronts_.list().Empty(); }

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

  //! "Clear zerns and fringes".
  void ClearAll();

  // ---- Notifications and jobs -------------------------------------------------------
  //! Post a notification (any thread).
  void Post(Notification n) { queue_.Post(std::move(n)); }
  NotificationQueue& queue() { return queue_; }
  //! Handles every queued notification, oldest first (UI thread).
  void ProcessNotifications();
  //! The background jobs and the progress dialog.
  JobRunner& jobs() { return jobs_; }
  const JobRunner& jobs() const { return jobs_; }
  //! A terms dialog changed its terms: the list gets the changed set and the display
  //! follows (the catalogue's input cmd::input::ApplyTerms, posted by the dialogs).
  void OnApplyTermsMessage();

 private:
  void ReadSettings();
  //! What the metrics of the wavefront source (or the Zernike source) read.
  optics::MetricsInputs MetricsInputsFor(bool wavefront) const;
  //! The ledger of both sources; `in` is what the current metrics were computed from.
  void BuildLedger(bool wavefront, const optics::MetricsInputs& in);
  void HandleSessionMessage(const Notification& n);

  SettingsStore& settings_;
  Prompter& prompter_;
  optics::MirrorConfig mirror_;
  optics::BathAstigSetting bath_;
  optics::CurrentMetrics metrics_;
  optics::RemovalLedger ledger_;
  bool ledgerOfWavefront_ = false;
  SessionOptions options_{settings_};
  SessionView silentView_;
  SessionView* view_ = &silentView_;
  NotificationQueue queue_;
  JobRunner jobs_{*this};
  InterferogramDesk desk_{*this};
  Presentation presentation_{*this};
  SurfaceViewController surface_{*this, settings_};
  PageRenderer pages_{*this};
  FourierRoad fourier_{*this};
  ZernikeWorkbench zernikes_{*this};
  WavefrontWorkbench wavefronts_{*this};
};

}  // namespace qm::app
