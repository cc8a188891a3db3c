/*
 * Stores a released position clamped to the allowed range, so the text and the rendering share one
 * value; accepting closes, then commits.
 */
#include "image/brightness_model.h"

#include <algorithm>

#include "base/text_format.h"

namespace qm::image {

std::string BrightnessModel::PositionText() const {
  return CFormat("%d", position_);
}

bool BrightnessModel::Release(int position) {
  position_ = std::clamp(position, kMinimum, kMaximum);
  return igram_.SetBrightness(position_);
}

bool BrightnessModel::Accept() {
  open_ = false;
  return igram_.AcceptBrightness();
}

}  // namespace qm::image
