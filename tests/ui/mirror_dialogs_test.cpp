// The dialogs of the mirror and test set-up, driven through their widgets: typing into the
// fields, clicking check boxes and buttons, and reading back the model, the session and the
// settings.
#include "ui/mirror_dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <cmath>

#include "app/analysis_session.h"
#include "base/text_format.h"
#include "ui/config_dialogs_fixture.h"
#include "ui/qt_prompter.h"

namespace qm::ui {
namespace {

using Mirror = optics::MirrorInfoDialogModel;

double Number(const QString& text) {
  double v = std::nan("");
  ScanDouble(text.toStdString(), v);
  return v;
}

class MirrorDialogsTest : public ConfigDialogTest {};

TEST_F(MirrorDialogsTest, MirrorInfoLinkedEditsAndUnitsToggleThroughTheWidgets) {
  Mirror model(optics::MirrorConfig{});  // 200 mm, ROC 2000 mm, f/5
  CMirrorInfoDialog dialog(model);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Mirror Info");
  EXPECT_EQ(TextOf(&dialog, "roc"), "2000.000");
  EXPECT_EQ(TextOf(&dialog, "fNumber"), " 5.000");

  // ROC rewrites the F number, the F number rewrites the ROC, and neither echoes back.
  Type(&dialog, "roc", "2400");
  EXPECT_EQ(TextOf(&dialog, "fNumber"), " 6.000");
  EXPECT_EQ(TextOf(&dialog, "roc"), "2400");
  EXPECT_DOUBLE_EQ(model.working().roc, 2400);
  Type(&dialog, "fNumber", "4");
  EXPECT_EQ(TextOf(&dialog, "roc"), "1600.000");
  EXPECT_EQ(TextOf(&dialog, "fNumber"), "4");
  EXPECT_DOUBLE_EQ(model.working().roc, 1600);
  EXPECT_DOUBLE_EQ(model.working().fNumber, 4);

  // A zero diameter has no F number; a new diameter gives it back.
  Type(&dialog, "diameter", "0");
  EXPECT_EQ(TextOf(&dialog, "fNumber"), "---");
  EXPECT_EQ(model.working().fNumber, 0);
  Type(&dialog, "diameter", "250");
  EXPECT_EQ(TextOf(&dialog, "fNumber"), " 3.200");
  // Text that is not a number leaves the value as it was.
  Type(&dialog, "conic", "abc");
  EXPECT_DOUBLE_EQ(model.working().conic, -1);

  // "Units in mm" off converts the three lengths to inches, on converts them back.
  auto* units = Find<QCheckBox>(&dialog, "unitsMm");
  ASSERT_TRUE(units->isChecked());
  Click(&dialog, "unitsMm");
  EXPECT_FALSE(units->isChecked());
  EXPECT_FALSE(model.unitsMm());
  EXPECT_NEAR(Number(TextOf(&dialog, "diameter")), 250 / 25.4, 1e-9);
  EXPECT_EQ(TextOf(&dialog, "roc"), "62.992");  // the ROC field always shows "%6.3lf"
  EXPECT_NEAR(model.working().roc, 1600 / 25.4, 1e-9);
  EXPECT_EQ(TextOf(&dialog, "fNumber"), " 3.200");
  Click(&dialog, "unitsMm");
  EXPECT_TRUE(model.unitsMm());
  EXPECT_EQ(TextOf(&dialog, "diameter"), "250");
  EXPECT_EQ(TextOf(&dialog, "roc"), "1600.000");

  // Double pass and light-and-dark tracing each halve the spacing.
  EXPECT_EQ(TextOf(&dialog, "spacing"), "1");
  Click(&dialog, "doublePass");
  EXPECT_EQ(TextOf(&dialog, "spacing"), "0.5");
  Click(&dialog, "lightAndDark");
  EXPECT_EQ(TextOf(&dialog, "spacing"), "0.25");
  EXPECT_FALSE(Find<QRadioButton>(&dialog, "oneColour")->isChecked());
  Click(&dialog, "oneColour");
  EXPECT_EQ(TextOf(&dialog, "spacing"), "0.5");
  EXPECT_EQ(model.working().traceMode, 0);

  // The null beside "Artificial Null" follows the lengths: K S for D 250, R 1600, 650 nm.
  const double s = std::pow(250.0, 4) * 1e6 / (384 * std::pow(1600.0, 3) * 650);
  EXPECT_NEAR(Number(TextOf(&dialog, "nullValue")), -s, 1e-3 * s);
  EXPECT_TRUE(Find<QLineEdit>(&dialog, "nullValue")->isReadOnly());

  // Accepted in inches, the configuration comes out in millimetres.
  Click(&dialog, "unitsMm");
  Click(&dialog, "ok");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const optics::MirrorConfig accepted = model.Accept();
  EXPECT_TRUE(accepted.unitsMm);
  EXPECT_NEAR(accepted.diameter, 250, 1e-9);
  EXPECT_NEAR(accepted.roc, 1600, 1e-9);
  EXPECT_TRUE(accepted.doublePass);
}

TEST_F(MirrorDialogsTest, MirrorInfoOkStoresTheSettingsInMillimetresAndCancelChangesNothing) {
  QtPrompter prompter;
  app::AnalysisSession session(*store, prompter);
  const optics::MirrorConfig before = session.mirror();

  // Cancel after typing: nothing changes and nothing is stored.
  Answer([this](QWidget* w) {
    Type(w, "diameter", "300");
    Click(w, "cancel");
  });
  session.EditMirrorInfo();
  EXPECT_DOUBLE_EQ(session.mirror().diameter, before.diameter);
  EXPECT_EQ(store->GetText("mirror_parms", "data", ""), "");

  // OK in inches with a name holding blanks: stored in millimetres, read back at start.
  Answer([this](QWidget* w) {
    Click(w, "unitsMm");
    Type(w, "diameter", "10");
    Type(w, "roc", "80");
    Type(w, "name", "my 10 inch");
    Type(w, "wavelength", "632.8");
    Click(w, "ok");
  });
  session.EditMirrorInfo();
  EXPECT_TRUE(session.mirror().unitsMm);
  EXPECT_NEAR(session.mirror().diameter, 254, 1e-9);
  EXPECT_NEAR(session.mirror().roc, 2032, 1e-9);
  EXPECT_NEAR(session.mirror().LambdaScale(), 632.8 / 550, 1e-12);
  store.reset();
  store = Reopen();
  app::AnalysisSession restarted(*store, prompter);
  EXPECT_EQ(restarted.mirror().name, "my 10 inch");
  EXPECT_NEAR(restarted.mirror().diameter, 254, 1e-6);
  EXPECT_NEAR(restarted.mirror().roc, 2032, 1e-6);
}

// Answers a file chooser opened over the dialog with `path`, typed as a user does.
std::function<void(QWidget*)> ChooseFile(const std::string& path) {
  return [path](QWidget* w) {
    auto* chooser = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(chooser, nullptr) << "expected a file chooser";
    const QFileInfo info(QString::fromStdString(path));
    chooser->setDirectory(info.absolutePath());
    auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(info.fileName());
    static_cast<QDialog*>(chooser)->accept();
  };
}

TEST_F(MirrorDialogsTest, MirrorInfoSaveAndReadGoThroughChoosersOverTheDialog) {
  QtPrompter prompter;
  app::AnalysisSession session(*store, prompter);
  const std::string file = Path("mirror.ini");
  QString afterRead;
  Answer([&](QWidget* w) {
    Type(w, "diameter", "300");
    Type(w, "name", "saved");
    Click(w, "save");  // answered by the next action
    Type(w, "diameter", "100");
    Type(w, "name", "other");
    Click(w, "read");  // and this by the one after
    afterRead = TextOf(w, "diameter");
    EXPECT_EQ(TextOf(w, "name"), "saved");
    Click(w, "cancel");
  });
  Answer(ChooseFile(file));
  Answer(ChooseFile(file));
  session.EditMirrorInfo();
  EXPECT_EQ(afterRead, "300");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_DOUBLE_EQ(session.mirror().diameter, 200) << "cancelled after reading";
}

TEST_F(MirrorDialogsTest, BathCalculatorRecomputesOnEveryEditAndOkGivesTheSetting) {
  optics::BathAstigSetting stored;
  stored.beamSeparation = 6;
  optics::BathAstigDialogModel model(2000, 200, 650, stored);
  CBathAstigDialog dialog(model);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Bath astig calculator");
  EXPECT_EQ(Find<QLabel>(&dialog, "wavelength")->text(), "Waves at 650.00");
  EXPECT_FALSE(Find<QCheckBox>(&dialog, "remove")->isChecked());

  auto expectResults = [&](double d, double s, double r) {
    const double a = optics::BathAstigmatismMm(d, s, r);
    EXPECT_EQ(TextOf(&dialog, "nm").toStdString(), CFormat("%6.6lf", a * 1e6));
    EXPECT_EQ(TextOf(&dialog, "z4").toStdString(), CFormat("%10.7lf", a * 1e6 / 650));
    EXPECT_EQ(TextOf(&dialog, "waves"), TextOf(&dialog, "z4"));
  };
  expectResults(200, 6, 2000);
  Type(&dialog, "beam", "10");
  expectResults(200, 10, 2000);
  Type(&dialog, "diameter", "250");
  expectResults(250, 10, 2000);
  Type(&dialog, "roc", "x");  // not a number: the ROC stays
  expectResults(250, 10, 2000);

  Click(&dialog, "remove");
  Click(&dialog, "ok");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const optics::BathAstigSetting s = model.Accept();
  EXPECT_DOUBLE_EQ(s.beamSeparation, 10);
  EXPECT_TRUE(s.removeFromAnalysis);
  EXPECT_NEAR(s.astigWaves, optics::BathAstigmatismMm(250, 10, 2000) * 1e6 / 650, 1e-12);
}

TEST_F(MirrorDialogsTest, NullVariationComputesOnOpeningAndOnComputeInEitherUnit) {
  optics::NullVariationDialogModel model(2000, 200, 650);
  CNullVariationDialog dialog(model);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Null Variation");
  EXPECT_EQ(TextOf(&dialog, "rocTolerance"), "0.5");
  EXPECT_EQ(TextOf(&dialog, "diameterTolerance"), "0.5");
  EXPECT_TRUE(Find<QRadioButton>(&dialog, "mm")->isChecked());
  auto pv = [](double dD, double dR) {
    return FormatGeneral(optics::NullUncertaintyPv(200, 2000, dD, dR, 650), 3);
  };
  EXPECT_EQ(TextOf(&dialog, "result").toStdString(), pv(0.5, 0.5));

  // A tolerance counts from the next "Compute".
  Type(&dialog, "rocTolerance", "2");
  EXPECT_EQ(TextOf(&dialog, "result").toStdString(), pv(0.5, 0.5));
  Click(&dialog, "compute");
  EXPECT_EQ(TextOf(&dialog, "result").toStdString(), pv(0.5, 2));

  // In inches the four lengths are converted and the result is the same.
  Click(&dialog, "inch");
  EXPECT_NEAR(Number(TextOf(&dialog, "roc")), 2000 / 25.4, 1e-9);
  EXPECT_NEAR(Number(TextOf(&dialog, "rocTolerance")), 2 / 25.4, 1e-9);
  Click(&dialog, "compute");
  EXPECT_EQ(TextOf(&dialog, "result").toStdString(), pv(0.5, 2));
  Click(&dialog, "mm");
  EXPECT_NEAR(Number(TextOf(&dialog, "diameter")), 200, 1e-9);
  EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("cancel")), nullptr) << "only OK";
}

