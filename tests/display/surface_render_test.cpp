// Offscreen rendering of the 3-D surface: the EGL surfaceless context and its framebuffer,
// the compiled surface, the light mapping read back through glGet*, and probes of the
// captured frames.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "display/offscreen_gl.h"
#include "display/surface_mesh.h"
#include "display/surface_renderer.h"
#include "optics/null_rules.h"

namespace qm::display {
namespace {

// Renders small known scenes into an offscreen framebuffer and judges the result by pixel counts,
// region averages and GL state queries, with few exact image comparisons. Builders turn Zernike
// coefficients or a raw height grid into a mesh and a matching render state. A test then compiles
// that pair and draws it, often twice with one setting changed, so that the difference between the
// two frames shows the effect. The drawing calls act on whichever context is current, and
// compiling must come before rendering. The tests of label texts and quad normals need no context.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Pixels are classed as background by an exact match with this value, so even a slightly blended
// pixel counts as drawn. Its red is 16, far below the threshold used later to find yellow profile
// pixels.
constexpr raster::Argb kBackground = 0xFF102030;

// Spherical aberration plus astigmatism (Fringe terms 8 and 4), or an x tilt (term 1).
optics::ZernikeSurface MakeSurface(double spherical, double astig, double tiltX = 0) {
  optics::ZernikeCoefficients c{};
  c[1] = tiltX;
  c[4] = astig;
  c[8] = spherical;
  optics::ZernikeTermFlags enabled;
  // With the flags on for the whole array, the coefficients alone decide the shape: a term left at
  // zero adds nothing.
  enabled.fill(true);
  return optics::ZernikeSurface(c, enabled, optics::NullRules{});
}

// Scene and state travel together because the ranges in the state are measured from the mesh in
// the scene. A test may edit the state afterwards, as Frame() compiles again on each call.
struct Fixture {
  SurfaceScene scene;
  SurfaceRenderState state;
};

// Builds the mesh first, measures its ranges, then fills the render state. The polygon mode, wall
// and overlay settings go into both the mesh inputs and the state, and the two copies must agree.
Fixture MakeZernikeFixture(PolygonMode mode, const optics::ZernikeSurface& surface, bool walls,
                           bool overlay) {
  ZernikeSurfaceInputs in;
  in.surface = surface;
  in.polygonMode = mode;
  in.wallProfiles = walls;
  in.gridOverlay = overlay;
  Fixture f;
  f.scene = BuildZernikeSurface(in);
  SurfaceRangeInputs rangeInputs;
  // The same 200 is stored in the colour settings below, so the ranges and the colouring work from
  // one scale. Change both together.
  rangeInputs.surfaceScale = 200;
  // Needs the finished quads, so it has to follow BuildZernikeSurface.
  const SurfaceRanges ranges = ComputeSurfaceRanges(f.scene.surfaceQuads, rangeInputs);
  f.state.colours.polygonMode = mode;
  f.state.colours.surfaceScale = 200;
  ApplySurfaceRanges(ranges, f.state);
  f.state.wallProfiles = walls;
  f.state.gridOverlay = overlay;
  f.state.backgroundColour = kBackground;
  return f;
}

// A wavefront-grid mesh (the FFT source): a 200 × 200 grid of a bowl inside a disc, laid
// out as BuildGridSurface does (spacing 800 / w, origin at the centre cell).
Fixture GridBowl() {
  constexpr int n = 200;
  std::vector<double> values(static_cast<size_t>(n) * n, 0.0);
  for (int k = 0; k < n; ++k)
    for (int g = 0; g < n; ++g) {
      // Maps the indices to -1 … 0.99 with the centre cell 100 at exactly 0. The divisor 2.0 keeps
      // the division in floating point.
      const double x = (g - n / 2) / (n / 2.0), y = (k - n / 2) / (n / 2.0);
      const double r2 = x * x + y * y;
      // Cells outside the disc keep the fill value 0, while those inside start at 0.01, so no
      // point of the bowl equals the fill. The centre gets 0.01, and a cell with r2 = 0.9 gets
      // 0.28.
      if (r2 < 0.95) values[static_cast<size_t>(k) * n + g] = 0.01 + 0.3 * r2;
    }
  GridMeshLayout layout;
  // 800 / 200 gives 4 units per cell.
  layout.spacing = 800.0 / n;
  layout.centreX = layout.centreY = n / 2;
  Fixture f;
  f.scene.surfaceQuads = BuildGridMesh(values, n, n, layout);
  SurfaceRangeInputs rangeInputs;
  rangeInputs.surfaceScale = 200;
  f.state.colours.polygonMode = PolygonMode::kSolid;
  // MakeZernikeFixture leaves this flag at its default. A mesh built from a grid has to clear it,
  // because the renderer treats the two kinds differently, for example by drawing no grid overlay
  // here.
  f.state.zernikeMesh = false;
  ApplySurfaceRanges(ComputeSurfaceRanges(f.scene.surfaceQuads, rangeInputs), f.state);
  f.state.backgroundColour = kBackground;
  return f;
}

// The standard relief of these tests: 0.3 of term 8 and 0.2 of term 4, drawn solid without walls
// or overlay.
Fixture SolidSphericalAstig() {
  return MakeZernikeFixture(PolygonMode::kSolid, MakeSurface(0.3, 0.2), false, false);
}

// Compares pixel by pixel up to the end of the shorter image. A size difference is not counted, so
// it has to be checked separately where it matters.
int CountDifferent(const raster::ArgbImage& a, const raster::ArgbImage& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    n += a.pixels[i] != b.pixels[i];
  return n;
}

// Counts over a half-open rectangle: x1 and y1 are excluded. The often used block 300, 250, 500,
// 350 therefore holds 200 × 100 = 20000 pixels. The rectangle must lie inside the image.
int CountNot(const raster::ArgbImage& image, raster::Argb colour, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      n += image.at(x, y) != colour;
  return n;
}

// Averages the unweighted sum of the three channels, so the result runs from 0 to 765 rather than
// 255. The rectangle must not be empty, since its area is the divisor.
double MeanLuminance(const raster::ArgbImage& image, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const raster::Argb c = image.at(x, y);
      sum += raster::RedOf(c) + raster::GreenOf(c) + raster::BlueOf(c);
    }
  return sum / ((x1 - x0) * (y1 - y0));
}

// No X server and no Wayland compositor: the context must come from EGL alone. Text needs
// the font database of a QGuiApplication on the offscreen platform.
class SurfaceRenderTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The environment has to be settled before the
  // application object is built, because Qt picks its platform plugin at construction.
  static void SetUpTestSuite() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The final 0 means do not overwrite: a platform already chosen by the caller stays in force.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!QGuiApplication::instance()) {
      // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these are
      // static like the application itself. The instance check avoids a second application object,
      // which Qt does not allow.
      static int argc = 1;
      static char name[] = "qm_display_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
  }

  void SetUp() override {
    std::string why;
    if (!OffscreenGlContext::SurfacelessPlatformAvailable(&why)) {
      // Only a machine without Mesa's EGL may skip; this one is expected to have it.
      GTEST_SKIP() << "*** NO OFFSCREEN OPENGL: EGL surfaceless platform unavailable: " << why
                   << " ***";
    }
    std::string error;
    // GoogleTest builds a new fixture object per test, so each one starts with a fresh context and
    // GL state changed by one test cannot leak into the next. InitSurfaceContext follows without a
    // MakeCurrent call and thus relies on Create leaving the new context current.
    context_ = OffscreenGlContext::Create(kWidth, kHeight, &error);
    ASSERT_NE(context_, nullptr) << error;
    InitSurfaceContext();
  }

  // Recompiles the scene before drawing, so edits to the scene or the state since the last frame
  // take effect even where they are built into the compiled list. An empty headline paints no box.
  raster::ArgbImage Frame(const Fixture& f, const std::string& headline = {}) {
    CompileSurfaceList(f.scene, f.state);
    return RenderSurfaceFrame(f.state, kWidth, kHeight, headline);
  }

  std::unique_ptr<OffscreenGlContext> context_;
};

