// Integer image points: clicked edge points, polyline vertices, marker points.
#pragma once

namespace qm::image {

//! A pixel position in image coordinates (x to the right, y down, origin at the top-left
//! pixel). The pixel's centre is at (x + 0.5, y + 0.5).
struct IntPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

}  // namespace qm::image
