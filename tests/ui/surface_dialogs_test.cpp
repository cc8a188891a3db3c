// The dialogs of the surface displays and the number and pattern inputs, driven through
// their widgets and, where the session opens them, through the Qt prompt port.
#include "ui/surface_dialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <array>

#include "app/analysis_session.h"
#include "ui/config_dialogs_fixture.h"
#include "ui/qt_prompter.h"

namespace qm::ui {
namespace {

// Drives each dialog through its real widgets and checks what reaches the model, the session and
// the settings store. For a modal dialog a test first queues its actions with Answer, in the order
// the windows will open, and then makes the session call, which returns once the dialog is closed.
// The queued action does the typing and clicking, and the assertions after the call read the
// session, or the store again through Reopen(). The lighting dialog is modeless and the smoothing
// dialog is shown directly, so those tests click in them without a queue.
class SurfaceDialogsTest : public ConfigDialogTest {
 protected:
  // Makes the action for one message box. The pointer is captured by value, so the string it
  // points to must still exist when the box opens; null means the text is not wanted.
  static std::function<void(QWidget*)> PressOk(QString* text = nullptr) {
    return [text](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      // A failed ASSERT inside an action leaves only that action, not the test, so the box would
      // stay unanswered.
      ASSERT_NE(box, nullptr) << "expected a message box";
      // The text is read before the click, because the click closes the box.
      if (text) *text = box->text();
      box->button(QMessageBox::Ok)->click();
    };
  }
};

TEST_F(SurfaceDialogsTest, HeightSaveAsDefaultWritesTheSettingsAndOkAppliesToTheSession) {
  QtPrompter prompter;
  app::AnalysisSession session(*store, prompter);

  // A bad field: "Save as Default" and "OK" show the message and keep the dialog open.
  QString saveMessage, okMessage;
  Answer([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Height");
    EXPECT_EQ(TextOf(w, "waveLimit"), "0.125000");
    EXPECT_EQ(TextOf(w, "surfaceScale"), "200");
    EXPECT_EQ(TextOf(w, "backWallScale"), "0.125000");
    Type(w, "surfaceScale", "-3");
    Click(w, "saveAsDefault");  // answered by the next two actions in turn
    Click(w, "ok");
    EXPECT_TRUE(w->isVisible());
    // Good values: saved, then applied.
    Type(w, "waveLimit", ".25");
    // The fraction tells the two destinations apart: the session keeps 350.7, while the integer
    // entry in the store becomes 350.
    Type(w, "surfaceScale", "350.7");
    Type(w, "backWallScale", "0.5");
    Click(w, "saveAsDefault");
    Click(w, "ok");
  });
  // These two run nested inside the first action, while its clicks on "Save as Default" and "OK"
  // are still waiting for their message boxes. The first box belongs to the save, the second to
  // "OK".
  Answer(PressOk(&saveMessage));
  Answer(PressOk(&okMessage));
  session.surface().EditHeight();
  EXPECT_EQ(saveMessage, "\"Surface scale\" must be a positive number.");
  EXPECT_EQ(okMessage, saveMessage);
  EXPECT_DOUBLE_EQ(session.options().height().waveLimit, 0.25);
  EXPECT_DOUBLE_EQ(session.options().height().surfaceScale, 350.7);
  EXPECT_DOUBLE_EQ(session.options().height().backWallScale, 0.5);

  std::unique_ptr<app::SettingsStore> saved = Reopen();
  // The wave limit is stored as text with six decimals, so the typed .25 reads back as 0.250000.
  EXPECT_EQ(saved->GetText("Scale", "wave_limit", ""), "0.250000");
  EXPECT_EQ(saved->GetInt("Scale", "Scale", 0), 350);  // truncated to an integer
  EXPECT_EQ(saved->GetText("BackWall", "scale", ""), "0.500000");

  // "OK" alone applies without writing; "Cancel" applies nothing.
  Answer([this](QWidget* w) {
    Type(w, "waveLimit", "0.5");
    Click(w, "ok");
  });
  session.surface().EditHeight();
  EXPECT_DOUBLE_EQ(session.options().height().waveLimit, 0.5);
  // The store still has the 0.25 saved by the first dialog, although the session is now at 0.5.
  EXPECT_EQ(Reopen()->GetText("Scale", "wave_limit", ""), "0.250000");
  Answer([this](QWidget* w) {
    Type(w, "waveLimit", "0.75");
    Click(w, "cancel");
  });
  session.surface().EditHeight();
  EXPECT_DOUBLE_EQ(session.options().height().waveLimit, 0.5);
}

TEST_F(SurfaceDialogsTest, GraphPropertiesIsModelessAndItsPresetsMoveTheSliders) {
  QtPrompter prompter;
  app::AnalysisSession session(*store, prompter);
  // Closing the dialog reaches the session only through this handler, which holds a reference to
  // the session.
  prompter.SetLightingClosedHandler([&session] { session.surface().CloseLightingDialog(); });

  session.surface().ShowLightingDialog();  // returns at once
  QDialog* dialog = prompter.lightingDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), "Graph Properties");
  // Builds the object name from the id, for example slider1012. The temporary byte array lives
  // until the whole expression ends, so the pointer stays valid during the lookup.
  auto slider = [&](int id) {
    return Find<QSlider>(dialog, QStringLiteral("slider%1").arg(id).toLatin1().constData());
  };
  auto number = [&](int id) {
    return Find<QLabel>(dialog, QStringLiteral("number%1").arg(id).toLatin1().constData())->text();
  };
  // The order matters: position i pairs with defaults[i] and with the stored key "p" plus i + 1.
  // Slider 1010 is at index 4 and is stored as p5; slider 1015 is at index 9 and is stored as p10.
  const std::array<int, 11> sliderIds = {1012, 1013, 1014, 1009, 1010, 1011,
                                         1016, 1017, 1018, 1015, 1019};
  const std::array<int, 11> defaults = {60, 100, 50, 15, 70, 100, 100, 100, 100, 100, 0};
  for (size_t i = 0; i < sliderIds.size(); ++i) {
    EXPECT_EQ(slider(sliderIds[i])->value(), defaults[i]) << sliderIds[i];
    EXPECT_EQ(slider(sliderIds[i])->maximum(), 100);
  }
  EXPECT_EQ(number(1023), "60");

