/*
 * Checks the meshes built from Zernike coefficients and from wavefront grids, and the ranges and
 * scene points derived from them. Both builders return a scene whose quads refer to shared
 * vertices by index, with optional wall profiles beside them. Mesh heights stay in surface units;
 * ComputeSurfaceRanges and ScenePoint apply the surface scale, and the last test feeds their
 * results to SurfaceColour. Expected counts follow from the numbers of angles, rings and cells, so
 * a change of resolution means working them out again.
 */
#include "display/surface_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace qm::display {
namespace {

// Builds a surface from (index, coefficient) pairs. Coefficients that are not listed stay zero and
// every term is switched on, so the listed terms alone shape the surface.
optics::ZernikeSurface SurfaceOf(std::initializer_list<std::pair<int, double>> terms) {
  optics::ZernikeCoefficients c{};
  for (auto [j, v] : terms)
    c[static_cast<size_t>(j)] = v;
  optics::ZernikeTermFlags on{};
  on.fill(true);
  return optics::ZernikeSurface(c, on, optics::NullRules{});
}

// Tilts, astigmatism and coma make a surface with no symmetry, so a wrongly oriented
// vertex shows up in its height.
ZernikeSurfaceInputs SolidInputs() {
  ZernikeSurfaceInputs in;
  in.surface = SurfaceOf({{1, 0.3}, {2, -0.2}, {3, 0.1}, {4, 0.25}, {6, 0.15}, {8, 0.05}});
  in.polygonMode = PolygonMode::kSolid;
  return in;
}

// Scene positions run to kSurfaceHalfWidth at the pupil edge, so dividing by it gives a radius of
// 0 to 1. The reversed y axis does not matter to a distance.
double PupilRadius(const SurfaceVertex& v) {
  return std::hypot(v.x, v.y) / kSurfaceHalfWidth;
}

TEST(ZernikeSurfaceMesh, QuadCountsAndSharedVerticesPerMode) {
  struct Case {
    PolygonMode mode;
    int n;
  } cases[] = {{PolygonMode::kSolid, 200}, {PolygonMode::kWireFrame, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ZernikeSurfaceInputs in = SolidInputs();
    in.polygonMode = c.mode;
    const SurfaceScene scene = BuildZernikeSurface(in);
    // The last angle joins back to the first, so N angles make N steps and no extra column is
    // needed. For N = 200 that is 40000 quads on 200 × 201 = 40200 vertices; the centre ring has
    // its own 200 entries although they share one position.
    EXPECT_EQ(scene.surfaceQuads.quads.size(), static_cast<size_t>(c.n * c.n));
    // N angles × (N + 1) rings: every vertex stored once.
    EXPECT_EQ(scene.surfaceQuads.vertices.size(), static_cast<size_t>(c.n * (c.n + 1)));
    // The grid overlay and the walls are built only on request, and neither was asked for.
    EXPECT_TRUE(scene.gridQuads.empty());
    EXPECT_TRUE(scene.wallProfileX.empty());
    EXPECT_TRUE(scene.wallProfileY.empty());
  }
}

TEST(ZernikeSurfaceMesh, VerticesCarryTheSurfaceWithPupilYReversed) {
  const ZernikeSurfaceInputs in = SolidInputs();
  const SurfaceScene scene = BuildZernikeSurface(in);
  double maxR = 0;
  for (const SurfaceVertex& v : scene.surfaceQuads.vertices) {
    const double px = v.x / kSurfaceHalfWidth;
    // Scene y runs opposite to pupil y, so the sign is turned back before the surface is
    // evaluated. The asymmetric surface makes a missing sign show up as a wrong height.
    const double py = -v.y / kSurfaceHalfWidth;
    ASSERT_NEAR(v.height, in.surface.EvaluateSurface(px, py), 1e-12);
    maxR = std::max(maxR, PupilRadius(v));
  }
  EXPECT_NEAR(maxR, 1.0, 1e-12);
  // The first quad starts at angle π on the centre ring and walks outward first.
  const SurfaceMesh& m = scene.surfaceQuads;
  const SurfaceQuad& q = m.quads.front();
  // One ring out is 400 / 200 = 2 scene units, and angle π puts that point at x = −2, y = 0. This
  // fixes the meaning of corner 1 as the outer point at the quad's first angle.
  EXPECT_NEAR(m.Corner(q, 1).x, -kSurfaceHalfWidth / 200, 1e-9);
  EXPECT_NEAR(m.Corner(q, 1).y, 0, 1e-9);
}

TEST(ZernikeSurfaceMesh, NeighbouringQuadsShareTheirCommonCorners) {
  // Corners run inner, outer, outer at the next angle, inner at the next angle. The tests compare
  // vertex indices rather than positions, because on the centre ring different vertices have equal
  // positions.
  const SurfaceScene scene = BuildZernikeSurface(SolidInputs());
  const auto& quads = scene.surfaceQuads.quads;
  // Quads run ring by ring within each angular step: (a, j) then (a, j + 1).
  for (size_t j = 0; j + 1 < 200; ++j) {
    EXPECT_EQ(quads[j].corners[1], quads[j + 1].corners[0]);
    EXPECT_EQ(quads[j].corners[2], quads[j + 1].corners[3]);
  }
  // Angular neighbours share an edge, and the last angle closes onto the first.
  EXPECT_EQ(quads[0].corners[3], quads[200].corners[0]);
  // Quad (a, j) sits at a × 200 + j, so 199 × 200 is the innermost quad of the last angular step.
  // This indexing holds only while no quad is dropped.
  EXPECT_EQ(quads[199 * 200].corners[3], quads[0].corners[0]);
}

TEST(ZernikeSurfaceMesh, QuarterObstructionLeavesTheInnerFiftyRingsEmpty) {
  ZernikeSurfaceInputs in = SolidInputs();
  in.obstructionRatio = 0.25;
  const SurfaceScene scene = BuildZernikeSurface(in);
  // 0.25 × 200 = 50 rings are left out at each of the 200 angles, which leaves 150.
  EXPECT_EQ(scene.surfaceQuads.quads.size(), 200u * 150u);
  // Starts above the largest pupil radius, 1, so the first corner replaces it.
  double minR = 2;
  for (const SurfaceQuad& q : scene.surfaceQuads.quads)
    for (int k = 0; k < 4; ++k)
      minR = std::min(minR, PupilRadius(scene.surfaceQuads.Corner(q, k)));
  EXPECT_NEAR(minR, 50.0 / 200, 1e-12);
}

TEST(ZernikeSurfaceMesh, SetObstructionEllipseDropsQuadsWhereItSits) {
  // Outline centre (100, 100), radius 50 pixels; an obstruction of radius 10 pixels centred
  // at pupil (0, +0.5), i.e. 25 pixels above the centre in the image. Pupil y up becomes
  // scene y negative.
  ZernikeSurfaceInputs in = SolidInputs();
  in.setOutline = {100, 100, 50, 50};
  in.setObstruction = {100, 75, 10, 10};
  const SurfaceScene scene = BuildZernikeSurface(in);
  const SurfaceMesh& m = scene.surfaceQuads;
  EXPECT_LT(m.quads.size(), 40000u);
  // The ellipse has pupil radius 10 / 50 = 0.2 at distance 0.5 and covers roughly 1600 of the
  // polar quads. A limit of 2000 leaves room for quads cut by its rim.
  EXPECT_GT(m.quads.size(), 40000u - 2000u);
  for (const SurfaceQuad& q : m.quads) {
    for (int k = 0; k < 4; ++k) {
      const SurfaceVertex& v = m.Corner(q, k);
      // Maps the corner back to image pixels. Scene y and image rows both run downward, so the row
      // needs no sign change here.
      const double column = 100 + v.x / kSurfaceHalfWidth * 50;
      const double row = 100 + v.y / kSurfaceHalfWidth * 50;
      // A quad goes as soon as one corner falls inside the ellipse, so each corner that remains
      // must lie at least 10 pixels from its centre. The 1e-9 allows for rounding on the rim.
      ASSERT_GE(std::hypot(column - 100, row - 75), 10 - 1e-9);
    }
  }
  // The mirror image of the hole (pupil y = −0.5) is still covered.
  bool mirrored = false;
  // Pupil y = −0.5 is scene y = +200. If the sign were lost when placing the ellipse, the gap
  // would open here instead.
  for (const SurfaceVertex& v : m.vertices)
    mirrored |= std::hypot(v.x, v.y - 200) < 5;
  EXPECT_TRUE(mirrored);
}

TEST(ZernikeSurfaceMesh, ObstructionEllipseNeedsTheOutlineToBePlaced) {
  ZernikeSurfaceInputs in = SolidInputs();
  in.setObstruction = {100, 75, 10, 10};  // no outline: nothing to place it by
  EXPECT_EQ(BuildZernikeSurface(in).surfaceQuads.quads.size(), 40000u);
}

TEST(ZernikeSurfaceMesh, UnitRadiusCutsTheOuterRings) {
  ZernikeSurfaceInputs in = SolidInputs();
  in.unitRadius = 0.5;
  const SurfaceScene scene = BuildZernikeSurface(in);
  // 0.5 × 200 = 100 rings remain inside the unit radius.
  EXPECT_EQ(scene.surfaceQuads.quads.size(), 200u * 100u);
}

TEST(ZernikeSurfaceMesh, GridOverlayIsThirtyByThirtyFromTheObstructionRing) {
  ZernikeSurfaceInputs in = SolidInputs();
  in.gridOverlay = true;
  EXPECT_EQ(BuildZernikeSurface(in).gridQuads.quads.size(), 900u);
  in.obstructionRatio = 0.25;  // trunc(30 × 0.25) = 7 rings left out
  const SurfaceScene scene = BuildZernikeSurface(in);
  EXPECT_EQ(scene.gridQuads.quads.size(), 30u * 23u);
  for (const SurfaceVertex& v : scene.gridQuads.vertices) {
    // Truncating 7.5 to 7 starts the overlay at 7 / 30 ≈ 0.233, slightly inside the obstruction
    // radius of 0.25, so the bound is the ring and not the ratio.
    EXPECT_GE(PupilRadius(v), 7.0 / 30 - 1e-12);
    EXPECT_NEAR(v.height, in.surface.EvaluateSurface(v.x / 400, -v.y / 400), 1e-12);
  }
}

TEST(ZernikeSurfaceMesh, WallProfilesFollowBothAxesScaledToTheWavelength) {
  ZernikeSurfaceInputs in = SolidInputs();
  in.wallProfiles = true;
  // A factor other than 1, here about 1.15, so that a wall built without it would fail.
  in.lambdaScale = 632.8 / 550;
  SurfaceScene scene = BuildZernikeSurface(in);
  ASSERT_EQ(scene.wallProfileX.size(), 400u);
  ASSERT_EQ(scene.wallProfileY.size(), 400u);
  for (int i = 0; i < 400; ++i) {
    // The 400 samples step by 1/200 from −1 to 0.995; the point +1 itself is not sampled.
    const double s = (i - 200) / 200.0;
    const WallPoint& px = scene.wallProfileX[static_cast<size_t>(i)];
    const WallPoint& py = scene.wallProfileY[static_cast<size_t>(i)];
    EXPECT_DOUBLE_EQ(px.x, 400 * s);
    // The walls stand at −500, outside the surface, which ends at −400.
    EXPECT_DOUBLE_EQ(px.z, -500);
    EXPECT_NEAR(px.height, in.surface.EvaluateSurface(s, 0) * in.lambdaScale, 1e-12);
    EXPECT_DOUBLE_EQ(py.x, -500);
    EXPECT_DOUBLE_EQ(py.z, 400 * s);
    // The wall along z follows scene y, so the pupil coordinate is −s, matching the reversed y of
    // the mesh.
    EXPECT_NEAR(py.height, in.surface.EvaluateSurface(0, -s) * in.lambdaScale, 1e-12);
  }
  // The obstruction takes |s| < 0.25 out of both walls: 99 of 400 positions.
  in.obstructionRatio = 0.25;
  scene = BuildZernikeSurface(in);
  EXPECT_EQ(scene.wallProfileX.size(), 301u);
  EXPECT_EQ(scene.wallProfileY.size(), 301u);
}

// ---- The general grid mesh -------------------------------------------------------------

std::vector<double> Filled(int w, int h, double v) {
  // Casting the width first makes the product a size_t instead of an int.
  return std::vector<double>(static_cast<size_t>(w) * h, v);
}

TEST(GridMesh, QuadsOfConnectedCellsWithSharedVertices) {
  struct Case {
    const char* name;
    int width, height, step;
    int zeroColumn, zeroRow;  // −1: none
    bool skipZero;
    size_t quads, vertices;
  } cases[] = {
      {"full 5x4", 5, 4, 1, -1, -1, true, 12, 20},
      {"interior zero drops four quads; (2, 0) loses both its quads", 5, 4, 1, 2, 1, true, 8, 18},
      {"corner zero drops one quad", 5, 4, 1, 0, 0, true, 11, 19},
      {"zero kept when not skipped", 5, 4, 1, 2, 1, false, 12, 20},
      {"step 2 over 7x5", 7, 5, 2, -1, -1, true, 6, 12},
      {"zero between samples is not seen", 7, 5, 2, 1, 1, true, 6, 12},
      {"grid no wider than a step", 2, 5, 2, -1, -1, true, 0, 0},
  };
  // A full grid gives (5 − 1) × (4 − 1) = 12 quads on 20 vertices. Vertices are stored only if a
  // quad uses them, so a zero at (2, 1) costs its own vertex and the stranded (2, 0), leaving 18.
  // With step 2 over 7x5 the samples are columns 0, 2, 4, 6 and rows 0, 2, 4, giving 3 × 2 = 6
  // quads.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> values = Filled(c.width, c.height, 0.5);
    if (c.zeroColumn >= 0) values[static_cast<size_t>(c.zeroRow) * c.width + c.zeroColumn] = 0;
    GridMeshLayout layout;
    layout.step = c.step;
    layout.skipZero = c.skipZero;
    const SurfaceMesh m = BuildGridMesh(values, c.width, c.height, layout);
    EXPECT_EQ(m.quads.size(), c.quads);
    EXPECT_EQ(m.vertices.size(), c.vertices);
  }
}

TEST(GridMesh, VertexPositionsHeightsAndCornerOrder) {
  const int w = 4, h = 3;
  std::vector<double> values(static_cast<size_t>(w) * h);
  // The height encodes its cell: 12 can only be column 1, row 1. Starting at 1 keeps cell (0, 0)
  // from being skipped as zero.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      values[static_cast<size_t>(r) * w + c] = 1 + c + 10 * r;
  GridMeshLayout layout;
  layout.spacing = 2;
  layout.centreX = 2;
  layout.centreY = 1;
  const SurfaceMesh m = BuildGridMesh(values, w, h, layout);
  ASSERT_EQ(m.quads.size(), 6u);
  // First quad: cells (0,0), (0,1), (1,1), (1,0) as (column, row).
  const SurfaceQuad& q = m.quads.front();
  // A position is (cell − centre) × spacing, so cell (0, 0) lies at x = (0 − 2) × 2 = −4 and y =
  // (0 − 1) × 2 = −2. The corners go along the row direction first, then across to the next
  // column.
  const SurfaceVertex want[4] = {{-4, -2, 1}, {-4, 0, 11}, {-2, 0, 12}, {-2, -2, 2}};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(m.Corner(q, k), want[k]) << k;
}

TEST(GridMesh, CellTestAndShortValuesAndProgress) {
  struct Recorder : ProgressSink {
    int low = -1, high = -1;
    std::vector<int> positions;
    void Range(int l, int h) override { low = l, high = h; }
    void Position(int v) override { positions.push_back(v); }
  } progress;
  std::vector<double> values = Filled(6, 6, 1);
  GridMeshLayout layout;
  layout.step = 2;
  const SurfaceMesh m = BuildGridMesh(
      values, 6, 6, layout, [](int column, int) { return column < 3; }, &progress);
  // Columns 0 and 2 pass, column 4 does not: one column of quads, two rows.
  EXPECT_EQ(m.quads.size(), 2u);
  EXPECT_EQ(progress.low, 0);
  // The upper bound is width − step = 6 − 2 = 4. Progress moves by column, and column 2 is
  // reported although it yields no quad.
  EXPECT_EQ(progress.high, 4);
  EXPECT_EQ(progress.positions, (std::vector<int>{0, 2}));

  // Cells that hold no finite number never reach the mesh, even with zeros kept.
  std::vector<double> broken = Filled(3, 3, 1);
  // Index 4 is the centre of the 3 × 3 grid and a corner of all four quads, so this one NaN
  // empties the mesh.
  broken[4] = std::numeric_limits<double>::quiet_NaN();
  broken[0] = std::numeric_limits<double>::infinity();
  GridMeshLayout keepZero;
  keepZero.skipZero = false;
  EXPECT_TRUE(BuildGridMesh(broken, 3, 3, keepZero).empty());
  // With the centre restored, only the infinite corner cell is left, and it costs one quad of
  // four.
  broken[4] = 1;
  EXPECT_EQ(BuildGridMesh(broken, 3, 3, keepZero).quads.size(), 3u);

  // 35 values for 36 cells: the whole grid is refused instead of being meshed as far as the data
  // goes. A negative width is refused in the same way.
  values.pop_back();
  EXPECT_TRUE(BuildGridMesh(values, 6, 6, layout).empty());
  EXPECT_TRUE(BuildGridMesh(values, -3, 6, layout).empty());
}

TEST(GridSurfaceStep, FollowsTheModeAndNeverFallsBelowOne) {
  struct Case {
    PolygonMode mode;
    int width;
    double radiusX;
    int step;
  } cases[] = {
      {PolygonMode::kSolid, 400, 200, 1},  // every cell up to 200 pixels radius
      {PolygonMode::kSolid, 400, 199.9, 1},
      {PolygonMode::kSolid, 400, 150, 1},
      {PolygonMode::kSolid, 800, 400, 2},
      {PolygonMode::kSolid, 800, 0, 1},
      {PolygonMode::kWireFrame, 400, 200, 8},  // 2 % of the width
      {PolygonMode::kWireFrame, 120, 200, 2},
      {PolygonMode::kWireFrame, 40, 20, 1},  // trunc(0.8) would never advance
  };
  // Solid mode goes by the radius, so at width 800 a radius of 400 gives step 2 but a radius of 0
  // gives 1. Wire frame goes by the width: 120 × 0.02 = 2.4 is cut to 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " " << c.radiusX);
    EXPECT_EQ(GridSurfaceStep(c.mode, c.width, c.radiusX), c.step);
  }
}

