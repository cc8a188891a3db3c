/*
 * Turns wavefront heights into coloured contour pictures along two paths. On the Zernike path,
 * ZernikeContourGrid samples a surface, ZernikeContourScale derives the height limits and
 * DrawContourMap paints colours and lines into an existing picture. On the FFT path,
 * FftContourImage masks a measured grid, scales it by its RMS and makes a new picture with
 * boundary circles. Both get their limits from MakeContourScale, where a non-zero colour range
 * overrides the data.
 */
#include "display/contour_map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "display/colour_table.h"
#include "display/grid_to_image.h"
#include "optics/wavefront_metrics.h"
#include "raster/painter_canvas.h"

namespace qm::display {

// DrawContourMap gives level m the entry m − 1, so the colours run from the lowest line to the
// highest.
const std::array<raster::Argb, kContourLevelCount> kContourLevelColours = {
    raster::MakeArgb(255, 0, 0, 50),      raster::MakeArgb(255, 5, 109, 237),
    raster::MakeArgb(255, 0, 128, 128),   raster::MakeArgb(255, 29, 150, 50),
    raster::MakeArgb(255, 100, 237, 100), raster::MakeArgb(255, 197, 70, 33),
    raster::MakeArgb(255, 250, 191, 14),  raster::MakeArgb(255, 252, 120, 101),
    raster::MakeArgb(255, 250, 27, 61),   raster::MakeArgb(255, 200, 25, 200),
};

bool PupilEllipse::Contains(double x, double y) const {
  if (IsEmpty()) return false;
  const double u = (x - cx) / rx;
  const double v = (y - cy) / ry;
  // The comparison is strict: a point exactly on the ellipse is not contained.
  return u * u + v * v < 1.0;
}

PupilEllipse PupilObstruction(const optics::OutlineRecord& outline,
                              const optics::OutlineRecord& obstruction) {
  if (outline.IsEmpty() || obstruction.IsEmpty()) return {};
  // Centres are taken relative to the outline and divided by its radii, with y negated because
  // pupil y grows upwards. An outline at (100, 100) with radii 50 and an obstruction at (110, 120)
  // with radii 10 give centre (0.2, −0.4) and radii 0.2.
  return {(obstruction.cx - outline.cx) / outline.rx, -(obstruction.cy - outline.cy) / outline.ry,
          obstruction.rx / outline.rx, obstruction.ry / outline.ry};
}

namespace {

bool InsideConfiguredObstruction(const ContourMasks& masks, double x, double y) {
  const double r = masks.obstructionRatio;
  return r > 0 && x * x + y * y < r * r;
}

}  // namespace

ContourGrid ZernikeContourGrid(const optics::ZernikeSurface& surface, int n, double radiusX,
                               double radiusY, const ContourMasks& masks, bool flipLeftRight,
                               bool flipTopBottom) {
  ContourGrid grid;
  // Written as !(radius > 0) so that NaN is refused too; the caller then gets a grid without data.
  if (n < 1 || n > kMaxContourGridSide || !(radiusX > 0) || !(radiusY > 0)) return grid;
  grid.n = n;
  grid.radiusX = radiusX;
  grid.radiusY = radiusY;
  grid.values.assign(static_cast<std::size_t>(n) * n, 0.0);
  const int c = n / 2;
  double lowest = 0, highest = 0;
  bool any = false;
  for (int j = 0; j < n; ++j) {
    double y = (j - c) / radiusY;
    if (flipTopBottom) y = -y;
    for (int i = 0; i < n; ++i) {
      double x = (i - c) / radiusX;
      if (flipLeftRight) x = -x;
      // Cells outside the unit circle or under a mask keep the value 0 and do not count towards
      // the limits.
      if (x * x + y * y > 1.0) continue;
      if (masks.entryObstruction.Contains(x, y) || InsideConfiguredObstruction(masks, x, y))
        continue;
      const double v = surface.EvaluateSurface(x, y);
      grid.values[static_cast<std::size_t>(j) * n + i] = v;
      // A value that is not finite stays in the grid but is kept out of the limits, since one
      // infinity would ruin the scale.
      if (!std::isfinite(v)) continue;
      // The first finite value seeds both limits; starting from 0 would put 0 into the range of a
      // surface that lies wholly above or below it.
      if (!any) {
        lowest = highest = v;
        any = true;
      } else {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
      }
    }
  }
  grid.hasData = any;
  grid.lowest = lowest;
  grid.highest = highest;
  return grid;
}

ContourScale MakeContourScale(double colourRange, double lo, double hi) {
  if (colourRange != 0 && std::isfinite(colourRange)) {
    lo = -colourRange / 2;
    hi = colourRange / 2;
  }
  if (!std::isfinite(lo)) lo = 0;
  // A flat or unusable range is widened to one unit, which keeps the division below finite: lo =
  // hi = 0 becomes −0.5 … 0.5.
  if (!std::isfinite(hi) || !(hi > lo)) {
    lo -= 0.5;
    hi = lo + 1.0;
  }
  // The factor maps lo to table index 0 and hi to 300, the last entry. A colour range of 2 gives
  // −1 … 1 and a factor of 150.
  return {lo, hi, 300.0 / (hi - lo)};
}

ContourScale ZernikeContourScale(double colourRange, const ContourGrid& grid) {
  return MakeContourScale(colourRange, grid.lowest, grid.highest);
}

ContourScale FftContourScale(double colourRange, double gridRms) {
  // In Auto the scale spans 2.5 RMS either side of zero: an RMS of 0.1 gives −0.25 … 0.25.
  return MakeContourScale(colourRange, -2.5 * gridRms, 2.5 * gridRms);
}

double ContourInterval(double colourRange, double dataRange) {
  // With a fixed range the tenth line falls on the top of the scale; in Auto, dividing by 11 keeps
  // all ten below the data's maximum.
  return colourRange != 0 ? colourRange * 0.1 : dataRange / 11.0;
}

// Paints the areas first and the lines over them. Returns the contour interval, or 0 when the grid
// is unusable, the lines are hidden or the interval is not positive and finite.
double DrawContourMap(raster::ArgbImage& target, const ContourGrid& grid, double k, double lo,
                      int offsetX, int offsetY, double dataRange, double colourRange,
                      const ContourMasks& masks, const ContourDrawOptions& options) {
  const int n = grid.n;
  if (n < 1 || grid.values.size() != static_cast<std::size_t>(n) * n || !(grid.radiusX > 0) ||
      !(grid.radiusY > 0))
    return 0;
  const int c = n / 2;
  const auto paint = [&](int i, int j, raster::Argb colour) {
    const int x = offsetX + i;
    // Grid rows run upwards and picture rows downwards: j = 0 lands on offsetY + n and j = n − 1
    // on offsetY + 1. Pixels beyond the target are dropped.
    const int y = offsetY + n - j;
    if (target.contains(x, y)) target.at(x, y) = colour;
  };

  // Pupil coordinates of the columns and rows, and the entry-obstruction mask, which the
  // lines consult as well.
  std::vector<double> px(n), py(n);
  for (int i = 0; i < n; ++i)
    px[i] = (i - c) / grid.radiusX;
  for (int j = 0; j < n; ++j)
    py[j] = (j - c) / grid.radiusY;
  std::vector<unsigned char> inEntryObstruction(static_cast<std::size_t>(n) * n, 0);
  if (!masks.entryObstruction.IsEmpty()) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        inEntryObstruction[static_cast<std::size_t>(j) * n + i] =
            masks.entryObstruction.Contains(px[i], py[j]);
  }

