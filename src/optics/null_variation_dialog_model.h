// The uncertainty of the artificial null that follows from the uncertainty of the
// measured diameter and radius of curvature.
//
// The null is S = D^4 1e6 / (384 R^3 lambda) waves per unit conic; its extremes over
// D +- dD and R -+ dR bound the error of term 8 and so of the computed conic.
#pragma once

#include <string>

namespace qm::optics {

//! PV spread of the null in waves: k ((D+dD)^4/(R-dR)^3 - (D-dD)^4/(R+dR)^3),
//! k = 1e6 / (384 lambda); all lengths in mm, lambda in nm.
double NullUncertaintyPv(double diameterMm, double rocMm, double dDiameterMm, double dRocMm,
                         double wavelengthNm);

//! The "Null Variation" dialog.
class NullVariationDialogModel {
 public:
  enum Field { kRoc, kDiameter, kRocTolerance, kDiameterTolerance, kFieldCount };

  static constexpr const char* kIntroText =
      "The Artificial Null accuracy depends on the  mirror diameter and ROC measurment  "
      "accuracy.  Below you can enter your measurment accuracy and this will calculate the PV "
      "difference based on the measurment uncertainty.";
  static constexpr const char* kResultText =
      "\u00b1Null Uncertainty PV in waves of the measurment frequency.  This will affect the Z8 "
      "(spherical term) and the computed Concic constant  by  up to the amount shown below.";

  //! Opens in millimetres with both tolerances 0.5 and computes at once.
  NullVariationDialogModel(double rocMm, double diameterMm, double wavelengthNm);

  const std::string& Text(Field f) const { return texts_[f]; }
  void UserEdited(Field f, const std::string& text);
  //! The "Inch" / "mm" radio buttons: converts all four lengths.
  void SetInches(bool inches);
  bool inches() const { return inches_; }
  //! "Compute".
  void Compute();
  double result() const { return result_; }
  //! Shown beside "Surface PV \u00b1": 3 significant digits.
  std::string ResultText() const;

 private:
  void RewriteAll();

  double values_[kFieldCount];
  std::string texts_[kFieldCount];
  double wavelength_;
  bool inches_ = false;
  double result_ = 0;
};

}  // namespace qm::optics
