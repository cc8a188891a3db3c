/*
 * Checks the picture filters against numbers worked by hand and against slower or independent
 * computations of the same result. Small synthetic pictures go through the smoothing sampler, the
 * whole-picture filters, thresholding and ApplyFilter, and the returned words are compared pixel
 * by pixel. Smoothing has several routes to one value, which must agree exactly, while the
 * frequency filters are held to a plain DFT within one grey level. FilterChoice is tested as the
 * menu state that selects a filter kind and a kernel. The last tests cover the FFTW buffers and
 * plans: scaling, moves, refusals and use from several threads.
 */
#include "image/image_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/fftw.h"
#include "image/ellipse_outline.h"

namespace qm::image {
namespace {

using raster::Argb;
using raster::ArgbImage;
using raster::MakeArgb;

// Also used on filter output: a grey pixel carries its level in each of the three colour bytes, so
// the red byte stands for the level.
int Red(Argb p) {
  return raster::RedOf(p);
}

// A picture whose red byte is `value(x, y)`; green and blue carry other numbers so that a
// filter reading the wrong channel shows.
template <class F>
ArgbImage RedImage(int w, int h, F value) {
  ArgbImage im(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      im.at(x, y) = MakeArgb(255, value(x, y), 17, 230);
  return im;
}

// The fixed seed repeats the same picture on each run with a given standard library. The algorithm
// of uniform_int_distribution and the evaluation order of the three byte(rng) arguments are left
// to the implementation, so pixel values may differ between toolchains. Tests that use this
// picture therefore compute their expectations from it instead of writing constants.
ArgbImage RandomImage(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  ArgbImage im(w, h);
  for (Argb& p : im.pixels)
    p = MakeArgb(255, byte(rng), byte(rng), byte(rng));
  return im;
}

// ---- Kernels --------------------------------------------------------------------------------

TEST(GaussKernelTest, SmallestKernelHasCentreAndFourNeighbours) {
  // The weights tested here follow exp(−d / 2k²), with d the squared distance from the centre and
  // k the half size. For k = 1 a direct neighbour has d = 1 and weighs exp(−0.5) ≈ 0.607, which
  // makes the total about 3.426.
  const GaussKernel& k = GaussKernelAt(0);
  ASSERT_EQ(k.halfSize, 1);
  ASSERT_EQ(k.weights.size(), 9u);
  // `weights` holds the full 3 × 3 square, zeros included, while `taps` holds just the positions
  // that contribute.
  EXPECT_EQ(k.taps.size(), 5u);
  EXPECT_DOUBLE_EQ(k.weight(0, 0), 1.0);
  for (auto [a, b] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
    EXPECT_DOUBLE_EQ(k.weight(a, b), std::exp(-0.5)) << a << "," << b;
  // A diagonal neighbour lies at √2 ≈ 1.414, beyond the cut at 1 + 0.2, so its weight is exactly
  // zero and needs no tolerance.
  for (auto [a, b] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
    EXPECT_EQ(k.weight(a, b), 0.0) << a << "," << b;
  EXPECT_NEAR(k.totalWeight, 1 + 4 * std::exp(-0.5), 1e-15);
}

// The disc takes 89 of the 121 window positions: rows 0 and ±1 have 11 each, rows ±2 and ±3 have
// 9, rows ±4 have 7 and rows ±5 have 3.
TEST(GaussKernelTest, TableHalfSizesAndTheElevenPixelDisc) {
  const int expectedHalf[kGaussKernelCount] = {1, 2, 3, 5};
  for (int i = 0; i < kGaussKernelCount; ++i)
    EXPECT_EQ(GaussKernelAt(i).halfSize, expectedHalf[i]) << i;

  const GaussKernel& k = GaussKernelAt(3);
  EXPECT_EQ(k.windowSize(), 11);
  EXPECT_EQ(k.weights.size(), 121u);
  int nonZero = 0;
  for (int a = -5; a <= 5; ++a) {
    for (int b = -5; b <= 5; ++b) {
      const int d = a * a + b * b;
      // The cut squared is 5.2² = 27.04. Since 27 is not a sum of two squares, d ≤ 26 picks the
      // same positions in integer arithmetic.
      if (d <= 26) {
        ++nonZero;
        // With k = 5 the divisor 2k² is 50.
        EXPECT_DOUBLE_EQ(k.weight(a, b), std::exp(-d / 50.0)) << a << "," << b;
      } else {
        EXPECT_EQ(k.weight(a, b), 0.0) << a << "," << b;
      }
    }
  }
  // A zero-weight tap or a missing one would make this count differ, even with a correct weight
  // table.
  EXPECT_EQ(static_cast<int>(k.taps.size()), nonZero);
  // Cut at sqrt(d) < k + 0.2: (5, 1) is in, (5, 2) and (4, 4) are out.
  EXPECT_GT(k.weight(5, 1), 0.0);
  EXPECT_EQ(k.weight(5, 2), 0.0);
  EXPECT_EQ(k.weight(4, 4), 0.0);
}

// ---- SmoothedIntensity ------------------------------------------------------------------------

TEST(SmoothedIntensityTest, BorderRules) {
  // Red = 10 x + 3 y + (x·y) mod 7, a picture with no two neighbours alike.
  const ArgbImage im = RedImage(9, 7, [](int x, int y) { return 10 * x + 3 * y + (x * y) % 7; });
  const GaussKernel& k0 = GaussKernelAt(0);
  const double w = std::exp(-0.5);
  const SmoothingSampler sampler(im, Channel::kRed);

  struct Case {
    const char* name;
    int x, y;
    int expected;
  };
  // Raw red value of a pixel; the cases below call it with coordinates inside the 9 × 7 picture.
  auto r = [&](int x, int y) { return Red(im.at(x, y)); };
  // The expected mean divides by the weights of the pixels that exist, so a border does not darken
  // it. At (4, 3): 54 + 0.6065 × (41 + 60 + 47 + 54) = 176.5, over 3.426 gives 51.5, truncated to
  // 51. At (9, 3) the one pixel in reach is (8, 3), whose weight cancels and leaves 92. At (9, 0)
  // the top-row rule wants the position's own pixel; there is none, hence 0 although (8, 0) is
  // adjacent.
  const Case cases[] = {
      {"top row keeps its intensity", 4, 0, r(4, 0)},
      {"left column keeps its intensity", 0, 3, r(0, 3)},
      {"interior: five weights", 4, 3,
       static_cast<int>((r(4, 3) + w * (r(3, 3) + r(5, 3) + r(4, 2) + r(4, 4))) / (1 + 4 * w))},
      {"right column: the pixel beyond the image is left out", 8, 3,
       static_cast<int>((r(8, 3) + w * (r(7, 3) + r(8, 2) + r(8, 4))) / (1 + 3 * w))},
      {"bottom-right corner", 8, 6,
       static_cast<int>((r(8, 6) + w * (r(7, 6) + r(8, 5))) / (1 + 2 * w))},
      {"x = width: only the neighbour inside", 9, 3, r(8, 3)},
      {"negative x has no pixel", -1, 3, 0},
      {"beyond the bottom has no pixel", 3, 8, 0},
      {"x = width on the top row has no pixel", 9, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sampler.SmoothedIntensity(c.x, c.y, k0), c.expected);
    EXPECT_EQ(SmoothedIntensity(im, Channel::kRed, c.x, c.y, k0), c.expected);
  }
}

TEST(SmoothedIntensityTest, ChannelRuleIsApplied) {
  // Smoothing cannot change the level of a flat picture, so the result shows the channel choice
  // alone. Kernel 1 reaches two pixels, and from (2, 2) its window just fills the 5 × 5 picture.
  const ArgbImage im(5, 5, 0xFF102030);
  for (auto [channel, expected] : {std::pair{Channel::kRed, 0x10},
                                   {Channel::kGreen, 0x20},
                                   {Channel::kBlue, 0x30},
                                   {Channel::kAll, Intensity(0xFF102030, Channel::kAll)}}) {
    EXPECT_EQ(SmoothedIntensity(im, channel, 2, 2, GaussKernelAt(1)), expected);
    // This overload gets the integer 1 where the call above passes the kernel object.
    EXPECT_EQ(SmoothingSampler(im, channel).SmoothedIntensity(2, 2, 1), expected);
  }
}

// Fringe editing: only pixels inside the mirror outline feed the mean.
class FringeEditingTest : public ::testing::Test {
 protected:
  // 40 × 40, dark (20) inside a circle of radius 12 about (20, 20), bright (240) outside.
  FringeEditingTest()
      : outline_(20, 20, 12, 12), image_(RedImage(40, 40, [this](int x, int y) {
          return outline_.IsInside(x, y, 0) ? 20 : 240;
        })) {}
  // Must stay declared before image_: members are initialised in declaration order, and the lambda
  // that paints image_ already calls outline_.IsInside.
  EllipseOutline outline_;
  ArgbImage image_;
};

TEST_F(FringeEditingTest, OutsidePixelsAreLeftOutOfTheMean) {
  const GaussKernel& k = GaussKernelAt(3);
  const SmoothingSampler plain(image_, Channel::kRed);
  // The outline is the sole difference between the two samplers, so differing results come from
  // the inside-only rule.
  const SmoothingSampler editing(image_, Channel::kRed, &outline_);
  // Just inside the edge: without the rule the bright surround lifts the mean.
  const int x = 9, y = 20;
  // (9, 20) is 11 pixels from the centre of a circle of radius 12, and the kernel reaches 5
  // pixels, so its window holds both dark and bright pixels.
  ASSERT_TRUE(outline_.IsInside(x, y, 0));
  EXPECT_GT(plain.SmoothedIntensity(x, y, k), 40);
  EXPECT_EQ(editing.SmoothedIntensity(x, y, k), 20);
  EXPECT_EQ(SmoothedIntensity(image_, Channel::kRed, x, y, k, &outline_), 20);
  // Near the edge outside, the inside pixels within reach give the mean.
  ASSERT_FALSE(outline_.IsInside(6, 20, 0));
  // (6, 20) is 14 pixels from the centre. Its window spans columns 1 to 11, so the dark pixels
  // from column 9 on are in reach and are the ones averaged, while the sample's own 240 is left
  // out.
  EXPECT_EQ(editing.SmoothedIntensity(6, 20, k), 20);
  // Far outside no pixel qualifies: the pixel's own intensity.
  EXPECT_EQ(editing.SmoothedIntensity(2, 2, k), 240);
  // An outline that contains nothing leaves every sample at its own intensity.
  const EllipseOutline none;
  // An empty outline is not the same as a null pointer: null turns the rule off and gives the
  // ordinary mean, whereas here the rule is on and no pixel qualifies. So (6, 20) returns its own
  // 240, where the mirror outline gave 20.
  EXPECT_EQ(SmoothingSampler(image_, Channel::kRed, &none).SmoothedIntensity(x, y, k), 20);
  EXPECT_EQ(SmoothingSampler(image_, Channel::kRed, &none).SmoothedIntensity(6, 20, k), 240);
}

TEST_F(FringeEditingTest, GaussianFilterFollowsTheRule) {
  // The circle spans about 8 to 32 in both directions, clear of row 0 and column 0, so inside
  // pixels really are averaged. Their qualifying inputs are all 20, and the mean must come out as
  // exactly 20.
  const ArgbImage out = GaussianFilter(image_, Channel::kRed, GaussKernelAt(2), &outline_);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (outline_.IsInside(x, y, 0)) {
        ASSERT_EQ(Red(out.at(x, y)), 20) << x << "," << y;
      }
}

// The filter's row-wise path, the sampler's window path and the direct sampler must agree
// bit for bit with the general rule on every pixel, with and without an outline.
TEST(SmoothedIntensityTest, AllPathsAgreeOnEveryPixel) {
  const ArgbImage im = RandomImage(37, 29, 7);
  // The ellipse covers about columns 4.8 to 29.8 and rows 4.4 to 22.8. The picture thus has pixels
  // inside, pixels outside but within a kernel's reach, and corners with no inside pixel in reach.
  const EllipseOutline outline(17.3, 13.6, 12.5, 9.2);
  // The casts give both list elements one pointer type; a braced list of nullptr and an
  // EllipseOutline pointer would not deduce.
  for (const OutlineShape* rule :
       {static_cast<const OutlineShape*>(nullptr), static_cast<const OutlineShape*>(&outline)}) {
    for (int i = 0; i < kGaussKernelCount; ++i) {
      SCOPED_TRACE(testing::Message() << "kernel " << i << (rule ? " with outline" : ""));
      const GaussKernel& k = GaussKernelAt(i);
      const SmoothingSampler sampler(im, Channel::kAll, rule);
      const ArgbImage filtered = GaussianFilter(im, Channel::kAll, k, rule);
      for (int y = 0; y < im.height; ++y) {
        for (int x = 0; x < im.width; ++x) {
          // The direct call is the reference for the other two routes. ASSERT stops at the first
          // mismatch and reports its position, so one fault does not produce a thousand failures
          // per kernel.
          const int direct = SmoothedIntensity(im, Channel::kAll, x, y, k, rule);
          ASSERT_EQ(sampler.SmoothedIntensity(x, y, k), direct) << x << "," << y;
          ASSERT_EQ(filtered.at(x, y), GreyPixel(direct)) << x << "," << y;
        }
      }
    }
  }
}

// ---- Gaussian, Gray Shade, Contrast Enhance
// ---------------------------------------------------------

TEST(GaussianFilterTest, FlatImageKeepsItsGreyLevel) {
  // Without care for rounding, sum / weight sum falls just below the level for many
  // levels and truncation darkens the picture by one.
  for (int i = 0; i < kGaussKernelCount; ++i) {
    for (int level = 0; level < 256; ++level) {
      // Green and blue are 0, so reading a wrong channel would give black. The picture is larger
      // than the 11-pixel window, so both complete and cut-off windows occur.
      const ArgbImage im(23, 19, MakeArgb(255, level, 0, 0));
      const ArgbImage out = GaussianFilter(im, Channel::kRed, GaussKernelAt(i));
      // The comparison includes the border, where pixels beyond the picture have to be missing
      // from the weight sum as well as from the intensity sum for the level to survive.
      ASSERT_EQ(out, ArgbImage(23, 19, GreyPixel(level))) << "kernel " << i << " level " << level;
    }
  }
}

TEST(GaussianFilterTest, TopRowAndLeftColumnBecomePlainIntensities) {
  const ArgbImage im = RandomImage(20, 15, 3);
  // Kernel 3 has the widest reach and the picture is random, so smoothing applied by mistake in
  // row 0 or column 0 would show.
  const ArgbImage out = GaussianFilter(im, Channel::kGreen, GaussKernelAt(3));
  ASSERT_EQ(out.width, 20);
  ASSERT_EQ(out.height, 15);
  for (int x = 0; x < 20; ++x)
    EXPECT_EQ(out.at(x, 0), GreyPixel(raster::GreenOf(im.at(x, 0)))) << x;
  for (int y = 0; y < 15; ++y)
    EXPECT_EQ(out.at(0, y), GreyPixel(raster::GreenOf(im.at(0, y)))) << y;
}

TEST(GrayShadeFilterTest, IntensitiesBecomeOpaqueGrey) {
  ArgbImage im(2, 1);
  // Blue is 0x30 and alpha 0x80: the grey has to come from blue, and the result is opaque whatever
  // the input alpha was.
  im.at(0, 0) = 0x80102030;
  im.at(1, 0) = 0xFFFFFFFF;
  const ArgbImage out = GrayShadeFilter(im, Channel::kBlue);
  EXPECT_EQ(out.at(0, 0), 0xFF303030u);
  EXPECT_EQ(out.at(1, 0), 0xFFFFFFFFu);
}

TEST(ContrastEnhanceTest, StretchesTheRangeToFullScale) {
  const ArgbImage im = RedImage(101, 2, [](int x, int) { return 50 + x; });  // 50 … 150
  // Each intensity v becomes trunc((v − 50) × 255 / 100). Column 50 gives 127.5 and column 1 gives
  // 2.55, so truncation yields 127 and 2 where rounding would yield 128 and 3.
  const FilterResult r = ContrastEnhanceFilter(im, Channel::kRed);
  ASSERT_TRUE(r.changed);
  EXPECT_EQ(r.historyText, "CONTRAST ENHANCE");
  EXPECT_EQ(r.image.at(0, 0), GreyPixel(0));
  EXPECT_EQ(r.image.at(100, 1), GreyPixel(255));
  EXPECT_EQ(r.image.at(50, 0), GreyPixel(127));  // trunc(50 × 255 / 100)
  EXPECT_EQ(r.image.at(1, 0), GreyPixel(2));     // trunc(255 / 100)
}

TEST(ContrastEnhanceTest, OneIntensityImageIsLeftAlone) {
  const ArgbImage im(8, 8, 0xFF646464);
  // With a single intensity the range max − min is zero and the stretch would divide by it, so the
  // filter reports no change.
  const FilterResult r = ContrastEnhanceFilter(im, Channel::kAll);
  EXPECT_FALSE(r.changed);
  // The general entry point has to pass the refusal on instead of reporting success.
  EXPECT_FALSE(ApplyFilter(im, Channel::kAll, FilterKind::kContrastEnhance, 1).changed);
}

// ---- Laplacian
// ------------------------------------------------------------------------------------

TEST(LaplacianFilterTest, InteriorIsEightNeighbourLaplacianOfTheWords) {
  // A 3 × 3 grey neighbourhood around each of two centres, with a border of its own.
  ArgbImage im(5, 3, 0xFF141414);  // grey 20
  im.at(1, 1) = 0xFF0A0A0A;        // grey 10 among 20s: 8 × (20 − 10) = 80 per channel
  im.at(3, 1) = 0xFF1E1E1E;        // grey 30 among 20s and a 10: wraps below zero
  for (int x = 0; x < 5; ++x) {
    // Neither border alpha is 0xFF, so a border word that was made opaque instead of copied would
    // be noticed below.
    im.at(x, 0) = 0x80141414;  // border words with their own alpha
    im.at(x, 2) = 0x7F141414;
  }
  const ArgbImage out = LaplacianFilter(im);
  // Works on whole 32-bit words: carries and borrows run from one colour byte into the next, and
  // the total wraps modulo 2^32. The alpha bytes take part in the sum and are then overwritten
  // with 0xFF.
  auto expected = [&](int x, int y) {
    uint32_t s = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0) s += im.at(x + dx, y + dy);
    return (s - 8u * im.at(x, y)) | 0xFF000000u;
  };
  EXPECT_EQ(out.at(1, 1), expected(1, 1));
  // Here the neighbours are six 20s, a 10 and a 30, which sum to 160 = 8 × 20, so the colour bytes
  // come to 0.
  EXPECT_EQ(out.at(2, 1), expected(2, 1));
  EXPECT_EQ(out.at(3, 1), expected(3, 1));
  // Colour bytes of the first: 8 × 20 − 8 × 10 = 80 each (carries only reach the alpha).
  EXPECT_EQ(out.at(1, 1) & 0x00FFFFFFu, 0x00505050u);
  // The outermost rows and columns keep their input words, alpha included.
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(out.at(x, 0), im.at(x, 0));
    EXPECT_EQ(out.at(x, 2), im.at(x, 2));
  }
  EXPECT_EQ(out.at(0, 1), im.at(0, 1));
  EXPECT_EQ(out.at(4, 1), im.at(4, 1));
}

TEST(LaplacianFilterTest, GreyNeighbourhoodGivesGreyLaplacian) {
  ArgbImage im(3, 3, 0xFF141414);  // grey 20
  im.at(1, 1) = 0xFF0A0A0A;        // grey 10
  EXPECT_EQ(LaplacianFilter(im).at(1, 1), 0xFF505050u);
  im.at(1, 1) = 0xFF1E1E1E;  // grey 30: −80 per channel in 32-bit wrap-around
  // The value is 0xFFAFAFB0: −80 is 0xB0 in the blue byte, and the borrow it causes leaves green
  // and red one lower, at 0xAF.
  EXPECT_EQ(LaplacianFilter(im).at(1, 1), (0u - 8u * 0x000A0A0Au) | 0xFF000000u);
}

// ---- Frequency-domain filters
// --------------------------------------------------------------------

// The same filtering with a plain O(n⁴) DFT, for a small image.
std::vector<double> ReferenceFrequencyFilter(const std::vector<double>& in, int n, bool blur) {
  using C = std::complex<double>;
  // Sign −1 is the forward transform and +1 the backward one. Neither is scaled, so a round trip
  // multiplies the data by n².
  auto dft = [n](const std::vector<C>& a, int sign) {
    std::vector<C> out(a.size());
    for (int u = 0; u < n; ++u)
      for (int v = 0; v < n; ++v) {
        C s = 0;
        for (int r = 0; r < n; ++r)
          for (int c = 0; c < n; ++c)
            s += a[r * n + c] * std::polar(1.0, sign * 2 * std::numbers::pi * (u * r + v * c) / n);
        out[u * n + v] = s;
      }
    return out;
  };
  std::vector<C> a(in.size());
  // Multiplying by (−1)^(r + c) moves the zero frequency from (0, 0) to (n/2, n/2). On an odd side
  // that point falls between coefficients.
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      a[r * n + c] = ((r + c) % 2 ? -1.0 : 1.0) * in[r * n + c];
  a = dft(a, -1);
  // Kept as a real number: for n = 5 the centre is 2.5, and integer division would move the
  // weighting by half a coefficient.
  const double h = n / 2.0;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      // Squared distance from the centre in units of half the side: 0 at the centre, 1 at the
      // middle of row 0, 2 at the corner (0, 0). The blur factor falls over these from 1 to about
      // 0.044 and 0.002.
      const double rho2 = std::pow((r - h) / h, 2) + std::pow((c - h) / h, 2);
      if (blur) a[r * n + c] *= std::exp(-3.1249999999999996 * rho2);
    }
  // For n = 6 the index is 21, row 3 and column 3, which is the shifted zero frequency. For n = 5
  // it is 15, row 3 and column 0, so the reference follows the same index formula on odd sides
  // too.
  if (!blur) a[(n * n + n) / 2] = 0;
  a = dft(a, +1);
  std::vector<double> out(in.size());
  // Undoes the alternating signs applied before the transform and the factor n² left by the two
  // unscaled transforms.
  for (int i = 0; i < n * n; ++i)
    out[i] = ((i / n + i % n) % 2 ? -1.0 : 1.0) * a[i].real() / (n * n);
  return out;
}

TEST(FrequencyFilterTest, MatchesAPlainDftOfThePaddedImage) {
  // Padded to 6 × 6 (even side) and to 5 × 5 (odd side: no coefficient sits exactly at the
  // centre). The two transforms round differently, and a value near a whole number may
  // truncate either way: compare within one grey level.
  struct Case {
    int w, h;
  };
  for (const Case& size : {Case{6, 4}, Case{3, 5}}) {
    const int n = std::max(size.w, size.h);
    // The values reach at most 198, so they fit a byte and the red channel holds them unchanged.
    const ArgbImage im = RedImage(
        size.w, size.h, [](int x, int y) { return 40 + 25 * x + 11 * y + (x * y) % 5 * 9; });
    // The picture sits at the top left and the rest is zero: 6 × 4 gains two rows below, 3 × 5
    // gains two columns on the right.
    std::vector<double> padded(n * n, 0.0);
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x)
        padded[y * n + x] = Red(im.at(x, y));
    for (bool blur : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << (blur ? "Blur " : "Average Removal ") << size.w << "x" << size.h);
      const ArgbImage out =
          blur ? BlurFilter(im, Channel::kRed) : AverageRemovalFilter(im, Channel::kRed);
      ASSERT_EQ(out.width, n);
      ASSERT_EQ(out.height, n);
      const std::vector<double> ref = ReferenceFrequencyFilter(padded, n, blur);
      for (int i = 0; i < n * n; ++i) {
        // Brings the reference to the byte range: a negative value becomes 0 and one above 255
        // becomes 255.
        const double v = std::clamp(std::trunc(ref[i]), 0.0, 255.0);
        EXPECT_NEAR(Red(out.pixels[i]), v, 1.0) << "pixel " << i << " reference " << ref[i];
        EXPECT_EQ(out.pixels[i], GreyPixel(Red(out.pixels[i])));
      }
    }
  }
}

