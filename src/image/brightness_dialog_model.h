// The "Brightness and Contrast" dialog as a model: a slider 0 … 100 that, when released,
// renders the loaded interferogram with a gain of position × 0.02 into the secondary picture;
// "Accept" keeps the change (undoable from the history), "Cancel" closes.
#pragma once

#include <string>

#include "image/interferogram.h"

namespace qm::image {

class BrightnessDialogModel {
 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 100;
  static constexpr int kInitialPosition = 50;  // gain 1.0: the picture unchanged
  static constexpr int kTickInterval = 25;

  //! The dialog as it opens: position 50, open. `igram` must outlive the model.
  explicit BrightnessDialogModel(Interferogram& igram) : igram_(igram) {}

  int Position() const { return position_; }
  //! The numeric echo beside the slider ("%d").
  std::string PositionText() const;
  //! The slider was released at `position` (clamped to 0 … 100): the secondary picture is
  //! rendered again. True when it was (the view then redraws).
  bool Release(int position);
  //! "Accept": the loaded picture becomes the rendered one (the old one is kept in the
  //! history as "Remove Brigntness modification") and the dialog closes. True when the
  //! loaded picture changed.
  bool Accept();
  //! "Cancel": closes without changing the loaded picture.
  void Cancel() { open_ = false; }
  bool IsOpen() const { return open_; }

 private:
  Interferogram& igram_;
  int position_ = kInitialPosition;
  bool open_ = true;
};

}  // namespace qm::image
