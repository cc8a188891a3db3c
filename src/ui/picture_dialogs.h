// The picture dialogs: "Brightness and Contrast" (modeless, bound to the brightness model)
// and the threshold dialog "Threshold Value .1 - 1".
#pragma once

#include <QDialog>

#include "app/prompter.h"

class QLabel;
class QLineEdit;
class QSlider;

namespace qm::image {
class BrightnessDialogModel;
}  // namespace qm::image

namespace qm::ui {

//! "Brightness and Contrast": a slider 0 … 100 with its echo. Each release renders the
//! picture through the model; "Accept" keeps the change, "Cancel" closes. The dialog
//! deletes itself when it closes, after calling the owner's `closed` hook.
class CBrightnessDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Brightness and Contrast";

  //! `model` must live until `hooks.closed` was called.
  CBrightnessDialog(image::BrightnessDialogModel& model, app::ModelessHooks hooks,
                    QWidget* parent = nullptr);
  ~CBrightnessDialog() override;

  //! The same model shown again: to the front.
  void Open();
  image::BrightnessDialogModel* model() const { return model_; }
  QSlider* slider() const { return slider_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Released(int position);
  void AcceptChange();
  //! Tells the owner once, then forgets the model.
  void Detach();

  image::BrightnessDialogModel* model_;
  app::ModelessHooks hooks_;
  QSlider* slider_ = nullptr;
  QLabel* echo_ = nullptr;
};

//! "Threshold Value .1 - 1": one field that takes a decimal number from 0 to 1.
class CThresholdDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Threshold Value .1 - 1";
  static constexpr const char* kText = "Decimal Value  range 0 to 1 \n 0 for no thresholding";
  static constexpr const char* kRangeMessage = "Please enter a number between 0 and 1.";

  explicit CThresholdDialog(double proposed, QWidget* parent = nullptr);
  double value() const { return value_; }

  void accept() override;

 private:
  QLineEdit* edit_ = nullptr;
  double value_ = 0;
};

}  // namespace qm::ui
