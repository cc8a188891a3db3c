// The windows of the Fourier road driven as a user drives them: "Unwrap Errors" with its
// scroll bars and check box, "Tilt Report", the stage-picture windows, "Rotate" for
// wavefronts, and the wavefront and outline file commands of the File menu.
#include "ui/fft_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <filesystem>
#include <fstream>

#include "app/session_fixture.h"
#include "fourier/unwrap_errors_dialog_model.h"
#include "ui/dialog_test_support.h"
#include "ui/main_frame.h"
#include "ui/qt_prompter.h"
#include "ui/session_window_fixtures.h"
#include "wavefront/wavefront_file.h"

namespace qm::ui {
namespace {

using app::WriteWavefront;
using testing_support::ClickBox;
using testing_support::ModalAnswers;

// A grey ramp across x for the error picture; a flat colour for the classification.
fourier::UnwrapErrorReport Report(int w, int h) {
  fourier::UnwrapErrorReport r;
  r.errorImage = raster::ArgbImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      r.errorImage.at(x, y) = raster::MakeArgb(255, x % 256, x % 256, x % 256);
  r.boundaryImage = raster::ArgbImage(w, h, fourier::kUnwrapPositiveJumpColour);
  return r;
}

using FftDialogsTest = QtSessionTest;

TEST_F(FftDialogsTest, UnwrapErrorsScrollsThePictureAndHighlightsBoundaries) {
  s->fourier().KeepUnwrapErrors(Report(300, 200));
  answers.Then([&](QWidget* w) {
    auto* dialog = qobject_cast<CUnwrapErrorsDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Unwrap Errors");
    // The inside of the window at most: the picture, 15 across and 70 down.
    EXPECT_EQ(dialog->maximumSize(), QSize(300 + 15, 200 + 70));
    dialog->resize(200, 200);
    QCoreApplication::processEvents();
    QScrollBar* across = dialog->horizontalBar();
    ASSERT_TRUE(across->isVisible());
    const int areaWidth = dialog->area()->width();
    EXPECT_EQ(across->maximum(), 300 - areaWidth);
    // A page is 20 pixels, an arrow 1; the picture moves left by as much.
    across->triggerAction(QAbstractSlider::SliderPageStepAdd);
    across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(across->value(), 21);
    const QImage shown = dialog->area()->grab().toImage();
    EXPECT_EQ(qRed(shown.pixel(0, 0)), 21);
    across->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(across->value(), 300 - areaWidth);

    QCheckBox* highlight = dialog->highlight();
    EXPECT_EQ(highlight->text(), "Highlight unwap error boundaries");
    QTest::mouseClick(highlight, Qt::LeftButton);
    EXPECT_TRUE(highlight->isChecked());
    EXPECT_EQ(dialog->area()->grab().toImage().pixel(0, 0), fourier::kUnwrapPositiveJumpColour);
    ClickBox(dialog, QDialogButtonBox::Ok);
  });
  ASSERT_TRUE(
      catalogue.Run(app::cmd::ViewUnwrapErrors, *s));  // "View" beside "Possible unwrap errors"
  EXPECT_TRUE(answers.Done());

  // A picture that fits needs no scroll bars.
  fourier::UnwrapErrorReport small = Report(30, 20);
  fourier::UnwrapErrorsDialogModel view(small);
  CUnwrapErrorsDialog dialog(view);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog.horizontalBar()->isVisible());
  EXPECT_FALSE(dialog.verticalBar()->isVisible());
}

TEST_F(FftDialogsTest, TiltReportShowsEveryLineFromTheViewMenu) {
  CMainFrame frame(*s, *store, qt);
  s->fourier().AddTiltReportLine("\\m.pngv  0.100  1.000  2.000  3.000  4.000  5.000");
  QString text;
  answers.Then([&](QWidget* w) {
    ASSERT_EQ(w->windowTitle(), "Tilt Report");
    text = w->findChild<QPlainTextEdit*>("tiltReportText")->toPlainText();
    ClickBox(w, QDialogButtonBox::Cancel);
  });
  frame.RunCommand(app::cmd::ShowTiltInfo);  // "Show Tilt info"
  EXPECT_TRUE(answers.Done());
  EXPECT_EQ(text,
            "piston, defocus, xtilt, ytilt xastig, yastig\n\n"
            "\\m.pngv  0.100  1.000  2.000  3.000  4.000  5.000\n");
}

TEST_F(FftDialogsTest, StagePicturesShowInAWindowPerStageName) {
  qt.ShowPicture("inverse fft", raster::ArgbImage(64, 48, 0xFF404040));
  QWidget* inverse = qt.PictureWindow("inverse fft");
  ASSERT_NE(inverse, nullptr);
  EXPECT_TRUE(inverse->isVisible());
  EXPECT_FALSE(inverse->isModal());
  EXPECT_EQ(inverse->windowTitle(), "inverse fft");
  EXPECT_EQ(inverse->size(), QSize(64, 48));
  EXPECT_EQ(inverse->grab().toImage().pixel(10, 10), 0xFF404040u);
  // The same stage again: the same window with the new picture.
  qt.ShowPicture("inverse fft", raster::ArgbImage(64, 48, 0xFFA0A0A0));
  EXPECT_EQ(qt.PictureWindow("inverse fft"), inverse);
  EXPECT_EQ(inverse->grab().toImage().pixel(10, 10), 0xFFA0A0A0u);
  // Another stage opens its own window; a closed window is made again when needed.
  qt.ShowPicture("orient", raster::ArgbImage(2000, 1000, 0xFF000000));
  QWidget* orient = qt.PictureWindow("orient");
  ASSERT_NE(orient, nullptr);
  EXPECT_NE(orient, inverse);
  EXPECT_EQ(orient->size(), QSize(CPictureWindow::kMaxSide, CPictureWindow::kMaxSide / 2));
  inverse->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(qt.PictureWindow("inverse fft"), nullptr);
  qt.ShowPicture("inverse fft", raster::ArgbImage(8, 8));
  EXPECT_NE(qt.PictureWindow("inverse fft"), nullptr);
}

TEST_F(FftDialogsTest, RotateWavefrontFlipsTheCurrentEntry) {
  EXPECT_FALSE(catalogue.IsEnabled(app::cmd::RotateWavefront, *s));
  ASSERT_TRUE(s->wavefronts().ReadWavefrontFiles({WriteWavefront(Path("a.wft"))}));
  s->jobs().WaitForJob();
  ASSERT_TRUE(catalogue.IsEnabled(app::cmd::RotateWavefront, *s));
  answers.Then([&](QWidget* w) {
    ASSERT_EQ(w->windowTitle(), "Rotate");
    QTest::mouseClick(w->findChild<QRadioButton*>("flipHorizontalRadio"), Qt::LeftButton);
    ClickBox(w, QDialogButtonBox::Ok);
  });
  ASSERT_TRUE(catalogue.Run(app::cmd::RotateWavefront, *s));  // "Rotate Wavefront"
  EXPECT_TRUE(answers.Done());
  ASSERT_EQ(s->wavefronts().list().Size(), 2u);
  EXPECT_EQ(s->wavefronts().list().Current()->name, Path("a.wft") + " flipped lr");
}

// The wavefront and outline files from the File menu, answered by the scripted port.
using WavefrontFileMenuTest = MenuTest;

TEST_F(WavefrontFileMenuTest, WavefrontAndOutlineFilesRunFromTheFileMenu) {
  app::AnalysisSession& s = *session;
  EXPECT_FALSE(
      MenuItem(app::cmd::SaveFftWavefront)->isEnabled());  // "Save FFT WaveFront" needs a wavefront

  prompter.openFileLists.push_back({WriteWavefront(Path("a.wft"))});
  QAction* read = MenuItem(app::cmd::ReadFftWavefront);  // "Read FFT WaveFront"
  ASSERT_TRUE(read->isEnabled());
  read->trigger();
  s.jobs().WaitForJob();
  s.ProcessNotifications();
  ASSERT_EQ(s.wavefronts().list().Size(), 1u);

  prompter.saveFiles.push_back(Path("b.wft"));
  QAction* save = MenuItem(app::cmd::SaveFftWavefront);
  ASSERT_TRUE(save->isEnabled());
  save->trigger();
  s.jobs().WaitForJob();
  s.ProcessNotifications();
  EXPECT_TRUE(std::filesystem::exists(Path("b.wft")));
  EXPECT_EQ(prompter.fileRequests.back().filter, "WaveFront FFT file (*.wft)");

  // The outlines go out and come back: the mirror outline as it was saved.
  image::EllipseOutline saved(50, 60, 40, 30);
  saved.BuildDensePolyline();
  s.interferogram().SetMirrorOutline(saved);
  prompter.saveFiles.push_back(Path("c.oln"));
  QAction* saveOutlines = MenuItem(app::cmd::SaveFftOutlines);  // "Save FFT outlines"
  ASSERT_TRUE(saveOutlines->isEnabled());
  saveOutlines->trigger();
  ASSERT_TRUE(std::filesystem::exists(Path("c.oln")));
  s.interferogram().SetMirrorOutline(image::EllipseOutline());
  prompter.openFiles.push_back(Path("c.oln"));
  QAction* readOutlines = MenuItem(app::cmd::ReadFftOutlines);  // "Read FFT outlines"
  ASSERT_TRUE(readOutlines->isEnabled());
  readOutlines->trigger();
  EXPECT_EQ(s.interferogram().outlines().mirror.outline.radiusX, 40);
  EXPECT_EQ(s.interferogram().outlines().mirror.outline.centreY, 60);
  EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
}  // namespace qm::ui
