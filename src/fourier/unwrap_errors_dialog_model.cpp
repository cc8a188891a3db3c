/*
 * Keeps a scroll position within the shown picture: each change is stored first, then Clamp pulls
 * both axes back into range.
 */
#include "fourier/unwrap_errors_dialog_model.h"

#include <algorithm>

namespace qm::fourier {

// The floor of 0 keeps the range valid for std::clamp when the window is wider than the picture.
int UnwrapErrorsDialogModel::MaxScrollX() const {
  return std::max(0, ShownImage().width - windowWidth_);
}

int UnwrapErrorsDialogModel::MaxScrollY() const {
  return std::max(0, ShownImage().height - windowHeight_);
}

void UnwrapErrorsDialogModel::Clamp() {
  scrollX_ = std::clamp(scrollX_, 0, MaxScrollX());
  scrollY_ = std::clamp(scrollY_, 0, MaxScrollY());
}

void UnwrapErrorsDialogModel::SetWindowSize(int width, int height) {
  windowWidth_ = std::max(0, width);
  windowHeight_ = std::max(0, height);
  Clamp();
}

void UnwrapErrorsDialogModel::ScrollHorizontal(int lines, int pages) {
  // Picture 630 wide, window 600: the limit is 30, so two pages from 0 reach 40 and end at 30.
  scrollX_ += lines * kLineStep + pages * kPageStep;
  Clamp();
}

void UnwrapErrorsDialogModel::ScrollVertical(int lines, int pages) {
  scrollY_ += lines * kLineStep + pages * kPageStep;
  Clamp();
}

void UnwrapErrorsDialogModel::SetScroll(int x, int y) {
  scrollX_ = x;
  scrollY_ = y;
  Clamp();
}

}  // namespace qm::fourier
