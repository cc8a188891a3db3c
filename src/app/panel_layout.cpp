/*
 * Decides which side panels and control groups are visible and which source is checked.
 * ShowPanelSet hides the main panels and then shows those of the requested set, so the result does
 * not depend on the main panels open before. The small methods below exchange a few panels and
 * leave the rest as they stand.
 */
#include "app/panel_layout.h"

#include <initializer_list>

namespace qm::app {

void PanelLayout::ShowPanelSet(PanelSet set, DisplayMode mode, bool wavefrontSource) {
  // Always first.
  allEnabled = false;
  Show(Panel::kStarTest, false);
  // In the Foucault and Ronchi image displays the knife panel and the colour scale group keep
  // their state when the set changes.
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
  switch (set) {
    case PanelSet::kOutline:
      Show(Panel::kEllipse, true);
      Show(Panel::kInterferogram, true);
      break;
    case PanelSet::kFringes:
      Show(Panel::kFringe, true);
      break;
    case PanelSet::kFft:
      Show(Panel::kFft, true);
      Show(Panel::kEllipse, true);
      break;
    case PanelSet::kSurface:
      Show(Panel::kSurface, true);
      if (wavefrontSource) {
        // The group was hidden above, so it stays hidden in displays other than these four.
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
    case PanelSet::kSimulation:
      Show(Panel::kSimulation, true);
      break;
    case PanelSet::kZernikeList:
      Show(Panel::kSurface, true);
      Show(Panel::kZernikeList, true);
      // Only this check mark changes; the Zernike one keeps its state.
      fftWavefrontChecked = false;
      break;
    case PanelSet::kWavefrontList:
      Show(Panel::kSurface, true);
      Show(Panel::kWavefrontList, true);
      break;
    case PanelSet::kExcludedAreas:
      Show(Panel::kExcludedAreas, true);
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

// Reverses ManualSidelobes: the same three panels change, each the other way.
void PanelLayout::LeaveManualSidelobes() {
  Show(Panel::kSidelobe, false);
  Show(Panel::kFft, true);
  Show(Panel::kEllipse, true);
}

void PanelLayout::ShowStarTest() {
  Show(Panel::kSimulation, false);
  Show(Panel::kStarTest, true);
}

// The star test is hidden too, so the knife panel can follow it directly.
void PanelLayout::ShowKnife() {
  Show(Panel::kSimulation, false);
  Show(Panel::kStarTest, false);
  Show(Panel::kKnife, true);
}

}  // namespace qm::app
