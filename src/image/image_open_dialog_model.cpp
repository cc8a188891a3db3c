/*
 * Turns a selected file into a thumbnail and three texts that are set together or emptied
 * together; while the preview is off, a new selection changes nothing and returns false.
 */
#include "image/image_open_dialog_model.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/text_format.h"
#include "raster/image_file.h"
#include "raster/scaling.h"

namespace qm::image {

void ImageOpenDialogModel::SetShowPreview(bool on) {
  show_ = on;
  if (!on) Clear();
}

void ImageOpenDialogModel::Clear() {
  thumbnail_ = {};
  widthText_.clear();
  heightText_.clear();
  sizeText_.clear();
}

bool ImageOpenDialogModel::SelectionChanged(const std::string& path) {
  if (!show_) return false;
  raster::ArgbImage picture;
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec || !raster::DecodeImageFile(path, picture)) {
    Clear();
    return false;
  }
  const double aspect = static_cast<double>(std::min(picture.width, picture.height)) /
                        std::max(picture.width, picture.height);
  // Smaller side over larger side never exceeds 1, so the height stays within the area: with a 200
  // x 150 area, a 4000 x 3000 picture gives 150 × 0.75 = 112.5, truncated to 112.
  const int height = static_cast<int>(areaHeight_ * aspect);
  thumbnail_ = raster::ScaleBicubic(picture, areaWidth_, std::max(1, height));
  widthText_ = CFormat("Width: %d pixels", picture.width);
  heightText_ = CFormat("Height: %d pixels", picture.height);
  sizeText_ = CFormat("Size: %ld Kb", static_cast<long>(bytes / 1024));
  return true;
}

}  // namespace qm::image
