// The Fourier road through the session: a simulated interferogram is opened, the mirror is
// outlined by clicking its edge, "2.    FFT" and "3. Compute Surface" (or the manual
// sidelobe road) put a fitted wavefront into the list, with the questions and messages of
// the commands going through the prompt port.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "base/text_format.h"
#include "fourier/fringe_transform.h"
#include "fourier/sidelobe.h"
#include "fourier/tilt_report.h"
#include "fourier/vortex.h"
#include "fringes/centred_mirror_igram.h"
#include "fringes/simulated_igram.h"
#include "session_fixture.h"

namespace qm::app {
namespace {

constexpr const char* kPath = "/data/night1/mirror.png";

//! The typical mirror of radius r centred in an n x n picture; `z8` is the spherical term
//! (waves).
struct Picture {
  int n = 600;
  double r = 270;
  double z8 = 0.3;
};

raster::ArgbImage Simulate(const Picture& p) {
  const fringes::SimulatedIgram sim = fringes::testing_support::SimulateCentredMirror(
      fringes::testing_support::TypicalMirrorTerms(p.z8), p.n, p.r);
  EXPECT_EQ(sim.picture.width, p.n);
  return sim.picture;
}

class SessionFftTest : public SessionTest {
 protected:
  //! Opens the picture as the document does after decoding it.
  AnalysisSession& Open(const raster::ArgbImage& picture, const std::string& path = kPath) {
    AnalysisSession& s = Session();
    s.interferogram().OnInterferogramOpened(picture, path);
    return s;
  }
  //! Outlines the mirror by clicking eight points of its edge on the screen.
  void ClickOutline(AnalysisSession& s, double cx, double cy, double r) {
    const double zoom = s.interferogram().igram().Zoom();
    for (int k = 0; k < 8; ++k) {
      const double a = k * std::numbers::pi / 4;
      s.interferogram().LeftButtonDown((cx + r * std::cos(a)) * zoom,
                                       (cy + r * std::sin(a)) * zoom);
      s.interferogram().LeftButtonUp();
    }
  }
  //! Opens a simulated picture, outlines it and takes the green channel.
  AnalysisSession& Prepared(const Picture& p = {}) {
    AnalysisSession& s = Open(Simulate(p));
    ClickOutline(s, p.n / 2.0, p.n / 2.0, p.r);
    s.interferogram().SetChannel(image::Channel::kGreen);
    return s;
  }
};

TEST_F(SessionFftTest, ClickedOutlineFitsTheMirror) {
  AnalysisSession& s = Prepared();
  const image::EllipseOutline& o = s.interferogram().outlines().mirror.outline;
  // Clicks land on whole pixels: the fitted circle is within a pixel or two of the mirror.
  EXPECT_NEAR(o.centreX, 300, 2.0);
  EXPECT_NEAR(o.centreY, 300, 2.0);
  EXPECT_NEAR(o.radiusX, 270, 2.0);
  EXPECT_NEAR(o.radiusY, 270, 2.0);
}

TEST_F(SessionFftTest, SettingsConditionThePictureAndAsSpecifiedRunsThePlainRoad) {
  // About 20 fringes across: enough for the fringes to be continued.
  optics::ZernikeCoefficients terms = fringes::testing_support::TypicalMirrorTerms();
  terms[1] = 9;
  AnalysisSession& s =
      Open(fringes::testing_support::SimulateCentredMirror(terms, 600, 270).picture);
  ClickOutline(s, 300, 300, 270);
  EditMirror(s, [](optics::MirrorConfig& m) { m.conic = 0; });
  AnalyzeRequest request;
  request.outline = s.interferogram().outlines().mirror.outline;
  request.channel = image::Channel::kGreen;
  auto run = [&](bool asSpecified) {
    request.asSpecified = asSpecified;
    const FourierRoadResult r = s.fourier().Analyze(request);
    EXPECT_TRUE(r.ok());
    return r.fit;
  };
  // Both settings on condition the picture: the prepared image holds continued fringes.
  s.options().SetExtendFringes(true);
  s.options().SetNormaliseContrast(true);
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  EXPECT_FALSE(s.fourier().fft().preparedSupport.empty());
  const optics::ZernikeCoefficients conditioned = run(false);
  const optics::ZernikeCoefficients plain = run(true);
  // Both settings off give exactly the as-specified road.
  s.options().SetExtendFringes(false);
  s.options().SetNormaliseContrast(false);
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  EXPECT_TRUE(s.fourier().fft().preparedSupport.empty());
  const optics::ZernikeCoefficients off = run(false);
  double differs = 0;
  for (int j = 0; j < optics::kZernikeTermCount; ++j) {
    EXPECT_EQ(off[j], plain[j]) << j;
    // Piston is the unwrap's start, a whole wave either way.
    if (j > 0) differs = std::max(differs, std::fabs(conditioned[j] - plain[j]));
  }
  // The conditioned road is another computation of the same surface.
  EXPECT_GT(differs, 1e-6);
  EXPECT_LT(differs, 0.02);
  // Normalisation alone leaves no continued fringes.
  s.options().SetNormaliseContrast(true);
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  EXPECT_TRUE(s.fourier().fft().preparedSupport.empty());
}

TEST_F(SessionFftTest, VortexRoadAddsTheFittedEntry) {
  AnalysisSession& s = Prepared();
  EditMirror(s, [](optics::MirrorConfig& m) { m.conic = 0; });  // no inversion question
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  EXPECT_EQ(s.presentation().mode(), DisplayMode::FftView);
  EXPECT_EQ(s.fourier().fft().fftSize, 600);
  EXPECT_EQ(s.fourier().fft().spectrumImage.width, 600);
  EXPECT_TRUE(s.fourier().fft().HasPreparedImage());
  const size_t reportLines = s.fourier().tiltReport().size();

  ASSERT_TRUE(s.fourier().ComputeVortexSurface());
  EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
  EXPECT_TRUE(prompter.questions.empty());
  ASSERT_EQ(s.wavefronts().list().Size(), 1u);
  const wavefront::LoadedWavefront& e = *s.wavefronts().list().Current();
  EXPECT_EQ(e.name, std::string(kPath) + "v");
  EXPECT_EQ(s.wavefronts().list().Lines().back(), e.name);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
  EXPECT_EQ(s.presentation().source(), ResultSource::WavefrontList);
  EXPECT_EQ(s.presentation().currentItemName(), e.name);
  // The clicked outline reaches a pixel past the mirror on one side: a jump or two there.
  EXPECT_LE(s.fourier().unwrapErrors(), 5);
  EXPECT_EQ(s.fourier().unwrapErrorReport().count, s.fourier().unwrapErrors());
  EXPECT_EQ(s.fourier().unwrapErrorReport().errorImage.width, 600);
  EXPECT_EQ(s.fourier().unwrapErrorReport().boundaryImage.height, 600);
  EXPECT_FALSE(s.fourier().lastFftInverted());
  // The grid spans the outline's box, both ends included.
  EXPECT_NEAR(e.grid.width, 2 * 270 + 1, 2);
  EXPECT_NEAR(e.grid.height, 2 * 270 + 1, 2);
  // The figure comes back (the sign of the road is the picture's, up to the spherical's).
  const double sign = s.fourier().lastFftFit()[8] < 0 ? -1 : 1;
  EXPECT_NEAR(sign * s.fourier().lastFftFit()[8], 0.3, 0.01);
  EXPECT_NEAR(sign * s.fourier().lastFftFit()[4], 0.2, 0.01);
  EXPECT_NEAR(sign * s.fourier().lastFftFit()[9], 0.1, 0.01);
  // The tilts stay in the fit, but come off the stored map.
  EXPECT_NEAR(std::hypot(s.fourier().lastFftFit()[1], s.fourier().lastFftFit()[2]),
              std::hypot(6.0, 3.0), 0.05);
  ASSERT_NE(s.zernikes().sets().Current(), nullptr);
  EXPECT_EQ(s.zernikes().sets().Current()->name, e.name);
  EXPECT_NEAR(s.zernikes().sets().Current()->coefficients[1], 0, 0.01);
  EXPECT_NEAR(s.zernikes().sets().Current()->coefficients[8], s.fourier().lastFftFit()[8], 0.005);

  ASSERT_EQ(s.fourier().tiltReport().size(), reportLines + 1);
  EXPECT_EQ(s.fourier().tiltReport().back(),
            fourier::TiltReportLine(e.name, s.fourier().lastFftFit()));
  EXPECT_EQ(s.fourier().tiltReport().back().rfind("/mirror.pngv ", 0), 0u)
      << s.fourier().tiltReport().back();
  EXPECT_GT(s.metrics().gridRms, 0);
  EXPECT_FALSE(s.jobs().progressDialog().visible());

  // The prepared image was consumed: the button does nothing until the next "2.    FFT".
  EXPECT_FALSE(s.fourier().fft().HasPreparedImage());
  EXPECT_FALSE(s.fourier().ComputeVortexSurface());
  EXPECT_EQ(s.wavefronts().list().Size(), 1u);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SessionFftTest, WarningsOfTheSurfaceAreNoticesAndStayWithTheRoad) {
  // The typical mirror has about 15 fringes across: no warning. With its tilt cut to two
  // fringes the surface still comes, with a notice that the fringes are too few.
  struct Case {
    double tilt;  // term 1, waves; term 2 is 0
    bool warned;
  };
  for (const Case c : {Case{7.5, false}, Case{1.0, true}}) {
    SCOPED_TRACE(c.tilt);
    prompter.notices.clear();
    optics::ZernikeCoefficients terms = fringes::testing_support::TypicalMirrorTerms();
    terms[1] = c.tilt;
    terms[2] = 0;
    AnalysisSession& s =
        Open(fringes::testing_support::SimulateCentredMirror(terms, 600, 270).picture);
    ClickOutline(s, 300, 300, 270);
    s.interferogram().SetChannel(image::Channel::kGreen);
    EditMirror(s, [](optics::MirrorConfig& m) { m.conic = 0; });
    ASSERT_TRUE(s.fourier().ComputeSpectrum());
    ASSERT_TRUE(s.fourier().ComputeVortexSurface());
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
    std::vector<std::string> kept;
    for (const fourier::RoadWarning& w : s.fourier().lastWarnings())
      kept.push_back(w.text);
    EXPECT_EQ(prompter.notices, kept);
    if (c.warned) {
      ASSERT_FALSE(kept.empty());
      EXPECT_EQ(s.fourier().lastWarnings()[0].kind, fourier::RoadWarningKind::kFewFringes);
    } else {
      EXPECT_TRUE(kept.empty()) << kept.front();
    }
  }
}

TEST_F(SessionFftTest, ExcludedAreasLeaveTheMapOnlyWhenApplied) {
  // A disc of radius 40 on the mirror, away from the centre; the map's cells there are 0
  // (no data) with "Apply to Wavefront" on, and measured with it off.
  const auto validCells = [](const wavefront::WavefrontGrid& g) {
    return std::count_if(g.values.begin(), g.values.end(), [](double v) { return v != 0.0; });
  };
  long long counts[2] = {0, 0};
  for (int applied = 0; applied < 2; ++applied) {
    AnalysisSession& s = Prepared();
    EditMirror(s, [](optics::MirrorConfig& m) { m.conic = 0; });
    s.interferogram().AddExcludedRegion(image::ExcludedRegion::MakeCircle({420, 300}, 40));
    s.interferogram().SetApplyRegionsToWavefront(applied == 1);
    ASSERT_TRUE(s.fourier().ComputeSpectrum());
    ASSERT_TRUE(s.fourier().ComputeVortexSurface());
    ASSERT_EQ(s.wavefronts().list().Size(), applied + 1u);
    counts[applied] = validCells(s.wavefronts().list().Current()->grid);
  }
  // The disc holds about pi 40^2 = 5027 pixels.
  EXPECT_NEAR(static_cast<double>(counts[0] - counts[1]), 5027, 200);
}

TEST_F(SessionFftTest, DebugBoxesShowTheirStages) {
  AnalysisSession& s = Prepared();
  EditMirror(s, [](optics::MirrorConfig& m) { m.conic = 0; });
  s.fourier().SetVortexDebugShown(true);
  s.fourier().SetVortexDebugBox(fourier::VortexDebugBox::kIm, true);
  s.fourier().SetVortexDebugBox(fourier::VortexDebugBox::kWrapped, true);
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  ASSERT_TRUE(s.fourier().ComputeVortexSurface());
  ASSERT_EQ(s.fourier().debugImages().size(), 2u);
  EXPECT_EQ(s.fourier().debugImages()[0].first, "im");
  EXPECT_EQ(s.fourier().debugImages()[1].first, "wrapped");
  for (const auto& [name, picture] : s.fourier().debugImages()) {
    EXPECT_EQ(picture.width, 600) << name;
    EXPECT_EQ(picture.height, 600) << name;
  }
  // Each stage is shown in a window titled with its name.
  ASSERT_EQ(prompter.pictures.size(), 2u);
  EXPECT_EQ(prompter.pictures[0].first, "im");
  EXPECT_EQ(prompter.pictures[1].first, "wrapped");
  EXPECT_EQ(prompter.pictures[1].second.pixels, s.fourier().debugImages()[1].second.pixels);
  // Without "show vortex debug" the checked boxes run nothing.
  s.fourier().SetVortexDebugShown(false);
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  ASSERT_TRUE(s.fourier().ComputeVortexSurface());
  EXPECT_TRUE(s.fourier().debugImages().empty());
}

// The road's sign follows the picture; the conic that contradicts it is chosen from a first
// run without the check.
TEST_F(SessionFftTest, InversionQuestionAndTheInvertAlwaysLatch) {
  AnalysisSession& s = Prepared();
  EditMirror(s, [](optics::MirrorConfig& m) { m.conic = 0; });
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  ASSERT_TRUE(s.fourier().ComputeVortexSurface());
  EXPECT_TRUE(prompter.questions.empty()) << "conic 0 asks nothing";
  const double z8 = s.fourier().lastFftFit()[8];
  ASSERT_GT(std::fabs(z8), 0.2);
  EditMirror(s, [&](optics::MirrorConfig& m) { m.conic = z8 > 0 ? -1 : 1; });

  // No: the values are kept, but refitted; the latch stays clear.
  prompter.yesNo = {false};
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  ASSERT_TRUE(s.fourier().ComputeVortexSurface());
  ASSERT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.questions[0], fourier::kInvertQuestion);
  EXPECT_FALSE(s.fourier().lastFftInverted());
  EXPECT_FALSE(s.fourier().fft().invertAlways);
  EXPECT_NEAR(s.fourier().lastFftFit()[8], z8, 1e-6);

