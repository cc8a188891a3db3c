/*
 * Checks the picture scaling functions against results that can be worked out by hand. The bicubic
 * filter is tested by properties such as uniform colour, identity, averaging and linear ramps,
 * while nearest-neighbour scaling is compared pixel by pixel. Compositing and thumbnail fitting
 * follow, with attention to clipping, rounding and centring. An empty result stands for a refused
 * scaling request.
 */
#include "raster/scaling.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "raster/argb_image.h"

namespace qm::raster {
namespace {

ArgbImage Checkerboard(int w, int h, Argb a, Argb b) {
  ArgbImage picture(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      picture.at(x, y) = ((x + y) % 2 == 0) ? a : b;
  }
  return picture;
}

// Neighbouring pixels differ in every direction, so a shifted or swapped pixel shows up. The
// factors keep the channels below 256 at the sizes used here: at 20 × 13 the largest is 7 * 19 =
// 133.
ArgbImage Ramp(int w, int h) {
  ArgbImage picture(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      picture.at(x, y) = MakeArgb(255, 7 * x, 11 * y, 3 * (x + y));
  }
  return picture;
}

TEST(ScaleBicubic, KeepsAUniformPictureUniform) {
  const ArgbImage grey(37, 23, 0xFF6496C8);
  // Covers the same size, enlarging, shrinking, a single pixel and a mix of stretching one side
  // while squeezing the other. Filter weights that did not add up to one would shift the colour.
  const struct { int w, h; } sizes[] = {{37, 23}, {100, 61}, {5, 3}, {1, 1}, {74, 7}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    const ArgbImage scaled = ScaleBicubic(grey, s.w, s.h);
    ASSERT_EQ(scaled.width, s.w);
    ASSERT_EQ(scaled.height, s.h);
    for (Argb p : scaled.pixels)
      ASSERT_EQ(p, 0xFF6496C8u);
  }
}

TEST(ScaleBicubic, SameSizeIsTheIdentity) {
  const ArgbImage ramp = Ramp(20, 13);
  EXPECT_EQ(ScaleBicubic(ramp, 20, 13), ramp);
}

TEST(ScaleBicubic, ShrinkingAveragesInsteadOfAliasing) {
  // Point sampling a one-pixel checkerboard at half size would give a single colour;
  // the widened filter gives the mean grey.
  const ArgbImage board = Checkerboard(64, 64, 0xFF000000, 0xFFFFFFFF);
  const ArgbImage half = ScaleBicubic(board, 32, 32);
  // The four outermost rows and columns are skipped, since the filter reaches past the picture
  // there. Inside, the mean of 0 and 255 is 127.5.
  for (int y = 4; y < 28; ++y) {
    for (int x = 4; x < 28; ++x)
      EXPECT_NEAR(RedOf(half.at(x, y)), 128, 3);
  }
}

TEST(ScaleBicubic, EnlargingFollowsARamp) {
  // A linear ramp is reproduced by the cubic filter away from the edges.
  ArgbImage ramp(16, 1);
  for (int x = 0; x < 16; ++x)
    ramp.at(x, 0) = MakeArgb(255, 10 * x, 0, 0);
  const ArgbImage twice = ScaleBicubic(ramp, 32, 1);
  for (int x = 4; x < 28; ++x) {
    // Pixel centres are mapped onto each other: target x = 5 lies at 5.5 / 2 - 0.5 = 2.25 in the
    // source, where the ramp has the value 22.5.
    const double sourceX = (x + 0.5) / 2 - 0.5;
    EXPECT_NEAR(RedOf(twice.at(x, 0)), 10 * sourceX, 1);
  }
}

TEST(ScaleBicubic, FiltersWithPremultipliedAlpha) {
  // The colour of a fully transparent pixel must not bleed into its neighbours.
  ArgbImage picture(2, 1);
  picture.at(0, 0) = 0x00FF0000;  // transparent red
  picture.at(1, 0) = 0xFF0000FF;  // opaque blue
  const ArgbImage wide = ScaleBicubic(picture, 8, 1);
  for (int x = 0; x < 8; ++x) {
    SCOPED_TRACE(x);
    // A pixel with alpha 0 has no meaningful colour, so its channels are not compared.
    if (AlphaOf(wide.at(x, 0)) > 0) {
      EXPECT_EQ(RedOf(wide.at(x, 0)), 0);
      EXPECT_EQ(BlueOf(wide.at(x, 0)), 255);
    }
  }
  // Target pixel 7 lies at 7.5 / 4 - 0.5 = 1.375, beyond the centre of the opaque pixel, and must
  // be fully opaque.
  EXPECT_EQ(AlphaOf(wide.at(7, 0)), 255);
}

TEST(Scale, RefusesEmptyAndOversizedTargets) {
  const ArgbImage ramp = Ramp(4, 4);
  EXPECT_TRUE(ScaleBicubic(ArgbImage(), 10, 10).empty());
  EXPECT_TRUE(ScaleBicubic(ramp, 0, 10).empty());
  EXPECT_TRUE(ScaleNearest(ramp, 10, -1).empty());
  // These sides multiply to 10,000,000,000 pixels, a count that does not fit in 32 bits.
  EXPECT_TRUE(ScaleBicubic(ramp, 100000, 100000).empty());
  EXPECT_TRUE(ScaleNearest(ramp, 100000, 100000).empty());
}

TEST(ScaleNearest, TakesThePixelUnderEachCentre) {
  ArgbImage two(2, 2);
  two.pixels = {1, 2, 3, 4};
  const ArgbImage four = ScaleNearest(two, 4, 4);
  // Target column 1 has its centre at 1.5 / 2 = 0.75 and takes source column 0; column 2 is at
  // 1.25 and takes column 1.
  const Argb expected[16] = {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(four.pixels[i], expected[i]) << i;

  const ArgbImage ramp = Ramp(9, 6);
  // At a third of the size each target pixel takes the middle of a 3 × 3 block: (x + 0.5) * 3 = 3x
  // + 1.5, which truncates to 3x + 1.
  const ArgbImage third = ScaleNearest(ramp, 3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(third.at(x, y), ramp.at(3 * x + 1, 3 * y + 1));
  }
}

TEST(DrawImageAt, ClipsAndCompositesSourceOver) {
  ArgbImage target(4, 4, 0xFF000000);
  ArgbImage picture(3, 3, 0xFFFFFFFF);
  picture.at(1, 1) = 0x00123456;  // transparent: leaves the target
  picture.at(2, 2) = 0x80FF0000;  // half red over black
  // At offset (2, 2) picture pixel (1, 1) lands on (3, 3), while (2, 2) would land on (4, 4) and
  // is clipped.
  DrawImageAt(target, picture, 2, 2);
  EXPECT_EQ(target.at(1, 1), 0xFF000000u);
  EXPECT_EQ(target.at(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(target.at(3, 3), 0xFF000000u);  // the transparent pixel
  DrawImageAt(target, picture, -2, -2);     // only its bottom-right pixel lands
  EXPECT_EQ(AlphaOf(target.at(0, 0)), 255);
  // Half-transparent red over black gives 255 * 128 / 255 = 128, and the opaque target stays
  // opaque.
  EXPECT_NEAR(RedOf(target.at(0, 0)), 128, 1);
  EXPECT_EQ(target.at(1, 0), 0xFF000000u);
}

TEST(FitThumbnail, CentresThePictureInsideTheInnerBoxKeepingItsAspect) {
  struct Case {
    const char* name;
    int w, h;
    int drawnW, drawnH;
  };
  // The smaller of 96 / w and 71 / h sets the scale. For 120 × 100 these are 0.8 and 0.71, so the
  // size is 85.2 × 71, rounded to 85 × 71. The square shows that small pictures are enlarged too.
  const Case cases[] = {
      {"landscape 2:1", 200, 100, 96, 48},
      {"portrait 1:2", 100, 200, 36, 71},   // 35.5 rounds up
      {"landscape 6:5", 120, 100, 85, 71},  // the height limits it
      {"square", 30, 30, 71, 71},
  };
  constexpr Argb kBack = 0xFF009696, kFace = 0xFFC83200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArgbImage thumb = FitThumbnail(ArgbImage(c.w, c.h, kFace), 100, 75, 96, 71, kBack);
    ASSERT_EQ(thumb.width, 100);
    ASSERT_EQ(thumb.height, 75);
    // The box starts inverted, so the first pixel that is not background sets all four limits.
    int minX = 100, maxX = -1, minY = 75, maxY = -1;
    for (int y = 0; y < 75; ++y) {
      for (int x = 0; x < 100; ++x) {
        if (thumb.at(x, y) == kBack) continue;
        // Every drawn pixel must have the exact face colour, which rules out a blended border
        // against the background.
        EXPECT_EQ(thumb.at(x, y), kFace);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
    EXPECT_EQ(maxX - minX + 1, c.drawnW);
    EXPECT_EQ(maxY - minY + 1, c.drawnH);
    // Compares the left and right margins. An odd remainder cannot be split evenly: 100 - 85 = 15
    // leaves 7 and 8.
    EXPECT_LE(std::abs(minX - (99 - maxX)), 1);  // centred
    EXPECT_LE(std::abs(minY - (74 - maxY)), 1);
  }
  // An empty picture still yields a thumbnail of full size, filled with the background.
  EXPECT_EQ(FitThumbnail(ArgbImage(), 100, 75, 96, 71, kBack), ArgbImage(100, 75, kBack));
}

}  // namespace
}  // namespace qm::raster
