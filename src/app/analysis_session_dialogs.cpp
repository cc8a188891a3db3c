// The session's side of the picture dialogs: each command asks the prompt port and runs the
// session operation with the answer.
#include <cmath>

#include "app/analysis_session.h"

namespace qm::app {

void AnalysisSession::ThresholdFromDialog() {
  if (RefuseIfBusy() || !HasInterferogram()) return;
  const std::optional<double> t = prompter_.AskThreshold(ProposedThreshold());
  // The dialog refuses a value outside 0 .. 1; a port that lets one through is ignored.
  if (!t || !(*t >= 0.0 && *t <= 1.0)) return;
  ApplyThreshold(*t);
}

void AnalysisSession::ShowBrightnessDialog() {
  if (RefuseIfBusy() || !CanAdjustBrightness()) return;
  if (!brightnessDialog_) brightnessDialog_ = std::make_unique<image::BrightnessDialogModel>(igram);
  ModelessHooks hooks;
  hooks.changed = [this] {
    if (igram.HasSecondaryImage()) picture = igram.SecondaryImage();
    Redraw();
  };
  hooks.closed = [this] { brightnessDialog_.reset(); };
  prompter_.ShowBrightnessDialog(*brightnessDialog_, hooks);
}

}  // namespace qm::app