TEST_F(SurfaceRenderTest, ContextIsACompatibilityContextReadBackTopDown) {
  EXPECT_NE(context_->Renderer(), "");
  int major = 0, minor = 0;
  // Reads the leading "major.minor" of the version string, so "4.6 …" becomes 46. If nothing
  // parses, both stay 0 and the check below fails.
  std::sscanf(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "%d.%d", &major, &minor);
  EXPECT_GE(major * 10 + minor, 21);

  // Fixed-function drawing: red over the upper half of the framebuffer, green below.
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  // With both matrices at identity, vertex coordinates are clip coordinates: y from 0 to 1 is the
  // upper half of the framebuffer whatever its size.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3d(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex2d(-1, 0);
  glVertex2d(1, 0);
  glVertex2d(1, 1);
  glVertex2d(-1, 1);
  glEnd();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // GL counts rows from the bottom, the image from the top. The red upper half must therefore come
  // back at small y; a missing row flip would swap the two colours.
  const raster::ArgbImage image = context_->ReadPixels();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  EXPECT_EQ(image.at(10, 10), 0xFFFF0000u);
  // Row 298 sits just above the edge between the colours at row 300, at the last column, so a
  // shifted or shortened row copy would show here.
  EXPECT_EQ(image.at(kWidth - 1, kHeight / 2 - 2), 0xFFFF0000u);
  EXPECT_EQ(image.at(10, kHeight - 10), 0xFF00FF00u);

  // Both new sides are odd, and the far corner is probed to show that the whole new area is
  // cleared and read. The clear colour is context state, so green is still in force after the
  // resize.
  ASSERT_TRUE(context_->Resize(321, 123, nullptr));
  glClear(GL_COLOR_BUFFER_BIT);
  const raster::ArgbImage resized = context_->ReadPixels();
  EXPECT_EQ(resized.width, 321);
  EXPECT_EQ(resized.height, 123);
  EXPECT_EQ(resized.at(320, 122), 0xFF00FF00u);
}

