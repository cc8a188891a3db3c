#include "fringes/simulated_igram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "image/channel.h"

namespace qm::fringes {
namespace {

using raster::Argb;
using raster::ArgbImage;

// Pure, independent pupil mapping of the picture: pixel centres at +0.5, pupil y up.
double PupilX(int column, const SimulatedIgramLayout& l) {
  return (column + 0.5 - l.centreX) / l.radius;
}
double PupilY(int row, const SimulatedIgramLayout& l) {
  return -(row + 0.5 - l.centreY) / l.radius;
}
bool InDisk(int column, int row, const SimulatedIgramLayout& l) {
  const double u = PupilX(column, l), v = PupilY(row, l);
  return std::sqrt(u * u + v * v) <= 1;
}

class SimulatedIgramTest : public ::testing::Test {
 protected:
  SimulatedIgramTest() { in.surfaceTermEnabled.fill(true); }

  SimulatedIgram Build(int requestedWidth = 600, bool hasImage = false) const {
    return BuildSimulatedIgram(in, requestedWidth, hasImage, noOutline, noOutline);
  }
  static int Green(const ArgbImage& p, int column, int row) {
    return raster::GreenOf(p.at(column, row));
  }
  // Number of separate runs of pixels brighter than `threshold` along the centre row,
  // inside the disk.
  static int BrightRunsAlongRow(const SimulatedIgram& s, int row, int threshold) {
    int runs = 0;
    bool inRun = false;
    for (int c = 0; c < s.picture.width; ++c) {
      const bool bright = InDisk(c, row, s.layout) && Green(s.picture, c, row) > threshold;
      if (bright && !inRun) ++runs;
      inRun = bright;
    }
    return runs;
  }

