/*
 * Draws a surface scene with fixed-function OpenGL, reads the pixels back and paints the texts on
 * them with QPainter. A context needs InitSurfaceContext first and then CompileSurfaceList, which
 * records the geometry in a display list; RenderSurfaceFrame can then run repeatedly. Flips,
 * vertical scale, surface colours and wall profiles are fixed in the list, so changing them
 * requires compiling it again. Rotation, translation, projection, lights and background are read
 * from the state for each frame. The GL functions act on whichever context is current.
 */
#include "display/surface_renderer.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/text_format.h"
#include "display/offscreen_gl.h"

namespace qm::display {

namespace {

using Vec3 = std::array<double, 3>;

// Scene placement of the floor outline, walls and wall grid.
constexpr double kFloorHeight = -50;
constexpr double kWall = kSurfaceWallPosition;     // −500
constexpr double kMirrorEdge = kSurfaceHalfWidth;  // 400

// With colour material enabled in InitSurfaceContext, the current colour also serves as the
// ambient and diffuse material, which is how vertex colours show under lighting.
void SetColour(const SurfaceRgb& c) {
  glColor3d(c.r, c.g, c.b);
}

void Vertex(const Vec3& p) {
  glVertex3d(p[0], p[1], p[2]);
}

// The quads of `mesh` as GL_QUADS, one normal per quad and a colour per corner (the
// colour follows the unflipped height, so a mirrored relief keeps its colours).
void EmitQuads(const SurfaceMesh& mesh, const SurfaceRenderState& state, bool coloured) {
  const SurfaceColourScale& colours = state.colours;
  const double scale = colours.surfaceScale;
  const size_t vertexCount = mesh.vertices.size();
  glBegin(GL_QUADS);
  for (const SurfaceQuad& quad : mesh.quads) {
    // Corner() does not check its index, so a quad pointing past the vertex list is dropped before
    // it is read.
    if (std::any_of(quad.corners.begin(), quad.corners.end(),
                    [&](std::uint32_t i) { return i >= vertexCount; }))
      continue;
    std::array<Vec3, 4> p;
    bool finite = true;
    for (int k = 0; k < 4; ++k) {
      p[static_cast<size_t>(k)] =
          ScenePoint(mesh.Corner(quad, k), scale, state.viewFlipLeftRight, state.viewFlipTopBottom);
      for (double c : p[static_cast<size_t>(k)])
        finite = finite && std::isfinite(c);
    }
    // A corner that is not a number has no place in the scene: its quad is left out.
    if (!finite) continue;
    // Computed from the flipped and scaled points, so the lighting fits the relief as drawn.
    const Vec3 n = SurfaceQuadNormal(p[0], p[1], p[2]);
    glNormal3d(n[0], n[1], n[2]);
    for (int k = 0; k < 4; ++k) {
      // The height is multiplied by the scale because the colour limits are in displayed units
      // too. Without `coloured`, the quads keep the colour set by the caller.
      if (coloured) SetColour(SurfaceColour(mesh.Corner(quad, k).height * scale, colours));
      Vertex(p[static_cast<size_t>(k)]);
    }
  }
  glEnd();
}

// Adds two vertices only; the caller must have opened glBegin(GL_LINES).
void Line(const Vec3& a, const Vec3& b) {
  Vertex(a);
  Vertex(b);
}

// Floor outline under the mirror: two sides along the walls and the two far edges.
void EmitFloorOutline() {
  glBegin(GL_LINE_STRIP);
  Vertex({kWall, kFloorHeight, kMirrorEdge});
  Vertex({kMirrorEdge, kFloorHeight, kMirrorEdge});
  Vertex({kMirrorEdge, kFloorHeight, kWall});
  glEnd();
  glBegin(GL_LINES);
  Line({kWall, kFloorHeight, kMirrorEdge}, {kWall, kFloorHeight, -kMirrorEdge});
  Line({-kMirrorEdge, kFloorHeight, kWall}, {kMirrorEdge, kFloorHeight, kWall});
  glEnd();
}

// Grid of the side wall (x = −500, along z) and the back wall (z = −500, along x):
// horizontal lines at 0, ±50 and ±100, vertical lines at 0 (−125 … 125), ±200 and ±400
// (−100 … 100).
void EmitWallGrid() {
  glBegin(GL_LINES);
  for (double h : {0.0, 50.0, -50.0, 100.0, -100.0}) {
    Line({kWall, h, -kMirrorEdge}, {kWall, h, kMirrorEdge});
    Line({-kMirrorEdge, h, kWall}, {kMirrorEdge, h, kWall});
  }
  for (double at : {0.0, 200.0, -200.0, 400.0, -400.0}) {
    const double top = at == 0 ? 125 : 100;
    Line({kWall, -top, at}, {kWall, top, at});
    Line({at, -top, kWall}, {at, top, kWall});
  }
  glEnd();
}

// A wall profile, heights × 100 / backWallScale. The coordinate along the wall follows
// the flip of that axis so that the profile stays beside the mirrored relief.
void EmitWallProfile(const std::vector<WallPoint>& points, double backWallScale, bool flipX,
                     bool flipZ) {
  // A scale of 0.125 waves gives 800 units per wave, so a height of 0.05 is drawn at 40. A zero
  // scale flattens the profile instead of dividing by zero.
  const double unit = backWallScale != 0 ? 100 / backWallScale : 0;
  glBegin(GL_LINE_STRIP);
  for (const WallPoint& p : points) {
    // A skipped point does not break the strip: its neighbours are joined directly.
    if (!std::isfinite(p.x) || !std::isfinite(p.height) || !std::isfinite(p.z)) continue;
    glVertex3d(flipX ? -p.x : p.x, p.height * unit, flipZ ? -p.z : p.z);
  }
  glEnd();
}

// Column-major 4 × 4 product m × (x, y, z, 1).
std::array<double, 4> Transform(const double* m, const std::array<double, 4>& v) {
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row)
    r[static_cast<size_t>(row)] =
        m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  return r;
}

bool HaveFontDatabase() {
  // Drawing text with QPainter needs a QGuiApplication; with a plain QCoreApplication, or no
  // application at all, the cast gives null and the texts are skipped.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The frame wrapped (not copied) as a QImage for painting.
QImage WrapFrame(raster::ArgbImage& frame) {
  // The image points into frame.pixels, so the frame must outlive it and must not be resized while
  // it is in use.
  return QImage(reinterpret_cast<uchar*>(frame.pixels.data()), frame.width, frame.height,
                frame.width * static_cast<int>(sizeof(raster::Argb)), QImage::Format_ARGB32);
}

// Antialiased text in `family` at `pixelSize` pixels for what `painter` draws next.
void UseTextFont(QPainter& painter, const QString& family, int pixelSize) {
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font(family);
  // A size in pixels does not depend on the screen resolution, so the text keeps its proportion to
  // the picture.
  font.setPixelSize(pixelSize);
  painter.setFont(font);
}

// The pixel count must match the dimensions because WrapFrame hands Qt a raw pointer and trusts
// width and height.
bool Paintable(const raster::ArgbImage& frame) {
  return !frame.empty() &&
         frame.pixels.size() ==
             static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) &&
         HaveFontDatabase();
}

}  // namespace

