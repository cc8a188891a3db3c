/*
 * Exercises the logic of the height and lighting dialogs through their models, with a fake
 * settings store that counts writes. The height fields are parsed as a set of three, and nothing
 * is saved unless each one is valid. The lighting model changes a parameter array owned by the
 * caller; a slider step or preset updates that array, stores it and asks for a redraw. The model
 * also keeps its own slider positions and a remembered Z, which can differ from the array after a
 * preset.
 */
#include "display/surface_dialogs.h"

#include <gtest/gtest.h>

#include "fake_surface_settings.h"

#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace qm::display {
namespace {

using testing_support::FakeSettings;

// ---- "Height" ---------------------------------------------------------------------------

TEST(HeightValues, ReadFromSettingsWithDefaultsForMissingOrBadValues) {
  FakeSettings settings;
  EXPECT_EQ(ReadHeightValues(settings), HeightValues{});
  settings.SetText("Scale", "wave_limit", "0.25");
  settings.SetInt("Scale", "Scale", 400);
  settings.SetText("BackWall", "scale", ".5");
  // \".5\" without a leading zero is a valid number, both here and in the dialog fields.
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

  // A leading space and a missing leading zero are both accepted; the saved text is normalised to
  // six decimals.
  dialog.waveLimitText = " .1";
  dialog.surfaceScaleText = "350.7";
  dialog.backWallScaleText = "0.5";
  FakeSettings settings;
  // An empty string means success; otherwise the returned text is the message that names the bad
  // field.
  EXPECT_EQ(dialog.SaveAsDefault(settings), "");
  EXPECT_EQ(settings.GetText("Scale", "wave_limit", ""), "0.100000");
  EXPECT_EQ(settings.GetInt("Scale", "Scale", -1), 350);  // the scale is kept as an integer
  EXPECT_EQ(settings.GetText("BackWall", "scale", ""), "0.500000");
  EXPECT_EQ(settings.writes, 3);
  // What was saved reads back as the session will at the next start.
  EXPECT_EQ(ReadHeightValues(settings), (HeightValues{0.1, 350, 0.5}));
  // Parse keeps the fraction 350.7, since the cut to 350 happens only on the way to the settings.
  // The running session can therefore differ from the next start by less than one unit.
  const auto parsed = dialog.Parse();
  ASSERT_TRUE(parsed.values);
  EXPECT_EQ(*parsed.values, (HeightValues{0.1, 350.7, 0.5}));
}

TEST(HeightDialog, ABadFieldIsNamedAndNothingIsSaved) {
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
  // Each case spoils a single field and leaves the other two valid, so the message must come from
  // that field. \"inf\" reads as a number but is refused because it is not finite.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    HeightDialogModel dialog(HeightValues{});
    dialog.waveLimitText = c.wave;
    dialog.surfaceScaleText = c.scale;
    dialog.backWallScaleText = c.wall;
    FakeSettings settings;
    EXPECT_EQ(dialog.SaveAsDefault(settings), c.error);
    // Validation has to finish before the first write, or a bad last field would leave the earlier
    // two already stored.
    EXPECT_EQ(settings.writes, 0);
    EXPECT_FALSE(dialog.Parse().values);
  }
}

TEST(HeightDialog, ColourLimitsFollowTheNewSurfaceScale) {
  double floor = -20, top = 50;
  // The limits are kept in displayed units, so they grow with the scale: 400 / 200 = 2 turns −20
  // into −40 and 50 into 100. Without this step the colours would shift against the surface.
  RescaleColourLimits(floor, top, 200, 400);
  EXPECT_DOUBLE_EQ(floor, -40);
  EXPECT_DOUBLE_EQ(top, 100);
  RescaleColourLimits(floor, top, 0, 400);  // no old scale: left alone
  EXPECT_DOUBLE_EQ(top, 100);
}

// ---- "Graph Properties" ----------------------------------------------------------------

class LightingDialogTest : public ::testing::Test {
 protected:
  LightingDialogTest() : dialog(params, settings, [this] { ++redraws; }) {}
  LightParams params = kDefaultLightParams;
  FakeSettings settings;
  int redraws = 0;
  // Declared last because members are built in declaration order, and the model works on params,
  // settings and redraws from its constructor onwards.
  LightingDialogModel dialog;
};

TEST_F(LightingDialogTest, SliderActionsStepClampAndWriteAllElevenValues) {
  struct Case {
    const char* name;
    int start;
    SliderAction action;
    int thumb;
    int result;
  } cases[] = {
      {"line up", 50, SliderAction::kLineUp, 0, 49},
      {"line down", 50, SliderAction::kLineDown, 0, 51},
      {"page up", 50, SliderAction::kPageUp, 0, 30},
      {"page down", 50, SliderAction::kPageDown, 0, 70},
      {"page down at the top", 90, SliderAction::kPageDown, 0, 100},
      {"line up at the bottom", 0, SliderAction::kLineUp, 0, 0},
      {"home", 50, SliderAction::kHome, 0, 0},
      {"end", 50, SliderAction::kEnd, 0, 100},
      {"thumb", 50, SliderAction::kThumb, 33, 33},
      {"thumb beyond the range", 50, SliderAction::kThumb, 150, 100},
      {"thumb below the range", 50, SliderAction::kThumb, -5, 0},
  };
  // \"Up\" lowers the value and \"down\" raises it, by 1 for a line and 20 for a page. Results are
  // clamped to 0 to 100, so a page down from 90 gives 100 rather than 110.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const LightSliderRow& row : kLightSliderRows) {
      LightParams p = kDefaultLightParams;
      // The start value must be in the array before the model is built, because the model takes
      // its slider positions from there. Fresh objects for each row also let the write and redraw
      // counts start at zero.
      p[static_cast<size_t>(row.parameter)] = c.start;
      FakeSettings s;
      int redrawn = 0;
      LightingDialogModel d(p, s, [&] { ++redrawn; });
      ASSERT_TRUE(d.ScrollSlider(row.sliderId, c.action, c.thumb));
      EXPECT_EQ(p[static_cast<size_t>(row.parameter)], c.result) << row.label;
      EXPECT_EQ(d.SliderValue(row.parameter), c.result);
      EXPECT_EQ(d.NumberText(row.parameter), std::to_string(c.result));
      EXPECT_EQ(s.StoredLights(), p);
      // One step stores the whole set, not just the moved value. This holds even when clamping
      // leaves the value unchanged, as with line up at 0.
      EXPECT_EQ(s.writes, kLightParamCount);
      EXPECT_EQ(redrawn, 1);
    }
  }
}