// ---- The wavefront grid mesh -----------------------------------------------------------

struct TextRecorder : ProgressSink {
  std::vector<std::string> texts;
  // −1 marks that no range has been reported yet.
  int high = -1;
  bool hidden = false;
  void Text(const std::string& t) override { texts.push_back(t); }
  void Range(int, int h) override { high = h; }
  void Hide() override { hidden = true; }
};

class GridSurfaceTest : public ::testing::Test {
 protected:
  GridSurfaceTest() : grid(101, 101) {
    // Heights depend on the column alone, so an expected value can be read from any row. They
    // avoid 0 because a zero cell counts as having no data.
    for (int r = 0; r < grid.height; ++r)
      for (int c = 0; c < grid.width; ++c)
        grid.at(c, r) = 0.01 * (c - 50) + 0.7;  // 0.2 … 1.2, never 0
    // The inputs hold a pointer, not a copy, so a test can change a cell through grid after this
    // point and the builder sees it.
    in.grid = &grid;
    in.outline = image::EllipseOutline(50, 50, 45, 45);
    in.polygonMode = PolygonMode::kSolid;
  }
  wavefront::WavefrontGrid grid;
  GridSurfaceInputs in;
  TextRecorder progress;
};

TEST_F(GridSurfaceTest, CellsInsideTheOutlineSpanTheSceneAndReportProgress) {
  const SurfaceScene scene = BuildGridSurface(in, progress);
  const SurfaceMesh& m = scene.surfaceQuads;
  ASSERT_FALSE(m.empty());
  // Scene units per cell: the full scene width of 2 × 400 spread over 101 columns, about 7.92.
  const double v = 800.0 / 101;
  for (const SurfaceVertex& p : m.vertices) {
    // Undoes the scene position: divide by the cell size and add the centre cell 50. Rounding
    // removes the floating point error before the cell is looked up.
    const int column = static_cast<int>(std::lround(p.x / v)) + 50;
    const int row = static_cast<int>(std::lround(p.y / v)) + 50;
    ASSERT_TRUE(in.outline.IsInside(column, row, 0));
    EXPECT_DOUBLE_EQ(p.height, grid.at(column, row));
  }
  EXPECT_EQ(progress.texts, std::vector<std::string>{"Computing 3D surface polygons."});
  // Width minus step: 101 − 1.
  EXPECT_EQ(progress.high, 100);
  EXPECT_TRUE(progress.hidden);
  // The outline includes column 5 on the left but not column 95 on the right, so the limits are
  // −45 and +44 cells rather than symmetric.
  const SurfaceRanges r = ComputeSurfaceRanges(m, {});
  EXPECT_NEAR(r.xMin, -45 * v, 1e-9);  // column 5
  EXPECT_NEAR(r.xMax, 44 * v, 1e-9);   // column 94
}

