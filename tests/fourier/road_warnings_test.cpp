// The warnings after a vortex surface: clean simulated pictures give none, the pictures the
// road cannot solve each give theirs.
#include "fourier/road_warnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ostream>
#include <random>
#include <vector>

#include "fourier/fft_road_fixture.h"
#include "fourier/fringe_transform.h"
#include "fourier/vortex.h"

namespace qm::fourier {
namespace {

using testing::IgramParams;

//! A speckle field over the whole picture: the intensity of a random-phase field smoothed
//! over grains of about `grain` pixels, scaled to 0 … 255. No mirror edge anywhere.
raster::ArgbImage Speckle(int size, int grain, uint32_t seed) {
  // One more node than the last cell needs, because the blend below reads nodes i + 1 and j + 1.
  // With size 640 and grain 6 there are 108 nodes a side; the last pixel, 639, gives u = 106.5, so
  // it reads nodes 106 and 107, the last one.
  const int cells = size / grain + 2;
  // The generator is seeded by the caller and the phases are drawn in a fixed order, so a case
  // gets the same picture on every run with the same standard library.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> phase(0, 2 * std::numbers::pi);
  std::vector<std::complex<double>> field(static_cast<std::size_t>(cells) * cells);
  for (auto& f : field)
    f = std::polar(1.0, phase(rng));
  raster::ArgbImage img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double u = static_cast<double>(x) / grain, v = static_cast<double>(y) / grain;
      const int i = static_cast<int>(u), j = static_cast<int>(v);
      const double fu = u - i, fv = v - j;
      auto at = [&](int a, int b) { return field[static_cast<std::size_t>(b) * cells + a]; };
      // The complex field is blended, not the intensity, so neighbouring nodes of opposite phase
      // cancel and leave the dark spots of speckle. Each node has magnitude 1 and the four weights
      // sum to 1, so |f| is at most 1.
      const std::complex<double> f = (1 - fu) * (1 - fv) * at(i, j) + fu * (1 - fv) * at(i + 1, j) +
                                     (1 - fu) * fv * at(i, j + 1) + fu * fv * at(i + 1, j + 1);
      // The squared magnitude lies between 0 and 1, so the grey values run from 0 to 120; a pixel
      // exactly on a node gets 120.
      const int g = std::clamp(static_cast<int>(std::lround(std::norm(f) * 120)), 0, 255);
      img.at(x, y) = raster::MakeArgb(255, g, g, g);
    }
  return img;
}

//! A 560-pixel mirror in the middle of a 640 x 640 picture, with clean figures.
RoadEvidence CleanEvidence() {
  // The baseline that every evidence case starts from. It must give no warning by itself, or each
  // case would report an extra kind. Fields not set here keep the defaults of RoadEvidence.
  RoadEvidence e;
  e.fringesAcross = 15;
  e.visibility = 0.8;
  e.unwrapErrors = 0;
  // A round figure near the area of the disc (about 246300 pixels), so the shares in the texts are
  // easy to check: 2400 errors are 1.0 %, and 21 are 0.009 %, printed as 0.0.
  e.checkedPixels = 240000;
  e.outline = image::EllipseOutline(320, 320, 280, 280);
  e.imageWidth = e.imageHeight = 640;
  return e;
}

struct EvidenceCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*change)(RoadEvidence&);
  std::vector<RoadWarningKind> kinds;  // exactly these, in this order
  const char* fragment;                // a part of the first warning's text ("": none)
};

// GoogleTest finds this by argument lookup and shows the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const EvidenceCase& c, std::ostream* os) {
  *os << c.name;
}

class RoadWarningsFromEvidence : public ::testing::TestWithParam<EvidenceCase> {};

