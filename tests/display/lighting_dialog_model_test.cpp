/*
 * Checks that the lighting dialog keeps its own slider values, the view's LightParams and the
 * stored settings in step. A slider move or a preset changes the dialog's state, passes values on
 * to the view's parameters, writes the settings and calls the redraw callback. The dialog works on
 * the caller's parameters and settings directly, which is why the tests inspect those objects
 * after each action. Presets are the case where dialog and view differ on purpose, in X and Y.
 */
#include "display/lighting_dialog_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "fake_surface_settings.h"

namespace qm::display {
namespace {

using testing_support::FakeSettings;

class LightingDialogTest : public ::testing::Test {
 protected:
  LightingDialogTest() : dialog(params, settings, [this] { ++redraws; }) {}
  LightParams params = kDefaultLightParams;
  FakeSettings settings;
  int redraws = 0;
  // Declared last because members are built in order: the parameters, settings and counter it uses
  // must exist before it and outlive it.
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const LightSliderRow& row : kLightSliderRows) {
      LightParams p = kDefaultLightParams;
      p[static_cast<size_t>(row.parameter)] = c.start;
      FakeSettings s;
      int redrawn = 0;
      // Fresh parameters, settings and counter for each slider keep the write and redraw counts
      // below exact.
      LightingDialogModel d(p, s, [&] { ++redrawn; });
      ASSERT_TRUE(d.ScrollSlider(row.sliderId, c.action, c.thumb));
      EXPECT_EQ(p[static_cast<size_t>(row.parameter)], c.result) << row.label;
      EXPECT_EQ(d.SliderValue(row.parameter), c.result);
      EXPECT_EQ(d.NumberText(row.parameter), std::to_string(c.result));
      EXPECT_EQ(s.StoredLights(), p);
      // One move writes the full set, not just the changed value. This holds even when clamping
      // leaves the value as it was, as for a line up at 0, which also still redraws.
      EXPECT_EQ(s.writes, kLightParamCount);
      EXPECT_EQ(redrawn, 1);
    }
  }
}

TEST_F(LightingDialogTest, SlidersAndNumbersAreWiredToTheirParameters) {
  // The ids do not run in parameter order, so the pairs are spelled out here and a wrong pairing
  // in the dialog shows up.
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
  // Scroll takes a parameter index, not a control id; the eleven parameters are 0 to 10, so 11 is
  // just past the end and is refused.
  EXPECT_FALSE(dialog.Scroll(11, SliderAction::kThumb, 7));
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
    // These starting values differ from what the presets set and from the dialog's 60 and 100, so
    // a value that is changed or kept by mistake shows up.
    p[kLightX] = 20;
    p[kLightY] = 30;
    p[kLightZ] = 70;
    FakeSettings s;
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
    // The settings receive the view's X and Y, 20 and 30, and not the 60 and 100 that the sliders
    // show.
    EXPECT_EQ(s.StoredLights(), p);
    // The next step of X starts from the dialog's 60.
    d.Scroll(kLightX, SliderAction::kLineDown);
    // Stepping from the view's own 20 would have given 21. The first move after a preset therefore
    // makes the view's X jump.
    EXPECT_EQ(p[kLightX], 61);
  }
  EXPECT_FALSE(LightingDialogModel::PresetForButton(1500));
}

TEST_F(LightingDialogTest, HighGlazeRestoresTheZRememberedBeforeMetal) {
  // Moving the Z slider updates the remembered Z, but applying a preset does not. Metal's 100
  // therefore leaves the 30 in place for High Glaze to bring back.
  dialog.Scroll(kLightZ, SliderAction::kThumb, 30);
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
  p[kLightZ] = 12;
  FakeSettings s;
  LightingDialogModel fresh(p, s);
  fresh.ApplyPreset(LightPreset::kHighGlaze);
  EXPECT_EQ(p[kLightZ], 12);
}

}  // namespace
}  // namespace qm::display
