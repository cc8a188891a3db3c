// The Zernike dialogs: "Zernike Terms" (two modeless instances, one per flag array), the
// "Rotate" dialog of the Zernike sets and the wavefronts, and "Input wavelength".
//
// The terms dialog is bound to the session's ZernikeTermsDialogModel; every click goes to
// the model, which posts the apply-terms notification. The two modal dialogs only collect
// their fields; the session runs the operation with the answer.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "app/prompter.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace qm::optics {
class ZernikeTermsDialogModel;
}  // namespace qm::optics

namespace qm::ui {

//! A decimal number in C notation, the whole text (surrounding blanks allowed); nothing
//! for anything else (empty, "1,5", "2x", "nan", "inf").
std::optional<double> ParseNumber(const QString& text);
//! `value` as the dialogs show a number: the shortest C text that reads back the same
//! up to 15 significant digits.
QString NumberText(double value);

//! The refusals of the number fields, as the message boxes show them.
inline constexpr const char* kEnterNumberMessage = "Please enter a number.";

class CZernikeTermsDialog : public QDialog {
  Q_OBJECT

 public:
  //! Column of the names (with the check boxes) and of the values.
  static constexpr int kTermColumn = 0;
  static constexpr int kValueColumn = 1;

  //! `model` must outlive the dialog.
  CZernikeTermsDialog(optics::ZernikeTermsDialogModel& model, QWidget* parent = nullptr);

  //! Shows the dialog at its screen position and brings it to the front, rows re-read.
  void Open();
  //! Re-reads every row from the model (flags and values may have changed elsewhere).
  void RefreshRows();

  optics::ZernikeTermsDialogModel& model() const { return model_; }
  QTableWidget* table() const { return table_; }

 private:
  void OnItemChanged(int row, int column);
  //! A button: the model's action, the rows re-read.
  QPushButton* AddButton(const char* text, const char* name, void (CZernikeTermsDialog::*)());
  void ClearAll();
  void DisableAll();
  void EnableAll();
  void EnableSphericalOnly();
  void AllToOne();
  void Apply();
  void Ok();

  optics::ZernikeTermsDialogModel& model_;
  QTableWidget* table_ = nullptr;
  bool filling_ = false;
};

//! "Rotate": "Rotate", "Flip Horizontal", "Flip Vertical" and the angle in degrees.
class CRotateDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Rotate";
  static constexpr const char* kAngleNote = "minus is CW rotation";

  explicit CRotateDialog(QWidget* parent = nullptr);
  //! The answer after "OK".
  const app::RotateAnswer& answer() const { return answer_; }

  void accept() override;

 private:
  QRadioButton* rotate_ = nullptr;
  QRadioButton* flipHorizontal_ = nullptr;
  QRadioButton* flipVertical_ = nullptr;
  QLineEdit* angle_ = nullptr;
  app::RotateAnswer answer_;
};

//! "Input wavelength": the new test wavelength and whether the configuration takes it too.
class CWavelengthDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Input wavelength";

  explicit CWavelengthDialog(double proposedNm, QWidget* parent = nullptr);
  const app::WavelengthAnswer& answer() const { return answer_; }

  void accept() override;

 private:
  QLineEdit* wavelength_ = nullptr;
  QCheckBox* alsoChange_ = nullptr;
  app::WavelengthAnswer answer_;
};

}  // namespace qm::ui
