// The colour channel that analysis reads from an interferogram, and the intensity rule.
#pragma once

#include "raster/argb_image.h"

namespace qm::image {

//! Which part of a pixel is its intensity.
enum class Channel { kRed, kGreen, kBlue, kAll };

//! Intensity 0..255 of a pixel: the red, green or blue byte, or for All the luminance
//! 0.299 R + 0.587 G + 0.114 B truncated toward zero.
inline int Intensity(raster::Argb pixel, Channel channel) {
  const int r = raster::RedOf(pixel), g = raster::GreenOf(pixel), b = raster::BlueOf(pixel);
  switch (channel) {
    case Channel::kRed:
      return r;
    case Channel::kGreen:
      return g;
    case Channel::kBlue:
      return b;
    case Channel::kAll:
      break;
  }
  // The weights sum to 1 only up to rounding: without the slack a grey 254 would come out
  // as 253.
  return static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b + 1e-9);
}

}  // namespace qm::image
