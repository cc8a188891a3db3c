/*
 * Fits Zernike terms to a wavefront grid by least squares and takes chosen terms off a grid again.
 * Fitting walks a thinned set of pixels, evaluates the basis at each and hands it to
 * NormalEquations, which buffers samples in panels, folds full blocks into a Gram matrix through
 * the tile kernels and ends in SolveGaussJordan. Removal turns the selected coefficients into one
 * PupilPolynomial, reduces it to a polynomial in u for each row and evaluates that in blocks of
 * eight pixels. Both inner kernels have a portable and an AVX2 form, chosen at run time.
 */
#include "wavefront/grid_fit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// This only compiles the AVX2 kernels in; HasAvx2 decides whether they run, so the binary does not
// require a CPU that has them.
#define QM_GRID_FIT_AVX2 1
#endif

#include "image/ellipse_span.h"

namespace qm::wavefront {
namespace {

// row[0..len) -= f * pivot[0..len); returns the largest |row[l]| afterwards when kTrack.
template <bool kTrack>
double EliminateRowPortable(double* row, const double* pivot, double f, int len) {
  double biggest = 0;
  for (int l = 0; l < len; ++l) {
    row[l] -= pivot[l] * f;
    if constexpr (kTrack) biggest = std::max(biggest, std::abs(row[l]));
  }
  return biggest;
}

#ifdef QM_GRID_FIT_AVX2
// The target attribute enables AVX2 and FMA for this function without build flags for the whole
// file, so it may be called only after HasAvx2 has returned true.
template <bool kTrack>
__attribute__((target("avx2,fma"))) double EliminateRowAvx2(double* row, const double* pivot,
                                                            double f, int len) {
  const __m256d vf = _mm256_set1_pd(f);
  // -0.0 has only the sign bit set, so andnot with it clears that bit and gives the absolute
  // value.
  const __m256d sign = _mm256_set1_pd(-0.0);
  __m256d big0 = _mm256_setzero_pd(), big1 = _mm256_setzero_pd();
  int l = 0;
  for (; l + 8 <= len; l += 8) {
    __m256d r0 = _mm256_loadu_pd(row + l), r1 = _mm256_loadu_pd(row + l + 4);
    r0 = _mm256_fnmadd_pd(vf, _mm256_loadu_pd(pivot + l), r0);
    r1 = _mm256_fnmadd_pd(vf, _mm256_loadu_pd(pivot + l + 4), r1);
    _mm256_storeu_pd(row + l, r0);
    _mm256_storeu_pd(row + l + 4, r1);
    if constexpr (kTrack) {
      big0 = _mm256_max_pd(big0, _mm256_andnot_pd(sign, r0));
      big1 = _mm256_max_pd(big1, _mm256_andnot_pd(sign, r1));
    }
  }
  double biggest = 0;
  if constexpr (kTrack) {
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, _mm256_max_pd(big0, big1));
    biggest = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
  }
  // The last len % 8 elements. std::fma rounds once, as the vector fnmadd does, so a result does
  // not depend on whether its element falls in the vector part or in this tail.
  for (; l < len; ++l) {
    row[l] = std::fma(-f, pivot[l], row[l]);
    if constexpr (kTrack) biggest = std::max(biggest, std::abs(row[l]));
  }
  return biggest;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}
#endif

template <bool kTrack>
double EliminateRow(double* row, const double* pivot, double f, int len) {
#ifdef QM_GRID_FIT_AVX2
  if (HasAvx2()) return EliminateRowAvx2<kTrack>(row, pivot, f, len);
#endif
  return EliminateRowPortable<kTrack>(row, pivot, f, len);
}

// G[r][c] += sum_k a[8k + r] * b[8k + c] for r < 4, c < 8: one tile of a block rank update
// of the normal matrix. `a` and `b` point into sample panels (8 lanes per sample), `g` at
// the tile's first element in a matrix of row stride `ldg`.
void RankUpdateTilePortable(const double* a, const double* b, int samples, double* g, int ldg) {
  double acc[4][8] = {};
  for (int k = 0; k < samples; ++k) {
    const double* ak = a + 8 * k;
    const double* bk = b + 8 * k;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 8; ++c)
        acc[r][c] += ak[r] * bk[c];
    }
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 8; ++c)
      g[r * ldg + c] += acc[r][c];
  }
}

