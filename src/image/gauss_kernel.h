// The circular Gaussian windows of the smoothing filter and of the fringe tracer's sampler.
#pragma once

#include <cstddef>
#include <vector>

namespace qm::image {

//! One weight of a kernel that is not zero: pixel offset (dx to the right, dy down) and
//! its weight.
struct KernelTap {
  int dx = 0;
  int dy = 0;
  double weight = 0;
};

//! A Gaussian of standard deviation k pixels cut to a disc, on a (2k + 1) × (2k + 1)
//! window: with d = a² + b² the weight at offset (a, b) is exp(−d / (2k²)) when
//! sqrt(d) < k + 0.2 and 0 otherwise.
struct GaussKernel {
  int halfSize = 0;  // k, pixels
  //! (2k + 1)² weights, row index a = −k … k (x offset), column index b = −k … k (y
  //! offset): weights[(a + k) × (2k + 1) + (b + k)].
  std::vector<double> weights;
  //! The non-zero weights in summation order: dy = −k … k outer, dx = −k … k inner. Every
  //! sum over the window runs in this order so that all paths give the same bits.
  std::vector<KernelTap> taps;
  //! Sum of all weights, accumulated in tap order.
  double totalWeight = 0;

  GaussKernel() = default;
  explicit GaussKernel(int k);

  int windowSize() const { return 2 * halfSize + 1; }
  //! Weight at x offset a and y offset b (both in −k … k).
  double weight(int a, int b) const {
    return weights[static_cast<std::size_t>((a + halfSize) * windowSize() + (b + halfSize))];
  }
};

//! Number of kernels in the table.
inline constexpr int kGaussKernelCount = 4;

//! The kernel table, built once: index 0 … 3 have half-sizes 1, 2, 3 and 5 (index 3, shown
//! as "9 X 9 Gaussian", spans 11 × 11). An index outside 0 … 3 is clamped into the range.
const GaussKernel& GaussKernelAt(int index);

}  // namespace qm::image
