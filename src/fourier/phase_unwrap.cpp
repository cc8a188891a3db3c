#include "fourier/phase_unwrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fourier/phase_unwrap_portable.h"
#include "image/ellipse_span.h"

namespace qm::fourier {

namespace {

constexpr uint8_t kExcludedFlag = 1;  // phase exactly 0 (or a border cell of the work grid)
constexpr uint8_t kReachedFlag = 2;

// After this many areas the remaining seeds are taken from a sorted candidate list instead
// of a scan of the whole map each time; both give the same pixel.
constexpr int kScannedSeeds = 8;

}  // namespace

// ------------------------------------------------------------------------- quality map

namespace {

// The quality map and the flood fill are written once, over a kernel that gives them two
// doubles at a time and a prefetch hint. Each lane of a pair does exactly the scalar
// operations in the scalar order, so every kernel gives the scalar result bit for bit.

// Plain C++ for any compiler: a pair of doubles with its lane-wise operations, and no
// prefetch.
struct PortableKernel {
  struct Pair {
    double lo, hi;
    friend Pair operator+(Pair a, Pair b) { return {a.lo + b.lo, a.hi + b.hi}; }
    friend Pair operator-(Pair a, Pair b) { return {a.lo - b.lo, a.hi - b.hi}; }
    friend Pair operator*(Pair a, Pair b) { return {a.lo * b.lo, a.hi * b.hi}; }
  };
  static Pair Load(const double* p) { return {p[0], p[1]}; }
  static void Store(double* p, Pair v) {
    p[0] = v.lo;
    p[1] = v.hi;
  }
  static void Prefetch(const void*) {}
};

#if defined(__GNUC__)
// GCC and Clang: the compiler's vector of two doubles (SSE2, part of every x86-64; NEON on
// ARM64) and its prefetch hint.
struct NativeKernel {
  typedef double Pair __attribute__((vector_size(16)));
  static Pair Load(const double* p) {
    Pair v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
  }
  static void Store(double* p, Pair v) { __builtin_memcpy(p, &v, sizeof v); }
  static void Prefetch(const void* p) { __builtin_prefetch(p); }
};
#else
using NativeKernel = PortableKernel;
#endif

// The quality map of UnwrapQualityMap, computed only at the columns [begin, end) of each
// row that `columns` gives (all columns when it is null); every other pixel gets 0.
template <typename Kernel>
std::vector<double> QualityMap(std::span<const double> phase, int n,
                               const std::vector<image::PixelSpan>* columns) {
  using Pair = typename Kernel::Pair;
  if (n <= 0 || phase.size() != static_cast<size_t>(n) * n) return {};
  // The derivatives are kept on rows with two cells of padding on either side, and two
  // padding rows above and below the map. A padding cell counts as a pixel without both
  // derivatives, and so do the last column (dx = 0) and the last row (dy = 0); that is
  // exactly the window clipped at 0 and at n - 1, so every window is a plain 5 x 5 block of
  // padded rows. Only the five rows of the current window are kept, in a ring.
  const int p = n + 4;
  std::vector<double> ring(static_cast<size_t>(15) * p);
  // Padded row pr (map row pr - 2): k = 0 dx, 1 dy, 2 the weight (1 where both count).
  auto ringRow = [&](int pr, int k) {
    return ring.data() + (static_cast<size_t>(pr % 5) * 3 + static_cast<size_t>(k)) * p;
  };
  auto fillRow = [&](int pr) {
    double* ax = ringRow(pr, 0);
    double* ay = ringRow(pr, 1);
    double* v = ringRow(pr, 2);
    std::fill(ax, ax + p, 0.0);
    std::fill(ay, ay + p, 0.0);
    std::fill(v, v + p, 0.0);
    const int y = pr - 2;
    if (y < 0 || y >= n) return;
    const double* row = phase.data() + static_cast<size_t>(y) * n;
    const double* below = y < n - 1 ? row + n : nullptr;
    for (int x = 0; x < n; ++x) {
      const double dx = x < n - 1 ? WrapFringes(row[x + 1] - row[x]) : 0.0;
      const double dy = below ? WrapFringes(below[x] - row[x]) : 0.0;
      if (dx != 0.0 && dy != 0.0) {
        ax[x + 2] = dx;
        ay[x + 2] = dy;
        v[x + 2] = 1.0;
      }
    }
  };

  std::vector<double> quality(static_cast<size_t>(n) * n, 0.0);
  std::vector<double> colCount(p), colSumX(p), colSumY(p);
  std::vector<double> meanX(n), meanY(n), count(n), devX(n), devY(n);
  int filled = 0;  // padded rows below this one are in the ring (or no longer needed)
  for (int y = 0; y < n; ++y) {
    const int xb = columns ? std::max(0, (*columns)[y].begin) : 0;
    const int xe = columns ? std::min(n, (*columns)[y].end) : n;
    if (xb >= xe) continue;
    for (int pr = std::max(filled, y); pr < y + 5; ++pr)
      fillRow(pr);
    filled = y + 5;
    // Window rows are padded rows y … y + 4. Column sums first (of the padded columns the
    // windows of [xb, xe) cover), then five columns of them.
    const int cb = xb, ce = xe + 4;
    std::fill(colCount.begin() + cb, colCount.begin() + ce, 0.0);
    std::fill(colSumX.begin() + cb, colSumX.begin() + ce, 0.0);
    std::fill(colSumY.begin() + cb, colSumY.begin() + ce, 0.0);
    for (int r = 0; r < 5; ++r) {
      const double* ax = ringRow(y + r, 0);
      const double* ay = ringRow(y + r, 1);
      const double* v = ringRow(y + r, 2);
      for (int xp = cb; xp < ce; ++xp) {
        colCount[xp] += v[xp];
        colSumX[xp] += ax[xp];
        colSumY[xp] += ay[xp];
      }
    }
    for (int x = xb; x < xe; ++x) {
      const double m =
          colCount[x] + colCount[x + 1] + colCount[x + 2] + colCount[x + 3] + colCount[x + 4];
      const double sx =
          colSumX[x] + colSumX[x + 1] + colSumX[x + 2] + colSumX[x + 3] + colSumX[x + 4];
      const double sy =
          colSumY[x] + colSumY[x + 1] + colSumY[x + 2] + colSumY[x + 3] + colSumY[x + 4];
      count[x] = m;
      meanX[x] = m > 0 ? sx / m : 0.0;
      meanY[x] = m > 0 ? sy / m : 0.0;
    }
    const double* wx[5];
    const double* wy[5];
    const double* wv[5];
    for (int r = 0; r < 5; ++r) {
      wx[r] = ringRow(y + r, 0);
      wy[r] = ringRow(y + r, 1);
      wv[r] = ringRow(y + r, 2);
    }
    // Squared deviations from each window's own means, in the window's row order, summed
    // in registers two pixels at a time. A pixel that does not count adds an exact 0 (its
    // weight is 0).
    int x = xb;
    for (; x + 2 <= xe; x += 2) {
      const Pair mx = Kernel::Load(meanX.data() + x), my = Kernel::Load(meanY.data() + x);
      Pair sx = {0.0, 0.0}, sy = {0.0, 0.0};
      for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
          const Pair ex = Kernel::Load(wx[r] + x + c) - mx;
          const Pair ey = Kernel::Load(wy[r] + x + c) - my;
          const Pair vv = Kernel::Load(wv[r] + x + c);
          sx = sx + vv * (ex * ex);
          sy = sy + vv * (ey * ey);
        }
      }
      Kernel::Store(devX.data() + x, sx);
      Kernel::Store(devY.data() + x, sy);
    }
    for (; x < xe; ++x) {
      double sx = 0.0, sy = 0.0;
      for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
          const double ex = wx[r][x + c] - meanX[x];
          const double ey = wy[r][x + c] - meanY[x];
          sx += wv[r][x + c] * (ex * ex);
          sy += wv[r][x + c] * (ey * ey);
        }
      }
      devX[x] = sx;
      devY[x] = sy;
    }
    double* out = quality.data() + static_cast<size_t>(y) * n;
    for (int x = xb; x < xe; ++x)
      out[x] = count[x] > 0 ? -(std::sqrt(devY[x]) + std::sqrt(devX[x])) / 25 : 0.0;
  }
  return quality;
}

}  // namespace

