/*
 * Checks the scrolling view of two equally large pictures: which one is shown, when bars appear
 * and how far the view can move.
 */
#include "fourier/unwrap_errors_dialog_model.h"

#include <gtest/gtest.h>

namespace qm::fourier {
namespace {

TEST(UnwrapErrorsDialogModel, ShowsThePictureOfTheCheckBoxAndClampsItsScrolling) {
  UnwrapErrorReport report;
  report.errorImage = raster::ArgbImage(100, 60, raster::MakeArgb(255, 1, 1, 1));
  report.boundaryImage = raster::ArgbImage(100, 60, raster::MakeArgb(255, 2, 2, 2));
  UnwrapErrorsDialogModel view(report);
  // Comparing addresses shows that the view refers to the report's pictures instead of copying
  // them, so the report must outlive the view.
  EXPECT_EQ(&view.ShownImage(), &report.errorImage);
  view.highlightBoundaries = true;
  EXPECT_EQ(&view.ShownImage(), &report.boundaryImage);

  view.SetWindowSize(70, 80);  // too narrow, tall enough
  EXPECT_TRUE(view.HorizontalBarVisible());
  EXPECT_FALSE(view.VerticalBarVisible());
  view.ScrollHorizontal(1);
  EXPECT_EQ(view.ScrollX(), 1);
  // The second argument counts pages of 20 pixels: 1 becomes 21, and the next page would reach 41.
  view.ScrollHorizontal(0, 1);
  EXPECT_EQ(view.ScrollX(), 21);
  view.ScrollHorizontal(0, 1);
  EXPECT_EQ(view.ScrollX(), 30);  // clamped at 100 - 70
  EXPECT_EQ(view.DrawX(), -30);
  view.ScrollVertical(0, 3);
  EXPECT_EQ(view.ScrollY(), 0);
  view.ScrollHorizontal(-5, -5);
  EXPECT_EQ(view.ScrollX(), 0);
  view.SetWindowSize(90, 50);  // wider and lower: now only the vertical bar is needed
  // The limits are 100 − 90 = 10 and 60 − 50 = 10, so 25 is cut back and 10 is accepted.
  view.SetScroll(25, 10);
  EXPECT_EQ(view.ScrollX(), 10);
  EXPECT_EQ(view.ScrollY(), 10);
  EXPECT_EQ(view.MaxTrackWidth(8), 100 + 8 + 15);
  EXPECT_EQ(view.MaxTrackHeight(30), 60 + 30 + 70);
}

}  // namespace
}  // namespace qm::fourier
