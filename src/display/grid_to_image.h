// Turning numbers into pictures: 8-bit intensities into grey or rainbow pixels, and any
// grid of doubles (a wavefront, a simulated Foucault or Ronchi image, a phase map) into a
// bitmap.
#pragma once

#include <cstdint>
#include <span>

#include "raster/argb_image.h"

namespace qm::display {

//! How ColouriseImage marks levels.
enum class Banding : int {
  kNone = 0,     //!< smooth
  kSteps = 1,    //!< intensities quantised to steps of 15 (with black markers in colour)
  kMarkers = 2,  //!< black marker lines at regular levels
};

//! Opaque pixel of intensity `e`: e is clamped to 0 … 255; kSteps first quantises it to a
//! multiple of 15. In colour the pixel is ColourTable()[e × 299 / 255] (integer arithmetic),
//! and with kSteps or kMarkers an index divisible by 30 becomes the black entry 0. In grey
//! the pixel is (e, e, e), and with kMarkers a value divisible by 25 becomes black.
raster::Argb ColourisePixel(int e, bool colour, Banding banding);

//! Rewrites in place a buffer whose words hold signed 32-bit intensities into opaque ARGB
//! pixels, each by ColourisePixel.
void ColouriseImage(std::span<raster::Argb> pixels, bool colour, Banding banding);
//! The same on all width × height pixels of `image`.
void ColouriseImage(raster::ArgbImage& image, bool colour, Banding banding);

//! How GridToImage maps values to pixels.
struct GridToImageOptions {
  bool fixedRange = false;  // true: use lo … hi below; false: the data's own extremes
  double lo = 0;            // value of intensity 0 (with fixedRange)
  double hi = 1;            // value of intensity 255 (with fixedRange)
  bool colour = false;      // rainbow instead of grey
  Banding banding = Banding::kNone;
  bool mirror = false;  // true: left-right mirrored (bitmap column i shows grid column w−1−i)
};

//! A width × height opaque bitmap of the row-major grid `values` (row 0 is the top row).
//! Without a fixed range, lo and hi are the smallest and largest of all values (0.0 cells
//! count like any other). Each value v becomes the intensity trunc((v − lo) × 255/(hi − lo)),
//! which ColourisePixel clamps to 0 … 255 and colours. A value that maps to no number (a
//! NaN, or v = lo = hi) takes intensity 0. Returns an empty image when the size is not
//! positive or `values` does not hold exactly width × height values.
raster::ArgbImage GridToImage(std::span<const double> values, int width, int height,
                              const GridToImageOptions& options);

}  // namespace qm::display
