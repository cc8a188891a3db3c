// What the window presents: the display mode and the result source, the tabs and side
// panels, the title and the status bar, the view's client size. It owns the display
// commands ("3D", "CONTOUR", "Profile", "Report", the tabs, "Zernike stats").
#pragma once

#include <string>

#include "app/display_mode.h"
#include "app/panel_layout.h"
#include "app/status_bar.h"

namespace qm::app {

class AnalysisSession;

class Presentation {
 public:
  static constexpr const char* kNoFileTitle = "NO File";
  static constexpr const char* kFringeNotComputed = " fringe not computed";

  explicit Presentation(AnalysisSession& session) : session_(session) {}
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  // ---- State ------------------------------------------------------------------------
  //! What the view shows.
  DisplayMode mode() const { return mode_; }
  //! Sets the display mode alone (the command that shows it is one of the Show… below).
  void SetMode(DisplayMode mode) { mode_ = mode; }
  //! Where the current result comes from.
  ResultSource source() const { return source_; }
  //! Takes the source without rebuilding anything; SetSource is the panels' command.
  void UseSource(ResultSource source) { source_ = source; }
  //! True when the source is the wavefront list and a wavefront is loaded.
  bool WavefrontSourceWithEntries() const;
  //! The interferogram (not the surface) is what "Show Igram or 3D surface" shows.
  bool interferogramShown() const { return interferogramShown_; }
  void SetInterferogramShown(bool shown) { interferogramShown_ = shown; }
  bool statisticsShown() const { return statisticsShown_; }
  int activeTab() const { return activeTab_; }
  void SetActiveTab(int tab) { activeTab_ = tab; }
  //! The "FFT analysis" tab is the working context.
  bool fftAnalysisActive() const { return fftAnalysisActive_; }
  //! The 100 ms preview of the "Inteferogram" tab.
  bool magnifierPreviewRunning() const { return magnifierPreviewRunning_; }
  void SetMagnifierPreviewRunning(bool on) { magnifierPreviewRunning_ = on; }
  //! The view's client area, screen pixels.
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height);

  // ---- Title ------------------------------------------------------------------------
  //! The document's title.
  const std::string& title() const { return title_; }
  //! "%s %s" of the current item's name and the status suffix.
  void UpdateTitle();
  void SetTitle(const std::string& title);
  //! The view's first update: the mirror's name becomes the title, once per run.
  void InitialUpdate();
  const std::string& currentItemName() const { return currentItemName_; }
  void SetCurrentItemName(const std::string& name) { currentItemName_ = name; }
  void SetStatusSuffix(const std::string& suffix) { statusSuffix_ = suffix; }

  // ---- Side panels and status bar ---------------------------------------------------
  const PanelLayout& panels() const { return panels_; }
  //! Shows exactly the panels of set `n` for the current display mode.
  void ShowPanelSet(PanelSet set, bool wavefrontSource);
  //! The "Zernike Based" / "FFT WaveFront" buttons show `source` checked.
  void CheckSourceButtons(ResultSource source);
  //! "All" of the surface panel.
  void SetAllEnabled(bool on) { panels_.allEnabled = on; }
  //! "Do Fringes" / "Edit Elipse".
  void DoFringes() { panels_.DoFringes(); }
  void EditEllipse() { panels_.EditEllipse(); }
  //! "Switch to Manual Sidelobe Selection" and the sidelobe panel's "X".
  void SwitchToManualSidelobes() { panels_.ManualSidelobes(); }
  void LeaveManualSidelobes() { panels_.LeaveManualSidelobes(); }
  //! The surface panel as the contour and report displays show it.
  void ContourPanelSetup();
  //! The star-test button and "Foucault" / "Ronchi".
  void ShowStarTest() { panels_.ShowStarTest(); }
  void ShowKnife() { panels_.ShowKnife(); }

  const StatusBar& statusBar() const { return statusBar_; }
  void SetStatusText(int pane, const std::string& text) { statusBar_.SetPaneText(pane, text); }
  void ShowStatusProgress(int pane, int low, int high) { statusBar_.ShowProgress(pane, low, high); }
  void SetStatusProgress(int pane, int value) { statusBar_.SetProgress(pane, value); }
  void HideStatusProgress(int pane) { statusBar_.HideProgress(pane); }

  // ---- Display commands -------------------------------------------------------------
  //! The panels' "Zernike Based" / "FFT WaveFront": the new source, shown in the current
  //! display.
  void SetSource(ResultSource s);
  void ShowSurface3D();         // "3D"
  void ShowContour();           // "CONTOUR"
  void ShowProfile();           // "Profile"
  void ShowReport();            // "Report"
  void ShowIgramOr3DSurface();  // "Show Igram or 3D surface"
  void SelectTab(int index);
  //! "Zernike stats": on remembers the mode and shows the table; off restores the mode.
  void ToggleStatistics();
  bool CanToggleStatistics() const;
  //! View "WaveFront Excluded Areas": the excluded-areas panel alone (the seventh tab index
  //! the tab strip never offers); clicks on the interferogram enter area points until the
  //! next tab switch.
  void ShowExcludedAreas();

 private:
  AnalysisSession& session_;
  DisplayMode mode_ = DisplayMode::Surface3D;
  ResultSource source_ = ResultSource::ZernikeSets;
  bool interferogramShown_ = false;
  bool statisticsShown_ = false;
  DisplayMode modeBeforeStatistics_ = DisplayMode::Surface3D;
  int activeTab_ = kSurfaceTab;
  bool fftAnalysisActive_ = false;
  bool magnifierPreviewRunning_ = false;
  int clientWidth_ = 800;
  int clientHeight_ = 600;
  std::string title_;
  bool mirrorNameShown_ = false;
  std::string currentItemName_;
  std::string statusSuffix_;
  PanelLayout panels_;
  StatusBar statusBar_;
};

}  // namespace qm::app
