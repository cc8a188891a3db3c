/*
 * Pins down, character for character, the texts that report a surface's Zernike terms and its
 * Strehl ratio, RMS and conic. The fixture supplies coefficients and enable flags to the table
 * tests, which check the rows both as numbers and as formatted text. The caption tests fill a
 * CurrentMetrics by hand, so no surface is computed, and cover rounding limits, a zero RMS and a
 * locale with a decimal comma.
 */
#include "optics/metrics_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace qm::optics {
namespace {

class TermTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flags = DefaultSurfaceTermFlags(true, false);  // 0..7 off except 4; 8..41 on
    live[1] = 30;
    live[4] = 1;
    live[5] = -0.5;
    live[8] = -0.7;
    live[24] = 0.2;
    live[25] = 99;  // beyond the table
  }
  // The braces zero the array; SetUp writes just six terms, and the piston row is expected to be
  // 0.
  ZernikeCoefficients live{};
  ZernikeTermFlags flags{};
  // Subtracted from term 8 before it is shown: -0.7 + 0.801282 = 0.101282, and the RMS follows
  // from that difference.
  const double nullZ8 = -0.801282;
};

TEST_F(TermTableTest, RowsForTermsZeroToTwentyFour) {
  const std::vector<TermTableRow> rows = TermTableRows(live, flags, nullZ8, 633.0 / 550.0);
  ASSERT_EQ(rows.size(), 25u);
  struct Case {
    int term;
    const char* name;
    double coefficient;
    double rms;
    bool disabled;
  };
  // The scale, about 1.151, goes into the RMS column only: term 4 keeps coefficient 1 while its
  // RMS becomes 0.408 × 1.151 = 0.470.
  const double s = 633.0 / 550.0;
  const Case cases[] = {
      {0, "Piston", 0, 0, true},
      {1, "X Tilt", 30, 15 * s, true},  // divisor 4
      {4, "X Astig", 1, std::sqrt(1.0 / 6.0) * s, false},
      {5, "Y Astig", -0.5, 0.5 / std::sqrt(6.0) * s, true},  // negative: positive RMS
      {8, "Spherical", -0.7 - nullZ8, (-0.7 - nullZ8) / std::sqrt(5.0) * s, false},
      {24, "3rd Spherical", 0.2, 0.2 / 3 * s, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TermTableRow& row = rows[c.term];
    EXPECT_EQ(row.name, c.name);
    EXPECT_NEAR(row.coefficient, c.coefficient, 1e-12);
    EXPECT_NEAR(row.rms, c.rms, 1e-12);
    EXPECT_EQ(row.disabled, c.disabled);
    EXPECT_EQ(row.Status(), c.disabled ? "Disabled" : "");
  }
}

TEST_F(TermTableTest, RowAndHeaderTexts) {
  const std::vector<TermTableRow> rows = TermTableRows(live, flags, nullZ8, 1.0);
  // The name is padded to ten characters and each number to six, so a minus sign takes the place
  // of the leading blank.
  EXPECT_EQ(rows[4].Format(), "\nX Astig   \t 1.000 \t 0.408 \t");
  EXPECT_EQ(rows[5].Format(), "\nY Astig   \t-0.500 \t 0.204 \tDisabled");
  EXPECT_EQ(rows[8].Format(), "\nSpherical \t 0.101 \t 0.045 \t");
  // Names longer than the field are not cut.
  EXPECT_EQ(rows[15].Format(), "\n2nd Spherical\t 0.000 \t 0.000 \t");
  EXPECT_STREQ(kTermTableHeader, "Zernike Terms\t\t WaveFront\n\t(Wyant)\t\tRMS");
  // Each row begins with its own line break, so header and rows are joined with nothing between
  // them.
  std::string expected = kTermTableHeader;
  for (const TermTableRow& r : rows)
    expected += r.Format();
  EXPECT_EQ(TermTableText(rows), expected);
}

TEST(MetricCaptions, SurfaceAndThumbnail) {
  CurrentMetrics m;
  m.strehl = 0.8766;
  m.rms = 0.05;
  m.bestConic = -0.98765;
  struct Case {
    const char* name;
    double defocusOffset;
    const char* expected;
  };
  // The offset only decides, by its magnitude, whether the defocus is shown: not at -0.01, but at
  // 0.02. The number printed is the third argument, 3.5.
  const Case cases[] = {
      {"no offset", 0, "Strehl =0.877 rms wavefront= 1/20.0 Waves Best Conic=-0.988"},
      {"offset at the limit", -0.01, "Strehl =0.877 rms wavefront= 1/20.0 Waves Best Conic=-0.988"},
      {"offset", 0.02,
       "Strehl =0.877 rms wavefront= 1/20.0 Waves Best Conic=-0.988 Defocus: 3.500"},
      {"negative offset", -0.5,
       "Strehl =0.877 rms wavefront= 1/20.0 Waves Best Conic=-0.988 Defocus: 3.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SurfaceCaption(m, c.defocusOffset, 3.5), c.expected);
  }
  EXPECT_EQ(ThumbnailCaption("mirror.zrn", m), "mirror.zrn Strehl: 0.877 CC:-0.988");
  // A perfect surface: 1 / 0 is printed as the C library prints it.
  m.rms = 0;
  m.strehl = 1;
  EXPECT_EQ(SurfaceCaption(m, 0, 0), "Strehl =1.000 rms wavefront= 1/ inf Waves Best Conic=-0.988");
}

// A Strehl ratio below 0.001 is no figure to print: the texts say "< 0.001"; from 0.001 up
// the format prints it.
TEST(MetricCaptions, TinyStrehlIsWrittenAsBelowOneThousandth) {
  // 0.000999 would round to 0.001 in print, so the limit has to be tested on the value before
  // formatting.
  struct Case {
    double strehl;
    const char* text;       // StrehlText with "%6.3lf"
    const char* thumbnail;  // ThumbnailCaption of "m"
    const char* surface;    // the start of SurfaceCaption
  } cases[] = {
      {1.5e-22, "< 0.001", "m Strehl:< 0.001 CC: 0.000", "Strehl =< 0.001 rms"},
      {0.000999, "< 0.001", "m Strehl:< 0.001 CC: 0.000", "Strehl =< 0.001 rms"},
      {0.0, "< 0.001", "m Strehl:< 0.001 CC: 0.000", "Strehl =< 0.001 rms"},
      {0.001, " 0.001", "m Strehl: 0.001 CC: 0.000", "Strehl =0.001 rms"},
      {0.5, " 0.500", "m Strehl: 0.500 CC: 0.000", "Strehl =0.500 rms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strehl);
    EXPECT_EQ(StrehlText(c.strehl, "%6.3lf"), c.text);
    CurrentMetrics m;
    m.strehl = c.strehl;
    m.rms = 1;
    EXPECT_EQ(ThumbnailCaption("m", m), c.thumbnail);
    // rfind with position 0 can match only at the start, so 0 means the caption begins with the
    // text.
    EXPECT_EQ(SurfaceCaption(m, 0, 0).rfind(c.surface, 0), 0u) << SurfaceCaption(m, 0, 0);
  }
}

TEST(MetricCaptions, IndependentOfTheProcessLocale) {
  const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (german == nullptr) GTEST_SKIP() << "no German locale installed";
  CurrentMetrics m;
  m.strehl = 0.5;
  m.rms = 0.1;
  m.bestConic = -1;
  const std::string surface = SurfaceCaption(m, 0, 0);
  const std::string thumb = ThumbnailCaption("a", m);
  // The numeric locale belongs to the whole process, so it is put back before the checks and does
  // not reach later tests.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(surface, "Strehl =0.500 rms wavefront= 1/10.0 Waves Best Conic=-1.000");
  EXPECT_EQ(thumb, "a Strehl: 0.500 CC:-1.000");
}

}  // namespace
}  // namespace qm::optics