// ---------------------------------------------------------------------------------- heap

// One slot more than the capacity: Pop keeps a sentinel just past the last entry.
QualityHeap::QualityHeap(size_t capacity)
    : entries_(new Entry[capacity + 1]), capacity_(capacity) {}

void QualityHeap::Push(double quality, int32_t index) {
  Entry* h = entries_.get();
  size_t i = size_++;
  while (i > 0) {
    const size_t parent = (i - 1) / 2;
    if (!(h[parent].quality < quality)) break;
    h[i] = h[parent];
    i = parent;
  }
  h[i] = Entry{quality, index};
}

QualityHeap::Entry QualityHeap::Pop() {
  Entry* h = entries_.get();
  const Entry top = h[0];
  const Entry last = h[--size_];
  if (size_ == 0) return top;
  const size_t size = size_;
  // A right child that does not exist reads this sentinel, which is never larger than
  // anything (NaN included): the left child is taken, as the rule says, and the choice
  // needs no branch.
  h[size] = Entry{-std::numeric_limits<double>::infinity(), -1};
  size_t i = 0;
  for (;;) {
    const size_t left = 2 * i + 1;
    if (left >= size) break;
    const size_t right = left + 1;
    // Arithmetic, not a conditional: compilers turn a conditional into a branch here, and
    // which child is larger is a coin toss the predictor loses half the time.
    const size_t child = left + static_cast<size_t>(h[right].quality > h[left].quality);
    if (!(last.quality < h[child].quality)) break;
    h[i] = h[child];
    i = child;
  }
  h[i] = last;
  return top;
}

