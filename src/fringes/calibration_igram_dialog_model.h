// The "PV error height" dialog of "Calibration igrams": the height and the shape of the
// calibration pattern added to the Zernike surface of the next calibration interferogram.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "fringes/calibration_pattern.h"

namespace qm::fringes {

class CalibrationIgramDialogModel {
 public:
  static constexpr const char* kCaption = "PV error height";
  static constexpr const char* kIntroText =
      "Generates calibrated interferograms using either a radial (star) or concentric circle "
      "pattern.  It applies this pattern on top of what ever zernike terms are set.";
  static constexpr const char* kHelpText =
      "Use the zernike term dialog to set other values like tilt, defocua, SA, etc.  You can "
      "set the PV deviation  of the pattern in waves. Use this to check and calibrate your "
      "process.  Analyze the igram from this and compare its results to your input. ";
  static constexpr const char* kPvLabel = "PV in waves";
  static constexpr const char* kStarLabel = "Star";
  static constexpr const char* kCirclesLabel = "Circles";

  //! Opens preset with the stored settings: the height in general notation (6 significant
  //! digits) and the radio button of the stored kind.
  explicit CalibrationIgramDialogModel(const CalibrationPattern& stored);

  //! The text of the "PV in waves" field.
  const std::string& PvText() const { return pvText_; }
  void SetPvText(std::string text) { pvText_ = std::move(text); }

  //! The "Star" / "Circles" radio buttons.
  CalibrationPatternKind Kind() const { return kind_; }
  void SetKind(CalibrationPatternKind kind) { kind_ = kind; }

  //! "OK": the settings to store. Nullopt while the field does not hold a finite number;
  //! the dialog then stays open and the stored settings are unchanged.
  std::optional<CalibrationPattern> Accept() const;

 private:
  std::string pvText_;
  CalibrationPatternKind kind_;
};

}  // namespace qm::fringes
