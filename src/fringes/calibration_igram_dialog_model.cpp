/*
 * Holds the edited height as text and turns it into a number only on acceptance.
 */
#include "fringes/calibration_igram_dialog_model.h"

#include <cmath>

#include "base/text_format.h"

namespace qm::fringes {

CalibrationIgramDialogModel::CalibrationIgramDialogModel(const CalibrationPattern& stored)
    : pvText_(qm::FormatGeneral(stored.pvWaves)), kind_(stored.kind) {}

std::optional<CalibrationPattern> CalibrationIgramDialogModel::Accept() const {
  double pv = 0;
  // A value that scans but is infinite or NaN is refused too.
  if (!qm::ScanDouble(pvText_, pv) || !std::isfinite(pv)) return std::nullopt;
  return CalibrationPattern{pv, kind_};
}

}  // namespace qm::fringes
