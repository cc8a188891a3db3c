/*
 * Builds vertex and quad lists for the 3-D surface, either by evaluating the Zernike model on a
 * polar lattice or by sampling a rectangular wavefront grid. Both builders work in two passes:
 * they first mark which lattice points may be used, then emit the quads whose four corners passed,
 * creating each vertex on first use through an index table. The scene builders add the wall
 * profiles, and ComputeSurfaceRanges derives colour limits, light spans and camera distance from a
 * finished mesh.
 */
#include "display/surface_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace qm::display {
namespace {

// Marks a lattice point that has no vertex yet; it stays distinct from real indices while a mesh
// has fewer than 2^32 − 1 vertices.
constexpr std::uint32_t kNoVertex = std::numeric_limits<std::uint32_t>::max();

// The set's obstruction ellipse placed in the pupil by the set's outline. Pupil y is up,
// image rows run down.
class PupilObstruction {
 public:
  PupilObstruction(const optics::OutlineRecord& outline, const optics::OutlineRecord& obstruction)
      : outline_(outline),
        obstruction_(obstruction),
        active_(!outline.IsEmpty() && !obstruction.IsEmpty()) {}

  // Maps the pupil point to image pixels, then to units of the obstruction's radii. With both
  // ellipses centred at 100, outline radius 80 and obstruction radius 20, px = 0.2 gives column
  // 116 and u = 0.8, inside; px = 0.25 gives u = 1, which is outside because the edge is excluded.
  bool Contains(double px, double py) const {
    if (!active_) return false;
    const double column = outline_.cx + px * outline_.rx;
    const double row = outline_.cy - py * outline_.ry;
    const double u = (column - obstruction_.cx) / obstruction_.rx;
    const double v = (row - obstruction_.cy) / obstruction_.ry;
    return u * u + v * v < 1;
  }

