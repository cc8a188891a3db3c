// The run of pixels of one grid row that lies inside an ellipse.
//
// An ellipse is convex, so the pixels of a row inside it form one run. Finding the run's
// ends once per row, with the same inside test as EllipseOutline::IsInside, lets a loop over
// a grid skip the test per pixel while giving exactly the same pixels.
#pragma once

#include "image/ellipse_outline.h"

namespace qm::image {

struct PixelSpan {
  int begin = 0;  // first column inside
  int end = 0;    // one past the last column inside; begin == end: none
  bool empty() const { return begin >= end; }
  bool contains(int x) const { return x >= begin && x < end; }
};

//! The columns x in [0, width) of row y with e.IsInside(x, y, margin).
PixelSpan InsideSpan(const EllipseOutline& e, int y, int margin, int width);

}  // namespace qm::image
