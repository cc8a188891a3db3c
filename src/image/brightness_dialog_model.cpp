/*
 * Clamps each released slider position before the interferogram renders from it; accepting marks
 * the dialog closed first, whatever the interferogram then returns.
 */
#include "image/brightness_dialog_model.h"

#include <algorithm>

#include "base/text_format.h"

namespace qm::image {

std::string BrightnessDialogModel::PositionText() const {
  return CFormat("%d", position_);
}

bool BrightnessDialogModel::Release(int position) {
  position_ = std::clamp(position, kMinimum, kMaximum);
  return igram_.SetBrightness(position_);
}

bool BrightnessDialogModel::Accept() {
  open_ = false;
  return igram_.AcceptBrightness();
}

}  // namespace qm::image