 private:
  optics::OutlineRecord outline_;
  optics::OutlineRecord obstruction_;
  bool active_;
};

// A polar mesh of `steps` angles of `angleStep` radians and `steps` rings of 1/steps,
// rings from `firstRing` on. When the angles close the circle exactly the last column of
// vertices is the first one again.
SurfaceMesh BuildPolarMesh(const ZernikeSurfaceInputs& in, int steps, double angleStep,
                           int firstRing, bool closesCircle) {
  SurfaceMesh mesh;
  firstRing = std::clamp(firstRing, 0, steps);
  // With 50 steps and firstRing 10 this is 41 rings, at radii 0.2 … 1. A firstRing of `steps`
  // leaves a single ring, which cannot form a quad, so the mesh stays empty.
  const int rings = steps - firstRing + 1;  // vertex rings firstRing … steps
  // An open mesh needs one more column of vertices than it has angular steps: 31 for 30 steps.
  const int angles = closesCircle ? steps : steps + 1;
  if (rings < 2) return mesh;

  const PupilObstruction obstruction(in.setOutline, in.setObstruction);
  auto radius = [&](int ring) { return static_cast<double>(ring) / steps; };
  auto angle = [&](int a) { return a * angleStep + std::numbers::pi; };

  // Corner flags first (cheap), so that only vertices of kept quads are evaluated.
  const size_t latticeSize = static_cast<size_t>(angles) * rings;
  // Laid out angle by angle, a × rings + j; `index` below uses the same order.
  std::vector<unsigned char> blocked(latticeSize, 0);
  for (int a = 0; a < angles; ++a) {
    const double c = std::cos(angle(a));
    const double s = std::sin(angle(a));
    for (int j = 0; j < rings; ++j) {
      const double r = radius(firstRing + j);
      // Pupil y is negated as in the EvaluateSurface call below, so the test and the height refer
      // to the same pupil point.
      blocked[static_cast<size_t>(a) * rings + j] =
          r > in.unitRadius || obstruction.Contains(r * c, -r * s);
    }
  }

  std::vector<std::uint32_t> index(latticeSize, kNoVertex);
  // Creates the vertex on its first request and returns the stored index afterwards. Points are
  // identified by (a, j), not by position, so ring 0 yields one vertex per angle, all at the
  // centre.
  auto vertex = [&](int a, int j) {
    const size_t at = static_cast<size_t>(a) * rings + j;
    if (index[at] == kNoVertex) {
      const double r = radius(firstRing + j);
      const double px = r * std::cos(angle(a));
      const double py = r * std::sin(angle(a));
      // The index is taken before push_back, when the size equals the slot about to be filled.
      index[at] = static_cast<std::uint32_t>(mesh.vertices.size());
      mesh.vertices.push_back(
          {kSurfaceHalfWidth * px, kSurfaceHalfWidth * py, in.surface.EvaluateSurface(px, -py)});
    }
    return index[at];
  };

  mesh.quads.reserve(static_cast<size_t>(steps) * (rings - 1));
  for (int a = 0; a < steps; ++a) {
    // In a closed mesh the last step returns to column 0: with 50 steps, a = 49 pairs with a2 = 0
    // and shares its vertices, leaving no seam.
    const int a2 = closesCircle ? (a + 1) % steps : a + 1;
    for (int j = 0; j + 1 < rings; ++j) {
      if (blocked[static_cast<size_t>(a) * rings + j] ||
          blocked[static_cast<size_t>(a) * rings + j + 1] ||
          blocked[static_cast<size_t>(a2) * rings + j + 1] ||
          blocked[static_cast<size_t>(a2) * rings + j])
        continue;
      // On ring 0 the first and last corners coincide, but the first three stay distinct.
      // SurfaceQuadNormal is given just those three, so the innermost quads still get a normal.
      mesh.quads.push_back({{vertex(a, j), vertex(a, j + 1), vertex(a2, j + 1), vertex(a2, j)}});
    }
  }
  return mesh;
}

int FirstRing(int steps, double ratio) {
  // Written as a negation so that a ratio that is not a number also gives ring 0.
  if (!(ratio > 0)) return 0;
  // 50 steps at ratio 0.25 give 12.5, so ring 12. Limiting to `steps` before the cast keeps the
  // conversion within int.
  return static_cast<int>(std::min(static_cast<double>(steps), std::trunc(steps * ratio)));
}

}  // namespace

SurfaceScene BuildZernikeSurface(const ZernikeSurfaceInputs& in) {
  SurfaceScene scene;
  const int n = in.polygonMode == PolygonMode::kSolid ? kZernikeMeshSolid : kZernikeMeshWireFrame;
  const double step = 2 * std::numbers::pi / n;
  scene.surfaceQuads = BuildPolarMesh(in, n, step, FirstRing(n, in.obstructionRatio), true);

  if (in.gridOverlay)
    scene.gridQuads = BuildPolarMesh(in, kGridOverlaySteps, kGridOverlayAngleStep,
                                     FirstRing(kGridOverlaySteps, in.obstructionRatio), false);

  if (in.wallProfiles) {
    const PupilObstruction obstruction(in.setOutline, in.setObstruction);
    // s runs from −1 to (n − 1)/n, in steps of 0.02 for the wire frame's n = 50.
    for (int m = -n; m < n; ++m) {
      const double s = static_cast<double>(m) / n;
      if (std::abs(s) < in.obstructionRatio || std::abs(s) > in.unitRadius) continue;
      // The point drawn at z = 400 s takes the height at pupil y = −s, the same mirroring as the
      // mesh, so profile and relief agree.
      if (!obstruction.Contains(0, -s))
        scene.wallProfileY.push_back({kSurfaceWallPosition,
                                      in.surface.EvaluateSurface(0, -s) * in.lambdaScale,
                                      kSurfaceHalfWidth * s});
      if (!obstruction.Contains(s, 0))
        scene.wallProfileX.push_back({kSurfaceHalfWidth * s,
                                      in.surface.EvaluateSurface(s, 0) * in.lambdaScale,
                                      kSurfaceWallPosition});
    }
  }
  return scene;
}

