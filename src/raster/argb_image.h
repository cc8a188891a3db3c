// A plain 32-bit ARGB picture, the pixel record every module passes around.
//
// No Qt here on purpose: the numeric modules read and write pictures through this record,
// and only raster/ turns it into a QImage (Format_ARGB32 has the same memory layout: one
// native-endian 32-bit word 0xAARRGGBB per pixel, rows top-down, no padding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::raster {

//! 0xAARRGGBB, alpha in the top byte (not premultiplied).
using Argb = uint32_t;

//! Builds an ARGB word from its four 8-bit components.
constexpr Argb MakeArgb(int a, int r, int g, int b) {
  return (static_cast<Argb>(a & 0xFF) << 24) | (static_cast<Argb>(r & 0xFF) << 16) |
         (static_cast<Argb>(g & 0xFF) << 8) | static_cast<Argb>(b & 0xFF);
}
constexpr int AlphaOf(Argb c) {
  return static_cast<int>((c >> 24) & 0xFF);
}
constexpr int RedOf(Argb c) {
  return static_cast<int>((c >> 16) & 0xFF);
}
constexpr int GreenOf(Argb c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(Argb c) {
  return static_cast<int>(c & 0xFF);
}

//! A width × height picture; pixel (x, y) is pixels[y × width + x], x to the right, y down,
//! rows top-down. A picture with a zero or negative size is empty (0 × 0, no pixels).
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<Argb> pixels;  // rows top-down, 0xAARRGGBB

  ArgbImage() = default;
  //! A w × h picture filled with `fill`; a non-positive size gives the empty picture.
  ArgbImage(int w, int h, Argb fill = 0xFF000000) {
    if (w > 0 && h > 0) {
      width = w;
      height = h;
      pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
    }
  }

  bool empty() const { return width <= 0 || height <= 0; }
  //! True when (x, y) names a pixel of the picture.
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  //! Pixel (x, y); the caller keeps (x, y) inside the picture.
  Argb& at(int x, int y) { return pixels[index(x, y)]; }
  Argb at(int x, int y) const { return pixels[index(x, y)]; }

  //! Fills every pixel with `colour`.
  void fill(Argb colour) { pixels.assign(pixels.size(), colour); }

  friend bool operator==(const ArgbImage&, const ArgbImage&) = default;

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

}  // namespace qm::raster