TEST_P(RoadWarningsFromEvidence, AtTheirThresholds) {
  const EvidenceCase& c = GetParam();
  RoadEvidence e = CleanEvidence();
  c.change(e);
  const std::vector<RoadWarning> warnings = RoadWarnings(e);
  std::vector<RoadWarningKind> kinds;
  for (const RoadWarning& w : warnings)
    kinds.push_back(w.kind);
  // The whole list is compared, so an extra warning, a missing one or a changed order fails.
  EXPECT_EQ(kinds, c.kinds);
  // EXPECT_EQ does not stop the test, so an unexpectedly empty list still gets here and must not
  // be indexed.
  if (*c.fragment != 0 && !warnings.empty()) {
    EXPECT_NE(warnings[0].text.find(c.fragment), std::string::npos) << warnings[0].text;
  }
}

using K = RoadWarningKind;

// Limits are tested from both sides: 5 fringes pass and 4.94 warn, 20 errors pass and 21 warn,
// visibility 0.25 passes and 0.24 warns. For the border, a centre at 281 with radius 280 leaves 1
// pixel and warns, while 282 leaves 2 and passes; at the bottom 359 + 280 = 639 is 1 pixel short
// of 640. A changed limit in RoadWarnings needs both of its neighbours here changed.
INSTANTIATE_TEST_SUITE_P(
    Evidence, RoadWarningsFromEvidence,
    ::testing::Values(
        EvidenceCase{"clean", [](RoadEvidence&) {}, {}, ""},
        EvidenceCase{"unknown_figures",
                     [](RoadEvidence& e) {
                       // Negative figures mean unknown. They must not be taken for values under
                       // the lower limits for fringes and visibility.
                       e.fringesAcross = e.visibility = -1;
                       e.unwrapErrors = -1;
                     },
                     {},
                     ""},
        EvidenceCase{"five_fringes", [](RoadEvidence& e) { e.fringesAcross = 5; }, {}, ""},
        EvidenceCase{"under_five_fringes",
                     [](RoadEvidence& e) { e.fringesAcross = 4.94; },
                     {K::kFewFringes},
                     "about 4.9 fringes"},
        EvidenceCase{"no_seam_left", [](RoadEvidence& e) { e.seamsRemaining = 0; }, {}, ""},
        EvidenceCase{"one_seam_left",
                     [](RoadEvidence& e) { e.seamsRemaining = 1; },
                     {K::kSeamsRemaining},
                     "1 whole-fringe seam could not be closed"},
        EvidenceCase{"seams_left",
                     [](RoadEvidence& e) { e.seamsRemaining = 3; },
                     {K::kSeamsRemaining},
                     "3 whole-fringe seams could not be closed"},
        EvidenceCase{"errors_at_the_limit", [](RoadEvidence& e) { e.unwrapErrors = 20; }, {}, ""},
        EvidenceCase{"errors_over_the_limit",
                     [](RoadEvidence& e) { e.unwrapErrors = 21; },
                     {K::kUnwrapErrors},
                     "21 possible unwrap errors (0.0 % of the mirror)"},
        EvidenceCase{"limit_grows_with_the_mirror",
                     [](RoadEvidence& e) {
                       // Twice the radius, four times the area: 40 errors, double what the
                       // baseline mirror may have, must pass. checkedPixels keeps its baseline
                       // value, so the larger allowance cannot come from it.
                       e.outline = image::EllipseOutline(600, 600, 560, 560);
                       // The picture grows too, or the outline, which now reaches 1160, would
                       // cross the border and add a warning of its own.
                       e.imageWidth = e.imageHeight = 1200;
                       e.unwrapErrors = 40;
                     },
                     {},
                     ""},
        EvidenceCase{"share_of_the_mirror",
                     [](RoadEvidence& e) { e.unwrapErrors = 2400; },
                     {K::kUnwrapErrors},
                     "(1.0 % of the mirror)"},
        EvidenceCase{"faint",
                     [](RoadEvidence& e) { e.visibility = 0.24; },
                     {K::kLowVisibility},
                     "visibility 0.24"},
        EvidenceCase{"faint_enough", [](RoadEvidence& e) { e.visibility = 0.25; }, {}, ""},
        EvidenceCase{"left_edge",
                     [](RoadEvidence& e) { e.outline = image::EllipseOutline(281, 320, 280, 280); },
                     {K::kOutlineAtBorder},
                     "touches the edge"},
        EvidenceCase{"two_pixels_from_the_left_edge",
                     [](RoadEvidence& e) { e.outline = image::EllipseOutline(282, 320, 280, 280); },
                     {},
                     ""},
        EvidenceCase{"bottom_edge",
                     [](RoadEvidence& e) { e.outline = image::EllipseOutline(320, 359, 280, 280); },
                     {K::kOutlineAtBorder},
                     ""},
        EvidenceCase{"right_edge_of_a_narrow_picture",
                     [](RoadEvidence& e) { e.imageWidth = 600; },
                     {K::kOutlineAtBorder},
                     ""},
        EvidenceCase{"all_at_once",
                     [](RoadEvidence& e) {
                       e.fringesAcross = 2;
                       e.unwrapErrors = 5000;
                       e.visibility = 0.1;
                       // The mirror's lower edge is at 320 + 280 = 600, exactly on the new picture
                       // edge.
                       e.imageHeight = 600;
                     },
                     {K::kFewFringes, K::kUnwrapErrors, K::kLowVisibility, K::kOutlineAtBorder},
                     "Add tilt"}),
    [](const ::testing::TestParamInfo<EvidenceCase>& info) { return info.param.name; });