TEST_F(SurfaceRenderTest, BadSizesAreRefusedWithAMessage) {
  const struct {
    int width, height;
  } cases[] = {{0, 10}, {10, 0}, {-5, 10}, {OffscreenGlContext::kMaxSide + 1, 10}, {10, 1 << 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::string error;
    EXPECT_EQ(OffscreenGlContext::Create(c.width, c.height, &error), nullptr);
    EXPECT_NE(error, "");
    // Emptied before each call, so a message left by the previous refusal cannot satisfy the next
    // check.
    error.clear();
    EXPECT_FALSE(context_->Resize(c.width, c.height, &error));
    EXPECT_NE(error, "");
    // A refused resize must leave the existing framebuffer size untouched.
    EXPECT_EQ(context_->Width(), kWidth);
    error.clear();
    EXPECT_FALSE(RenderSurfaceOffscreen({}, {}, c.width, c.height, "", &error).has_value());
    EXPECT_NE(error, "");
  }
  // A frame narrower than one group of four columns would capture nothing.
  std::string error;
  EXPECT_FALSE(RenderSurfaceOffscreen({}, {}, 3, 10, "", &error).has_value());
  EXPECT_NE(error, "");
  // Four columns is the smallest width that survives rounding down to a multiple of four. The
  // empty scene still yields a frame.
  EXPECT_EQ(RenderSurfaceOffscreen({}, {}, 4, 10, "", &error)->width, 4);
}

TEST_F(SurfaceRenderTest, ContextsShareTheDisplayAndOutliveEachOther) {
  // A second and third context; dropping one must leave the others working.
  auto second = OffscreenGlContext::Create(64, 32, nullptr);
  ASSERT_NE(second, nullptr);
  {
    auto third = OffscreenGlContext::Create(16, 16, nullptr);
    ASSERT_NE(third, nullptr);
    // Makes the second context current while the third still exists, so the third is destroyed at
    // the closing brace without being the current one.
    ASSERT_TRUE(second->MakeCurrent());
  }
  // The destroyed context gave the current one back.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  raster::ArgbImage image = second->ReadPixels();
  ASSERT_EQ(image.width, 64);
  EXPECT_EQ(image.at(63, 31), 0xFF0000FFu);
  second.reset();

  // The context just destroyed was the current one, so this one must be selected explicitly before
  // any GL call.
  ASSERT_TRUE(context_->MakeCurrent());
  glClearColor(1, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  image = context_->ReadPixels();
  ASSERT_EQ(image.width, kWidth);
  EXPECT_EQ(image.at(0, 0), 0xFFFFFF00u);
}

TEST_F(SurfaceRenderTest, LightParametersAreMappedOntoLightZeroAndTheMaterial) {
  SurfaceRenderState state;
  // The eleven settings are distinct, so a swapped pair would show in the values read back.
  state.lightParams = {70, 80, 30, 20, 40, 60, 50, 25, 90, 75, 10};
  state.xSpan = 1200;
  state.ySpan = 900;
  state.colours.colourFloor = -40;
  state.colours.colourTop = 60;  // colour span 100
  // Colour tracking would overwrite ambient and diffuse with the current colour.
  glDisable(GL_COLOR_MATERIAL);
  // GL multiplies a light position by the modelview matrix at the moment it is set and returns the
  // transformed value. Identity keeps it comparable with the table.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  ApplyLights(state);

  struct Expect {
    const char* name;
    GLenum face;  // 0: light 0
    GLenum what;
    std::array<float, 4> value;
  };
  // Most settings are percentages, so 20 becomes 0.2. The material diffuse is divided by 10
  // instead, turning 25 into 2.5, which GL stores without clamping. The position works out as
  // 48000, 30000, -35100; its w of 1 makes the light positional rather than directional.
  const Expect cases[] = {
      {"position", 0, GL_POSITION, {(140 - 100) * 1200.f, 10 * 30 * 100.f, (60 - 99) * 900.f, 1}},
      {"light ambient", 0, GL_AMBIENT, {0.2f, 0.2f, 0.2f, 1}},
      {"light diffuse", 0, GL_DIFFUSE, {0.4f, 0.4f, 0.4f, 1}},
      {"light specular", 0, GL_SPECULAR, {0.6f, 0.6f, 0.6f, 1}},
      {"front ambient", GL_FRONT, GL_AMBIENT, {0.5f, 0.5f, 0.5f, 1}},
      {"back ambient", GL_BACK, GL_AMBIENT, {0.5f, 0.5f, 0.5f, 1}},
      {"front diffuse", GL_FRONT, GL_DIFFUSE, {2.5f, 2.5f, 2.5f, 1}},
      {"front specular", GL_FRONT, GL_SPECULAR, {0.9f, 0.9f, 0.9f, 1}},
      {"front emission", GL_FRONT, GL_EMISSION, {0.1f, 0.1f, 0.1f, 0}},
      {"back emission", GL_BACK, GL_EMISSION, {0.1f, 0.1f, 0.1f, 0}},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at -1, a value no row expects, so a query that writes nothing fails.
    GLfloat got[4] = {-1, -1, -1, -1};
    if (c.face == 0)
      glGetLightfv(GL_LIGHT0, c.what, got);
    else
      glGetMaterialfv(c.face, c.what, got);
    // The tolerance grows with the value because GL works in single precision: about 4.8 for
    // 48000, but about 0.0001 for 0.2.
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(got[i], c.value[static_cast<size_t>(i)], 1e-4 * (1 + std::abs(c.value[i])))
          << "component " << i;
  }
  GLfloat shininess = 0;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  // The factor 1.28 maps 0 … 100 onto GL's shininess range 0 … 128; 75 gives 96.
  EXPECT_NEAR(shininess, 75 * 1.28, 1e-4);
  GLint twoSided = -1;
  glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
  EXPECT_EQ(twoSided, GL_FALSE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SurfaceRenderTest, ProjectionFollowsTheAspectAndTheProjectionMode) {
  // Orthographic: x ±500 a, y ±500, depth 1 … 10000, with a = max(cx/cy, cy/cx).
  const struct {
    int cx, cy;
    double aspect;
  } sizes[] = {{800, 600, 800.0 / 600}, {600, 800, 800.0 / 600}, {500, 500, 1}, {300, 0, 300}};
  // The driver keeps matrices in single precision.
  const auto ExpectClose = [](double got, double want) {
    // A purely relative tolerance, which works because none of the expected entries is zero.
    EXPECT_NEAR(got, want, 1e-6 * std::abs(want));
  };
  SurfaceRenderState state;
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy));
    state.orthographic = true;
    ResizeSurfaceView(s.cx, s.cy, state);
    double m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // GL matrices are column-major, so m[0], m[5] and m[10] are the scales and m[14] is the depth
    // offset. For 4/3 the visible width is 1333.3 units, hence m[0] = 0.0015.
    ExpectClose(m[0], 2 / (1000 * s.aspect));
    ExpectClose(m[5], 2.0 / 1000);
    ExpectClose(m[10], -2.0 / 9999);
    ExpectClose(m[14], -10001.0 / 9999);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], s.cx);
    EXPECT_EQ(viewport[3], std::max(s.cy, 1));

    state.orthographic = false;
    state.fieldOfView = 45;
    ResizeSurfaceView(s.cx, s.cy, state);
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // Half of the 45 degree field of view, in radians; f comes to about 2.414.
    const double f = 1 / std::tan(22.5 * std::numbers::pi / 180);
    ExpectClose(m[5], f);
    ExpectClose(m[0], f / s.aspect);
    // These entries follow from a near plane at 10 and a far plane at 10000. The orthographic
    // volume starts at 1 instead.
    ExpectClose(m[10], -10010.0 / 9990);
    ExpectClose(m[11], -1);
    ExpectClose(m[14], -2 * 10000.0 * 10 / 9990);
  }
  // The modelview matrix must be selected again on return, as matrix calls that follow act on
  // whichever stack is current.
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(SurfaceRenderTest, ZernikeFrameShowsTheReliefOverTheBackgroundWithTheHeadline) {
  const Fixture f = SolidSphericalAstig();
  const std::string headline = "Strehl =0.912 rms wavefront= 1/ 14.2 Waves Best Conic=-1.000";
  const raster::ArgbImage frame = Frame(f, headline);
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);

  // The relief covers the middle of the frame; the bottom corners show the background.
  const int surface = CountNot(frame, kBackground, 300, 250, 500, 350);
  EXPECT_GT(surface, 200 * 100 * 9 / 10);
  EXPECT_EQ(frame.at(2, kHeight - 3), kBackground);
  EXPECT_EQ(frame.at(kWidth - 3, kHeight - 3), kBackground);
  // ASSERT stops at the first transparent pixel; EXPECT could report up to 480000 failures.
  for (raster::Argb p : frame.pixels)
    ASSERT_EQ(raster::AlphaOf(p), 255);

  // The headline: a white box at (10, 10) with dark glyphs in it.
  int white = 0, dark = 0;
  for (int y = 10; y < 28; ++y)
    for (int x = 10; x < 400; ++x) {
      const raster::Argb c = frame.at(x, y);
      const int sum = raster::RedOf(c) + raster::GreenOf(c) + raster::BlueOf(c);
      // The comparison adds 0 or 1. Pure white sums to 765, so smoothed glyph edges are not
      // counted.
      white += sum == 3 * 255;
      dark += sum < 3 * 100;
    }
  EXPECT_GT(white, 2000);
  EXPECT_GT(dark, 300);

  // Without a headline that area is the scene only: no white box.
  const raster::ArgbImage bare = Frame(f);
  EXPECT_EQ(bare.at(12, 12), kBackground);
  // The headline changes its box only: nothing below the first 40 rows.
  int changedBelow = 0;
  // The two frames differ in the headline alone, so any change below its box would mean that text
  // painting disturbs the scene.
  for (int y = 40; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      changedBelow += frame.at(x, y) != bare.at(x, y);
  EXPECT_EQ(changedBelow, 0);
}

