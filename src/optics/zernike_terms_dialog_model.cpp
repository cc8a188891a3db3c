/*
 * Turns dialog actions into edits of the owner's flag array and live coefficients, which are
 * reached through pointers and not cached. Rows are formatted from that data on request, so they
 * reflect changes made elsewhere too. Accepted actions finish in Post, after the data has been
 * updated, so the callback sees the new values.
 */
#include "optics/zernike_terms_dialog_model.h"

#include <cmath>
#include <utility>

#include "base/text_format.h"

namespace qm::optics {
namespace {

bool IsTerm(int term) {
  return term >= 0 && term < kZernikeTermCount;
}

}  // namespace

ZernikeTermsDialogModel::ZernikeTermsDialogModel(Kind kind,
                                                 std::array<bool, kZernikeTermCount>* flags,
                                                 ZernikeCoefficients* live,
                                                 std::function<void()> postApplyTerms)
    : kind_(kind), flags_(flags), live_(live), postApplyTerms_(std::move(postApplyTerms)) {}

std::string ZernikeTermsDialogModel::Caption() const {
  return kind_ == Kind::kSurfaceTerms ? "Zernike Terms" : "Enabled Zernike term Nulls";
}

ZernikeTermsDialogModel::Row ZernikeTermsDialogModel::RowAt(int term) const {
  Row row;
  // A term out of range yields the default row: empty texts and a cleared flag.
  if (!IsTerm(term)) return row;
  row.name = std::string(ZernikeTermName(term));
  row.enabled = (*flags_)[term];
  row.valueText = CFormat("%6.3lf", (*live_)[term]);
  return row;
}

void ZernikeTermsDialogModel::ToggleTerm(int term) {
  if (!IsTerm(term)) return;
  (*flags_)[term] = !(*flags_)[term];
  Post();
}

bool ZernikeTermsDialogModel::EditValue(int term, std::string_view text) {
  if (!IsTerm(term) || !HasValueColumn()) return false;
  double value = 0;
  // The scan goes into a local, so text that is rejected cannot disturb the live coefficient.
  const bool taken = ScanDouble(text, value) && std::isfinite(value);
  if (taken) (*live_)[term] = value;
  Post();
  return taken;
}

void ZernikeTermsDialogModel::ClearAll() {
  live_->fill(0.0);
  Post();
}

void ZernikeTermsDialogModel::DisableAll() {
  flags_->fill(false);
  Post();
}

void ZernikeTermsDialogModel::EnableAll() {
  for (int j = 8; j < kZernikeTermCount; ++j)
    (*flags_)[j] = true;
  Post();
}

void ZernikeTermsDialogModel::EnableSphericalOnly() {
  flags_->fill(false);
  // These terms have no cos/sin partner in the rotation table; 0, 3 and 38 have none either but
  // stay off.
  for (int j : {8, 15, 24, 35, 39, 40, 41})
    (*flags_)[j] = true;
  Post();
}

void ZernikeTermsDialogModel::AllToOne() {
  live_->fill(1.0);
  Post();
}

void ZernikeTermsDialogModel::Apply() {
  Post();
}

void ZernikeTermsDialogModel::Ok() {
  Post();
}

void ZernikeTermsDialogModel::Post() const {
  // Calling an empty std::function would throw, so a model without a callback just edits the data.
  if (postApplyTerms_) postApplyTerms_();
}

}  // namespace qm::optics