  // Yes: inverted, and from now on without asking.
  prompter.yesNo = {true};
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  ASSERT_TRUE(s.fourier().ComputeVortexSurface());
  EXPECT_EQ(prompter.questions.size(), 2u);
  EXPECT_TRUE(s.fourier().lastFftInverted());
  EXPECT_TRUE(s.fourier().fft().invertAlways);
  EXPECT_NEAR(s.fourier().lastFftFit()[8], -z8, 1e-6);
  EXPECT_NEAR(s.zernikes().sets().Current()->coefficients[8], -z8, 0.005);

  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  ASSERT_TRUE(s.fourier().ComputeVortexSurface());
  EXPECT_EQ(prompter.questions.size(), 2u);
  EXPECT_TRUE(s.fourier().lastFftInverted());
  EXPECT_NEAR(s.fourier().lastFftFit()[8], -z8, 1e-6);
  EXPECT_EQ(s.wavefronts().list().Size(), 4u);
}

TEST_F(SessionFftTest, StopsWithAMessageAndKeepsTheState) {
  AnalysisSession& s = Prepared();
  EditMirror(s, [](optics::MirrorConfig& m) { m.conic = 0; });

  // An obstruction covering the whole mirror leaves no pixel for the mean.
  s.interferogram().SetObstructionOutline(image::EllipseOutline(300, 300, 290, 290));
  EXPECT_FALSE(s.fourier().ComputeSpectrum());
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0], fourier::kNoMirrorPixelsMessage);
  EXPECT_FALSE(s.fourier().fft().HasSpectrum());
  EXPECT_NE(s.presentation().mode(), DisplayMode::FftView);

  // The outline must lie inside the N x N image: cx + rx = N passes, N + 0.1 does not.
  s.interferogram().SetObstructionOutline(image::EllipseOutline());
  s.interferogram().SetMirrorOutline(image::EllipseOutline(300, 300, 300, 300));
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  s.interferogram().SetMirrorOutline(image::EllipseOutline(300.1, 300, 300, 300));
  EXPECT_FALSE(s.fourier().ComputeVortexSurface());
  ASSERT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(prompter.messages[1], fourier::kMirrorNotVisibleMessage);
  EXPECT_TRUE(s.wavefronts().list().Empty());
  EXPECT_TRUE(s.fourier().fft().HasPreparedImage()) << "a refused run keeps the prepared image";
  const size_t lines = s.fourier().tiltReport().size();
  s.interferogram().SetMirrorOutline(image::EllipseOutline(300, 300, 300, 300));
  EXPECT_TRUE(s.fourier().ComputeVortexSurface());
  EXPECT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(s.wavefronts().list().Size(), 1u);
  EXPECT_EQ(s.fourier().tiltReport().size(), lines + 1);

  // An obstruction drawn over the whole mirror after "2.    FFT" leaves the demodulation
  // no pixel.
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  s.interferogram().SetObstructionOutline(image::EllipseOutline(300, 300, 310, 310));
  EXPECT_FALSE(s.fourier().ComputeVortexSurface());
  ASSERT_EQ(prompter.messages.size(), 3u);
  EXPECT_EQ(prompter.messages[2], fourier::kEmptyVortexMaskMessage);
  EXPECT_EQ(s.wavefronts().list().Size(), 1u);
  EXPECT_EQ(s.fourier().tiltReport().size(), lines + 1);
  EXPECT_FALSE(s.jobs().progressDialog().visible());
}

