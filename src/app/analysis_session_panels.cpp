// The small operations behind the side panels' own controls: the list boxes, the
// vortex-debug group, the smoothing slider and the low-pass spin.
#include <algorithm>

#include "app/analysis_session.h"

namespace qm::app {

// Erasing before adding keeps each box in the list at most once, so checking it twice still leaves
// one entry to remove. Unchecking a box that is absent changes nothing.
void AnalysisSession::SetVortexDebugBox(fourier::VortexDebugBox box, bool checked) {
  auto& boxes = checkedVortexDebugBoxes;
  boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
  if (checked) boxes.push_back(box);
}

bool AnalysisSession::VortexDebugBoxChecked(fourier::VortexDebugBox box) const {
  const auto& boxes = checkedVortexDebugBoxes;
  return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

void AnalysisSession::SetSmoothOrientation(int position) {
  smoothOrientationSlider = std::clamp(position, 1, 100);
}

void AnalysisSession::SetZernikeLineSelected(int index, bool selected) {
  if (RefuseIfBusy()) return;
  if (index < 0 || index >= static_cast<int>(zernikes.sets.Size())) return;
  zernikes.sets.SetLineSelected(index, selected);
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
  // The modulo wraps past the end: with 3 entries and index 2, (2 + 1) % 3 gives 0. The Empty()
  // test above also keeps n from being zero here.
  wavefronts.SetCurrent((wavefronts.CurrentIndex() + 1) % n);
  ResultChanged();
}

void AnalysisSession::PreviousWavefront() {
  if (RefuseIfBusy() || wavefronts.Empty()) return;
  const int n = static_cast<int>(wavefronts.Size());
  // Adding n first keeps the left side from going negative: index 0 of 3 gives (0 + 3 - 1) % 3 =
  // 2, where -1 % 3 would be -1 in C++.
  wavefronts.SetCurrent((wavefronts.CurrentIndex() + n - 1) % n);
  ResultChanged();
}

// Only the position is stored; lowPassText, which CurrentLowPass parses, stays as it was.
void AnalysisSession::SetLowPassSpinPosition(int position) {
  lowPassSpinPosition = std::clamp(position, 0, 100);
}

}  // namespace qm::app
