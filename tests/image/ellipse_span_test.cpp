/*
 * Checks that the columns InsideSpan gives for a row match IsInside pixel by pixel, for several
 * ellipses and margins, on rows above and below the picture as well.
 */
#include "image/ellipse_span.h"

#include <gtest/gtest.h>

namespace qm::image {
namespace {

TEST(InsideSpan, SameColumnsAsThePerPixelTest) {
  // Radius 0.4 about (32, 32) reaches no pixel centre at margin 0, the nearest being 0.5 away on
  // both axes; the ellipse about (99.5, 50) runs past the right edge.
  const EllipseOutline shapes[] = {
      {50, 40, 30, 20},          {10.5, 10.5, 10, 10}, {0, 0, 15, 15},
      {99.5, 50, 60, 45},        {32, 32, 0.4, 0.4},   {32, 32, 3, 0.6},
      {25.25, 17.75, 7.3, 11.9},
  };
  const int width = 100, height = 80;
  for (const EllipseOutline& e : shapes) {
    for (int margin : {-3, 0, 2, 10}) {
      for (int y = -2; y < height + 2; ++y) {
        const PixelSpan span = InsideSpan(e, y, margin, width);
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(span.contains(x), e.IsInside(x, y, margin))
              << "ellipse (" << e.centreX << ", " << e.centreY << ", " << e.radiusX << ", "
              << e.radiusY << ") margin " << margin << " at (" << x << ", " << y << ")";
        }
      }
    }
  }
  EXPECT_TRUE(InsideSpan(EllipseOutline(), 0, 0, 10).empty());
  EXPECT_TRUE(InsideSpan(EllipseOutline(5, 5, 5, 5), 5, 0, 0).empty());
}

}  // namespace
}  // namespace qm::image