TEST_F(SurfaceRenderTest, OrthographicAndPerspectiveFramesDiffer) {
  Fixture f = SolidSphericalAstig();
  const raster::ArgbImage perspective = Frame(f);
  f.state.orthographic = true;
  const raster::ArgbImage orthographic = Frame(f);
  // 800 × 600 / 50 requires 9600 changed pixels, or 2 % of the frame.
  EXPECT_GT(CountDifferent(perspective, orthographic), kWidth * kHeight / 50);
  EXPECT_GT(CountNot(orthographic, kBackground, 300, 250, 500, 350), 200 * 100 * 9 / 10);
}

TEST_F(SurfaceRenderTest, DiffuseLightBrightensTheUpperSideWhateverTheFlips) {
  // With the quad normals pointing up, the diffuse light above the relief adds to every
  // surface pixel; normals pointing down would leave only the ambient part.
  // The two meshes are wound in opposite senses.
  const struct {
    const char* name;
    bool gridMesh, flipLeftRight, flipTopBottom;
  } cases[] = {{"Zernike", false, false, false},
               {"Zernike left-right", false, true, false},
               {"Zernike top-bottom", false, false, true},
               {"Zernike both", false, true, true},
               {"grid", true, false, false},
               {"grid left-right", true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f = c.gridMesh ? GridBowl() : SolidSphericalAstig();
    ASSERT_FALSE(f.scene.surfaceQuads.empty());
    // Grey shading keeps the height colours out of the brightness that is compared.
    f.state.colours.greyShading = true;
    f.state.viewFlipLeftRight = c.flipLeftRight;
    f.state.viewFlipTopBottom = c.flipTopBottom;
    const double lit = MeanLuminance(Frame(f), 300, 250, 500, 350);
    f.state.lightParams[kLightDiffuse] = 0;
    const double ambientOnly = MeanLuminance(Frame(f), 300, 250, 500, 350);
    // Sixty on the 0 … 765 scale is about 20 per channel.
    EXPECT_GT(lit, ambientOnly + 60);
  }
}

TEST_F(SurfaceRenderTest, FlipLeftRightMirrorsTheReliefWithItsColours) {
  // An x tilt: high (red) on the right, low (blue) on the left; mirrored, the other way.
  Fixture f = MakeZernikeFixture(PolygonMode::kSolid, MakeSurface(0, 0, 0.5), false, false);
  f.state.rotationY = 0;
  f.state.rotationX = 90;  // looking straight down onto the mirror
  // Sums red minus blue over a block 20 wide and 40 high. The blocks starting at 280 and 500 are
  // mirror images about the middle of the 800 pixel frame, so a left-right flip should swap their
  // readings.
  const auto redness = [](const raster::ArgbImage& image, int x) {
    double sum = 0;
    for (int y = 280; y < 320; ++y)
      for (int dx = 0; dx < 20; ++dx) {
        const raster::Argb c = image.at(x + dx, y);
        sum += raster::RedOf(c) - raster::BlueOf(c);
      }
    return sum;
  };
  const raster::ArgbImage plain = Frame(f);
  EXPECT_GT(redness(plain, 500), redness(plain, 280));
  f.state.viewFlipLeftRight = true;
  const raster::ArgbImage mirrored = Frame(f);
  EXPECT_LT(redness(mirrored, 500), redness(mirrored, 280));
}

TEST_F(SurfaceRenderTest, GridOverlayIsDrawnOnTheSolidZernikeMeshOnly) {
  const struct {
    const char* name;
    PolygonMode mode;
    bool zernike;
    bool drawn;
  } cases[] = {{"solid Zernike", PolygonMode::kSolid, true, true},
               {"wire frame", PolygonMode::kWireFrame, true, false},
               {"grid mesh", PolygonMode::kSolid, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f = MakeZernikeFixture(c.mode, MakeSurface(0.3, 0.2), false, true);
    // The mesh itself is the same in the solid cases; this flag alone decides whether the overlay
    // may appear.
    f.state.zernikeMesh = c.zernike;
    const raster::ArgbImage with = Frame(f);
    f.state.gridOverlay = false;
    const raster::ArgbImage without = Frame(f);
    // One threshold serves both outcomes: more than 1000 changed pixels means the overlay was
    // drawn.
    EXPECT_EQ(CountDifferent(with, without) > 1000, c.drawn) << CountDifferent(with, without);
  }
}

TEST_F(SurfaceRenderTest, WallProfilesDrawTheWallsAndTheirLabels) {
  Fixture f = MakeZernikeFixture(PolygonMode::kSolid, MakeSurface(0.3, 0.2), true, false);
  // Goes through the steps by hand rather than through Frame(), because the label anchors returned
  // by the scene call are needed. Viewport and projection must be set first, as the anchors are
  // checked in window pixels.
  ResizeSurfaceView(kWidth, kHeight, f.state);
  CompileSurfaceList(f.scene, f.state);
  const std::vector<SurfaceLabel> labels = RenderSurfaceScene(f.state, kHeight);
  ASSERT_EQ(labels.size(), 3u);
  // The order is zero, positive, negative, and the labels must come back in that order. The height
  // checks below depend on it.
  const std::array<std::string, 3> texts = SurfaceWallLabelTexts(f.state.backWallScale);
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i].text, texts[i]);
    EXPECT_GT(labels[i].x, 0);
    EXPECT_LT(labels[i].x, kWidth);
    EXPECT_GT(labels[i].y, 0);
    EXPECT_LT(labels[i].y, kHeight);
  }
  // Higher on the wall is higher in the picture (smaller y).
  EXPECT_LT(labels[1].y, labels[0].y);
  EXPECT_GT(labels[2].y, labels[0].y);

  // The labels are painted onto the captured frame, next to their anchors and nowhere else.
  const raster::ArgbImage unlabelled = GrabSurfaceImage(kWidth, kHeight);
  raster::ArgbImage labelled = unlabelled;
  DrawSurfaceLabels(labelled, labels);
  int nearAnchors = 0, elsewhere = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (labelled.at(x, y) == unlabelled.at(x, y)) continue;
      // Allows text from 2 pixels left of an anchor to 80 right of it, and from 16 above to 5
      // below. A longer text or a larger font needs a larger box.
      const bool near = std::any_of(labels.begin(), labels.end(), [&](const SurfaceLabel& l) {
        return x >= l.x - 2 && x < l.x + 80 && y >= l.y - 16 && y <= l.y + 5;
      });
      ++(near ? nearAnchors : elsewhere);
    }
  EXPECT_GT(nearAnchors, 60);
  EXPECT_EQ(elsewhere, 0);

  // The walls and the profiles are part of the scene.
  f.state.wallProfiles = false;
  // The scene still holds the wall profiles; clearing the flag in the state has to be enough to
  // remove walls, profiles and labels.
  EXPECT_GT(CountDifferent(Frame(f), unlabelled), 2000);
  EXPECT_TRUE(RenderSurfaceScene(f.state, kHeight).empty());
}

