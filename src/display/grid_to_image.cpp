/*
 * Converts numbers to opaque pixels through a single per-intensity rule, ColourisePixel. Both the
 * in-place recolouring of an intensity buffer and the conversion of a grid of doubles tabulate
 * that rule for 0 to 255 before their pixel loop and then just index the table, so a change to the
 * rule reaches both paths. The grid path adds a linear scaling from value to intensity in front of
 * the table.
 */
#include "display/grid_to_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "display/colour_table.h"

namespace qm::display {

raster::Argb ColourisePixel(int e, bool colour, Banding banding) {
  e = std::clamp(e, 0, 255);
  // Integer division drops the remainder: 100 becomes 6 * 15 = 90, while 255 is itself a multiple
  // and stays.
  if (banding == Banding::kSteps) e = e / 15 * 15;
  if (colour) {
    int index = e * 299 / 255;
    // The index runs from 0 to 299. With kMarkers, e = 26 gives 7774 / 255 = 30 and turns black,
    // while e = 27 gives 31 and keeps its colour.
    if (banding != Banding::kNone && index % 30 == 0) index = 0;
    return ColourTable()[static_cast<std::size_t>(index)];
  }
  if (banding == Banding::kMarkers && e % 25 == 0) e = 0;
  return raster::MakeArgb(255, e, e, e);
}

// Not repeatable on the same buffer: an opaque pixel has its top bit set, so a second pass would
// read it as a negative intensity and map it to 0.
void ColouriseImage(std::span<raster::Argb> pixels, bool colour, Banding banding) {
  // 256 intensities after clamping: look each one up once.
  std::array<raster::Argb, 256> lut{};
  for (int e = 0; e < 256; ++e)
    lut[static_cast<std::size_t>(e)] = ColourisePixel(e, colour, banding);
  for (raster::Argb& p : pixels) {
    // The signed reading matters for negative intensities: 0xFFFFFFFF is -1 and clamps to 0, not
    // to 255.
    const int e = std::clamp(static_cast<int>(static_cast<int32_t>(p)), 0, 255);
    p = lut[static_cast<std::size_t>(e)];
  }
}

void ColouriseImage(raster::ArgbImage& image, bool colour, Banding banding) {
  // The smaller count wins, so the span stays inside the vector even if width × height disagrees
  // with it.
  const std::size_t n =
      std::min(image.pixels.size(), image.empty() ? std::size_t{0}
                                                  : static_cast<std::size_t>(image.width) *
                                                        static_cast<std::size_t>(image.height));
  ColouriseImage(std::span<raster::Argb>(image.pixels.data(), n), colour, banding);
}

raster::ArgbImage GridToImage(std::span<const double> values, int width, int height,
                              const GridToImageOptions& options) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t h = static_cast<std::size_t>(height);
  if (values.size() != w * h) return {};

  double lo = options.lo;
  double hi = options.hi;
  if (!options.fixedRange) {
    // The checks above guarantee at least one value, so both iterators can be dereferenced.
    const auto [minIt, maxIt] = std::minmax_element(values.begin(), values.end());
    lo = *minIt;
    hi = *maxIt;
  }
  const double scale = 255.0 / (hi - lo);

  // Intensities outside 0 … 255 are clamped when coloured, so clamping the scaled value to a
  // slightly wider band first changes nothing but keeps the integer conversion defined.
  const auto intensity = [&](double v) {
    const double s = (v - lo) * scale;
    // A flat grid also ends here: hi == lo makes the scale infinite, and 0 times infinity is NaN,
    // which has no defined conversion to int.
    if (std::isnan(s)) return 0;
    return static_cast<int>(std::clamp(s, -1.0, 256.0));
  };

  raster::ArgbImage image(width, height);
  std::array<raster::Argb, 256> lut{};
  for (int e = 0; e < 256; ++e)
    lut[static_cast<std::size_t>(e)] = ColourisePixel(e, options.colour, options.banding);
  for (std::size_t r = 0; r < h; ++r) {
    const double* row = values.data() + r * w;
    raster::Argb* out = image.pixels.data() + r * w;
    for (std::size_t c = 0; c < w; ++c) {
      const std::size_t src = options.mirror ? w - 1 - c : c;
      const int e = std::clamp(intensity(row[src]), 0, 255);
      out[c] = lut[static_cast<std::size_t>(e)];
    }
  }
  return image;
}

}  // namespace qm::display