  SimulatedIgramInputs in;
  image::EllipseOutline noOutline;
};

TEST_F(SimulatedIgramTest, LayoutFollowsImageAndOutline) {
  image::EllipseOutline outline(410.0, 250.0, 180.0, 170.0);
  image::EllipseOutline radiusOnly;  // radius without polyline: no outline
  radiusOnly.radiusX = 100;
  image::EllipseOutline tinyCentre(0.4, 100.0, 50.0, 50.0);
  image::EllipseOutline hugeCentre(1.0e7, 100.0, 50.0, 50.0);
  struct Case {
    const char* name;
    int requestedWidth;
    bool hasImage;
    const image::EllipseOutline* mirror;
    std::optional<SimulatedIgramLayout> expected;
  } cases[] = {
      {"default", 600, false, &noOutline, SimulatedIgramLayout{600, 300, 300, 295}},
      {"narrow image is widened to 600", 400, true, &noOutline,
       SimulatedIgramLayout{600, 300, 300, 295}},
      {"wide image", 640, true, &noOutline, SimulatedIgramLayout{640, 320, 320, 315}},
      {"odd width keeps the disk centred", 641, true, &noOutline,
       SimulatedIgramLayout{641, 320.5, 320.5, 315.5}},
      {"outline with image: its centre and x radius", 800, true, &outline,
       SimulatedIgramLayout{800, 410, 250, 180}},
      {"outline without image: N = 2 centre x", 600, false, &outline,
       SimulatedIgramLayout{820, 410, 250, 180}},
      {"radius without polyline is no outline", 600, false, &radiusOnly,
       SimulatedIgramLayout{600, 300, 300, 295}},
      {"outline at the left edge without image", 600, false, &tinyCentre, std::nullopt},
      {"outline far away without image", 600, false, &hugeCentre, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseSimulatedIgramLayout(c.requestedWidth, c.hasImage, *c.mirror), c.expected);
  }
}

TEST_F(SimulatedIgramTest, DefaultIsSixHundredSquareWithCircleOutline) {
  const SimulatedIgram s = Build();
  ASSERT_EQ(s.picture.width, 600);
  ASSERT_EQ(s.picture.height, 600);
  EXPECT_EQ(s.mirror.centreX, 300);
  EXPECT_EQ(s.mirror.centreY, 300);
  EXPECT_EQ(s.mirror.radiusX, 295);
  EXPECT_EQ(s.mirror.radiusY, 295);
  EXPECT_TRUE(s.mirror.markerPoints.empty());
  image::EllipseOutline expected(300, 300, 295, 295);
  expected.BuildDensePolyline();
  EXPECT_EQ(s.mirror.polyline, expected.polyline);

  // All coefficients 0: the mirror is uniformly black, the surround grey, all opaque.
  int inside = 0;
  for (int r = 0; r < 600; ++r) {
    for (int c = 0; c < 600; ++c) {
      const Argb p = s.picture.at(c, r);
      if (InDisk(c, r, s.layout)) {
        ++inside;
        ASSERT_EQ(p, raster::MakeArgb(255, 0, 0, 0)) << c << "," << r;
      } else {
        ASSERT_EQ(p, kSimulatedIgramSurround) << c << "," << r;
      }
    }
  }
  EXPECT_NEAR(inside, std::numbers::pi * 295 * 295, 2 * std::numbers::pi * 295);
  // The disk is symmetric about the picture centre: the edge pixels of the centre row.
  EXPECT_NE(s.picture.at(5, 300), kSimulatedIgramSurround);
  EXPECT_NE(s.picture.at(594, 300), kSimulatedIgramSurround);
  EXPECT_EQ(s.picture.at(4, 300), kSimulatedIgramSurround);
  EXPECT_EQ(s.picture.at(595, 300), kSimulatedIgramSurround);
}

TEST_F(SimulatedIgramTest, TiltGivesStraightEquallySpacedFringes) {
  struct Case {
    const char* name;
    int term;
    double coefficient;
    bool doublePass;
    int brightFringes;
  } cases[] = {
      {"x tilt 5 waves", 1, 5.0, false, 10},
      {"x tilt 3.5 waves: half fringes at both edges", 1, 3.5, false, 8},
      {"y tilt 4 waves", 2, 4.0, false, 8},
      {"x tilt 5 waves double pass", 1, 5.0, true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    in.live = {};
    in.live[c.term] = c.coefficient;
    in.mirror.doublePass = c.doublePass;
    in.mirror.Recompute();
    const SimulatedIgram s = Build();
    const bool vertical = c.term == 1;  // x tilt: vertical fringes
    // Straight: the level does not change along the fringes.
    for (int a = 0; a < 600; ++a) {
      for (int b = 100; b < 500; b += 50) {
        const int col = vertical ? a : b, row = vertical ? b : a;
        const int refCol = vertical ? a : 300, refRow = vertical ? 300 : a;
        if (!InDisk(col, row, s.layout) || !InDisk(refCol, refRow, s.layout)) continue;
        ASSERT_NEAR(Green(s.picture, col, row), Green(s.picture, refCol, refRow), 1)
            << col << "," << row;
      }
    }
    // Count: bright where k W is half-integral, W running from -|c| to |c| across the disk.
    int runs = 0;
    if (vertical) {
      runs = BrightRunsAlongRow(s, 300, 200);
    } else {
      bool inRun = false;
      for (int r = 0; r < 600; ++r) {
        const bool bright = InDisk(300, r, s.layout) && Green(s.picture, 300, r) > 200;
        if (bright && !inRun) ++runs;
        inRun = bright;
      }
    }
    EXPECT_EQ(runs, c.brightFringes);
    // Equal spacing: dark fringe centres where k c u is a whole number, r / (k c) apart.
    const int k = c.doublePass ? 2 : 1;
    const double period = 295.0 / (k * c.coefficient);
    for (int n = -3; n <= 3; ++n) {
      const double darkAt = 300 + n * period;         // image coordinate of W = n / k
      const double brightAt = darkAt + 0.5 * period;  // half a fringe further
      const int dark = static_cast<int>(std::floor(darkAt));
      const int bright = static_cast<int>(std::floor(brightAt));
      if (std::abs(brightAt - 300) > 290) continue;
      const int darkLevel = vertical ? Green(s.picture, dark, 300) : Green(s.picture, 300, dark);
      const int brightLevel =
          vertical ? Green(s.picture, bright, 300) : Green(s.picture, 300, bright);
      EXPECT_LE(darkLevel, 10) << n;
      EXPECT_GE(brightLevel, 244) << n;
    }
  }
}

TEST_F(SimulatedIgramTest, PupilIsYUpXRightWithPixelCentres) {
  // A quarter-wave piston makes the level odd in the rest of the wavefront:
  // level = 127 (1 + sin(2 pi W')), so the sign of a small tilt shows.
  in.live[0] = 0.25;
  in.live[1] = 0.15;   // x tilt
  in.live[2] = -0.05;  // y tilt
  const SimulatedIgram s = Build();
  const SimulatedIgramLayout& l = s.layout;
  for (int r = 20; r < 580; r += 37) {
    for (int c = 20; c < 580; c += 41) {
      if (!InDisk(c, r, l)) continue;
      const double w = 0.15 * PupilX(c, l) - 0.05 * PupilY(r, l);
      const double expected = 127.0 * (1.0 + std::sin(2 * std::numbers::pi * w));
      ASSERT_NEAR(Green(s.picture, c, r), expected, 1.0) << c << "," << r;
    }
  }
  // Right is brighter than left, bottom (pupil y down) brighter than top.
  EXPECT_GT(Green(s.picture, 550, 300), Green(s.picture, 50, 300));
  EXPECT_GT(Green(s.picture, 300, 550), Green(s.picture, 300, 50));

  // Pixel centres at +0.5: a pure tilt is exactly antisymmetric about the picture centre,
  // so mirrored pixels show the same level.
  in.live = {};
  in.live[1] = 2.3;
  in.live[2] = 1.7;
  const SimulatedIgram t = Build();
  for (int r = 0; r < 600; r += 7) {
    for (int c = 0; c < 600; c += 3) {
      ASSERT_NEAR(Green(t.picture, c, r), Green(t.picture, 599 - c, 599 - r), 1) << c << "," << r;
    }
  }
}

TEST_F(SimulatedIgramTest, DefocusGivesConcentricRings) {
  in.live[3] = 3.0;
  const SimulatedIgram s = Build();
  // Levels depend on the radius only: the picture is symmetric under transposition and
  // under mirroring about the centre.
  for (int r = 0; r < 600; r += 5) {
    for (int c = 0; c < 600; c += 5) {
      ASSERT_NEAR(Green(s.picture, c, r), Green(s.picture, r, c), 1) << c << "," << r;
      ASSERT_NEAR(Green(s.picture, c, r), Green(s.picture, 599 - c, r), 1) << c << "," << r;
    }
  }
  // W = 3 (2 rho^2 - 1) runs from -3 to 3: six bright rings, each cut twice by the row.
  EXPECT_EQ(BrightRunsAlongRow(s, 299, 200), 12);
}

TEST_F(SimulatedIgramTest, NullSwitchAppliesTheArtificialNull) {
  // A perfect paraboloid at its centre of curvature: term 8 equals the artificial null.
  const double nullZ8 = in.mirror.conic * in.mirror.nullPerConic;
  ASSERT_LT(nullZ8, -0.5);
  in.live[8] = nullZ8;
  in.live[1] = 0.0;

  struct Case {
    const char* name;
    bool nullSpherical;
    bool configuredNull;  // the Mirror Info setting, which the simulation does not read
    bool black;
  } cases[] = {
      {"null on", true, true, true},
      {"null on, configuration off", true, false, true},
      {"null off", false, true, false},
      {"null off, configuration off", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    in.nullSpherical = c.nullSpherical;
    in.mirror.artificialNull = c.configuredNull;
    const SimulatedIgram s = Build();
    int lit = 0;
    for (int r = 0; r < 600; ++r)
      for (int col = 0; col < 600; ++col)
        if (InDisk(col, r, s.layout) && Green(s.picture, col, r) > 0) ++lit;
    if (c.black) {
      EXPECT_EQ(lit, 0);
    } else {
      EXPECT_GT(lit, 50000);
    }
  }

  // The null changes the picture by exactly K S on term 8: nulled picture of c8 ==
  // un-nulled picture of c8 - K S.
  in.live[8] = 0.3;
  in.live[1] = 1.2;
  in.nullSpherical = true;
  const SimulatedIgram nulled = Build();
  in.nullSpherical = false;
  in.live[8] = 0.3 - nullZ8;
  const SimulatedIgram shifted = Build();
  for (std::size_t i = 0; i < nulled.picture.pixels.size(); ++i)
    ASSERT_NEAR(raster::GreenOf(nulled.picture.pixels[i]),
                raster::GreenOf(shifted.picture.pixels[i]), 1)
        << i;
  // A disabled term 8 brings no null either.
  in.live = {};
  in.surfaceTermEnabled[8] = false;
  in.nullSpherical = true;
  const SimulatedIgram disabled = Build();
  for (Argb p : disabled.picture.pixels)
    ASSERT_TRUE(p == kSimulatedIgramSurround || p == raster::MakeArgb(255, 0, 0, 0));
}

TEST_F(SimulatedIgramTest, DoublePassDoublesTheFringesWhateverTheTraceMode) {
  in.live[3] = 0.8;
  in.live[6] = -0.4;
  in.live[4] = 0.3;
  const SimulatedIgram single = Build();
  ASSERT_FALSE(single.picture.empty());

  in.mirror.doublePass = true;
  in.mirror.Recompute();
  const SimulatedIgram twice = Build();
  // Light and dark tracing halves the traced spacing but not the light's path.
  in.mirror.traceMode = optics::kLightAndDarkTraced;
  in.mirror.Recompute();
  ASSERT_EQ(in.mirror.fringeSpacing, 0.25);
  const SimulatedIgram traced = Build();
  EXPECT_EQ(traced.picture, twice.picture);

  // Double pass shows what single pass shows for twice the wavefront.
  in.mirror.doublePass = false;
  in.mirror.traceMode = optics::kOneColourTraced;
  in.mirror.Recompute();
  in.live[3] *= 2;
  in.live[6] *= 2;
  in.live[4] *= 2;
  const SimulatedIgram doubled = Build();
  for (std::size_t i = 0; i < twice.picture.pixels.size(); ++i)
    ASSERT_NEAR(raster::GreenOf(twice.picture.pixels[i]),
                raster::GreenOf(doubled.picture.pixels[i]), 1)
        << i;
  EXPECT_NE(twice.picture, single.picture);
}

TEST_F(SimulatedIgramTest, MatchesPointwiseSurfaceEvaluation) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> coefficient(-1.5, 1.5);
  for (double& c : in.live)
    c = coefficient(rng);
  in.live[1] = 6.0;  // a realistic carrier
  in.live[2] = -4.0;
  in.surfaceTermEnabled[5] = false;
  in.bath.removeFromAnalysis = true;
  in.bath.astigWaves = 0.7;
  in.nullSpherical = true;
  in.mirror.doublePass = true;
  in.mirror.Recompute();
  in.pattern = CalibrationPattern{0.4, CalibrationPatternKind::kStar};

  // The reference evaluates each term directly, with the flags, the Bath correction and
  // the null applied by hand.
  const double nullZ8 = in.mirror.conic * in.mirror.nullPerConic;
  auto reference = [&](double x, double y) {
    double w = 0;
    for (int j = 0; j < optics::kZernikeTermCount; ++j) {
      if (!in.surfaceTermEnabled[j]) continue;
      double c = in.live[j];
      if (j == 4) c -= 0.7;
      if (j == 8) c -= nullZ8;
      w += c * optics::ZernikeTerm(j, x, y);
    }
    return w + 0.2 * std::cos(10 * std::atan2(y, x));
  };

  const SimulatedIgram s = BuildSimulatedIgram(in, 640, true, noOutline, noOutline);
  ASSERT_EQ(s.picture.width, 640);
  long inside = 0, equal = 0;
  for (int r = 0; r < 640; ++r) {
    for (int c = 0; c < 640; ++c) {
      if (!InDisk(c, r, s.layout)) continue;
      ++inside;
      const double w = reference(PupilX(c, s.layout), PupilY(r, s.layout));
      const int expected =
          static_cast<int>(127.0 * (1.0 - std::cos(2.0 * std::numbers::pi * 2.0 * w)));
      const int got = Green(s.picture, c, r);
      ASSERT_NEAR(got, expected, 1) << c << "," << r;
      if (got == expected) ++equal;
    }
  }
  EXPECT_GT(equal, inside * 999 / 1000);
}

TEST_F(SimulatedIgramTest, LevelOfWavefrontHeight) {
  struct Case {
    double waves;
    int passFactor;
    int level;
  } cases[] = {
      {0.0, 1, 0},         {0.5, 1, 254},  {-0.5, 1, 254}, {1.0, 1, 0},      {0.25, 2, 254},
      {1e6 + 0.5, 1, 254}, {0.125, 1, 37}, {NAN, 1, 0},    {INFINITY, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waves);
    EXPECT_EQ(SimulatedIgramLevel(c.waves, c.passFactor), c.level);
  }
  // A quarter wave sits on the 127 boundary, where rounding may take either side.
  EXPECT_NEAR(SimulatedIgramLevel(0.25, 1), 127, 1);
}

TEST_F(SimulatedIgramTest, StarPatternHasTenSpokes) {
  // A quarter-wave piston and a half-wave PV star: W = 0.25 + 0.25 cos(10 alpha) stays in
  // [0, 0.5], where the level grows with W, so the picture shows each spoke once.
  in.live[0] = 0.25;
  in.pattern = CalibrationPattern{0.5, CalibrationPatternKind::kStar};
  const SimulatedIgram s = Build();
  const SimulatedIgramLayout& l = s.layout;
  auto levelAt = [&](double rho, double alpha) {  // alpha in the pupil (y up)
    const int c = static_cast<int>(l.centreX + rho * l.radius * std::cos(alpha));
    const int r = static_cast<int>(l.centreY - rho * l.radius * std::sin(alpha));
    return Green(s.picture, c, r);
  };
  int maxima = 0;
  const int steps = 720;
  for (int i = 0; i < steps; ++i) {
    const double a0 = 2 * std::numbers::pi * (i - 1) / steps, a1 = 2 * std::numbers::pi * i / steps,
                 a2 = 2 * std::numbers::pi * (i + 1) / steps;
    const int prev = levelAt(0.8, a0), here = levelAt(0.8, a1), next = levelAt(0.8, a2);
    if (here > prev && here >= next) ++maxima;
    // The angle alone decides: the same level at another radius (within a pixel's angle).
    ASSERT_NEAR(here, levelAt(0.5, a1), 25) << i;
  }
  EXPECT_EQ(maxima, 10);
  EXPECT_GE(levelAt(0.8, 0.0), 250);                  // a spoke on the +x axis
  EXPECT_LE(levelAt(0.8, std::numbers::pi / 10), 4);  // a trough between spokes
}

TEST_F(SimulatedIgramTest, CirclePatternHasRingsOfPeriodPiOverTen) {
  in.live[0] = 0.25;
  in.pattern = CalibrationPattern{0.5, CalibrationPatternKind::kCircles};
  const SimulatedIgram s = Build();
  // Along the centre row: bright where 20 rho is a multiple of 2 pi, dark half-way.
  for (int m = 0; m <= 3; ++m) {
    const double brightRho = m * std::numbers::pi / 10;
    const double darkRho = (m + 0.5) * std::numbers::pi / 10;
    const int bright = static_cast<int>(300 + brightRho * 295);
    EXPECT_GE(Green(s.picture, bright, 300), 245) << m;
    if (darkRho < 1) {
      const int dark = static_cast<int>(300 + darkRho * 295);
      EXPECT_LE(Green(s.picture, dark, 300), 8) << m;
    }
  }
  for (int r = 0; r < 600; r += 6)
    for (int c = 0; c < 600; c += 6)
      ASSERT_NEAR(Green(s.picture, c, r), Green(s.picture, r, c), 1);
}

TEST(CalibrationPatternTest, PeakToValleyIsTheEnteredHeight) {
  for (CalibrationPatternKind kind :
       {CalibrationPatternKind::kStar, CalibrationPatternKind::kCircles}) {
    const CalibrationPattern p{0.6, kind};
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i <= 200; ++i) {
      for (int j = 0; j <= 200; ++j) {
        const double x = -1 + i * 0.01, y = -1 + j * 0.01;
        if (x * x + y * y > 1) continue;
        lo = std::min(lo, p.HeightAt(x, y));
        hi = std::max(hi, p.HeightAt(x, y));
      }
    }
    EXPECT_NEAR(hi - lo, 0.6, 1e-3);
    EXPECT_NEAR(hi, 0.3, 1e-3);
  }
}

TEST_F(SimulatedIgramTest, ObstructionIsGreyAndOnlyGreenIsUsed) {
  in.live[1] = 2.0;
  image::EllipseOutline obstruction(300, 300, 60, 60);
  const SimulatedIgram s = BuildSimulatedIgram(in, 600, false, noOutline, obstruction);
  for (int r = 0; r < 600; r += 3) {
    for (int c = 0; c < 600; c += 3) {
      const Argb p = s.picture.at(c, r);
      if (!InDisk(c, r, s.layout) || obstruction.IsInside(c, r, 0)) {
        ASSERT_EQ(p, kSimulatedIgramSurround);
      } else {
        ASSERT_EQ(raster::AlphaOf(p), 255);
        ASSERT_EQ(raster::RedOf(p), 0);
        ASSERT_EQ(raster::BlueOf(p), 0);
        ASSERT_EQ(image::Intensity(p, image::Channel::kRed), 0);
        ASSERT_EQ(image::Intensity(p, image::Channel::kBlue), 0);
      }
    }
  }
  EXPECT_EQ(s.picture.at(300, 300), kSimulatedIgramSurround);
  EXPECT_NE(s.picture.at(300, 230), kSimulatedIgramSurround);
}

class ShowSimulatedIgramTest : public SimulatedIgramTest {};

TEST_F(ShowSimulatedIgramTest, WithoutImageInstallsPictureOutlineAndZoom) {
  image::Interferogram igram;
  image::EditedOutline mirror;
  mirror.edgePoints = {{10, 20}, {30, 40}};
  in.live[3] = 1.0;
  ASSERT_TRUE(ShowSimulatedIgram(in, igram, mirror, noOutline, 800, 450));
  ASSERT_EQ(igram.WorkingImage().width, 600);
  EXPECT_EQ(igram.SecondaryImage(), igram.WorkingImage());
  EXPECT_EQ(igram.WorkingImage(), Build().picture);
  ASSERT_EQ(igram.History().size(), 1u);
  EXPECT_EQ(igram.History().back().image, igram.WorkingImage());
  const std::string& label = igram.History().back().label;
  EXPECT_EQ(label.substr(label.size() - 9), "Simulated");
  EXPECT_EQ(mirror.outline.centreX, 300);
  EXPECT_EQ(mirror.outline.centreY, 300);
  EXPECT_EQ(mirror.outline.radiusX, 295);
  EXPECT_EQ(mirror.outline.radiusY, 295);
  EXPECT_EQ(mirror.outline.polyline.size(), 1000u);
  EXPECT_EQ(mirror.edgePoints, (std::vector<image::IntPoint>{{10, 20}, {30, 40}}));
  EXPECT_DOUBLE_EQ(igram.Zoom(), 450.0 / 600.0);
}

TEST_F(ShowSimulatedIgramTest, WithImageUsesItsWidthAndTheOutlineRadius) {
  image::Interferogram igram;
  igram.InstallLoadedImage(ArgbImage(700, 500, 0xFF808080), "photo.png");
  image::EditedOutline mirror;
  mirror.outline = image::EllipseOutline(350.0, 240.0, 220.0, 200.0);
  mirror.outline.markerPoints = {{1, 1}};
  mirror.edgePoints = {{350, 20}};
  in.live[1] = 3.0;
  ASSERT_TRUE(ShowSimulatedIgram(in, igram, mirror, noOutline, 1000, 700));
  const ArgbImage& p = igram.WorkingImage();
  ASSERT_EQ(p.width, 700);
  ASSERT_EQ(p.height, 700);
  EXPECT_EQ(igram.LoadedImage().width, 700);  // the photograph stays the loaded picture
  EXPECT_EQ(igram.LoadedImage().height, 500);
  EXPECT_EQ(igram.History().size(), 2u);
  EXPECT_EQ(mirror.outline.centreX, 350);
  EXPECT_EQ(mirror.outline.centreY, 240);
  EXPECT_EQ(mirror.outline.radiusX, 220);
  EXPECT_EQ(mirror.outline.radiusY, 220);
  EXPECT_TRUE(mirror.outline.markerPoints.empty());
  EXPECT_EQ(mirror.edgePoints, (std::vector<image::IntPoint>{{350, 20}}));
  // The disk sits on the outline: edge pixels of its centre row are inside, beyond grey.
  EXPECT_NE(p.at(350 - 219, 239), kSimulatedIgramSurround);
  EXPECT_EQ(p.at(350 - 221, 239), kSimulatedIgramSurround);
  EXPECT_EQ(p.at(350, 239 + 221), kSimulatedIgramSurround);
  EXPECT_DOUBLE_EQ(igram.Zoom(), 1.0);

  // Building again from the installed outline reproduces the same picture.
  const SimulatedIgram again = BuildSimulatedIgram(in, 700, true, mirror.outline, noOutline);
  EXPECT_EQ(again.picture, p);
}

TEST_F(ShowSimulatedIgramTest, UnusableOutlineChangesNothing) {
  image::Interferogram igram;
  image::EditedOutline mirror;
  mirror.outline = image::EllipseOutline(0.3, 50.0, 40.0, 40.0);
  const image::EditedOutline before = mirror;
  EXPECT_FALSE(ShowSimulatedIgram(in, igram, mirror, noOutline, 800, 600));
  EXPECT_FALSE(igram.HasImage());
  EXPECT_FALSE(igram.HasSecondaryImage());
  EXPECT_TRUE(igram.History().empty());
  EXPECT_EQ(mirror, before);
}

}  // namespace
}  // namespace qm::fringes
