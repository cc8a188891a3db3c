/*
 * Checks the way from a picture to its centred spectrum and the small decisions around it.
 * Pictures with known grey levels are masked by an outline and an obstruction, reduced to grey
 * minus mean, padded to a square and transformed; the results are compared with values recomputed
 * pixel by pixel or worked out by hand. ComputeSpectrum fills an FftAnalysisState, which the
 * inverse transform then reads, and a refused picture must leave that state alone. The last tests
 * cover the channel questions, the size limits and the spike mask setting.
 */
#include "fourier/fringe_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace qm::fourier {
namespace {

using image::Channel;
using image::EllipseOutline;

// A picture whose grey level varies with x so that no pixel equals the mean.
raster::ArgbImage Ramp(int w, int h) {
  raster::ArgbImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Grey runs from 41 to 159 and repeats every 60 columns. A mirror pixel equal to the mean
      // would come out as 0, just like a masked one, and the mask checks could not tell them
      // apart.
      const int g = 40 + 2 * (x % 60) + 1;  // odd: never the integer mean below
      img.at(x, y) = raster::MakeArgb(255, g, g, g);
    }
  return img;
}

TEST(PrepareFringeImage, PadsToTheLargerSideAndMasksExactlyTheMirror) {
  // A 700 × 500 picture gives N = 700; rows 500 … 699 are padding.
  const raster::ArgbImage img = Ramp(700, 500);
  const EllipseOutline outline(350.3, 250.6, 230.4, 200.2);
  const EllipseOutline obstruction(350, 250, 40, 40);
  const PreparedImage p = PrepareFringeImage(img, Channel::kGreen, outline, obstruction);
  ASSERT_TRUE(p.ok()) << p.message;
  ASSERT_EQ(p.size, 700);
  ASSERT_EQ(p.values.size(), 700u * 700u);

  long long sum = 0, count = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 700; ++x)
      if (outline.IsInside(x, y, 0) && !obstruction.IsInside(x, y, 0)) {
        // Only mirror pixels enter the mean; counting the background or the padding would shift
        // it. The division below is between integers and drops the fraction.
        sum += raster::GreenOf(img.at(x, y));
        ++count;
      }
  EXPECT_EQ(p.mean, static_cast<int>(sum / count));

  // Every pixel of the outline with margin 0, its outermost ring included, carries its
  // grey level minus the mean; everything else is 0.
  int wrong = 0, ring = 0;
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 700; ++x) {
      const double v = p.values[static_cast<std::size_t>(y) * 700 + x];
      const bool mirror = outline.IsInside(x, y, 0) && !obstruction.IsInside(x, y, 0);
      const double want = mirror ? raster::GreenOf(img.at(x, y)) - p.mean : 0.0;
      // Grey and mean are both whole numbers, so an exact comparison is right. The counter goes up
      // on every mismatch, but only the first four are printed.
      if (v != want && ++wrong < 5) ADD_FAILURE() << "(" << x << ", " << y << "): " << v;
      // Inside with margin 0 but not with margin 1: the outermost ring, which a mask one pixel too
      // small would lose.
      if (mirror && !outline.IsInside(x, y, 1)) ++ring;
      if (y >= 500) {
        EXPECT_EQ(v, 0.0);
      }
    }
  EXPECT_EQ(wrong, 0);
  // Makes sure the ring was really tested: an ellipse of these radii has a perimeter of about 1350
  // pixels.
  EXPECT_GT(ring, 1000);
}

TEST(PrepareFringeImage, OutlineReachingPastThePictureSeesBlackPadding) {
  const raster::ArgbImage img = Ramp(100, 60);
  const EllipseOutline outline(50, 50, 40, 40);  // rows 60 … 89 lie in the padding
  const PreparedImage p = PrepareFringeImage(img, Channel::kGreen, outline, EllipseOutline());
  ASSERT_TRUE(p.ok());
  // Row 70 is below the 60-row picture but inside the outline, so black minus the mean gives
  // -mean; a pixel outside the outline would give 0.
  EXPECT_EQ(p.values[static_cast<std::size_t>(70) * 100 + 50], -p.mean);
}

TEST(PrepareFringeImage, GreyComesFromTheChosenChannel) {
  raster::ArgbImage img(8, 8, raster::MakeArgb(255, 200, 100, 50));
  img.at(0, 0) = raster::MakeArgb(255, 0, 0, 0);  // keeps every channel off its mean
  const EllipseOutline outline(4, 4, 3.5, 3.5);
  struct Case {
    Channel channel;
    int grey;
  };
  for (const Case c : {Case{Channel::kRed, 200}, Case{Channel::kGreen, 100},
                       Case{Channel::kBlue, 50}, Case{Channel::kAll, 124}}) {
    SCOPED_TRACE(static_cast<int>(c.channel));
    // All pixels inside the outline share one colour, so the mean is exactly the grey value the
    // channel yields for it.
    const PreparedImage p = PrepareFringeImage(img, c.channel, outline, EllipseOutline());
    ASSERT_TRUE(p.ok());
    // trunc(0.587 × 100 + 0.299 × 200 + 0.114 × 50) = 124
    EXPECT_EQ(p.mean, c.grey);
  }
}

