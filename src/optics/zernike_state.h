// The session's Zernike state: the loaded sets, the live coefficients, the two per-term
// enable arrays and the last average, with the list operations that work on all of them.
//
// These are the pure steps of the session's Zernike commands. The session adds what is not
// pure: the questions it asks, the settings it stores, the document title and the refresh.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "optics/zernike_set.h"
#include "optics/zernike_set_list.h"

namespace qm::optics {

//! One flag per term, in term order.
using ZernikeTermFlags = std::array<bool, kZernikeTermCount>;

//! Default `surfaceTermEnabled`: terms 0..7 off except 4 and 5, which take `xAstig` and
//! `yAstig` (the settings "Zerns"/"xastig" and "Zerns"/"yastig"); terms 8..41 on.
ZernikeTermFlags DefaultSurfaceTermFlags(bool xAstig, bool yAstig);

//! Default `nullTermEnabled`: terms 0, 1, 2, 3, 6 and 7 on, all others off.
ZernikeTermFlags DefaultNullTermFlags();

struct ZernikeState {
  explicit ZernikeState(bool xAstig = false, bool yAstig = false)
      : surfaceTermEnabled(DefaultSurfaceTermFlags(xAstig, yAstig)),
        nullTermEnabled(DefaultNullTermFlags()) {}

  ZernikeSetList sets;
  //! The coefficients the Zernike displays and metrics use; overwritten from the current
  //! set on every refresh, edited by the terms dialog in between. Waves.
  ZernikeCoefficients live{};
  //! Terms that take part in the Zernike surface, its metrics and displays.
  ZernikeTermFlags surfaceTermEnabled;
  //! Fitted terms subtracted from an FFT wavefront before it is shown.
  ZernikeTermFlags nullTermEnabled;
  //! The result of the last AverageSelected, for "Save average Zernikes".
  ZernikeCoefficients lastAverage{};
};

//! Name of the set added by AverageSelected.
inline constexpr const char* kAverageSetName = "Average";
//! Name of the set added by a rotation or flip.
inline constexpr const char* kRotatedSetName = "rotate";

//! Averages the selected sets term by term into the live coefficients and into
//! `lastAverage`, and adds the result as a set named "Average" (no outline), which becomes
//! current. Returns false and changes nothing when no line is selected.
bool AverageSelected(ZernikeState& state);

//! The difference `current` - `chosen`, term by term, named current's name + "-" + chosen's
//! name, with no outline or obstruction.
ZernikeSet SubtractSets(const ZernikeSet& current, const ZernikeSet& chosen);

//! Subtracts the set at `chosenIndex` from the current set: the live coefficients become the
//! difference and it is added as a set (see SubtractSets), which becomes current. Returns
//! the new set's name, or nothing (and changes nothing) when the list is empty or the index
//! is outside it.
std::optional<std::string> SubtractZernikeSet(ZernikeState& state, int chosenIndex);

//! Replaces the live coefficients by `coefficients` and adds them as a set named "rotate"
//! with no outline. Used after RotateZernikes and FlipZernikes.
void AddRotatedSet(ZernikeState& state, const ZernikeCoefficients& coefficients);

//! The set that applying term changes stores: the live coefficients, named like the current
//! set (or "Default" when the list is empty), with the current set's outline and obstruction.
ZernikeSet BuildAppliedSet(const ZernikeState& state);

//! Adds BuildAppliedSet: the current set is replaced and, now at the end of the list, stays
//! current.
void ApplyTermChangesToList(ZernikeState& state);

//! Empties the list; live coefficients all 0. Flags and the last average are kept.
void ClearZernikeSets(ZernikeState& state);

}  // namespace qm::optics
