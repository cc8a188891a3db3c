/*
 * Computes the weights of a disc-shaped Gaussian window, gathers the non-zero ones and their total
 * in a second pass, and serves four such kernels from a table built on the first call.
 */
#include "image/gauss_kernel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qm::image {

GaussKernel::GaussKernel(int k) : halfSize(std::max(k, 0)) {
  const int n = windowSize();
  weights.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  const double twoSigma2 = 2.0 * halfSize * halfSize;
  for (int a = -halfSize; a <= halfSize; ++a) {
    for (int b = -halfSize; b <= halfSize; ++b) {
      const double d = a * a + b * b;
      double w = 0;
      // Size 0 is handled apart because 0 / 0 would give NaN. For size 3 the limit 3.2 admits
      // offset (3, 1) at 3.16; for size 2 the limit 2.2 drops (2, 1) at 2.24.
      if (halfSize == 0)
        w = 1;  // the one-pixel window: the pixel itself
      else if (std::sqrt(d) < halfSize + 0.2)
        w = std::exp(-d / twoSigma2);
      weights[static_cast<std::size_t>((a + halfSize) * n + (b + halfSize))] = w;
    }
  }
  for (int dy = -halfSize; dy <= halfSize; ++dy) {
    for (int dx = -halfSize; dx <= halfSize; ++dx) {
      const double w = weight(dx, dy);
      if (w == 0) continue;
      taps.push_back({dx, dy, w});
      totalWeight += w;
    }
  }
}

const GaussKernel& GaussKernelAt(int index) {
  static const std::array<GaussKernel, kGaussKernelCount> table = {GaussKernel(1), GaussKernel(2),
                                                                   GaussKernel(3), GaussKernel(5)};
  return table[static_cast<std::size_t>(std::clamp(index, 0, kGaussKernelCount - 1))];
}

}  // namespace qm::image
