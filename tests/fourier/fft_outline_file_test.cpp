/*
 * Formats mirror, sidelobe and obstruction outlines to bytes and parses them back, whole, without
 * the optional last section, and cut short.
 */
#include "fourier/fft_outline_file.h"

#include <gtest/gtest.h>

#include <string>

#include "image/ellipse_outline.h"

namespace qm::fourier {
namespace {

TEST(FftOutlineFile, TwoAndThreeSections) {
  FftOutlines o;
  o.mirror = image::EllipseOutline(320.5, 240.5, 300, 298);
  o.sidelobe = image::EllipseOutline(400, 300, 40, 40);
  o.obstruction = image::EllipseOutline(320.5, 240.5, 60, 60);
  const std::string bytes = FormatFftOutlines(o);
  FftOutlines back;
  ASSERT_TRUE(ParseFftOutlines(bytes, back, nullptr));
  EXPECT_TRUE(back.hasObstruction);
  EXPECT_EQ(back.mirror, o.mirror);
  EXPECT_EQ(back.sidelobe, o.sidelobe);
  EXPECT_EQ(back.obstruction, o.obstruction);
  // Without the third section the obstruction is not touched.
  const size_t third = 4 * 8 + 4 + 8 * o.obstruction.polyline.size();
  // The last section takes 32 + 4 bytes plus 8 for each polyline point; removing exactly that many
  // leaves two complete sections.
  FftOutlines two;
  ASSERT_TRUE(ParseFftOutlines(bytes.substr(0, bytes.size() - third), two, nullptr));
  EXPECT_FALSE(two.hasObstruction);
  EXPECT_EQ(two.sidelobe, o.sidelobe);
  // Cut anywhere else: refused, nothing changed.
  for (size_t n : {size_t{0}, size_t{10}, size_t{40}, bytes.size() - third - 3, bytes.size() - 5}) {
    SCOPED_TRACE(n);
    // Starts with known outlines, so a parse that fails midway but has already stored a sidelobe
    // would show.
    FftOutlines kept = two;
    std::string reason;
    EXPECT_FALSE(ParseFftOutlines(bytes.substr(0, n), kept, &reason));
    EXPECT_EQ(kept.sidelobe, two.sidelobe);
  }
}

}  // namespace
}  // namespace qm::fourier