TEST(FrequencyFilterTest, AverageRemovalTakesOutTheMean) {
  // Left half 50, right half 150: the mean is 100, so the result is 0 (clamped from −50)
  // and 50 (or 49 after truncation).
  const ArgbImage im = RedImage(16, 16, [](int x, int) { return x < 8 ? 50 : 150; });
  // The side is even, so the coefficient removed is exactly the zero frequency. It holds the sum
  // of the samples, and dropping it subtracts the mean of 100 from each pixel.
  const ArgbImage out = AverageRemovalFilter(im, Channel::kRed);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int v = Red(out.at(x, y));
      if (x < 8)
        ASSERT_EQ(v, 0) << x << "," << y;
      else
        ASSERT_TRUE(v == 50 || v == 49) << x << "," << y << ": " << v;
    }
  // A uniform square has nothing but its mean: all black.
  EXPECT_EQ(AverageRemovalFilter(ArgbImage(12, 12, 0xFF7B7B7B), Channel::kAll),
            ArgbImage(12, 12, 0xFF000000));
}

TEST(FrequencyFilterTest, BlurOfUniformSquareKeepsItsGrey) {
  // A square picture gets no black padding, and on an even side the zero frequency sits at the
  // centre, where the blur factor is 1. Rounding in the transforms may leave slightly less than
  // 137, which truncates to 136.
  const ArgbImage out = BlurFilter(RedImage(32, 32, [](int, int) { return 137; }), Channel::kRed);
  ASSERT_EQ(out.width, 32);
  for (Argb p : out.pixels) {
    const int v = Red(p);
    ASSERT_TRUE(v == 137 || v == 136) << v;
  }
}

