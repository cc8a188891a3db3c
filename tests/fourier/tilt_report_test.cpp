/*
 * Checks the text report of fitted coefficients: a path is shortened to its last part, the numbers
 * are set in fixed columns, and the lines are joined.
 */
#include "fourier/tilt_report.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace qm::fourier {
namespace {

TEST(TiltReportName, FromTheLastSeparatorOn) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // The last separator of either kind wins and stays in the result; without one, the whole name is
  // returned.
  const Case cases[] = {
      {"C:\\igrams\\a.b.jpgv", "\\a.b.jpgv"},
      {"/home/me/igrams/a.b.jpgv", "/a.b.jpgv"},
      {"C:\\mixed/dir\\x.png SideL", "\\x.png SideL"},
      {"D:/mixed\\dir/y.png SideL", "/y.png SideL"},
      {"plain.pngv", "plain.pngv"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TiltReportName(c.name), c.expected);
  }
}

TEST(TiltReportLine, PistonDefocusTiltsAndAstigmatismInThatOrder) {
  optics::ZernikeCoefficients fit{};
  fit[0] = 1.23456;   // piston
  fit[1] = -12.5;     // x tilt
  fit[2] = 0.0004;    // y tilt
  fit[3] = 0.25;      // defocus
  fit[4] = -0.1235;   // astigmatism 0°
  fit[5] = 123.4567;  // astigmatism 45°
  fit[8] = 9;         // not reported
  // Each number follows one space and is padded to six characters; longer ones such as −12.500
  // push the rest along. −0.1235 prints as −0.123 because the nearest double is slightly smaller
  // in size.
  EXPECT_EQ(TiltReportLine("/x/igram.pngv", fit),
            "/igram.pngv  1.235  0.250 -12.500  0.000 -0.123 123.457");
  // C numbers whatever the user's locale.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later `setlocale` call may overwrite the returned text.
  const std::string saved = old ? old : "C";
  // Skipped where this locale is not installed.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(TiltReportLine("a", fit), "a  1.235  0.250 -12.500  0.000 -0.123 123.457");
    std::setlocale(LC_NUMERIC, saved.c_str());
  }
}

TEST(TiltReportText, EveryLineEndsInCrLf) {
  EXPECT_EQ(TiltReportText({kTiltReportHeader, "a  1.000"}),
            "piston, defocus, xtilt, ytilt xastig, yastig\r\n\r\na  1.000\r\n");
  EXPECT_EQ(TiltReportText({}), "");
}

}  // namespace
}  // namespace qm::fourier