// A picture whose transform would not fit in memory is refused before anything is
// allocated; the spectrum of the previous picture stays.
TEST_F(SessionFftTest, OversizedPictureIsRefused) {
  AnalysisSession& s = Prepared();
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  raster::ArgbImage strip(FourierRoad::kMaxFftSize + 1, 40);
  strip.pixels.assign(strip.pixels.size(), raster::MakeArgb(255, 90, 90, 90));
  s.interferogram().OnInterferogramOpened(strip, "/data/strip.png");
  s.interferogram().SetMirrorOutline(image::EllipseOutline(20, 20, 15, 15));
  EXPECT_FALSE(s.fourier().ComputeSpectrum());
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0],
            CFormat(FourierRoad::kFftTooLargeFormat, FourierRoad::kMaxFftSize + 1, 40,
                    FourierRoad::kMaxFftSize, FourierRoad::kMaxFftSize));
  EXPECT_EQ(s.fourier().fft().fftSize, 600);
  EXPECT_TRUE(s.fourier().fft().HasSpectrum());
}

TEST_F(SessionFftTest, NothingToDoWithoutImageOrSpectrum) {
  AnalysisSession& s = Session();
  EXPECT_FALSE(s.fourier().ComputeSpectrum());
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0], fourier::kNoImageMessage);
  EXPECT_FALSE(s.fourier().ComputeVortexSurface());
  EXPECT_FALSE(s.fourier().ComputeSidelobeSurface());
  s.fourier().CenterSidelobe();
  s.fourier().ShowInverseFft();
  EXPECT_TRUE(s.fourier().inverseFftImage().empty());
  EXPECT_EQ(prompter.messages.size(), 1u);
  EXPECT_TRUE(s.wavefronts().list().Empty());
}

