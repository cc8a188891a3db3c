// The FFT outline file (".oln"): the mirror outline, the FFT sidelobe selector and the
// obstruction of one analysis, so that the next interferogram can use the same outlines.
//
// Binary, little-endian, no header. Three sections, each an ellipse and its drawn polyline:
//   4 doubles  centre x, centre y, radius x, radius y
//   int32      n, the number of polyline points
//   n x (int32 x, int32 y)
// Section 1 is the mirror outline (image pixels), 2 the sidelobe selector (FFT pixels),
// 3 the obstruction; files that end after section 2 are read without an obstruction.
#pragma once

#include <string>

#include "image/ellipse_outline.h"

namespace qm::fourier {

struct FftOutlines {
  image::EllipseOutline mirror;
  image::EllipseOutline sidelobe;
  bool hasObstruction = false;
  image::EllipseOutline obstruction;
};

//! Shown (with the path) when a file is not an FFT outline file; nothing changes.
inline constexpr const char* kInvalidOutlineFileMessage = "%s is not a valid FFT outline file.";

std::string FormatFftOutlines(const FftOutlines& outlines);
//! Parses ".oln" bytes; the polylines are taken as they stand. False (with a reason) when
//! a section is incomplete; `outlines` is then untouched.
bool ParseFftOutlines(const std::string& bytes, FftOutlines& outlines, std::string* reason);

bool SaveFftOutlines(const std::string& path, const FftOutlines& outlines, std::string* error);
bool ReadFftOutlines(const std::string& path, FftOutlines& outlines, std::string* error);

}  // namespace qm::fourier
