// The "FFT Zernike Smoothing " dialog as a model: the order of the smoothing
// (zernike_smoothing.h) chosen from six radio buttons.
#pragma once

#include <array>
#include <string_view>

#include "wavefront/zernike_smoothing.h"

namespace qm::wavefront {

//! The model of the dialog "FFT Zernike Smoothing ": six radio buttons for orders 6, 10,
//! 18, 22, 23 and 30, the first marked "Fastest less detailed", the last "Slowest most
//! detailed"; OK and Cancel.
class ZernikeSmoothingDialogModel {
 public:
  static constexpr std::array<int, 6> kOrders = kSmoothingOrders;
  static constexpr std::string_view kTitle = "FFT Zernike Smoothing ";
  static constexpr std::string_view kFastestCaption = "Fastest less detailed";
  static constexpr std::string_view kSlowestCaption = "Slowest most detailed";

  //! Index of the chosen radio button, 0..5; initially 1 (order 10).
  int SelectedIndex() const { return selected_; }
  int SelectedOrder() const { return kOrders[selected_]; }
  //! Chooses button `index`; out-of-range indexes are ignored.
  void Select(int index);
  //! The caption beside button `index`: kFastestCaption for the first, kSlowestCaption for
  //! the last, empty for the others.
  static std::string_view Caption(int index);

 private:
  int selected_ = 1;
};

}  // namespace qm::wavefront