TEST_F(SessionFftTest, ChannelAdviceIsAskedForAllChannels) {
  // The simulated picture is green: only the green advice applies.
  AnalysisSession& s = Open(Simulate({}));
  ClickOutline(s, 300, 300, 270);
  ASSERT_EQ(s.interferogram().igram().CurrentChannel(), image::Channel::kAll);
  prompter.yesNo = {true};
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  ASSERT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.questions[0], fourier::kGreenChannelQuestion);
  EXPECT_EQ(s.interferogram().igram().CurrentChannel(), image::Channel::kGreen);
  // Once a single channel is chosen nothing is asked.
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  EXPECT_EQ(prompter.questions.size(), 1u);
}

TEST_F(SessionFftTest, LargeOutlineOffersTheResize) {
  struct Case {
    const char* name;
    bool answer;
    int expectedSize;
  };
  const Case cases[] = {{"declined", false, 1100}, {"resized", true, 666}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter = ScriptedPrompter();
    Restart();
    AnalysisSession& s = Prepared({1100, 520, 0.3});
    prompter.yesNo = {c.answer};
    ASSERT_TRUE(s.fourier().ComputeSpectrum());
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0], fourier::kLargeImageQuestion);
    // Resized: the 640 px mirror with its border scaled alike.
    EXPECT_NEAR(s.fourier().fft().fftSize, c.expectedSize, 4);
    if (c.answer) {
      EXPECT_NEAR(s.interferogram().outlines().mirror.outline.radiusX, 320, 1);
      EXPECT_NEAR(s.interferogram().outlines().mirror.outline.centreX,
                  s.fourier().fft().fftSize / 2.0, 2);
    }
  }
}

