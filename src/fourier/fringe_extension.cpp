#include "fourier/fringe_extension.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>

#include "base/fftw.h"

namespace qm::fourier {
namespace {

std::size_t Cells(int n) {
  return static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
}

//! Signed frequency of row (or column) index i of an N-point transform.
double Frequency(int i, int n) {
  return i <= n / 2 ? i : i - n;
}

//! One pass of a box of `width` (odd) along the rows, then along the columns; the window is
//! cut at the borders (zeros beyond them), which the normalised convolution divides out.
//! The columns run as whole rows of running sums, so that memory is read in order.
void BoxBlur(std::vector<double>& a, int n, int width) {
  const int h = width / 2;
  const auto un = static_cast<std::size_t>(n);
  std::vector<double> line(un + 1);
  for (int y = 0; y < n; ++y) {
    double* row = a.data() + static_cast<std::size_t>(y) * un;
    line[0] = 0;
    for (std::size_t i = 0; i < un; ++i)
      line[i + 1] = line[i] + row[i];
    for (int i = 0; i < n; ++i) {
      const int lo = std::max(0, i - h), hi = std::min(n, i + h + 1);
      row[i] = line[static_cast<std::size_t>(hi)] - line[static_cast<std::size_t>(lo)];
    }
  }
  // prefix row k holds the sum of rows 0 … k − 1.
  std::vector<double> prefix((un + 1) * un, 0.0);
  for (std::size_t y = 0; y < un; ++y) {
    const double* above = prefix.data() + y * un;
    const double* row = a.data() + y * un;
    double* next = prefix.data() + (y + 1) * un;
    for (std::size_t x = 0; x < un; ++x)
      next[x] = above[x] + row[x];
  }
  for (int y = 0; y < n; ++y) {
    const int lo = std::max(0, y - h), hi = std::min(n, y + h + 1);
    const double* top = prefix.data() + static_cast<std::size_t>(lo) * un;
    const double* bottom = prefix.data() + static_cast<std::size_t>(hi) * un;
    double* row = a.data() + static_cast<std::size_t>(y) * un;
    for (std::size_t x = 0; x < un; ++x)
      row[x] = bottom[x] - top[x];
  }
}

void Smooth(std::vector<double>& a, int n, int width) {
  BoxBlur(a, n, width);
  BoxBlur(a, n, width);
}

//! Width of the mask's bounding box in pixels times the carrier's cycles per pixel.
double FringesAcross(std::span<const uint8_t> mask, int n, double k0) {
  int lo = n, hi = -1;
  for (int y = 0; y < n; ++y) {
    const uint8_t* row = mask.data() + static_cast<std::size_t>(y) * n;
    for (int x = 0; x < n; ++x)
      if (row[x]) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  }
  return hi < lo ? 0.0 : (hi - lo + 1) * k0 / n;
}

}  // namespace

double FringeCarrier::Radius() const {
  return std::hypot(kx, ky);
}

FringeCarrier EstimateFringeCarrier(std::span<const double> image, int n) {
  FringeCarrier carrier;
  if (n < 8 || image.size() < Cells(n)) return carrier;
  FftwRealBuffer real(n, n);
  auto half = FftwComplexBuffer::Uninitialised(n, n / 2 + 1);
  const FftwRealPlan2d forward(real, half, FftDirection::kForward);
  std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(Cells(n)), real.data());
  forward.Execute(real, half);
  // The lowest frequencies hold what is left of the background and the outline's own
  // transform, not fringes.
  constexpr double kMinRadius = 3;
  double best = 0;
  const int cols = n / 2 + 1;
  for (int y = 0; y < n; ++y) {
    const double fy = Frequency(y, n);
    for (int x = 0; x < cols; ++x) {
      if (std::hypot(static_cast<double>(x), fy) < kMinRadius) continue;
      const double power = std::norm(half.at(y, x));
      if (power > best) {
        best = power;
        carrier.kx = x;
        carrier.ky = fy;
      }
    }
  }
  return carrier;
}

void NormaliseFringeContrast(std::vector<double>& image, int n, std::span<const uint8_t> mask,
                             double periodPx) {
  const std::size_t cells = Cells(n);
  if (n <= 0 || image.size() < cells || mask.size() < cells) return;
  int width = static_cast<int>(std::lround(periodPx));
  width = std::clamp(width | 1, 3, std::max(3, n | 1));
  std::vector<double> weight(cells), sum(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    weight[i] = mask[i] ? 1.0 : 0.0;
    sum[i] = mask[i] ? image[i] : 0.0;
  }
  Smooth(weight, n, width);
  Smooth(sum, n, width);
  std::vector<double> square(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    if (!mask[i] || weight[i] <= 0) {
      image[i] = 0;
      continue;
    }
    image[i] -= sum[i] / weight[i];
    square[i] = image[i] * image[i];
  }
  Smooth(square, n, width);
  double total = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < cells; ++i) {
    if (!mask[i]) continue;
    square[i] = std::sqrt(2.0 * std::max(0.0, square[i]) / weight[i]);
    total += square[i];
    ++count;
  }
  if (count == 0 || total <= 0) return;
  const double mean = total / static_cast<double>(count);
  // A pixel whose neighbourhood holds almost no modulation (a dust shadow, a clipped patch)
  // is not blown up to full contrast.
  const double floor = 0.1 * mean;
  for (std::size_t i = 0; i < cells; ++i)
    if (mask[i]) image[i] *= mean / std::max(square[i], floor);
}