#ifdef QM_GRID_FIT_AVX2
__attribute__((target("avx2,fma"))) void RankUpdateTileAvx2(const double* a, const double* b,
                                                            int samples, double* g, int ldg) {
  // Eight accumulators keep the 4 x 8 tile in registers for the whole sample loop, so `g` is read
  // and written only once, at the end. With b0, b1 and x that takes 11 of the 16 AVX registers.
  __m256d c00 = _mm256_setzero_pd(), c01 = _mm256_setzero_pd();
  __m256d c10 = _mm256_setzero_pd(), c11 = _mm256_setzero_pd();
  __m256d c20 = _mm256_setzero_pd(), c21 = _mm256_setzero_pd();
  __m256d c30 = _mm256_setzero_pd(), c31 = _mm256_setzero_pd();
  for (int k = 0; k < samples; ++k) {
    const double* ak = a + 8 * k;
    const __m256d b0 = _mm256_loadu_pd(b + 8 * k);
    const __m256d b1 = _mm256_loadu_pd(b + 8 * k + 4);
    __m256d x = _mm256_broadcast_sd(ak);
    c00 = _mm256_fmadd_pd(x, b0, c00);
    c01 = _mm256_fmadd_pd(x, b1, c01);
    x = _mm256_broadcast_sd(ak + 1);
    c10 = _mm256_fmadd_pd(x, b0, c10);
    c11 = _mm256_fmadd_pd(x, b1, c11);
    x = _mm256_broadcast_sd(ak + 2);
    c20 = _mm256_fmadd_pd(x, b0, c20);
    c21 = _mm256_fmadd_pd(x, b1, c21);
    x = _mm256_broadcast_sd(ak + 3);
    c30 = _mm256_fmadd_pd(x, b0, c30);
    c31 = _mm256_fmadd_pd(x, b1, c31);
  }
  double* rows[4] = {g, g + ldg, g + 2 * ldg, g + 3 * ldg};
  const __m256d sums[4][2] = {{c00, c01}, {c10, c11}, {c20, c21}, {c30, c31}};
  for (int r = 0; r < 4; ++r) {
    _mm256_storeu_pd(rows[r], _mm256_add_pd(_mm256_loadu_pd(rows[r]), sums[r][0]));
    _mm256_storeu_pd(rows[r] + 4, _mm256_add_pd(_mm256_loadu_pd(rows[r] + 4), sums[r][1]));
  }
}
#endif

void RankUpdateTile(const double* a, const double* b, int samples, double* g, int ldg) {
#ifdef QM_GRID_FIT_AVX2
  if (HasAvx2()) return RankUpdateTileAvx2(a, b, samples, g, ldg);
#endif
  RankUpdateTilePortable(a, b, samples, g, ldg);
}

// A double holds factorials exactly up to 22!, while a 32-bit integer would overflow at 13!.
double Factorial(int k) {
  double f = 1;
  for (int i = 2; i <= k; ++i)
    f *= i;
  return f;
}

double Binomial(int n, int k) {
  return Factorial(n) / (Factorial(k) * Factorial(n - k));
}

// Terms with m > 0 come in cosine, sine pairs of equal (n, m); term 38 is a cosine alone.
bool IsSineTerm(int j) {
  const int n = optics::ZernikeRadialOrder(j), m = optics::ZernikeAzimuthalOrder(j);
  if (m == 0 || j == 0) return false;
  if (optics::ZernikeRadialOrder(j - 1) != n || optics::ZernikeAzimuthalOrder(j - 1) != m)
    return false;
  // Within a run of neighbours with equal (n, m) the kinds alternate, starting with a cosine. The
  // recursion ends at the first index whose predecessor has another order.
  return !IsSineTerm(j - 1);
}

}  // namespace

