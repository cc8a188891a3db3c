// The small operations behind the side panels' own controls: the excluded-areas panel, the
// list boxes and the panel switches.
#include <algorithm>

#include "app/analysis_session.h"

namespace qm::app {

void AnalysisSession::ShowExcludedAreas() {
  if (RefuseIfBusy()) return;
  magnifierPreviewRunning = false;
  panels.ShowPanelSet(8, displayMode, false);
  outlines.areaMode = true;
  if (HasInterferogram()) {
    showInterferogram = true;
    displayMode = DisplayMode::InterferogramView;
  }
  Redraw();
}

void AnalysisSession::SetAreaShape(image::ExcludedRegions::ShapeKind kind) {
  outlines.regions.shapeKind = kind;
}

void AnalysisSession::SpinScaleOffset(int delta) {
  if (displayMode != DisplayMode::Profile) return;
  colourScale.SpinProfileOffset(delta);
  Redraw();
}

void AnalysisSession::ClearHistory() {
  igram.ClearHistory();
}

}  // namespace qm::app
