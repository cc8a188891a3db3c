#include "app/panel_layout.h"

#include <initializer_list>

namespace qm::app {

void PanelLayout::ShowPanelSet(int n, DisplayMode mode, bool wavefrontSource) {
  // Always first.
  allEnabled = false;
  Show(Panel::kStarTest, false);
  if (mode != DisplayMode::FoucaultImage && mode != DisplayMode::RonchiImage) {
    colourScaleGroupShown = true;
    Show(Panel::kKnife, false);
  }
  Show(Panel::kSidelobe, false);
  smoothingGroupShown = false;

  // Then exactly the main panels of the set.
  for (Panel p :
       {Panel::kSurface, Panel::kEllipse, Panel::kFringe, Panel::kFft, Panel::kSimulation,
        Panel::kInterferogram, Panel::kZernikeList, Panel::kWavefrontList, Panel::kExcludedAreas}) {
    Show(p, false);
  }
  switch (n) {
    case 0:
      Show(Panel::kEllipse, true);
      Show(Panel::kInterferogram, true);
      break;
    case 1:
      Show(Panel::kFringe, true);
      break;
    case 2:
      Show(Panel::kFft, true);
      Show(Panel::kEllipse, true);
      break;
    case 3:
      Show(Panel::kSurface, true);
      if (wavefrontSource) {
        if (mode == DisplayMode::Surface3D || mode == DisplayMode::Contour ||
            mode == DisplayMode::Profile || mode == DisplayMode::Wavefront3D) {
          smoothingGroupShown = true;
        }
        zernikeBasedChecked = false;
        fftWavefrontChecked = true;
        fftWavefrontShown = true;
      } else {
        defocusGroupShown = true;
        zernikeBasedChecked = true;
        fftWavefrontChecked = false;
      }
      break;
    case 4:
      Show(Panel::kSimulation, true);
      break;
    case 5:
      Show(Panel::kSurface, true);
      Show(Panel::kZernikeList, true);
      fftWavefrontChecked = false;
      break;
    case 6:
      Show(Panel::kSurface, true);
      Show(Panel::kWavefrontList, true);
      break;
    case 8:
      Show(Panel::kExcludedAreas, true);
      break;
    default:
      break;
  }
}

void PanelLayout::DoFringes() {
  Show(Panel::kEllipse, false);
  Show(Panel::kFringe, true);
}

void PanelLayout::EditEllipse() {
  Show(Panel::kFringe, false);
  Show(Panel::kEllipse, true);
}

void PanelLayout::ManualSidelobes() {
  Show(Panel::kFft, false);
  Show(Panel::kEllipse, false);
  Show(Panel::kSidelobe, true);
}

void PanelLayout::LeaveManualSidelobes() {
  Show(Panel::kSidelobe, false);
  Show(Panel::kFft, true);
  Show(Panel::kEllipse, true);
}

void PanelLayout::ShowStarTest() {
  Show(Panel::kSimulation, false);
  Show(Panel::kStarTest, true);
}

void PanelLayout::ShowKnife() {
  Show(Panel::kSimulation, false);
  Show(Panel::kStarTest, false);
  Show(Panel::kKnife, true);
}

}  // namespace qm::app
