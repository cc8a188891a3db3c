#include "wavefront/wavefront_display.h"

#include <gtest/gtest.h>

#include <cmath>

#include "wavefront/wavefront_controls.h"

namespace qm::wavefront {
namespace {

// A 128 x 120 mirror (inscribed ellipse) holding tilt, astigmatism and spherical, with a
// small obstruction; the displayed residual keeps astigmatism and spherical.
class DisplayedWavefront : public ::testing::Test {
 protected:
  void SetUp() override {
    entry.name = "m";
    entry.outline = image::EllipseOutline(64, 60, 64, 60);
    entry.obstruction = image::EllipseOutline(64, 60, 8, 8);
    entry.grid = WavefrontGrid(128, 120);
    fit[1] = 0.4;
    fit[4] = 0.25;
    fit[8] = -0.6;
    for (int y = 0; y < entry.grid.height; ++y) {
      for (int x = 0; x < entry.grid.width; ++x) {
        if (!entry.outline.IsInside(x, y, 0) || entry.obstruction.IsInside(x, y, 0)) continue;
        const double u = (x + 0.5 - 64) / 64, w = -(y + 0.5 - 60) / 60;
        double v = 0;
        for (int j : {1, 4, 8})
          v += fit[j] * optics::ZernikeTerm(j, u, w);
        entry.grid.at(x, y) = v;
      }
    }
    removal.nullTermEnabled[1] = true;
  }

  // Sum of a grid over all its cells, as the zero frequency of the transform sees it.
  static double Total(const WavefrontGrid& g) {
    double s = 0;
    for (double v : g.values)
      s += v;
    return s;
  }

