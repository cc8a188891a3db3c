#include "optics/wavefront_metrics.h"

#include "optics/zernike_basis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace qm::optics {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An exclusion region in pupil coordinates: an axis-aligned ellipse.
struct PupilEllipse {
  double x0, y0, rx, ry;
  bool Contains(double x, double y) const {
    const double u = (x - x0) / rx;
    const double v = (y - y0) / ry;
    return std::sqrt(u * u + v * v) < 1;
  }
};

// Calls visit(rho, x, y) for every point of the polar sample outside the exclusion regions.
// The sweep steps the radius and the angle by 0.01 by accumulation, as the sample has always
// been taken; the rounding of the sum ends the radial sweep at the last step that does not
// exceed rhoMax (0.99 for a limit of 1).
template <typename Visit>
void ForEachPolarSample(const PupilEllipse* regions, int regionCount, double rhoMax,
                        Visit&& visit) {
  std::vector<double> cosines, sines;
  for (double theta = 0; theta <= 6.283185; theta += 0.01) {
    cosines.push_back(std::cos(theta));
    sines.push_back(std::sin(theta));
  }
  for (double rho = 0; rho <= rhoMax; rho += 0.01) {
    for (size_t k = 0; k < cosines.size(); ++k) {
      const double x = rho * cosines[k];
      const double y = rho * sines[k];
      bool excluded = false;
      for (int i = 0; i < regionCount && !excluded; ++i)
        excluded = regions[i].Contains(x, y);
      if (!excluded) visit(rho, x, y);
    }
  }
}

// The annular sample of the Zernike surface outside the exclusion regions.
struct AnnularSample {
  double pv = kNaN;
  double rms = kNaN;
};

AnnularSample SampleAnnulus(const ZernikeSurface& surface, const PupilEllipse* regions,
                            int regionCount, double rhoMax) {
  // First pass: the kept points with their heights, the sums for the weighted mean and
  // the extremes.
  double sumRho = 0, sumW = 0;  // sums of rho and of rho * w
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  size_t count = 0;
  struct Point {
    double rho, w;
  };
  std::vector<Point> kept;
  kept.reserve(64000);
  ForEachPolarSample(regions, regionCount, rhoMax, [&](double rho, double x, double y) {
    const double w = surface.EvaluateSurface(x, y, kZernikeTermCount);
    kept.push_back({rho, w});
    sumRho += rho;
    sumW += rho * w;
    if (w < lo) lo = w;
    if (w > hi) hi = w;
    ++count;
  });
  AnnularSample result;
  if (count == 0) return result;
  const double n = static_cast<double>(count);
  const double meanRho = sumRho / n;
  // Weights omega = rho / meanRho; mean w = sum(omega w) / N.
  const double meanW = (sumW / meanRho) / n;
  double total = 0;
  for (const Point& p : kept) {
    const double d = p.w - meanW;
    total += (p.rho / meanRho) * d * d;
  }
  result.pv = hi - lo;
  result.rms = std::sqrt(total / n);
  return result;
}

// The PV of the whole surface and of its low-order terms, on the same polar rule.
struct SurfacePvs {
  double full = kNaN;
  double lowOrder = kNaN;
};

SurfacePvs SampleSurfacePvs(const ZernikeCoefficients& effective, const PupilEllipse* regions,
                            int regionCount, double rhoMax) {
  const double inf = std::numeric_limits<double>::infinity();
  double lo = inf, hi = -inf, lowLo = inf, lowHi = -inf;
  ZernikeCoefficients z{};
  ForEachPolarSample(regions, regionCount, rhoMax, [&](double, double x, double y) {
    EvaluateZernikeTerms(x, y, z);
    double low = 0;
    for (int j = 0; j < kRobustPvTermCount; ++j)
      low += effective[j] * z[j];
    double w = low;
    for (int j = kRobustPvTermCount; j < kZernikeTermCount; ++j)
      w += effective[j] * z[j];
    lo = std::min(lo, w);
    hi = std::max(hi, w);
    lowLo = std::min(lowLo, low);
    lowHi = std::max(lowHi, low);
  });
  SurfacePvs result;
  if (hi < lo) return result;  // every point excluded
  result.full = hi - lo;
  result.lowOrder = lowHi - lowLo;
  return result;
}

}  // namespace

double MarechalStrehl(double rms) {
  const double phase = 6.283185 * rms;
  return std::pow(2.7182818285, -(phase * phase));
}

double BestConic(const MirrorConfig& mirror, double c8, double nullZ8) {
  const double d2 = mirror.diameter * mirror.diameter;
  return mirror.conic + 0.000384 * mirror.roc * mirror.roc * mirror.roc * mirror.wavelengthNm *
                            (c8 - nullZ8) / (d2 * d2);
}