struct Road {
  std::vector<RoadWarning> warnings;
  RoadEvidence evidence;
};

// Takes a picture through the spectrum and the vortex surface, then gathers the evidence from the
// results. The order matters: ComputeSpectrum fills the state that the later steps read. Failures
// are recorded with EXPECT because the ASSERT macros need a function returning void, so the run
// goes on after one.
Road RunVortex(const raster::ArgbImage& picture, const image::EllipseOutline& outline) {
  Road road;
  FftAnalysisState state;
  EXPECT_EQ(ComputeSpectrum(state, picture, image::Channel::kGreen, outline, {}), "");
  VortexSurfaceRequest req;
  req.outline = outline;
  req.mirror.conic = 0;
  req.mirror.fringeSpacing = 1;
  req.documentPath = "igram.png";
  ProgressSink progress;
  const VortexSurfaceResult r = ComputeVortexSurface(state, req, progress);
  EXPECT_TRUE(r.ok()) << r.surface.message;
  RoadEvidence& e = road.evidence;
  e.fringesAcross = FringesAcrossFromSpectrum(state, outline);
  // Needs fringesAcross from the line before as an input, so the two cannot be swapped.
  e.visibility = FringeVisibility(picture, image::Channel::kGreen, outline, {}, e.fringesAcross);
  e.unwrapErrors = r.unwrapErrors.count;
  e.checkedPixels = UnwrapCheckedPixels(r.unwrapErrors);
  e.outline = outline;
  e.imageWidth = picture.width;
  e.imageHeight = picture.height;
  road.warnings = RoadWarnings(e);
  return road;
}

// Unlike EvidenceCase, the expected kinds need only be among the warnings given; a difficult
// picture may give others as well. An empty list is strict and allows none.
struct WarningCase {
  const char* name;
  IgramParams params;
  bool speckle;  // a speckle picture instead of fringes (params give size and outline)
  std::vector<RoadWarningKind> expected;  // the kinds that must be given; none: no warning
};

void PrintTo(const WarningCase& c, std::ostream* os) {
  *os << c.name;
}

IgramParams Clean() {
  return testing::TypicalMirror();
}

IgramParams NoisyClean() {
  IgramParams s = testing::TypicalMirror();
  s.amplitude = 100;
  s.noiseSigma = 6;
  s.unevenness = 0.3;
  s.blur = true;
  return s;
}

// By the scale used in ThreeFringes, where 1.5 gives 3 fringes, the 12 here gives 24 across the
// diameter from this term alone.
IgramParams ManyFringes() {
  IgramParams s = testing::TypicalMirror();
  s.terms[1] = 12;
  s.terms[2] = -5;
  s.noiseSigma = 4;
  return s;
}

// The typical mirror's other terms stay, so the fringes are few but not purely those of a tilt;
// TwoFringeTilt clears them all.
IgramParams ThreeFringes() {
  IgramParams s = testing::TypicalMirror();
  s.terms[1] = 1.5;  // 3 fringes of tilt across the diameter
  s.terms[2] = 0;
  return s;
}

