/*
 * Keeps the chosen index within the table of orders and picks a button's caption from its place in
 * that table.
 */
#include "wavefront/zernike_smoothing_dialog_model.h"

namespace qm::wavefront {

void ZernikeSmoothingDialogModel::Select(int index) {
  if (index >= 0 && index < static_cast<int>(kOrders.size())) selected_ = index;
}

std::string_view ZernikeSmoothingDialogModel::Caption(int index) {
  if (index == 0) return kFastestCaption;
  if (index == static_cast<int>(kOrders.size()) - 1) return kSlowestCaption;
  return {};
}

}  // namespace qm::wavefront
