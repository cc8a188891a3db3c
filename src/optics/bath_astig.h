// Bath interferometer astigmatism.
//
// A Bath interferometer separates the reference and test beams by s at the mirror's
// centre of curvature; the test beam then shows astigmatism of
//   A = D^2 s^2 / (32 R^3)   (mm; the PV is D^2 s^2 / (16 R^3)),
// which in waves of the test light is the coefficient of Zernike term 4 (X astigmatism).
#pragma once

namespace qm::optics {

//! Kept by the session, stored in the settings section "BATH_ASTIG".
struct BathAstigSetting {
  double beamSeparation = 6.0;      // mm ("Beam")
  double astigWaves = 0.0;          // Z4 coefficient, waves ("ASTIG")
  bool removeFromAnalysis = false;  // subtract astigWaves from term 4 ("REMOVE")
};

//! Astigmatism A of a Bath interferometer in millimetres of wavefront.
double BathAstigmatismMm(double diameterMm, double beamSeparationMm, double rocMm);

}  // namespace qm::optics
