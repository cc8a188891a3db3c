/*
 * Keeps entries, their list lines and the selection flags at equal length, with a current index
 * that stays in range while the list holds anything.
 */
#include "wavefront/wavefront_grid.h"

namespace qm::wavefront {

const LoadedWavefront* WavefrontList::Current() const {
  if (entries_.empty()) return nullptr;
  return &entries_.at(static_cast<size_t>(current_));
}

LoadedWavefront* WavefrontList::Current() {
  if (entries_.empty()) return nullptr;
  return &entries_.at(static_cast<size_t>(current_));
}

void WavefrontList::AddWavefrontToList(LoadedWavefront entry, const std::string& line) {
  entries_.push_back(std::move(entry));
  lines_.push_back(line);
  if (line.size() > widest_) widest_ = line.size();
  current_ = static_cast<int>(entries_.size()) - 1;
  // Resizes the flags and drops any earlier selection in one step.
  selected_.assign(entries_.size(), false);
  selected_.back() = true;
}

void WavefrontList::SetCurrent(int index) {
  // An index out of range is ignored; the selection does not follow.
  if (index >= 0 && static_cast<size_t>(index) < entries_.size()) current_ = index;
}

void WavefrontList::Clear() {
  while (!entries_.empty())
    entries_.pop_back();
  lines_.clear();
  selected_.clear();
  current_ = 0;
}

}  // namespace qm::wavefront