int FitSamplingStep(int width) {
  // Integer division decides: width 201 gives 100 and keeps step 2, width 202 gives 101 and moves
  // on to 3. For width 1000 the loop stops at 10, since 1000 / 9 is 111 and 1000 / 10 is 100.
  if (width / 2 <= 100) return 2;
  int s = 3;
  while (width / s > 100)
    ++s;
  return s;
}

bool SolveGaussJordan(std::vector<double>& a, std::vector<double>& b, int n) {
  // An empty system counts as solved, a negative size as a failure.
  if (n <= 0) return n == 0;
  const size_t nn = static_cast<size_t>(n) * n;
  if (a.size() < nn || b.size() < static_cast<size_t>(n)) return false;
  // A pivot this much smaller than the largest element is rounding noise: the system is
  // singular (for example a fit with fewer samples than terms).
  double largest = 0;
  // Finiteness is tested before the comparison because std::max(largest, NaN) returns largest and
  // would pass over a NaN without notice.
  for (size_t i = 0; i < nn; ++i) {
    if (!std::isfinite(a[i])) return false;
    largest = std::max(largest, std::abs(a[i]));
  }
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(b[i])) return false;
  }
  const double tiny = largest * 1e-13;

  // Columns [0, active) are still to be eliminated; an eliminated column is swapped to the
  // end of that range, so every row update below runs over one contiguous stretch.
  // colOf[c] is the unknown held in column c. rowMax[r] is the largest |a[r][c]|, c < active,
  // kept up to date for the rows not yet used as pivot rows; the elimination pass finds it
  // while it writes the row, so the pivot search reads the matrix no more.
  std::vector<int> colOf(n), stepRow(n), stepCol(n);
  std::iota(colOf.begin(), colOf.end(), 0);
  std::vector<char> used(n, 0);
  std::vector<double> rowMax(n, 0.0);
  for (int r = 0; r < n; ++r) {
    const double* row = &a[static_cast<size_t>(r) * n];
    for (int c = 0; c < n; ++c)
      rowMax[r] = std::max(rowMax[r], std::abs(row[c]));
  }
  int active = n;
  // Example: a = [[1, 2], [4, 3]], b = [5, 10]. The first pivot is 4 in row 1; its column moves to
  // the end and row 0 becomes 1.25 x1 = 2.5. The second pivot, 1.25, gives x1 = 2, and clearing
  // 0.75 from row 1 leaves x0 = 2.5 - 0.75 * 2 = 1.
  for (int step = 0; step < n; ++step) {
    int pr = -1;
    double big = 0;
    for (int r = 0; r < n; ++r) {
      if (!used[r] && rowMax[r] > big) {
        big = rowMax[r];
        pr = r;
      }
    }
    // pr stays -1 when the unused rows hold nothing but zeros, which also catches an all-zero
    // matrix, where tiny is 0.
    if (pr < 0 || !(big > tiny)) return false;
    double* prow = &a[static_cast<size_t>(pr) * n];
    int pc = 0;
    for (int c = 1; c < active; ++c) {
      if (std::abs(prow[c]) > std::abs(prow[pc])) pc = c;
    }
    const int last = active - 1;
    // The swap includes rows already used as pivots: their remaining entries are still to be
    // cleared and must stay in line with colOf.
    if (pc != last) {
      for (int r = 0; r < n; ++r) {
        double* row = &a[static_cast<size_t>(r) * n];
        std::swap(row[pc], row[last]);
      }
      std::swap(colOf[pc], colOf[last]);
    }
    // Column `last` would become 1 in the pivot row and 0 elsewhere. After supplying f below it is
    // not read again, so neither value is written.
    const double pivinv = 1.0 / prow[last];
    for (int c = 0; c < last; ++c)
      prow[c] *= pivinv;
    b[pr] *= pivinv;
    stepRow[step] = pr;
    stepCol[step] = colOf[last];
    used[pr] = 1;
    active = last;
    for (int r = 0; r < n; ++r) {
      if (r == pr) continue;
      double* row = &a[static_cast<size_t>(r) * n];
      const double f = row[last];
      if (f == 0.0) continue;  // nothing to eliminate; rowMax stays right
      // Updating the used rows as well is what makes back substitution unnecessary. Their rowMax
      // is no longer consulted, so the untracked variant is enough.
      if (used[r]) {
        EliminateRow<false>(row, prow, f, last);
      } else {
        rowMax[r] = EliminateRow<true>(row, prow, f, last);
      }
      b[r] -= b[pr] * f;
    }
  }
  // Rows and unknowns were paired by the choice of pivots, not by index. The separate vector keeps
  // the reordering from overwriting values of b that are still to be read.
  std::vector<double> x(n);
  for (int step = 0; step < n; ++step)
    x[stepCol[step]] = b[stepRow[step]];
  std::copy(x.begin(), x.end(), b.begin());
  return true;
}