TEST_F(SessionFftTest, SidelobeRoadAddsSideLEntry) {
  AnalysisSession& s = Prepared();
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  // The carrier: 6 waves of x tilt and 3 of y tilt over a 270 px radius, y up.
  const int n = s.fourier().fft().fftSize;
  const double lx = n / 2.0 + 6.0 / 270 * n, ly = n / 2.0 - 3.0 / 270 * n;
  s.fourier().PlaceSidelobeSelector(lx, ly);
  ASSERT_EQ(s.fourier().fft().selectorPoints.size(), 1u);
  s.fourier().CenterSidelobe();
  EXPECT_EQ(s.fourier().fft().sidelobeSelector.radiusX, fourier::kSidelobeStartRadius);
  EXPECT_NEAR(s.fourier().fft().sidelobeSelector.centreX, lx, 2);
  EXPECT_NEAR(s.fourier().fft().sidelobeSelector.centreY, ly, 2);

  // Switching twice returns to the same lobe.
  const double cx = s.fourier().fft().sidelobeSelector.centreX,
               cy = s.fourier().fft().sidelobeSelector.centreY;
  s.fourier().SwitchSidelobes();
  EXPECT_NEAR(s.fourier().fft().sidelobeSelector.centreX, n - cx, 1e-9);
  EXPECT_NEAR(s.fourier().fft().sidelobeSelector.centreY, n - cy, 1e-9);
  s.fourier().SwitchSidelobes();
  EXPECT_NEAR(s.fourier().fft().sidelobeSelector.centreX, cx, 1e-9);
  EXPECT_NEAR(s.fourier().fft().sidelobeSelector.centreY, cy, 1e-9);

  struct Case {
    const char* name;
    fourier::SidelobeFilterMode mode;
  };
  const Case cases[] = {{"half plane", fourier::SidelobeFilterMode::kHalfPlane},
                        {"circle", fourier::SidelobeFilterMode::kCircle}};
  size_t entries = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.fourier().SetSidelobeFilterMode(c.mode);
    EXPECT_EQ(s.fourier().fft().filterMode, c.mode);
    const size_t lines = s.fourier().tiltReport().size();
    ASSERT_TRUE(s.fourier().ComputeSidelobeSurface());
    ASSERT_EQ(s.wavefronts().list().Size(), ++entries);
    const wavefront::LoadedWavefront& e = *s.wavefronts().list().Current();
    EXPECT_EQ(e.name, std::string(kPath) + fourier::kSidelobeSuffix);
    EXPECT_EQ(s.presentation().mode(), DisplayMode::Wavefront3D);
    EXPECT_EQ(s.presentation().source(), ResultSource::WavefrontList);
    ASSERT_EQ(s.fourier().tiltReport().size(), lines + 1);
    EXPECT_EQ(s.fourier().tiltReport().back(),
              fourier::TiltReportLine(e.name, s.fourier().lastFftFit()));
    EXPECT_EQ(s.fourier().tiltReport().back().rfind("/mirror.png SideL ", 0), 0u);
    const double sign = s.fourier().lastFftFit()[8] < 0 ? -1 : 1;
    EXPECT_NEAR(sign * s.fourier().lastFftFit()[8], 0.3, 0.03);
  }
  // The spectrum stays for further runs; no message was needed.
  EXPECT_TRUE(s.fourier().fft().HasSpectrum());
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SessionFftTest, FivePointsFitTheSelector) {
  AnalysisSession& s = Prepared();
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  for (int k = 0; k < 5; ++k) {
    const double a = k * 2 * std::numbers::pi / 5;
    s.fourier().PlaceSidelobeSelector(400 + 30 * std::cos(a), 200 + 30 * std::sin(a));
  }
  EXPECT_NEAR(s.fourier().fft().sidelobeSelector.centreX, 400, 2);
  EXPECT_NEAR(s.fourier().fft().sidelobeSelector.centreY, 200, 2);
  EXPECT_NEAR(s.fourier().fft().sidelobeSelector.radiusX, 30, 2);
  // Points off the spectrum are not taken.
  s.fourier().PlaceSidelobeSelector(-3, 10);
  s.fourier().PlaceSidelobeSelector(10, 600);
  EXPECT_EQ(s.fourier().fft().selectorPoints.size(), 5u);
}

