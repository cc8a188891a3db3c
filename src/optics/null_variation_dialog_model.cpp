/*
 * Holds four lengths in the chosen unit and turns them into a null spread in waves; edits and unit
 * changes leave the result alone until Compute runs.
 */
#include "optics/null_variation_dialog_model.h"

#include <cmath>

#include "base/text_format.h"

namespace qm::optics {

double NullUncertaintyPv(double d, double r, double dd, double dr, double wavelengthNm) {
  if (wavelengthNm == 0.0) return 0.0;
  const double k = 1e6 / (384.0 * wavelengthNm);
  // Pairing the larger diameter with the smaller radius gives the upper extreme. For D 200, R
  // 2000, both tolerances 0.5 and 650 nm the spread is about 0.0172.
  return k *
         (std::pow(d + dd, 4) / std::pow(r - dr, 3) - std::pow(d - dd, 4) / std::pow(r + dr, 3));
}

NullVariationDialogModel::NullVariationDialogModel(double rocMm, double diameterMm,
                                                   double wavelengthNm)
    : values_{rocMm, diameterMm, 0.5, 0.5}, wavelength_(wavelengthNm) {
  RewriteAll();
  Compute();
}

void NullVariationDialogModel::RewriteAll() {
  for (int f = 0; f < kFieldCount; ++f)
    texts_[f] = FormatGeneral(values_[f], 15);
}

void NullVariationDialogModel::UserEdited(Field f, const std::string& text) {
  texts_[f] = text;
  ScanDouble(text, values_[f]);
}

void NullVariationDialogModel::SetInches(bool inches) {
  // Selecting the current unit again must not scale the lengths twice.
  if (inches == inches_) return;
  const double factor = inches ? 1.0 / 25.4 : 25.4;
  for (double& v : values_)
    v *= factor;
  inches_ = inches;
  RewriteAll();
}

void NullVariationDialogModel::Compute() {
  const double toMm = inches_ ? 25.4 : 1.0;
  result_ = NullUncertaintyPv(values_[kDiameter] * toMm, values_[kRoc] * toMm,
                              values_[kDiameterTolerance] * toMm, values_[kRocTolerance] * toMm,
                              wavelength_);
}

std::string NullVariationDialogModel::ResultText() const {
  return FormatGeneral(result_, 3);
}

}  // namespace qm::optics