// Meant for a rebuilt mesh: besides the colour limits and light spans it resets the camera
// distance. The new limits reach the surface colours only when the list is compiled afterwards.
void ApplySurfaceRanges(const SurfaceRanges& ranges, SurfaceRenderState& state) {
  state.colours.colourFloor = ranges.colourFloor;
  state.colours.colourTop = ranges.colourTop;
  state.xSpan = ranges.xSpan;
  state.ySpan = ranges.ySpan;
  state.translateZ = ranges.translateZ;
}

// Unlike ApplySurfaceRanges, keeps the camera distance of the view and the limits already in
// `colours`; only the two light spans come from `ranges`.
SurfaceRenderState MakeSurfaceRenderState(const SurfaceViewState& view,
                                          const SurfaceColourScale& colours,
                                          const SurfaceRanges& ranges, bool zernikeMesh,
                                          double backWallScale) {
  SurfaceRenderState state;
  state.colours = colours;
  state.viewFlipLeftRight = view.viewFlipLeftRight;
  state.viewFlipTopBottom = view.viewFlipTopBottom;
  state.zernikeMesh = zernikeMesh;
  state.gridOverlay = view.gridOverlay;
  state.wallProfiles = view.wallProfiles;
  state.backWallScale = backWallScale;
  state.rotationX = view.rotationX;
  state.rotationY = view.rotationY;
  state.translateX = view.translateX;
  state.translateY = view.translateY;
  state.translateZ = view.translateZ;
  state.fieldOfView = view.fieldOfView;
  state.orthographic = view.orthographic;
  state.lightParams = view.lightParams;
  state.xSpan = ranges.xSpan;
  state.ySpan = ranges.ySpan;
  state.backgroundColour = raster::MakeArgb(255, view.backgroundColour.r, view.backgroundColour.g,
                                            view.backgroundColour.b);
  return state;
}