SurfaceMesh BuildGridMesh(std::span<const double> values, int width, int height,
                          const GridMeshLayout& layout, const GridCellTest& cellTest,
                          ProgressSink* progress) {
  SurfaceMesh mesh;
  if (width <= 0 || height <= 0 || values.size() < static_cast<size_t>(width) * height) return mesh;
  // A step below 1 would divide by zero or keep the loops from advancing.
  const int c = std::max(1, layout.step);
  if (progress) progress->Range(0, std::max(0, width - c));
  if (width <= c || height <= c) return mesh;

  // The sampled lattice: columns 0, c, … ≤ width − 1 and rows likewise.
  const int columns = (width - 1) / c + 1;
  const int rows = (height - 1) / c + 1;
  const size_t latticeSize = static_cast<size_t>(columns) * rows;
  std::vector<unsigned char> usable(latticeSize, 0);
  for (int gi = 0; gi < columns; ++gi) {
    for (int ki = 0; ki < rows; ++ki) {
      const int g = gi * c;
      const int k = ki * c;
      const double v = values[static_cast<size_t>(k) * width + g];
      // A value that is not a finite number is no height at all, whatever skipZero says.
      bool ok = std::isfinite(v) && !(layout.skipZero && v == 0.0);
      // The cell test runs once per sampled cell, and only for cells whose value is already
      // acceptable, instead of once for every quad that shares the cell.
      if (ok && cellTest) ok = cellTest(g, k);
      // Stored column by column, while `values` is stored row by row; keep the two index formulas
      // apart.
      usable[static_cast<size_t>(gi) * rows + ki] = ok;
    }
  }

  std::vector<std::uint32_t> index(latticeSize, kNoVertex);
  auto vertex = [&](int gi, int ki) {
    const size_t at = static_cast<size_t>(gi) * rows + ki;
    if (index[at] == kNoVertex) {
      const int g = gi * c;
      const int k = ki * c;
      index[at] = static_cast<std::uint32_t>(mesh.vertices.size());
      mesh.vertices.push_back({layout.spacing * (g - layout.centreX),
                               layout.spacing * (k - layout.centreY),
                               values[static_cast<size_t>(k) * width + g]});
    }
    return index[at];
  };
  auto ok = [&](int gi, int ki) { return usable[static_cast<size_t>(gi) * rows + ki] != 0; };

  // gi × c < width − c means column (gi + 1) × c is at most width − 1, so the right-hand corners
  // stay inside the lattice. The row loop has the same bound.
  for (int gi = 0; gi * c < width - c; ++gi) {
    if (progress) progress->Position(gi * c);
    for (int ki = 0; ki * c < height - c; ++ki) {
      if (!ok(gi, ki) || !ok(gi, ki + 1) || !ok(gi + 1, ki + 1) || !ok(gi + 1, ki)) continue;
      mesh.quads.push_back(
          {{vertex(gi, ki), vertex(gi, ki + 1), vertex(gi + 1, ki + 1), vertex(gi + 1, ki)}});
    }
  }
  return mesh;
}

int GridSurfaceStep(PolygonMode mode, int width, double outlineRadiusX) {
  double step = mode == PolygonMode::kWireFrame ? std::trunc(0.02 * width)
                                                : std::trunc(0.005 * outlineRadiusX);
  // Wire frame at width 640 gives trunc(12.8) = 12; solid at radius 150 gives trunc(0.75) = 0,
  // raised to 1 here. The negated test also catches a value that is not a number.
  if (!(step >= 1)) return 1;
  return static_cast<int>(std::min(step, static_cast<double>(std::max(1, width))));
}

