// Bath interferometer astigmatism.
//
// A Bath interferometer separates the reference and test beams by s at the mirror's
// centre of curvature; the test beam then shows astigmatism of
//   A = D^2 s^2 / (32 R^3)   (mm; the PV is D^2 s^2 / (16 R^3)),
// which in waves of the test light is the coefficient of Zernike term 4 (X astigmatism).
#pragma once

#include <string>

namespace qm::optics {

//! Kept by the session, stored in the settings section "BATH_ASTIG".
struct BathAstigSetting {
  double beamSeparation = 6.0;      // mm ("Beam")
  double astigWaves = 0.0;          // Z4 coefficient, waves ("ASTIG")
  bool removeFromAnalysis = false;  // subtract astigWaves from term 4 ("REMOVE")
};

//! Astigmatism A of a Bath interferometer in millimetres of wavefront.
double BathAstigmatismMm(double diameterMm, double beamSeparationMm, double rocMm);

//! The "Bath astig calculator" dialog.
class BathAstigCalculatorModel {
 public:
  enum Field { kRoc, kDiameter, kBeam };

  static constexpr const char* kFormulaText = "PV astig = Diam^2 * Beam separation ^2/16 (roc^3)";
  static constexpr const char* kRemoveText = "Remove Bath astig from analysis (Not recommended)";

  BathAstigCalculatorModel(double rocMm, double diameterMm, double wavelengthNm,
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