IgramParams TwoFringeTilt() {
  IgramParams s = testing::TypicalMirror();
  s.terms = {};
  s.terms[1] = 1.0;  // a flat mirror, two fringes of tilt
  return s;
}

// With amplitude 0 there are no fringes inside the outline, only noise, so the unwrap has nothing
// consistent to follow.
IgramParams NoiseDisc() {
  IgramParams s = testing::TypicalMirror();
  s.terms = {};
  s.amplitude = 0;
  s.noiseSigma = 40;
  return s;
}

IgramParams FaintUneven() {
  IgramParams s = testing::TypicalMirror();
  s.bias = 150;
  // Written as a share of the bias, since visibility is amplitude over bias: 22.5 / 150 = 0.15,
  // well under the limit of 0.25.
  s.amplitude = 0.15 * 150;  // visibility 0.15
  s.unevenness = 2.0 / 3;    // 3 : 1 across the mirror
  s.noiseSigma = 4;
  return s;
}

// Only the left side touches: a radius of 280 puts the right edge at 560, 40 pixels inside the
// width of 600.
IgramParams AtBorder() {
  IgramParams s = testing::TypicalMirror();
  s.width = 600;
  s.cx = 280;  // the circle's left edge on the picture's left edge
  return s;
}

// Only the size, seed and outline of these parameters are used; Speckle takes the width for both
// sides, so the picture is square.
IgramParams SpeckleField() {
  IgramParams s = testing::TypicalMirror();
  s.r = 260;
  return s;
}

class RoadWarningsOnPictures : public ::testing::TestWithParam<WarningCase> {};

TEST_P(RoadWarningsOnPictures, GiveTheExpectedWarnings) {
  const WarningCase& c = GetParam();
  const raster::ArgbImage picture =
      c.speckle ? Speckle(c.params.width, 6, c.params.seed) : testing::RenderIgram(c.params);
  const Road road = RunVortex(picture, testing::MirrorOutline(c.params));
  const RoadEvidence& e = road.evidence;
  // Printed for passing cases too, to show how far each picture is from the limits. The share
  // falls back to 0 when no pixel was checked, which avoids a division by zero.
  std::printf("%-16s fringes %.2f visibility %.3f unwrap errors %d of %d (%.3f %%)\n", c.name,
              e.fringesAcross, e.visibility, e.unwrapErrors, e.checkedPixels,
              e.checkedPixels ? 100.0 * e.unwrapErrors / e.checkedPixels : 0.0);
  for (const RoadWarning& w : road.warnings)
    std::printf("  %s\n", w.text.c_str());
  if (c.expected.empty()) {
    // The streamed message is evaluated only when the check fails, that is when the list is not
    // empty, so front() is valid there.
    EXPECT_TRUE(road.warnings.empty()) << road.warnings.front().text;
  }
  for (K kind : c.expected) {
    EXPECT_TRUE(std::any_of(road.warnings.begin(), road.warnings.end(),
                            [kind](const RoadWarning& w) { return w.kind == kind; }))
        << "warning " << static_cast<int>(kind) << " missing";
  }
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RoadWarningsOnPictures,
    ::testing::Values(WarningCase{"clean", Clean(), false, {}},
                      WarningCase{"noisy_clean", NoisyClean(), false, {}},
                      WarningCase{"many_fringes", ManyFringes(), false, {}},
                      WarningCase{"three_fringes", ThreeFringes(), false, {K::kFewFringes}},
                      WarningCase{"two_fringe_tilt", TwoFringeTilt(), false, {K::kFewFringes}},
                      WarningCase{"noise_disc", NoiseDisc(), false, {K::kUnwrapErrors}},
                      WarningCase{"speckle", SpeckleField(), true, {K::kUnwrapErrors}},
                      WarningCase{"faint_uneven", FaintUneven(), false, {K::kLowVisibility}},
                      WarningCase{"at_border", AtBorder(), false, {K::kOutlineAtBorder}}),
    [](const ::testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qm::fourier
