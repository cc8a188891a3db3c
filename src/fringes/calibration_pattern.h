// The known error added to the Zernike surface by the calibration interferograms: a radial
// star of ten spokes or a set of concentric rings, of a given peak-to-valley height.
//
// A calibration interferogram is analysed like a photograph; the wavefront found should
// show the pattern with the height entered here, on top of whatever the Zernike terms give.
#pragma once

namespace qm::fringes {

//! The shape of the calibration error ("Star" or "Circles" in the "PV error height" dialog).
enum class CalibrationPatternKind {
  kStar,     //!< ten spokes: the height varies as cos(10 alpha) with the polar angle alpha
  kCircles,  //!< concentric rings: the height varies as cos(20 rho), period pi/10 in rho
};

//! The calibration pattern settings, kept by the session while the program runs.
struct CalibrationPattern {
  //! "PV in waves": the peak-to-valley of the pattern, waves of the test wavelength.
  double pvWaves = 0.25;
  CalibrationPatternKind kind = CalibrationPatternKind::kStar;

  //! Height of the pattern in waves at the normalised pupil point (x, y) (mirror edge = unit
  //! circle, x right, y up): (pvWaves / 2) cos(10 alpha) for the star, alpha = atan2(y, x),
  //! and (pvWaves / 2) cos(20 rho) for the rings, rho = sqrt(x^2 + y^2). Both swing between
  //! -pvWaves / 2 and +pvWaves / 2 over the disk, so their peak-to-valley is pvWaves.
  double HeightAt(double x, double y) const;

  friend bool operator==(const CalibrationPattern&, const CalibrationPattern&) = default;
};

}  // namespace qm::fringes
