/*
 * Checks how one side peak of a Fourier spectrum is isolated and turned into a surface. The filter
 * tests run on a constant array and compare its elements with a rule restated in the test. The
 * selection tests use a hand-made 64 × 64 spectrum, where a click or an ellipse held in the
 * analysis state moves to the strongest value under it. The last test goes the whole way: render
 * fringes, compute the spectrum, centre the selector, then build the surface. Spectrum buffers are
 * indexed (row, column), while the rules take (x, y).
 */
#include "fourier/sidelobe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fourier/fft_road_fixture.h"
#include "fourier/fringe_transform.h"
#include "fourier/tilt_report.h"

namespace qm::fourier {
namespace {

using image::EllipseOutline;

// Both parts are non-zero and differ, so an untouched element cannot pass for a cleared one, and a
// weight applied to only one part would show.
FftwComplexBuffer Ones(int n) {
  FftwComplexBuffer b(n, n);
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = {1.0, -2.0};
  return b;
}

// Elements of `b` that are zero where `keep` says they should be kept, or non-zero where
// it says cleared; counted over the whole array.
int Mismatches(const FftwComplexBuffer& b, const std::function<bool(int, int)>& keep) {
  int bad = 0;
  for (int y = 0; y < b.rows(); ++y)
    for (int x = 0; x < b.cols(); ++x) {
      const bool kept = b.at(y, x) != std::complex<double>(0, 0);
      // The order of the && matters: `++bad` runs for each mismatch, but only the first five are
      // reported, so a wholly wrong filter does not flood the log while the returned count stays
      // complete.
      if (kept != keep(x, y) && ++bad <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") " << (kept ? "kept" : "cleared");
    }
  return bad;
}

TEST(HalfPlaneFilter, SelectorLessThanAPixelOffTheAxisUsesTheVerticalLine) {
  const int n = 64;
  const double c = 32;
  struct Case {
    const char* name;
    double sx, sy;
    bool keepRight;
  };
  // The vertical offsets 0.7 and −0.9 both truncate toward zero to 0, which selects the vertical
  // line. Rounding down instead would turn −0.9 into −1 and give a sloped line.
  for (const Case k :
       {Case{"right, 0.7 below", 50, 32.7, true}, Case{"left, 0.9 above", 10, 31.1, false},
        Case{"right, exactly level", 45, 32, true}}) {
    SCOPED_TRACE(k.name);
    FftwComplexBuffer b = Ones(n);
    ApplyHalfPlaneFilter(b, EllipseOutline(k.sx, k.sy, 5, 5), 0);
    EXPECT_EQ(Mismatches(b,
                         [&](int x, int y) {
                           if (x == 32 && y == 32) return false;  // the zero frequency
                           // The comparison includes column 32 on either side, so the dividing
                           // line itself survives except at the zero frequency.
                           return k.keepRight ? x >= c : x <= c;
                         }),
              0);
  }
}

TEST(HalfPlaneFilter, SlopeIsTheFloatingQuotientOfTheTruncatedOffsets) {
  // dx = 3.6, dy = 2.4 truncate to 3 and 2: m = −1.5 (an integer quotient would give −1).
  const int n = 64;
  const double xc = 32, yc = 32, dx = 3.6, dy = 2.4;
  FftwComplexBuffer b = Ones(n);
  ApplyHalfPlaneFilter(b, EllipseOutline(xc + dx, yc + dy, 3, 3), 0);
  // Only the slope comes from the truncated offsets; the side is decided with the full ones. Here
  // k = 2.4 + 1.5 · 3.6 = 7.8, and a point is kept when its own value has the same sign as k or is
  // 0. At (34, 29) that value is −3 + 1.5 · 2 = 0.
  const double m = -1.5, k = dy - m * dx;
  EXPECT_EQ(Mismatches(b,
                       [&](int x, int y) {
                         if (x == 32 && y == 32) return false;
                         return ((y - yc) - m * (x - xc)) * k >= 0;
                       }),
            0);
  // (x, y) = (34, 29) lies on the line of slope −1.5, so it is kept; the line of slope −1
  // would clear it.
  EXPECT_NE(b.at(29, 34), std::complex<double>(0, 0));
}

TEST(HalfPlaneFilter, SpikeDiscClearsWithinThirtyRowsAndRadiusZeroOnlyTheCentre) {
  const int n = 128;
  const double c = 64;
  // Radii 0 and 1 must give the same result, since the distance test is strict and only the centre
  // is nearer than 1. Radius 40 is the one that reaches past the row limit.
  for (const int radius : {0, 1, 10, 40}) {
    SCOPED_TRACE(radius);
    FftwComplexBuffer b = Ones(n);
    ApplyHalfPlaneFilter(b, EllipseOutline(100, 64, 5, 5), radius);
    EXPECT_EQ(Mismatches(b,
                         [&](int x, int y) {
                           if (x < c) return false;
                           if (x == 64 && y == 64) return false;
                           const bool inDisc = std::hypot(x - c, y - c) < radius;
                           // The row range is half open: 34 to 93 for a centre of 64. With radius
                           // 40, (64, 34) is cleared but (64, 94) is kept, although both are 30
                           // away from the centre.
                           const bool inRows = y >= c - 30 && y < c + 30;
                           return !(inDisc && inRows);
                         }),
              0);
  }
}

TEST(CircleFilter, WeightsByCosineSquaredAndKeepsOnlyTheInside) {
  const int n = 64;
  struct Case {
    const char* name;
    EllipseOutline selector;
  };
  // The second ellipse spans x from −6 to 10 and y from 53 to 69, so it hangs over two edges of
  // the array and the filter has to stay within bounds.
  const Case cases[] = {
      {"inside", EllipseOutline(40, 20, 6, 4)},
      {"touching the corner", EllipseOutline(2, 61, 8, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FftwComplexBuffer b = Ones(n);
    ApplyCircleFilter(b, c.selector);
    int bad = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        std::complex<double> want(0, 0);
        if (c.selector.IsInside(x, y, 0)) {
          const double u = (x - c.selector.centreX) / c.selector.radiusX;
          const double v = (y - c.selector.centreY) / c.selector.radiusY;
          // The weight falls from 1 at the centre to 0 on the rim, measured in units of each
          // radius. For the first selector, (43, 20) gives u = 0.5 and v = 0, so w² = cos²(π/4) =
          // 0.5 and the element becomes 0.5 − 1i.
          const double w = std::cos(std::sqrt(u * u + v * v) * 1.5707963267945);
          want = std::complex<double>(1, -2) * (w * w);
        }
        if (std::abs(b.at(y, x) - want) > 1e-12) ++bad;
      }
    EXPECT_EQ(bad, 0);
  }
}

class SidelobeSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    // A spectrum with two peaks: 9 at (40, 20) and 4 at (24, 44).
    state.fftSize = 64;
    // Peak heights are squared magnitudes: |3|² = 9 and |2i|² = 4. One peak is purely real and the
    // other purely imaginary, so a search that looked at one part only would miss one of them.
    state.spectrum = FftwComplexBuffer(64, 64);
    state.spectrum.at(20, 40) = {3, 0};
    state.spectrum.at(44, 24) = {0, 2};
  }
  FftAnalysisState state;
};

TEST_F(SidelobeSelection, CenterEllipseGrowsAClickIntoACircleAndMovesToThePeak) {
  // The click lies about 5.7 pixels from the peak at (40, 20), so the starting circle has to be
  // wide enough to reach it. The click itself must follow the selector to the peak.
  state.selectorPoints = {{36, 24}};
  ASSERT_TRUE(CenterSidelobe(state));
  EXPECT_EQ(state.sidelobeSelector.radiusX, kSidelobeStartRadius);
  EXPECT_EQ(state.sidelobeSelector.centreX, 40);
  EXPECT_EQ(state.sidelobeSelector.centreY, 20);
  ASSERT_EQ(state.selectorPoints.size(), 1u);
  EXPECT_EQ(state.selectorPoints[0].x, 40);
  EXPECT_FALSE(state.sidelobeSelector.polyline.empty());

  // A small selector around the other peak finds it.
  state.sidelobeSelector = EllipseOutline(22, 42, 5, 5);
  ASSERT_TRUE(CenterSidelobe(state));
  EXPECT_EQ(state.sidelobeSelector.centreX, 24);
  EXPECT_EQ(state.sidelobeSelector.centreY, 44);
  EXPECT_EQ(state.sidelobeSelector.radiusX, 5);
}

TEST_F(SidelobeSelection, CenterEllipseTakesTheFirstOfEqualPeaks) {
  // Both peaks now have power 9 and lie inside the selector. A search that let an equal value
  // replace the current best would end on row 44.
  state.spectrum.at(44, 24) = {3, 0};
  state.spectrum.at(20, 40) = {0, 3};
  state.sidelobeSelector = EllipseOutline(32, 32, 30, 30);
  ASSERT_TRUE(CenterSidelobe(state));
  EXPECT_EQ(state.sidelobeSelector.centreY, 20);  // row 20 is scanned first
}

TEST_F(SidelobeSelection, NothingWithoutSpectrumOrSelector) {
  EXPECT_FALSE(CenterSidelobe(state)) << "no selector and no click";
  // The reverse case: a click is present but there is no spectrum. The failed call must leave the
  // selector at radius 0, because a half-made selector could make the surface step look ready.
  FftAnalysisState empty;
  empty.selectorPoints = {{3, 3}};
  EXPECT_FALSE(CenterSidelobe(empty));
  EXPECT_EQ(empty.sidelobeSelector.radiusX, 0);
  EXPECT_FALSE(CanComputeSidelobeSurface(empty));
  ProgressSink progress;
  EXPECT_FALSE(ComputeSidelobeSurface(empty, SidelobeSurfaceRequest(), progress).ok());
}

TEST_F(SidelobeSelection, SwitchingTwiceReturnsToTheStart) {
  state.sidelobeSelector = EllipseOutline(40.5, 20.25, 6, 4);
  state.selectorPoints = {{40, 20}};
  SwitchSidelobes(state);
  // Switching mirrors the centre through the middle of the spectrum: 64 − 40.5 = 23.5 and 64 −
  // 20.25 = 43.75. The radii do not change.
  EXPECT_DOUBLE_EQ(state.sidelobeSelector.centreX, 23.5);
  EXPECT_DOUBLE_EQ(state.sidelobeSelector.centreY, 43.75);
  EXPECT_TRUE(state.selectorPoints.empty());
  // Angles 0, 0.01, … up to 6.28: 629 points, the first at angle 0.
  ASSERT_EQ(state.sidelobeSelector.polyline.size(), 629u);
  // Outline points are truncated to whole pixels: 23.5 + 6 = 29.5 becomes 29 and 43.75 becomes 43.
  EXPECT_EQ(state.sidelobeSelector.polyline[0].x, 29);
  EXPECT_EQ(state.sidelobeSelector.polyline[0].y, 43);
  SwitchSidelobes(state);
  EXPECT_DOUBLE_EQ(state.sidelobeSelector.centreX, 40.5);
  EXPECT_DOUBLE_EQ(state.sidelobeSelector.centreY, 20.25);
  EXPECT_EQ(state.sidelobeSelector.radiusX, 6);
  EXPECT_TRUE(CanComputeSidelobeSurface(state));
}

TEST(SidelobeSurface, CropsTheOutlineBoxBothEndsIncludedAndNamesTheEntry) {
  testing::IgramParams s = testing::TypicalMirror(320);
  s.cx = 160.7;
  s.cy = 158.2;
  s.r = 120.4;
  s.terms[1] = 8;
  s.terms[2] = 0;
  FftAnalysisState state;
  ASSERT_EQ(ComputeSpectrum(state, testing::RenderIgram(s), image::Channel::kGreen,
                            testing::MirrorOutline(s), EllipseOutline()),
            "");
  // The tilt term divided by the radius gives fringes per pixel, and multiplying by the size gives
  // the peak's distance from the zero frequency at 160. A selector radius of 0.8 f stops short of
  // that centre, so the search cannot jump to it.
  const double f = s.terms[1] / s.r * state.fftSize;
  state.sidelobeSelector = EllipseOutline(160 + f, 160, 0.8 * f, 0.8 * f);
  ASSERT_TRUE(CenterSidelobe(state));
  SidelobeSurfaceRequest req;
  req.outline = testing::MirrorOutline(s);
  req.documentPath = "C:\\igrams\\a.b.png";
  req.mirror.obstruction = 50;
  req.mirror.diameter = 200;
  req.nullTermEnabled[0] = req.nullTermEnabled[1] = req.nullTermEnabled[2] = true;
  ProgressSink progress;
  const FftSurfaceResult r = ComputeSidelobeSurface(state, req, progress);
  ASSERT_TRUE(r.ok()) << r.message;
  // x0 = trunc(40.3) = 40, x1 = trunc(281.1) = 281: 242 columns; y0 = 37, y1 = 278.
  EXPECT_EQ(r.entry.grid.width, 242);
  EXPECT_EQ(r.entry.grid.height, 242);
  EXPECT_EQ(r.entry.name, "C:\\igrams\\a.b.png SideL");
  EXPECT_EQ(r.tiltReportLine, TiltReportLine(r.entry.name, r.fit));
  // `rfind` with position 0 is a starts-with test. The report line drops the folders, while the
  // entry name keeps the full path.
  EXPECT_EQ(r.tiltReportLine.rfind("\\a.b.png SideL ", 0), 0u) << r.tiltReportLine;
  // The fitted outline follows the data; the obstruction is a quarter of it, on its centre.
  EXPECT_NEAR(r.entry.outline.radiusX, 120.4, 1.5);
  // The ratio is 50 / 200 = 0.25, applied to the mean of the two fitted radii.
  EXPECT_NEAR(r.entry.obstruction.radiusX,
              0.25 * 0.5 * (r.entry.outline.radiusX + r.entry.outline.radiusY), 1e-9);
  EXPECT_EQ(r.entry.obstruction.centreX, r.entry.outline.centreX);
  // The spectrum is left for further tries.
  EXPECT_TRUE(state.HasSpectrum());
}

}  // namespace
}  // namespace qm::fourier
