/*
 * Keeps the typed text of each field beside its numeric value, so that Text returns exactly what
 * was typed. An edit runs through UserEdited into Compute, which refreshes the results that the
 * text getters format and Accept returns.
 */
#include "optics/bath_astig_dialog_model.h"

#include "base/text_format.h"

namespace qm::optics {

BathAstigDialogModel::BathAstigDialogModel(double rocMm, double diameterMm, double wavelengthNm,
                                           const BathAstigSetting& stored)
    : roc_(rocMm),
      diameter_(diameterMm),
      beam_(stored.beamSeparation),
      wavelength_(wavelengthNm),
      remove_(stored.removeFromAnalysis) {
  texts_[kRoc] = FormatGeneral(roc_);
  texts_[kDiameter] = FormatGeneral(diameter_);
  texts_[kBeam] = FormatGeneral(beam_);
  // The stored astigWaves is not read; it is derived again from the current inputs.
  Compute();
}

const std::string& BathAstigDialogModel::Text(Field f) const {
  return texts_[f];
}

void BathAstigDialogModel::UserEdited(Field f, const std::string& text) {
  texts_[f] = text;
  double* target = f == kRoc ? &roc_ : f == kDiameter ? &diameter_ : &beam_;
  ScanDouble(text, *target);
  Compute();
}

void BathAstigDialogModel::Compute() {
  astigMm_ = BathAstigmatismMm(diameter_, beam_, roc_);
  // Millimetres times 1e6 are nanometres: 0.0011 mm at 550 nm gives 1100 / 550 = 2 waves.
  astigWaves_ = wavelength_ != 0.0 ? astigMm_ * 1e6 / wavelength_ : 0.0;
}

std::string BathAstigDialogModel::WavelengthText() const {
  return CFormat("Waves at %6.2lf", wavelength_);
}
std::string BathAstigDialogModel::NmText() const {
  return CFormat("%6.6lf", astigMm_ * 1e6);
}
std::string BathAstigDialogModel::Z4Text() const {
  return CFormat("%10.7lf", astigWaves_);
}

BathAstigSetting BathAstigDialogModel::Accept() const {
  return BathAstigSetting{beam_, astigWaves_, remove_};
}

}  // namespace qm::optics
