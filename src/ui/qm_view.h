// The analysis view: one OpenGL widget that shows what the session's display mode asks for
// (the interferogram with its overlays, the spectrum, the contour and report pages, the 3-D
// surface) and forwards the mouse and the keys to the session.
#pragma once

#include <QOpenGLWidget>
#include <QString>
#include <map>

#include "app/analysis_session.h"
#include "app/command_catalogue.h"
#include "raster/argb_image.h"

class QTimer;

namespace qm::ui {

class CQMView : public QOpenGLWidget, public app::SessionView {
  Q_OBJECT

 public:
  //! The view's own timers; the deferred actions use the session's numbers (3, 4, 6).
  static constexpr int kTabTimer = 1;
  static constexpr int kMagnifierTimer = 2;
  static constexpr int kTabDelayMs = 100;
  static constexpr int kMagnifierDelayMs = 100;
  static constexpr int kSpinIntervalMs = 33;
  //! Pixels of one wheel step.
  static constexpr int kWheelStep = 40;

  //! Registers itself as the session's view and drains its notifications on the event loop.
  explicit CQMView(app::AnalysisSession& session, QWidget* parent = nullptr);
  ~CQMView() override;

  // ---- SessionView -------------------------------------------------------------------
  void Redraw() override;
  void TitleChanged(const std::string& title) override;
  void TermsChanged() override;
  void StartTimer(int id, int delayMs) override;

  //! A click on the tab strip: the session switches tab 100 ms later (a new click replaces
  //! a pending one). The magnifier preview stops first.
  void StartTabSwitch(int index);
  //! The interferogram tab's 100 ms cursor-loupe tick (magnifierTick) while the session's
  //! preview runs.
  void StartMagnifierPreview();
  //! True while the one-shot timer `id` is pending.
  bool TimerPending(int id) const;
  //! True while the 33 ms spin timer of the 3-D displays runs.
  bool Spinning() const;

  //! The 2-D picture of the current display for a client area of width × height, as the
  //! view paints it (white where nothing is drawn). The 3-D displays are rendered in the
  //! widget's own context instead and give the empty picture here.
  raster::ArgbImage ComposeFrame(int width, int height);
  //! The composed interferogram of the last paint, before the magnifier insets (what image
  //! export writes).
  const raster::ArgbImage& lastInterferogram() const { return lastIgram_; }

  //! Scroll position and extent, view pixels.
  QPoint scrollPosition() const { return {scrollX_, scrollY_}; }
  QSize scrollExtent() const { return {extentW_, extentH_}; }
  void ScrollTo(int x, int y);

 signals:
  void titleChanged(const QString& title);
  void termsChanged();
  //! After every redraw request: the panels and the status bar re-read the session.
  void redrawn();
  //! The loupe of the interferogram panel should sample the picture under the cursor.
  void magnifierTick();

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  //! The catalogue's text of the key of `e` ("Shift+B", "Num++", …).
  static QString ViewKeyText(const QKeyEvent* e);

 private:
  enum class Kind { Blank, Interferogram, Spectrum, Page, Picture, Surface };
  Kind CurrentKind() const;
  void UpdateScrollExtent();
  void PaintSurface();
  void ComposeInterferogram(raster::ArgbImage& frame);
  void ComposeSpectrum(raster::ArgbImage& frame);
  //! View point → document point (scroll added, view flips undone for the interferogram).
  QPointF ToDocument(QPointF p) const;
  //! A button pressed on the picture or the spectrum at document point `d`: one of the
  //! catalogue's inputs (cmd::input::PictureLeftButton …).
  void Press(int input, QPointF d);
  QTimer* TimerFor(int id);

  app::AnalysisSession& session_;
  const app::CommandCatalogue& catalogue_ = app::CommandCatalogue::Shared();  // view keys
  std::map<int, QTimer*> timers_;
  QTimer* spin_ = nullptr;
  int scrollX_ = 0, scrollY_ = 0;
  int extentW_ = 0, extentH_ = 0;
  bool initialUpdateDone_ = false;
  bool glReady_ = false;
  int compiledRevision_ = -1;
  raster::ArgbImage lastIgram_;
};

}  // namespace qm::ui
