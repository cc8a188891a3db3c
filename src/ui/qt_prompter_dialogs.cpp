// The prompt port's Zernike, picture and Fourier-road dialogs: the modal ones run here and
// hand back their answer; the modeless ones are made on first use, kept while open and
// shown again when asked for once more.
#include <QPointer>
#include <map>

#include "optics/zernike_terms_dialog_model.h"
#include "ui/fft_dialogs.h"
#include "ui/picture_dialogs.h"
#include "ui/qt_prompter.h"
#include "ui/zernike_dialogs.h"

namespace qm::ui {

// Windows without a parent window are the port's own: they go with it. (The program's
// windows have the main window as parent, which deletes them first.)
struct QtPrompter::ModelessWindows {
  // Keyed by the model's address, so each model has its own dialog. The QPointer turns null when
  // Qt deletes the dialog, but the entry stays in the map.
  std::map<const optics::ZernikeTermsDialogModel*, QPointer<CZernikeTermsDialog>> terms;
  QPointer<CBrightnessDialog> brightness;
  std::map<std::string, QPointer<CPictureWindow>> pictures;

  ~ModelessWindows() {
    // Windows already deleted by their parent read as null here, and deleting null does nothing,
    // so none is deleted twice.
    for (auto& [model, dialog] : terms)
      delete dialog.data();
    delete brightness.data();
    for (auto& [title, window] : pictures)
      delete window.data();
  }
};

namespace {

// Gives null both for an unknown key and for a window since destroyed. Uses find() because
// operator[] would add an entry and cannot work on a const map.
template <typename Map>
QWidget* Find(const Map& windows, const typename Map::key_type& key) {
  const auto it = windows.find(key);
  return it == windows.end() ? nullptr : it->second.data();
}

}  // namespace

QtPrompter::~QtPrompter() {
  // Has to stand after the full definition of ModelessWindows, since deleting an incomplete type
  // would not run its destructor.
  delete modeless_;
}

QtPrompter::ModelessWindows& QtPrompter::Modeless() {
  // The lookups and the refresh test modeless_ themselves instead of calling this, so asking about
  // a window never creates the store.
  if (!modeless_) modeless_ = new ModelessWindows;
  return *modeless_;
}

void QtPrompter::ShowTermsDialog(optics::ZernikeTermsDialogModel& model) {
  // A reference into the map: a new model gets a null slot, and the assignment below fills that
  // slot itself.
  QPointer<CZernikeTermsDialog>& dialog = Modeless().terms[&model];
  if (!dialog) dialog = new CZernikeTermsDialog(model, parent_);
  dialog->Open();
}

void QtPrompter::RefreshTermsDialogs() {
  if (!modeless_) return;
  for (auto& [model, dialog] : modeless_->terms)
    if (dialog) dialog->RefreshRows();
}

QWidget* QtPrompter::TermsDialogFor(const optics::ZernikeTermsDialogModel& model) const {
  return modeless_ ? Find(modeless_->terms, &model) : nullptr;
}

std::optional<app::RotateAnswer> QtPrompter::AskRotate() {
  CRotateDialog dialog(parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.answer();
}

std::optional<app::WavelengthAnswer> QtPrompter::AskWavelength(double proposedNm) {
  CWavelengthDialog dialog(proposedNm, parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.answer();
}

std::optional<double> QtPrompter::AskThreshold(double proposed) {
  CThresholdDialog dialog(proposed, parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.value();
}

void QtPrompter::ShowBrightnessDialog(image::BrightnessDialogModel& model,
                                      const app::ModelessHooks& hooks) {
  QPointer<CBrightnessDialog>& dialog = Modeless().brightness;
  // There is one slot for all models. The same model gets its open dialog back, still with the
  // hooks from its creation; another model closes the old dialog and takes over the slot.
  if (!dialog || dialog->model() != &model) {
    if (dialog) dialog->close();
    dialog = new CBrightnessDialog(model, hooks, parent_);
  }
  dialog->Open();
}

QWidget* QtPrompter::BrightnessWindow() const {
  return modeless_ ? modeless_->brightness.data() : nullptr;
}

void QtPrompter::ShowUnwrapErrors(fourier::UnwrapErrorsDialogModel& view) {
  CUnwrapErrorsDialog dialog(view, parent_);
  // Blocks until closed; the result is ignored because there is no answer to return.
  dialog.exec();
}

void QtPrompter::ShowTiltReport(const std::string& text) {
  CTiltReportDialog dialog(text, parent_);
  dialog.exec();
}

void QtPrompter::ShowPicture(const std::string& title, const raster::ArgbImage& picture) {
  QPointer<CPictureWindow>& window = Modeless().pictures[title];
  if (!window) window = new CPictureWindow(title, parent_);
  // Set on every call, so showing a title again replaces the picture in its existing window
  // instead of opening a second one.
  window->SetPicture(picture);
  window->show();
  window->raise();
}

QWidget* QtPrompter::PictureWindow(const std::string& title) const {
  return modeless_ ? Find(modeless_->pictures, title) : nullptr;
}

}  // namespace qm::ui
