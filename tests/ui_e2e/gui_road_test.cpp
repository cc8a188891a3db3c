// The whole road through the real desktop window, with the mouse as a mirror maker uses it:
// open a simulated interferogram, pick the "FFT analysis" tab, click five points of the
// mirror's edge on the view, then "2.    FFT" and "3. Compute Surface" from the window's
// commands. The window ends on the contour page with the picture's path in its title.
//
// The view is an OpenGL widget, so this runs on an X server (its CTest entry starts one with
// xvfb-run); on a platform without OpenGL windows it skips.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <set>

#include "app/analysis_session.h"
#include "app/settings_store.h"
#include "fringes/centred_mirror_igram.h"
#include "fringes/simulated_igram.h"
#include "support/scratch_folder.h"
#include "ui/dialog_widgets.h"
#include "ui/main_frame.h"
#include "ui/progress_window.h"
#include "ui/qm_view.h"
#include "ui/qt_prompter.h"

namespace qm::ui {
namespace {

constexpr int kPictureSize = 600;
constexpr double kMirrorRadius = 270;  // pixels, centred in the picture

//! The typical mirror: about 14 tilt fringes across and a few tenths of a wave of figure.
raster::ArgbImage SimulatedPicture() {
  return fringes::testing_support::SimulateCentredMirror(
             fringes::testing_support::TypicalMirrorTerms(), kPictureSize, kMirrorRadius)
      .picture;
}

//! Spins the event loop until `done` holds or `ms` pass; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(10);
  }
  return done();
}

int DistinctColours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      colours.insert(image.pixel(x, y) & 0xFFFFFFu);
  return static_cast<int>(colours.size());
}

//! Answers every modal dialog the road opens: a message box gets its default button (the
//! answer a user pressing Enter gives), anything else is rejected. Keeps what it answered.
class ModalAnswerer {
 public:
  ModalAnswerer() {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start();
  }
  const QStringList& answered() const { return answered_; }
  const QStringList& rejected() const { return rejected_; }

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      answered_ << box->text();
      if (QPushButton* b = box->defaultButton()) {
        b->click();
      } else {
        box->accept();
      }
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      rejected_ << dialog->windowTitle();
      dialog->reject();
    } else {
      rejected_ << modal->windowTitle();
      modal->close();
    }
  }

  QTimer timer_;
  QStringList answered_;
  QStringList rejected_;
};