  const ColourTableArray& table = ColourTable();
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const double x = px[i], y = py[j];
      const std::size_t e = static_cast<std::size_t>(j) * n + i;
      // The order decides the colour where masks overlap: outside grey wins over obstruction grey.
      // With linesOnly the masks are still painted, but the other pixels keep what the target
      // held.
      if (x * x + y * y > 1.0 || inEntryObstruction[e]) {
        paint(i, j, kOutsideGrey);
      } else if (InsideConfiguredObstruction(masks, x, y)) {
        paint(i, j, kObstructionGrey);
      } else if (!options.linesOnly) {
        // With lo = −1 and k = 150, a height of 0.2 gives index 180. NaN is caught and the rest
        // clamped before the cast, because converting an unrepresentable value to int is
        // undefined.
        const double t = (grid.values[e] - lo) * k;
        // Values beyond the scale (a manual range) take its end colours.
        const int index = std::isnan(t) ? 0 : static_cast<int>(std::clamp(t, 0.0, 300.0));
        paint(i, j, table[index]);
      }
    }
  }

  if (options.hideLines) return 0;
  const double w = ContourInterval(colourRange, dataRange);
  if (!(w > 0) || !std::isfinite(w)) return 0;

  // The cells that may carry a line: away from the border, inside the circle of radius c
  // about the centre cell and outside the entry obstruction.
  std::vector<std::size_t> candidates;
  // The two-cell border keeps the neighbours read below inside the grid. The loop body first runs
  // at n = 4, so c is at least 2 in the division.
  for (int r = 2; r < n - 1; ++r) {
    for (int q = 2; q < n - 1; ++q) {
      const std::size_t e = static_cast<std::size_t>(r) * n + q;
      const double dq = q - c, dr = r - c;
      if (std::sqrt(dq * dq + dr * dr) / c > 1.0 || inEntryObstruction[e]) continue;
      candidates.push_back(e);
    }
  }
  // Every cell of a level is found whatever order it is searched in, since each cell is
  // tried on its own; one scan per level paints the same pixels as a flood fill from every
  // seed would.
  const std::vector<double>& v = grid.values;
  const std::size_t stride = static_cast<std::size_t>(n);
  for (int m = 1; m <= kContourLevelCount; ++m) {
    // Levels are heights above lo, which is why lo is subtracted from each neighbour below.
    const double level = m * w;
    const raster::Argb colour = kContourLevelColours[m - 1];
    for (const std::size_t e : candidates) {
      // The product is zero or negative when the level lies between the two neighbours or equals
      // one of them. Heights above lo of 0.35 and 0.45 around level 0.4 give −0.0025, so the cell
      // is painted. A NaN neighbour makes the test false.
      const bool across = (level - (v[e - 1] - lo)) * (level - (v[e + 1] - lo)) <= 0;
      const bool along = (level - (v[e - stride] - lo)) * (level - (v[e + stride] - lo)) <= 0;
      if (across || along)
        paint(static_cast<int>(e % stride), static_cast<int>(e / stride), colour);
    }
  }
  return w;
}