  // The keyboard moves a slider by its line and page steps; the view takes the value at
  // once and all eleven are written.
  QSlider* diffuse = slider(1010);
  diffuse->setFocus();
  // Page Down takes 20 off the default 70, and the arrow key then adds 1, giving 51.
  QTest::keyClick(diffuse, Qt::Key_PageDown);
  EXPECT_EQ(diffuse->value(), 50);
  QTest::keyClick(diffuse, Qt::Key_Right);
  EXPECT_EQ(diffuse->value(), 51);
  EXPECT_EQ(number(1021), "51");
  EXPECT_EQ(session.surface().light()[display::kLightDiffuse], 51);
  EXPECT_EQ(Reopen()->GetInt("Light", "p5", 0), 51);
  // Light X has not been moved, so reading 60 instead of the fallback 0 shows that untouched
  // values are written too.
  EXPECT_EQ(Reopen()->GetInt("Light", "p1", 0), 60);

  // "Metal" moves light Z and the three material sliders, remembering the old Z.
  QSlider* lightX = slider(1012);
  // Moves light X away from its default of 60, so that the preset's reset of the slider can be
  // seen below.
  QTest::keyClick(lightX, Qt::Key_End);
  EXPECT_EQ(session.surface().light()[display::kLightX], 100);
  Click(dialog, "preset1499");
  EXPECT_EQ(slider(1014)->value(), 100);
  EXPECT_EQ(slider(1017)->value(), 40);
  EXPECT_EQ(slider(1018)->value(), 90);
  EXPECT_EQ(slider(1015)->value(), 9);
  EXPECT_EQ(number(1029), "9");
  EXPECT_EQ(session.surface().light()[display::kLightZ], 100);
  EXPECT_EQ(Reopen()->GetInt("Light", "p10", 0), 9);
  // ... and resets the dialog's own light X to 60 without applying it.
  EXPECT_EQ(lightX->value(), 60);
  EXPECT_EQ(number(1023), "60");
  // Dialog and view now differ on light X, 60 against 100; the reopened dialog below shows which
  // one counts.
  EXPECT_EQ(session.surface().light()[display::kLightX], 100);

  // "High Glaze" brings the remembered Z back.
  Click(dialog, "preset1501");
  EXPECT_EQ(slider(1014)->value(), 50);
  EXPECT_EQ(slider(1018)->value(), 100);
  EXPECT_EQ(slider(1015)->value(), 100);
  // "Plastic"'s shininess stays within the slider.
  Click(dialog, "preset1497");
  EXPECT_EQ(slider(1017)->value(), 35);
  EXPECT_EQ(slider(1015)->value(), 100);

  // A second "3D Light Properties" brings the same dialog to the front.
  session.surface().ShowLightingDialog();
  EXPECT_EQ(prompter.lightingDialog(), dialog);

  // Closing it lets the session drop its model; the next one starts from the view.
  Click(dialog, "ok");
  EXPECT_EQ(prompter.lightingDialog(), nullptr);
  session.surface().ShowLightingDialog();
  QDialog* again = prompter.lightingDialog();
  ASSERT_NE(again, nullptr);
  // Plastic's 35 was applied to the view, so it survives the closing.
  EXPECT_EQ(Find<QSlider>(again, "slider1017")->value(), 35);
  EXPECT_EQ(Find<QSlider>(again, "slider1012")->value(), 100);  // the view's light X
  // Closed while the session still exists: the session is declared after the prompter and so is
  // destroyed before it, and the handler refers to the session.
  again->close();
}