TEST(PrepareFringeImage, FailsWithoutMirrorPixels) {
  const raster::ArgbImage img = Ramp(64, 64);
  const EllipseOutline outline(32, 32, 20, 20);
  struct Case {
    const char* name;
    raster::ArgbImage image;
    EllipseOutline outline, obstruction;
    const char* message;
  };
  // The obstruction has the mirror's centre and a larger radius, 25 against 20, so no pixel is
  // left. A missing picture has its own message, distinct from a mirror without pixels.
  const Case cases[] = {
      {"obstruction covers the mirror", img, outline, EllipseOutline(32, 32, 25, 25),
       kNoMirrorPixelsMessage},
      {"no outline", img, EllipseOutline(), EllipseOutline(), kNoMirrorPixelsMessage},
      {"outline off the picture", img, EllipseOutline(200, 200, 10, 10), EllipseOutline(),
       kNoMirrorPixelsMessage},
      {"no picture", raster::ArgbImage(), outline, EllipseOutline(), kNoImageMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FftAnalysisState state;
    // Stands for an earlier result, 8 × 8 = 64 values, that must survive the refusal; a state half
    // replaced would no longer match its own size.
    state.fftSize = 8;
    state.preparedImage.assign(64, 1.0);
    EXPECT_EQ(ComputeSpectrum(state, c.image, Channel::kGreen, c.outline, c.obstruction),
              c.message);
    EXPECT_EQ(state.fftSize, 8) << "state left as it was";
    EXPECT_EQ(state.preparedImage.size(), 64u);
  }
}

TEST(ComputeSpectrum, PutsTheZeroFrequencyAtTheCentreAndTheFringesBesideIt) {
  // Vertical fringes of 8 cycles across N = 128: the two sidelobes sit 8 steps left and
  // right of (N/2, N/2).
  const int n = 128;
  raster::ArgbImage img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Grey stays within 28 … 228, so nothing is clipped and the fringes remain a clean cosine
      // apart from rounding.
      const int g =
          static_cast<int>(std::lround(128 + 100 * std::cos(2 * std::numbers::pi * 8 * x / n)));
      img.at(x, y) = raster::MakeArgb(255, g, g, g);
    }
  FftAnalysisState state;
  const EllipseOutline outline(64, 64, 60, 60);
  ASSERT_EQ(ComputeSpectrum(state, img, Channel::kGreen, outline, EllipseOutline()), "");
  ASSERT_EQ(state.fftSize, n);
  ASSERT_TRUE(state.HasSpectrum());
  ASSERT_TRUE(state.HasPreparedImage());
  EXPECT_EQ(state.SpectrumCentre(), 64.0);
  int bx = -1, by = -1;
  // The mean was subtracted over the mirror, so the centre holds almost nothing and the strongest
  // value is a sidelobe rather than the zero frequency.
  double best = -1;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (std::norm(state.spectrum.at(y, x)) > best) {
        best = std::norm(state.spectrum.at(y, x));
        bx = x;
        by = y;
      }
  EXPECT_EQ(by, 64);
  // A real picture has two sidelobes of equal magnitude, so rounding may decide which one the scan
  // keeps: column 56 or 72.
  EXPECT_TRUE(bx == 64 - 8 || bx == 64 + 8) << bx;
  EXPECT_NEAR(std::abs(state.spectrum.at(64, 64 - 8)), std::abs(state.spectrum.at(64, 64 + 8)),
              1e-6 * best);

  // The spectrum picture: |F|^0.2 scaled min … max, so the sidelobe is white.
  ASSERT_EQ(state.spectrumImage.width, n);
  EXPECT_EQ(raster::GreenOf(state.spectrumImage.at(bx, by)), 255);

  // The inverse transform gives back the prepared image's magnitude.
  const std::vector<double> back = InverseFftMagnitude(state);
  ASSERT_EQ(back.size(), state.preparedImage.size());
  double worst = 0;
  for (std::size_t i = 0; i < back.size(); ++i)
    worst = std::max(worst, std::fabs(back[i] - std::fabs(state.preparedImage[i])));
  // The magnitude loses the sign, hence the fabs on the prepared values above. A bound this tight
  // also shows that the inverse undoes the transform's N² scale factor.
  EXPECT_LT(worst, 1e-9);
  // A state without a spectrum gives an empty result.
  EXPECT_TRUE(InverseFftMagnitude(FftAnalysisState()).empty());
}

