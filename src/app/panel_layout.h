// Which side panels and panel groups are shown, with the few control states the display
// commands change. The desktop window mirrors this; headless code and tests read it.
#pragma once

#include <array>
#include <string>

#include "app/display_mode.h"

namespace qm::app {

enum class Panel : int {
  kSurface,        // 148
  kEllipse,        // 141
  kFringe,         // 139
  kFft,            // 156
  kSidelobe,       // 207
  kSimulation,     // 182
  kStarTest,       // 195
  kKnife,          // 173
  kInterferogram,  // 183
  kZernikeList,    // 188
  kWavefrontList,  // 194
  kExcludedAreas,  // 223
  kCount
};

//! The sets of side panels the tabs and display commands choose between.
enum class PanelSet : int {
  kOutline,        // the ellipse and interferogram panels: outlining the mirror
  kFringes,        // the fringe panel
  kFft,            // the FFT and ellipse panels: the Fourier road
  kSurface,        // the surface panel, its groups after the result source
  kSimulation,     // the simulation panel beside the picture
  kZernikeList,    // the surface panel and the Zernike list
  kWavefrontList,  // the surface panel and the wavefront list
  kExcludedAreas,  // the excluded-areas panel
};

struct PanelLayout {
  std::array<bool, static_cast<int>(Panel::kCount)> shown{};
  // Groups of the surface panel.
  bool colourScaleGroupShown = true;
  std::string colourScaleGroupTitle = "Color Scale";
  bool scaleOffsetGroupShown = false;
  bool defocusGroupShown = true;
  bool smoothingGroupShown = false;
  bool ignoreEdgeGroupShown = true;
  // Controls.
  bool allEnabled = false;           // cmd::ProfileAll "All"
  bool surfaceEnabled = true;        // cmd::SurfaceMode "Surface"
  bool allSurfacesEnabled = true;    // cmd::AllSurfacesAndContours "All  3D/Contours"
  bool zernikeBasedChecked = true;   // cmd::ZernikeBased, on the surface and simulation panels
  bool fftWavefrontChecked = false;  // cmd::FftWavefront
  bool fftWavefrontShown = true;

  //! The state when the main window is created: the surface panel alone.
  PanelLayout() { Show(Panel::kSurface, true); }

  bool IsShown(Panel p) const { return shown[static_cast<int>(p)]; }
  void Show(Panel p, bool on) { shown[static_cast<int>(p)] = on; }

  //! Shows exactly the panels of `set` after the rules that always come first.
  //! `wavefrontSource` is true when the source is the wavefront list and at least one
  //! wavefront is loaded (the group rule of the surface set).
  void ShowPanelSet(PanelSet set, DisplayMode mode, bool wavefrontSource);

  // The panel switches of the panels' own buttons.
  //! "Do Fringes": the fringe panel replaces the ellipse panel.
  void DoFringes();
  //! "Edit Elipse": the ellipse panel replaces the fringe panel.
  void EditEllipse();
  //! "FRINGES": fringe editing takes the room of the surface panel.
  void HideSurfaceForFringes() { Show(Panel::kSurface, false); }
  //! "Calculate Zernikes": the surface panel comes back.
  void ShowSurfaceForZernikes() { Show(Panel::kSurface, true); }
  //! "Switch to Manual Sidelobe Selection": the sidelobe panel replaces the FFT and
  //! ellipse panels.
  void ManualSidelobes();
  //! "X" of the sidelobe panel: back to the FFT and ellipse panels.
  void LeaveManualSidelobes();
  //! The star-test button: the star-test panel replaces the simulation panel.
  void ShowStarTest();
  //! "Foucault" / "Ronchi": the knife panel replaces the simulation and star-test panels.
  void ShowKnife();
};

}  // namespace qm::app