TEST_F(SurfaceDialogsTest, GraphPropertiesForANewModelReplacesTheOpenOneQuietly) {
  QtPrompter prompter;
  int closed = 0;
  prompter.SetLightingClosedHandler([&closed] { ++closed; });
  display::SurfaceSettingsOver<app::SettingsStore> settings(*store);
  display::LightParams params = display::kDefaultLightParams;
  display::LightingDialogModel first(params, settings), second(params, settings);

  prompter.RunLightingDialog(first);
  // A QPointer turns null when its dialog is deleted, so the checks below hold whether the old
  // dialog is destroyed or merely hidden.
  QPointer<QDialog> old = prompter.lightingDialog();
  ASSERT_FALSE(old.isNull());
  prompter.RunLightingDialog(second);
  // If the old dialog is already deleted, this compares with null and so still proves that a new
  // one is open.
  EXPECT_NE(prompter.lightingDialog(), old.data());
  EXPECT_TRUE(old.isNull() || !old->isVisible());
  EXPECT_EQ(closed, 0) << "the owner of the new model is not told of the old dialog";
  prompter.lightingDialog()->close();
  // Only this closing is counted; the replacement above added nothing.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(prompter.lightingDialog(), nullptr);
}

TEST_F(SurfaceDialogsTest, ZernikeSmoothingOfferSixOrdersStartingAtTen) {
  wavefront::ZernikeSmoothingDialogModel model;
  CZernikeSmoothingDialog dialog(model);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "FFT Zernike Smoothing ");
  EXPECT_TRUE(Find<QRadioButton>(&dialog, "order10")->isChecked());
  QStringList captions;
  // Labels without text are skipped, so only real captions are compared.
  for (QLabel* l : dialog.findChildren<QLabel*>())
    if (!l->text().isEmpty()) captions << l->text();
  EXPECT_TRUE(captions.contains("Fastest less detailed"));
  EXPECT_TRUE(captions.contains("Slowest most detailed"));
  Click(&dialog, "order30");
  // The model follows the click itself, before "OK" is pressed.
  EXPECT_EQ(model.SelectedOrder(), 30);
  EXPECT_FALSE(Find<QRadioButton>(&dialog, "order10")->isChecked());
  Click(&dialog, "order6");
  EXPECT_EQ(model.SelectedOrder(), 6);
  Click(&dialog, "ok");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SurfaceDialogsTest, CalibrationPatternDialogIsPresetAndRefusesABadHeight) {
  QtPrompter prompter;
  app::AnalysisSession session(*store, prompter);

  Answer([this](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "PV error height");
    EXPECT_EQ(TextOf(w, "pvWaves"), "0.25");
    EXPECT_TRUE(Find<QRadioButton>(w, "star")->isChecked());
    Type(w, "pvWaves", "abc");
    Click(w, "ok");
    EXPECT_TRUE(w->isVisible()) << "a height that is not a number is refused";
    Type(w, "pvWaves", "0.5");
    Click(w, "circles");
    Click(w, "ok");
  });
  session.fourier().CalibrationIgrams();
  EXPECT_DOUBLE_EQ(session.fourier().calibrationPattern().pvWaves, 0.5);
  EXPECT_EQ(session.fourier().calibrationPattern().kind, fringes::CalibrationPatternKind::kCircles);
  // Accepting the pattern also switches the display to the calibration interferogram.
  EXPECT_EQ(session.presentation().mode(), app::DisplayMode::CalibrationInterferogram);

  // The next opening shows the stored pattern; "Cancel" keeps it.
  Answer([this](QWidget* w) {
    EXPECT_EQ(TextOf(w, "pvWaves"), "0.5");
    EXPECT_TRUE(Find<QRadioButton>(w, "circles")->isChecked());
    // Both the height and the kind are changed, so the checks after "Cancel" cover each of them.
    Type(w, "pvWaves", "2");
    Click(w, "star");
    Click(w, "cancel");
  });
  session.fourier().CalibrationIgrams();
  EXPECT_DOUBLE_EQ(session.fourier().calibrationPattern().pvWaves, 0.5);
  EXPECT_EQ(session.fourier().calibrationPattern().kind, fringes::CalibrationPatternKind::kCircles);
}

TEST_F(SurfaceDialogsTest, ResizeValueIsTypedIntoTheNumberDialogWithinItsRange) {
  QtPrompter prompter;
  app::AnalysisSession session(*store, prompter);
  Answer([](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Change Resize Value");
    EXPECT_EQ(dialog->labelText(),
              "Set the size the Mirror image in the interferogram  will be resized  to. ");
    auto* spin = dialog->findChild<QSpinBox*>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 640);
    EXPECT_EQ(spin->minimum(), app::SessionOptions::kMinResizeValue);
    EXPECT_EQ(spin->maximum(), app::SessionOptions::kMaxResizeValue);
    // With 640 selected, the typed digits replace it instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, "512");
    dialog->accept();
  });
  session.EditResizeValue();
  EXPECT_EQ(session.options().resizeValue(), 512);
  EXPECT_EQ(session.options().ResizeButtonText(), "Center and Resize image to 512X512");
  // The new size is in the store straight after the dialog is accepted, with no separate save
  // step.
  EXPECT_EQ(Reopen()->GetInt("Resize", "Resize", 0), 512);
}

}  // namespace
}  // namespace qm::ui