// Whole panels let the kernels work on full tiles: 42 terms give padded_ = 48, six panels. Lanes
// past the last term stay 0 and add only zeros to gram_. The initialisers of the vectors use n_
// and padded_, so those two must stay declared first.
NormalEquations::NormalEquations(int terms)
    : n_(std::max(terms, 0)),
      padded_((n_ + 7) / 8 * 8),
      gram_(static_cast<size_t>(padded_) * padded_, 0.0),
      rhs_(n_, 0.0),
      panels_(static_cast<size_t>(padded_) * kBlockSamples, 0.0) {}

void NormalEquations::Add(const double* basis, double valueSum, int count) {
  if (count <= 0 || n_ == 0) return;
  for (int i = 0; i < n_; ++i)
    rhs_[i] += valueSum * basis[i];
  // The matrix takes count * b b^T: store sqrt(count) * b.
  const double scale = count == 1 ? 1.0 : std::sqrt(static_cast<double>(count));
  // For example, term 10 of pending sample 5 goes to panel 1, lane 2, at index (1 * 128 + 5) * 8 +
  // 2 = 1066.
  for (int i = 0; i < n_; ++i)
    panels_[(static_cast<size_t>(i / 8) * kBlockSamples + pending_) * 8 + i % 8] = basis[i] * scale;
  samples_ += count;
  // Flushing a full block at once keeps pending_ below kBlockSamples between calls, which the
  // index above relies on.
  if (++pending_ == kBlockSamples) Flush();
}

void NormalEquations::Flush() {
  if (pending_ == 0) return;
  const int panelCount = padded_ / 8;
  const size_t panelSize = static_cast<size_t>(kBlockSamples) * 8;
  // Lower triangle by tiles of 4 rows x 8 columns; the tiles on the diagonal also fill a
  // few elements above it, which Solve never reads.
  for (int ip = 0; ip < panelCount; ++ip) {
    const double* ipanel = &panels_[ip * panelSize];
    for (int half = 0; half < 2; ++half) {
      const int i0 = ip * 8 + half * 4;
      // With 42 terms the last panel holds terms 40 and 41; its second half would start at row 44,
      // which is padding.
      if (i0 >= n_) break;
      for (int jp = 0; jp <= ip; ++jp) {
        RankUpdateTile(ipanel + half * 4, &panels_[jp * panelSize], pending_,
                       &gram_[static_cast<size_t>(i0) * padded_ + jp * 8], padded_);
      }
    }
  }
  // The panels need no clearing: the kernels read only the first pending_ samples, and Add
  // overwrites all n_ lanes of a slot.
  pending_ = 0;
}

bool NormalEquations::Solve(std::vector<double>& coefficients) {
  // Samples of an unfinished block are not in gram_ yet. The solver destroys its input, so it gets
  // copies; the sums survive, and more samples can be added before another Solve.
  Flush();
  if (samples_ == 0 || n_ == 0) return false;
  std::vector<double> a(static_cast<size_t>(n_) * n_), b = rhs_;
  for (int i = 0; i < n_; ++i) {
    for (int k = 0; k <= i; ++k) {
      const double v = gram_[static_cast<size_t>(i) * padded_ + k];
      a[static_cast<size_t>(i) * n_ + k] = v;
      a[static_cast<size_t>(k) * n_ + i] = v;
    }
  }
  if (!SolveGaussJordan(a, b, n_)) return false;
  coefficients = std::move(b);
  return true;
}