SurfaceScene BuildGridSurface(const GridSurfaceInputs& in, ProgressSink& progress) {
  SurfaceScene scene;
  const wavefront::WavefrontGrid* grid = in.grid;
  // Returns before `progress` is touched, so there is nothing to hide on this path.
  if (!grid || grid->width <= 0 || grid->height <= 0 ||
      grid->values.size() < static_cast<size_t>(grid->width) * grid->height)
    return scene;
  const int w = grid->width;
  const int h = grid->height;
  const int c = GridSurfaceStep(in.polygonMode, w, in.outline.radiusX);
  GridMeshLayout layout;
  layout.step = c;
  // At w = 400 a cell is 2 units wide and column 0 lands at 2 × (0 − 200) = −400.
  layout.spacing = 800.0 / w;
  layout.centreX = w / 2;
  layout.centreY = w / 2;

  const image::EllipseOutline& outline = in.outline;
  const image::EllipseOutline& obstruction = in.obstruction;
  auto inside = [&](int column, int row) {
    return outline.IsInside(column, row, 0) && !obstruction.IsInside(column, row, 0);
  };

  progress.Text(kGridSurfaceProgressText);
  scene.surfaceQuads = BuildGridMesh(grid->values, w, h, layout, inside, &progress);
  progress.Hide();

  if (in.wallProfiles) {
    const int centreColumn = w / 2;
    const int centreRow = h / 2;
    for (int k = 0; k < h; k += c) {
      const double v = grid->at(centreColumn, k);
      // Zero cells are left out rather than marked, so the line strip drawn later joins the points
      // on either side of a gap. A value that is not a number passes this test and is dropped by
      // EmitWallProfile.
      if (v != 0.0)
        scene.wallProfileY.push_back(
            {kSurfaceWallPosition, v, layout.spacing * (k - layout.centreY)});
    }
    for (int g = 0; g < w; g += c) {
      const double v = grid->at(g, centreRow);
      if (v != 0.0)
        scene.wallProfileX.push_back(
            {layout.spacing * (g - layout.centreX), v, kSurfaceWallPosition});
    }
  }
  return scene;
}

SurfaceRanges ComputeSurfaceRanges(const SurfaceMesh& mesh, const SurfaceRangeInputs& in) {
  SurfaceRanges r;
  bool any = false;
  for (const SurfaceQuad& quad : mesh.quads) {
    for (int k = 0; k < 4; ++k) {
      const SurfaceVertex& v = mesh.Corner(quad, k);
      // The first corner seeds every extreme. Starting from the zero defaults would report a
      // minimum of 0 for heights 0.3 … 0.5.
      if (!any) {
        r.xMin = r.xMax = v.x;
        r.yMin = r.yMax = v.y;
        r.heightMin = r.heightMax = v.height;
        any = true;
        continue;
      }
      r.xMin = std::min(r.xMin, v.x);
      r.xMax = std::max(r.xMax, v.x);
      r.yMin = std::min(r.yMin, v.y);
      r.yMax = std::max(r.yMax, v.y);
      r.heightMin = std::min(r.heightMin, v.height);
      r.heightMax = std::max(r.heightMax, v.height);
    }
  }

  // A set range wins over both automatic choices: 1 wave gives ±0.5, which at scale 200 is −100 …
  // 100 displayed units.
  if (in.colourRange != 0) {
    r.colourLow = -in.colourRange / 2;
    r.colourHigh = in.colourRange / 2;
  } else if (in.fftSource) {
    // An rms of 0.1 gives ±0.25 waves, whatever the extremes of the mesh are.
    r.colourLow = -2.5 * in.rms;
    r.colourHigh = 2.5 * in.rms;
  } else {
    r.colourLow = r.heightMin;
    r.colourHigh = r.heightMax;
  }
  r.colourFloor = r.colourLow * in.surfaceScale;
  r.colourTop = r.colourHigh * in.surfaceScale;
  // A mesh spanning ±400 gives 1.5 × 800 = 1200, and so a camera distance of −1200.
  r.xSpan = 1.5 * (r.xMax - r.xMin);
  r.ySpan = 1.5 * (r.yMax - r.yMin);
  r.translateZ = -r.ySpan;
  return r;
}

std::array<double, 3> ScenePoint(const SurfaceVertex& v, double surfaceScale, bool flipLeftRight,
                                 bool flipTopBottom) {
  return {flipLeftRight ? -v.x : v.x, v.height * surfaceScale, flipTopBottom ? -v.y : v.y};
}

}  // namespace qm::display
