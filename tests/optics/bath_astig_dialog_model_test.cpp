/*
 * Checks the calculator that turns radius of curvature, diameter, wavelength and beam separation
 * into astigmatism, then what Accept returns.
 */
#include "optics/bath_astig_dialog_model.h"

#include <gtest/gtest.h>

namespace qm::optics {
namespace {

TEST(BathAstigCalculator, AstigmatismOfATypicalSetUp) {
  BathAstigSetting stored;  // beam 6 mm
  BathAstigDialogModel m(2000, 200, 650, stored);
  // A = 200^2 6^2 / (32 2000^3) mm = 5.625 nm
  EXPECT_EQ(m.NmText(), "5.625000");
  EXPECT_EQ(m.Z4Text(), " 0.0086538");
  EXPECT_EQ(m.WavelengthText(), "Waves at 650.00");
  // Astigmatism grows with the separation squared: 5.625 × 4 = 22.5 nm.
  m.UserEdited(BathAstigDialogModel::kBeam, "12");
  EXPECT_EQ(m.NmText(), "22.500000");
  // Unparsable text keeps the last good separation.
  m.UserEdited(BathAstigDialogModel::kBeam, "twelve");
  EXPECT_EQ(m.NmText(), "22.500000");
  m.SetRemove(true);
  const BathAstigSetting s = m.Accept();
  EXPECT_DOUBLE_EQ(s.beamSeparation, 12);
  EXPECT_NEAR(s.astigWaves, 22.5 / 650, 1e-15);
  EXPECT_TRUE(s.removeFromAnalysis);
}

}  // namespace
}  // namespace qm::optics
