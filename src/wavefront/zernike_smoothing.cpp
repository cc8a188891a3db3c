/*
 * Builds a smoothed wavefront from a loaded one in two stages: synthesis, then removal of low
 * terms. SmoothWavefront checks the order and the outline, then takes its smooth grid either from
 * the session's Zernike surface (order 6) or from a least-squares fit of the polar basis to binned
 * samples. Both routes end in the same steps: the smooth grid is fitted again with the session's
 * Zernike terms, and the low terms are subtracted under an outline that fills the new square. An
 * empty grid from the polar route signals failure and becomes a status.
 */
#include "wavefront/zernike_smoothing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/text_format.h"
#include "image/ellipse_span.h"
#include "optics/null_rules.h"

namespace qm::wavefront {
namespace {

constexpr int kMaxPolarOrder = 30;

bool IsSmoothingOrder(int order) {
  return std::find(kSmoothingOrders.begin(), kSmoothingOrders.end(), order) !=
         kSmoothingOrders.end();
}

// Position of grid column j (or row i) on [-1, 1]: 2j / 319 - 1.
double SmoothingCoordinate(int j) {
  return 2.0 * j / (kSmoothingGridSide - 1) - 1.0;
}

// The order-6 result: the Zernike surface at the source's own pupil coordinates on a
// W x W grid, inside the outline and outside the obstruction.
WavefrontGrid SurfaceSmoothing(const LoadedWavefront& source, const ZernikeSmoothingInput& in) {
  optics::NullRules nulls;  // the artificial null is cleared for this evaluation
  nulls.bathAstigZ4 = in.removal.removeBath ? in.removal.bathAstigWaves : 0.0;
  const optics::ZernikeSurface surface(in.current, in.surfaceTermEnabled, nulls);
  const int side = source.grid.width;
  WavefrontGrid out(side, side);
  const image::EllipseOutline& o = source.outline;
  for (int y = 0; y < side; ++y) {
    const image::PixelSpan inside = image::InsideSpan(o, y, 0, side);
    const image::PixelSpan hole = image::InsideSpan(source.obstruction, y, 0, side);
    // Rows grow downwards, so the sign is turned to make w positive above the centre. The 0.5
    // takes the middle of the pixel.
    const double w = -(y - o.centreY + 0.5) / o.radiusY;
    for (int x = inside.begin; x < inside.end; ++x) {
      if (hole.contains(x)) continue;
      out.at(x, y) = surface.EvaluateSurface((x - o.centreX + 0.5) / o.radiusX, w);
    }
  }
  return out;
}

}  // namespace

void EvaluatePolarBasis(int order, double p, double q, double* out) {
  // A negative order writes nothing to the output.
  if (order < 0) return;
  const double rho = std::sqrt(p * p + q * q);
  const double theta = std::atan2(q, p);
  const double c1 = std::cos(theta), s1 = std::sin(theta);
  // cos(m theta), sin(m theta) by the angle-addition recurrence, R(k - 1, m) and R(k, m)
  // in two rows, and the reciprocals of the recurrence's divisors k - m.
  double cm[kMaxPolarOrder + 1], sm[kMaxPolarOrder + 1];
  double prev[kMaxPolarOrder + 1], cur[kMaxPolarOrder + 1];
  static const auto inverse = [] {
    std::array<double, kMaxPolarOrder + 1> v{};
    for (int d = 1; d <= kMaxPolarOrder; ++d)
      v[d] = 1.0 / d;
    return v;
  }();
  // Orders above the array size are cut to 30, so the output elements past the first 961 then stay
  // untouched.
  const int n = std::min(order, kMaxPolarOrder);
  cm[0] = 1.0;
  sm[0] = 0.0;
  for (int m = 1; m <= n; ++m) {
    cm[m] = cm[m - 1] * c1 - sm[m - 1] * s1;
    sm[m] = sm[m - 1] * c1 + cm[m - 1] * s1;
  }
  double rhoK = 1.0;
  for (int k = 0; k <= n; ++k) {
    cur[k] = rhoK;
    // m runs downwards because cur[m] needs cur[m + 1] of the same row, while prev[m] comes from
    // row k - 1. For k = 1, m = 0 this gives (2 rho * rho - 1 * 1) / 1 = 2 rho^2 - 1. The divisor
    // k - m is at least 1, so entry 0 of the table is not read.
    for (int m = k - 1; m >= 0; --m)
      cur[m] = ((2 * k - m) * rho * cur[m + 1] - k * prev[m]) * inverse[k - m];
    // The rows before k hold 1 + 3 + .. + (2k - 1) = k^2 terms, so row k starts there and takes 2k
    // + 1 places.
    double* terms = out + k * k;
    for (int m = k; m >= 1; --m) {
      terms[2 * (k - m)] = cur[m] * cm[m];
      terms[2 * (k - m) + 1] = cur[m] * sm[m];
    }
    terms[2 * k] = cur[0];
    std::copy(cur, cur + k + 1, prev);
    rhoK *= rho;
  }
}

int SmoothingSamplingStep(int width) {
  // A width of 640 gives 3.2, cut to 3. A width of 100 gives 0, raised to 1 so that the sampling
  // loops still advance.
  return std::max(1, static_cast<int>(width * 0.005));
}

WavefrontGrid SynthesizePolarSmoothing(const LoadedWavefront& source, int order,
                                       const TermRemoval& removal, ProgressSink& progress) {
  // Accepts orders 1 to 30, a wider range than the list SmoothWavefront checks against.
  if (order < 1 || order > kMaxPolarOrder || source.grid.empty()) return {};
  const WavefrontGrid& grid = source.grid;
  const int width = grid.width, height = grid.height;
  constexpr int side = kSmoothingGridSide;
  const int step = SmoothingSamplingStep(width);

  // Samples that land on the same point of the 320 grid share their basis values: gather
  // their number and value sum per point first.
  std::vector<int> count(side * side, 0);
  std::vector<double> sum(side * side, 0.0);
  progress.Text(kSmoothingProgressText);
  progress.Range(0, width);
  for (int y = 0; y < height; y += step) {
    // Rows are divided by the width as well, which keeps one scale on both axes. With a width of
    // 640, row 638 falls on grid row 319.
    const long long row = static_cast<long long>(y) * side / width;
    if (row >= side) break;  // a grid taller than wide: rows below the square have no point
    const image::PixelSpan in =
        image::InsideSpan(source.outline, y, removal.edgeIgnoreOutside, width);
    const image::PixelSpan hole =
        image::InsideSpan(source.obstruction, y, -removal.edgeIgnoreCenter, width);
    // Rounds the span's start up to a multiple of the step, so that the rows share the same
    // sampled columns: a start of 10 with step 3 becomes 12.
    const int start = (in.begin + step - 1) / step * step;
    for (int x = start; x < in.end; x += step) {
      const double v = grid.at(x, y);
      // A value of exactly zero counts as no sample.
      if (v == 0.0 || hole.contains(x)) continue;
      const size_t cell =
          static_cast<size_t>(row) * side + static_cast<long long>(x) * side / width;
      ++count[cell];
      sum[cell] += v;
    }
    progress.Position(std::min(y + 1, width));
  }

  const int terms = PolarBasisTermCount(order);
  NormalEquations equations(terms);
  std::vector<double> basis(terms);
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const size_t cell = static_cast<size_t>(i) * side + j;
      if (count[cell] == 0) continue;
      EvaluatePolarBasis(order, SmoothingCoordinate(j), SmoothingCoordinate(i), basis.data());
      // One call stands for the whole cell: its samples have the same basis values, so their sum
      // and number are enough for a least-squares fit.
      equations.Add(basis.data(), sum[cell], count[cell]);
    }
  }
  std::vector<double> c;
  if (!equations.Solve(c)) return {};

  WavefrontGrid out(side, side);
  for (int i = 0; i < side; ++i) {
    const double q = SmoothingCoordinate(i);
    for (int j = 0; j < side; ++j) {
      EvaluatePolarBasis(order, SmoothingCoordinate(j), q, basis.data());
      double v = 0;
      for (int t = 0; t < terms; ++t)
        v += c[t] * basis[t];
      out.at(j, i) = v;
    }
  }
  return out;
}