PupilPolynomial::PupilPolynomial(const optics::ZernikeCoefficients& coefficients) {
  for (int j = 0; j < optics::kZernikeTermCount; ++j) {
    const double cj = coefficients[j];
    if (cj == 0.0) continue;
    const int n = optics::ZernikeRadialOrder(j), m = optics::ZernikeAzimuthalOrder(j);
    const bool sine = IsSineTerm(j);
    const int half = (n - m) / 2;
    // Angular part: the real (cosine) or imaginary (sine) part of (u + i w)^m.
    for (int k = sine ? 1 : 0; k <= m; k += 2) {
      // The sign comes from the powers of i. For m = 2 the cosine part is u^2 - w^2 (k = 0, 2) and
      // the sine part is 2 u w (k = 1).
      const double sign = ((k / 2) % 2 == 0) ? 1.0 : -1.0;
      const double angular = sign * Binomial(m, k);  // of u^(m-k) w^k
      // Radial part: R_n^m(rho) = rho^m * sum_s (-1)^s (n-s)! / (s! ((n+m)/2-s)! (half-s)!)
      // (rho^2)^(half-s).
      for (int s = 0; s <= half; ++s) {
        const double radial = ((s % 2 == 0) ? 1.0 : -1.0) * Factorial(n - s) /
                              (Factorial(s) * Factorial((n + m) / 2 - s) * Factorial(half - s));
        const int e = half - s;
        // Expands (u^2 + w^2)^e by the binomial theorem. For n = 2, m = 0 and cj = 1, s = 0 adds 2
        // u^2 + 2 w^2 and s = 1 adds -1. The two exponents sum to n - 2s.
        for (int t = 0; t <= e; ++t)
          p_[m - k + 2 * t][k + 2 * (e - t)] += cj * angular * radial * Binomial(e, t);
      }
    }
  }
  // The degree is read from the finished table, not from the terms' orders, because contributions
  // of different terms can cancel.
  for (int a = 0; a <= kMaxDegree; ++a) {
    for (int bw = 0; a + bw <= kMaxDegree; ++bw) {
      if (p_[a][bw] != 0.0) degree_ = std::max(degree_, a + bw);
    }
  }
}

void PupilPolynomial::RowCoefficients(double w, double* q) const {
  // Horner in w for each power of u; b starts at degree_ - a because no monomial exceeds the total
  // degree. `q` needs room for degree_ + 1 values, and the zero polynomial writes none.
  for (int a = 0; a <= degree_; ++a) {
    double s = 0;
    for (int bw = degree_ - a; bw >= 0; --bw)
      s = s * w + p_[a][bw];
    q[a] = s;
  }
}

double PupilPolynomial::Evaluate(double u, double w) const {
  if (degree_ < 0) return 0.0;
  double q[kMaxDegree + 1];
  RowCoefficients(w, q);
  double s = q[degree_];
  for (int a = degree_ - 1; a >= 0; --a)
    s = s * u + q[a];
  return s;
}

FitStatus FitZernikesToGrid(const WavefrontGrid& grid, const image::EllipseOutline& outline,
                            const image::EllipseOutline& obstruction,
                            optics::ZernikeCoefficients& coefficients, ProgressSink& progress) {
  constexpr int n = optics::kZernikeTermCount;
  NormalEquations equations(n);
  const int step = FitSamplingStep(grid.width);
  progress.Range(0, grid.height);
  optics::ZernikeCoefficients z{};
  for (int y = 0; y < grid.height; y += step) {
    const image::PixelSpan in = image::InsideSpan(outline, y, 0, grid.width);
    const image::PixelSpan hole = image::InsideSpan(obstruction, y, 0, grid.width);
    // The first sampled column at or after the span's start.
    const int start = (in.begin + step - 1) / step * step;
    // Rounding the start up to a multiple of step keeps the samples of all rows on one lattice: a
    // span beginning at 7 with step 3 starts at 9.
    for (int x = start; x < in.end; x += step) {
      const double v = grid.at(x, y);
      if (v == 0.0 || hole.contains(x)) continue;
      const double u = (x - outline.centreX + 0.5) / outline.radiusX;
      const double w = -(y - outline.centreY + 0.5) / outline.radiusY;
      optics::EvaluateZernikeTerms(u, w, z);
      equations.Add(z.data(), v);
    }
    progress.Position(y + 1);
  }
  std::vector<double> c;
  if (!equations.Solve(c)) return FitStatus::kSingular;
  for (int i = 0; i < n; ++i)
    coefficients[i] = c[i];
  return FitStatus::kOk;
}