TEST(FrequencyFilterTest, BlurPadsAWideImageToASquare) {
  const ArgbImage im(300, 200, 0xFFC8C8C8);  // grey 200
  const FilterResult r = ApplyFilter(im, Channel::kAll, FilterKind::kBlur, 1);
  ASSERT_TRUE(r.changed);
  EXPECT_EQ(r.historyText, "low pass");
  ASSERT_EQ(r.image.width, 300);
  ASSERT_EQ(r.image.height, 300);
  // The blur is mild (σ ≈ 0.8 pixel): the grey survives inside the image, the padding
  // stays black, and across the edge at row 200 the level falls over a few rows.
  const int grey = Intensity(0xFFC8C8C8, Channel::kAll);
  // Row 100 is far from both edges. Near row 0 the level would drop too, since the transform is
  // periodic and joins row 0 to the black row 299.
  EXPECT_NEAR(Red(r.image.at(150, 100)), grey, 1);
  EXPECT_EQ(r.image.at(150, 250), GreyPixel(0));
  // Above any byte value, so the first row passes the comparison.
  int previous = 256;
  for (int y = 197; y <= 202; ++y) {
    const int v = Red(r.image.at(150, y));
    EXPECT_LE(v, previous) << "row " << y;
    previous = v;
  }
  EXPECT_GT(Red(r.image.at(150, 199)), Red(r.image.at(150, 200)));
  EXPECT_GT(Red(r.image.at(150, 200)), 0);
  EXPECT_LT(Red(r.image.at(150, 200)), grey);
}

