// The dialogs of the mirror and test set-up: "Mirror Info", "Bath astig calculator",
// "Null Variation" and "Warning Different Mirror Data". Each is bound to its model in optics/
// and adds only layout: every typed text and click goes to the model, and the fields show
// what the model says.
#pragma once

#include <QDialog>
#include <array>

#include "optics/bath_astig_dialog_model.h"
#include "optics/mirror_config.h"
#include "optics/mirror_info_dialog_model.h"
#include "optics/null_variation_dialog_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qm::ui {

//! "Mirror Info": the configuration's fields, the units toggle, the derived null and fringe
//! spacing, the "Read" and "Save" buttons of the configuration file, OK and Cancel.
//! Widgets: line edits "name", "diameter", "roc", "fNumber", "conic", "obstruction",
//! "wavelength"; check boxes "unitsMm", "artificialNull", "doublePass"; radio buttons
//! "oneColour", "lightAndDark"; read-only "nullValue", "spacing"; buttons "read", "save",
//! "ok", "cancel".
class CMirrorInfoDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Mirror Info";
  explicit CMirrorInfoDialog(optics::MirrorInfoDialogModel& model, QWidget* parent = nullptr);
  ~CMirrorInfoDialog() override;

 private:
  void ShowState();  // check boxes, radio buttons and the derived fields from the model

  optics::MirrorInfoDialogModel& model_;
  std::array<QLineEdit*, optics::MirrorInfoDialogModel::kFieldCount> edits_{};
  QCheckBox* units_;
  QCheckBox* artificialNull_;
  QCheckBox* doublePass_;
  QRadioButton* oneColour_;
  QRadioButton* lightAndDark_;
  QLineEdit* null_;
  QLineEdit* spacing_;
};

//! "Bath astig calculator". Widgets: line edits "roc", "diameter", "beam"; check box
//! "remove"; read-only "nm", "z4", "waves"; label "wavelength"; buttons "ok", "cancel".
class CBathAstigDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Bath astig calculator";
  explicit CBathAstigDialog(optics::BathAstigDialogModel& model, QWidget* parent = nullptr);

 private:
  void ShowResults();

  optics::BathAstigDialogModel& model_;
  QLineEdit* nm_;
  QLineEdit* z4_;
  QLineEdit* waves_;
};

//! "Null Variation". Widgets: line edits "roc", "diameter", "rocTolerance",
//! "diameterTolerance"; radio buttons "inch", "mm"; button "compute"; read-only "result";
//! button "ok".
class CNullVariationDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Null Variation";
  explicit CNullVariationDialog(optics::NullVariationDialogModel& model, QWidget* parent = nullptr);

 private:
  void ShowFields();

  optics::NullVariationDialogModel& model_;
  std::array<QLineEdit*, optics::NullVariationDialogModel::kFieldCount> edits_{};
  QLineEdit* result_;
};

//! "Warning Different Mirror Data": accepted for "Replace", rejected for "Keep" (also the
//! answer of Escape and of closing the window). Buttons "replace" and "keep".
class CMirrorDataWarningDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Warning Different Mirror Data";
  explicit CMirrorDataWarningDialog(const optics::MirrorDataWarning& warning,
                                    QWidget* parent = nullptr);
};

}  // namespace qm::ui