optics::ZernikeCoefficients RemovedTerms(const optics::ZernikeCoefficients& fit, int first, int end,
                                         const TermRemoval& removal) {
  if (first < 0) first = 0;
  if (end > optics::kZernikeTermCount) end = optics::kZernikeTermCount;
  optics::ZernikeCoefficients removed{};
  for (int k = first; k < end; ++k) {
    if (removal.nullTermEnabled[k]) removed[k] = fit[k];
  }
  if (end > 7) {
    // Added to whatever the loop put there: a fitted 0.3 with a null of 0.1 takes off 0.4, or 0.1
    // alone when the flag of term 8 is clear.
    removed[8] += removal.artificialNullZ8;
    if (removal.removeBath) removed[4] += removal.bathAstigWaves;
  }
  return removed;
}

WavefrontGrid SubtractZernikesFromGrid(const WavefrontGrid& grid,
                                       const image::EllipseOutline& outline,
                                       const image::EllipseOutline& obstruction,
                                       const optics::ZernikeCoefficients& fit, int first, int end,
                                       const TermRemoval& removal) {
  WavefrontGrid out(grid.width, grid.height);
  // Everything that comes off, as one set of coefficients, then as one polynomial.
  const PupilPolynomial poly(RemovedTerms(fit, first, end, removal));
  const int degree = poly.Degree();
  double q[PupilPolynomial::kMaxDegree + 1] = {};
  constexpr int kBlock = 8;
  for (int y = 0; y < grid.height; ++y) {
    const image::PixelSpan in =
        image::InsideSpan(outline, y, removal.edgeIgnoreOutside, grid.width);
    if (in.empty()) continue;
    const image::PixelSpan hole =
        image::InsideSpan(obstruction, y, -removal.edgeIgnoreCenter, grid.width);
    // w is constant along a row, so the polynomial in two variables is reduced once here and the
    // pixels need only u.
    if (degree >= 0) poly.RowCoefficients(-(y + 0.5 - outline.centreY) / outline.radiusY, q);
    const double* src = &grid.values[static_cast<size_t>(y) * grid.width];
    double* dst = &out.values[static_cast<size_t>(y) * grid.width];
    for (int x0 = in.begin; x0 < in.end; x0 += kBlock) {
      // Horner in u for a block of pixels at once: independent chains the compiler can
      // interleave and vectorise.
      double s[kBlock];
      if (degree >= 0) {
        double u[kBlock];
        for (int i = 0; i < kBlock; ++i) {
          u[i] = (x0 + i + 0.5 - outline.centreX) / outline.radiusX;
          s[i] = q[degree];
        }
        for (int a = degree - 1; a >= 0; --a) {
          for (int i = 0; i < kBlock; ++i)
            s[i] = s[i] * u[i] + q[a];
        }
      } else {
        // The degree is -1 when nothing is removed. There is no q[degree] to read then, and the
        // pass only applies the mask.
        std::fill(s, s + kBlock, 0.0);
      }
      // s is computed for a full block even past the end of the span; only the writes are limited.
      // A span from 10 to 31 runs as blocks at 10, 18 and 26, the last writing 5 pixels.
      const int count = std::min(kBlock, in.end - x0);
      for (int i = 0; i < count; ++i) {
        const int x = x0 + i;
        const double v = src[x];
        dst[x] = (v == 0.0 || hole.contains(x)) ? 0.0 : v - s[i];
      }
    }
  }
  return out;
}

}  // namespace qm::wavefront