// ---- Threshold
// ------------------------------------------------------------------------------------

TEST(ThresholdTest, ComponentsAboveTheValueBecomeWhite) {
  ArgbImage im(3, 1);
  im.at(0, 0) = 0xFF808080;  // 128: 0.502 > 0.5
  im.at(1, 0) = 0xFF7F7F7F;  // 127: 0.498
  // Each component is compared on its own and not through the pixel's intensity: 128 and 255 pass,
  // 127 does not, giving 255, 0, 255.
  im.at(2, 0) = MakeArgb(0x40, 128, 127, 255);
  const FilterResult r = ThresholdFilter(im, 0.5);
  ASSERT_TRUE(r.changed);
  EXPECT_EQ(r.historyText, "Threshold");
  EXPECT_EQ(r.image.at(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(r.image.at(1, 0), 0xFF000000u);
  EXPECT_EQ(r.image.at(2, 0), MakeArgb(0x40, 255, 0, 255));  // alpha kept
  EXPECT_FALSE(ThresholdFilter(im, 0.0).changed);            // "0 for no thresholding"
}

TEST(ThresholdTest, ProposalIsTheMeanAlongTheCentreRow) {
  // Red = x: a symmetric kernel reproduces a linear ramp, so the samples are the columns.
  const ArgbImage im = RedImage(60, 30, [](int x, int) { return x; });
  const EllipseOutline mirror(30.4, 14.8, 9, 7);
  const GaussKernel& k = GaussKernelAt(1);
  int sum = 0, count = 0;
  for (int x = 0; x < 60; ++x)
    if (mirror.IsInside(x, 14, 0)) sum += x, ++count;
  ASSERT_GT(count, 10);
  // The inner division is on integers and drops the fraction. With columns 22 to 39 inside, 549 /
  // 18 = 30.5 becomes 30, and the proposal is 30 / 255 ≈ 0.118.
  EXPECT_DOUBLE_EQ(ProposedThreshold(im, Channel::kRed, mirror, k, 0.5), (sum / count) / 255.0);

  EllipseOutline noPolyline = mirror;
  noPolyline.polyline.clear();
  // The last argument is the value returned when no proposal can be made. 0.3 is well away from
  // the computed 0.118, so the two cannot be confused.
  EXPECT_EQ(ProposedThreshold(im, Channel::kRed, noPolyline, k, 0.3), 0.3);
  const EllipseOutline belowImage(30, 40, 5, 5);  // centre row 40 of a 30-row image
  EXPECT_EQ(ProposedThreshold(im, Channel::kRed, belowImage, k, 0.3), 0.3);
}

// ---- ApplyFilter and the filter choice
// -------------------------------------------------------------

TEST(ApplyFilterTest, HistoryTextsAndNoImage) {
  // Random pixels give more than one intensity, without which Contrast Enhance would report no
  // change.
  const ArgbImage im = RandomImage(8, 6, 11);
  struct Case {
    FilterKind kind;
    const char* text;
  };
  const Case cases[] = {{FilterKind::kGaussian, "GAUSSIAN"},
                        {FilterKind::kGrayShade, "Monochrome"},
                        {FilterKind::kContrastEnhance, "CONTRAST ENHANCE"},
                        {FilterKind::kLaplacian, "Laplacian"},
                        {FilterKind::kAverageRemoval, "low pass"},
                        {FilterKind::kBlur, "low pass"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FilterResult r = ApplyFilter(im, Channel::kAll, c.kind, 0);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.historyText, c.text);
    // Wrapping the text in std::string compares characters; EXPECT_EQ on two C strings would
    // compare addresses.
    EXPECT_EQ(FilterHistoryText(c.kind), std::string(c.text));
    EXPECT_FALSE(r.image.empty());
    EXPECT_FALSE(ApplyFilter(ArgbImage(), Channel::kAll, c.kind, 0).changed);
  }
  // The last argument selects the Gaussian kernel by its table index.
  EXPECT_EQ(ApplyFilter(im, Channel::kAll, FilterKind::kGaussian, 2).image,
            GaussianFilter(im, Channel::kAll, GaussKernelAt(2)));
}

TEST(FilterChoiceTest, StartsWithTheFiveByFiveGaussian) {
  const FilterChoice choice;
  EXPECT_EQ(choice.kind(), FilterKind::kGaussian);
  EXPECT_EQ(choice.kernelIndex(), 1);
  EXPECT_EQ(choice.kernel().halfSize, 2);
  // The initial caption has a small x, while choosing the 5 × 5 item gives "5X5", so the two
  // strings cannot be merged into one constant.
  EXPECT_EQ(choice.buttonCaption(), "5x5 Gaussian\nFilter");
  EXPECT_EQ(choice.thresholdValue(), 0.5);
  EXPECT_TRUE(choice.IsChecked(FilterMenuItem::k5x5));
}

TEST(FilterChoiceTest, MenuItemsSetKindKernelAndCaption) {
  struct Case {
    FilterMenuItem item;
    const char* menuText;
    FilterKind kind;
    int kernel;  // after choosing the item from the initial state
    const char* caption;
  };
  const Case cases[] = {
      {FilterMenuItem::k3x3, "3 X 3", FilterKind::kGaussian, 0, "3X3 Gaussian\nFilter"},
      {FilterMenuItem::k5x5, "5 X 5 Gausian", FilterKind::kGaussian, 1, "5X5 Gaussian\nFilter"},
      {FilterMenuItem::k7x7, "7 X 7 Gausian", FilterKind::kGaussian, 2, "7X7 Gaussian\nFilter"},
      {FilterMenuItem::k9x9, "9 X 9 Gaussian", FilterKind::kGaussian, 3, "\nFilter"},
      {FilterMenuItem::kContrastEnhance, "Contrast Enhance", FilterKind::kContrastEnhance, 1,
       "Contrast enhance\nFilter"},
      {FilterMenuItem::kMonochrome, "Monochrome", FilterKind::kGrayShade, 1, "Gray Shade\nFilter"},
      {FilterMenuItem::kLaplacian, "Laplacian", FilterKind::kLaplacian, 1, "Laplacian\nFilter"},
      {FilterMenuItem::kBlur, "Blur", FilterKind::kBlur, 1, "Blur\nFilter"},
      {FilterMenuItem::kRemoveAverage, "Remove average from image", FilterKind::kAverageRemoval, 1,
       "Average Removal\nFilter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuText);
    EXPECT_EQ(FilterMenuText(c.item), std::string(c.menuText));
    // A fresh object per case: items that are not Gaussian leave the kernel index alone, and the
    // expected 1 is the starting value.
    FilterChoice choice;
    choice.Choose(c.item);
    EXPECT_EQ(choice.kind(), c.kind);
    EXPECT_EQ(choice.kernelIndex(), c.kernel);
    EXPECT_EQ(choice.buttonCaption(), c.caption);
    EXPECT_EQ(FilterChoice::CaptionFor(c.kind, c.kernel), c.caption);
  }
}

TEST(FilterChoiceTest, CheckMarksFollowKernelAndKind) {
  FilterChoice choice;
  choice.Choose(FilterMenuItem::k3x3);
  choice.Choose(FilterMenuItem::kBlur);  // the kernel stays, the kind changes
  // Kernel size and filter kind are checked independently, so a size item and a kind item can
  // carry check marks at the same time.
  EXPECT_EQ(choice.kernelIndex(), 0);
  EXPECT_TRUE(choice.IsChecked(FilterMenuItem::k3x3));
  EXPECT_FALSE(choice.IsChecked(FilterMenuItem::k5x5));
  EXPECT_TRUE(choice.IsChecked(FilterMenuItem::kBlur));
  EXPECT_FALSE(choice.IsChecked(FilterMenuItem::kMonochrome));
  choice.Choose(FilterMenuItem::kMonochrome);
  EXPECT_TRUE(choice.IsChecked(FilterMenuItem::kMonochrome));
  EXPECT_FALSE(choice.IsChecked(FilterMenuItem::kBlur));
  choice.Choose(FilterMenuItem::k9x9);  // back to Gaussian with kernel 3
  EXPECT_EQ(choice.kind(), FilterKind::kGaussian);
  EXPECT_FALSE(choice.IsChecked(FilterMenuItem::k3x3));
  EXPECT_FALSE(choice.IsChecked(FilterMenuItem::kMonochrome));
  choice.Choose(FilterMenuItem::kContrastEnhance);
  EXPECT_TRUE(choice.IsChecked(FilterMenuItem::kContrastEnhance));
  choice.SetThresholdValue(0.25);
  EXPECT_EQ(choice.thresholdValue(), 0.25);
}

// ---- FFTW owners
// ----------------------------------------------------------------------------------

TEST(FftwTest, ForwardThenBackwardScalesByTheElementCount) {
  // Unequal sides make an exchange of rows and columns visible.
  const int rows = 3, cols = 5;
  FftwComplexBuffer in(rows, cols), spectrum(rows, cols), back(rows, cols);
  ASSERT_EQ(in.size(), 15u);
  for (std::size_t i = 0; i < in.size(); ++i)
    EXPECT_EQ(in[i], std::complex<double>(0, 0));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      in.at(r, c) = {r * 1.5 - c, 0.25 * c};
  // `in` already holds its data, so making a plan must not disturb the buffers. FFTW's measuring
  // planner modes overwrite them, and the sums below would then no longer match the spectrum.
  const FftwPlan2d forward(in, spectrum, FftDirection::kForward);
  const FftwPlan2d backward(spectrum, back, FftDirection::kBackward);
  EXPECT_FALSE(forward.inPlace());
  forward.Execute();
  // The zero frequency is the sum of all elements; (0, 1) follows FFTW's e^(−2πi·c/cols).
  std::complex<double> sum = 0, first = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      sum += in.at(r, c);
      first += in.at(r, c) * std::polar(1.0, -2 * std::numbers::pi * c / cols);
    }
  EXPECT_NEAR(std::abs(spectrum.at(0, 0) - sum), 0, 1e-12);
  EXPECT_NEAR(std::abs(spectrum.at(0, 1) - first), 0, 1e-12);
  // FFTW does not scale its transforms, hence the division by 3 × 5 = 15 below. The backward
  // transform must leave `spectrum` intact, since the in-place result is compared with it further
  // down.
  backward.Execute();
  for (std::size_t i = 0; i < in.size(); ++i)
    EXPECT_NEAR(std::abs(back[i] / 15.0 - in[i]), 0, 1e-12);

  // In place, and new-array execution on another buffer of the same size.
  FftwComplexBuffer data(rows, cols), other(rows, cols);
  const FftwPlan2d inPlace(data, FftDirection::kForward);
  EXPECT_TRUE(inPlace.inPlace());
  for (std::size_t i = 0; i < in.size(); ++i)
    other[i] = in[i];
  // The plan was made on `data` but runs on `other`. Passing `other` twice keeps the call in
  // place, as the plan is.
  inPlace.Execute(other, other);
  for (std::size_t i = 0; i < in.size(); ++i)
    EXPECT_NEAR(std::abs(other[i] - spectrum[i]), 0, 1e-12);
}

TEST(FftwTest, MisuseIsRefused) {
  FftwComplexBuffer a(4, 4), b(4, 5), c(4, 4);
  EXPECT_THROW(FftwPlan2d(a, b, FftDirection::kForward), std::invalid_argument);
  FftwComplexBuffer empty;
  EXPECT_THROW(FftwPlan2d(empty, FftDirection::kForward), std::invalid_argument);
  const FftwPlan2d outOfPlace(a, c, FftDirection::kForward);
  // A plan made for two separate buffers may not be run in place, and the next line shows that the
  // 4 × 5 buffer is refused for a 4 × 4 plan.
  EXPECT_THROW(outOfPlace.Execute(a, a), std::invalid_argument);
  EXPECT_THROW(outOfPlace.Execute(a, b), std::invalid_argument);
  EXPECT_TRUE(FftwComplexBuffer(0, 7).empty());
}

TEST(FftwTest, MovesTransferOwnership) {
  FftwComplexBuffer a(2, 2);
  a[3] = {1, 2};
  FftwComplexBuffer b = std::move(a);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(b[3], std::complex<double>(1, 2));
  // Planned on `b`, after the storage has moved there from `a`.
  FftwPlan2d p(b, FftDirection::kForward);
  FftwPlan2d q = std::move(p);
  EXPECT_FALSE(p.valid());
  EXPECT_TRUE(q.valid());
  // The one nonzero element is 1 + 2i, so the zero frequency, which is the sum of the elements,
  // equals it. The transform is in place and overwrites `b`.
  q.Execute();
  EXPECT_NEAR(std::abs(b[0] - std::complex<double>(1, 2)), 0, 1e-15);
}

TEST(FftwTest, ThreadsPlanAndExecuteAtTheSameTime) {
  // Plans are made and destroyed under the planner lock while other threads execute.
  constexpr int kThreads = 4;
  // One counter per thread: each thread writes its own element, so no lock is needed, and the
  // counts are read after the joins.
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([t, &failures] {
      for (int round = 0; round < 30; ++round) {
        // Sides run from 8 to 12 and shift with thread and round, so plans of different sizes are
        // made at the same moment.
        const int n = 8 + (t + round) % 5;
        FftwComplexBuffer data(n, n + 1);
        for (std::size_t i = 0; i < data.size(); ++i)
          data[i] = {static_cast<double>(i % 7), 0};
        const FftwPlan2d forward(data, FftDirection::kForward);
        const FftwPlan2d backward(data, FftDirection::kBackward);
        forward.Execute();
        backward.Execute();
        // Forward then backward multiplies by the element count, n × (n + 1).
        const double scale = n * (n + 1.0);
        for (std::size_t i = 0; i < data.size(); ++i)
          if (std::abs(data[i] / scale - std::complex<double>(i % 7, 0)) > 1e-9) ++failures[t];
      }
    });
  }
  // Joining must come before the counters are read and before `failures`, which the threads hold
  // by reference, goes out of scope.
  for (std::thread& th : threads)
    th.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace qm::image