TEST_F(SurfaceRenderTest, WireFrameDrawsLinesWithTheBackgroundBetween) {
  const Fixture solid = SolidSphericalAstig();
  const Fixture wire =
      MakeZernikeFixture(PolygonMode::kWireFrame, MakeSurface(0.3, 0.2), false, false);
  const int solidBackground = 200 * 100 - CountNot(Frame(solid), kBackground, 300, 250, 500, 350);
  const int wireBackground = 200 * 100 - CountNot(Frame(wire), kBackground, 300, 250, 500, 350);
  EXPECT_LT(solidBackground, 200);
  // The count is bounded on both sides: at least 2000 open pixels show the gaps, and at least 2000
  // covered ones show that lines were drawn at all. The solid surface may leave under 200 of 20000
  // open.
  EXPECT_GT(wireBackground, 2000);
  EXPECT_LT(wireBackground, 200 * 100 - 2000);
}

TEST_F(SurfaceRenderTest, BrokenQuadsAreLeftOut) {
  Fixture f = SolidSphericalAstig();
  const raster::ArgbImage good = Frame(f);
  SurfaceMesh& mesh = f.scene.surfaceQuads;
  const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
  // A corner index past the vertex list, and a quad over a vertex that is not a number.
  mesh.quads.push_back({{0, 1, 2, count}});
  mesh.vertices.push_back({0, 0, std::nan("")});
  mesh.vertices.push_back({0, 300, 0.1});
  mesh.vertices.push_back({300, 300, 0.1});
  mesh.vertices.push_back({300, 0, 0.1});
  // Three corners of this quad are finite, so the single NaN height has to be enough to exclude
  // it.
  mesh.quads.push_back({{count, count + 1, count + 2, count + 3}});
  // Exact equality of the images: the added quads may not change a single pixel.
  EXPECT_EQ(Frame(f), good);
}