  LoadedWavefront entry;
  optics::ZernikeCoefficients fit{};
  TermRemoval removal;
};

TEST_F(DisplayedWavefront, OffShowsTheResidualUnfiltered) {
  const LowPassSetting off = ParseLowPassText("off", false);
  const WavefrontGrid r = ComputeDisplayedWavefront(entry, fit, removal, off);
  EXPECT_EQ(r, SubtractZernikesFromGrid(entry.grid, entry.outline, entry.obstruction, fit, 0, 42,
                                        removal));
  // Tilt gone, astigmatism and spherical left.
  const double u = (100 + 0.5 - 64) / 64, w = -(30 + 0.5 - 60) / 60;
  EXPECT_NEAR(r.at(100, 30),
              0.25 * optics::ZernikeTerm(4, u, w) - 0.6 * optics::ZernikeTerm(8, u, w), 1e-12);
}

TEST_F(DisplayedWavefront, TinyWidthKeepsOnlyTheMean) {
  const WavefrontGrid residual =
      SubtractZernikesFromGrid(entry.grid, entry.outline, entry.obstruction, fit, 0, 42, removal);
  const double mean = Total(residual) / (128.0 * 120.0);
  ASSERT_GT(std::abs(mean), 1e-3);
  for (const char* text : {".001", "0"}) {
    SCOPED_TRACE(text);
    const WavefrontGrid r =
        ComputeDisplayedWavefront(entry, fit, removal, ParseLowPassText(text, false));
    for (size_t i = 0; i < r.values.size(); ++i) {
      if (residual.values[i] == 0.0) {
        ASSERT_EQ(r.values[i], 0.0) << i;  // no data stays no data
      } else {
        ASSERT_NEAR(r.values[i], mean, 1e-12) << i;
      }
    }
  }
}

TEST_F(DisplayedWavefront, RemoveAverageModeClearsOnlyTheZeroFrequency) {
  const WavefrontGrid residual =
      SubtractZernikesFromGrid(entry.grid, entry.outline, entry.obstruction, fit, 0, 42, removal);
  const double mean = Total(residual) / (128.0 * 120.0);
  // The width does not matter in this mode.
  const WavefrontGrid r =
      ComputeDisplayedWavefront(entry, fit, removal, ParseLowPassText("0.05", true));
  for (size_t i = 0; i < r.values.size(); ++i) {
    const double expected = residual.values[i] == 0.0 ? 0.0 : residual.values[i] - mean;
    ASSERT_NEAR(r.values[i], expected, 1e-12) << i;
  }
}

TEST_F(DisplayedWavefront, GaussianRemovesARippleAndKeepsTheFigure) {
  const LowPassSetting gaussian = ParseLowPassText("0.1", false);
  const WavefrontGrid smooth = ComputeDisplayedWavefront(entry, fit, removal, gaussian);
  const WavefrontGrid plain =
      ComputeDisplayedWavefront(entry, fit, removal, ParseLowPassText("off", false));
  // A ripple of +-0.02 at the highest column frequency on top of the figure is filtered out.
  for (int y = 0; y < entry.grid.height; ++y) {
    for (int x = 0; x < entry.grid.width; ++x) {
      if (entry.grid.at(x, y) != 0.0) entry.grid.at(x, y) += (x % 2 ? 0.02 : -0.02);
    }
  }
  const WavefrontGrid rippled = ComputeDisplayedWavefront(entry, fit, removal, gaussian);
  double worst = 0, change = 0;
  for (size_t i = 0; i < rippled.values.size(); ++i) {
    worst = std::max(worst, std::abs(rippled.values[i] - smooth.values[i]));
    change = std::max(change, std::abs(smooth.values[i] - plain.values[i]));
  }
  EXPECT_LT(worst, 2e-3);   // a tenth of the ripple at most, leakage at the edges included
  EXPECT_GT(change, 1e-3);  // the filter does act on the figure near the edges
  // An enormous width changes nothing but rounding.
  const WavefrontGrid wide =
      ComputeDisplayedWavefront(entry, fit, removal, ParseLowPassText("1e9", false));
  const WavefrontGrid rippledPlain =
      ComputeDisplayedWavefront(entry, fit, removal, ParseLowPassText("off", false));
  for (size_t i = 0; i < wide.values.size(); ++i)
    ASSERT_NEAR(wide.values[i], rippledPlain.values[i], 1e-12) << i;
}

TEST_F(DisplayedWavefront, FilterKeepsTheMarginsTheObstructionAndHolesEmpty) {
  removal.edgeIgnoreOutside = 6;
  removal.edgeIgnoreCenter = 4;
  entry.grid.at(90, 60) = 0.0;  // a hole in the data
  const WavefrontGrid r =
      ComputeDisplayedWavefront(entry, fit, removal, ParseLowPassText("0.2", false));
  struct Case {
    int x, y;
    bool data;
  } cases[] = {
      {64, 2, false},   // inside the outline, within the outer margin
      {64, 10, true},   // clear of it
      {64, 49, false},  // 11 px from the centre: in the obstruction enlarged by 4
      {64, 46, true},   // 14 px: clear of it
      {90, 60, false},  // the hole
      {0, 0, false},    // outside the mirror
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    if (c.data) {
      EXPECT_NE(r.at(c.x, c.y), 0.0);
    } else {
      EXPECT_EQ(r.at(c.x, c.y), 0.0);
    }
  }
}

TEST(InvertWavefront, NegatesAndTwiceGivesBackTheGrid) {
  WavefrontGrid g(3, 2);
  g.values = {0.0, 1.5, -0.25, 0.0, 1e-300, 7.0};
  const WavefrontGrid original = g;
  InvertWavefront(g);
  EXPECT_EQ(g.values[1], -1.5);
  EXPECT_EQ(g.values[2], 0.25);
  EXPECT_FALSE(std::signbit(g.values[0]));  // no data stays plain 0
  EXPECT_FALSE(std::signbit(g.values[3]));
  InvertWavefront(g);
  EXPECT_EQ(g, original);
}

}  // namespace
}  // namespace qm::wavefront
