/*
 * Builds the default term flags and carries out the list commands that derive a new set from
 * existing ones. Averaging, subtraction and rotation share one path: the result is written to the
 * live coefficients, then handed to AddZernikeSet, which replaces a set of the same name and makes
 * the new one current. Applying term changes goes the other way, from the live coefficients into
 * the list.
 */
#include "optics/zernike_state.h"

namespace qm::optics {

ZernikeTermFlags DefaultSurfaceTermFlags(bool xAstig, bool yAstig) {
  ZernikeTermFlags flags{};
  for (int j = 8; j < kZernikeTermCount; ++j)
    flags[j] = true;
  flags[4] = xAstig;
  flags[5] = yAstig;
  return flags;
}

ZernikeTermFlags DefaultNullTermFlags() {
  ZernikeTermFlags flags{};
  for (int j : {0, 1, 2, 3, 6, 7})
    flags[j] = true;
  return flags;
}

bool AverageSelected(ZernikeState& state) {
  const auto& selection = state.sets.Selection();
  if (selection.empty()) return false;
  state.sets.SelectZernikeSet(*selection.begin());
  // The sum is completed before anything is added, so an earlier "Average" set that is selected
  // still counts before it is replaced. Values 1 and 2 in a term give 1.5.
  ZernikeCoefficients sum{};
  for (int i : selection) {
    const ZernikeCoefficients& c = state.sets.At(static_cast<size_t>(i)).coefficients;
    for (int j = 0; j < kZernikeTermCount; ++j)
      sum[j] += c[j];
  }
  const double count = static_cast<double>(selection.size());
  for (double& v : sum)
    v /= count;
  state.live = sum;
  state.lastAverage = sum;
  ZernikeSet average;
  average.name = kAverageSetName;
  average.coefficients = sum;
  state.sets.AddZernikeSet(std::move(average));
  return true;
}

ZernikeSet SubtractSets(const ZernikeSet& current, const ZernikeSet& chosen) {
  ZernikeSet difference;
  difference.name = current.name + "-" + chosen.name;
  for (int j = 0; j < kZernikeTermCount; ++j)
    difference.coefficients[j] = current.coefficients[j] - chosen.coefficients[j];
  return difference;
}

std::optional<std::string> SubtractZernikeSet(ZernikeState& state, int chosenIndex) {
  const ZernikeSet* current = state.sets.Current();
  if (!current || chosenIndex < 0 || chosenIndex >= static_cast<int>(state.sets.Size()))
    return std::nullopt;
  // The difference must be computed before AddZernikeSet, which may erase or reallocate entries
  // and leave `current` dangling. Choosing the current set itself gives all zeros.
  ZernikeSet difference = SubtractSets(*current, state.sets.At(static_cast<size_t>(chosenIndex)));
  // Copied here because the set, name included, is moved into the list below.
  std::string name = difference.name;
  state.live = difference.coefficients;
  state.sets.AddZernikeSet(std::move(difference));
  return name;
}

// The fixed name means a second rotation or flip replaces the previous "rotate" set instead of
// adding another.
void AddRotatedSet(ZernikeState& state, const ZernikeCoefficients& coefficients) {
  state.live = coefficients;
  ZernikeSet rotated;
  rotated.name = kRotatedSetName;
  rotated.coefficients = coefficients;
  state.sets.AddZernikeSet(std::move(rotated));
}

ZernikeSet BuildAppliedSet(const ZernikeState& state) {
  ZernikeSet set;
  set.coefficients = state.live;
  if (const ZernikeSet* current = state.sets.Current()) {
    set.name = current->name;
    set.outline = current->outline;
    set.obstruction = current->obstruction;
  } else {
    set.name = ZernikeSetList::kDefaultName;
  }
  return set;
}

void ApplyTermChangesToList(ZernikeState& state) {
  // The set is built as an independent copy first, so it survives the removal of the current entry
  // that shares its name.
  state.sets.AddZernikeSet(BuildAppliedSet(state));
}

void ClearZernikeSets(ZernikeState& state) {
  state.sets.Clear();
  state.live.fill(0.0);
}

}  // namespace qm::optics