// The outline tools of the sidelobe panel edit the selector and leave the mirror alone.
TEST_F(SessionFftTest, OutlineToolsEditTheSelector) {
  struct Case {
    const char* name;
    std::function<void(AnalysisSession&)> act;
    std::function<void(const fourier::FftAnalysisState&)> check;
  };
  const Case cases[] = {
      {"center and edge", [](AnalysisSession& s) { s.fourier().SidelobeCenterAndEdge(); },
       [](const fourier::FftAnalysisState& f) {
         EXPECT_EQ(f.sidelobeSelector.centreX, 400.5);
         EXPECT_EQ(f.sidelobeSelector.centreY, 200.5);
         EXPECT_EQ(f.sidelobeSelector.radiusX, 40);
         EXPECT_TRUE(f.selectorPoints.empty());
       }},
      {"edge and edge", [](AnalysisSession& s) { s.fourier().SidelobeEdgeAndEdge(); },
       [](const fourier::FftAnalysisState& f) {
         EXPECT_NEAR(f.sidelobeSelector.centreX, 420.5, 0.51);
         EXPECT_NEAR(f.sidelobeSelector.radiusX, 20, 0.51);
       }},
      {"grow",
       [](AnalysisSession& s) {
         s.fourier().SidelobeCenterAndEdge();
         s.fourier().GrowSidelobeSelector();
       },
       [](const fourier::FftAnalysisState& f) { EXPECT_GT(f.sidelobeSelector.radiusX, 40); }},
      {"shrink",
       [](AnalysisSession& s) {
         s.fourier().SidelobeCenterAndEdge();
         s.fourier().ShrinkSidelobeSelector();
       },
       [](const fourier::FftAnalysisState& f) { EXPECT_LT(f.sidelobeSelector.radiusX, 40); }},
      {"arrow key",
       [](AnalysisSession& s) {
         s.fourier().SidelobeCenterAndEdge();
         s.fourier().SidelobeMouseMove(10, 10);  // no selector point there: the selector moves
         s.fourier().MoveSidelobeSelector(image::ArrowKey::Right);
       },
       [](const fourier::FftAnalysisState& f) { EXPECT_EQ(f.sidelobeSelector.centreX, 401.5); }},
      {"arrow key on a point",
       [](AnalysisSession& s) {
         s.fourier().SidelobeMouseMove(440, 200);
         s.fourier().MoveSidelobeSelector(image::ArrowKey::Down);
       },
       [](const fourier::FftAnalysisState& f) {
         ASSERT_EQ(f.selectorPoints.size(), 2u);
         EXPECT_EQ(f.selectorPoints[1].y, 201);
       }},
      {"right click", [](AnalysisSession& s) { s.fourier().RemoveSidelobeSelectorPoint(401, 201); },
       [](const fourier::FftAnalysisState& f) {
         ASSERT_EQ(f.selectorPoints.size(), 1u);
         EXPECT_EQ(f.selectorPoints[0].x, 440);
       }},
      {"erase",
       [](AnalysisSession& s) {
         s.fourier().SidelobeCenterAndEdge();
         s.fourier().EraseSidelobeSelector();
       },
       [](const fourier::FftAnalysisState& f) {
         EXPECT_EQ(f.sidelobeSelector.radiusX, 0);
         EXPECT_TRUE(f.sidelobeSelector.polyline.empty());
       }},
  };
  AnalysisSession& s = Prepared();
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  const image::EditedOutline mirror = s.interferogram().outlines().mirror;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.fourier().ClearSidelobeSelector();
    s.fourier().PlaceSidelobeSelector(400, 200);
    s.fourier().PlaceSidelobeSelector(440, 200);
    c.act(s);
    c.check(s.fourier().fft());
    EXPECT_EQ(s.interferogram().outlines().mirror, mirror);
    EXPECT_FALSE(s.interferogram().outlines().sidelobeMode());
  }
}

TEST_F(SessionFftTest, SpikeMaskSpin) {
  AnalysisSession& s = Prepared();
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  EXPECT_EQ(s.fourier().fft().spikeMaskRadius, fourier::FftAnalysisState::kDefaultSpikeMaskRadius);
  s.fourier().StepSpikeMaskRadius(-2);  // the spin's delta is the opposite of the change
  EXPECT_EQ(s.fourier().fft().spikeMaskRadius, 12);
  s.fourier().StepSpikeMaskRadius(100);
  EXPECT_EQ(s.fourier().fft().spikeMaskRadius, 0);
  s.fourier().StepSpikeMaskRadius(-15);
  EXPECT_EQ(s.fourier().SpikeMaskText(),
            fourier::SpikeMaskText(15, s.interferogram().igram().Zoom(), 600));
}

TEST_F(SessionFftTest, InverseFftReproducesThePreparedImage) {
  AnalysisSession& s = Prepared();
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  s.fourier().ShowInverseFft();
  ASSERT_EQ(s.fourier().inverseFftImage().width, 600);
  ASSERT_EQ(s.fourier().inverseFftImage().height, 600);
  // Outside the mirror the prepared image is 0, the darkest grey of the picture.
  EXPECT_EQ(raster::GreenOf(s.fourier().inverseFftImage().at(5, 5)), 0);
  ASSERT_EQ(prompter.pictures.size(), 1u);
  EXPECT_EQ(prompter.pictures[0].first, "inverse fft");
  EXPECT_EQ(prompter.pictures[0].second.pixels, s.fourier().inverseFftImage().pixels);
}

TEST_F(SessionFftTest, SimulatedIgramWithoutImageOrOutline) {
  AnalysisSession& s = Session();
  s.fourier().ShowSimulatedIgram();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::ArtificialInterferogram);
  ASSERT_TRUE(s.interferogram().HasInterferogram());
  EXPECT_EQ(s.interferogram().igram().WorkingImage().width, 600);
  EXPECT_EQ(s.interferogram().igram().WorkingImage().height, 600);
  const image::EllipseOutline& o = s.interferogram().outlines().mirror.outline;
  EXPECT_EQ(o.centreX, 300);
  EXPECT_EQ(o.centreY, 300);
  EXPECT_EQ(o.radiusX, 295);
  EXPECT_EQ(o.radiusY, 295);
  EXPECT_FALSE(o.polyline.empty());
  EXPECT_NE(s.interferogram().igram().History().back().label.find(fringes::kSimulatedHistoryText),
            std::string::npos);
}

