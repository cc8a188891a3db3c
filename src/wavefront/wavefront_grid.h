// A measured wavefront: a rectangular grid of values in waves of the test wavelength, with
// the ellipses that say which pixels belong to the mirror, and the list of them that the
// session holds.
//
// A value of exactly 0.0 means "no data". Pixel (x, y) is at index y * width + x (row 0
// first) and has its centre at (x + 0.5, y + 0.5) when compared with an ellipse.
#pragma once

#include <string>
#include <vector>

#include "image/ellipse_outline.h"

namespace qm::wavefront {

struct WavefrontGrid {
  int width = 0;
  int height = 0;
  std::vector<double> values;  // width * height, waves; 0.0 = no data

  WavefrontGrid() = default;
  WavefrontGrid(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0.0) {}

  double at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
  double& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
  bool empty() const { return values.empty(); }
  friend bool operator==(const WavefrontGrid&, const WavefrontGrid&) = default;
};

//! One entry of the wavefront list; it owns its grid.
struct LoadedWavefront {
  std::string name;                   // also the name of its Zernike set
  image::EllipseOutline outline;      // mirror, grid pixel coordinates
  image::EllipseOutline obstruction;  // central obstruction; radiusX 0 = none
  WavefrontGrid grid;
};

//! The session's wavefront list: entries in the order added, the current index, and the
//! lines of the list box that mirrors it.
class WavefrontList {
 public:
  const std::vector<LoadedWavefront>& Entries() const { return entries_; }
  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const LoadedWavefront& At(size_t i) const { return entries_.at(i); }
  LoadedWavefront& At(size_t i) { return entries_.at(i); }
  int CurrentIndex() const { return current_; }
  //! The current entry, or nullptr when the list is empty.
  const LoadedWavefront* Current() const;
  LoadedWavefront* Current();
  const std::vector<std::string>& Lines() const { return lines_; }
  //! Characters of the widest line ever added: the list box's horizontal extent.
  size_t WidestLine() const { return widest_; }
  //! Selected list-box lines (the added line alone after every add).
  const std::vector<bool>& Selection() const { return selected_; }

  //! Appends an entry with its list line; it becomes current and the only selected line.
  void AddWavefrontToList(LoadedWavefront entry, const std::string& line);
  void SetCurrent(int index);
  //! Frees every entry, last first; current index 0.
  void Clear();

 private:
  std::vector<LoadedWavefront> entries_;
  std::vector<std::string> lines_;
  std::vector<bool> selected_;
  int current_ = 0;
  size_t widest_ = 0;
};

}  // namespace qm::wavefront
