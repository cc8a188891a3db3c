/*
 * Checks the three height values on their way between settings, dialog texts and numbers.
 * ReadHeightValues supplies usable numbers even from bad settings, the dialog formats them as
 * editable text, and Parse and SaveAsDefault turn the text back into numbers or refuse it.
 * RescaleColourLimits is tested apart from the dialog, as it works on plain limits.
 */
#include "display/height_dialog_model.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_surface_settings.h"

namespace qm::display {
namespace {

using testing_support::FakeSettings;

TEST(HeightValues, ReadFromSettingsWithDefaultsForMissingOrBadValues) {
  FakeSettings settings;
  EXPECT_EQ(ReadHeightValues(settings), HeightValues{});
  // The wave limit and the back wall scale are kept as text, the surface scale as an integer, so
  // each must be set through the matching call to be found.
  settings.SetText("Scale", "wave_limit", "0.25");
  settings.SetInt("Scale", "Scale", 400);
  settings.SetText("BackWall", "scale", ".5");
  EXPECT_EQ(ReadHeightValues(settings), (HeightValues{0.25, 400, 0.5}));
  // Garbage, zero and negative values would flatten the scales or divide by zero.
  settings.SetText("Scale", "wave_limit", "abc");
  settings.SetInt("Scale", "Scale", 0);
  settings.SetText("BackWall", "scale", "-1");
  EXPECT_EQ(ReadHeightValues(settings), HeightValues{});
}

TEST(HeightDialog, FieldsStartFormattedAndSaveAsDefaultWritesAllThree) {
  HeightDialogModel dialog(HeightValues{0.125, 200, 0.25});
  EXPECT_EQ(dialog.waveLimitText, "0.125000");
  EXPECT_EQ(dialog.surfaceScaleText, "200");
  EXPECT_EQ(dialog.backWallScaleText, "0.250000");

  dialog.waveLimitText = " .1";
  // Parse keeps the fraction and yields 350.7, while the saved integer is truncated to 350, so the
  // value read back later differs from the one parsed now.
  dialog.surfaceScaleText = "350.7";
  dialog.backWallScaleText = "0.5";
  FakeSettings settings;
  EXPECT_EQ(dialog.SaveAsDefault(settings), "");
  EXPECT_EQ(settings.GetText("Scale", "wave_limit", ""), "0.100000");
  EXPECT_EQ(settings.GetInt("Scale", "Scale", -1), 350);  // the scale is kept as an integer
  EXPECT_EQ(settings.GetText("BackWall", "scale", ""), "0.500000");
  EXPECT_EQ(settings.writes, 3);
  // What was saved reads back as the session will at the next start.
  EXPECT_EQ(ReadHeightValues(settings), (HeightValues{0.1, 350, 0.5}));
  const auto parsed = dialog.Parse();
  ASSERT_TRUE(parsed.values);
  EXPECT_EQ(*parsed.values, (HeightValues{0.1, 350.7, 0.5}));
}

TEST(HeightDialog, ABadFieldIsNamedAndNothingIsSaved) {
  // Each row has one bad field, so the message shows which check fired. The "inf" row shows that
  // being greater than zero is not enough.
  struct Case {
    const char* wave;
    const char* scale;
    const char* wall;
    const char* error;
  } cases[] = {
      {"x", "200", ".125", "\"Wave front Wave limit\" must be a positive number."},
      {".125", "", ".125", "\"Surface scale\" must be a positive number."},
      {".125", "-3", ".125", "\"Surface scale\" must be a positive number."},
      {".125", "200", "0", "\"Back Wall Profile Scale:\" must be a positive number."},
      {".125", "200", "inf", "\"Back Wall Profile Scale:\" must be a positive number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    HeightDialogModel dialog(HeightValues{});
    dialog.waveLimitText = c.wave;
    dialog.surfaceScaleText = c.scale;
    dialog.backWallScaleText = c.wall;
    FakeSettings settings;
    EXPECT_EQ(dialog.SaveAsDefault(settings), c.error);
    // The last two rows fail on the third field, so no write at all means that every field is
    // checked before the first one is saved.
    EXPECT_EQ(settings.writes, 0);
    EXPECT_FALSE(dialog.Parse().values);
  }
}

TEST(HeightDialog, ColourLimitsFollowTheNewSurfaceScale) {
  double floor = -20, top = 50;
  // The limits are multiplied by new scale over old, here 400 / 200 = 2, so -20 becomes -40 and 50
  // becomes 100. An old scale of 0 would make that ratio a division by zero.
  RescaleColourLimits(floor, top, 200, 400);
  EXPECT_DOUBLE_EQ(floor, -40);
  EXPECT_DOUBLE_EQ(top, 100);
  RescaleColourLimits(floor, top, 0, 400);  // no old scale: left alone
  EXPECT_DOUBLE_EQ(top, 100);
}

}  // namespace
}  // namespace qm::display
