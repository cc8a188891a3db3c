/*
 * Checks that the dialog model maps the selected index to a smoothing order, from 6 at index 0 to
 * 30 at index 5.
 */
#include "wavefront/zernike_smoothing_dialog_model.h"

#include <gtest/gtest.h>

namespace qm::wavefront {
namespace {

TEST(ZernikeSmoothingDialogModel, SixOrdersTenFirst) {
  ZernikeSmoothingDialogModel d;
  EXPECT_EQ(ZernikeSmoothingDialogModel::kTitle, "FFT Zernike Smoothing ");
  EXPECT_EQ(d.SelectedOrder(), 10);
  d.Select(5);
  EXPECT_EQ(d.SelectedOrder(), 30);
  // Indexes just past either end must be ignored, not clamped: clamping -1 would move the
  // selection to 0.
  d.Select(6);
  d.Select(-1);
  EXPECT_EQ(d.SelectedIndex(), 5);
  d.Select(0);
  EXPECT_EQ(d.SelectedOrder(), 6);
  EXPECT_EQ(ZernikeSmoothingDialogModel::Caption(0), "Fastest less detailed");
  EXPECT_EQ(ZernikeSmoothingDialogModel::Caption(5), "Slowest most detailed");
  EXPECT_EQ(ZernikeSmoothingDialogModel::Caption(2), "");
}

}  // namespace
}  // namespace qm::wavefront