TEST(SpectrumImage, ScalesTheFifthRootOfTheMagnitudeMinToMax) {
  FftwComplexBuffer s(1, 3);
  s[0] = {0, 0};
  s[1] = {32, 0};    // 32^0.2 = 2
  s[2] = {0, 1024};  // 1024^0.2 = 4
  const raster::ArgbImage img = SpectrumImage(s);
  ASSERT_EQ(img.width, 3);
  EXPECT_EQ(raster::GreenOf(img.at(0, 0)), 0);
  // (2 - 0) / (4 - 0) × 255 = 127.5, truncated rather than rounded.
  EXPECT_EQ(raster::GreenOf(img.at(1, 0)), 127);
  EXPECT_EQ(raster::GreenOf(img.at(2, 0)), 255);
  // With all values equal the range is 0; the picture turns black instead of dividing by it.
  EXPECT_EQ(GreyImage(std::vector<double>{5, 5}, 2, 1).pixels[1], raster::MakeArgb(255, 0, 0, 0));
}

TEST(AdviseChannel, AsksForTheRichChannelOnlyWhenAllAreUsed) {
  struct Case {
    const char* name;
    raster::Argb pixel;
    Channel current;
    bool answer;
    std::vector<std::string> asked;
    Channel result;
  };
  const raster::Argb reddish = raster::MakeArgb(255, 200, 30, 30);
  const raster::Argb greenish = raster::MakeArgb(255, 30, 200, 30);
  const raster::Argb white = raster::MakeArgb(255, 200, 200, 200);
  const raster::Argb yellow = raster::MakeArgb(255, 200, 200, 30);
  // A question needs a dominant colour and kAll as the current channel. For yellow both questions
  // get a yes and the later one decides.
  const Case cases[] = {
      {"red, yes", reddish, Channel::kAll, true, {kRedChannelQuestion}, Channel::kRed},
      {"red, no", reddish, Channel::kAll, false, {kRedChannelQuestion}, Channel::kAll},
      {"green, yes", greenish, Channel::kAll, true, {kGreenChannelQuestion}, Channel::kGreen},
      {"grey: no question", white, Channel::kAll, true, {}, Channel::kAll},
      {"yellow: both asked, green last",
       yellow,
       Channel::kAll,
       true,
       {kRedChannelQuestion, kGreenChannelQuestion},
       Channel::kGreen},
      {"one channel already", reddish, Channel::kBlue, true, {}, Channel::kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    const Channel got =
        AdviseChannel(raster::ArgbImage(10, 10, c.pixel), c.current, [&](const std::string& q) {
          // Plays the user: it records each question and gives the same answer to all, so the
          // number and order of the questions are checked too.
          asked.push_back(q);
          return c.answer;
        });
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(asked, c.asked);
  }
}

TEST(FftControls, ThresholdsCaptionsAndSpikeSpin) {
  // The limit is strict: a radius of exactly 500 is not yet large, 500.5 is. CanCenterAndResize
  // below is strict in the same way at half the target size.
  EXPECT_FALSE(IsLargeImageForFft(EllipseOutline(600, 600, 500, 500)));
  EXPECT_TRUE(IsLargeImageForFft(EllipseOutline(600, 600, 500.5, 500)));
  EXPECT_FALSE(CanCenterAndResize(EllipseOutline(400, 400, 320, 320), 640));
  EXPECT_TRUE(CanCenterAndResize(EllipseOutline(400, 400, 320.5, 320), 640));
  EXPECT_TRUE(CanCenterAndResize(EllipseOutline(400, 400, 320.5, 320), 641));  // 641 / 2 = 320
  EXPECT_EQ(CenterAndResizeCaption(640), "Center and Resize image to 640X640");

  FftAnalysisState state;
  EXPECT_EQ(state.spikeMaskRadius, 10);
  // The step is subtracted: 10 - (-3) = 13, and then 13 - 20 = -7 is held at 0.
  StepSpikeMaskRadius(state, -3);
  EXPECT_EQ(state.spikeMaskRadius, 13);
  StepSpikeMaskRadius(state, 20);
  EXPECT_EQ(state.spikeMaskRadius, 0);
  // 2 × 10 × 1.5 / 640 = 0.046875, shown with four decimals. A size of 0 gives zero on the next
  // line instead of a division by it.
  EXPECT_EQ(SpikeMaskText(10, 1.5, 640), "0.0469");
  EXPECT_EQ(SpikeMaskText(10, 1.0, 0), "0.0000");
}

}  // namespace
}  // namespace qm::fourier