TEST_F(LightingDialogTest, SlidersAndNumbersAreWiredToTheirParameters) {
  const std::pair<int, int> sliders[] = {
      {1012, kLightX},          {1013, kLightY},          {1014, kLightZ},
      {1009, kLightAmbient},    {1010, kLightDiffuse},    {1011, kLightSpecular},
      {1016, kMaterialAmbient}, {1017, kMaterialDiffuse}, {1018, kMaterialSpecular},
      {1015, kShininess},       {1019, kEmission}};
  for (const auto& [id, parameter] : sliders) {
    ASSERT_TRUE(dialog.ScrollSlider(id, SliderAction::kThumb, 7));
    EXPECT_EQ(params[static_cast<size_t>(parameter)], 7) << id;
  }
  EXPECT_FALSE(dialog.ScrollSlider(1020, SliderAction::kThumb, 7));  // a number, not a slider
  // Scroll takes a parameter number where ScrollSlider takes a control id; a number outside the
  // set is refused with false.
  EXPECT_FALSE(dialog.Scroll(11, SliderAction::kThumb, 7));
  // The rows are indexed by parameter here, so their order in the table must match the parameter
  // numbers.
  EXPECT_EQ(kLightSliderRows[kShininess].numberId, 1029);
  EXPECT_EQ(settings.GetInt("light", "P11", -1), 7);
}

TEST_F(LightingDialogTest, PresetsSetZAndTheMaterial) {
  struct Case {
    LightPreset preset;
    int buttonId;
    int z, diffuse, specular, shininess;
  } cases[] = {
      {LightPreset::kMatt, 1459, 50, 1, 9, 80},
      {LightPreset::kPlastic, 1497, 50, 35, 55, 100},  // the slider's maximum
      {LightPreset::kGlaze, 1498, 50, 61, 73, 60},
      {LightPreset::kMetal, 1499, 100, 40, 90, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttonId);
    LightParams p = kDefaultLightParams;
    // X, Y and Z get values that no preset uses, so a changed or untouched entry can be told
    // apart.
    p[kLightX] = 20;
    p[kLightY] = 30;
    p[kLightZ] = 70;
    FakeSettings s;
    // The redraw callback may be left out.
    LightingDialogModel d(p, s);
    ASSERT_EQ(LightingDialogModel::PresetForButton(c.buttonId), c.preset);
    d.ApplyPreset(c.preset);
    EXPECT_EQ(p[kLightZ], c.z);
    EXPECT_EQ(p[kMaterialDiffuse], c.diffuse);
    EXPECT_EQ(p[kMaterialSpecular], c.specular);
    EXPECT_EQ(p[kShininess], c.shininess);
    EXPECT_EQ(d.SliderValue(kShininess), c.shininess);
    // The dialog's own X and Y go back to 60 and 100; the view keeps its light.
    EXPECT_EQ(d.SliderValue(kLightX), 60);
    EXPECT_EQ(d.SliderValue(kLightY), 100);
    EXPECT_EQ(p[kLightX], 20);
    EXPECT_EQ(p[kLightY], 30);
    EXPECT_EQ(s.StoredLights(), p);
    // The next step of X starts from the dialog's 60.
    d.Scroll(kLightX, SliderAction::kLineDown);
    // The array jumps from 20 to 61, because the step is taken from the slider position 60 and the
    // result is then written to the array.
    EXPECT_EQ(p[kLightX], 61);
  }
  EXPECT_FALSE(LightingDialogModel::PresetForButton(1500));
}

TEST_F(LightingDialogTest, HighGlazeRestoresTheZRememberedBeforeMetal) {
  dialog.Scroll(kLightZ, SliderAction::kThumb, 30);
  // Only a slider move updates the remembered Z in this sequence. Metal puts 100 in the array but
  // must leave the remembered 30 alone, or High Glaze would have nothing to go back to.
  EXPECT_EQ(dialog.rememberedZ(), 30);
  dialog.ApplyPreset(LightPreset::kMetal);
  EXPECT_EQ(params[kLightZ], 100);
  dialog.ApplyPreset(LightPreset::kHighGlaze);
  EXPECT_EQ(params[kLightZ], 30);
  EXPECT_EQ(params[kMaterialDiffuse], 40);
  EXPECT_EQ(params[kMaterialSpecular], 100);
  EXPECT_EQ(params[kShininess], 100);
  EXPECT_EQ(settings.StoredLights(), params);
  // One redraw for the slider move and one for each of the two presets.
  EXPECT_EQ(redraws, 3);

  // Without a slider move High Glaze brings back the Z the dialog opened with.
  LightParams p = kDefaultLightParams;
  // Set before construction, since that is when the model first remembers Z.
  p[kLightZ] = 12;
  FakeSettings s;
  LightingDialogModel fresh(p, s);
  fresh.ApplyPreset(LightPreset::kHighGlaze);
  EXPECT_EQ(p[kLightZ], 12);
}

}  // namespace
}  // namespace qm::display
