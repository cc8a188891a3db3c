/*
 * Checks the dialog model behind the calibration pattern: its fixed wording, the text and kind it
 * shows for a given pattern, and the pattern it hands back. Text and kind are set first, then
 * Accept returns the pattern, or an empty optional when the text gives no finite number.
 */
#include "fringes/calibration_igram_dialog_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qm::fringes {
namespace {

TEST(CalibrationIgramDialogModelTest, TextsPresetAndAccept) {
  EXPECT_STREQ(CalibrationIgramDialogModel::kCaption, "PV error height");
  EXPECT_STREQ(CalibrationIgramDialogModel::kPvLabel, "PV in waves");
  EXPECT_STREQ(CalibrationIgramDialogModel::kStarLabel, "Star");
  EXPECT_STREQ(CalibrationIgramDialogModel::kCirclesLabel, "Circles");
  EXPECT_EQ(std::string(CalibrationIgramDialogModel::kIntroText),
            "Generates calibrated interferograms using either a radial (star) or concentric "
            "circle pattern.  It applies this pattern on top of what ever zernike terms are set.");
  EXPECT_EQ(std::string(CalibrationIgramDialogModel::kHelpText),
            "Use the zernike term dialog to set other values like tilt, defocua, SA, etc.  You "
            "can set the PV deviation  of the pattern in waves. Use this to check and calibrate "
            "your process.  Analyze the igram from this and compare its results to your input. ");

  const CalibrationPattern defaults;
  CalibrationIgramDialogModel fresh(defaults);
  EXPECT_EQ(fresh.PvText(), "0.25");
  EXPECT_EQ(fresh.Kind(), CalibrationPatternKind::kStar);

  CalibrationIgramDialogModel stored(CalibrationPattern{1.5, CalibrationPatternKind::kCircles});
  EXPECT_EQ(stored.PvText(), "1.5");
  EXPECT_EQ(stored.Kind(), CalibrationPatternKind::kCircles);

  // Blanks around the number and a negative height are accepted, while nan and inf are refused
  // although they are valid spellings of floating-point values.
  struct Case {
    const char* text;
    std::optional<double> pv;
  } cases[] = {
      {"0.5", 0.5},          {" 2 ", 2.0},       {"1e-3", 1e-3},        {"-0.2", -0.2},
      {"abc", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CalibrationIgramDialogModel m(defaults);
    m.SetPvText(c.text);
    // Differs from the default star, so the check below shows that the chosen kind reaches the
    // result.
    m.SetKind(CalibrationPatternKind::kCircles);
    const std::optional<CalibrationPattern> got = m.Accept();
    // A mismatch ends the test here, so *c.pv below is not read from an empty optional.
    ASSERT_EQ(got.has_value(), c.pv.has_value());
    if (got) {
      EXPECT_EQ(got->pvWaves, *c.pv);
      EXPECT_EQ(got->kind, CalibrationPatternKind::kCircles);
    }
  }
}

}  // namespace
}  // namespace qm::fringes