ZernikeSmoothingResult SmoothWavefront(const LoadedWavefront& source,
                                       const ZernikeSmoothingInput& input, ProgressSink& progress) {
  ZernikeSmoothingResult result;
  if (!IsSmoothingOrder(input.order)) {
    result.status = SmoothingStatus::kUnsupportedOrder;
    return result;
  }
  const image::EllipseOutline& o = source.outline;
  // Written as a negated comparison so that a NaN radius is refused along with zero and negative
  // ones.
  if (source.grid.empty() || !(o.radiusX > 0) || !(o.radiusY > 0)) {
    result.status = SmoothingStatus::kNoData;
    return result;
  }
  WavefrontGrid smooth;
  int side = kSmoothingGridSide;
  if (input.order == 6) {
    side = source.grid.width;
    smooth = SurfaceSmoothing(source, input);
  } else {
    smooth = SynthesizePolarSmoothing(source, input.order, input.removal, progress);
    if (smooth.empty()) {
      progress.Hide();
      result.status = SmoothingStatus::kSingular;
      return result;
    }
  }

  const double s = side;
  const image::EllipseOutline outline(s / 2, s / 2, s / 2, s / 2);
  image::EllipseOutline obstruction;
  if (source.obstruction.radiusX != 0) {
    const image::EllipseOutline& b = source.obstruction;
    // Scales the radii so that the source outline's horizontal radius becomes half the new side.
    // With side 320, an outline radius of 200 gives 0.8, and an obstruction radius of 50 becomes
    // 40.
    const double radiusScale = (s / 2) / o.radiusX;
    obstruction =
        image::EllipseOutline(b.centreX * s / source.grid.width, b.centreY * s / source.grid.height,
                              b.radiusX * radiusScale, b.radiusY * radiusScale);
  }

  optics::ZernikeCoefficients fit{};
  if (FitZernikesToGrid(smooth, outline, obstruction, fit, progress) != FitStatus::kOk) {
    progress.Hide();
    result.status = SmoothingStatus::kResultFitSingular;
    return result;
  }
  result.entry.grid =
      SubtractZernikesFromGrid(smooth, outline, obstruction, fit, 0, 3, input.removal);
  result.entry.name = CFormat("%s %d Zern smoothed", source.name.c_str(), input.order);
  result.entry.outline = outline;
  result.entry.obstruction = std::move(obstruction);
  result.fit = fit;
  result.status = SmoothingStatus::kOk;
  progress.Hide();
  return result;
}

}  // namespace qm::wavefront
