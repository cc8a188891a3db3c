/*
 * Fits Zernike terms to a wavefront grid by least squares and takes chosen terms off again.
 * FitZernikesToGrid samples the grid coarsely, sums the normal equations and lets SolveGaussJordan
 * turn their right-hand side into the coefficients; SubtractZernikesFromGrid then evaluates such
 * coefficients at full resolution. Both must map pixels to pupil coordinates in the same way, or
 * the subtraction would not remove what was fitted.
 */
#include "fft/grid_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "image/ellipse_span.h"

namespace qm::fft {

int FitSamplingStep(int width) {
  // Width 201 still gives 2, because 201 / 2 is 100. Width 202 gives 3, and width 640 gives 7,
  // since 640 / 6 is 106 and 640 / 7 is 91.
  if (width / 2 <= 100) return 2;
  int s = 3;
  while (width / s > 100)
    ++s;
  return s;
}

bool SolveGaussJordan(std::vector<double>& a, std::vector<double>& b, int n) {
  std::vector<int> indxc(n), indxr(n), ipiv(n, 0);
  // A pivot this much smaller than the largest element is rounding noise: the system is
  // singular (for example a fit with fewer samples than terms).
  double largest = 0;
  for (double v : a)
    largest = std::max(largest, std::abs(v));
  const double tiny = largest * 1e-13;
  for (int i = 0; i < n; ++i) {
    double big = 0;
    int irow = -1, icol = -1;
    for (int j = 0; j < n; ++j) {
      // ipiv marks the rows and columns already reduced; the search for the largest element covers
      // the remaining ones only.
      if (ipiv[j] == 1) continue;
      const double* rowj = &a[static_cast<size_t>(j) * n];
      for (int k = 0; k < n; ++k) {
        if (ipiv[k] == 0 && std::abs(rowj[k]) > big) {
          big = std::abs(rowj[k]);
          irow = j;
          icol = k;
        }
      }
    }
    // irow stays −1 when nothing but zeros is left. The negated comparison rejects pivots at or
    // below the noise limit: with a largest element of 1e6, that is 1e-7.
    if (irow < 0 || !(big > tiny) || !std::isfinite(big)) return false;
    ++ipiv[icol];
    // The row swap brings the pivot onto the diagonal. From then on b[icol] belongs to unknown
    // icol, which is why the result comes out in order.
    if (irow != icol) {
      std::swap_ranges(a.begin() + static_cast<ptrdiff_t>(irow) * n,
                       a.begin() + static_cast<ptrdiff_t>(irow + 1) * n,
                       a.begin() + static_cast<ptrdiff_t>(icol) * n);
      std::swap(b[irow], b[icol]);
    }
    indxr[i] = irow;
    indxc[i] = icol;
    double* pivotRow = &a[static_cast<size_t>(icol) * n];
    const double pivinv = 1.0 / pivotRow[icol];
    // The inverse is built up in the same storage: the 1.0 turns into pivinv in the scaling below.
    // The reciprocal has to be taken before this overwrite.
    pivotRow[icol] = 1.0;
    for (int l = 0; l < n; ++l)
      pivotRow[l] *= pivinv;
    b[icol] *= pivinv;
    for (int ll = 0; ll < n; ++ll) {
      if (ll == icol) continue;
      double* row = &a[static_cast<size_t>(ll) * n];
      // The factor is saved before its element is cleared, because the row and b both still need
      // it.
      const double dum = row[icol];
      if (dum == 0.0) continue;
      row[icol] = 0.0;
      for (int l = 0; l < n; ++l)
        row[l] -= pivotRow[l] * dum;
      b[ll] -= b[icol] * dum;
    }
  }
  // The solution vector needs no unscrambling; the column swaps matter for the inverse only.
  return true;
}

FitStatus FitZernikesToGrid(const WavefrontGrid& grid, const image::EllipseOutline& outline,
                            const image::EllipseOutline& obstruction,
                            optics::ZernikeCoefficients& coefficients, ProgressSink& progress) {
  constexpr int n = optics::kZernikeTermCount;
  // Normal equations: matrix(i, k) sums z[i] · z[k] and rhs(i) sums z[i] · v over the samples.
  // Their solution minimises the squared difference between the terms and the grid.
  std::vector<double> matrix(n * n, 0.0), rhs(n, 0.0);
  const int step = FitSamplingStep(grid.width);
  progress.Range(0, grid.height);
  optics::ZernikeCoefficients z{};
  long long samples = 0;
  for (int y = 0; y < grid.height; y += step) {
    const image::PixelSpan in = image::InsideSpan(outline, y, 0, grid.width);
    const image::PixelSpan hole = image::InsideSpan(obstruction, y, 0, grid.width);
    // The first sampled column at or after the span's start.
    const int start = (in.begin + step - 1) / step * step;
    // Rounding the start up keeps columns on multiples of step in every row: with a span from 13
    // and a step of 7, sampling begins at 14.
    for (int x = start; x < in.end; x += step) {
      const double v = grid.at(x, y);
      if (v == 0.0 || hole.contains(x)) continue;
      const double u = (x - outline.centreX + 0.5) / outline.radiusX;
      const double w = -(y - outline.centreY + 0.5) / outline.radiusY;
      optics::EvaluateZernikeTerms(u, w, z);
      // The normal matrix is symmetric: accumulate the lower triangle only.
      for (int i = 0; i < n; ++i) {
        const double zi = z[i];
        double* row = &matrix[static_cast<size_t>(i) * n];
        for (int k = 0; k <= i; ++k)
          row[k] += zi * z[k];
        rhs[i] += zi * v;
      }
      ++samples;
    }
    progress.Position(y + 1);
  }
  if (samples == 0) return FitStatus::kSingular;
  for (int i = 0; i < n; ++i) {
    // The solver searches and updates whole rows, so the upper triangle has to be filled in first.
    for (int k = i + 1; k < n; ++k)
      matrix[static_cast<size_t>(i) * n + k] = matrix[static_cast<size_t>(k) * n + i];
  }
  if (!SolveGaussJordan(matrix, rhs, n)) return FitStatus::kSingular;
  for (int i = 0; i < n; ++i)
    coefficients[i] = rhs[i];
  return FitStatus::kOk;
}

WavefrontGrid SubtractZernikesFromGrid(const WavefrontGrid& grid,
                                       const image::EllipseOutline& outline,
                                       const image::EllipseOutline& obstruction,
                                       const optics::ZernikeCoefficients& fit, int first, int end,
                                       const TermRemoval& removal) {
  WavefrontGrid out(grid.width, grid.height);
  // The clamps keep k inside the flag and coefficient arrays.
  if (first < 0) first = 0;
  if (end > optics::kZernikeTermCount) end = optics::kZernikeTermCount;
  // Everything that comes off, as one set of coefficients.
  optics::ZernikeCoefficients removed{};
  for (int k = first; k < end; ++k) {
    if (removal.nullTermEnabled[k]) removed[k] = fit[k];
  }
  // A call limited to low terms, say end = 3, leaves both extras alone. They are added to whatever
  // the loop put in terms 8 and 4, so they come off even when those terms' flags are clear.
  if (end > 7) {
    removed[8] += removal.artificialNullZ8;
    if (removal.removeBath) removed[4] += removal.bathAstigWaves;
  }
  optics::ZernikeCoefficients z{};
  for (int y = 0; y < grid.height; ++y) {
    const double w = -(y + 0.5 - outline.centreY) / outline.radiusY;
    const image::PixelSpan in =
        image::InsideSpan(outline, y, removal.edgeIgnoreOutside, grid.width);
    const image::PixelSpan hole =
        image::InsideSpan(obstruction, y, -removal.edgeIgnoreCenter, grid.width);
    for (int x = in.begin; x < in.end; ++x) {
      const double v = grid.at(x, y);
      if (v == 0.0 || hole.contains(x)) continue;
      optics::EvaluateZernikeTerms((x + 0.5 - outline.centreX) / outline.radiusX, w, z);
      double g = v;
      for (int k = 0; k < optics::kZernikeTermCount; ++k)
        g -= removed[k] * z[k];
      out.at(x, y) = g;
    }
  }
  return out;
}

}  // namespace qm::fft