void ComputeMetrics(const MetricsInputs& in, CurrentMetrics& metrics) {
  const NullRules nulls = NullRules::From(in.mirror, in.bath);
  const double z8null = nulls.artificialNullZ8;
  metrics.bestConic = BestConic(in.mirror, in.live[8], z8null);
  metrics.hasAnnular = false;
  metrics.annularRms = 0;
  metrics.annularPv = 0;
  metrics.annularStrehl = 0;

  metrics.pvZernike = 0;
  metrics.pvr = 0;

  // The obstruction: the configured central one and the set's own ellipse, the latter
  // placed relative to the set's outline (without an outline it cannot be placed).
  PupilEllipse regions[2];
  int regionCount = 0;
  const bool configured = in.mirror.obstruction > 0;
  const bool ownEllipse = !in.setObstruction.IsEmpty() && !in.setOutline.IsEmpty();
  if (configured) {
    const double r = in.mirror.obstruction / in.mirror.diameter;
    regions[regionCount++] = {0, 0, r, r};
  }
  if (ownEllipse) {
    const OutlineRecord& o = in.setOutline;
    const OutlineRecord& b = in.setObstruction;
    // Pupil y is up, image rows down.
    regions[regionCount++] = {(b.cx - o.cx) / o.rx, -(b.cy - o.cy) / o.ry, b.rx / o.rx,
                              b.ry / o.ry};
  }

  // The PV of the fitted surface and the robust PV, for either source.
  const ZernikeSurface surface(in.live, in.surfaceTermEnabled, nulls);
  const bool displayedModel = in.source == MetricsSource::kWavefront && in.hasDisplayedModel;
  const ZernikeCoefficients& effective =
      displayedModel ? in.displayedModel : surface.EffectiveCoefficients();
  const SurfacePvs pvs = SampleSurfacePvs(effective, regions, regionCount, in.rhoMax);
  double residualRms = 0;  // waves at 550 nm
  if (in.source == MetricsSource::kWavefront) {
    if (!in.displayedGrid.values.empty()) {
      ZernikeCoefficients lowOrder = effective;
      for (int j = kRobustPvTermCount; j < kZernikeTermCount; ++j)
        lowOrder[j] = 0;
      residualRms = ResidualGridRms(in.displayedGrid, lowOrder, in.gridOutline, in.gridObstruction,
                                    in.lambdaScale, in.gridMargin);
    }
  } else {
    double high = 0;
    for (int j = kRobustPvTermCount; j < kZernikeTermCount; ++j)
      high += effective[j] * effective[j] / ZernikeRmsDivisor(j);
    residualRms = std::sqrt(high) * in.lambdaScale;
  }
  metrics.pvZernike = pvs.full * in.lambdaScale;
  metrics.pvr = pvs.lowOrder * in.lambdaScale + 3 * residualRms;

  if (in.source == MetricsSource::kWavefront) {
    metrics.rms = metrics.gridRms;
    metrics.strehl = MarechalStrehl(metrics.rms);
    return;
  }

  double sum = 0;
  for (int j = 0; j < kZernikeTermCount; ++j) {
    if (!in.surfaceTermEnabled[j]) continue;
    const double c = j == 8 ? in.live[8] - z8null : in.live[j];
    sum += c * c / ZernikeRmsDivisor(j);
  }
  metrics.rms = std::sqrt(sum) * in.lambdaScale;
  metrics.strehl = MarechalStrehl(metrics.rms);

  if (!configured && !ownEllipse) return;
  const AnnularSample annulus = SampleAnnulus(surface, regions, regionCount, in.rhoMax);
  metrics.hasAnnular = true;
  metrics.annularPv = annulus.pv * in.lambdaScale;
  metrics.annularRms = annulus.rms * in.lambdaScale;
  metrics.annularStrehl = MarechalStrehl(metrics.annularRms);
  metrics.strehl = metrics.annularStrehl;
}

bool InsideOutline(const OutlineRecord& outline, int column, int row, int margin) {
  if (outline.IsEmpty()) return false;  // no outline, not even an enlarged one
  const double rx = outline.rx - margin;
  const double ry = outline.ry - margin;
  if (!(rx > 0) || !(ry > 0)) return false;
  const double u = (column + 0.5 - outline.cx) / rx;
  const double v = (row + 0.5 - outline.cy) / ry;
  return std::sqrt(u * u + v * v) < 1;
}

