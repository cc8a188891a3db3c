/*
 * Shows the session's current picture in an OpenGL widget and turns mouse, wheel and key input
 * into session operations. CurrentKind decides what is on screen, and painting, scrolling and
 * input all branch on it, so they agree on what the user sees. Flat pictures are composed in
 * memory by ComposeFrame and copied to the framebuffer, while the 3-D surface is rendered by
 * PaintSurface. Overlays and picture clicks use document coordinates, which differ from view
 * coordinates by the scroll position and, for the interferogram, by the mirror flips. Redraw
 * recomputes the scroll extent before it schedules a repaint.
 */
#include "ui/qm_view.h"

#include <GL/gl.h>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaObject>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/outline_routing.h"
#include "image/ruler.h"
#include "raster/painter_canvas.h"

namespace qm::ui {
namespace {

using app::DisplayMode;
using raster::CanvasPoint;
using raster::CanvasRect;

// A canvas that draws in document coordinates onto a picture of the visible part: every
// position moves by (−dx, −dy). DrawImage of `viewport` (the composed visible picture
// itself) takes its source in document coordinates too, so that the edge magnifier, which
// samples the composed picture where the outline is, finds the right pixels.
class ScrolledCanvas final : public raster::Canvas {
 public:
  ScrolledCanvas(raster::Canvas& target, double dx, double dy) : t_(target), dx_(dx), dy_(dy) {}
  // Compared by address in DrawImage. While it is null, sources of all pictures pass through
  // unchanged.
  const raster::ArgbImage* viewport = nullptr;

  int Width() const override { return t_.Width(); }
  int Height() const override { return t_.Height(); }
  void SetAntialiasing(bool on) override { t_.SetAntialiasing(on); }
  void DrawLine(CanvasPoint a, CanvasPoint b, const raster::Pen& pen) override {
    t_.DrawLine(P(a), P(b), pen);
  }
  void DrawPolyline(const std::vector<CanvasPoint>& points, const raster::Pen& pen) override {
    std::vector<CanvasPoint> moved(points.size());
    std::transform(points.begin(), points.end(), moved.begin(),
                   [this](CanvasPoint p) { return P(p); });
    t_.DrawPolyline(moved, pen);
  }
  void DrawRect(CanvasRect r, const raster::Pen& pen) override { t_.DrawRect(R(r), pen); }
  void FillRect(CanvasRect r, raster::Argb c) override { t_.FillRect(R(r), c); }
  void DrawEllipse(CanvasPoint c, double rx, double ry, const raster::Pen& pen) override {
    // Only the centre moves: the canvas shifts but does not scale, so radii stay as they are.
    t_.DrawEllipse(P(c), rx, ry, pen);
  }
  void FillEllipse(CanvasRect b, raster::Argb c) override { t_.FillEllipse(R(b), c); }
  void FillPolygon(std::span<const CanvasPoint> v, raster::Argb c) override {
    std::vector<CanvasPoint> moved(v.size());
    std::transform(v.begin(), v.end(), moved.begin(), [this](CanvasPoint p) { return P(p); });
    t_.FillPolygon(moved, c);
  }
  void DrawText(CanvasPoint p, std::string_view text, const raster::CanvasFont& font,
                raster::Argb c) override {
    t_.DrawText(P(p), text, font, c);
  }
  raster::TextExtent MeasureText(std::string_view text,
                                 const raster::CanvasFont& font) const override {
    return t_.MeasureText(text, font);
  }
  void DrawImage(const raster::ArgbImage& picture, CanvasRect source, CanvasRect target,
                 bool smooth) override {
    // With a scroll of (300, 200), a source at document (350, 260) reads the visible picture at
    // (50, 60). Other pictures keep their source, as they have their own pixel coordinates.
    t_.DrawImage(picture, &picture == viewport ? R(source) : source, R(target), smooth);
  }

