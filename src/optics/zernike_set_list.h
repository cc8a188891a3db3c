// The ordered list of loaded Zernike sets, with the current index and the selection of the
// list box that mirrors it.
//
// The "Zernike list" panel shows the set names in list order in a multi-selection list box;
// this class keeps that box's selection, so every operation here updates both the same way
// the box would (deleting a line drops its selection and shifts the lines below it up).
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "optics/zernike_set.h"

namespace qm::optics {

class ZernikeSetList {
 public:
  //! The name a set built from the live coefficients gets when no set is loaded. A set of
  //! that name is a placeholder: adding any other set removes it.
  static constexpr const char* kDefaultName = "Default";

  const std::vector<ZernikeSet>& Sets() const { return sets_; }
  size_t Size() const { return sets_.size(); }
  bool Empty() const { return sets_.empty(); }
  //! The set at index i (0 <= i < Size()).
  const ZernikeSet& At(size_t i) const { return sets_.at(i); }
  //! Index of the first set named `name`, or -1.
  int Find(const std::string& name) const;

  //! Index of the current set; 0 when the list is empty.
  int CurrentIndex() const { return current_; }
  //! The current set, or nullptr when the list is empty.
  const ZernikeSet* Current() const;

  //! Selected lines of the list box, ascending.
  const std::set<int>& Selection() const { return selection_; }
  bool IsSelected(int i) const { return selection_.count(i) != 0; }
  //! Mirrors a selection change made in the list box. Indices outside the list are ignored.
  void SetLineSelected(int i, bool selected);

  //! Width, in characters (UTF-8 code points), of the widest name ever added. The list box's
  //! horizontal extent follows it and never shrinks, not even when the list is cleared.
  int WidestNameLength() const { return widestName_; }

  //! Adds a set: unless its name is "Default", the first set named "Default" is removed;
  //! a set of the same name is removed; the new set is appended and becomes current.
  void AddZernikeSet(ZernikeSet set);

  //! Makes line i current (a list-box click). Does nothing when i is outside the list.
  void SelectZernikeSet(int i);

  //! Steps the current index by one with wrap-around and makes that line the only selected
  //! one. Does nothing when the list is empty.
  void NextZernikeSet();
  void PreviousZernikeSet();

  //! Removes the current set; the current index goes down by one (not below 0) and the
  //! selection becomes the new current line alone. Does nothing when the list is empty.
  void RemoveCurrentZernikeSet();

  //! Removes every selected set, the last selected first; the current index becomes the
  //! first selected index minus one (not below 0) and is the only selected line. Does
  //! nothing when no line is selected.
  void DeleteSelectedZernikeSets();

  void SelectAllZernikeSets();
  void SelectNoZernikeSets();

  //! Empties the list and the list box; the current index becomes 0.
  void Clear();

 private:
  void EraseAt(int index);  // drops the entry and its line, shifting the selection

  std::vector<ZernikeSet> sets_;
  std::set<int> selection_;
  int current_ = 0;
  int widestName_ = 0;
};

}  // namespace qm::optics
