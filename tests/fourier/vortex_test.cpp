/*
 * Checks the vortex method, which recovers a wrapped phase from a single fringe picture, and the
 * surface built from it. The first tests cover small helpers; the middle ones call the demodulator
 * on synthetic arrays and compare intermediate stages, failures and the phase with known values.
 * The surface tests share one fixture whose state passes through spectrum, demodulation, crop and
 * fit. Each surface run that gets that far uses up the prepared image, so `ComputeSpectrum` must
 * come before the next one, while the inversion latch in the state carries over between runs.
 */
#include "fourier/vortex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fourier/fft_road_fixture.h"
#include "fourier/fringe_transform.h"
#include "fourier/tilt_report.h"

namespace qm::fourier {
namespace {

using image::EllipseOutline;
using testing::IgramParams;

TEST(MirrorVisibleInFft, TheOutlineMustLieInsideTheSquare) {
  struct Case {
    const char* name;
    EllipseOutline outline;
    bool visible;
  };
  // The comparison includes the edges: 400 + 240 = 640 and 240 − 240 = 0 still count as visible,
  // and a tenth of a pixel more does not. Each side is pushed over separately, so a missing check
  // on one side is noticed.
  const Case cases[] = {
      {"touching the right and bottom edges", EllipseOutline(400, 450, 240, 190), true},
      {"touching the left and top edges", EllipseOutline(240, 190, 240, 190), true},
      {"0.1 past the right", EllipseOutline(400.1, 300, 240, 100), false},
      {"0.1 past the bottom", EllipseOutline(300, 540.1, 100, 100), false},
      {"0.1 past the left", EllipseOutline(239.9, 300, 240, 100), false},
      {"0.1 past the top", EllipseOutline(300, 99.9, 100, 100), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MirrorVisibleInFft(c.outline, 640), c.visible);
  }
}

TEST(OrientationSmoothingWidth, FromTheSliderAndTheSize) {
  // These values agree with size · slider / 200, truncated: 640 / 200 = 3.2 gives 3, and 150 / 200
  // = 0.75 gives 0. A small picture can therefore end up with a width of zero.
  EXPECT_EQ(OrientationSmoothingWidth(1, 640), 3);
  EXPECT_EQ(OrientationSmoothingWidth(100, 640), 320);
  EXPECT_EQ(OrientationSmoothingWidth(kDefaultSmoothingSlider, 640), 9);
  EXPECT_EQ(OrientationSmoothingWidth(1, 150), 0);
}

TEST(VortexDebug, CaptionsAndStages) {
  struct Case {
    VortexDebugBox box;
    const char* caption;
    const char* stage;
  };
  // The caption labels the check box, while the stage names the intermediate array. They differ in
  // places, such as "IM2" and "im2", so one cannot be used in place of the other.
  const Case cases[] = {
      {VortexDebugBox::kIm, "im", "im"},
      {VortexDebugBox::kIm2, "IM2", "im2"},
      {VortexDebugBox::kFdom, "log fdom", "fdom"},
      {VortexDebugBox::kFdom2, "log fdom2", "fdom2"},
      {VortexDebugBox::kOrient, "orient", "orient"},
      {VortexDebugBox::kFdom3, "fdom3", "fdom3"},
      {VortexDebugBox::kWrapped, "wrapped", "wrapped"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(VortexDebugCaption(c.box), c.caption);
    EXPECT_STREQ(VortexDebugStage(c.box), c.stage);
  }
}

TEST(VortexDemodulate, FrequencyIndicesForEvenAndOddSizes) {
  struct Case {
    int n;
    std::vector<double> kx;
  };
  // Indices run downward from 0 and then wrap to the positive half. For the even size the middle
  // index is +3, not −3; the odd size has no such middle entry.
  const Case cases[] = {{6, {0, -1, -2, 3, 2, 1}}, {5, {0, -1, -2, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const std::vector<double> img(c.n * c.n, 1.0);
    const std::vector<uint8_t> mask(c.n * c.n, 1);
    const VortexOutput rho = VortexDemodulate(c.n, c.n, img, mask, 0, 0, vortex_stage::kRho);
    const VortexOutput theta = VortexDemodulate(c.n, c.n, img, mask, 0, 0, vortex_stage::kTheta);
    ASSERT_TRUE(rho.ok() && theta.ok());
    for (int x = 0; x < c.n; ++x) {
      EXPECT_EQ(rho.values[x], std::fabs(c.kx[x]));  // row 0: ky = 0
      EXPECT_EQ(rho.values[static_cast<std::size_t>(x) * c.n], std::fabs(c.kx[x]));  // column 0
    }
    // The sign of the zero matters here: with an angle taken as atan2(ky, kx), a ky of −0 would
    // give −π instead of π.
    EXPECT_DOUBLE_EQ(theta.values[1], std::numbers::pi);         // kx = −1, ky = 0
    EXPECT_DOUBLE_EQ(theta.values[c.n], -std::numbers::pi / 2);  // kx = 0, ky = −1
  }
}

TEST(VortexDemodulate, RejectsBadInputsAndAnEmptyMask) {
  const int n = 16;
  const std::vector<double> img(n * n, 1.0);
  const std::vector<uint8_t> mask(n * n, 1), none(n * n, 0);
  struct Case {
    const char* name;
    int w, h;
    std::vector<double> image;
    std::vector<uint8_t> mask;
    std::string_view stage;
    std::string message;  // empty: any message
  };
  // The "im2" case asks for a stage that lies beyond the mean over the mask, so it must fail in
  // the same way as a full run. The wrong-size cases pass arrays that do not fit the given
  // dimensions and must be refused.
  const Case cases[] = {
      {"empty mask", n, n, img, none, "", kEmptyVortexMaskMessage},
      {"empty mask, debug stage after the mean", n, n, img, none, "im2", kEmptyVortexMaskMessage},
      {"not square", n, n - 1, img, mask, "", ""},
      {"image too small", n, n, std::vector<double>(n), mask, "", ""},
      {"unknown stage", n, n, img, mask, "banana", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VortexOutput out = VortexDemodulate(c.w, c.h, c.image, c.mask, 0.1, 2, c.stage);
    EXPECT_FALSE(out.ok());
    if (!c.message.empty()) {
      EXPECT_EQ(out.message, c.message);
    }
    // A failed run returns no partial values, so an empty array goes together with `ok()` being
    // false.
    EXPECT_TRUE(out.values.empty());
  }
  // The stages before the mean need no mask pixel.
  EXPECT_TRUE(VortexDemodulate(n, n, img, none, 0.1, 2, vortex_stage::kFdom).ok());
}

TEST(VortexDemodulate, WrappedPhaseOfStraightFringes) {
  // cos(2π (8 x / N + φ0)) over a disc: the wrapped phase advances by 8 cycles across, one
  // way or the other (the sign of a vortex phase is not fixed by the picture).
  const int n = 128;
  std::vector<double> img(n * n), phaseTruth(n * n);
  const std::vector<uint8_t> mask = VortexMask(EllipseOutline(64, 64, 56, 56), EllipseOutline(), n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The row term adds a slow drift of 0.01 cycle per row, so the fringes are slightly inclined
      // and the phase depends on both coordinates.
      const double ph = 2 * std::numbers::pi * (8.0 * x / n + 0.01 * y);
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      img[i] = mask[i] ? 100 * std::cos(ph) : 0;
      phaseTruth[i] = ph;
    }
  // The spike radius is passed as a fraction of half the size: a radius of 2 pixels in 128 becomes
  // 2 · 2 / 128 = 0.03125.
  const VortexOutput out = VortexDemodulate(n, n, img, mask, 2 * 2.0 / n, 9, "");
  ASSERT_TRUE(out.ok());
  int bad = 0;
  double sign = 0;
  for (int y = 20; y < 108; ++y)
    for (int x = 20; x < 108; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      // Only the inner 40 of the 56 pixel radius is judged, which leaves out the band near the
      // mask edge.
      if (!EllipseOutline(64, 64, 40, 40).IsInside(x, y, 0)) continue;
      // `remainder` folds the difference into −π to π, so a whole number of cycles between the
      // result and the truth counts as zero.
      const double d = std::remainder(out.values[i] - phaseTruth[i], 2 * std::numbers::pi);
      const double dm = std::remainder(out.values[i] + phaseTruth[i], 2 * std::numbers::pi);
      // cos(φ) equals cos(−φ), so either sign is a valid answer. The first judged pixel fixes the
      // sign for all later ones; choosing it afresh at each pixel would hide a sign flip inside
      // the disc.
      if (sign == 0) sign = std::fabs(d) < std::fabs(dm) ? 1 : -1;
      if (std::fabs(sign > 0 ? d : dm) > 0.05) ++bad;
    }
  EXPECT_EQ(bad, 0);
}

// Records every stage it is handed; wants the stages in `wanted`.
class RecordingStages final : public VortexStageSink {
 public:
  // The wanted names are kept as views, so the text behind them must outlive this object. The
  // callers here pass the stage constants.
  explicit RecordingStages(std::vector<std::string_view> wanted) : wanted_(std::move(wanted)) {}
  bool Wants(std::string_view stage) const override {
    return std::find(wanted_.begin(), wanted_.end(), stage) != wanted_.end();
  }
  // Name and values are copied, because a span does not own its data and the producer may reuse
  // the array for a later stage.
  void Take(std::string_view stage, std::span<const double> values) override {
    names.emplace_back(stage);
    arrays.emplace_back(values.begin(), values.end());
  }
  std::vector<std::string> names;
  std::vector<std::vector<double>> arrays;

 private:
  std::vector<std::string_view> wanted_;
};

// The order is the order of computation and is part of what is tested: the recorded names must
// match this list from front to back.
const std::vector<std::string_view> kAllStages = {
    vortex_stage::kRho,    vortex_stage::kTheta, vortex_stage::kIm,   vortex_stage::kFdom,
    vortex_stage::kIm2,    vortex_stage::kFdom2, vortex_stage::kD1,   vortex_stage::kD2,
    vortex_stage::kOrient, vortex_stage::kQmap,  vortex_stage::kPath, vortex_stage::kDir,
    vortex_stage::kQuad,   vortex_stage::kFdom3};

TEST(VortexDemodulate, OneRunHandsOverEveryWantedStageAsTheNamedStageGivesIt) {
  // Curved fringes over a disc with a central hole; odd N exercises the odd frequency index.
  const int n = 63;
  // The hole of radius 6 leaves a ring, so the stages that follow a path have to get round an
  // obstacle.
  const std::vector<uint8_t> mask =
      VortexMask(EllipseOutline(31.5, 31.5, 27, 27), EllipseOutline(31.5, 31.5, 6, 6), n);
  std::vector<double> img(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double u = (x - 31.5) / 27, v = (y - 31.5) / 27;
      img[static_cast<std::size_t>(y) * n + x] =
          120 + 90 * std::cos(2 * std::numbers::pi * (5 * u + 1.5 * (u * u + v * v)));
    }
  const double spike = 2 * 2.0 / n;
  const int smoothing = 4;

  RecordingStages all(kAllStages);
  const VortexOutput wrapped = VortexDemodulate(n, n, img, mask, spike, smoothing, all);
  ASSERT_TRUE(wrapped.ok()) << wrapped.message;
  // Exact equality is intended: listening to the stages must not change a single bit of the
  // result.
  EXPECT_EQ(wrapped.values, VortexDemodulate(n, n, img, mask, spike, smoothing, "").values);
  ASSERT_EQ(all.names, std::vector<std::string>(kAllStages.begin(), kAllStages.end()));
  for (std::size_t k = 0; k < kAllStages.size(); ++k) {
    SCOPED_TRACE(all.names[k]);
    // A separate run that stops at the named stage serves as the reference for the array the sink
    // received.
    const VortexOutput named = VortexDemodulate(n, n, img, mask, spike, smoothing, kAllStages[k]);
    ASSERT_TRUE(named.ok());
    EXPECT_EQ(all.arrays[k], named.values);
  }

  // A sink that wants a few stages gets those only, and the same wrapped phase.
  RecordingStages some({vortex_stage::kFdom3, vortex_stage::kOrient});
  EXPECT_EQ(VortexDemodulate(n, n, img, mask, spike, smoothing, some).values, wrapped.values);
  // The sink asked for "fdom3" first but receives "orient" first; stages arrive as they are
  // computed, not as they are wished for.
  EXPECT_EQ(some.names, (std::vector<std::string>{"orient", "fdom3"}));

  // Without a mask pixel the run ends after the stages that need none.
  RecordingStages empty(kAllStages);
  const VortexOutput failed =
      VortexDemodulate(n, n, img, std::vector<uint8_t>(n * n, 0), spike, smoothing, empty);
  EXPECT_EQ(failed.message, kEmptyVortexMaskMessage);
  // A sink can hold valid stages although the run failed, so the caller must look at the returned
  // message and not at what arrived.
  EXPECT_EQ(empty.names, (std::vector<std::string>{"rho", "theta", "im", "fdom"}));
}

// The vortex road on a 320 × 320 picture of a known mirror.
class VortexSurface : public ::testing::Test {
 protected:
  void SetUp() override { params = testing::TypicalMirror(320); }

  // Computes the spectrum afresh on each call, because a surface run consumes the prepared image.
  // `state` and `request` persist between calls, so the inversion latch set in one run affects the
  // next. `asks` is counted up and not reset.
  VortexSurfaceResult Run(double conic, int* asks, bool answer) {
    // An EXPECT is used because the ASSERT macros return without a value and cannot be used in a
    // function that returns a result.
    EXPECT_EQ(ComputeSpectrum(state, testing::RenderIgram(params), image::Channel::kGreen,
                              testing::MirrorOutline(params), EllipseOutline()),
              "");
    request.outline = testing::MirrorOutline(params);
    request.mirror.conic = conic;
    request.documentPath = "/home/me/igrams/a.b.jpg";
    // The callback keeps the pointer and stays in `request` after this function returns, so the
    // counter must live as long as the request is used.
    request.askInvert = [asks, answer](const std::string& q) {
      EXPECT_EQ(q, kInvertQuestion);
      ++*asks;
      return answer;
    };
    ProgressSink progress;
    return ComputeVortexSurface(state, request, progress);
  }

  IgramParams params;
  FftAnalysisState state;
  VortexSurfaceRequest request;
};

TEST_F(VortexSurface, NoInversionQuestionForASphere) {
  // Both signs are tried with an answer of "yes", so a question put by mistake would show up both
  // in the count and as an inverted surface.
  for (const double spherical : {0.3, -0.3}) {
    SCOPED_TRACE(spherical);
    params.terms[8] = spherical;
    int asks = 0;
    const VortexSurfaceResult r = Run(0, &asks, true);
    ASSERT_TRUE(r.ok()) << r.surface.message;
    EXPECT_EQ(asks, 0);
    EXPECT_FALSE(r.askedInversion);
    EXPECT_FALSE(r.inverted);
    EXPECT_FALSE(state.invertAlways);
  }
}

TEST_F(VortexSurface, ParabolaWithPositiveSphericalAsksAndRefits) {
  int asks = 0;
  const VortexSurfaceResult sphere = Run(0, &asks, false);
  ASSERT_TRUE(sphere.ok());
  // The sign of a vortex phase cannot be read from the picture, so the test looks at the fitted
  // sign first and flips the mirror's term if needed.
  if (sphere.surface.fit[8] < 0) {  // choose the picture whose fitted term 8 is positive
    params.terms[8] = -params.terms[8];
  }
  const VortexSurfaceResult base = Run(0, &asks, false);
  ASSERT_TRUE(base.ok());
  // The margin keeps term 8 clear of zero, so the sign comparison that follows cannot be decided
  // by noise.
  ASSERT_GT(base.surface.fit[8], 0.1);

  // "No": the values stay, the refit gives the same coefficients.
  const VortexSurfaceResult no = Run(-1, &asks, false);
  ASSERT_TRUE(no.ok());
  EXPECT_EQ(asks, 1);
  EXPECT_TRUE(no.askedInversion);
  EXPECT_FALSE(no.inverted);
  EXPECT_FALSE(state.invertAlways);
  EXPECT_EQ(no.surface.entry.grid, base.surface.entry.grid);
  EXPECT_EQ(no.surface.fit, base.surface.fit);

  // "Yes": every value changes sign, the fit with it, and the latch is set.
  const VortexSurfaceResult yes = Run(-1, &asks, true);
  ASSERT_TRUE(yes.ok());
  EXPECT_EQ(asks, 2);
  EXPECT_TRUE(yes.inverted);
  EXPECT_TRUE(state.invertAlways);
  ASSERT_EQ(yes.surface.entry.grid.values.size(), base.surface.entry.grid.values.size());
  // Every 97th value is sampled. Cells with no data pass as well, since 0 and −0 compare equal.
  for (std::size_t i = 0; i < yes.surface.entry.grid.values.size(); i += 97)
    EXPECT_EQ(yes.surface.entry.grid.values[i], -base.surface.entry.grid.values[i]);
  // The values are negated exactly, but the coefficients come from a new fit, hence the small
  // tolerance.
  for (int j = 0; j < 25; ++j)
    EXPECT_NEAR(yes.surface.fit[j], -base.surface.fit[j], 1e-9);
  EXPECT_EQ(yes.surface.tiltReportLine, TiltReportLine(yes.surface.entry.name, yes.surface.fit));

  // With the latch set, later analyses invert without asking.
  const VortexSurfaceResult again = Run(-1, &asks, false);
  EXPECT_EQ(asks, 2);
  EXPECT_FALSE(again.askedInversion);
  EXPECT_TRUE(again.inverted);

  // A conic of the fit's sign needs nothing.
  state.invertAlways = false;
  const VortexSurfaceResult oblate = Run(0.5, &asks, true);
  EXPECT_EQ(asks, 2);
  EXPECT_FALSE(oblate.inverted);
}

TEST_F(VortexSurface, CropsTheOutlineBoxBothEndsIncluded) {
  params.cx = 161.2;
  params.cy = 158.2;
  params.r = 120.4;
  request.mirror.obstruction = 50;
  request.mirror.diameter = 200;
  request.nullTermEnabled[0] = request.nullTermEnabled[1] = request.nullTermEnabled[2] = true;
  int asks = 0;
  const VortexSurfaceResult r = Run(0, &asks, true);
  ASSERT_TRUE(r.ok()) << r.surface.message;
  const wavefront::LoadedWavefront& e = r.surface.entry;
  // x0 = ⌊40.8⌋ = 40, x1 = ⌊281.6⌋ = 281; y0 = ⌊37.8⌋ = 37, y1 = ⌊278.6⌋ = 278.
  EXPECT_EQ(e.grid.width, 242);
  EXPECT_EQ(e.grid.height, 242);
  // The centre moves by the whole-pixel corner of the crop and keeps its fraction: 161.2 − 40 =
  // 121.2 and 158.2 − 37 = 121.2.
  EXPECT_DOUBLE_EQ(e.outline.centreX, 121.2);
  EXPECT_DOUBLE_EQ(e.outline.centreY, 121.2);
  EXPECT_EQ(e.outline.radiusX, 120.4);
  // The last column of the mirror has data.
  int lastColumn = 0;
  // Column 241 is picture column 281, which lies 119.8 from the centre and so just inside the
  // radius of 120.4. The mirror covers about 24 rows there. A crop one column short, or one filled
  // only up to the last column, would fail here.
  for (int j = 0; j < e.grid.height; ++j)
    lastColumn += e.grid.at(241, j) != 0.0;
  EXPECT_GT(lastColumn, 0);
  // No picture obstruction: a quarter of the mirror's radius (50 of 200 mm), on its centre.
  EXPECT_DOUBLE_EQ(e.obstruction.radiusX, 120.4 * 0.25);
  EXPECT_DOUBLE_EQ(e.obstruction.centreX, e.outline.centreX);
  EXPECT_DOUBLE_EQ(e.obstruction.centreY, e.outline.centreY);
  EXPECT_EQ(e.name, "/home/me/igrams/a.b.jpgv");
  EXPECT_EQ(r.surface.tiltReportLine.rfind("/a.b.jpgv ", 0), 0u) << r.surface.tiltReportLine;
  // The prepared image is consumed.
  EXPECT_FALSE(state.HasPreparedImage());
  ProgressSink progress;
  // Without a new spectrum there is no prepared image, so the call reports nothing to do, which is
  // neither success nor an error with a surface.
  const VortexSurfaceResult second = ComputeVortexSurface(state, request, progress);
  EXPECT_TRUE(second.nothingToDo);
  EXPECT_FALSE(second.ok());
}

TEST_F(VortexSurface, StopsWhenTheMirrorIsNotVisibleOrHasNoPixel) {
  ASSERT_EQ(ComputeSpectrum(state, testing::RenderIgram(params), image::Channel::kGreen,
                            testing::MirrorOutline(params), EllipseOutline()),
            "");
  ProgressSink progress;
  // The horizontal radius reaches from −0.1 to 320.1, just outside the 320 pixel square. This
  // check comes before the image is used up, which is why the next call can run on the same state.
  request.outline = EllipseOutline(160, 160, 160.1, 100);
  VortexSurfaceResult r = ComputeVortexSurface(state, request, progress);
  EXPECT_EQ(r.surface.message, kMirrorNotVisibleMessage);
  EXPECT_FALSE(r.nothingToDo);
  EXPECT_TRUE(state.HasPreparedImage()) << "nothing changes";

  request.outline = testing::MirrorOutline(params);
  // The obstruction is large enough to leave no mirror pixel in the mask, so the run stops where
  // the mean is needed.
  request.obstruction = EllipseOutline(160, 160, 150, 150);
  r = ComputeVortexSurface(state, request, progress);
  EXPECT_EQ(r.surface.message, kEmptyVortexMaskMessage);
}

TEST_F(VortexSurface, IgnoreRegionsAndDebugStages) {
  image::ExcludedRegions regions;
  regions.shapeKind = image::ExcludedRegions::ShapeKind::Circle;
  regions.AddAreaPoint({200, 120});
  regions.AddAreaPoint({210, 120});
  ASSERT_TRUE(regions.EndCurrentArea());
  request.ignoreRegions = &regions;
  request.debugBoxes = {VortexDebugBox::kWrapped, VortexDebugBox::kOrient, VortexDebugBox::kIm};
  ASSERT_EQ(ComputeSpectrum(state, testing::RenderIgram(params), image::Channel::kGreen,
                            testing::MirrorOutline(params), EllipseOutline()),
            "");
  // Copied before the run, because the state no longer holds the image afterwards.
  const std::vector<double> prepared = state.preparedImage;
  request.outline = testing::MirrorOutline(params);
  ProgressSink progress;
  const VortexSurfaceResult r = ComputeVortexSurface(state, request, progress);
  ASSERT_TRUE(r.ok()) << r.surface.message;
  // Picture coordinates become grid coordinates by subtracting the corner of the crop, rounded
  // down as in the crop itself.
  const int x0 = static_cast<int>(std::floor(params.cx - params.r));
  const int y0 = static_cast<int>(std::floor(params.cy - params.r));
  // Excluded pixels are stored as 0. The third point lies 20 columns to the left of the first,
  // outside the region, and must keep its value.
  EXPECT_EQ(r.surface.entry.grid.at(200 - x0, 120 - y0), 0.0);
  EXPECT_EQ(r.surface.entry.grid.at(205 - x0, 122 - y0), 0.0);
  EXPECT_NE(r.surface.entry.grid.at(180 - x0, 120 - y0), 0.0);

  // One output per box, in the group's order, titled by stage, with the real arrays.
  ASSERT_EQ(r.debug.size(), 3u);
  EXPECT_EQ(r.debug[0].title, "im");
  EXPECT_EQ(r.debug[1].title, "orient");
  EXPECT_EQ(r.debug[2].title, "wrapped");
  EXPECT_EQ(r.debug[0].values, prepared);
  EXPECT_EQ(r.debug[0].image.width, 320);
  for (const double o : r.debug[1].values) {
    // ASSERT ends the test at the first value out of range, which avoids thousands of messages
    // from one faulty array.
    ASSERT_LE(o, std::numbers::pi);
    ASSERT_GE(o, -std::numbers::pi);
  }
}

TEST_F(VortexSurface, EveryDebugBoxShowsItsStageOfTheSameRun) {
  request.debugBoxes = {VortexDebugBox::kWrapped, VortexDebugBox::kFdom3, VortexDebugBox::kOrient,
                        VortexDebugBox::kFdom2,   VortexDebugBox::kFdom,  VortexDebugBox::kIm2,
                        VortexDebugBox::kIm};
  ASSERT_EQ(ComputeSpectrum(state, testing::RenderIgram(params), image::Channel::kGreen,
                            testing::MirrorOutline(params), EllipseOutline()),
            "");
  const int n = state.fftSize;
  const std::vector<double> prepared = state.preparedImage;
  const std::vector<uint8_t> mask = VortexMask(testing::MirrorOutline(params), EllipseOutline(), n);
  // Mask, spike fraction and smoothing width are derived here in the way the surface run derives
  // them. If that derivation changes, these lines have to follow, or the exact comparisons below
  // will fail.
  const double spike = state.spikeMaskRadius * 2.0 / n;
  const int smoothing = OrientationSmoothingWidth(request.smoothingSlider, n);
  request.outline = testing::MirrorOutline(params);
  ProgressSink progress;
  const VortexSurfaceResult r = ComputeVortexSurface(state, request, progress);
  ASSERT_TRUE(r.ok()) << r.surface.message;

  // In the group's order, whatever the order of the checked boxes.
  const VortexDebugBox group[] = {VortexDebugBox::kIm,     VortexDebugBox::kIm2,
                                  VortexDebugBox::kFdom,   VortexDebugBox::kFdom2,
                                  VortexDebugBox::kOrient, VortexDebugBox::kFdom3,
                                  VortexDebugBox::kWrapped};
  ASSERT_EQ(r.debug.size(), std::size(group));
  for (std::size_t k = 0; k < std::size(group); ++k) {
    const std::string stage = VortexDebugStage(group[k]);
    SCOPED_TRACE(stage);
    EXPECT_EQ(r.debug[k].title, stage);
    const VortexOutput named =
        VortexDemodulate(n, n, prepared, mask, spike, smoothing, stage == "wrapped" ? "" : stage);
    ASSERT_TRUE(named.ok());
    EXPECT_EQ(r.debug[k].values, named.values);
    // The picture is compared with one made from the reference values, which ties both the array
    // and its display to the same stage.
    EXPECT_EQ(r.debug[k].image.pixels, GreyImage(named.values, n, n).pixels);
  }
}

}  // namespace
}  // namespace qm::fourier
