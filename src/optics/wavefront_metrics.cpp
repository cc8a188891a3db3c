#include "optics/wavefront_metrics.h"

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
  // The sweep steps the radius and the angle by 0.01 by accumulation, as the sample has
  // always been taken; the rounding of the sum ends the radial sweep at the last step that
  // does not exceed rhoMax.
  for (double rho = 0; rho <= rhoMax; rho += 0.01) {
    for (double theta = 0; theta <= 6.283185; theta += 0.01) {
      const double x = rho * std::cos(theta);
      const double y = rho * std::sin(theta);
      bool excluded = false;
      for (int i = 0; i < regionCount && !excluded; ++i)
        excluded = regions[i].Contains(x, y);
      if (excluded) continue;
      const double w = surface.EvaluateSurface(x, y, kZernikeTermCount);
      kept.push_back({rho, w});
      sumRho += rho;
      sumW += rho * w;
      if (w < lo) lo = w;
      if (w > hi) hi = w;
      ++count;
    }
  }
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

  // The obstruction: the configured central one and the set's own ellipse, the latter
  // placed relative to the set's outline (without an outline it cannot be placed).
  PupilEllipse regions[2];
  int regionCount = 0;
  const bool configured = in.mirror.obstruction > 0;
  const bool ownEllipse = !in.setObstruction.IsEmpty() && !in.setOutline.IsEmpty();
  if (!configured && !ownEllipse) return;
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

  const ZernikeSurface surface(in.live, in.surfaceTermEnabled, nulls);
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

double GridRms(const GridView& grid, const OutlineRecord& outline, const OutlineRecord& obstruction,
               double lambdaScale, int outsideMargin) {
  if (grid.width <= 0 || grid.height <= 0) return kNaN;
  const size_t w = static_cast<size_t>(grid.width);
  const size_t h = static_cast<size_t>(grid.height);
  if (grid.values.size() / w < h) return kNaN;

  // Rows are scanned once for the mean and once for the spread; the region test is cheap
  // next to a second pass over a mask.
  auto inRegion = [&](int c, int r) {
    return InsideOutline(outline, c, r, outsideMargin) && !InsideOutline(obstruction, c, r, 0);
  };
  size_t count = 0;
  double sum = 0;
  for (int r = 0; r < grid.height; ++r) {
    const double* row = grid.values.data() + static_cast<size_t>(r) * w;
    for (int c = 0; c < grid.width; ++c) {
      if (row[c] == 0.0 || !inRegion(c, r)) continue;
      sum += row[c];
      ++count;
    }
  }
  if (count == 0) return kNaN;
  const double mean = sum / static_cast<double>(count);
  double total = 0;
  for (int r = 0; r < grid.height; ++r) {
    const double* row = grid.values.data() + static_cast<size_t>(r) * w;
    for (int c = 0; c < grid.width; ++c) {
      if (row[c] == 0.0 || !inRegion(c, r)) continue;
      const double d = row[c] - mean;
      total += d * d;
    }
  }
  return std::sqrt(total / static_cast<double>(count)) * lambdaScale;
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