class GuiRoadTest : public ::qm::testing_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc_, argv_);
    ::qm::testing_support::ScratchFolderTest::SetUp();
    // Built as the program builds them: one session with its view inside the main window.
    settings_ = std::make_unique<app::SettingsStore>((dir_ / "QM.ini").string());
    session_ = std::make_unique<app::AnalysisSession>(*settings_, prompter_);
    frame_ = std::make_unique<CMainFrame>(*session_, *settings_, prompter_);
    prompter_.SetParent(frame_.get());
    view_ = new CQMView(*session_, frame_.get());
    frame_->SetView(view_);
    QObject::connect(view_, &CQMView::titleChanged, frame_.get(), &CMainFrame::SetDocumentTitle);
    QObject::connect(view_, &CQMView::redrawn, frame_.get(), &CMainFrame::RefreshFromSession);
    progress_ = std::make_unique<CProgressWindow>(session_->jobs().progressDialog(), frame_.get());
  }
  void TearDown() override {
    progress_.reset();
    frame_.reset();  // owns the view
    session_.reset();
  }

  app::AnalysisSession& S() { return *session_; }

  //! Presses the window's control with this text: a panel button, else a menu or toolbar
  //! action (its enabled state evaluated as when the menus open), else, for a panel control
  //! the window does not show yet, its catalogue command run by the window as the button
  //! would. False when there is no such command or it is disabled.
  bool Press(const QString& text) {
    for (QAbstractButton* b : frame_->findChildren<QAbstractButton*>()) {
      if (b->text() == text && b->isVisible()) {
        if (!b->isEnabled()) return false;
        // A wide radio button or check box takes clicks on its box and text only.
        const bool boxed = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
                          boxed ? QPoint(8, b->height() / 2) : b->rect().center());
        std::printf("pressed the button \"%s\"\n", qPrintable(text));
        return true;
      }
    }
    for (QMenu* menu : frame_->findChildren<QMenu*>())
      frame_->UpdateMenuStates(menu);
    frame_->UpdateToolbarStates();
    for (QAction* a : frame_->findChildren<QAction*>()) {
      if (a->text() == text) {
        if (!a->isEnabled()) return false;
        a->trigger();
        std::printf("triggered the action \"%s\"\n", qPrintable(text));
        return true;
      }
    }
    for (const app::Command& c : frame_->catalogue().commands()) {
      if (QString::fromStdString(c.text) == text && c.panelControl) {
        if (!frame_->catalogue().IsEnabled(c.id, S())) return false;
        frame_->RunCommand(c.id);
        std::printf("ran the panel command \"%s\" (%d)\n", qPrintable(text), c.id);
        return true;
      }
    }
    return false;
  }

  //! Where image pixel (x, y) is on the view, with the zoom, the scroll and the flips.
  QPoint OnView(double x, double y) const {
    const double zoom = session_->interferogram().igram().Zoom();
    const QPoint scroll = view_->scrollPosition();
    double vx = (x + 0.5) * zoom - scroll.x();
    double vy = (y + 0.5) * zoom - scroll.y();
    if (session_->surface().viewState().viewFlipLeftRight) vx = view_->width() - 1 - vx;
    if (session_->surface().viewState().viewFlipTopBottom) vy = view_->height() - 1 - vy;
    return {static_cast<int>(std::lround(vx)), static_cast<int>(std::lround(vy))};
  }

  CQMView* view_ = nullptr;
  std::unique_ptr<CMainFrame> frame_;

 private:
  static inline int argc_ = 1;
  static inline char arg0_[] = "qm_ui_e2e_tests";
  static inline char* argv_[] = {arg0_, nullptr};
  std::unique_ptr<QApplication> app_;
  QtPrompter prompter_;
  std::unique_ptr<app::SettingsStore> settings_;
  std::unique_ptr<app::AnalysisSession> session_;
  std::unique_ptr<CProgressWindow> progress_;
};