// ---------------------------------------------------------------------------- flood fill

namespace {

template <typename Kernel>
std::vector<double> FloodFill(std::span<const double> phase, std::span<const double> quality, int n,
                              std::vector<int32_t>* visitOrder) {
  if (visitOrder) visitOrder->clear();
  const size_t pixels = n > 0 ? static_cast<size_t>(n) * n : 0;
  std::vector<double> result(pixels, 0.0);
  if (pixels == 0 || phase.size() != pixels || quality.size() != pixels) return result;

  // Work grid of (n + 2) x (n + 2) cells with a border that is flagged excluded: the four
  // neighbours of a pixel are then at fixed offsets with no bounds test. The flags are one
  // dense byte array (the test every neighbour gets stays in cache). A pixel's phase sits
  // beside its quality, which is read once, when the pixel joins the frontier (the heap
  // keeps it from then on); its result then takes the quality's place. So a visit reads
  // and writes one 16-byte cell per pixel, and the work grid is half the size.
  struct alignas(16) Cell {
    double phase;
    double qualityOrValue;  // quality until the pixel is reached, then its result
  };
  const int w = n + 2;
  const size_t cells = static_cast<size_t>(w) * w;
  // Only the cells of usable pixels are ever read, so only they are written: the others
  // (the border, excluded pixels) are left as allocated.
  const std::unique_ptr<Cell[]> cellStore(new Cell[cells]);
  Cell* const cell = cellStore.get();
  std::vector<uint8_t> flags(cells, kExcludedFlag);
  for (int y = 0; y < n; ++y) {
    const size_t src = static_cast<size_t>(y) * n;
    const size_t dst = static_cast<size_t>(y + 1) * w + 1;
    for (int x = 0; x < n; ++x) {
      const double ph = phase[src + x];
      if (ph == 0.0) continue;
      cell[dst + x] = Cell{ph, quality[src + x]};
      flags[dst + x] = 0;
    }
  }
  auto toPixel = [w, n](size_t c) {
    const int y = static_cast<int>(c / w) - 1;
    const int x = static_cast<int>(c % w) - 1;
    return static_cast<int32_t>(static_cast<size_t>(y) * n + x);
  };
  if (visitOrder) visitOrder->reserve(pixels);

  // Seeds: the best usable pixel not reached yet, the first in index order among equals.
  // The interior cells of the work grid are in the pixels' index order.
  std::vector<int32_t> candidates;  // sorted best first, built when many areas need seeds
  size_t nextCandidate = 0;
  int seedsTaken = 0;
  auto nextSeed = [&]() -> int64_t {
    if (seedsTaken < kScannedSeeds) {
      double best = -std::numeric_limits<double>::infinity();
      int64_t bestCell = -1;
      for (int y = 1; y <= n; ++y) {
        const size_t row = static_cast<size_t>(y) * w;
        for (size_t c = row + 1; c <= row + n; ++c) {
          if (flags[c] == 0 && cell[c].qualityOrValue > best) {
            best = cell[c].qualityOrValue;
            bestCell = static_cast<int64_t>(c);
          }
        }
      }
      return bestCell;
    }
    if (seedsTaken == kScannedSeeds) {
      // Pixels a scan could pick (a quality that is neither NaN nor -infinity), in index
      // order, then stably by quality: a walk skipping reached pixels gives the scan's pick.
      for (int y = 1; y <= n; ++y) {
        const size_t row = static_cast<size_t>(y) * w;
        for (size_t c = row + 1; c <= row + n; ++c) {
          if (flags[c] == 0 && cell[c].qualityOrValue > -std::numeric_limits<double>::infinity())
            candidates.push_back(static_cast<int32_t>(c));
        }
      }
      std::stable_sort(candidates.begin(), candidates.end(), [&](int32_t a, int32_t b) {
        return cell[a].qualityOrValue > cell[b].qualityOrValue;
      });
    }
    while (nextCandidate < candidates.size() && flags[candidates[nextCandidate]] != 0)
      ++nextCandidate;
    return nextCandidate < candidates.size() ? candidates[nextCandidate] : -1;
  };

  QualityHeap heap(pixels);
  const ptrdiff_t offsets[4] = {-1, 1, -static_cast<ptrdiff_t>(w), static_cast<ptrdiff_t>(w)};
  for (;;) {
    const int64_t seed = nextSeed();
    if (seed < 0) break;
    ++seedsTaken;
    const double seedQuality = cell[seed].qualityOrValue;
    cell[seed].qualityOrValue = cell[seed].phase;
    flags[seed] |= kReachedFlag;
    heap.Push(seedQuality, static_cast<int32_t>(seed));
    while (!heap.Empty()) {
      const size_t i = static_cast<size_t>(heap.Pop().index);
      // The fill jumps about the map in quality order, so the next pixel's cells are
      // rarely in cache: ask for them now, while this pixel's neighbours are handled.
      if (!heap.Empty()) {
        const Cell* next = cell + heap.Top().index;
        Kernel::Prefetch(next);
        Kernel::Prefetch(next - 1);
        Kernel::Prefetch(next + 1);
        Kernel::Prefetch(next - w);
        Kernel::Prefetch(next + w);
      }
      if (visitOrder) visitOrder->push_back(toPixel(i));
      const double g = cell[i].qualityOrValue;
      const double ph = cell[i].phase;
      for (ptrdiff_t off : offsets) {
        const size_t j = static_cast<size_t>(static_cast<ptrdiff_t>(i) + off);
        if (flags[j] != 0) continue;
        Cell& nb = cell[j];
        const double q = nb.qualityOrValue;
        nb.qualityOrValue = g + WrapFringes(nb.phase - ph);
        flags[j] = kReachedFlag;
        heap.Push(q, static_cast<int32_t>(j));
      }
    }
  }

  for (int y = 0; y < n; ++y) {
    const size_t first = static_cast<size_t>(y + 1) * w + 1;
    double* out = result.data() + static_cast<size_t>(y) * n;
    for (int x = 0; x < n; ++x)
      out[x] = (flags[first + x] & kReachedFlag) ? cell[first + x].qualityOrValue : 0.0;
  }
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------- unwrap

namespace {

template <typename Kernel>
UnwrapResult Unwrap(std::span<const double> wrapped, int n, const image::EllipseOutline& outline,
                    const image::EllipseOutline& obstruction, ProgressSink& progress) {
  UnwrapResult result;
  if (n <= 0 || wrapped.size() != static_cast<size_t>(n) * n) {
    result.message = kPhaseSizeMessage;
    return result;
  }
  // Rescale by the span of the whole array, masked pixels included.
  double lo = wrapped[0], hi = wrapped[0];
  for (double v : wrapped) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  const double range = hi - lo;
  if (!(range > 0)) {
    result.message = kFlatPhaseMessage;
    return result;
  }
  progress.Text(kUnwrappingPhaseText);
  const double scale = 1.0 / range;
  std::vector<double> phase(wrapped.size());
  // Only the pixels inside the outline can be reached by the fill; the quality of the others
  // is never read.
  std::vector<image::PixelSpan> columns(static_cast<size_t>(n));
  for (int y = 0; y < n; ++y) {
    const size_t row = static_cast<size_t>(y) * n;
    const image::PixelSpan in = image::InsideSpan(outline, y, 0, n);
    columns[static_cast<size_t>(y)] = in;
    const image::PixelSpan obs = image::InsideSpan(obstruction, y, 0, n);
    for (int x = 0; x < n; ++x) {
      const bool usable = in.contains(x) && !obs.contains(x);
      phase[row + x] = usable ? wrapped[row + x] * scale : 0.0;
    }
  }
  const std::vector<double> quality = QualityMap<Kernel>(phase, n, &columns);
  result.unwrapped = FloodFill<Kernel>(phase, quality, n, nullptr);
  result.ok = true;
  return result;
}

}  // namespace

std::vector<double> UnwrapQualityMap(std::span<const double> phase, int n) {
  return QualityMap<NativeKernel>(phase, n, nullptr);
}

std::vector<double> FloodFillUnwrap(std::span<const double> phase, std::span<const double> quality,
                                    int n, std::vector<int32_t>* visitOrder) {
  return FloodFill<NativeKernel>(phase, quality, n, visitOrder);
}

UnwrapResult UnwrapPhase(std::span<const double> wrapped, int n,
                         const image::EllipseOutline& outline,
                         const image::EllipseOutline& obstruction, ProgressSink& progress) {
  return Unwrap<NativeKernel>(wrapped, n, outline, obstruction, progress);
}

namespace portable {

std::vector<double> UnwrapQualityMap(std::span<const double> phase, int n) {
  return QualityMap<PortableKernel>(phase, n, nullptr);
}

std::vector<double> FloodFillUnwrap(std::span<const double> phase, std::span<const double> quality,
                                    int n, std::vector<int32_t>* visitOrder) {
  return FloodFill<PortableKernel>(phase, quality, n, visitOrder);
}

UnwrapResult UnwrapPhase(std::span<const double> wrapped, int n,
                         const image::EllipseOutline& outline,
                         const image::EllipseOutline& obstruction, ProgressSink& progress) {
  return Unwrap<PortableKernel>(wrapped, n, outline, obstruction, progress);
}

}  // namespace portable

// ---------------------------------------------------------------------------- error count

UnwrapErrorReport CountUnwrapErrors(std::span<const double> waves, int n,
                                    const image::EllipseOutline& outline,
                                    const image::EllipseOutline& obstruction,
                                    double fringeSpacing) {
  UnwrapErrorReport report;
  if (n <= 0 || waves.size() != static_cast<size_t>(n) * n) return report;
  double spacing = std::fabs(fringeSpacing);
  if (!(spacing > 0) || !std::isfinite(spacing)) spacing = 1.0;

  const size_t pixels = static_cast<size_t>(n) * n;
  report.errorMap.assign(pixels, kUnwrapOutsideValue);
  report.boundaryImage = raster::ArgbImage(n, n, kUnwrapOutsideColour);
  const bool hasObstruction = obstruction.radiusX != 0;
  int count = 0;
  // The last column and the last row have no right or lower neighbour: never checked.
  for (int y = 0; y < n - 1; ++y) {
    const image::PixelSpan in = image::InsideSpan(outline, y, 2, n - 1);
    if (in.empty()) continue;
    const image::PixelSpan obs =
        hasObstruction ? image::InsideSpan(obstruction, y, -1, n - 1) : image::PixelSpan{};
    const size_t row = static_cast<size_t>(y) * n;
    const double* p = waves.data() + row;
    double* err = report.errorMap.data() + row;
    raster::Argb* colour = report.boundaryImage.pixels.data() + row;
    for (int x = in.begin; x < in.end; ++x) {
      if (obs.contains(x)) continue;
      const double h = p[x] - p[x + 1];
      const double v = p[x] - p[x + n];
      if (std::fabs(h) / spacing > 0.5 || std::fabs(v) / spacing > 0.5) {
        ++count;
        const double e = (h + v) * 10;
        err[x] = e;
        colour[x] = std::trunc(e) < 1 ? kUnwrapNegativeJumpColour : kUnwrapPositiveJumpColour;
      } else {
        err[x] = 0.0;
        colour[x] = kUnwrapSmoothColour;
      }
    }
  }
  report.count = count;

  const auto [lo, hi] = std::minmax_element(report.errorMap.begin(), report.errorMap.end());
  const double low = *lo, span = *hi - *lo;
  report.errorImage = raster::ArgbImage(n, n, raster::MakeArgb(255, 0, 0, 0));
  if (span > 0) {
    for (size_t i = 0; i < pixels; ++i) {
      const int g = static_cast<int>((report.errorMap[i] - low) / span * 255);
      report.errorImage.pixels[i] = raster::MakeArgb(255, g, g, g);
    }
  }
  return report;
}

}  // namespace qm::fourier
