// The analysis view over a real session: what it draws for a simulated interferogram, and
// that its mouse, keys and timers reach the session.
#include "ui/qm_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/analysis_session.h"
#include "app/scripted_prompter.h"
#include "app/settings_store.h"
#include "ui/dialog_test_support.h"

namespace qm::ui {
namespace {

constexpr int kImageW = 200, kImageH = 150;
constexpr int kViewW = 400, kViewH = 300;

// Dark straight fringes: a white outline over them is easy to tell apart.
raster::ArgbImage SimulatedInterferogram() {
  raster::ArgbImage img(kImageW, kImageH);
  for (int y = 0; y < kImageH; ++y) {
    for (int x = 0; x < kImageW; ++x) {
      const int g = 40 + static_cast<int>(40 * (1 + std::cos(x * 0.3)));
      img.at(x, y) = raster::MakeArgb(255, g, g, g);
    }
  }
  return img;
}

bool IsGrey(raster::Argb c) {
  return raster::RedOf(c) == raster::GreenOf(c) && raster::GreenOf(c) == raster::BlueOf(c);
}

class ViewTest : public testing_support::ScratchUiTest {
 protected:
  void SetUp() override {
    testing_support::ScratchUiTest::SetUp();
    store_ = std::make_unique<app::SettingsStore>((dir_ / "QM.ini").string());
    session_ = std::make_unique<app::AnalysisSession>(*store_, prompter_);
    view_ = std::make_unique<CQMView>(*session_);
    view_->resize(kViewW, kViewH);
    session_->presentation().SetClientSize(kViewW, kViewH);
  }
  void TearDown() override {
    view_.reset();
    session_.reset();
  }

  app::AnalysisSession& S() { return *session_; }
  //! Opens the simulated picture as the program does after decoding a file.
  void OpenSimulated() {
    S().interferogram().OnInterferogramOpened(SimulatedInterferogram(),
                                              (dir_ / "sim.png").string());
    ASSERT_TRUE(S().interferogram().HasInterferogram());
    ASSERT_EQ(S().presentation().mode(), app::DisplayMode::InterferogramView);
  }
  void Click(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, at, view_->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view_.get(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view_->mapToGlobal(at), button,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view_.get(), &release);
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(view_.get(), &e);
  }
  static void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }

  std::unique_ptr<CQMView> view_;

