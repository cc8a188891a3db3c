/*
 * Tests number formatting, C-style scanning and marker replacement. Exponents have at least three
 * digits whatever the platform's printf does, and a failed scan leaves its targets as they were.
 */
#include "base/text_format.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(FormatGeneral, SixSignificantDigitsWithThreeExponentDigits) {
  // 123456 fits into six digits and stays plain, while 1234567 is rounded to 1.23457e+006. On the
  // small side 0.0001 is still plain and anything below it gets an exponent.
  struct Case {
    double value;
    const char* expected;
  } cases[] = {
      {1e-5, "1e-005"},
      {1.5e6, "1.5e+006"},
      {30, "30"},
      {3.5, "3.5"},
      {-0.801282, "-0.801282"},
      {0, "0"},
      {123456, "123456"},
      {1234567, "1.23457e+006"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234e-005"},
      {1e100, "1e+100"},
      {-2.5e-10, "-2.5e-010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatGeneral(c.value), c.expected);
  }
}

TEST(FormatGeneral, OtherPrecisions) {
  EXPECT_EQ(FormatGeneral(-0.80128205, 4), "-0.8013");
  // Leading zeros do not count as significant digits.
  EXPECT_EQ(FormatGeneral(0.0123456, 3), "0.0123");
}

TEST(CScan, LeavesFieldsAfterTheFirstFailureUntouched) {
  double a = 1, b = 2, c = 3;
  // The result is the number of fields converted: 4.5 is read, then "x" stops the scan before it
  // reaches the 6.
  EXPECT_EQ(CScan("4.5,x,6", "%lf,%lf,%lf", &a, &b, &c), 1);
  EXPECT_EQ(a, 4.5);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
}

TEST(ScanDouble, RejectsTextThatIsNotANumber) {
  double v = 7;
  EXPECT_FALSE(ScanDouble("abc", v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(ScanDouble("  .125", v));
  EXPECT_EQ(v, 0.125);
}

}  // namespace
TEST(FillIn, PutsTheTextInPlaceOfTheFirstMarkerOnly) {
  // A path is a name, never a format: its "%" signs stay as they are.
  EXPECT_EQ(FillIn("%s is not a valid image.", "/home/a%d%s.png"),
            "/home/a%d%s.png is not a valid image.");
  EXPECT_EQ(FillIn("%s and %s", "x"), "x and %s");
  EXPECT_EQ(FillIn("no marker", "x"), "no marker");
}

}  // namespace qm
