// The renderer of the three-dimensional surface view: OpenGL 1.1 (compatibility profile)
// calls into whatever context is current — the analysis view's widget in the GUI, an
// OffscreenGlContext on the command line, in the PDF report and in the tests.
//
// The mesh (SurfaceScene, surface_mesh.h) is compiled once into display list
// kSurfaceListId and replayed for every frame while the view turns. A frame is rendered,
// read back as a picture, and the texts (the wall labels and the headline) are painted onto
// that picture with QPainter, so the window, the report page and the exports all show the
// same captured bitmap.
//
// Scene axes: x to the right, y up (the height, × surfaceScale), z towards the viewer; a
// mesh vertex (x, y, height) is drawn at (x, height × surfaceScale, y).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "display/surface_colour.h"
#include "display/surface_mesh.h"
#include "display/surface_view_state.h"
#include "raster/argb_image.h"

namespace qm::display {

//! The display list holding the compiled surface in the current context.
inline constexpr unsigned kSurfaceListId = 1;

//! Everything the renderer reads besides the mesh: the session's scene settings and the
//! ranges of the last rebuild.
struct SurfaceRenderState {
  // Colours and drawing of the mesh (CompileSurfaceList).
  SurfaceColourScale colours;      // colourFloor/colourTop of the ranges, polygon mode, shading
  bool viewFlipLeftRight = false;  // x of every vertex negated
  bool viewFlipTopBottom = false;  // the depth coordinate of every vertex negated
  bool zernikeMesh = true;         // the Zernike 3-D display (the grid overlay belongs to it)
  bool gridOverlay = false;        // coarse grey overlay, drawn in solid mode only
  bool wallProfiles = false;       // wall grid, profiles and their labels
  double backWallScale = 0.125;    // waves shown as ±100 units on the walls

  // Camera (ResizeSurfaceView, RenderSurfaceScene).
  double rotationX = 25;   // degrees, about the scene's x axis first
  double rotationY = -15;  // degrees, then about its y axis
  double translateX = 0;   // scene units
  double translateY = 0;
  double translateZ = 0;      // scene units; −ySpan after each rebuild
  double fieldOfView = 45;    // degrees, perspective opening angle
  bool orthographic = false;  // false: perspective

