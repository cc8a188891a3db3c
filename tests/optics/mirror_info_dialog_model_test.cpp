/*
 * Drives the mirror dialog's model without a window: typed text goes in through UserEdited, and
 * the tests read back field texts, the working configuration and derived texts. Edits and unit
 * toggles change the working copy, whose lengths are in the unit shown. Accept turns it into a
 * configuration in millimetres.
 */
#include "optics/mirror_info_dialog_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::optics {
namespace {

using Field = MirrorInfoDialogModel::Field;

TEST(MirrorInfoDialog, LinkedEditsRewriteTheOtherFieldOnce) {
  MirrorInfoDialogModel m{MirrorConfig()};
  // A view that echoes every programmatic text change back as an edit, as an edit
  // control's change notification does.
  std::vector<Field> rewrites;
  // The echo re-enters UserEdited from inside the rewrite, so a model that answered it with
  // another rewrite would recurse or lengthen the list.
  m.SetRewriteListener([&](Field f, const std::string& text) {
    rewrites.push_back(f);
    m.UserEdited(f, text);
  });
  m.UserEdited(MirrorInfoDialogModel::kRoc, "1800");
  EXPECT_EQ(m.Text(MirrorInfoDialogModel::kFNumber), " 4.500");
  EXPECT_EQ(rewrites, std::vector<Field>{MirrorInfoDialogModel::kFNumber});
  EXPECT_EQ(m.Text(MirrorInfoDialogModel::kRoc), "1800");

  rewrites.clear();
  m.UserEdited(MirrorInfoDialogModel::kFNumber, "6");
  EXPECT_EQ(m.Text(MirrorInfoDialogModel::kRoc), "2400.000");
  EXPECT_EQ(rewrites, std::vector<Field>{MirrorInfoDialogModel::kRoc});

  // A new diameter keeps the radius of curvature and moves the F-number: 2400 / (2 * 300) = 4.
  m.UserEdited(MirrorInfoDialogModel::kDiameter, "300");
  EXPECT_EQ(m.Text(MirrorInfoDialogModel::kFNumber), " 4.000");
  m.UserEdited(MirrorInfoDialogModel::kDiameter, "0");
  EXPECT_EQ(m.Text(MirrorInfoDialogModel::kFNumber), "---");
  EXPECT_EQ(m.working().fNumber, 0.0);
  EXPECT_EQ(m.working().nullPerConic, 0.0);
  // Text that does not scan leaves the number.
  m.UserEdited(MirrorInfoDialogModel::kWavelength, "red");
  EXPECT_EQ(m.working().wavelengthNm, 650.0);
}

TEST(MirrorInfoDialog, UnitsToggleTwiceReturnsTheFirstNumbers) {
  MirrorConfig c;
  c.diameter = 203.2;
  c.roc = 1828.8;
  c.obstruction = 45;
  c.Recompute();
  MirrorInfoDialogModel m{c};
  m.ToggleUnits();
  EXPECT_FALSE(m.unitsMm());
  EXPECT_NEAR(m.working().diameter, 8.0, 1e-12);
  EXPECT_NEAR(m.working().roc, 72.0, 1e-12);
  // The null goes as D^4 / R^3, a length, so unconverted inches would make it 25.4 times smaller.
  EXPECT_NEAR(m.working().nullPerConic, c.nullPerConic, 1e-12);  // same mirror, same null
  m.ToggleUnits();
  EXPECT_TRUE(m.unitsMm());
  EXPECT_NEAR(m.working().diameter, 203.2, 1e-9);
  EXPECT_NEAR(m.working().roc, 1828.8, 1e-9);
  EXPECT_NEAR(m.working().obstruction, 45, 1e-9);
  EXPECT_EQ(m.Text(MirrorInfoDialogModel::kDiameter), "203.2");
  EXPECT_EQ(m.Text(MirrorInfoDialogModel::kRoc), "1828.800");
}

TEST(MirrorInfoDialog, AcceptingInInchesStoresMillimetres) {
  MirrorInfoDialogModel m{MirrorConfig()};
  m.ToggleUnits();
  m.UserEdited(MirrorInfoDialogModel::kDiameter, "10");
  m.UserEdited(MirrorInfoDialogModel::kRoc, "90");
  m.UserEdited(MirrorInfoDialogModel::kName, "Ten inch");
  // Accept converts the lengths, 10 * 25.4 = 254 and 90 * 25.4 = 2286, while the F-number is a
  // ratio and stays 90 / 20 = 4.5.
  const MirrorConfig accepted = m.Accept();
  EXPECT_TRUE(accepted.unitsMm);
  EXPECT_DOUBLE_EQ(accepted.diameter, 254.0);
  EXPECT_DOUBLE_EQ(accepted.roc, 2286.0);
  EXPECT_DOUBLE_EQ(accepted.fNumber, 4.5);
  EXPECT_EQ(accepted.name, "Ten inch");
}

TEST(MirrorInfoDialog, DerivedFieldsFollowTheSwitches) {
  MirrorInfoDialogModel m{MirrorConfig()};
  EXPECT_EQ(m.NullText(), "-0.8013");
  EXPECT_EQ(m.SpacingText(), "1");
  m.SetDoublePass(true);
  m.SetTraceMode(kLightAndDarkTraced);
  EXPECT_EQ(m.SpacingText(), "0.25");
  // The null is the conic times nullPerConic, so a sphere needs none.
  m.UserEdited(MirrorInfoDialogModel::kConic, "0");
  EXPECT_EQ(m.NullText(), "0");
}

}  // namespace
}  // namespace qm::optics