TEST_F(GuiRoadTest, PictureToContourWithTheMouse) {
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "no OpenGL windows on the offscreen platform";
  ModalAnswerer answerer;
  frame_->resize(1200, 800);
  frame_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  ASSERT_TRUE(view_->context() && view_->context()->isValid());

  // The picture on disk, opened as the File menu does once its dialog has a name.
  const std::string path = (dir_ / "simulated_igram.png").string();
  ASSERT_TRUE(ToQImage(SimulatedPicture()).save(QString::fromStdString(path), "PNG"));
  ASSERT_TRUE(S().interferogram().OpenInterferogramFile(path));
  frame_->AddRecentFile(QString::fromStdString(path));
  frame_->RefreshFromSession();
  ASSERT_TRUE(S().interferogram().HasInterferogram());
  EXPECT_TRUE(
      WaitFor([&] { return frame_->windowTitle().contains(QString::fromStdString(path)); }, 2000))
      << frame_->windowTitle().toStdString();

  // The "FFT analysis" tab, clicked on the tab strip (the switch follows on its timer).
  QTabBar* tabs = frame_->tabBar();
  ASSERT_NE(tabs, nullptr);
  QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                    tabs->tabRect(app::kFftAnalysisTab).center());
  ASSERT_TRUE(WaitFor([&] { return S().presentation().fftAnalysisActive(); }, 3000));
  ASSERT_TRUE(S().interferogram().HasInterferogram());
  QTest::qWait(50);

  // Five points of the mirror's edge, clicked where they are on the screen.
  ASSERT_GT(S().interferogram().igram().Zoom(), 0);
  const double c = kPictureSize / 2.0;
  for (int k = 0; k < 5; ++k) {
    const double a = 2 * std::numbers::pi * k / 5 + 0.3;
    const QPoint at = OnView(c + kMirrorRadius * std::cos(a), c + kMirrorRadius * std::sin(a));
    ASSERT_TRUE(view_->rect().contains(at))
        << "edge point " << k << " off the view at " << at.x() << "," << at.y();
    QTest::mouseClick(view_, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
  }
  const image::EllipseOutline& o = S().interferogram().outlines().mirror.outline;
  // A click lands within a pixel of the screen, so within a few image pixels of the edge.
  const double tolerance = 2 + 2 / S().interferogram().igram().Zoom();
  EXPECT_NEAR(o.centreX, c, tolerance);
  EXPECT_NEAR(o.centreY, c, tolerance);
  EXPECT_NEAR(o.radiusX, kMirrorRadius, tolerance);
  EXPECT_NEAR(o.radiusY, kMirrorRadius, tolerance);

  ASSERT_TRUE(Press("2.    FFT"));
  ASSERT_TRUE(
      WaitFor([&] { return S().presentation().mode() == app::DisplayMode::FftView; }, 30000))
      << "display mode " << static_cast<int>(S().presentation().mode());

  ASSERT_TRUE(Press("3. Compute Surface"));
  ASSERT_TRUE(
      WaitFor([&] { return S().presentation().mode() == app::DisplayMode::Contour; }, 60000))
      << "display mode " << static_cast<int>(S().presentation().mode());
  QTest::qWait(200);  // the view repaints the contour page

  EXPECT_EQ(S().presentation().mode(), app::DisplayMode::Contour);
  EXPECT_TRUE(frame_->windowTitle().contains(QString::fromStdString(path)))
      << frame_->windowTitle().toStdString();
  const QImage shown = view_->grabFramebuffer();
  ASSERT_FALSE(shown.isNull());
  EXPECT_GE(DistinctColours(shown), 16) << "the contour page looks blank";
  EXPECT_TRUE(answerer.rejected().isEmpty())
      << "unexpected dialog: " << answerer.rejected().join(", ").toStdString();
  for (const QString& q : answerer.answered())
    std::printf("answered: %s\n", qPrintable(q));

  const QString shot = QString::fromUtf8(QUELLMARK_TEST_BINARY_DIR "/gui_road.png");
  ASSERT_TRUE(frame_->grab().save(shot, "PNG"));
  std::printf("screenshot: %s\n", qPrintable(shot));

  // "3D" on the surface panel: the measured wavefront as a lit relief in the view's own
  // OpenGL context, which a drag turns.
  ASSERT_TRUE(Press("3D"));
  ASSERT_TRUE(
      WaitFor([&] { return S().presentation().mode() == app::DisplayMode::Wavefront3D; }, 30000))
      << "display mode " << static_cast<int>(S().presentation().mode());
  QTest::qWait(200);
  const QImage relief = view_->grabFramebuffer();
  EXPECT_GE(DistinctColours(relief), 16) << "the 3-D view looks blank";
  const QPoint from = view_->rect().center();
  QTest::mousePress(view_, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(view_, from + QPoint(60, 20), 20);
  QTest::mouseRelease(view_, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 20), 300);
  QTest::qWait(100);
  EXPECT_NE(view_->grabFramebuffer(), relief) << "a drag did not turn the surface";
  const QString shot3d = QString::fromUtf8(QUELLMARK_TEST_BINARY_DIR "/gui_road_3d.png");
  ASSERT_TRUE(frame_->grab().save(shot3d, "PNG"));
  std::printf("screenshot: %s\n", qPrintable(shot3d));
}

}  // namespace
}  // namespace qm::ui