TEST_F(GridSurfaceTest, ObstructionAndZeroCellsAreLeftOut) {
  // The count to compare with must be taken before the obstruction and the zero are put in.
  const size_t full = BuildGridSurface(in, progress).surfaceQuads.quads.size();
  in.obstruction = image::EllipseOutline(50, 50, 10, 10);
  // Column 70 is 20 cells from the centre, outside the obstruction of radius 10 but inside the
  // outline, so only the zero rule can remove it.
  grid.at(70, 50) = 0;
  const SurfaceScene scene = BuildGridSurface(in, progress);
  EXPECT_LT(scene.surfaceQuads.quads.size(), full);
  const double v = 800.0 / 101;
  for (const SurfaceQuad& q : scene.surfaceQuads.quads)
    for (int k = 0; k < 4; ++k) {
      const SurfaceVertex& p = scene.surfaceQuads.Corner(q, k);
      const int column = static_cast<int>(std::lround(p.x / v)) + 50;
      const int row = static_cast<int>(std::lround(p.y / v)) + 50;
      ASSERT_FALSE(in.obstruction.IsInside(column, row, 0));
      ASSERT_FALSE(column == 70 && row == 50);
    }
}

TEST_F(GridSurfaceTest, WireFrameStepsTwoPercentOfTheWidth) {
  in.polygonMode = PolygonMode::kWireFrame;
  const SurfaceScene scene = BuildGridSurface(in, progress);
  // 2 % of 101 is 2.02, cut to step 2; the progress range then ends at width − step.
  EXPECT_EQ(progress.high, 101 - 2);
  const double v = 800.0 / 101;
  // The sampled columns 0, 2, 4 and so on lie at even distances from the centre column 50, so the
  // offset in cells must be even.
  for (const SurfaceVertex& p : scene.surfaceQuads.vertices)
    EXPECT_EQ(std::lround(p.x / v) % 2, 0);
}

