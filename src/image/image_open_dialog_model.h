// The side panel of the image open dialog as a model: a preview thumbnail of the selected
// file and its width, height and size texts, with the "Show Preview" check box.
#pragma once

#include <string>

#include "raster/argb_image.h"

namespace qm::image {

class ImageOpenDialogModel {
 public:
  //! A preview area of areaWidth × areaHeight screen pixels; "Show Preview" is checked.
  ImageOpenDialogModel(int areaWidth, int areaHeight)
      : areaWidth_(areaWidth), areaHeight_(areaHeight) {}

  bool ShowPreview() const { return show_; }
  //! The check box; unchecking clears the preview and the texts.
  void SetShowPreview(bool on);
  //! The selection changed to `path`. With "Show Preview" checked the file is decoded: on
  //! success the thumbnail (area width × area height × the aspect ratio smaller side /
  //! larger side, bicubic, drawn at the area's top-left corner) and the texts are set and
  //! true is returned; a file that cannot be decoded clears them.
  bool SelectionChanged(const std::string& path);
  //! Empties the thumbnail and the texts (also when the dialog closes).
  void Clear();

  bool HasPreview() const { return !thumbnail_.empty(); }
  const raster::ArgbImage& Thumbnail() const { return thumbnail_; }
  const std::string& WidthText() const { return widthText_; }    // "Width: %d pixels"
  const std::string& HeightText() const { return heightText_; }  // "Height: %d pixels"
  const std::string& SizeText() const { return sizeText_; }      // "Size: %ld Kb"

 private:
  int areaWidth_;
  int areaHeight_;
  bool show_ = true;
  raster::ArgbImage thumbnail_;
  std::string widthText_, heightText_, sizeText_;
};

}  // namespace qm::image