TEST_F(SurfaceRenderTest, WorkerThreadRendersWhileThisThreadKeepsItsContext) {
  // As a report job does: walls, labels and headline painted on the worker thread.
  const Fixture f = MakeZernikeFixture(PolygonMode::kSolid, MakeSurface(0.3, 0.2), true, false);
  const std::string headline = "Strehl =0.912";
  const raster::ArgbImage here = Frame(f, headline);
  std::optional<raster::ArgbImage> there;
  std::string error;
  std::thread worker(
      [&] { there = RenderSurfaceOffscreen(f.scene, f.state, kWidth, kHeight, headline, &error); });
  worker.join();
  ASSERT_TRUE(there.has_value()) << error;
  EXPECT_EQ(*there, here);
  // Drawing again without a MakeCurrent call shows that the worker left this thread's context and
  // its state alone.
  EXPECT_EQ(Frame(f, headline), here);
}

TEST_F(SurfaceRenderTest, WallProfilesFollowTheFlipOfTheirAxis) {
  // Rising profiles alone on the walls, each wall seen face on in an orthographic view: the
  // back wall from the front, the side wall after a quarter turn about y.
  const struct {
    const char* name;
    bool sideWall, flipLeftRight, flipTopBottom;
    bool risesToTheRight;
  } cases[] = {{"back wall", false, false, false, true},
               {"back wall, left-right", false, true, false, false},
               {"back wall, top-bottom", false, false, true, true},
               {"side wall", true, false, false, true},
               {"side wall, top-bottom", true, false, true, false},
               {"side wall, left-right", true, true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    // Forty-one points with s from -1 to 1: the profile runs from -400 to 400 along its wall while
    // its height climbs from -0.1 to 0.1. The scene has no surface quads that could hide it.
    for (int i = -20; i <= 20; ++i) {
      const double s = i / 20.0;
      if (c.sideWall)
        f.scene.wallProfileY.push_back({kSurfaceWallPosition, 0.1 * s, 400 * s});
      else
        f.scene.wallProfileX.push_back({400 * s, 0.1 * s, kSurfaceWallPosition});
    }
    f.state.wallProfiles = true;
    f.state.orthographic = true;
    f.state.rotationX = 0;
    f.state.rotationY = c.sideWall ? 90 : 0;
    f.state.translateZ = -1200;
    f.state.viewFlipLeftRight = c.flipLeftRight;
    f.state.viewFlipTopBottom = c.flipTopBottom;
    f.state.backgroundColour = kBackground;
    const raster::ArgbImage frame = Frame(f);
    // Mean row of the yellow profile pixels in the left and the right half.
    double rowSum[2] = {0, 0};
    int count[2] = {0, 0};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const raster::Argb p = frame.at(x, y);
        // Yellow means strong red and green with little blue. Greys fail the blue test, and the
        // background with red 16 fails the first one.
        if (raster::RedOf(p) > 100 && raster::GreenOf(p) > 100 && raster::BlueOf(p) < 60) {
          // The comparison serves as the index: 0 for the left half, 1 for the right.
          rowSum[x >= kWidth / 2] += y;
          ++count[x >= kWidth / 2];
        }
      }
    // Must be an ASSERT, since the counts are divisors below.
    ASSERT_GT(count[0], 50);
    ASSERT_GT(count[1], 50);
    const double leftRow = rowSum[0] / count[0], rightRow = rowSum[1] / count[1];
    // Rows count downwards, so a smaller mean row on the right means a profile that rises to the
    // right.
    EXPECT_EQ(rightRow < leftRow, c.risesToTheRight) << leftRow << " " << rightRow;
  }
}

