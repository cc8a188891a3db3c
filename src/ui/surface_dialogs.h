// The dialogs of the surface displays: "Height", the modeless "Graph Properties",
// "FFT Zernike Smoothing " and "PV error height". Each is bound to its model and adds only
// layout.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "display/height_dialog_model.h"
#include "display/lighting_dialog_model.h"
#include "fringes/calibration_igram_dialog_model.h"
#include "fringes/calibration_pattern.h"
#include "wavefront/zernike_smoothing_dialog_model.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace qm::ui {

//! Shows a message over a dialog (the prompt port's message box).
using MessageFunction = std::function<void(const std::string&)>;

//! "Height": line edits "waveLimit", "surfaceScale", "backWallScale", buttons
//! "saveAsDefault", "ok", "cancel". "OK" with a field that is not a positive number shows
//! the model's message and keeps the dialog open.
class CHeightDialog : public QDialog {
  Q_OBJECT
 public:
  CHeightDialog(display::HeightDialogModel& model, display::SurfaceSettings& settings,
                MessageFunction message, QWidget* parent = nullptr);
  void accept() override;

 private:
  display::HeightDialogModel& model_;
  display::SurfaceSettings& settings_;
  MessageFunction message_;
};

//! "Graph Properties", modeless: one slider "slider<id>" (0 … 100, line step 1, page step
//! 20) with its number "number<id>" per lighting parameter, the preset buttons
//! "preset<id>" and "ok". It deletes itself when closed and then calls `closed` once.
class CLightingDialog : public QDialog {
  Q_OBJECT
 public:
  CLightingDialog(display::LightingDialogModel& model, std::function<void()> closed,
                  QWidget* parent = nullptr);
  const display::LightingDialogModel* model() const { return &model_; }

 private:
  void ShowValues();  // every slider and number from the model's copy

  display::LightingDialogModel& model_;
  std::function<void()> closed_;
  std::array<QSlider*, display::kLightParamCount> sliders_{};
  std::array<QLabel*, display::kLightParamCount> numbers_{};
  bool showing_ = false;
};

//! "FFT Zernike Smoothing ": radio buttons "order6", "order10", … and "ok", "cancel".
class CZernikeSmoothingDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CZernikeSmoothingDialog(wavefront::ZernikeSmoothingDialogModel& model,
                                   QWidget* parent = nullptr);
};

//! "PV error height": line edit "pvWaves", radio buttons "star" and "circles" (each with a
//! small picture of its pattern), "ok" and "cancel", bound to the dialog's model. On "OK"
//! the pattern takes the model's settings; a height that is not a number keeps the dialog
//! open with the field selected.
class CCalibrationPatternDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CCalibrationPatternDialog(fringes::CalibrationPattern& pattern,
                                     QWidget* parent = nullptr);
  void accept() override;

 private:
  fringes::CalibrationPattern& pattern_;
  fringes::CalibrationIgramDialogModel model_;
  QLineEdit* pv_;
};

}  // namespace qm::ui
