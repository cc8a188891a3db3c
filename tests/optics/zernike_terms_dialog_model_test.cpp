/*
 * Exercises the model behind two Zernike term dialogs, one listing surface terms with editable
 * values and one listing null terms by flag alone. Both models point into one ZernikeState: each
 * toggles its own flag array, while the coefficients in `live` are shared. Edits go straight into
 * that state, and a callback counts the posts, so the tests can check both the data and the number
 * of notifications.
 */
#include "optics/zernike_terms_dialog_model.h"

#include <gtest/gtest.h>

#include "optics/zernike_state.h"

namespace qm::optics {
namespace {

using Kind = ZernikeTermsDialogModel::Kind;

class TermsDialog : public testing::Test {
 protected:
  // Declared ahead of both models, which keep using its arrays through pointers and the counter
  // through the captured `this`.
  ZernikeState state;
  int posts = 0;
  ZernikeTermsDialogModel surface{Kind::kSurfaceTerms, &state.surfaceTermEnabled, &state.live,
                                  [this] { ++posts; }};
  ZernikeTermsDialogModel nulls{Kind::kTermNulls, &state.nullTermEnabled, &state.live,
                                [this] { ++posts; }};
};

TEST_F(TermsDialog, TheTwoInstances) {
  EXPECT_EQ(surface.Caption(), "Zernike Terms");
  EXPECT_TRUE(surface.HasValueColumn());
  EXPECT_FALSE(surface.ApplyVisible());
  EXPECT_EQ(nulls.Caption(), "Enabled Zernike term Nulls");
  EXPECT_FALSE(nulls.HasValueColumn());
  EXPECT_TRUE(nulls.ApplyVisible());
  EXPECT_TRUE(nulls.ApplyEnabled());
}

TEST_F(TermsDialog, RowsShowNameFlagAndValue) {
  // Values are shown with three decimals, so -1.23456 rounds to "-1.235"; a short positive value
  // such as 0 is padded with a space to the same six characters.
  state.live[8] = -1.23456;
  state.live[41] = 12.5;
  const auto spherical = surface.RowAt(8);
  EXPECT_EQ(spherical.name, "Spherical");
  EXPECT_TRUE(spherical.enabled);
  EXPECT_EQ(spherical.valueText, "-1.235");
  EXPECT_EQ(surface.RowAt(41).name, "7th Spherical");
  EXPECT_EQ(surface.RowAt(41).valueText, "12.500");
  EXPECT_EQ(surface.RowAt(0).valueText, " 0.000");
  EXPECT_FALSE(surface.RowAt(0).enabled);
  EXPECT_TRUE(nulls.RowAt(0).enabled);  // each instance shows its own flags
}

TEST_F(TermsDialog, CheckBoxTogglesTheBoundFlag) {
  surface.ToggleTerm(4);
  EXPECT_TRUE(state.surfaceTermEnabled[4]);
  EXPECT_FALSE(state.nullTermEnabled[4]);
  surface.ToggleTerm(4);
  EXPECT_FALSE(state.surfaceTermEnabled[4]);
  nulls.ToggleTerm(0);
  EXPECT_FALSE(state.nullTermEnabled[0]);
  EXPECT_EQ(posts, 3);
  // Index 42 is refused without a post, so the count stays at the three earlier toggles.
  surface.ToggleTerm(42);
  EXPECT_EQ(posts, 3);
}

TEST_F(TermsDialog, ValueEdits) {
  struct Case {
    const char* text;
    bool taken;
    double value;
  } cases[] = {
      {"0.25", true, 0.25}, {" -1e-3 ", true, -0.001}, {"2.5 waves", true, 2.5},
      {"abc", false, 7.0},  {"", false, 7.0},          {"nan", false, 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting each case from 7 shows that refused text leaves the coefficient alone. Text after a
    // leading number is ignored, so "2.5 waves" gives 2.5.
    state.live[5] = 7;
    const int before = posts;
    EXPECT_EQ(surface.EditValue(5, c.text), c.taken);
    EXPECT_EQ(state.live[5], c.value);
    EXPECT_EQ(posts, before + 1);  // posted even when the text does not scan
  }
  EXPECT_FALSE(nulls.EditValue(5, "3"));  // no value column there
  EXPECT_EQ(state.live[5], 7.0);
}

TEST_F(TermsDialog, EnableAllAfterDisableAllLeavesTheLowTermsOff) {
  state.surfaceTermEnabled[4] = true;
  surface.DisableAll();
  for (bool f : state.surfaceTermEnabled)
    EXPECT_FALSE(f);
  surface.EnableAll();
  // Bulk enabling starts at term 8; terms 0 to 7 stay off because DisableAll cleared them just
  // before.
  for (int j = 0; j < kZernikeTermCount; ++j)
    EXPECT_EQ(state.surfaceTermEnabled[j], j >= 8) << "term " << j;
  EXPECT_EQ(posts, 2);
}

TEST_F(TermsDialog, EnableAllKeepsTheLowTermsAsTheyWere) {
  nulls.EnableAll();
  // Here the low terms still have their initial null flags: 0 to 3, 6 and 7 on, 4 and 5 off.
  for (int j = 0; j < kZernikeTermCount; ++j)
    EXPECT_EQ(state.nullTermEnabled[j], j >= 8 || j <= 3 || j == 6 || j == 7) << "term " << j;
}

TEST_F(TermsDialog, EnableSphericalOnly) {
  surface.EnableSphericalOnly();
  for (int j = 0; j < kZernikeTermCount; ++j) {
    const bool spherical = j == 8 || j == 15 || j == 24 || j == 35 || j >= 39;
    EXPECT_EQ(state.surfaceTermEnabled[j], spherical) << "term " << j;
  }
}

TEST_F(TermsDialog, CoefficientButtonsAndApply) {
  state.live[3] = 2;
  surface.AllToOne();
  for (double v : state.live)
    EXPECT_EQ(v, 1.0);
  nulls.ClearAll();  // the nulls instance edits the same live coefficients
  for (double v : state.live)
    EXPECT_EQ(v, 0.0);
  const auto flags = state.nullTermEnabled;
  nulls.Apply();
  surface.Ok();
  EXPECT_EQ(state.nullTermEnabled, flags);
  // AllToOne, ClearAll, Apply and Ok post once each, although the last two change no flags.
  EXPECT_EQ(posts, 4);
}

TEST(TermsDialogModel, WorksWithoutACallback) {
  ZernikeState state;
  ZernikeTermsDialogModel model(Kind::kSurfaceTerms, &state.surfaceTermEnabled, &state.live, {});
  model.ToggleTerm(0);
  EXPECT_TRUE(state.surfaceTermEnabled[0]);
}

}  // namespace
}  // namespace qm::optics