 private:
  app::ScriptedPrompter prompter_;
  std::unique_ptr<app::SettingsStore> store_;
  std::unique_ptr<app::AnalysisSession> session_;
};

TEST_F(ViewTest, InterferogramIsDrawnZoomedWithItsOutline) {
  OpenSimulated();
  const double zoom = S().interferogram().igram().Zoom();
  ASSERT_GT(zoom, 0);
  // A circle of radius 50 about (100, 75), in image pixels.
  S().interferogram().SetMirrorOutline(image::EllipseOutline(100, 75, 50, 50));
  view_->Redraw();

  const raster::ArgbImage frame = view_->ComposeFrame(kViewW, kViewH);
  ASSERT_EQ(frame.width, kViewW);
  ASSERT_EQ(frame.height, kViewH);
  const raster::ArgbImage picture = SimulatedInterferogram();
  // Inside the picture, away from the outline: the picture's pixel under the zoom.
  for (const auto& [x, y] : {std::pair{20, 20}, std::pair{100, 75}, std::pair{190, 140}}) {
    SCOPED_TRACE(testing::Message() << "image pixel " << x << "," << y);
    const int sx = static_cast<int>((x + 0.5) * zoom), sy = static_cast<int>((y + 0.5) * zoom);
    if (sx >= kViewW || sy >= kViewH) continue;
    EXPECT_EQ(frame.at(sx, sy), picture.at(x, y));
  }
  // The outline passes through (150, 75) and (100, 25): drawn in the outside colour (white)
  // over the dark fringes.
  int outlinePixels = 0;
  for (int dx = -2; dx <= 2; ++dx) {
    const int sx = static_cast<int>(150 * zoom) + dx, sy = static_cast<int>(75 * zoom);
    if (frame.at(sx, sy) == 0xFFFFFFFFu) ++outlinePixels;
  }
  EXPECT_GT(outlinePixels, 0);
  // Beyond the zoomed picture the client area is white.
  if (kImageW * zoom < kViewW - 2) {
    EXPECT_EQ(frame.at(kViewW - 1, 10), 0xFFFFFFFFu);
  }
  EXPECT_EQ(view_->lastInterferogram(), frame);  // no magnifier: nothing drawn after it
  EXPECT_EQ(S().presentation().statusBar().panes[1], "200 x 150");
}

TEST_F(ViewTest, GrabbedWidgetShowsThePicture) {
  // Showing an OpenGL widget needs a platform with OpenGL windows (xvfb-run gives one);
  // the offscreen platform has none.
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "no OpenGL windows on the offscreen platform";
  OpenSimulated();
  view_->show();
  Wait(50);
  ASSERT_TRUE(view_->context() && view_->context()->isValid());
  const QImage grabbed = view_->grabFramebuffer();
  ASSERT_FALSE(grabbed.isNull());
  const double zoom = S().interferogram().igram().Zoom();
  const QRgb c = grabbed.pixel(static_cast<int>(20.5 * zoom), static_cast<int>(20.5 * zoom));
  EXPECT_EQ(c & 0xFFFFFFu, SimulatedInterferogram().at(20, 20) & 0xFFFFFFu);
}

TEST_F(ViewTest, SurfaceIsRenderedInTheWidgetsContextAndTurnsWithTheMouse) {
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "no OpenGL windows on the offscreen platform";
  ASSERT_TRUE(S().surface().Surface3DShown());  // the demonstration surface of a new session
  view_->show();
  Wait(50);
  ASSERT_TRUE(view_->context() && view_->context()->isValid());
  const QImage first = view_->grabFramebuffer();
  ASSERT_FALSE(first.isNull());
  first.save(QUELLMARK_TEST_BINARY_DIR "/view_surface3d.png");  // to look at
  // The mesh covers part of the frame: more than the background colour is there.
  const QRgb background = first.pixel(0, first.height() - 1);
  int other = 0;
  for (int y = 0; y < first.height(); y += 4)
    for (int x = 0; x < first.width(); x += 4)
      other += first.pixel(x, y) != background;
  EXPECT_GT(other, 100);

  // A drag turns the model: the picture changes.
  const double before = S().surface().viewState().rotationY;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100),
                    view_->mapToGlobal(QPointF(100, 100)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(view_.get(), &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(160, 100), view_->mapToGlobal(QPointF(160, 100)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view_.get(), &move);
  EXPECT_NE(S().surface().viewState().rotationY, before);
  EXPECT_NE(view_->grabFramebuffer(), first);
}

TEST_F(ViewTest, ThrownSurfaceSpinsUntilTheNextPress) {
  ASSERT_TRUE(S().surface().Surface3DShown());
  auto send = [this](QEvent::Type type, QPointF at, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, view_->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view_.get(), &e);
  };
  send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {160, 100}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {160, 100}, Qt::LeftButton, Qt::NoButton);
  ASSERT_TRUE(view_->Spinning());
  const double released = S().surface().viewState().rotationY;
  Wait(6 * CQMView::kSpinIntervalMs);
  EXPECT_NE(S().surface().viewState().rotationY, released);  // the timer turned it on
  send(QEvent::MouseButtonPress, {160, 100}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(view_->Spinning());
  send(QEvent::MouseButtonRelease, {160, 100}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(view_->Spinning());  // a release without a throw does not spin
}

TEST_F(ViewTest, ClicksAddAndRemoveOutlinePoints) {
  OpenSimulated();
  const double zoom = S().interferogram().igram().Zoom();
  auto& points = S().interferogram().outlines().mirror.edgePoints;
  ASSERT_TRUE(points.empty());
  // Five points on a circle of radius 40 about (100, 75): the outline is fitted.
  const double angles[] = {0.0, 1.3, 2.6, 3.9, 5.2};
  for (double a : angles)
    Click({(100 + 40 * std::cos(a)) * zoom, (75 + 40 * std::sin(a)) * zoom});
  ASSERT_EQ(points.size(), 5u);
  EXPECT_NEAR(points[0].x, 141, 1.5);
  EXPECT_NEAR(points[0].y, 76, 1.5);
  EXPECT_NEAR(S().interferogram().outlines().mirror.outline.centreX, 100, 2);
  EXPECT_NEAR(S().interferogram().outlines().mirror.outline.radiusX, 40, 2);
  // A right click on a point removes it.
  Click({points[2].x * zoom, points[2].y * zoom}, Qt::RightButton);
  EXPECT_EQ(points.size(), 4u);
}

TEST_F(ViewTest, ClicksFollowTheScrollPosition) {
  OpenSimulated();
  S().interferogram().SetZoom(4);  // 800 x 600 on a 400 x 300 view
  view_->Redraw();
  EXPECT_EQ(view_->scrollExtent(), QSize(800, 600));
  view_->ScrollTo(120, 80);
  EXPECT_EQ(view_->scrollPosition(), QPoint(120, 80));
  Click({40, 40});
  ASSERT_EQ(S().interferogram().outlines().mirror.edgePoints.size(), 1u);
  EXPECT_EQ(S().interferogram().outlines().mirror.edgePoints[0].x, (40 + 120) / 4 + 1);
  EXPECT_EQ(S().interferogram().outlines().mirror.edgePoints[0].y, (40 + 80) / 4 + 1);
  // The scroll range ends at the far edge of the picture.
  view_->ScrollTo(5000, -3);
  EXPECT_EQ(view_->scrollPosition(), QPoint(400, 0));
}

TEST_F(ViewTest, MagnifierKeyDrawsTheInsetsOverTheComposedPicture) {
  OpenSimulated();
  S().interferogram().SetMirrorOutline(image::EllipseOutline(100, 75, 50, 50));
  Key(Qt::Key_B);
  ASSERT_TRUE(S().interferogram().igram().MagnifierOn());
  const raster::ArgbImage frame = view_->ComposeFrame(kViewW, kViewH);
  EXPECT_NE(frame, view_->lastInterferogram());
  // The frame of the top inset is light grey; the picture there is a pure grey level too,
  // so look for the frame colour itself.
  const double zoom = S().interferogram().igram().Zoom();
  const double r = std::min(50 * zoom / 3, 30.0);
  const int fx = static_cast<int>(100 * zoom), fy = static_cast<int>((75 - 50) * zoom - r);
  bool framed = false;
  for (int dy = -1; dy <= 1; ++dy)
    framed |= frame.at(fx, fy + dy) == 0xFFC8C8C8u;
  EXPECT_TRUE(framed);
  // Shift+B steps the factor: 2, then 3.
  Key(Qt::Key_B, Qt::ShiftModifier);
  Key(Qt::Key_B, Qt::ShiftModifier);
  EXPECT_EQ(S().interferogram().igram().Magnification(), 3);
  EXPECT_EQ(S().presentation().statusBar().panes[2], "Magnify 3");
}

TEST_F(ViewTest, DeferredTimersReplaceAPendingStart) {
  view_->StartTimer(static_cast<int>(app::DeferredAction::kColourScale), 1000);
  EXPECT_TRUE(view_->TimerPending(static_cast<int>(app::DeferredAction::kColourScale)));
  view_->StartTimer(static_cast<int>(app::DeferredAction::kColourScale), 10);
  Wait(60);
  EXPECT_FALSE(view_->TimerPending(static_cast<int>(app::DeferredAction::kColourScale)));

  view_->StartTabSwitch(app::kZernikeListTab);
  view_->StartTabSwitch(app::kSurfaceTab);  // replaces the first click
  EXPECT_TRUE(view_->TimerPending(CQMView::kTabTimer));
  Wait(CQMView::kTabDelayMs + 100);
  EXPECT_FALSE(view_->TimerPending(CQMView::kTabTimer));
  EXPECT_EQ(S().presentation().activeTab(), app::kSurfaceTab);
}

TEST_F(ViewTest, SpectrumViewShowsTheSpectrumAndTakesSelectorClicks) {
  OpenSimulated();
  S().interferogram().SetMirrorOutline(image::EllipseOutline(100, 75, 60, 60));
  ASSERT_TRUE(S().fourier().ComputeSpectrum());
  ASSERT_EQ(S().presentation().mode(), app::DisplayMode::FftView);
  const raster::ArgbImage frame = view_->ComposeFrame(kViewW, kViewH);
  const raster::ArgbImage& spectrum = S().fourier().fft().spectrumImage;
  ASSERT_FALSE(spectrum.empty());
  // Far from the centre disc and the selector the spectrum is shown 1:1.
  EXPECT_EQ(frame.at(3, 3), spectrum.at(3, 3));
  // The spike disc is shaded: the centre pixel is no longer a pure grey.
  const int c = static_cast<int>(S().fourier().fft().SpectrumCentre());
  EXPECT_FALSE(IsGrey(frame.at(c, c)));
  Click({30, 40});
  ASSERT_EQ(S().fourier().fft().selectorPoints.size(), 1u);
}

TEST_F(ViewTest, WhileAJobRunsClicksAndTimersAreRefused) {
  OpenSimulated();
  const double zoom = S().interferogram().igram().Zoom();
  std::atomic<bool> release{false};
  ASSERT_TRUE(S().jobs().StartJob(
      {"wait", [&](ProgressSink&, const std::function<void(app::Notification)>&) {
         while (!release)
           std::this_thread::sleep_for(std::chrono::milliseconds(1));
       }}));
  // A click on the picture, a pending tab switch: the busy message, nothing changes.
  S().presentation().SetStatusText(0, "Ready");
  Click({100 * zoom, 35 * zoom});
  EXPECT_TRUE(S().interferogram().outlines().mirror.edgePoints.empty());
  EXPECT_EQ(S().presentation().statusBar().panes[0], app::AnalysisSession::kBusyMessage);
  const int tab = S().presentation().activeTab();
  S().presentation().SetStatusText(0, "Ready");
  view_->StartTabSwitch(app::kZernikeListTab);
  Wait(CQMView::kTabDelayMs + 100);
  EXPECT_EQ(S().presentation().activeTab(), tab);
  EXPECT_EQ(S().presentation().statusBar().panes[0], app::AnalysisSession::kBusyMessage);
  release = true;
  S().jobs().WaitForJob();
  Click({100 * zoom, 35 * zoom});
  EXPECT_EQ(S().interferogram().outlines().mirror.edgePoints.size(), 1u);
}

TEST_F(ViewTest, KeysRunTheCatalogueCommandsOnTheOutlineOrTheSelector) {
  OpenSimulated();
  image::EllipseOutline o(100, 75, 40, 40);
  o.BuildPolyline();
  S().interferogram().SetMirrorOutline(o);
  const image::EllipseOutline& mirror = S().interferogram().outlines().mirror.outline;
  Key(Qt::Key_Plus, Qt::KeypadModifier);  // numeric-pad + enlarges the outline
  EXPECT_GT(mirror.radiusX, 40);
  const double r = mirror.radiusX;
  Key(Qt::Key_Minus, Qt::KeypadModifier);  // numeric-pad − does nothing
  EXPECT_EQ(mirror.radiusX, r);
  Key(Qt::Key_Underscore, Qt::ShiftModifier);  // "_" is typed with Shift
  EXPECT_LT(mirror.radiusX, r);
  const double cx = mirror.centreX;
  Key(Qt::Key_Left);
  EXPECT_LT(mirror.centreX, cx);

  // With the spectrum shown the same keys move and size the sidelobe selector, and the
  // mirror outline stays where it is.
  ASSERT_TRUE(S().fourier().ComputeSpectrum());
  S().fourier().PlaceSidelobeSelector(60, 40);
  S().fourier().PlaceSidelobeSelector(70, 40);
  S().fourier().SidelobeCenterAndEdge();
  const image::EllipseOutline before = S().fourier().fft().sidelobeSelector;
  const image::EllipseOutline mirrorBefore = mirror;
  Key(Qt::Key_Plus);
  EXPECT_GT(S().fourier().fft().sidelobeSelector.radiusX, before.radiusX);
  S().fourier().SidelobeMouseMove(5, 5);  // away from the selector's points: the arrows move it
  Key(Qt::Key_Right);
  EXPECT_GT(S().fourier().fft().sidelobeSelector.centreX, before.centreX);
  EXPECT_EQ(mirror.centreX, mirrorBefore.centreX);
  EXPECT_EQ(mirror.radiusX, mirrorBefore.radiusX);
}

TEST_F(ViewTest, JobNotificationsAreHandledOnTheEventLoop) {
  // A job that fails to read its file: its completion arrives through the queue, which
  // the view drains from the event loop without anyone calling WaitForJob.
  ASSERT_TRUE(S().wavefronts().ReadWavefrontFiles({"/nonexistent/none.wft"}));
  for (int i = 0; i < 200 && S().jobs().JobRunning(); ++i)
    Wait(10);
  EXPECT_FALSE(S().jobs().JobRunning());
  EXPECT_FALSE(S().jobs().progressDialog().visible());
}

TEST_F(ViewTest, ContourPageIsThePageOfTheSession) {
  S().presentation().ShowContour();
  ASSERT_EQ(S().presentation().mode(), app::DisplayMode::Contour);
  const raster::ArgbImage frame = view_->ComposeFrame(kViewW, kViewH);
  ASSERT_EQ(frame.width, kViewW);
  EXPECT_EQ(frame, S().pages().lastViewImage());
}

}  // namespace
}  // namespace qm::ui
