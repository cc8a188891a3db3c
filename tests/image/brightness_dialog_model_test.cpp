/*
 * Takes the brightness dialog through release, accept and cancel on a uniform grey picture,
 * following the secondary picture, the loaded picture and the history.
 */
#include "image/brightness_dialog_model.h"

#include <gtest/gtest.h>

#include "interferogram_fixture.h"

namespace qm::image {
namespace {

using raster::ArgbImage;

TEST_F(InterferogramTest, BrightnessDialogAcceptKeepsTheOldPictureInTheHistory) {
  Interferogram igram;
  Load(igram, Grey(10, 10, 100));
  BrightnessDialogModel dialog(igram);
  EXPECT_EQ(dialog.Position(), 50);
  EXPECT_EQ(dialog.PositionText(), "50");
  EXPECT_TRUE(dialog.Release(150));  // clamped to 100
  EXPECT_EQ(dialog.Position(), 100);
  // Position 100 doubles the level, 100 to 200, in the secondary picture.
  EXPECT_EQ(igram.SecondaryImage(), Grey(10, 10, 200));
  ASSERT_TRUE(dialog.Accept());
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(igram.LoadedImage(), Grey(10, 10, 200));
  ASSERT_EQ(igram.History().size(), 2u);
  EXPECT_EQ(igram.History()[1].label, igram.Label() + " Remove Brigntness modification");
  // The new entry holds the picture from before the change, grey 100.
  EXPECT_EQ(igram.History()[1].image, Grey(10, 10, 100));

  BrightnessDialogModel cancelled(igram);
  // Moves to the darkest end without accepting, so the loaded picture and the history must stay as
  // they were.
  cancelled.Release(0);
  cancelled.Cancel();
  EXPECT_FALSE(cancelled.IsOpen());
  EXPECT_EQ(igram.LoadedImage(), Grey(10, 10, 200));
  EXPECT_EQ(igram.History().size(), 2u);

  // A secondary picture of another size (a simulation's) is never accepted.
  igram.SetSecondaryImage(ArgbImage(200, 200));
  EXPECT_FALSE(igram.AcceptBrightness());
  EXPECT_EQ(igram.LoadedImage(), Grey(10, 10, 200));
}

}  // namespace
}  // namespace qm::image
