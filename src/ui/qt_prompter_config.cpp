// The prompt port's dialogs that are bound to their models: the mirror and test set-up,
// the surface displays' "Height" and "Graph Properties", the smoothing order, the
// calibration pattern and whole-number inputs.
#include <QDialog>
#include <QInputDialog>
#include <QLocale>

#include "ui/mirror_dialogs.h"
#include "ui/qt_prompter.h"
#include "ui/surface_dialogs.h"

namespace qm::ui {
namespace {

// Dialogs opened from inside a dialog (a file chooser under "Mirror Info", a message under
// "Height") belong to that dialog while it is open.
class ParentScope {
 public:
  ParentScope(QWidget*& parent, QWidget* dialog) : parent_(parent), saved_(parent) {
    parent_ = dialog;
  }
  ~ParentScope() { parent_ = saved_; }
  ParentScope(const ParentScope&) = delete;
  ParentScope& operator=(const ParentScope&) = delete;

 private:
  QWidget*& parent_;
  QWidget* saved_;
};

}  // namespace

bool QtPrompter::RunMirrorInfo(optics::MirrorInfoDialogModel& model) {
  CMirrorInfoDialog dialog(model, parent_);
  const ParentScope scope(parent_, &dialog);
  return dialog.exec() == QDialog::Accepted;
}

bool QtPrompter::RunBathCalculator(optics::BathAstigDialogModel& model) {
  CBathAstigDialog dialog(model, parent_);
  return dialog.exec() == QDialog::Accepted;
}

bool QtPrompter::RunNullVariation(optics::NullVariationDialogModel& model) {
  CNullVariationDialog dialog(model, parent_);
  return dialog.exec() == QDialog::Accepted;
}

bool QtPrompter::RunZernikeSmoothing(wavefront::ZernikeSmoothingDialogModel& model) {
  CZernikeSmoothingDialog dialog(model, parent_);
  return dialog.exec() == QDialog::Accepted;
}

bool QtPrompter::RunHeightDialog(display::HeightDialogModel& model,
                                 display::SurfaceSettings& settings) {
  CHeightDialog dialog(
      model, settings, [this](const std::string& text) { Message(text); }, parent_);
  const ParentScope scope(parent_, &dialog);
  return dialog.exec() == QDialog::Accepted;
}

void QtPrompter::RunLightingDialog(display::LightingDialogModel& model) {
  if (lighting_ && lightingModel_ == &model) {
    lighting_->show();
    lighting_->raise();
    lighting_->activateWindow();
    return;
  }
  if (lighting_) {
    // Bound to a model that is gone: close it without telling the session, whose model
    // is now the new one.
    QDialog* stale = lighting_;
    lighting_ = nullptr;
    lightingModel_ = nullptr;
    stale->close();
  }
  auto* dialog = new CLightingDialog(
      model,
      [this, bound = &model] {
        if (lightingModel_ != bound) return;
        lighting_ = nullptr;
        lightingModel_ = nullptr;
        if (lightingClosed_) lightingClosed_();
      },
      parent_);
  lighting_ = dialog;
  lightingModel_ = &model;
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

bool QtPrompter::AskReplaceMirrorData(const optics::MirrorDataWarning& warning) {
  CMirrorDataWarningDialog dialog(warning, parent_);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<int> QtPrompter::AskInteger(const app::IntegerRequest& request) {
  QInputDialog dialog(parent_);
  dialog.setLocale(QLocale::c());  // digits as the C locale reads them, whatever the user's
  dialog.setWindowTitle(QString::fromStdString(request.title));
  dialog.setLabelText(QString::fromStdString(request.text));
  dialog.setInputMode(QInputDialog::IntInput);
  dialog.setIntRange(request.minimum, request.maximum);
  dialog.setIntValue(request.value);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.intValue();
}

bool QtPrompter::RunCalibrationPattern(fringes::CalibrationPattern& pattern) {
  CCalibrationPatternDialog dialog(pattern, parent_);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qm::ui