void InitSurfaceContext() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  // Chosen before colour material is enabled, because enabling it copies the current colour into
  // the tracked material properties at once.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
}

std::array<double, 3> SurfaceQuadNormal(const std::array<double, 3>& a,
                                        const std::array<double, 3>& b,
                                        const std::array<double, 3>& c) {
  const Vec3 u{a[0] - c[0], a[1] - c[1], a[2] - c[2]};
  const Vec3 v{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  // For a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 1): u = (−1, 0, −1) and v = (0, 0, 1), so n = (0,
  // 1, 0), straight up.
  Vec3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Coinciding or collinear corners give length 0, which must not be divided by; the zero vector
  // stands for no normal.
  if (!(length > 0) || !std::isfinite(length)) return {0, 0, 0};
  // Mirroring one axis reverses the winding and would turn the normal over. Forcing y to be
  // non-negative keeps it pointing up whichever flips are set.
  const double s = (n[1] < 0 ? -1 : 1) / length;
  for (double& x : n)
    x *= s;
  return n;
}

// Everything up to glEndList is recorded, not drawn, and runs on each glCallList. State changes
// inside the list therefore persist after the call unless the list undoes them.
void CompileSurfaceList(const SurfaceScene& scene, const SurfaceRenderState& state) {
  const bool solid = state.colours.polygonMode == PolygonMode::kSolid;
  glNewList(kSurfaceListId, GL_COMPILE);
  glPolygonMode(GL_FRONT_AND_BACK, solid ? GL_FILL : GL_LINE);
  glEnable(GL_NORMALIZE);
  // Blends the corner colours across a quad; flat shading would give each quad a single colour.
  glShadeModel(GL_SMOOTH);
  glLineWidth(1);
  EmitQuads(scene.surfaceQuads, state, true);

  // The lines are drawn in full ambient light so that they keep their colour.
  const GLfloat fullAmbient[4] = {1, 1, 1, 1};
  // Must follow the surface quads, which need the ambient light chosen by the user. The setting
  // remains after the list has run, and ApplyLights replaces it at the start of the next frame.
  glLightfv(GL_LIGHT0, GL_AMBIENT, fullAmbient);
  glColor3d(0.4, 0.4, 0.8);
  EmitFloorOutline();

  if (state.zernikeMesh && state.gridOverlay && solid && !scene.gridQuads.empty()) {
    // Pulled towards the viewer so that the lines stay in front of the filled surface.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(-1, -1);
    glColor3d(0.5, 0.5, 0.5);
    EmitQuads(scene.gridQuads, state, false);
    glDisable(GL_POLYGON_OFFSET_LINE);
    // This branch is taken only in solid mode, so filling is the mode to return to.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }

  if (state.wallProfiles) {
    glColor3d(0.4, 0.4, 0.8);
    EmitWallGrid();
    glColor3d(0.5, 0.5, 0);
    glLineWidth(2);
    // The x profile lies on the back wall and follows the left-right flip only; the other runs
    // along z on the side wall and follows the top-bottom flip only. The walls themselves do not
    // move.
    EmitWallProfile(scene.wallProfileX, state.backWallScale, state.viewFlipLeftRight, false);
    EmitWallProfile(scene.wallProfileY, state.backWallScale, false, state.viewFlipTopBottom);
    glLineWidth(1);
  }
  glEndList();
}

// GL transforms a light position by the model-view matrix current at the call. RenderSurfaceScene
// calls this after loading the identity and before rotating, so the light stays put while the
// surface turns.
void ApplyLights(const SurfaceRenderState& state) {
  const LightParams& p = state.lightParams;
  const auto f = [](double v) { return static_cast<GLfloat>(v); };
  const auto grey = [&](double v, double alpha) {
    return std::array<GLfloat, 4>{f(v), f(v), f(v), f(alpha)};
  };
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  // Parameter 50 centres the light in x and y. With xSpan 1200, p[0] = 100 puts it at 100 × 1200 =
  // 120000; with a colour span of 200, p[1] = 60 gives 10 × 10 × 200 = 20000. The final 1 makes it
  // a positional light, not a directional one.
  const std::array<GLfloat, 4> position{f((2.0 * p[0] - 100) * state.xSpan),
                                        f(10.0 * (p[1] - 50) * state.colours.colourSpan()),
                                        f((2.0 * p[2] - 100 + 1) * state.ySpan), 1};
  glLightfv(GL_LIGHT0, GL_POSITION, position.data());
  glLightfv(GL_LIGHT0, GL_AMBIENT, grey(p[3] * 0.01, 1).data());
  glLightfv(GL_LIGHT0, GL_DIFFUSE, grey(p[4] * 0.01, 1).data());
  glLightfv(GL_LIGHT0, GL_SPECULAR, grey(p[5] * 0.01, 1).data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey(p[6] * 0.01, 1).data());
  glMaterialfv(GL_FRONT, GL_DIFFUSE, grey(p[7] * 0.1, 1).data());
  glMaterialfv(GL_FRONT, GL_SPECULAR, grey(p[8] * 0.01, 1).data());
  // Maps 100 to 128, the largest shininess OpenGL accepts.
  glMaterialf(GL_FRONT, GL_SHININESS, f(p[9] * 1.28));
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, grey(p[10] * 0.01, 0).data());
}

void ResizeSurfaceView(int cx, int cy, const SurfaceRenderState& state) {
  // A collapsed window can report size 0, which would divide by zero in the ratio below.
  cx = std::max(cx, 1);
  cy = std::max(cy, 1);
  const double a = std::max(static_cast<double>(cx) / cy, static_cast<double>(cy) / cx);
  glViewport(0, 0, cx, cy);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (state.orthographic) {
    glOrtho(-500 * a, 500 * a, -500, 500, 1, 10000);
  } else {
    // The matrix gluPerspective builds.
    const double nearZ = 10, farZ = 10000;
    // Dividing by 360 converts degrees to radians and halves the angle in one step: 45° gives tan
    // 22.5° = 0.414 and f = 2.414.
    const double f = 1 / std::tan(state.fieldOfView * std::numbers::pi / 360);
    // Listed column by column. The −1 in the third column copies −z into w, the distance in front
    // of the camera that RenderSurfaceScene later divides by.
    const double m[16] = {f / a,
                          0,
                          0,
                          0,
                          0,
                          f,
                          0,
                          0,
                          0,
                          0,
                          (farZ + nearZ) / (nearZ - farZ),
                          -1,
                          0,
                          0,
                          2 * farZ * nearZ / (nearZ - farZ),
                          0};
    glMultMatrixd(m);
  }
  // Later code assumes the model-view matrix is selected; leaving the projection active would let
  // its transforms alter the projection.
  glMatrixMode(GL_MODELVIEW);
}

std::array<std::string, 3> SurfaceWallLabelTexts(double backWallScale) {
  std::string top = CFormat("  %6.3lf", backWallScale);
  std::string bottom = top;
  // 0.125 is formatted with three leading spaces, and replacing the second yields " - 0.125". The
  // length is unchanged, so the digits of both labels line up.
  if (bottom.size() > 1) bottom[1] = '-';
  return {"  0 Waves", top, bottom};
}

std::vector<SurfaceLabel> RenderSurfaceScene(const SurfaceRenderState& state, int height) {
  const raster::Argb bg = state.backgroundColour;
  glClearColor(static_cast<GLfloat>(raster::RedOf(bg) / 255.0),
               static_cast<GLfloat>(raster::GreenOf(bg) / 255.0),
               static_cast<GLfloat>(raster::BlueOf(bg) / 255.0), 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  ApplyLights(state);
  // GL applies the last transform to the vertices first: the surface turns about its own origin,
  // first around y and then x, and is moved away from the camera last.
  glTranslated(state.translateX, state.translateY, state.translateZ);
  glRotated(state.rotationX, 1, 0, 0);
  glRotated(state.rotationY, 0, 1, 0);
  glCallList(kSurfaceListId);

  std::vector<SurfaceLabel> labels;
  if (!state.wallProfiles) return labels;
  double modelView[16], projection[16];
  GLint viewport[4];
  // Read after the transforms above, so the labels follow the same view as the wall grid.
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const std::array<std::string, 3> texts = SurfaceWallLabelTexts(state.backWallScale);
  // In the order of the texts: zero, then +backWallScale and −backWallScale, which the profiles
  // draw at ±100.
  const double anchorHeights[3] = {0, 100, -100};
  for (size_t i = 0; i < texts.size(); ++i) {
    const auto clip =
        Transform(projection, Transform(modelView, {kMirrorEdge, anchorHeights[i], kWall, 1}));
    const double w = clip[3];
    // A raster position outside the view volume draws no text.
    if (!(w > 0) || std::abs(clip[0]) > w || std::abs(clip[1]) > w || std::abs(clip[2]) > w)
      continue;
    // Clip coordinates divided by w run from −1 to 1; 0 falls in the middle of the viewport.
    const double windowX = viewport[0] + (clip[0] / w + 1) * 0.5 * viewport[2];
    const double windowY = viewport[1] + (clip[1] / w + 1) * 0.5 * viewport[3];
    // Window y counts up from the bottom and image rows count down: at height 600, a windowY of
    // 450 becomes 150.
    labels.push_back({texts[i], windowX, height - windowY});
  }
  return labels;
}

raster::ArgbImage GrabSurfaceImage(int width, int height) {
  // Rounds down to a multiple of four, so a request for 803 columns returns an image 800 wide.
  // Callers should use the size of the image, not the size they asked for.
  width -= width % 4;
  raster::ArgbImage image(width, height);
  if (image.empty()) return image;
  std::vector<raster::Argb> bottomUp(image.pixels.size());
  glFinish();
  // Rows are packed without gaps, as the size of `bottomUp` requires; a row length left over from
  // other code would write past its end.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // This format and type pair gives one 32-bit number per pixel with alpha in the top byte and
  // blue in the lowest, whatever the byte order of the machine.
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
  const auto w = static_cast<size_t>(width);
  for (int row = 0; row < height; ++row) {
    // glReadPixels delivers the bottom row first, so image row 0 comes from row height − 1.
    const raster::Argb* from = &bottomUp[static_cast<size_t>(height - 1 - row) * w];
    raster::Argb* to = &image.pixels[static_cast<size_t>(row) * w];
    // The background is cleared with alpha 0, so alpha is forced to 255 to make the picture
    // opaque.
    for (size_t x = 0; x < w; ++x)
      to[x] = from[x] | 0xFF000000u;
  }
  return image;
}

void DrawSurfaceLabels(raster::ArgbImage& frame, const std::vector<SurfaceLabel>& labels) {
  // Without a usable frame or font database the picture is simply left without text; no error is
  // raised.
  if (labels.empty() || !Paintable(frame)) return;
  QImage target = WrapFrame(frame);
  // Declared after the image it paints on, so it is destroyed first, as QPainter requires.
  QPainter painter(&target);
  UseTextFont(painter, QStringLiteral("Arial"), 13);
  painter.setPen(QColor(204, 204, 204));
  for (const SurfaceLabel& label : labels)
    painter.drawText(QPointF(label.x, label.y), QString::fromStdString(label.text));
}

void DrawSurfaceHeadline(raster::ArgbImage& frame, const std::string& headline) {
  if (headline.empty() || !Paintable(frame)) return;
  QImage target = WrapFrame(frame);
  QPainter painter(&target);
  UseTextFont(painter, QStringLiteral("Times New Roman"), 16);
  const QString text = QString::fromStdString(headline);
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  // Lines wrap at 800 pixels whatever the frame width. The measured box is then filled white with
  // a small margin before the text goes on top, so the headline stays readable over the surface.
  const QRectF measured = painter.boundingRect(QRectF(10, 10, 800, 400), flags, text);
  painter.fillRect(measured.adjusted(-3, -2, 3, 2), Qt::white);
  painter.setPen(Qt::black);
  painter.drawText(measured, flags, text);
}

// Expects the list to be compiled in the current context. The label positions need the matrices of
// this frame, and the texts can be painted only after the capture; the headline comes last and
// covers any label beneath it.
raster::ArgbImage RenderSurfaceFrame(const SurfaceRenderState& state, int width, int height,
                                     const std::string& headline) {
  ResizeSurfaceView(width, height, state);
  const std::vector<SurfaceLabel> labels = RenderSurfaceScene(state, height);
  raster::ArgbImage frame = GrabSurfaceImage(width, height);
  DrawSurfaceLabels(frame, labels);
  DrawSurfaceHeadline(frame, headline);
  return frame;
}

std::optional<raster::ArgbImage> RenderSurfaceOffscreen(const SurfaceScene& scene,
                                                        const SurfaceRenderState& state, int width,
                                                        int height, const std::string& headline,
                                                        std::string* error) {
  // Widths below 1 pass this test and are left to OffscreenGlContext::Create.
  if (width >= 1 && width < 4) {
    // The capture keeps whole groups of four columns: nothing would be left.
    if (error) *error = "The offscreen picture must be at least 4 pixels wide.";
    return std::nullopt;
  }
  // Declared before the context, so its destructor runs after the offscreen context has been
  // destroyed, on the early return too.
  const CurrentGlContextGuard keepCurrent;
  std::unique_ptr<OffscreenGlContext> context = OffscreenGlContext::Create(width, height, error);
  if (!context) return std::nullopt;
  // A new context has default state and no display lists, so set-up and compilation are repeated
  // on each call.
  InitSurfaceContext();
  CompileSurfaceList(scene, state);
  return RenderSurfaceFrame(state, width, height, headline);
}

}  // namespace qm::display
