// The picture dialogs driven as a user drives them: "Threshold Value .1 - 1" and
// "Brightness and Contrast", and the picture commands of the menus with their enable rules.
#include "ui/picture_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>

#include "app/session_fixture.h"
#include "image/brightness_dialog_model.h"
#include "ui/dialog_test_support.h"
#include "ui/main_frame.h"
#include "ui/qt_prompter.h"
#include "ui/session_window_fixtures.h"
#include "ui/zernike_dialogs.h"

namespace qm::ui {
namespace {

using testing_support::ClickBox;
using testing_support::ModalAnswers;
using testing_support::Type;

// A 100 x 80 picture: left half dark grey 40, right half light grey 200.
raster::ArgbImage HalfBright() {
  raster::ArgbImage p(100, 80, 0xFF282828);
  for (int y = 0; y < 80; ++y)
    for (int x = 50; x < 100; ++x)
      p.at(x, y) = 0xFFC8C8C8;
  return p;
}

std::string WritePicture(const std::string& path, int grey) {
  QImage picture(100, 80, QImage::Format_RGB32);
  picture.fill(qRgb(grey, grey, grey));
  EXPECT_TRUE(picture.save(QString::fromStdString(path)));
  return path;
}

class PictureDialogsTest : public app::SessionTest {
 protected:
  void SetUp() override {
    app::SessionTest::SetUp();
    testing_support::EnsureApplication();
  }
  ModalAnswers answers;
};

TEST_F(PictureDialogsTest, ThresholdRefusesValuesOutsideZeroToOne) {
  CThresholdDialog dialog(0.5);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Threshold Value .1 - 1");
  auto* edit = dialog.findChild<QLineEdit*>("thresholdEdit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "0.5");
  EXPECT_NE(dialog.findChild<QLabel*>()->text().indexOf("0 for no thresholding"), -1);
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case refused[] = {
      {"1.5", CThresholdDialog::kRangeMessage},
      {"-0.1", CThresholdDialog::kRangeMessage},
      {"0,5", kEnterNumberMessage},  // C notation whatever the locale
      {"", kEnterNumberMessage},
  };
  for (const Case& c : refused) {
    Type(edit, c.typed);
    QString shown;
    answers.Then(ModalAnswers::PressOk(&shown));
    ClickBox(&dialog, QDialogButtonBox::Ok);
    EXPECT_TRUE(answers.Done()) << c.typed;
    EXPECT_EQ(shown, c.message) << c.typed;
    EXPECT_TRUE(dialog.isVisible()) << c.typed;
    EXPECT_NE(dialog.result(), QDialog::Accepted) << c.typed;
  }
  Type(edit, "1");
  ClickBox(&dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.value(), 1.0);
}

TEST_F(PictureDialogsTest, ThresholdFromTheMenuThresholdsTheShownPicture) {
  QtPrompter qt;
  app::AnalysisSession s(*store, qt);
  CMainFrame frame(s, *store, qt);
  s.interferogram().OnInterferogramOpened(HalfBright(), "/data/m.png");
  frame.SelectTab(app::kInterferogramTab);
  answers.Then([&](QWidget* w) {
    ASSERT_EQ(w->windowTitle(), "Threshold Value .1 - 1");
    Type(w->findChild<QLineEdit*>("thresholdEdit"), "0.5");
    ClickBox(w, QDialogButtonBox::Ok);
  });
  frame.RunCommand(app::cmd::Threshold);
  EXPECT_TRUE(answers.Done());
  EXPECT_EQ(s.interferogram().igram().History().back().label, "/data/m.png Threshold");
  EXPECT_EQ(s.interferogram().igram().WorkingImage().at(90, 10), 0xFFFFFFFFu);
  EXPECT_EQ(s.interferogram().filter().thresholdValue(), 0.5);
}

TEST_F(PictureDialogsTest, BrightnessSliderRendersAndAcceptOrCancelCloses) {
  QtPrompter qt;
  app::AnalysisSession s(*store, qt);
  app::CommandCatalogue catalogue;
  s.interferogram().OnInterferogramOpened(HalfBright(), "/data/m.png");
  s.presentation().SelectTab(app::kSimulationsTab);
  ASSERT_TRUE(catalogue.Run(app::cmd::BrightnessAndContrast, s));
  auto* dialog = static_cast<CBrightnessDialog*>(qt.BrightnessWindow());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), "Brightness and Contrast");
  QSlider* slider = dialog->slider();
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 100);
  EXPECT_EQ(slider->value(), 50);
  EXPECT_EQ(slider->tickInterval(), 25);

  // Dragged to 25 and let go: the picture view shows the loaded picture at half brightness.
  slider->setSliderDown(true);
  slider->setValue(25);
  EXPECT_EQ(s.interferogram().picture().width, 200);  // nothing rendered while the slider is held
  slider->setSliderDown(false);
  EXPECT_EQ(dialog->findChild<QLabel*>("brightnessEcho")->text(), "25");
  ASSERT_EQ(s.interferogram().picture().width, 100);
  EXPECT_EQ(s.interferogram().picture().at(90, 10), 0xFF646464u);
  EXPECT_EQ(s.interferogram().igram().LoadedImage().at(90, 10), 0xFFC8C8C8u);
  // Cancel closes and keeps the loaded picture.
  QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(qt.BrightnessWindow(), nullptr);
  EXPECT_EQ(s.interferogram().brightnessDialog(), nullptr);
  EXPECT_EQ(s.interferogram().igram().LoadedImage().at(90, 10), 0xFFC8C8C8u);

