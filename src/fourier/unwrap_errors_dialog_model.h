// The "Unwrap Errors" dialog as a model: which picture of the unwrap check (phase_unwrap.h)
// it shows and where it is scrolled.
#pragma once

#include "fourier/phase_unwrap.h"
#include "raster/argb_image.h"

namespace qm::fourier {

//! The model of the "Unwrap Errors" dialog: which picture it shows and where it is scrolled.
//! It refers to the report, which must outlive it (the dialog is modal).
class UnwrapErrorsDialogModel {
 public:
  static constexpr int kLineStep = 1;   //!< pixels per scroll-bar arrow
  static constexpr int kPageStep = 20;  //!< pixels per scroll-bar page

  explicit UnwrapErrorsDialogModel(const UnwrapErrorReport& report) : report_(&report) {}

  //! Check box "Highlight unwap error boundaries": the classification picture when set,
  //! the grey error picture when clear.
  bool highlightBoundaries = false;

  const raster::ArgbImage& ShownImage() const {
    return highlightBoundaries ? report_->boundaryImage : report_->errorImage;
  }
  //! The picture area's size in pixels; scroll positions are clamped again.
  void SetWindowSize(int width, int height);
  //! Scroll-bar moves: `lines` arrow steps or `pages` page steps (negative = back), clamped
  //! to 0 … image size - window size.
  void ScrollHorizontal(int lines, int pages = 0);
  void ScrollVertical(int lines, int pages = 0);
  //! Thumb positions dragged by the user, clamped.
  void SetScroll(int x, int y);
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  //! Range of the scroll positions (0 when the picture fits).
  int MaxScrollX() const;
  int MaxScrollY() const;
  //! A scroll bar is shown only when the picture does not fit across / down.
  bool HorizontalBarVisible() const { return MaxScrollX() > 0; }
  bool VerticalBarVisible() const { return MaxScrollY() > 0; }
  //! The picture is drawn 1:1 with its top-left corner here, in window pixels.
  int DrawX() const { return -scrollX_; }
  int DrawY() const { return -scrollY_; }
  //! Largest size the dialog may be dragged to: picture plus frame, plus 15 across, 70 down.
  int MaxTrackWidth(int frameWidth) const { return ShownImage().width + frameWidth + 15; }
  int MaxTrackHeight(int frameHeight) const { return ShownImage().height + frameHeight + 70; }

 private:
  void Clamp();

  const UnwrapErrorReport* report_;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  int scrollX_ = 0;
  int scrollY_ = 0;
};

}  // namespace qm::fourier