  // Lights (ApplyLights) and background.
  LightParams lightParams = kDefaultLightParams;  // p1 … p11, 0 … 100 each
  double xSpan = 0;                               // 1.5 × the mesh's x range, scene units
  double ySpan = 0;                               // 1.5 × the mesh's y range, scene units
  raster::Argb backgroundColour = 0xFF000000;     // alpha ignored
};

//! The state after a rebuild: colour limits, light spans and camera distance from `ranges`.
void ApplySurfaceRanges(const SurfaceRanges& ranges, SurfaceRenderState& state);

//! The render state of the session's 3-D view: its scene settings, the surface colour
//! scale (with the limits of the last rebuild), the light spans of `ranges`, whether the
//! mesh is the Zernike one, and the "Height" dialog's back-wall scale.
SurfaceRenderState MakeSurfaceRenderState(const SurfaceViewState& view,
                                          const SurfaceColourScale& colours,
                                          const SurfaceRanges& ranges, bool zernikeMesh,
                                          double backWallScale);

//! Prepares the current context for the surface: lighting with light 0, depth test, and
//! colours that set the material's ambient and diffuse reflection (colour-material on
//! both faces). Once per context, before the first frame.
void InitSurfaceContext();

//! The normal of a quad drawn through the scene points a, b, c (its first three corners):
//! the cross product (a − c) × (b − a), normalised, turned to point upwards (y ≥ 0) so
//! that the lit side is the upper side of the relief whatever the winding of the mesh
//! and the flips. A degenerate quad (or one with a
//! corner that is not a number) gives the zero vector.
std::array<double, 3> SurfaceQuadNormal(const std::array<double, 3>& a,
                                        const std::array<double, 3>& b,
                                        const std::array<double, 3>& c);

//! Compiles display list kSurfaceListId of the current context: the quads (one normal
//! each, corner colours from SurfaceColour of the displayed height; a quad with a corner
//! index outside the vertex list or a corner that is not a number is left out), the floor
//! outline, the grid overlay with polygon offset (Zernike mesh, solid mode, overlay on)
//! and, with wall profiles on, the wall grid and the two profiles. The walls stay where
//! they are under the flips; the position along a wall follows the flip of that axis
//! (x of the back-wall profile, z of the side-wall profile), so each profile keeps facing
//! the part of the mirrored relief it was taken from.
void CompileSurfaceList(const SurfaceScene& scene, const SurfaceRenderState& state);

//! Light 0 and the front material from the eleven parameters p1 … p11:
//! position (w = 1) ((2 p1 − 100) × xSpan, 10 × (p2 − 50) × colourSpan, (2 p3 − 99) × ySpan);
//! light ambient, diffuse, specular p4, p5, p6 × 0.01 (grey, alpha 1); material ambient
//! (both faces) p7 × 0.01, diffuse p8 × 0.1, specular p9 × 0.01, shininess p10 × 1.28,
//! emission (both faces) p11 × 0.01 with alpha 0. Two-sided lighting off. The position is
//! taken in the current model-view (identity in RenderSurfaceScene: fixed to the camera).
void ApplyLights(const SurfaceRenderState& state);

//! Viewport (0, 0, cx, cy) and projection with aspect a = max(cx/cy, cy/cx) (≥ 1):
//! orthographic x −500 a … 500 a, y −500 … 500, depth 1 … 10000; otherwise perspective
//! with fieldOfView, aspect a, near 10, far 10000. A size below 1 counts as 1.
void ResizeSurfaceView(int cx, int cy, const SurfaceRenderState& state);

//! A text to paint onto the captured frame: the start of its baseline in picture pixels
//! (x to the right, y down from the top-left corner).
struct SurfaceLabel {
  std::string text;
  double x = 0;
  double y = 0;
};

//! The three wall labels: "  0 Waves", "  %6.3lf" of backWallScale, and that text with its
//! second character replaced by "-".
std::array<std::string, 3> SurfaceWallLabelTexts(double backWallScale);

//! Renders one frame into the current framebuffer: clear to the background colour (alpha
//! 0), identity model-view, ApplyLights, translate, rotate about x then y, display list
//! kSurfaceListId. With wall profiles on, returns the wall labels projected to the picture
//! (anchored at (400, 0, −500), (400, 100, −500), (400, −100, −500); a label whose anchor
//! is outside the view is left out). `height` is the framebuffer height in pixels.
std::vector<SurfaceLabel> RenderSurfaceScene(const SurfaceRenderState& state, int height);

//! Reads the current framebuffer's colour (the back buffer of a window, the framebuffer
//! object offscreen) as a picture, rows top-down, width rounded down to a multiple of 4.
//! The picture is opaque: the frame is shown as it appears on screen, whatever alpha the
//! clear left behind.
raster::ArgbImage GrabSurfaceImage(int width, int height);

//! Paints the wall labels onto `frame` in light grey (0.8, 0.8, 0.8). Needs a running
//! QGuiApplication for the fonts; without one nothing is drawn.
void DrawSurfaceLabels(raster::ArgbImage& frame, const std::vector<SurfaceLabel>& labels);

//! Paints the headline in "Times New Roman", black on a filled white box, at (10, 10)
//! (measured within an 800 × 400 box). Needs a running QGuiApplication for the fonts.
void DrawSurfaceHeadline(raster::ArgbImage& frame, const std::string& headline);

//! The 3-D display's picture: ResizeSurfaceView, RenderSurfaceScene, GrabSurfaceImage,
//! then the wall labels and the headline (none when `headline` is empty) painted onto it.
//! Renders into the current context, whose list kSurfaceListId is compiled.
raster::ArgbImage RenderSurfaceFrame(const SurfaceRenderState& state, int width, int height,
                                     const std::string& headline);

//! One captured frame with no window: an OffscreenGlContext of width × height, the context
//! set up, `scene` compiled, RenderSurfaceFrame. Whatever context was current on the
//! calling thread before is current again afterwards. Returns nothing and a sentence in
//! `*error` (when given) when no offscreen context can be made or the picture would be
//! narrower than 4 pixels (the capture keeps whole groups of four columns).
std::optional<raster::ArgbImage> RenderSurfaceOffscreen(const SurfaceScene& scene,
                                                        const SurfaceRenderState& state, int width,
                                                        int height, const std::string& headline,
                                                        std::string* error);

}  // namespace qm::display