TEST_F(GridSurfaceTest, WallProfilesSampleTheCentreColumnAndRow) {
  in.wallProfiles = true;
  in.polygonMode = PolygonMode::kWireFrame;  // step 2
  grid.at(50, 10) = 0;                       // no data: left out of the side wall
  const SurfaceScene scene = BuildGridSurface(in, progress);
  EXPECT_EQ(scene.wallProfileY.size(), 50u);  // rows 0, 2, … 100 less row 10
  // The other wall runs along row 50, which the zero in row 10 does not touch, so it keeps its 51
  // samples. Walls are not clipped to the outline: columns 0 and 100 lie outside its radius of 45
  // and still count.
  EXPECT_EQ(scene.wallProfileX.size(), 51u);
  const double v = 800.0 / 101;
  for (const WallPoint& p : scene.wallProfileY) {
    EXPECT_DOUBLE_EQ(p.x, -500);
    // Row 0 can stand for every sampled row, since heights vary only by column.
    EXPECT_DOUBLE_EQ(p.height, grid.at(50, 0));
  }
  EXPECT_DOUBLE_EQ(scene.wallProfileX.front().x, -50 * v);
  EXPECT_DOUBLE_EQ(scene.wallProfileX.front().height, grid.at(0, 50));
  EXPECT_DOUBLE_EQ(scene.wallProfileX.front().z, -500);
}