// "Simulated Igram" from the live coefficients, analysed back: in double pass the picture
// has twice the fringes and the road halves them again (fringe spacing 0.5).
TEST_F(SessionFftTest, SimulatedIgramAnalysesToItsCoefficients) {
  struct Case {
    const char* name;
    bool doublePass;
    double tiltX, tiltY;  // waves: 14 fringes across either way
  };
  const Case cases[] = {{"single pass", false, 6, 3.6}, {"double pass", true, 3, 1.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter = ScriptedPrompter();
    AnalysisSession& s = Restart();
    EditMirror(s, [&](optics::MirrorConfig& m) {
      m.doublePass = c.doublePass;
      m.Recompute();
    });
    ASSERT_EQ(s.mirror().fringeSpacing, c.doublePass ? 0.5 : 1.0);
    EditSurfaceTerms(s, [](optics::ZernikeTermFlags& terms) { terms.fill(true); });
    EditLive(s, [&](optics::ZernikeCoefficients& live) {
      live.fill(0);
      live[1] = c.tiltX;
      live[2] = c.tiltY;
      live[3] = 0.2;
      live[5] = 0.1;
      live[8] = -0.25;  // the sign a parabola (conic -1) expects
    });
    s.fourier().ShowSimulatedIgram();
    s.interferogram().SetChannel(image::Channel::kGreen);
    s.fourier().SetSpikeMaskRadius(3);
    prompter.yesNo = {true};
    ASSERT_TRUE(s.fourier().ComputeSpectrum());
    ASSERT_TRUE(s.fourier().ComputeVortexSurface());
    EXPECT_LE(prompter.questions.size(), 1u);
    EXPECT_EQ(s.fourier().unwrapErrors(), 0);
    EXPECT_NEAR(s.fourier().lastFftFit()[1], c.tiltX, 0.02);
    EXPECT_NEAR(s.fourier().lastFftFit()[2], c.tiltY, 0.02);
    EXPECT_NEAR(s.fourier().lastFftFit()[3], 0.2, 0.005);
    EXPECT_NEAR(s.fourier().lastFftFit()[5], 0.1, 0.005);
    EXPECT_NEAR(s.fourier().lastFftFit()[8], -0.25, 0.005);
  }
}

// The sign of the surface from the conic: a spherical term of the conic's sign is taken as
// it is, one of the other sign asks; one too small against K S to tell (a sphere tested for
// a paraboloid) asks nothing, says so, and keeps what the invert latch says.
TEST_F(SessionFftTest, SignIsLeftToTheLatchWhenTheSphericalTermIsTooSmall) {
  struct Case {
    const char* name;
    double c8PerKs;   // drawn term 8 in units of the mirror's K S
    bool latchFirst;  // an earlier inverted picture (answered Yes) set the latch
    bool asked, inverted, decided;
  } cases[] = {
      // The simulated picture demodulates to the negated surface (its fringes do not tell
      // the sign): a drawn term of the other sign than K S is fitted with the conic's sign.
      {"fitted with the conic's sign", -0.5, false, false, false, true},
      {"fitted with the other sign", 0.5, false, true, true, true},
      {"sphere", 0.0, false, false, false, false},
      {"small, fitted with the other sign", 0.15, false, false, false, false},
      {"small, fitted with the conic's sign", -0.15, false, false, false, false},
      {"sphere after an inverted picture", 0.0, true, false, true, false},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter = ScriptedPrompter();
    AnalysisSession& s = Restart();
    const double ks = s.mirror().conic * s.mirror().nullPerConic;
    ASSERT_NEAR(ks, -0.801282, 1e-6);
    EditSurfaceTerms(s, [](optics::ZernikeTermFlags& terms) { terms.fill(true); });
    const auto analyse = [&](double c8) {
      EditLive(s, [&](optics::ZernikeCoefficients& live) {
        live.fill(0);
        live[1] = 6;
        live[2] = 3.6;
        live[3] = 0.2;
        live[8] = c8;
      });
      s.fourier().ShowSimulatedIgram();
      s.interferogram().SetChannel(image::Channel::kGreen);
      s.fourier().SetSpikeMaskRadius(3);
      ASSERT_TRUE(s.fourier().ComputeSpectrum());
      ASSERT_TRUE(s.fourier().ComputeVortexSurface());
    };
    if (c.latchFirst) {
      prompter.yesNo = {true};
      analyse(0.5 * ks);
      ASSERT_TRUE(s.fourier().lastFftInverted());
    }
    prompter.questions.clear();
    prompter.messages.clear();
    prompter.yesNo = {true};
    analyse(c.c8PerKs * ks);
    const bool asked = std::find(prompter.questions.begin(), prompter.questions.end(),
                                 fourier::kInvertQuestion) != prompter.questions.end();
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(s.fourier().lastFftInverted(), c.inverted);
    EXPECT_EQ(s.fourier().lastFftSignDecided(), c.decided);
    const bool said = std::find(prompter.messages.begin(), prompter.messages.end(),
                                fourier::kSignUndecidedMessage) != prompter.messages.end();
    EXPECT_EQ(said, !c.decided);
    // The fitted term 8 is the drawn one negated, unless the surface was inverted.
    EXPECT_NEAR(s.fourier().lastFftFit()[8], (c.inverted ? 1 : -1) * c.c8PerKs * ks, 0.01);
  }
}

// Green level along the circle of radius 0.5 of the mirror, at `count` angles.
std::vector<int> GreensAround(const raster::ArgbImage& p, double cx, double cy, double r,
                              int count) {
  std::vector<int> g;
  for (int k = 0; k < count; ++k) {
    const double a = k * 2 * std::numbers::pi / count;
    g.push_back(raster::GreenOf(p.at(static_cast<int>(cx + 0.5 * r * std::cos(a)),
                                     static_cast<int>(cy + 0.5 * r * std::sin(a)))));
  }
  return g;
}

TEST_F(SessionFftTest, CalibrationIgramAddsItsPatternAndFollowsTheTerms) {
  AnalysisSession& s = Session();
  EditSurfaceTerms(s, [](optics::ZernikeTermFlags& terms) { terms.fill(true); });
  s.zernikes().SetLive({});
  s.fourier().ShowSimulatedIgram();
  const raster::ArgbImage flat = s.interferogram().igram().WorkingImage();
  for (int g : GreensAround(flat, 300, 300, 295, 40))
    EXPECT_EQ(g, 0);

  // A star of PV 1: ten maxima around the circle, the surround untouched.
  s.fourier().ShowCalibrationIgram({1.0, fringes::CalibrationPatternKind::kStar});
  EXPECT_EQ(s.presentation().mode(), DisplayMode::CalibrationInterferogram);
  EXPECT_EQ(s.presentation().activeTab(), kInterferogramTab);
  EXPECT_EQ(s.fourier().calibrationPattern().pvWaves, 1.0);
  const std::vector<int> star =
      GreensAround(s.interferogram().igram().WorkingImage(), 300, 300, 295, 40);
  EXPECT_GT(*std::max_element(star.begin(), star.end()), 50);
  EXPECT_EQ(s.interferogram().igram().WorkingImage().at(2, 2), fringes::kSimulatedIgramSurround);

  // Changed terms redraw the calibration picture with the stored pattern.
  EditLive(s, [](optics::ZernikeCoefficients& live) { live[3] = 0.5; });
  s.Post({NotifyTarget::kSession, kApplyTermsMessage, 0, 0, {}});
  s.ProcessNotifications();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::CalibrationInterferogram);
  EXPECT_NE(s.interferogram().igram().WorkingImage().pixels, flat.pixels);
  const std::vector<int> again =
      GreensAround(s.interferogram().igram().WorkingImage(), 300, 300, 295, 40);
  EXPECT_NE(again, star);
}

