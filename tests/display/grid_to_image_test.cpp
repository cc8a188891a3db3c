/*
 * Checks how a grid of doubles becomes a bitmap. A value is scaled to an intensity of 0 to 255,
 * over the data's own range or a fixed one, then clamped, optionally banded and turned into a grey
 * or a colour table entry. The tests follow that path backwards: single intensities through
 * ColourisePixel, whole buffers through ColouriseImage, then GridToImage end to end with mirroring
 * and degenerate input. Colour expectations are read from the live table through Table, so they
 * fix which entry is chosen and not its colour.
 */
#include "display/grid_to_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "display/colour_table.h"

namespace qm::display {
namespace {

constexpr raster::Argb Grey(int e) {
  return raster::MakeArgb(255, e, e, e);
}
raster::Argb Table(int i) {
  return ColourTable()[static_cast<std::size_t>(i)];
}

// Steps of 15 are taken before the table lookup. The colour entries match e * 299 / 255 truncated:
// 128 gives 150, 26 gives 30, and 131 first drops to 120 and then gives 140.
TEST(ColourisePixel, ClampsQuantisesAndMarks) {
  struct Case {
    const char* name;
    int e;
    bool colour;
    Banding banding;
    raster::Argb want;
  };
  // Markers go by the intensity in grey mode but by the table index in colour: 128 and 26 are not
  // multiples of 25, yet their indices 150 and 30 are marked.
  const Case cases[] = {
      {"grey negative clamps to 0", -5, false, Banding::kNone, Grey(0)},
      {"grey above 255 clamps", 300, false, Banding::kNone, Grey(255)},
      {"grey 254 stays", 254, false, Banding::kNone, Grey(254)},
      {"grey steps of 15", 29, false, Banding::kSteps, Grey(15)},
      {"grey steps keep a multiple", 45, false, Banding::kSteps, Grey(45)},
      {"grey marker at a multiple of 25", 100, false, Banding::kMarkers, Grey(0)},
      {"grey no marker beside it", 101, false, Banding::kMarkers, Grey(101)},
      {"grey no marker without banding", 100, false, Banding::kNone, Grey(100)},
      {"grey steps draw no markers", 75, false, Banding::kSteps, Grey(75)},
      {"colour 0 is the black entry", 0, true, Banding::kNone, Table(0)},
      {"colour 255 is entry 299", 255, true, Banding::kNone, Table(299)},
      {"colour 128 is entry 150", 128, true, Banding::kNone, Table(150)},
      {"colour marker at index 150", 128, true, Banding::kMarkers, Table(0)},
      {"colour marker at index 30", 26, true, Banding::kMarkers, Table(0)},
      {"colour index 30 unmarked without banding", 26, true, Banding::kNone, Table(30)},
      {"colour steps quantise first", 131, true, Banding::kSteps, Table(140)},
      {"colour steps: below 15 is the black entry", 14, true, Banding::kSteps, Table(0)},
      {"colour above 255 clamps", 1000, true, Banding::kNone, Table(299)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ColourisePixel(c.e, c.colour, c.banding), c.want);
  }
}

TEST(ColouriseImage, RewritesSignedIntensitiesInPlace) {
  raster::ArgbImage image(3, 1);
  // Before the call the pixels hold raw intensities. The -20 is stored as a huge unsigned number
  // and must be read back as signed, or it would clamp to 255 instead of 0.
  image.pixels = {static_cast<raster::Argb>(int32_t{-20}), 200u, 70000u};
  ColouriseImage(image, false, Banding::kNone);
  EXPECT_EQ(image.pixels, (std::vector<raster::Argb>{Grey(0), Grey(200), Grey(255)}));

  std::vector<raster::Argb> buffer = {0u, 128u};
  ColouriseImage(std::span<raster::Argb>(buffer), true, Banding::kNone);
  EXPECT_EQ(buffer, (std::vector<raster::Argb>{Table(0), Table(150)}));
}

TEST(GridToImage, DataRangeMapsExtremesToBlackAndWhite) {
  // Two rows: row 0 is the top of the bitmap.
  const std::vector<double> grid = {0.0, 1.0, 1.0,  //
                                    1.0, 0.0, 0.5};
  // The smallest value, 0.0, becomes 0 and the largest, 1.0, becomes 255; 0.5 gives 127.5, which
  // is truncated to 127.
  const raster::ArgbImage image = GridToImage(grid, 3, 2, {});
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, (std::vector<raster::Argb>{Grey(0), Grey(255), Grey(255),  //
                                                     Grey(255), Grey(0), Grey(127)}));
}

TEST(GridToImage, FixedRangeIgnoresTheDataAndClampsOutsideIt) {
  GridToImageOptions fixed;
  fixed.fixedRange = true;
  fixed.lo = 0;
  fixed.hi = 2;
  // Over the range 0 to 2, 1.0 gives 127.5 and so 127, and 0.03 gives 3.825 and so 3; 3.0 and -1.0
  // fall outside and clamp.
  const std::vector<double> grid = {0.0, 1.0, 2.0, 3.0, -1.0, 0.03};
  const raster::ArgbImage image = GridToImage(grid, 6, 1, fixed);
  EXPECT_EQ(image.pixels, (std::vector<raster::Argb>{Grey(0), Grey(127), Grey(255), Grey(255),
                                                     Grey(0), Grey(3)}));

  // Without the fixed flag lo and hi are ignored.
  fixed.fixedRange = false;
  // The data's own range puts 1.0 at 255; the leftover range 0 to 2 would have given 127.
  const raster::ArgbImage fromData = GridToImage(std::vector<double>{0.0, 1.0}, 2, 1, fixed);
  EXPECT_EQ(fromData.pixels[1], Grey(255));
}

TEST(GridToImage, ColourAndBandingGoThroughTheColouring) {
  GridToImageOptions options;
  options.colour = true;
  const std::vector<double> grid = {-1.0, 0.0, 1.0};  // intensities 0, 127, 255
  EXPECT_EQ(GridToImage(grid, 3, 1, options).pixels,
            (std::vector<raster::Argb>{Table(0), Table(148), Table(299)}));
  options.colour = false;
  options.banding = Banding::kSteps;  // 127 → 120
  EXPECT_EQ(GridToImage(grid, 3, 1, options).pixels[1], Grey(120));
}

TEST(GridToImage, MirrorReversesEveryRow) {
  GridToImageOptions options;
  options.mirror = true;
  const std::vector<double> grid = {0.0, 0.5, 1.0,  //
                                    1.0, 1.0, 0.0};
  // Values are reversed within a row while the rows keep their places. Neither row reads the same
  // backwards, so a missing flip would show.
  const raster::ArgbImage image = GridToImage(grid, 3, 2, options);
  EXPECT_EQ(image.pixels, (std::vector<raster::Argb>{Grey(255), Grey(127), Grey(0),  //
                                                     Grey(0), Grey(255), Grey(255)}));
}

TEST(GridToImage, DegenerateInput) {
  // A flat grid has no range: every cell takes intensity 0 rather than an undefined value.
  EXPECT_EQ(GridToImage(std::vector<double>(4, 0.7), 2, 2, {}).pixels,
            std::vector<raster::Argb>(4, Grey(0)));
  // A value that is not a number is black; the others keep their grey.
  GridToImageOptions fixed;
  // A fixed range keeps the infinities out of the scale itself, so they simply clamp to white and
  // black.
  fixed.fixedRange = true;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(GridToImage(std::vector<double>{nan, 1.0, inf, -inf}, 4, 1, fixed).pixels,
            (std::vector<raster::Argb>{Grey(0), Grey(255), Grey(255), Grey(0)}));
  // Sizes that do not match the values give no picture.
  EXPECT_TRUE(GridToImage(std::vector<double>(5, 1.0), 2, 2, {}).empty());
  EXPECT_TRUE(GridToImage(std::vector<double>(4, 1.0), 2, 3, {}).empty());
  EXPECT_TRUE(GridToImage({}, 0, 0, {}).empty());
  // -2 times -2 is 4, the number of values, so comparing the product alone would accept this;
  // negative sizes have to be refused in their own right.
  EXPECT_TRUE(GridToImage(std::vector<double>(4, 1.0), -2, -2, {}).empty());
}

}  // namespace
}  // namespace qm::display
