#include "display/colour_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::display {
namespace {

constexpr int kUp = -1;  // the up arrow notifies a negative delta
constexpr int kDown = 1;

std::vector<double> Walk(ColourScale& scale, int delta, int clicks) {
  std::vector<double> ranges;
  for (int i = 0; i < clicks; ++i) {
    EXPECT_EQ(scale.Spin(delta), ScaleRecompute::kDebounced);
    ranges.push_back(scale.colourRange());
  }
  return ranges;
}

void ExpectRanges(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_DOUBLE_EQ(got[i], want[i]) << "click " << i;
}

TEST(ColourScale, StartsInAuto) {
  const ColourScale scale;
  EXPECT_TRUE(scale.IsAuto());
  EXPECT_EQ(scale.colourRange(), 0.0);
  EXPECT_TRUE(scale.autoChecked());
  EXPECT_EQ(scale.scaleText(), "Auto");
  EXPECT_EQ(scale.scaleStepIndex(), 0);
  EXPECT_EQ(scale.scaleDecade(), 1.0);
  EXPECT_TRUE(scale.unitsWaves());
  EXPECT_FALSE(scale.surfaceMode());
  EXPECT_FALSE(scale.greyLimit());
  EXPECT_FALSE(scale.greyShading());
  EXPECT_EQ(scale.polygonMode(), PolygonMode::kWireFrame);
  EXPECT_EQ(scale.profileOffset(), 0.0);
}

TEST(ColourScale, SpinnerUpWrapsIntoTheNextDecade) {
  ColourScale scale;
  // The first click only leaves Auto, at the current step.
  ExpectRanges(Walk(scale, kUp, 9), {0.125, 0.25, 0.5, 1, 1.25, 2.5, 5, 10, 12.5});
  EXPECT_EQ(scale.scaleStepIndex(), 0);
  EXPECT_DOUBLE_EQ(scale.scaleDecade(), 100);
  EXPECT_EQ(scale.scaleText(), "1.250000");  // the contour interval, range × 0.1
}

TEST(ColourScale, SpinnerDownWrapsIntoTheDecadeBelow) {
  ColourScale scale;
  ExpectRanges(Walk(scale, kDown, 6), {0.125, 0.1, 0.05, 0.025, 0.0125, 0.01});
  EXPECT_EQ(scale.scaleStepIndex(), 3);
  EXPECT_DOUBLE_EQ(scale.scaleDecade(), 0.01);
  EXPECT_EQ(scale.scaleText(), "0.001000");
  // Any delta that is not negative steps down, zero included.
  scale.Spin(0);
  EXPECT_DOUBLE_EQ(scale.colourRange(), 0.005);
}

TEST(ColourScale, DecadesStayExactOverLongWalks) {
  ColourScale scale;
  scale.Spin(kUp);  // leave Auto at 0.125
  for (int i = 0; i < 40; ++i)
    scale.Spin(kDown);
  for (int i = 0; i < 40; ++i)
    scale.Spin(kUp);
  EXPECT_EQ(scale.colourRange(), 0.125);
  EXPECT_EQ(scale.scaleDecade(), 1.0);
}

TEST(ColourScale, SpinnerInAutoTurnsAutoOffWithoutStepping) {
  ColourScale scale;
  scale.Spin(kUp);
  scale.Spin(kUp);  // 0.25, step 1
  ASSERT_EQ(scale.ClickAuto(), ScaleRecompute::kImmediate);
  EXPECT_TRUE(scale.IsAuto());
  EXPECT_TRUE(scale.autoChecked());
  // The step position is kept through Auto; a click of either arrow leaves Auto there.
  for (int delta : {kUp, kDown}) {
    SCOPED_TRACE(delta);
    if (!scale.IsAuto()) scale.ClickAuto();
    EXPECT_EQ(scale.Spin(delta), ScaleRecompute::kDebounced);
    EXPECT_FALSE(scale.autoChecked());
    EXPECT_EQ(scale.colourRange(), 0.25);
    EXPECT_EQ(scale.scaleStepIndex(), 1);
    EXPECT_EQ(scale.scaleText(), "0.025000");
  }
}

TEST(ColourScale, AutoBoxTogglesBetweenAutoAndTheCurrentStep) {
  ColourScale scale;
  // From start-up (Auto checked) a click clears it and takes the first step.
  EXPECT_EQ(scale.ClickAuto(), ScaleRecompute::kDebounced);
  EXPECT_FALSE(scale.autoChecked());
  EXPECT_EQ(scale.colourRange(), 0.125);
  EXPECT_EQ(scale.scaleText(), "0.012500");
  scale.Spin(kUp);
  // Back to Auto: at once, and the edit box waits for the contour view's interval.
  EXPECT_EQ(scale.ClickAuto(), ScaleRecompute::kImmediate);
  EXPECT_EQ(scale.colourRange(), 0.0);
  EXPECT_EQ(scale.scaleText(), "0.025000");
  scale.ShowContourInterval(0.0123456789);
  EXPECT_EQ(scale.scaleText(), "0.012346");
  // Out again at the step it left.
  EXPECT_EQ(scale.ClickAuto(), ScaleRecompute::kDebounced);
  EXPECT_EQ(scale.colourRange(), 0.25);
  // With a fixed range the contour view's interval is not written.
  scale.ShowContourInterval(1.5);
  EXPECT_EQ(scale.scaleText(), "0.025000");
}

TEST(ColourScale, TemporaryRangeLeavesTheControlsAlone) {
  ColourScale scale;
  scale.SetColourRange(0.5);
  EXPECT_FALSE(scale.IsAuto());
  EXPECT_TRUE(scale.autoChecked());
  EXPECT_EQ(scale.scaleText(), "Auto");
  scale.SetColourRange(0);
  EXPECT_TRUE(scale.IsAuto());
}

TEST(ColourScale, OtherControlsOfTheGroup) {
  ColourScale scale;
  EXPECT_TRUE(scale.RainbowShadingChecked());
  scale.ToggleGreyShading();
  EXPECT_TRUE(scale.greyShading());
  EXPECT_FALSE(scale.RainbowShadingChecked());

  EXPECT_TRUE(scale.WireFrameChecked());
  scale.TogglePolygonMode();
  EXPECT_EQ(scale.polygonMode(), PolygonMode::kSolid);
  EXPECT_FALSE(scale.WireFrameChecked());
  scale.TogglePolygonMode();
  EXPECT_EQ(scale.polygonMode(), PolygonMode::kWireFrame);

  scale.SetUnitsWaves(false);
  EXPECT_FALSE(scale.unitsWaves());
  scale.ToggleSurfaceMode();
  EXPECT_TRUE(scale.surfaceMode());
  scale.ToggleGreyLimit();
  EXPECT_TRUE(scale.greyLimit());

  scale.SpinProfileOffset(3);
  scale.SpinProfileOffset(-1);
  EXPECT_DOUBLE_EQ(scale.profileOffset(), -0.002);

  scale.TogglePolygonMode();
  const SurfaceColourScale s = scale.MakeSurfaceColourScale(-25, 75, 0.125, 400);
  EXPECT_EQ(s.colourFloor, -25);
  EXPECT_EQ(s.colourTop, 75);
  EXPECT_EQ(s.colourSpan(), 100);
  EXPECT_TRUE(s.greyShading);
  EXPECT_TRUE(s.greyLimit);
  EXPECT_EQ(s.polygonMode, PolygonMode::kSolid);
  EXPECT_EQ(s.waveLimit, 0.125);
  EXPECT_EQ(s.surfaceScale, 400);
}

}  // namespace
}  // namespace qm::display