 private:
  CanvasPoint P(CanvasPoint p) const { return {p.x - dx_, p.y - dy_}; }
  CanvasRect R(CanvasRect r) const { return {r.x - dx_, r.y - dy_, r.width, r.height}; }
  raster::Canvas& t_;
  double dx_, dy_;
};

// Mirrors a picture in place: each row left to right, and/or the row order.
void Flip(raster::ArgbImage& p, bool leftRight, bool topBottom) {
  if (p.empty()) return;
  if (leftRight) {
    for (int y = 0; y < p.height; ++y) {
      auto row = p.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.width;
      std::reverse(row, row + p.width);
    }
  }
  if (topBottom) {
    // Stops at half the height, or each pair would be swapped back. With 5 rows, 0 and 4 swap, 1
    // and 3 swap, and row 2 stays.
    for (int y = 0; y < p.height / 2; ++y) {
      std::swap_ranges(p.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.width,
                       p.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * p.width,
                       p.pixels.begin() + static_cast<std::ptrdiff_t>(p.height - 1 - y) * p.width);
    }
  }
}

bool IsInterferogramMode(DisplayMode m) {
  return m == DisplayMode::InterferogramView || m == DisplayMode::InterferogramTab ||
         m == DisplayMode::ArtificialInterferogram || m == DisplayMode::CalibrationInterferogram;
}

// Colours are 0xAARRGGBB words. FF is opaque, while the disc's alpha of 60 lets the spectrum show
// through.
constexpr raster::Argb kWhite = 0xFFFFFFFF;
// The shaded central disc of the spectrum and the selector's colour.
constexpr raster::Argb kSpikeDiscColour = 0x6000008B;
constexpr raster::Argb kSelectorColour = 0xFFFFFF00;

}  // namespace

CQMView::CQMView(app::AnalysisSession& session, QWidget* parent)
    : QOpenGLWidget(parent), session_(session) {
  // The 3-D renderer uses fixed-function OpenGL 1.1 calls: a compatibility context with
  // a 16-bit depth buffer.
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  format.setDepthBufferSize(16);
  format.setAlphaBufferSize(8);
  // Has to happen before the widget creates its context, which is why it is done in the
  // constructor.
  setFormat(format);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, move events arrive only while a button is held, and the hover readouts and
  // cursor shapes would not follow the mouse.
  setMouseTracking(true);
  setMinimumSize(100, 100);

  spin_ = new QTimer(this);
  spin_->setInterval(kSpinIntervalMs);
  connect(spin_, &QTimer::timeout, this, [this] {
    // The step reports whether the spin goes on. The timer ends itself on false, and a mouse
    // release may start it again.
    if (!session_.surface().SurfaceSpinStep()) spin_->stop();
  });

  session_.SetView(this);
  // Background jobs post from their worker threads; the view handles the notifications on
  // the UI thread's event loop, in order.
  session_.queue().SetWakeUp([this] {
    // The queued call runs later on this object's thread, and Qt drops it if the view is destroyed
    // first.
    QMetaObject::invokeMethod(
        this, [this] { session_.ProcessNotifications(); }, Qt::QueuedConnection);
  });
}

CQMView::~CQMView() {
  // The wake-up captures `this` and the session holds a plain pointer to the view, so both must be
  // withdrawn here.
  session_.queue().SetWakeUp({});
  session_.SetView(nullptr);
}

// ---- SessionView ------------------------------------------------------------------------

void CQMView::Redraw() {
  // Mode, zoom or picture size may have changed since the last frame, so the extent and the
  // clamped scroll position are renewed before painting uses them.
  UpdateScrollExtent();
  // The interferogram display shows the working picture's size in the second pane.
  if (CurrentKind() == Kind::Interferogram)
    session_.presentation().SetStatusText(1, session_.interferogram().igram().SizeText());
  update();
  emit redrawn();
}

void CQMView::TitleChanged(const std::string& title) {
  emit titleChanged(QString::fromStdString(title));
}

void CQMView::TermsChanged() {
  emit termsChanged();
}

QTimer* CQMView::TimerFor(int id) {
  // One single-shot timer per id, created on first use and owned by the view, so it can be
  // restarted and queried by its id.
  auto it = timers_.find(id);
  if (it != timers_.end()) return it->second;
  auto* t = new QTimer(this);
  t->setSingleShot(true);
  timers_[id] = t;
  return t;
}

void CQMView::StartTimer(int id, int delayMs) {
  QTimer* t = TimerFor(id);
  // Drops the handler of the previous start. Otherwise handlers would pile up and one timeout
  // would run the command several times.
  t->disconnect();
  connect(t, &QTimer::timeout, this, [this, id] {
    catalogue_.Run(app::cmd::input::Timer, session_, app::ControlInput::Value(id));
  });
  t->start(std::max(0, delayMs));  // a new start replaces a pending one
}

void CQMView::StartTabSwitch(int index) {
  // No loupe tick may fall between the request and the switch. The handler below starts the ticks
  // again if the preview is running on the new tab.
  if (auto it = timers_.find(kMagnifierTimer); it != timers_.end()) it->second->stop();
  QTimer* t = TimerFor(kTabTimer);
  t->disconnect();
  connect(t, &QTimer::timeout, this, [this, index] {
    catalogue_.Run(app::cmd::input::SelectTab, session_, app::ControlInput::Value(index));
    if (session_.presentation().magnifierPreviewRunning()) StartMagnifierPreview();
  });
  // A second request within the delay replaces the first, so only the last chosen tab is opened.
  t->start(kTabDelayMs);
}

void CQMView::StartMagnifierPreview() {
  // The timer fires once, and each tick arms the next. The chain ends by itself at the first tick
  // that finds the preview no longer running.
  QTimer* t = TimerFor(kMagnifierTimer);
  t->disconnect();
  connect(t, &QTimer::timeout, this, [this] {
    emit magnifierTick();
    if (session_.presentation().magnifierPreviewRunning()) StartMagnifierPreview();
  });
  t->start(kMagnifierDelayMs);
}

bool CQMView::TimerPending(int id) const {
  // Looks the id up without TimerFor, so that asking does not create a timer.
  auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

bool CQMView::Spinning() const {
  return spin_->isActive();
}

// ---- What is shown ------------------------------------------------------------------------

CQMView::Kind CQMView::CurrentKind() const {
  // The first test that matches wins, so the order is a precedence: a running sidelobe selector
  // beats the mode, and the 3-D surface shows only when no flat picture claims the view.
  const DisplayMode m = session_.presentation().mode();
  // The spectrum takes the mouse exactly when the outline tools act on the sidelobe selector.
  if (app::OnSidelobeSelector(session_)) return Kind::Spectrum;
  if (m == DisplayMode::Contour || m == DisplayMode::Report) return Kind::Page;
  if (m == DisplayMode::PictureView) return Kind::Picture;
  // In the FFT view the interferogram appears only when this flag is set; the interferogram modes
  // show it regardless. Both cases need an interferogram to be loaded.
  const bool igramShown =
      session_.presentation().interferogramShown() || m == DisplayMode::InterferogramTab;
  if (session_.interferogram().HasInterferogram() &&
      (IsInterferogramMode(m) || (igramShown && m == DisplayMode::FftView)))
    return Kind::Interferogram;
  if (session_.surface().Surface3DShown()) return Kind::Surface;
  return Kind::Blank;
}

void CQMView::UpdateScrollExtent() {
  // At least 1, so that a view without a size yet still gives a valid extent.
  const int cw = std::max(1, width()), ch = std::max(1, height());
  int w = cw, h = ch;
  const Kind kind = CurrentKind();
  if (session_.presentation().statisticsShown()) {
    // The statistics text takes a fixed extent whatever the kind. It may be smaller than the view,
    // in which case ScrollTo allows only position 0.
    w = 800;
    h = 1600;
  } else if (kind == Kind::Interferogram) {
    const raster::ArgbImage& img = session_.interferogram().igram().WorkingImage();
    const double z = session_.interferogram().igram().Zoom();
    // An image 1000 pixels wide at zoom 1.5 needs 1500. In a view 800 wide the extent is 1500 and
    // the scroll runs from 0 to 700; at zoom 0.5 the extent is the view itself.
    w = std::max(cw, static_cast<int>(img.width * z));
    h = std::max(ch, static_cast<int>(img.height * z));
    // The zoom commands remember where to look; that position comes back on every update.
    const image::ScrollPosition remembered = session_.interferogram().igram().Scroll();
    // Taken per axis, and only where the picture overflows the view. An axis that fits is clamped
    // to 0 below.
    if (w > cw) scrollX_ = remembered.x;
    if (h > ch) scrollY_ = remembered.y;
  } else if (kind == Kind::Spectrum) {
    w = std::max(cw, session_.fourier().fft().fftSize);
    h = std::max(ch, session_.fourier().fft().fftSize);
  }
  extentW_ = w;
  extentH_ = h;
  // Brings a position left over from a larger extent back into range.
  ScrollTo(scrollX_, scrollY_);
}

void CQMView::ScrollTo(int x, int y) {
  // Clamps to what the extent allows and does not repaint; the caller has to do that.
  scrollX_ = std::clamp(x, 0, std::max(0, extentW_ - width()));
  scrollY_ = std::clamp(y, 0, std::max(0, extentH_ - height()));
}

raster::ArgbImage CQMView::ComposeFrame(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // These two kinds need no white frame: a page is rendered whole by the session, and the surface
  // goes through PaintSurface, so it yields an empty picture here.
  switch (CurrentKind()) {
    case Kind::Page:
      return session_.pages().RenderCurrentPage(width, height);
    case Kind::Surface:
      return {};
    default:
      break;
  }
  raster::ArgbImage frame(width, height, kWhite);
  switch (CurrentKind()) {
    case Kind::Interferogram:
      ComposeInterferogram(frame);
      break;
    case Kind::Spectrum:
      ComposeSpectrum(frame);
      break;
    case Kind::Picture:
      if (!session_.interferogram().picture().empty()) {
        raster::PainterCanvas canvas(frame);
        const raster::ArgbImage& p = session_.interferogram().picture();
        // Drawn at its own size, moved by the scroll position; what falls outside the frame is cut
        // off.
        canvas.DrawImage(p, {0, 0, double(p.width), double(p.height)},
                         {double(-scrollX_), double(-scrollY_), double(p.width), double(p.height)},
                         false);
      }
      break;
    default:
      break;
  }
  return frame;
}

void CQMView::ComposeInterferogram(raster::ArgbImage& frame) {
  const raster::ArgbImage& img = session_.interferogram().igram().WorkingImage();
  const double zoom = session_.interferogram().igram().Zoom();
  const image::OutlineEditor& ed = session_.interferogram().outlines();
  const image::OverlayColours colours{session_.options().colours().outsideEllipse,
                                      session_.options().colours().insideEllipse,
                                      session_.options().colours().ruler};
  {
    // The scope destroys this painter before the frame is copied into lastIgram_ and painted on
    // again.
    raster::PainterCanvas target(frame);
    ScrolledCanvas canvas(target, scrollX_, scrollY_);
    // Scaled in document coordinates from the origin, so overlays given the same zoom fall on the
    // right pixels.
    canvas.DrawImage(img, {0, 0, double(img.width), double(img.height)},
                     {0, 0, img.width * zoom, img.height * zoom}, /*smooth=*/false);
    if (session_.interferogram().editMode() == app::EditMode::Outline || ed.areaMode)
      image::DrawOutlinePoints(canvas, ed, zoom, colours);
    if (ed.rulersOn) {
      image::DrawOutlineRulers(canvas, ed, zoom, img.width, img.height, session_.mirror().diameter,
                               !session_.pages().rulerInch(), colours.ruler);
    }
    // The outlines and excluded areas are drawn only once a mirror outline exists, and stay off
    // the FFT view.
    if (session_.presentation().mode() != DisplayMode::FftView &&
        !ed.mirror.outline.polyline.empty()) {
      // With the edge magnifier on, these lines are left out, so the picture it samples below does
      // not contain them.
      if (!session_.interferogram().igram().MagnifierOn())
        image::DrawOutlines(canvas, ed, zoom, colours);
      image::DrawExcludedRegions(canvas, ed.regions, zoom);
    }
  }
  // The magnifier reads this copy while it paints on `frame`; reading the frame itself would pick
  // up what it had just drawn.
  lastIgram_ = frame;
  if (session_.interferogram().igram().MagnifierOn()) {
    const image::EllipseOutline& around =
        ed.choice == image::OutlineChoice::Obstruction ? ed.obstruction.outline : ed.mirror.outline;
    raster::PainterCanvas target(frame);
    ScrolledCanvas canvas(target, scrollX_, scrollY_);
    // Tells the canvas that this picture holds only the visible part, so that source rectangles in
    // document coordinates are shifted too.
    canvas.viewport = &lastIgram_;
    around.DrawEdgeMagnifier(canvas, lastIgram_, zoom,
                             session_.interferogram().igram().Magnification());
  }
  const display::SurfaceViewState& v = session_.surface().viewState();
  Flip(frame, v.viewFlipLeftRight, v.viewFlipTopBottom);
}

void CQMView::ComposeSpectrum(raster::ArgbImage& frame) {
  const fourier::FftAnalysisState& f = session_.fourier().fft();
  const raster::ArgbImage& s = f.spectrumImage;
  raster::PainterCanvas target(frame);
  ScrolledCanvas canvas(target, scrollX_, scrollY_);
  if (!s.empty()) {
    canvas.DrawImage(s, {0, 0, double(s.width), double(s.height)},
                     {0, 0, double(s.width), double(s.height)}, false);
  }
  // The spectrum has no zoom, so points and outline are drawn at scale 1.
  image::DrawEdgePoints(canvas, f.selectorPoints, 1.0, kSelectorColour);
  const double c = f.SpectrumCentre();
  const double r = f.spikeMaskRadius;
  // FillEllipse takes the bounding box. A centre of 256 and a radius of 10 give a corner at 246
  // and a side of 20; a radius of 0 draws no disc.
  if (r > 0) canvas.FillEllipse({c - r, c - r, 2 * r, 2 * r}, kSpikeDiscColour);
  if (!f.sidelobeSelector.polyline.empty())
    f.sidelobeSelector.Draw(canvas, 1.0, raster::Pen(kSelectorColour));
}

// ---- GL ---------------------------------------------------------------------------------

void CQMView::initializeGL() {
  glReady_ = context() && context()->isValid();
  compiledRevision_ = -1;  // a new context has no display list yet
}

void CQMView::resizeGL(int w, int h) {
  // The size is stored first, so that InitialUpdate, run once at the first resize, already finds a
  // real client size.
  session_.presentation().SetClientSize(w, h);
  if (!initialUpdateDone_) {
    initialUpdateDone_ = true;
    session_.presentation().InitialUpdate();
  }
  UpdateScrollExtent();
}

namespace {

// The fixed-function state the frames rely on, whatever was drawn in the context before.
void ResetFixedFunctionState(QOpenGLFunctions* gl) {
  gl->glUseProgram(0);
  // With a buffer bound, the pointers of vertex arrays in client memory would be taken as offsets
  // into that buffer.
  gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  // Selects unit 0 first, because the texture calls below act on the active unit.
  gl->glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  // glClear obeys the scissor test and the write masks, so leftovers of either would keep parts of
  // the old frame.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Copies a finished picture into the framebuffer 1:1, top row at the top of the view.
void BlitFrame(const raster::ArgbImage& frame, int viewWidth, int viewHeight) {
  glViewport(0, 0, viewWidth, viewHeight);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // An empty picture leaves the view plain white.
  if (frame.empty()) return;
  // Saves the enable flags that are changed below. Matrices and pixel zoom are not part of this
  // group and are restored by hand.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one framebuffer pixel. The raster position (0, viewHeight) then lies on the edge
  // of the clip volume and is valid; outside it, OpenGL would discard the whole glDrawPixels.
  glOrtho(0, viewWidth, 0, viewHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Pixels are 4 bytes wide and rows follow each other without padding, so a row length of 0 (use
  // the picture's width) fits.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Rows go top-down: start at the top-left corner and draw downwards.
  glRasterPos2i(0, viewHeight);
  // A negative vertical zoom puts each further row below the one before.
  glPixelZoom(1, -1);
  // 0xAARRGGBB words are B, G, R, A bytes in memory on this little-endian platform.
  glDrawPixels(frame.width, frame.height, GL_BGRA, GL_UNSIGNED_BYTE, frame.pixels.data());
  // Context state outside the pushed attributes: left at −1, it would turn later pixel copies
  // upside down.
  glPixelZoom(1, 1);
  glPopMatrix();
  // Each stack is popped in its own matrix mode, and modelview is left current.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

}  // namespace

void CQMView::PaintSurface() {
  // The mesh is brought up to date before the state, the scene and the revision are read, so all
  // three belong to the same surface.
  session_.surface().UpdateSurfaceMesh();
  const display::SurfaceRenderState state = session_.surface().CurrentSurfaceRenderState();
  display::InitSurfaceContext();
  // The display list is compiled again only for a new surface revision or a new context; other
  // frames reuse it.
  if (compiledRevision_ != session_.surface().surfaceRevision()) {
    display::CompileSurfaceList(session_.surface().surfaceScene(), state);
    compiledRevision_ = session_.surface().surfaceRevision();
  }
  const qreal dpr = devicePixelRatioF();
  // Counted in device pixels: a view 400 wide at a ratio of 1.5 renders 600. The lower limits keep
  // the frame from being empty.
  const int w = std::max(4, static_cast<int>(width() * dpr));
  const int h = std::max(1, static_cast<int>(height() * dpr));
  // The frame is rendered and read back, the wall labels and the headline are painted on
  // the picture, and the picture goes back into the framebuffer.
  const raster::ArgbImage frame =
      display::RenderSurfaceFrame(state, w, h, session_.surface().SurfaceHeadline());
  BlitFrame(frame, w, h);
}

void CQMView::paintGL() {
  if (!glReady_) return;
  ResetFixedFunctionState(context()->functions());
  if (CurrentKind() == Kind::Surface) {
    PaintSurface();
    return;
  }
  const qreal dpr = devicePixelRatioF();
  const raster::ArgbImage frame = ComposeFrame(width(), height());
  BlitFrame(frame, static_cast<int>(width() * dpr), static_cast<int>(height() * dpr));
}

// ---- Mouse and keys ---------------------------------------------------------------------

QPointF CQMView::ToDocument(QPointF p) const {
  // Undoes the mirroring before adding the scroll, because the flips act on the visible frame and
  // not on the document. In a view 800 wide flipped left to right and scrolled by 100, x = 0
  // becomes 799 and then 899.
  if (CurrentKind() == Kind::Interferogram) {
    const display::SurfaceViewState& v = session_.surface().viewState();
    if (v.viewFlipLeftRight) p.setX(width() - 1 - p.x());
    if (v.viewFlipTopBottom) p.setY(height() - 1 - p.y());
  }
  return p + QPointF(scrollX_, scrollY_);
}

void CQMView::Press(int input, QPointF d) {
  catalogue_.Run(input, session_, app::ControlInput::Point(d.x(), d.y()));
}

void CQMView::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const QPointF v = e->position();
  // Both positions are needed: the interferogram and the spectrum work in document coordinates,
  // pages and the surface in view coordinates.
  const QPointF d = ToDocument(v);
  const bool left = e->button() == Qt::LeftButton;
  const bool right = e->button() == Qt::RightButton;
  switch (CurrentKind()) {
    case Kind::Interferogram:
      if (left) Press(app::cmd::input::PictureLeftButton, d);
      if (right) Press(app::cmd::input::PictureRightButton, d);
      break;
    case Kind::Spectrum:
      if (left) Press(app::cmd::input::SpectrumLeftButton, d);
      if (right) Press(app::cmd::input::SpectrumRightButton, d);
      break;
    case Kind::Page:
      // A report is also a page, but its clicks do nothing.
      if (left && session_.presentation().mode() == DisplayMode::Contour)
        session_.pages().ContourLeftClick(static_cast<int>(v.x()), static_cast<int>(v.y()));
      break;
    case Kind::Surface:
      if (left || right) {
        // Pressing a button takes hold of the surface, so a running spin stops. The release
        // decides whether it spins again.
        spin_->stop();
        session_.surface().SurfaceButtonDown(
            left ? display::SurfaceMouseButton::kLeft : display::SurfaceMouseButton::kRight,
            static_cast<int>(v.x()), static_cast<int>(v.y()));
      }
      break;
    default:
      break;
  }
}

void CQMView::mouseMoveEvent(QMouseEvent* e) {
  const QPointF v = e->position();
  const QPointF d = ToDocument(v);
  switch (CurrentKind()) {
    case Kind::Interferogram: {
      // Called on every move, with or without a button held; the answer only picks the cursor.
      switch (session_.interferogram().MouseMove(d.x(), d.y())) {
        case image::EditorCursor::Outline:
          setCursor(Qt::CrossCursor);
          break;
        case image::EditorCursor::Grab:
          setCursor(Qt::SizeAllCursor);
          break;
        case image::EditorCursor::Arrow:
          setCursor(Qt::ArrowCursor);
          break;
      }
      // Only the signal is sent, without asking for a repaint.
      emit redrawn();  // the hover readout changed
      break;
    }
    case Kind::Spectrum:
      session_.fourier().SidelobeMouseMove(d.x(), d.y());
      setCursor(Qt::CrossCursor);
      break;
    case Kind::Page:
      setCursor(session_.pages().ContourMouseMove(static_cast<int>(v.x()), static_cast<int>(v.y()))
                    ? Qt::CrossCursor
                    : Qt::ArrowCursor);
      emit redrawn();
      break;
    case Kind::Surface:
      setCursor(Qt::ArrowCursor);
      // A move event names no button of its own, so the held ones are tested. Without one the
      // surface stays put.
      if (e->buttons() & (Qt::LeftButton | Qt::RightButton)) {
        session_.surface().SurfaceMouseMove(static_cast<int>(v.x()), static_cast<int>(v.y()),
                                            e->modifiers() & Qt::ControlModifier);
        emit redrawn();
      }
      break;
    default:
      setCursor(Qt::ArrowCursor);
      break;
  }
}

void CQMView::mouseReleaseEvent(QMouseEvent* e) {
  const bool left = e->button() == Qt::LeftButton;
  const bool right = e->button() == Qt::RightButton;
  if (CurrentKind() == Kind::Surface && (left || right)) {
    // True means that the surface keeps turning after the release, and the timer then drives it.
    if (session_.surface().SurfaceButtonUp(left ? display::SurfaceMouseButton::kLeft
                                                : display::SurfaceMouseButton::kRight))
      spin_->start();
    return;
  }
  // Sent for each kind but the surface, so a drag still ends when the display has changed to
  // another flat kind in the meantime.
  if (left) session_.interferogram().LeftButtonUp();
}

void CQMView::wheelEvent(QWheelEvent* e) {
  // A wheel notch is 120 units. Dividing a QPoint rounds to whole steps: 240 gives 2 and 30 gives
  // 0.
  const QPoint steps = e->angleDelta() / 120;
  int dx = -steps.x() * kWheelStep;
  // Turning the wheel away from the user gives a positive delta and must lower the scroll
  // position, hence the minus.
  int dy = -steps.y() * kWheelStep;
  // With Shift, a vertical wheel scrolls sideways.
  if (e->modifiers() & Qt::ShiftModifier) std::swap(dx, dy);
  const QPoint before = scrollPosition();
  ScrollTo(scrollX_ + dx, scrollY_ + dy);
  // Repaints only if clamping left some movement. Redraw is not used, as it would bring the zoom's
  // remembered position back over this one.
  if (scrollPosition() != before) update();
  e->accept();
}

//! The portable text of a key as the catalogue writes its view keys: "B", "Shift+B", "Left",
//! "+", "_", "Num++", "Num+-". Shift belongs to the symbol itself on "+" and "_" and is a
//! modifier only of letters; the numeric pad matters only for + and −.
QString CQMView::ViewKeyText(const QKeyEvent* e) {
  const int key = e->key();
  Qt::KeyboardModifiers mods =
      e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Where "+" is typed with Shift, the event carries that modifier and the text would read
  // "Shift++" instead of "+".
  if (key < Qt::Key_A || key > Qt::Key_Z) mods &= ~Qt::ShiftModifier;
  // Elsewhere the keypad flag stays out, so an arrow from the numeric pad gives the same text as
  // the ordinary one.
  if ((e->modifiers() & Qt::KeypadModifier) && (key == Qt::Key_Plus || key == Qt::Key_Minus))
    mods |= Qt::KeypadModifier;
  return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)))
      .toString(QKeySequence::PortableText);
}

void CQMView::keyPressEvent(QKeyEvent* e) {
  // The view's keys are commands of the catalogue, with its enable rules; a key bound to a
  // command that is disabled or has no handler (numeric-pad −) does nothing.
  const app::Command* c = catalogue_.FindViewKey(ViewKeyText(e).toStdString());
  // A key the catalogue does not know goes to the base class, which lets it travel on to the
  // parent widget.
  if (c == nullptr) {
    QOpenGLWidget::keyPressEvent(e);
    return;
  }
  catalogue_.Run(c->id, session_);
  emit redrawn();
}

}  // namespace qm::ui