double FftCentreCircleRadius(int edgeIgnoreCenter, int gridWidth, double obstructionMm,
                             double diameterMm) {
  // The larger radius wins: a grid 500 wide with a 50 mm obstruction on a 200 mm mirror gives
  // 62.5, which replaces an ignored centre of 20.
  double radius = edgeIgnoreCenter > 0 ? edgeIgnoreCenter : 0.0;
  if (diameterMm > 0 && obstructionMm > 0) {
    const double scaled = gridWidth * obstructionMm / (2.0 * diameterMm);
    if (std::isfinite(scaled) && scaled > radius) radius = scaled;
  }
  return radius;
}

FftContourResult FftContourImage(const FftContourInput& in) {
  FftContourResult result;
  const int w = in.width, h = in.height;
  if (w < 1 || h < 1 || in.values.size() != static_cast<std::size_t>(w) * h) {
    // Even unusable input gets a valid scale, one unit wide in Auto; the NaN RMS and the empty
    // image mark the failure.
    result.scale = FftContourScale(in.colourRange, 0);
    result.gridRms = std::nan("");
    return result;
  }
  std::vector<double> grid(in.values.begin(), in.values.end());
  std::vector<unsigned char> masked(grid.size(), 0);
  for (int r = 0; r < h; ++r) {
    for (int q = 0; q < w; ++q) {
      const std::size_t e = static_cast<std::size_t>(r) * w + q;
      if (!optics::InsideOutline(in.outline, q, r, in.edgeIgnoreOutside) ||
          optics::InsideOutline(in.obstruction, q, r)) {
        grid[e] = 0.0;
        // Masked cells are remembered because their final value depends on the scale, which
        // depends on the RMS computed after this loop.
        masked[e] = 1;
      }
    }
  }
  result.gridRms = optics::GridRms({grid, w, h}, in.outline, in.obstruction, in.lambdaScale,
                                   in.edgeIgnoreOutside);
  result.scale =
      FftContourScale(in.colourRange, std::isfinite(result.gridRms) ? result.gridRms : 0);
  const double lo = result.scale.lo, hi = result.scale.hi;
  // One tenth up the scale: limits of −1 … 1 give −0.8.
  const double maskValue = lo + 0.1 * (hi - lo);
  for (std::size_t e = 0; e < grid.size(); ++e)
    if (masked[e]) grid[e] = maskValue;

  GridToImageOptions options;
  // The range is fixed to the limits in result.scale, so the picture and the reported scale agree.
  options.fixedRange = true;
  options.lo = lo;
  options.hi = hi;
  options.colour = true;
  options.banding = Banding::kNone;
  options.mirror = in.mirror;
  result.image = GridToImage(grid, w, h, options);

  raster::PainterCanvas canvas(result.image);
  canvas.SetAntialiasing(false);
  const raster::Pen black(0xFF000000, 1);
  const int d = in.edgeIgnoreOutside;
  // The ring marks the ignored edge and is drawn only while both reduced radii stay positive.
  if (d >= 1 && !in.outline.IsEmpty() && in.outline.rx > d && in.outline.ry > d) {
    // Grid coordinates put pixel centres at +0.5, stroke coordinates on whole numbers.
    const double cx = (in.mirror ? w - in.outline.cx : in.outline.cx) - 0.5;
    canvas.DrawEllipse({cx, in.outline.cy - 0.5}, in.outline.rx - d, in.outline.ry - d, black);
  }
  // This circle is centred on the grid, not on the outline, so mirroring does not move it.
  const double rho = in.centreCircleRadius;
  if (rho > 0 && std::isfinite(rho)) {
    // The bounding box (w/2 − ρ, h/2 − ρ, 2ρ + 1, 2ρ + 1) of stroke coordinates.
    canvas.DrawEllipse({w / 2 + 0.5, h / 2 + 0.5}, rho + 0.5, rho + 0.5, black);
  }
  return result;
}

}  // namespace qm::display