TEST_F(GridSurfaceTest, NoGridGivesAnEmptySceneWithoutProgress) {
  in.grid = nullptr;
  EXPECT_TRUE(BuildGridSurface(in, progress).surfaceQuads.empty());
  wavefront::WavefrontGrid broken(10, 10);
  // Five values for a 10 × 10 grid: a size mismatch is treated like a missing grid.
  broken.values.resize(5);
  in.grid = &broken;
  EXPECT_TRUE(BuildGridSurface(in, progress).surfaceQuads.empty());
  // One recorder served both calls, so this covers the null grid and the short one: the input
  // check has to come before the first progress text.
  EXPECT_TRUE(progress.texts.empty());
}

// ---- Ranges and flips ------------------------------------------------------------------

TEST(SurfaceRanges, ColourLimitsBySource) {
  // One quad from x −2 … 6, y −1 … 3, heights −0.1 … 0.3.
  SurfaceMesh m;
  // The fifth vertex has extreme values on purpose. If the ranges were taken from the vertex list
  // instead of from the quads, it would change each of them.
  m.vertices = {{-2, -1, -0.1}, {-2, 3, 0.3}, {6, 3, 0.2}, {6, -1, 0.0}, {100, 100, 9}};
  m.quads = {{{0, 1, 2, 3}}};  // vertex 4 belongs to no quad
  struct Case {
    const char* name;
    SurfaceRangeInputs in;
    double low, high;
  } cases[] = {
      {"fixed range", {0.5, true, 0.2, 200}, -0.25, 0.25},
      {"auto, wavefront grid", {0, true, 0.04, 200}, -0.1, 0.1},
      {"auto, Zernike", {0, false, 0.04, 300}, -0.1, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A non-zero first field sets a fixed range centred on zero, so 0.5 becomes −0.25 to 0.25 even
    // with the grid flag on. With 0 the limits come out automatically, and for Zernike they are
    // the lowest and highest height.
    const SurfaceRanges r = ComputeSurfaceRanges(m, c.in);
    EXPECT_DOUBLE_EQ(r.colourLow, c.low);
    EXPECT_DOUBLE_EQ(r.colourHigh, c.high);
    // Low and high are in surface units, floor and top in displayed units: −0.25 × 200 = −50 in
    // the first case.
    EXPECT_DOUBLE_EQ(r.colourFloor, c.low * c.in.surfaceScale);
    EXPECT_DOUBLE_EQ(r.colourTop, c.high * c.in.surfaceScale);
    EXPECT_DOUBLE_EQ(r.colourSpan(), (c.high - c.low) * c.in.surfaceScale);
    EXPECT_DOUBLE_EQ(r.heightMin, -0.1);
    EXPECT_DOUBLE_EQ(r.heightMax, 0.3);
    // The spans are 1.5 times the extent: x covers 8 and gives 12, y covers 4 and gives 6.
    EXPECT_DOUBLE_EQ(r.xSpan, 12);
    EXPECT_DOUBLE_EQ(r.ySpan, 6);
    EXPECT_DOUBLE_EQ(r.translateZ, -6);
  }
  // With no quad there is no minimum or maximum to take, so the results are zero and not leftover
  // starting values.
  const SurfaceRanges empty = ComputeSurfaceRanges(SurfaceMesh{}, {});
  EXPECT_EQ(empty.translateZ, 0);
  EXPECT_EQ(empty.colourSpan(), 0);
}

TEST(ScenePoint, FlipsMirrorPositionsWhileColoursStayWithHeights) {
  const SurfaceScene scene = BuildZernikeSurface(SolidInputs());
  // The scale of 200 must match the one given to ScenePoint below, or heights and colour limits
  // would be in different units.
  const SurfaceRanges r = ComputeSurfaceRanges(scene.surfaceQuads, {0, false, 0, 200});
  SurfaceColourScale colours;
  colours.colourFloor = r.colourFloor;
  colours.colourTop = r.colourTop;
  colours.polygonMode = PolygonMode::kSolid;
  for (const SurfaceVertex& v : scene.surfaceQuads.vertices) {
    const auto plain = ScenePoint(v, 200, false, false);
    const auto lr = ScenePoint(v, 200, true, false);
    const auto tb = ScenePoint(v, 200, false, true);
    ASSERT_EQ(plain[0], v.x);
    // The scene point is ordered x, height, y: the scaled height goes in the middle and surface y
    // becomes the depth. A left-right flip therefore negates element 0 and a top-bottom flip
    // element 2.
    ASSERT_EQ(plain[1], v.height * 200);
    ASSERT_EQ(plain[2], v.y);
    ASSERT_EQ(lr[0], -plain[0]);
    ASSERT_EQ(lr[2], plain[2]);
    ASSERT_EQ(tb[0], plain[0]);
    ASSERT_EQ(tb[2], -plain[2]);
    // The colour is a function of the drawn height, which no flip touches.
    ASSERT_EQ(lr[1], plain[1]);
    ASSERT_EQ(SurfaceColour(lr[1], colours), SurfaceColour(v.height * 200, colours));
  }
}

}  // namespace
}  // namespace qm::display
