// The fixture of the interferogram tests: pictures loaded through a file in a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "image/interferogram.h"
#include "optics/mirror_config.h"
#include "raster/argb_image.h"
#include "raster/image_file.h"
#include "support/scratch_folder.h"

namespace qm::image {

//! A w × h opaque grey picture of level `value`.
inline raster::ArgbImage Grey(int w, int h, int value) {
  return raster::ArgbImage(w, h, raster::MakeArgb(255, value, value, value));
}

class InterferogramTest : public testing_support::ScratchFolderTest {
 protected:
  // Writes `picture` as a PNG file and returns its path.
  std::string Save(const std::string& name, const raster::ArgbImage& picture) const {
    const std::string path = Path(name);
    EXPECT_TRUE(raster::SaveImageFile(path, picture, "image/png"));
    return path;
  }
  // Loads `picture` through a file with no flips.
  void Load(Interferogram& igram, const raster::ArgbImage& picture,
            const std::string& name = "igram.png") {
    ASSERT_TRUE(igram.LoadFromFile(Save(name, picture), optics::MirrorConfig{}).changed);
  }
};

}  // namespace qm::image