FringeExtensionResult ExtendFringes(std::vector<double>& image, int n,
                                    std::span<const uint8_t> mask, FringeCarrier carrier,
                                    const FringeExtensionOptions& options) {
  FringeExtensionResult result;
  const std::size_t cells = Cells(n);
  const double k0 = carrier.Radius();
  if (n < 8 || image.size() < cells || mask.size() < cells || k0 <= 0 || options.iterations <= 0)
    return result;
  const double band = options.bandFraction * k0;
  const double band2 = band * band;
  const int cols = n / 2 + 1;
  // Which elements of the half spectrum the band keeps: discs about ±carrier.
  std::vector<uint8_t> keep(static_cast<std::size_t>(n) * cols, 0);
  for (int y = 0; y < n; ++y) {
    const double fy = Frequency(y, n);
    for (int x = 0; x < cols; ++x) {
      const double ax = x - carrier.kx, ay = fy - carrier.ky;
      const double bx = x + carrier.kx, by = fy + carrier.ky;
      if (ax * ax + ay * ay < band2 || bx * bx + by * by < band2)
        keep[static_cast<std::size_t>(y) * cols + x] = 1;
    }
  }
  FftwRealBuffer real(n, n);
  auto half = FftwComplexBuffer::Uninitialised(n, n / 2 + 1);
  const FftwRealPlan2d forward(real, half, FftDirection::kForward);
  const FftwRealPlan2d backward(real, half, FftDirection::kBackward);
  const double inv = 1.0 / static_cast<double>(cells);
  std::vector<double> outside(cells, 0.0);
  double measured = 0;
  for (std::size_t i = 0; i < cells; ++i)
    if (mask[i]) measured += image[i] * image[i];
  if (measured <= 0) return result;
  const std::size_t halfCells = half.size();
  for (int it = 0; it < options.iterations; ++it) {
    double* r = real.data();
    for (std::size_t i = 0; i < cells; ++i)
      r[i] = mask[i] ? image[i] : outside[i];
    forward.Execute(real, half);
    std::complex<double>* h = half.data();
    for (std::size_t i = 0; i < halfCells; ++i)
      if (!keep[i]) h[i] = 0;
    backward.Execute(real, half);
    double change = 0, size = 0;
    for (std::size_t i = 0; i < cells; ++i) {
      if (mask[i]) continue;
      const double v = r[i] * inv;
      change += (v - outside[i]) * (v - outside[i]);
      size += v * v;
      outside[i] = v;
    }
    result.iterations = it + 1;
    if (size > 0 && change <= options.tolerance * options.tolerance * size) break;
  }
  if (options.maxAmplitudeGain > 1) {
    // The continued fringes fade with the distance from the measured pixels, and the vortex
    // transform reads a change of fringe amplitude across the outline as a bend of the phase
    // there: the continued fringes are lifted towards the measured pixels' amplitude (local
    // RMS over one period), by at most maxAmplitudeGain so that noise is not blown up.
    const double period = n / k0;
    const int w = std::clamp(static_cast<int>(std::lround(period)) | 1, 3, std::max(3, n | 1));
    std::vector<double> power(cells);
    for (std::size_t i = 0; i < cells; ++i) {
      const double v = mask[i] ? image[i] : outside[i];
      power[i] = v * v;
    }
    Smooth(power, n, w);
    double measuredPower = 0, count = 0;
    for (std::size_t i = 0; i < cells; ++i) {
      if (mask[i]) {
        measuredPower += power[i];
        ++count;
      }
    }
    const double target = std::sqrt(measuredPower / std::max(1.0, count));
    for (std::size_t i = 0; i < cells; ++i) {
      if (mask[i]) continue;
      const double local = std::sqrt(power[i]);
      if (local > 1e-3 * target) outside[i] *= std::min(options.maxAmplitudeGain, target / local);
    }
  }
  // The continuation is trusted for about one fringe period past the measured pixels and
  // tapered to nothing over the next: farther out the band-limited field is mostly the
  // spread of the outline's own transform, which would only disturb the demodulation.
  std::vector<double> reach(cells);
  for (std::size_t i = 0; i < cells; ++i)
    reach[i] = mask[i] ? 1.0 : 0.0;
  const double period = n / k0;
  const int width = std::clamp(static_cast<int>(std::lround(options.reachPeriods * period)) | 1, 3,
                               std::max(3, n | 1));
  Smooth(reach, n, width);
  result.support.assign(cells, 0);
  for (std::size_t i = 0; i < cells; ++i) {
    if (mask[i]) {
      result.support[i] = 1;
      continue;
    }
    // Past a straight edge the twice-smoothed mask is (w − d)² / 2w² at distance d < w: 1/8
    // at half the width, 0 at the width.
    const double taper = std::min(1.0, 8.0 * reach[i]);
    image[i] = taper > 1e-9 ? outside[i] * taper : 0.0;
    result.support[i] = taper > 1e-9 ? 1 : 0;
  }
  result.extended = true;
  return result;
}

std::vector<uint8_t> ConditionFringeImage(std::vector<double>& image, int n,
                                          std::span<const uint8_t> mask,
                                          const FringeConditioning& conditioning) {
  if (!conditioning.any()) return {};
  const FringeCarrier carrier = EstimateFringeCarrier(image, n);
  const double k0 = carrier.Radius();
  if (k0 <= 0) return {};
  if (conditioning.normaliseContrast)
    NormaliseFringeContrast(image, n, mask, kContrastWindowPeriods * n / k0);
  if (!conditioning.extendFringes || FringesAcross(mask, n, k0) < kMinFringesToExtend) return {};
  return ExtendFringes(image, n, mask, carrier).support;
}

}  // namespace qm::fourier
