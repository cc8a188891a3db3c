/*
 * Checks the conversions between the filter and edge controls and their values: spin positions to
 * text, text to a low-pass setting, and pixel margins to a scale or a millimetre label. The
 * functions are called directly, without any window.
 */
#include "wavefront/wavefront_controls.h"

#include <gtest/gtest.h>

namespace qm::wavefront {
namespace {

TEST(LowPassControls, SpinWritesTheEditText) {
  // Positions from 100 up mean no filter, those from 0 down share the smallest width, and the rest
  // are hundredths with two decimals.
  struct Case {
    int position;
    const char* text;
  } cases[] = {{100, "off"}, {250, "off"}, {0, ".001"},  {-4, ".001"},
               {1, "0.01"},  {5, "0.05"},  {50, "0.50"}, {99, "0.99"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(LowPassEditText(c.position), c.text);
  }
}

TEST(LowPassControls, EditTextGivesTheSetting) {
  struct Case {
    // "off" anywhere in the text wins, even after a number or inside "offset". Otherwise the
    // leading number counts and what follows is ignored, so "2e-2mm" gives 0.02; text without a
    // usable number disables the filter.
    const char* text;
    bool enabled;
    double sigma;
  } cases[] = {
      {"off", false, 0},    {"  off", false, 0},   {"0.05 off", false, 0}, {"offset", false, 0},
      {"0.05", true, 0.05}, {".001", true, 0.001}, {" 0.50", true, 0.5},   {"2e-2mm", true, 0.02},
      {"", false, 0},       {"abc", false, 0},     {"nan", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LowPassSetting s = ParseLowPassText(c.text, false);
    EXPECT_EQ(s.enabled, c.enabled);
    if (c.enabled) {
      EXPECT_DOUBLE_EQ(s.sigma, c.sigma);
    }
  }
  EXPECT_TRUE(ParseLowPassText("0.3", true).removeAverageOnly);
  EXPECT_FALSE(ParseLowPassText("0.3", false).removeAverageOnly);
  // What the spin writes reads back as its value.
  for (int position : {1, 5, 37, 99}) {
    SCOPED_TRACE(position);
    EXPECT_NEAR(ParseLowPassText(LowPassEditText(position), false).sigma, position * 0.01, 1e-12);
  }
}

TEST(EdgeIgnoreControls, SpinsClampAtZeroAndShowMillimetres) {
  EXPECT_EQ(StepEdgeIgnoreOutside(0, 1), 1);
  EXPECT_EQ(StepEdgeIgnoreOutside(3, -1), 2);
  EXPECT_EQ(StepEdgeIgnoreOutside(0, -1), 0);
  // The centre spin counts the other way.
  EXPECT_EQ(StepEdgeIgnoreCenter(0, -1), 1);
  EXPECT_EQ(StepEdgeIgnoreCenter(2, 1), 1);
  EXPECT_EQ(StepEdgeIgnoreCenter(0, 1), 0);

  // The scale is 1 - 10 / 100 = 0.9; a zero radius gives 1.0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(EdgeScale(100, 10), 0.9);
  EXPECT_DOUBLE_EQ(EdgeScale(100, 0), 1.0);
  EXPECT_DOUBLE_EQ(EdgeScale(0, 5), 1.0);

  // 10 px of a 200 px wide image of a 200 mm mirror: 10 mm.
  EXPECT_EQ(EdgeIgnoreOutsideText(10, 200, 100, 100), "-10.000mm");
  EXPECT_EQ(EdgeIgnoreOutsideText(0, 200, 100, 100), "- 0.000mm");
  // The last two arguments add up to the width in pixels: 3 * 150 / (110 + 90) = 2.25 mm.
  EXPECT_EQ(EdgeIgnoreCenterText(3, 150, 110, 90), " 2.250 mm");
}

}  // namespace
}  // namespace qm::wavefront
