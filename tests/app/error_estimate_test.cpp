// The error floor of the Fourier road: the look of a photograph measured from its fringe
// model, the difference of two fitted surfaces, and the whole estimate through the session
// on clean and degraded pictures of a known mirror.
#include "app/error_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/fourier_road.h"
#include "fourier/fft_road_fixture.h"
#include "fringes/centred_mirror_igram.h"
#include "fringes/simulated_igram.h"
#include "optics/zernike_basis.h"
#include "session_fixture.h"

namespace qm::app {
namespace {

namespace ft = fourier::testing;

TEST(PhotographLookTest, MeanSwingAndNoiseOfTheFringeModel) {
  struct Case {
    const char* name;
    double bias, amplitude, noise, unevenness;
  };
  const Case cases[] = {
      {"clean, full swing", 128, 110, 0, 0},
      {"noisy", 128, 100, 8, 0},
      {"faint and dim", 90, 30, 4, 0},
      {"faint and very noisy", 128, 40, 10, 0},
      // The light falls to a third across the mirror: not noise.
      {"uneven light, noisy", 150, 100, 6, 2.0 / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ft::IgramParams p = ft::TypicalMirror();
    p.bias = c.bias;
    p.amplitude = c.amplitude;
    p.noiseSigma = c.noise;
    p.unevenness = c.unevenness;
    const raster::ArgbImage picture = ft::RenderIgram(p);
    // Light and swing at the centre of the mirror.
    const double centre = 1 - c.unevenness / 2, amplitude = c.amplitude * centre;
    const PhotographLook look =
        MeasurePhotographLook(picture, image::Channel::kGreen, ft::MirrorOutline(p),
                              image::EllipseOutline(), p.terms, 1.0, 15);
    EXPECT_NEAR(look.meanLevel, c.bias * centre, 1.0);
    // The rounding to whole grey levels adds 1/12 of a level squared.
    EXPECT_NEAR(look.noiseSigma, std::sqrt(c.noise * c.noise + 1.0 / 12), 0.1 + 0.05 * c.noise);
    // The local visibility holds the noise; the modulation has it taken out.
    EXPECT_NEAR(look.modulation, amplitude, 0.08 * amplitude);
    EXPECT_NEAR(look.visibility * look.meanLevel,
                std::sqrt(amplitude * amplitude + 2 * c.noise * c.noise), 0.08 * amplitude);
  }
}

TEST(PhotographLookTest, AWavefrontThatDoesNotMatchCountsAsNoise) {
  // The y axis of the pupil turned the wrong way (or any wavefront that is not the
  // picture's) leaves the fringes in the residual.
  ft::IgramParams p = ft::TypicalMirror();
  optics::ZernikeCoefficients flipped = p.terms;
  flipped[2] = -flipped[2];
  const PhotographLook look =
      MeasurePhotographLook(ft::RenderIgram(p), image::Channel::kGreen, ft::MirrorOutline(p),
                            image::EllipseOutline(), flipped, 1.0, 15);
  EXPECT_GT(look.noiseSigma, 50);
}

TEST(FittedSurfaceDifferenceTest, FigureTermsOnlyAndEitherSign) {
  optics::ZernikeCoefficients a{};
  a[1] = 7;
  a[3] = 0.4;
  a[5] = -0.2;
  a[8] = 0.3;
  struct Case {
    const char* name;
    optics::ZernikeCoefficients b;
    double rms, pv;
  };
  optics::ZernikeCoefficients negated{}, tilted = a, defocused = a;
  for (int j = 0; j < optics::kZernikeTermCount; ++j)
    negated[j] = -a[j];
  tilted[0] += 3;
  tilted[1] -= 2;
  tilted[2] += 1;
  defocused[3] += 0.1;  // 0.1 (2 r^2 - 1): RMS 0.1 / sqrt(3), PV 0.2
  const Case cases[] = {
      {"same", a, 0, 0},
      {"other sign", negated, 0, 0},
      {"piston and tilts", tilted, 0, 0},
      {"defocus", defocused, 0.1 / std::sqrt(3.0), 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SurfaceDifference d = FittedSurfaceDifference(a, c.b, 0);
    EXPECT_NEAR(d.rms, c.rms, 1e-3);
    EXPECT_NEAR(d.pv, c.pv, 2e-3);
  }
  // A central hole leaves out the middle of the defocus bowl: the PV of 0.1 (2 r^2 - 1)
  // over 0.5 <= r <= 1 is 0.15.
  EXPECT_NEAR(FittedSurfaceDifference(a, defocused, 0.5).pv, 0.15, 2e-3);
}

TEST(MeasuredIgramTest, DrawsTheFringesOfTheWavefrontAsTheRoadReadsThem) {
  // The picture of a wavefront drawn as a photograph looks agrees with the test fixture's
  // independent drawing of the same wavefront, pixel for pixel.
  ft::IgramParams p = ft::TypicalMirror();
  p.ry = 260;  // an elliptical outline
  p.obstruction = 0.25;
  fringes::MeasuredIgramLook look;
  look.width = p.width;
  look.height = p.height;
  look.outline = ft::MirrorOutline(p);
  look.obstruction = ft::ObstructionOutline(p);
  look.meanLevel = p.bias;
  look.modulation = p.amplitude;
  const raster::ArgbImage drawn = fringes::RenderMeasuredIgram(p.terms, 1.0, look);
  const raster::ArgbImage expected = ft::RenderIgram(p);
  ASSERT_EQ(drawn.width, expected.width);
  int differing = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i)
    if (std::abs(raster::GreenOf(drawn.pixels[i]) - raster::GreenOf(expected.pixels[i])) > 1)
      ++differing;
  EXPECT_EQ(differing, 0);
  // Double pass: one fringe per half wave.
  optics::ZernikeCoefficients half{};
  for (int j = 0; j < optics::kZernikeTermCount; ++j)
    half[j] = p.terms[j] / 2;
  EXPECT_EQ(fringes::RenderMeasuredIgram(half, 0.5, look).pixels, drawn.pixels);
}

class ErrorEstimateSessionTest : public SessionTest {
 protected:
  //! Opens `picture`, runs the vortex road on it and estimates its error.
  ErrorEstimate Estimate(const raster::ArgbImage& picture, const image::EllipseOutline& outline,
                         const image::EllipseOutline& obstruction = {}) {
    AnalysisSession& s = Session();
    s.interferogram().OnInterferogramOpened(picture, "/data/mirror.png");
    EditMirror(s, [](optics::MirrorConfig& m) { m.conic = 0; });
    // The fully conditioned road (fringes continued past the edge too), whose map has no
    // ring of edge errors for the noise to be compared against.
    s.options().SetExtendFringes(true);
    s.options().SetNormaliseContrast(true);
    AnalyzeRequest request;
    request.outline = outline;
    if (obstruction.radiusX > 0) request.obstruction = obstruction;
    request.channel = image::Channel::kGreen;
    EXPECT_TRUE(s.fourier().Analyze(request).ok());
    return s.fourier().EstimateError();
  }
  ErrorEstimate Estimate(const ft::IgramParams& p) {
    return Estimate(ft::RenderIgram(p), ft::MirrorOutline(p), ft::ObstructionOutline(p));
  }
};

TEST_F(ErrorEstimateSessionTest, NoFourierSurfaceNoEstimate) {
  AnalysisSession& s = Session();
  const ErrorEstimate none = s.fourier().EstimateError();
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, kNoFourierSurfaceMessage);
  s.fourier().ShowErrorEstimate();
  ASSERT_FALSE(prompter.messages.empty());
  EXPECT_NE(prompter.messages.back().find(kNoFourierSurfaceMessage), std::string::npos);
}

TEST_F(ErrorEstimateSessionTest, SmallOnACleanPictureLargerOnANoisyOne) {
  // The program's own simulated picture: full contrast, no noise.
  const fringes::SimulatedIgram sim = fringes::testing_support::SimulateCentredMirror(
      fringes::testing_support::TypicalMirrorTerms(), 600, 270);
  const ErrorEstimate simulated = Estimate(sim.picture, sim.mirror);
  ASSERT_TRUE(simulated.ok) << simulated.message;
  EXPECT_LT(simulated.rms, 0.01);
  // The map holds the outermost pixels, where the demodulation is least sure.
  EXPECT_LT(simulated.mapRms, 0.02);

  // A clean picture of the test fixture's mirror, then the same mirror degraded.
  ft::IgramParams clean = ft::TypicalMirror();
  const ErrorEstimate quiet = Estimate(clean);
  ASSERT_TRUE(quiet.ok) << quiet.message;
  EXPECT_LT(quiet.rms, 0.01);
  EXPECT_LT(quiet.mapRms, 0.02);
  // No noise was drawn; what the residual holds is the recovered surface's own error
  // (a few thousandths of a wave move a fringe of 100 grey levels by about 3).
  EXPECT_LT(quiet.look.noiseSigma, 4);

  struct Case {
    const char* name;
    double amplitude, noise, unevenness, obstruction;
  };
  const Case cases[] = {
      {"noise 8, visibility 0.4", 50, 8, 0, 0},
      {"noise 10, visibility 0.3, obstructed", 38, 10, 0, 0.25},
      {"noise 6, uneven light", 70, 6, 0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ft::IgramParams p = clean;
    p.amplitude = c.amplitude;
    p.noiseSigma = c.noise;
    p.unevenness = c.unevenness;
    p.obstruction = c.obstruction;
    const ErrorEstimate noisy = Estimate(p);
    ASSERT_TRUE(noisy.ok) << noisy.message;
    EXPECT_GT(noisy.mapRms, 2 * quiet.mapRms);
    EXPECT_GT(noisy.pv, quiet.pv);
  }
  // The desktop program's message gives the figures.
  Session().fourier().ShowErrorEstimate();
  ASSERT_FALSE(prompter.messages.empty());
  EXPECT_NE(prompter.messages.back().find("Error floor"), std::string::npos);
}

}  // namespace
}  // namespace qm::app
