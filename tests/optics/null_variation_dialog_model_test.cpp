/*
 * Checks that the spread of the null over the mirror's tolerances is the same in either unit and
 * vanishes without tolerances.
 */
#include "optics/null_variation_dialog_model.h"

#include <gtest/gtest.h>

namespace qm::optics {
namespace {

TEST(NullVariation, SpreadOfTheNullAndUnitSwitch) {
  NullVariationDialogModel m(2000, 200, 650);
  EXPECT_NEAR(m.result(), 0.01722771559504685, 1e-12);
  EXPECT_EQ(m.ResultText(), "0.0172");
  m.SetInches(true);
  EXPECT_EQ(m.Text(NullVariationDialogModel::kDiameter), "7.8740157480315");
  m.Compute();
  EXPECT_NEAR(m.result(), 0.01722771559504685, 1e-12);
  m.SetInches(false);
  // With both tolerances at zero only the nominal mirror is left, so nothing can spread.
  m.UserEdited(NullVariationDialogModel::kRocTolerance, "0");
  m.UserEdited(NullVariationDialogModel::kDiameterTolerance, "0");
  m.Compute();
  EXPECT_NEAR(m.result(), 0.0, 1e-12);
}

}  // namespace
}  // namespace qm::optics
