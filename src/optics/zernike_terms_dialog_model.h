// The "Zernike Terms" dialog as a model, without widgets.
//
// One instance edits one flag array: the surface instance edits `surfaceTermEnabled` and
// shows each live coefficient; the term-nulls instance ("Enabled Zernike term Nulls") edits
// `nullTermEnabled`, has no value column and shows its "Apply" button. Both edit the live
// coefficients through their buttons. The flags and coefficients belong to the session; the
// model holds pointers to them. Every change ends by calling the owner's "post apply-terms"
// callback, which the session turns into its apply-terms notification.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "optics/zernike_basis.h"

namespace qm::optics {

class ZernikeTermsDialogModel {
 public:
  enum class Kind {
    kSurfaceTerms,  //!< "Zernike Terms", bound to surfaceTermEnabled
    kTermNulls,     //!< "Enabled Zernike term Nulls", bound to nullTermEnabled
  };

  struct Row {
    std::string name;       // terms-dialog name of the term
    bool enabled = false;   // the term's flag
    std::string valueText;  // live coefficient as "%6.3lf"
  };

  //! `flags` and `live` must outlive the model. `postApplyTerms` may be empty.
  ZernikeTermsDialogModel(Kind kind, std::array<bool, kZernikeTermCount>* flags,
                          ZernikeCoefficients* live, std::function<void()> postApplyTerms);

  Kind kind() const { return kind_; }
  //! Window caption: "Zernike Terms" or "Enabled Zernike term Nulls".
  std::string Caption() const;
  //! Column headers of the list. The term-nulls instance has "TERM" only.
  static constexpr const char* kTermColumnTitle = "TERM";
  static constexpr const char* kValueColumnTitle = "Value";
  bool HasValueColumn() const { return kind_ == Kind::kSurfaceTerms; }
  //! "Apply" is hidden in the surface instance, shown and enabled in the term-nulls one.
  bool ApplyVisible() const { return kind_ == Kind::kTermNulls; }
  bool ApplyEnabled() const { return ApplyVisible(); }
  //! Where the dialog is placed on the screen when it opens, pixels.
  static constexpr int kScreenX = 400;
  static constexpr int kScreenY = 0;

  //! One row per term 0..41, read from the bound flags and coefficients as they are now.
  static constexpr int RowCount() { return kZernikeTermCount; }
  Row RowAt(int term) const;

  //! Clicking a term's check box: toggles its flag. Ignored outside 0..41.
  void ToggleTerm(int term);
  //! End of an in-place edit of a term's value: the text is scanned with "%lf"; if it gives
  //! a finite number it becomes the live coefficient, otherwise the value stays. The
  //! notification is posted either way. Returns whether the value was taken. Ignored (false,
  //! nothing posted) outside 0..41 or when the instance has no value column.
  bool EditValue(int term, std::string_view text);

  //! "Clear all": all 42 live coefficients = 0.
  void ClearAll();
  //! "Disable All": all 42 flags off.
  void DisableAll();
  //! "Enable All": flags of terms 8..41 on; terms 0..7 keep their flags.
  void EnableAll();
  //! "Enable Spherical Only": all flags off, then 8, 15, 24, 35, 39, 40, 41 on.
  void EnableSphericalOnly();
  //! "All to one": all 42 live coefficients = 1.
  void AllToOne();
  //! "Apply" and "OK": nothing changes, the notification is posted.
  void Apply();
  void Ok();

 private:
  void Post() const;

  Kind kind_;
  std::array<bool, kZernikeTermCount>* flags_;
  ZernikeCoefficients* live_;
  std::function<void()> postApplyTerms_;
};

}  // namespace qm::optics