  // Opened again from 50; a key press moves and renders at once; Accept keeps it.
  ASSERT_TRUE(catalogue.Run(app::cmd::BrightnessAndContrast, s));
  dialog = static_cast<CBrightnessDialog*>(qt.BrightnessWindow());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->slider()->value(), 50);
  dialog->slider()->setFocus();
  QTest::keyClick(dialog->slider(), Qt::Key_End);  // 100: double, saturating
  EXPECT_EQ(s.interferogram().picture().at(90, 10), 0xFFFFFFFFu);
  const size_t entries = s.interferogram().igram().History().size();
  QTest::mouseClick(dialog->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(qt.BrightnessWindow(), nullptr);
  EXPECT_EQ(s.interferogram().igram().LoadedImage().at(10, 10), 0xFF505050u);
  ASSERT_EQ(s.interferogram().igram().History().size(), entries + 1);
  EXPECT_EQ(s.interferogram().igram().History().back().label,
            "/data/m.png Remove Brigntness modification");
}

// The picture commands from the menus, with the scripted port answering their questions.
using PictureMenuTest = MenuTest;

TEST_F(PictureMenuTest, PictureCommandsRunFromTheMenusWhenTheirRulesAllow) {
  app::AnalysisSession& s = *session;
  // Without a picture the picture commands wait; the brightness dialog also needs the
  // secondary picture.
  for (int id : {app::cmd::EnlargeEdge, app::cmd::ZoomFit, app::cmd::Threshold,
                 app::cmd::BrightnessAndContrast, app::cmd::SubtractBackground,
                 app::cmd::ContrastEnhance, app::cmd::Gaussian9x9})
    EXPECT_FALSE(MenuItem(id)->isEnabled()) << id;

  // "Average igrams" makes the background, which "Subtract backgound" then needs.
  prompter.openFileLists.push_back(
      {WritePicture(Path("a.png"), 100), WritePicture(Path("b.png"), 50)});
  QAction* average = MenuItem(app::cmd::AverageIgrams);
  ASSERT_TRUE(average->isEnabled());
  average->trigger();
  ASSERT_TRUE(s.interferogram().HasInterferogram());
  EXPECT_EQ(s.interferogram().igram().WorkingImage().at(3, 3), 0xFF4B4B4Bu);  // (100 + 50) / 2 = 75
  QAction* subtract = MenuItem(app::cmd::SubtractBackground);
  ASSERT_TRUE(subtract->isEnabled());
  subtract->trigger();
  EXPECT_EQ(s.interferogram().igram().WorkingImage().at(3, 3), 0xFF000000u);
  EXPECT_EQ(s.interferogram().igram().History().back().label.substr(
                s.interferogram().igram().History().back().label.size() - 12),
            "back removed");

  // The channel items are one choice.
  MenuItem(app::cmd::UseRed)->trigger();  // "Use red"
  EXPECT_EQ(s.interferogram().igram().CurrentChannel(), image::Channel::kRed);
  EXPECT_TRUE(MenuItem(app::cmd::UseRed)->isChecked());
  EXPECT_FALSE(MenuItem(app::cmd::UseAllColourChannels)->isChecked());

  // The magnifier and the filters need a picture, which is there now.
  QAction* magnifier = MenuItem(app::cmd::EnlargeEdge);
  ASSERT_TRUE(magnifier->isEnabled());
  magnifier->trigger();
  EXPECT_TRUE(s.interferogram().igram().MagnifierOn());
  EXPECT_TRUE(MenuItem(app::cmd::EnlargeEdge)->isChecked());
  QAction* blur = MenuItem(app::cmd::Blur);
  ASSERT_TRUE(blur->isEnabled());
  blur->trigger();
  EXPECT_TRUE(MenuItem(app::cmd::Blur)->isChecked());
  const double zoom = s.interferogram().igram().Zoom();
  for (QAction* a : frame->ActionsFor(app::cmd::ZoomIn))  // toolbar "zoom in"
    if (!qobject_cast<QMenu*>(a->parent())) a->trigger();
  EXPECT_NEAR(s.interferogram().igram().Zoom(), zoom * 1.5, 1e-9);

  // "Use image Obstruction Mask" asks for a picture and loads the mask from it.
  prompter.openFiles.push_back(WritePicture(Path("mask.png"), 0));
  QAction* mask = MenuItem(app::cmd::UseImageObstructionMask);
  ASSERT_TRUE(mask->isEnabled());
  mask->trigger();
  EXPECT_EQ(prompter.fileRequests.back().title, "Load obstruction image to be used in star test");
  EXPECT_TRUE(s.interferogram().igram().HasObstructionMask());
  EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
}  // namespace qm::ui