TEST_F(MirrorDialogsTest, DifferentMirrorDataReplaceTakesTheFileValuesKeepAndEscapeDoNot) {
  QtPrompter prompter;
  app::AnalysisSession session(*store, prompter);
  const optics::MirrorFileData file{632.8, 150, 1200, -0.9, 1};
  const double diameter = session.mirror().diameter;

  QString shownTitle, shownText;
  Answer([&](QWidget* w) {
    shownTitle = Find<QLabel>(w, "fileTitle")->text();
    shownText = Find<QLabel>(w, "text")->text();
    EXPECT_EQ(w->windowTitle(), "Warning Different Mirror Data");
    Click(w, "keep");
  });
  session.ReconcileMirrorData("a.frn", file);
  EXPECT_EQ(shownTitle, "a.frn");
  EXPECT_EQ(shownText,
            "Warning: The mirror data in this fringe file is different than the current "
            "value.\nDo you want to Keep or Replace the old data?");
  EXPECT_DOUBLE_EQ(session.mirror().diameter, diameter);

  Answer([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  session.ReconcileMirrorData("a.frn", file);
  EXPECT_DOUBLE_EQ(session.mirror().diameter, diameter);

  Answer([this](QWidget* w) { Click(w, "replace"); });
  session.ReconcileMirrorData("a.frn", file);
  EXPECT_DOUBLE_EQ(session.mirror().diameter, 150);
  EXPECT_DOUBLE_EQ(session.mirror().roc, 1200);
  EXPECT_DOUBLE_EQ(session.mirror().conic, -0.9);
  EXPECT_NEAR(session.mirror().LambdaScale(), 632.8 / 550, 1e-12);
}

}  // namespace
}  // namespace qm::ui
