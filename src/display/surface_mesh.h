// The meshes of the three-dimensional surface view, built as plain data with no GL: the
// polar mesh synthesised from the Zernike model, the rectangular mesh of a wavefront grid,
// the coarse grid overlay, the two back-wall profiles, and the ranges that place the lights,
// the camera and the colour scale.
//
// Scene units: the mirror spans ±400 horizontally. A vertex is (x, y, height) with x and y
// the horizontal position and height the wavefront value in waves; the renderer draws it at
// (x, height × surfaceScale, y), so scene y is the depth coordinate. The walls stand at
// x = −500 (side wall) and z = −500 (back wall).
//
// Every vertex is evaluated once and shared by the quads around it: a mesh is a list of
// vertices and a list of quads that index into it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/progress.h"
#include "display/surface_colour.h"
#include "image/ellipse_outline.h"
#include "optics/null_rules.h"
#include "optics/zernike_set.h"
#include "wavefront/wavefront_grid.h"

namespace qm::display {

//! One corner of the surface: horizontal position in scene units, height in waves.
struct SurfaceVertex {
  double x = 0;       // scene units
  double y = 0;       // scene units (drawn as the depth coordinate)
  double height = 0;  // waves; multiplied by surfaceScale only when drawn
  friend bool operator==(const SurfaceVertex&, const SurfaceVertex&) = default;
};

//! A quad of four shared vertices, indices into SurfaceMesh::vertices, in drawing order.
struct SurfaceQuad {
  std::array<std::uint32_t, 4> corners{};
  friend bool operator==(const SurfaceQuad&, const SurfaceQuad&) = default;
};

//! Vertices and the quads over them. Only vertices used by some quad are stored.
struct SurfaceMesh {
  std::vector<SurfaceVertex> vertices;
  std::vector<SurfaceQuad> quads;