TEST(SurfaceWallLabelTexts, ScalesInTheCLocaleWhateverTheUsersLocale) {
  const struct {
    double scale;
    std::array<std::string, 3> texts;
  } cases[] = {{0.125, {"  0 Waves", "   0.125", " - 0.125"}},
               {0.5, {"  0 Waves", "   0.500", " - 0.500"}},
               {12.25, {"  0 Waves", "  12.250", " -12.250"}}};
  // Copied into a string because a later setlocale call may overwrite the buffer it returns.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // Where this locale exists it uses a decimal comma, which a locale-dependent format would show.
  // If the call fails, the locale stays as it was.
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(SurfaceWallLabelTexts(c.scale), c.texts);
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  // Comes after the checks and the restore, so the texts have been compared even when the test is
  // reported as skipped.
  if (!german) GTEST_SKIP() << "de_DE.UTF-8 locale not installed; checked in the C locale only";
}

TEST(SurfaceQuadNormal, PointsUpAndHasUnitLength) {
  using P = std::array<double, 3>;
  const struct {
    const char* name;
    P a, b, c;
    P normal;
  } cases[] = {
      // Flat quads wound either way.
      {"flat, one winding", {0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {0, 1, 0}},
      {"flat, other winding", {0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 1, 0}},
      // Rising towards +x by 1 per unit: the normal leans towards −x.
      {"slope", {0, 0, 0}, {0, 0, 1}, {1, 1, 1}, {-M_SQRT1_2, M_SQRT1_2, 0}},
      {"degenerate", {1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {0, 0, 0}},
      {"not a number", {0, NAN, 0}, {0, 0, 10}, {10, 0, 10}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const P n = SurfaceQuadNormal(c.a, c.b, c.c);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(n[i], c.normal[i], 1e-12) << i;
  }
}

TEST_F(SurfaceRenderTest, GrabRoundsTheWidthDownToAMultipleOfFour) {
  // The framebuffer really is 803 wide; the three surplus columns are dropped from the captured
  // image, while the height of 201 is kept.
  ASSERT_TRUE(context_->Resize(803, 201, nullptr));
  const Fixture f = SolidSphericalAstig();
  CompileSurfaceList(f.scene, f.state);
  const raster::ArgbImage frame = RenderSurfaceFrame(f.state, 803, 201, "");
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.height, 201);
}

TEST_F(SurfaceRenderTest, OffscreenConvenienceRendersAFrameAndRestoresTheCurrentContext) {
  const Fixture f = SolidSphericalAstig();
  std::string error;
  const auto frame = RenderSurfaceOffscreen(f.scene, f.state, 640, 480, "Strehl =1.000", &error);
  ASSERT_TRUE(frame.has_value()) << error;
  EXPECT_EQ(frame->width, 640);
  EXPECT_EQ(frame->height, 480);
  // An 100 × 80 block around the middle of the 640 × 480 frame, of which 7200 pixels must be
  // covered.
  EXPECT_GT(CountNot(*frame, kBackground, 270, 200, 370, 280), 100 * 80 * 9 / 10);
  // The fixture's context is current again and still draws into its own framebuffer.
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const raster::ArgbImage mine = context_->ReadPixels();
  ASSERT_EQ(mine.width, kWidth);
  EXPECT_EQ(mine.at(5, 5), 0xFFFF00FFu);
}

}  // namespace
}  // namespace qm::display
