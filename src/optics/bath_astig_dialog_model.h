// The logic of the "Bath astig calculator" dialog: the ROC, diameter and beam-separation
// fields, the astigmatism they give (bath_astig.h) in nm and in waves of the test light, and
// the "Remove Bath astig from analysis" switch.
#pragma once

#include <string>

#include "optics/bath_astig.h"

namespace qm::optics {

//! The "Bath astig calculator" dialog.
class BathAstigDialogModel {
 public:
  enum Field { kRoc, kDiameter, kBeam };

  static constexpr const char* kFormulaText = "PV astig = Diam^2 * Beam separation ^2/16 (roc^3)";
  static constexpr const char* kRemoveText = "Remove Bath astig from analysis (Not recommended)";

  BathAstigDialogModel(double rocMm, double diameterMm, double wavelengthNm,
                       const BathAstigSetting& stored);

  const std::string& Text(Field f) const;
  //! The user typed into "ROC mm:", "Mirror Diameter mm:" or "Beam Separation mm:";
  //! the results are recomputed at once. Text that does not scan keeps the old value.
  void UserEdited(Field f, const std::string& text);
  void SetRemove(bool on) { remove_ = on; }
  bool remove() const { return remove_; }

  std::string WavelengthText() const;  // "Waves at %6.2lf"
  std::string NmText() const;          // A * 1e6, "%6.6lf"
  std::string Z4Text() const;          // astigWaves, "%10.7lf" (also the waves field)
  double astigWaves() const { return astigWaves_; }

  //! "OK": the setting to keep and store.
  BathAstigSetting Accept() const;

 private:
  void Compute();

  double roc_, diameter_, beam_, wavelength_;
  bool remove_;
  std::string texts_[3];
  double astigMm_ = 0, astigWaves_ = 0;
};

}  // namespace qm::optics
