/*
 * Keeps the sets, the current index and the selected lines consistent while entries come and go.
 * Both selection_ and current_ hold positions in sets_, so each removal goes through EraseAt,
 * which renumbers the selection, and the calling method then sets current_. Adding a set or
 * clicking a line moves only current_, while stepping and deleting also reset the selection to the
 * current line.
 */
#include "optics/zernike_set_list.h"

#include <algorithm>
#include <utility>

namespace qm::optics {
namespace {

int CodePointCount(const std::string& text) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
  // once.
  for (unsigned char ch : text)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

int ZernikeSetList::Find(const std::string& name) const {
  for (size_t i = 0; i < sets_.size(); ++i)
    if (sets_[i].name == name) return static_cast<int>(i);
  return -1;
}

const ZernikeSet* ZernikeSetList::Current() const {
  if (sets_.empty()) return nullptr;
  return &sets_[static_cast<size_t>(current_)];
}

void ZernikeSetList::SetLineSelected(int i, bool selected) {
  if (i < 0 || i >= static_cast<int>(sets_.size())) return;
  if (selected)
    selection_.insert(i);
  else
    selection_.erase(i);
}

void ZernikeSetList::EraseAt(int index) {
  sets_.erase(sets_.begin() + index);
  std::set<int> shifted;
  for (int s : selection_) {
    if (s < index)
      shifted.insert(s);
    else if (s > index)
      shifted.insert(s - 1);
  }
  selection_ = std::move(shifted);
}

void ZernikeSetList::AddZernikeSet(ZernikeSet set) {
  if (set.name != kDefaultName) {
    const int placeholder = Find(kDefaultName);
    if (placeholder >= 0) EraseAt(placeholder);
  }
  // Searched only after the placeholder is gone, because that removal may shift the indices.
  const int same = Find(set.name);
  if (same >= 0) EraseAt(same);
  widestName_ = std::max(widestName_, CodePointCount(set.name));
  sets_.push_back(std::move(set));
  current_ = static_cast<int>(sets_.size()) - 1;
}

void ZernikeSetList::SelectZernikeSet(int i) {
  if (i < 0 || i >= static_cast<int>(sets_.size())) return;
  current_ = i;
}

void ZernikeSetList::NextZernikeSet() {
  if (sets_.empty()) return;
  const int n = static_cast<int>(sets_.size());
  current_ = (current_ + 1) % n;
  selection_ = {current_};
}

void ZernikeSetList::PreviousZernikeSet() {
  if (sets_.empty()) return;
  const int n = static_cast<int>(sets_.size());
  // Adding n keeps the left operand of % from going negative: with 3 sets, 0 steps back to 2.
  current_ = (current_ + n - 1) % n;
  selection_ = {current_};
}

void ZernikeSetList::RemoveCurrentZernikeSet() {
  if (sets_.empty()) return;
  EraseAt(current_);
  current_ = std::max(0, current_ - 1);
  selection_.clear();
  if (!sets_.empty()) selection_.insert(current_);
}

void ZernikeSetList::DeleteSelectedZernikeSets() {
  if (selection_.empty()) return;
  const int first = *selection_.begin();
  const std::vector<int> doomed(selection_.rbegin(), selection_.rend());
  for (int index : doomed)
    EraseAt(index);
  current_ = std::max(0, first - 1);
  selection_.clear();
  if (!sets_.empty()) selection_.insert(current_);
}

void ZernikeSetList::SelectAllZernikeSets() {
  selection_.clear();
  for (int i = 0; i < static_cast<int>(sets_.size()); ++i)
    selection_.insert(i);
}

void ZernikeSetList::SelectNoZernikeSets() {
  selection_.clear();
}

void ZernikeSetList::Clear() {
  sets_.clear();
  selection_.clear();
  current_ = 0;
}

}  // namespace qm::optics
