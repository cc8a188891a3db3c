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

void AnalysisSession::SelectWavefront(int index) {
  if (RefuseIfBusy()) return;
  if (index < 0 || index >= static_cast<int>(wavefronts.Size())) return;
  wavefronts.SetCurrent(index);
  ResultChanged();
}

void AnalysisSession::NextWavefront() {
  if (RefuseIfBusy() || wavefronts.Empty()) return;
  const int n = static_cast<int>(wavefronts.Size());
  wavefronts.SetCurrent((wavefronts.CurrentIndex() + 1) % n);
  ResultChanged();
}

void AnalysisSession::PreviousWavefront() {
  if (RefuseIfBusy() || wavefronts.Empty()) return;
  const int n = static_cast<int>(wavefronts.Size());
  wavefronts.SetCurrent((wavefronts.CurrentIndex() + n - 1) % n);
  ResultChanged();
}

void AnalysisSession::ClearHistory() {
  igram.ClearHistory();
}

void AnalysisSession::SetLowPassSpinPosition(int position) {
  lowPassSpinPosition = std::clamp(position, 0, 100);
}

}  // namespace qm::app
