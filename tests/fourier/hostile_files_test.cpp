// Damaged files against every parser of the program's own formats: truncations, flipped
// bytes, inflated counts and numbers. A parser may accept or refuse a damaged file, but it
// must neither crash nor allocate without bound, and a refused file must leave the target
// exactly as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/progress.h"
#include "fourier/fft_outline_file.h"
#include "image/ellipse_outline.h"
#include "image/excluded_regions.h"
#include "optics/mirror_config.h"
#include "wavefront/wavefront_file.h"

namespace qm::fourier {
namespace {

//! Damaged copies of `good`, the same every run.
std::vector<std::string> Damaged(const std::string& good, int count) {
  std::mt19937 random(20261231);
  std::vector<std::string> out;
  const char* inflated[] = {"99999999", "2147483647", "-2147483648", "1e308", "nan", "-1", "0"};
  for (int k = 0; k < count; ++k) {
    std::string s = good;
    const size_t at = s.empty() ? 0 : random() % s.size();
    switch (k % 5) {
      case 0:  // truncated anywhere
        s.resize(at);
        break;
      case 1:  // a few bytes replaced by anything
        for (int i = 0; i < 4 && !s.empty(); ++i)
          s[random() % s.size()] = static_cast<char>(random() & 0xFF);
        break;
      case 2:  // a number replaced by a huge, negative or non-finite one
        s.insert(at, inflated[random() % std::size(inflated)]);
        break;
      case 3:  // a run cut out of the middle
        s.erase(at, random() % 64);
        break;
      case 4:  // a run repeated
        s.insert(at, s.substr(at, random() % 64));
        break;
    }
    out.push_back(std::move(s));
  }
  return out;
}

TEST(HostileFiles, WavefrontFilesAreReadOrRefusedWithAReason) {
  wavefront::WavefrontGrid grid(40, 30);
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x)
      grid.at(x, y) = (x * 7 + y * 3) % 11 * 0.01;
  ProgressSink quiet;
  const std::string good =
      wavefront::FormatWavefrontFile(grid, image::EllipseOutline(20, 15, 14, 14),
                                     image::EllipseOutline(20, 15, 3, 3), 200, 2000, 632.8, quiet);
  // Announcing a huge map in the header must not allocate it.
  for (const char* header : {"99999 99999\n", "100000000 2\n", "2147483647 2147483647\n"}) {
    wavefront::WavefrontFileContent content;
    std::string reason;
    EXPECT_EQ(wavefront::ParseWavefrontFile(header + good, content, quiet,
                                            wavefront::WavefrontProgress::kPercent, &reason),
              wavefront::WavefrontReadStatus::kInvalid)
        << header;
    EXPECT_FALSE(reason.empty());
  }
  for (const std::string& bad : Damaged(good, 400)) {
    wavefront::WavefrontFileContent content;
    std::string reason;
    const wavefront::WavefrontReadStatus status = wavefront::ParseWavefrontFile(
        bad, content, quiet, wavefront::WavefrontProgress::kPercent, &reason);
    if (status == wavefront::WavefrontReadStatus::kOk) {
      EXPECT_GT(content.grid.width, 0);
      EXPECT_EQ(content.grid.values.size(),
                static_cast<size_t>(content.grid.width) * content.grid.height);
    } else {
      EXPECT_FALSE(reason.empty());
    }
  }
}

TEST(HostileFiles, RefusedOutlineFilesLeaveTheOutlinesAsTheyWere) {
  FftOutlines outlines;
  outlines.mirror = image::EllipseOutline(320, 240, 200, 198);
  outlines.sidelobe = image::EllipseOutline(400, 300, 30, 30);
  outlines.hasObstruction = true;
  outlines.obstruction = image::EllipseOutline(320, 240, 40, 40);
  const std::string good = FormatFftOutlines(outlines);
  for (const std::string& bad : Damaged(good, 400)) {
    FftOutlines target;
    target.mirror = image::EllipseOutline(1, 2, 3, 4);
    std::string reason;
    if (!ParseFftOutlines(bad, target, &reason)) {
      EXPECT_EQ(target.mirror.centreX, 1);
      EXPECT_EQ(target.mirror.radiusX, 3);
      EXPECT_FALSE(target.hasObstruction);
    }
  }
}

TEST(HostileFiles, RegionFilesAppendOnlyWholeRegions) {
  image::ExcludedRegions regions;
  regions.shapeKind = image::ExcludedRegions::ShapeKind::Circle;
  regions.AddAreaPoint({100, 100});
  regions.AddAreaPoint({120, 100});
  ASSERT_TRUE(regions.EndCurrentArea());
  regions.shapeKind = image::ExcludedRegions::ShapeKind::Polygon;
  for (image::IntPoint p : {image::IntPoint{10, 10}, {60, 12}, {40, 70}, {5, 50}})
    regions.AddAreaPoint(p);
  ASSERT_TRUE(regions.EndCurrentArea());
  const std::string good = regions.Serialize();
  for (const std::string& bad : Damaged(good, 400)) {
    image::ExcludedRegions target;
    target.AppendFromBytes(bad);
    // Whatever was taken is usable: the list is bounded by the bytes, and the inside test
    // and the mask of a picture work on it.
    EXPECT_LE(target.size(), bad.size());
    (void)target.Contains(50, 50);
    EXPECT_EQ(target.Mask(64, 48).size(), 64u * 48u);
  }
}

TEST(HostileFiles, RefusedMirrorFilesLeaveTheConfigurationAsItWas) {
  optics::MirrorConfig written;
  written.name = "Test 200 f/5";
  written.diameter = 203.2;
  written.roc = 2032;
  written.Recompute();
  const std::string good = written.ToIniBytes();
  for (const std::string& bad : Damaged(good, 400)) {
    optics::MirrorConfig target;
    const std::string before = target.ToIniBytes();
    std::string error;
    if (!target.FromIniBytes(bad, &error)) {
      EXPECT_EQ(target.ToIniBytes(), before);
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace qm::fourier