  bool empty() const { return quads.empty(); }
  //! Corner k (0 … 3) of `quad`.
  const SurfaceVertex& Corner(const SurfaceQuad& quad, int k) const {
    return vertices[quad.corners[static_cast<size_t>(k)]];
  }
};

//! A point of a back-wall profile in scene coordinates: (x, height, z), height in waves
//! (the renderer draws it × 100 / backWallScale, so ±100 units equal ±backWallScale waves).
struct WallPoint {
  double x = 0;
  double height = 0;  // waves
  double z = 0;
  friend bool operator==(const WallPoint&, const WallPoint&) = default;
};

//! What the 3-D view draws: the surface, the coarse grid overlay and the two wall profiles.
struct SurfaceScene {
  SurfaceMesh surfaceQuads;
  SurfaceMesh gridQuads;                // coarse overlay; Zernike mesh with the overlay on
  std::vector<WallPoint> wallProfileX;  // on the back wall z = −500, along x
  std::vector<WallPoint> wallProfileY;  // on the side wall x = −500, along z
};

//! Half the width of the mirror in scene units: pupil radius 1 maps to 400.
inline constexpr double kSurfaceHalfWidth = 400;
//! Position of the side wall (x) and of the back wall (z).
inline constexpr double kSurfaceWallPosition = -500;

//! Polar resolution of the Zernike mesh: rings and angular steps.
inline constexpr int kZernikeMeshSolid = 200;
inline constexpr int kZernikeMeshWireFrame = 50;
//! The coarse overlay: 30 rings and 30 angular steps of 12°.
inline constexpr int kGridOverlaySteps = 30;
inline constexpr double kGridOverlayAngleStep = 0.20943949999999997;  // radians

//! Everything the Zernike mesh reads.
struct ZernikeSurfaceInputs {
  optics::ZernikeSurface surface;  // the live model, EvaluateSurface per vertex
  PolygonMode polygonMode = PolygonMode::kWireFrame;
  //! Obstruction diameter / mirror diameter of the configuration: the rings inside
  //! trunc(N × ratio) are left out.
  double obstructionRatio = 0;
  //! The current set's outline and obstruction ellipse, image pixels. A corner inside the
  //! obstruction drops its quad; without both ellipses there is no such test.
  optics::OutlineRecord setOutline;
  optics::OutlineRecord setObstruction;
  double unitRadius = 1;  // pupil radius R of the session; quads beyond it are left out
  bool gridOverlay = false;
  bool wallProfiles = false;
  double lambdaScale = 1;  // wavelength / 550: the wall profiles are value × lambdaScale
};

//! The polar mesh of the Zernike model. N = 200 rings and angular steps (solid) or 50
//! (wire frame); quad (a, j) spans angles a × 2π/N + π … (a + 1) × 2π/N + π and radii
//! j/N … (j + 1)/N for j from trunc(N × obstructionRatio); corner (r, θ) is the vertex
//! (400 r cos θ, 400 r sin θ) with height EvaluateSurface(r cos θ, −r sin θ). A quad is left
//! out when a corner lies inside the set's obstruction ellipse or beyond unitRadius.
//! With `gridOverlay` the same construction over 30 × 30 steps fills gridQuads; with
//! `wallProfiles` the surface along both axes fills the wall profiles.
SurfaceScene BuildZernikeSurface(const ZernikeSurfaceInputs& in);

//! How a grid of values is laid out as a mesh.
struct GridMeshLayout {
  int step = 1;          // cells between neighbouring vertices (at least 1)
  double spacing = 1;    // scene units per cell
  double centreX = 0;    // column of the scene origin, cells
  double centreY = 0;    // row of the scene origin, cells
  bool skipZero = true;  // cells holding exactly 0 carry no data and drop their quads
};

//! Test of whether a cell (column, row) belongs to the mesh; an empty function takes all.
using GridCellTest = std::function<bool(int column, int row)>;

//! The rectangular mesh of `values` (row major, width × height, row 0 first). For columns
//! g = 0, step, … < width − step and rows k = 0, step, … < height − step the quad of cells
//! (g, k), (g, k + step), (g + step, k + step), (g + step, k) is kept when all four pass
//! `cellTest`, hold finite values (and non-zero ones with skipZero); cell (g, k) is the vertex
//! (spacing × (g − centreX), spacing × (k − centreY)) with the cell value as height.
//! `progress`, when given, receives Range(0, width − step) and the column of each pass.
//! Returns an empty mesh when `values` holds fewer than width × height cells.
SurfaceMesh BuildGridMesh(std::span<const double> values, int width, int height,
                          const GridMeshLayout& layout, const GridCellTest& cellTest = {},
                          ProgressSink* progress = nullptr);

//! Text of the progress window while the grid mesh is built.
inline constexpr const char* kGridSurfaceProgressText = "Computing 3D surface polygons.";

//! Cell step of the grid mesh: trunc(0.02 × width) in wire frame, otherwise
//! max(1, trunc(0.005 × outlineRadiusX)), so outlines up to 200 pixels radius use every
//! cell. Never below 1 (a narrow grid in wire frame would otherwise never advance).
int GridSurfaceStep(PolygonMode mode, int width, double outlineRadiusX);

//! Everything the wavefront grid mesh reads.
struct GridSurfaceInputs {
  const wavefront::WavefrontGrid* grid = nullptr;  // the displayed grid of the current entry
  image::EllipseOutline outline;                   // grid cells
  image::EllipseOutline obstruction;               // grid cells; radiusX 0 = none
  PolygonMode polygonMode = PolygonMode::kWireFrame;
  bool wallProfiles = false;
};

//! The mesh of a displayed wavefront grid of w × h cells (the caller recomputes the grid's
//! gridRms and the metrics first, as the ranges read the rms): step GridSurfaceStep, spacing
//! 800 / w, origin at cell (w/2, w/2), so the mesh spans ±400; cells must lie inside the
//! outline, outside the obstruction and be non-zero. Reports "Computing 3D surface
//! polygons." and the progress through `progress`, then hides it. With `wallProfiles` the
//! centre column (along z, side wall) and the centre row (along x, back wall), sampled every
//! step cells where non-zero, fill the wall profiles. No grid or an empty one gives an
//! empty scene.
SurfaceScene BuildGridSurface(const GridSurfaceInputs& in, ProgressSink& progress);

//! What the ranges read besides the mesh.
struct SurfaceRangeInputs {
  double colourRange = 0;     // waves, full span; 0 = "Auto"
  bool fftSource = false;     // the mesh is a wavefront grid: Auto uses ±2.5 × rms
  double rms = 0;             // waves at 550 nm, the current metrics
  double surfaceScale = 200;  // displayed units per wave
};

//! Extents of a mesh and what follows from them.
struct SurfaceRanges {
  double xMin = 0, xMax = 0;  // scene units, over all quad corners
  double yMin = 0, yMax = 0;
  double heightMin = 0, heightMax = 0;    // waves
  double colourLow = 0, colourHigh = 0;   // waves: limits of the colour scale
  double colourFloor = 0, colourTop = 0;  // displayed units: limits × surfaceScale
  double xSpan = 0, ySpan = 0;            // 1.5 × the x and y ranges: light placement
  double translateZ = 0;                  // −ySpan: camera distance after a rebuild

  double colourSpan() const { return colourTop - colourFloor; }
};

//! Ranges of `mesh`: ±colourRange/2 when a range is set, else ±2.5 × rms for a wavefront
//! grid, else the height extremes. An empty mesh gives zero extents.
SurfaceRanges ComputeSurfaceRanges(const SurfaceMesh& mesh, const SurfaceRangeInputs& in);

//! A vertex as drawn: (x, height × surfaceScale, y), x negated under flipLeftRight and y
//! (the depth) under flipTopBottom. Colours are taken from the unflipped height, so the
//! relief is mirrored with its colours.
std::array<double, 3> ScenePoint(const SurfaceVertex& v, double surfaceScale, bool flipLeftRight,
                                 bool flipTopBottom);

}  // namespace qm::display