namespace {

// The inside test of InsideOutline for the cells of one row: the row's term is computed
// once, the arithmetic per cell is the same.
class RowTest {
 public:
  RowTest(const OutlineRecord& o, int margin) : o_(o) {
    rx_ = o.rx - margin;
    ry_ = o.ry - margin;
    empty_ = o.IsEmpty() || !(rx_ > 0) || !(ry_ > 0);
  }
  void SetRow(int row) {
    const double v = (row + 0.5 - o_.cy) / ry_;
    v2_ = v * v;
  }
  bool Inside(int column) const {
    if (empty_) return false;
    const double u = (column + 0.5 - o_.cx) / rx_;
    return std::sqrt(u * u + v2_) < 1;
  }

 private:
  OutlineRecord o_;
  double rx_ = 0, ry_ = 0, v2_ = 0;
  bool empty_ = true;
};

}  // namespace

double GridRms(const GridView& grid, const OutlineRecord& outline, const OutlineRecord& obstruction,
               double lambdaScale, int outsideMargin) {
  if (grid.width <= 0 || grid.height <= 0) return kNaN;
  const size_t w = static_cast<size_t>(grid.width);
  const size_t h = static_cast<size_t>(grid.height);
  if (grid.values.size() / w < h) return kNaN;

  // The region's values are gathered once; the mean and the spread about it follow.
  RowTest inOutline(outline, outsideMargin);
  RowTest inObstruction(obstruction, 0);
  std::vector<double> kept;
  kept.reserve(w * h);
  double sum = 0;
  for (int r = 0; r < grid.height; ++r) {
    inOutline.SetRow(r);
    inObstruction.SetRow(r);
    const double* row = grid.values.data() + static_cast<size_t>(r) * w;
    for (int c = 0; c < grid.width; ++c) {
      const double v = row[c];
      if (v == 0.0 || !inOutline.Inside(c) || inObstruction.Inside(c)) continue;
      kept.push_back(v);
      sum += v;
    }
  }
  if (kept.empty()) return kNaN;
  const double n = static_cast<double>(kept.size());
  const double mean = sum / n;
  double total = 0;
  for (double v : kept) {
    const double d = v - mean;
    total += d * d;
  }
  return std::sqrt(total / n) * lambdaScale;
}

double ResidualGridRms(const GridView& grid, const ZernikeCoefficients& surface,
                       const OutlineRecord& outline, const OutlineRecord& obstruction,
                       double lambdaScale, int outsideMargin) {
  if (grid.width <= 0 || grid.height <= 0 || outline.IsEmpty()) return kNaN;
  const size_t w = static_cast<size_t>(grid.width);
  const size_t h = static_cast<size_t>(grid.height);
  if (grid.values.size() / w < h) return kNaN;
  RowTest inOutline(outline, outsideMargin);
  RowTest inObstruction(obstruction, 0);
  std::vector<double> kept;
  kept.reserve(w * h);
  double sum = 0;
  ZernikeCoefficients z{};
  for (int r = 0; r < grid.height; ++r) {
    inOutline.SetRow(r);
    inObstruction.SetRow(r);
    const double y = -(r + 0.5 - outline.cy) / outline.ry;
    const double* row = grid.values.data() + static_cast<size_t>(r) * w;
    for (int c = 0; c < grid.width; ++c) {
      const double v = row[c];
      if (v == 0.0 || !inOutline.Inside(c) || inObstruction.Inside(c)) continue;
      EvaluateZernikeTerms((c + 0.5 - outline.cx) / outline.rx, y, z);
      double model = 0;
      for (int j = 0; j < kZernikeTermCount; ++j)
        model += surface[j] * z[j];
      kept.push_back(v - model);
      sum += v - model;
    }
  }
  if (kept.empty()) return kNaN;
  const double n = static_cast<double>(kept.size());
  const double mean = sum / n;
  double total = 0;
  for (double d : kept)
    total += (d - mean) * (d - mean);
  return std::sqrt(total / n) * lambdaScale;
}

OutlineRecord DisplayedGridObstruction(const OutlineRecord& ownObstruction,
                                       const OutlineRecord& outline, int edgeIgnoreCenter,
                                       int gridWidth, double obstructionMm, double diameterMm) {
  OutlineRecord result = ownObstruction;
  if (ownObstruction.IsEmpty()) {
    result.cx = outline.cx;
    result.cy = outline.cy;
    result.rx = 0;
    result.ry = 0;
  }
  if (edgeIgnoreCenter > 0) {
    result.rx = edgeIgnoreCenter;
    result.ry = edgeIgnoreCenter;
  }
  const double configured = gridWidth * obstructionMm / (2 * diameterMm);
  if (configured > result.rx) result.rx = configured;
  if (configured > result.ry) result.ry = configured;
  return result;
}

}  // namespace qm::optics
