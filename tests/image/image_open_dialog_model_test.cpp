/*
 * Drives the open dialog's preview with a valid picture, a junk file and the preview switched off.
 * Selecting a decodable file fills the size texts and the thumbnail; a failed selection or
 * switching off clears them, so the valid file is selected again in between.
 */
#include "image/image_open_dialog_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "interferogram_fixture.h"

namespace qm::image {
namespace {

namespace fs = std::filesystem;
using raster::ArgbImage;

TEST_F(InterferogramTest, OpenPreviewShowsThumbnailAndTexts) {
  ArgbImage picture(200, 100);
  // The multiplier scatters the colours so that PNG compresses them badly and the file exceeds the
  // 1 KB that the size check needs.
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  const std::string path = Save("preview.png", picture);
  const long kb = static_cast<long>(fs::file_size(path) / 1024);
  ASSERT_GT(kb, 0);
  Write("junk.png", "junk");

  ImageOpenDialogModel preview(120, 90);
  EXPECT_TRUE(preview.ShowPreview());
  ASSERT_TRUE(preview.SelectionChanged(path));
  EXPECT_EQ(preview.WidthText(), "Width: 200 pixels");
  EXPECT_EQ(preview.HeightText(), "Height: 100 pixels");
  EXPECT_EQ(preview.SizeText(), "Size: " + std::to_string(kb) + " Kb");
  EXPECT_EQ(preview.Thumbnail().width, 120);
  EXPECT_EQ(preview.Thumbnail().height, 45);  // 90 × 100 / 200

  EXPECT_FALSE(preview.SelectionChanged(Path("junk.png")));
  EXPECT_FALSE(preview.HasPreview());
  EXPECT_EQ(preview.WidthText(), "");

  ASSERT_TRUE(preview.SelectionChanged(path));
  preview.SetShowPreview(false);
  EXPECT_FALSE(preview.HasPreview());
  EXPECT_EQ(preview.SizeText(), "");
  EXPECT_FALSE(preview.SelectionChanged(path));
  EXPECT_FALSE(preview.HasPreview());
}

}  // namespace
}  // namespace qm::image