TEST_F(SessionFftTest, NullSphericalTogglesAndRedraws) {
  AnalysisSession& s = Session();
  EditSurfaceTerms(s, [](optics::ZernikeTermFlags& terms) { terms.fill(true); });
  s.zernikes().SetLive({});
  EditMirror(s, [](optics::MirrorConfig& m) {
    m.conic = -1;
    m.Recompute();
  });
  ASSERT_NE(s.mirror().nullPerConic, 0);
  s.fourier().ShowSimulatedIgram();
  const raster::ArgbImage plain = s.interferogram().igram().WorkingImage();
  s.fourier().ToggleSimulationNullSpherical();
  EXPECT_TRUE(s.fourier().simulationNullSpherical());
  EXPECT_EQ(s.presentation().mode(), DisplayMode::ArtificialInterferogram);
  EXPECT_NE(s.interferogram().igram().WorkingImage().pixels, plain.pixels)
      << "the null's spherical shows";
  s.fourier().ToggleSimulationNullSpherical();
  EXPECT_FALSE(s.fourier().simulationNullSpherical());
  EXPECT_EQ(s.interferogram().igram().WorkingImage().pixels, plain.pixels);
}

TEST_F(SessionFftTest, NewPictureDropsThePreparedImage) {
  AnalysisSession& s = Prepared();
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  s.interferogram().OnInterferogramOpened(Simulate({}), "/data/night1/second.png");
  EXPECT_FALSE(s.fourier().fft().HasPreparedImage());
  EXPECT_FALSE(s.fourier().ComputeVortexSurface())
      << "no surface of the old picture under the new name";
  EXPECT_TRUE(s.wavefronts().list().Empty());
}

TEST_F(SessionFftTest, AnalyzeRunsTheRoadAndSaysWhereItStopped) {
  AnalyzeRequest request;
  request.outline = image::EllipseOutline(300, 300, 270, 270);
  request.channel = image::Channel::kGreen;

  // No picture: "2.    FFT" stops with its message.
  FourierRoadResult r = Session().fourier().Analyze(request);
  EXPECT_EQ(r.stop, FourierRoadResult::Stop::kSpectrum);
  EXPECT_TRUE(r.told);
  EXPECT_EQ(prompter.messages, std::vector<std::string>{fourier::kNoImageMessage});

  // A sidelobe point off the spectrum stops after the transform, with nothing shown.
  AnalysisSession& s = Open(Simulate({}));
  EditMirror(s, [](optics::MirrorConfig& m) { m.conic = 0; });  // no inversion question
  request.sidelobe = std::pair(600.0, 10.0);
  r = s.fourier().Analyze(request);
  EXPECT_EQ(r.stop, FourierRoadResult::Stop::kSidelobeOutside);
  EXPECT_FALSE(r.told);
  EXPECT_EQ(r.fftSize, 600);
  EXPECT_TRUE(s.wavefronts().list().Empty());

  // The vortex road: the figures are those of the added entry and of the road's state.
  request.sidelobe.reset();
  r = s.fourier().Analyze(request);
  ASSERT_TRUE(r.ok());
  const wavefront::LoadedWavefront* entry = s.wavefronts().list().Current();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(s.interferogram().outlines().mirror.outline, request.outline);
  EXPECT_EQ(r.fftSize, 600);
  EXPECT_EQ(r.gridWidth, entry->grid.width);
  EXPECT_EQ(r.gridHeight, entry->grid.height);
  EXPECT_EQ(r.fit, s.fourier().lastFftFit());
  EXPECT_EQ(r.unwrapErrors, s.fourier().unwrapErrors());
  EXPECT_FALSE(r.inverted);
  const double sign = r.fit[8] < 0 ? -1 : 1;
  EXPECT_NEAR(sign * r.fit[8], 0.3, 0.01);
  EXPECT_EQ(prompter.messages.size(), 1u) << "nothing shown after the first stop";
}

}  // namespace
}  // namespace qm::app
