// The Zernike dialogs driven as a user drives them: the terms dialog's check boxes, value
// cells and buttons, "Rotate" and "Input wavelength", and the Zernike file commands of the
// File menu.
#include "ui/zernike_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <fstream>
#include <sstream>

#include "app/session_fixture.h"
#include "optics/zernike_terms_dialog_model.h"
#include "ui/dialog_test_support.h"
#include "ui/main_frame.h"
#include "ui/qt_prompter.h"
#include "ui/session_window_fixtures.h"

namespace qm::ui {
namespace {

using optics::ZernikeTermsDialogModel;
using testing_support::ClickBox;
using testing_support::ModalAnswers;
using testing_support::Type;

// A terms dialog over its own flags and coefficients, counting the apply-terms posts.
struct TermsFixture {
  explicit TermsFixture(ZernikeTermsDialogModel::Kind kind)
      : model(kind, &flags, &live, [this] { ++posts; }) {}
  std::array<bool, optics::kZernikeTermCount> flags{};
  optics::ZernikeCoefficients live{};
  int posts = 0;
  ZernikeTermsDialogModel model;
};

QPushButton* Button(QWidget* dialog, const char* name) {
  auto* b = dialog->findChild<QPushButton*>(name);
  EXPECT_NE(b, nullptr) << name;
  return b;
}

class ZernikeDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::EnsureApplication(); }
};

TEST_F(ZernikeDialogsTest, TermsCheckBoxesAndValueCellsPostTheApplyTerms) {
  TermsFixture f(ZernikeTermsDialogModel::Kind::kSurfaceTerms);
  f.live[8] = 0.123456;
  CZernikeTermsDialog dialog(f.model);
  dialog.Open();
  EXPECT_EQ(dialog.windowTitle(), "Zernike Terms");
  EXPECT_EQ(dialog.pos(), QPoint(400, 0));
  QTableWidget* table = dialog.table();
  ASSERT_EQ(table->rowCount(), 42);
  ASSERT_EQ(table->columnCount(), 2);
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "TERM");
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Value");
  EXPECT_EQ(table->item(8, 1)->text(), " 0.123");
  EXPECT_FALSE(Button(&dialog, "applyButton")->isVisible());

  // Space on a term's line ticks its box, as a click on the box does.
  table->setFocus();
  table->setCurrentCell(4, CZernikeTermsDialog::kTermColumn);
  QTest::keyClick(table, Qt::Key_Space);
  EXPECT_TRUE(f.flags[4]);
  EXPECT_EQ(table->item(4, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(f.posts, 1);
  // A click on the box itself.
  const QRect cell = table->visualItemRect(table->item(6, 0));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    QPoint(cell.left() + 10, cell.center().y()));
  EXPECT_TRUE(f.flags[6]);
  EXPECT_EQ(f.posts, 2);

  // A click on a value cell opens an empty editor; the typed number becomes the live
  // coefficient when the edit ends.
  const QRect value = table->visualItemRect(table->item(8, 1));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, value.center());
  auto* editor = table->findChild<QLineEdit*>("valueEditor");
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->text().isEmpty());
  QTest::keyClicks(editor, "0.25");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits the edit once the key is handled
  EXPECT_EQ(f.live[8], 0.25);
  EXPECT_EQ(table->item(8, 1)->text(), " 0.250");
  EXPECT_EQ(f.posts, 3);
  // Text that is not a number keeps the value; the notification is posted all the same.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, value.center());
  editor = table->findChild<QLineEdit*>("valueEditor");
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "abc");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.live[8], 0.25);
  EXPECT_EQ(f.posts, 4);

  // Each button changes the model, shows it in the rows and posts.
  QTest::mouseClick(Button(&dialog, "sphericalOnlyButton"), Qt::LeftButton);
  EXPECT_FALSE(f.flags[4]);
  EXPECT_TRUE(f.flags[8] && f.flags[15] && f.flags[41]);
  EXPECT_EQ(table->item(4, 0)->checkState(), Qt::Unchecked);
  QTest::mouseClick(Button(&dialog, "allToOneButton"), Qt::LeftButton);
  EXPECT_EQ(table->item(0, 1)->text(), " 1.000");
  QTest::mouseClick(Button(&dialog, "clearAllButton"), Qt::LeftButton);
  EXPECT_EQ(f.live[0], 0);
  EXPECT_EQ(f.posts, 7);
  QTest::mouseClick(Button(&dialog, "okButton"), Qt::LeftButton);
  EXPECT_EQ(f.posts, 8);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ZernikeDialogsTest, TermNullsInstanceHasNoValuesAndAnApplyButton) {
  TermsFixture f(ZernikeTermsDialogModel::Kind::kTermNulls);
  CZernikeTermsDialog dialog(f.model);
  dialog.Open();
  EXPECT_EQ(dialog.windowTitle(), "Enabled Zernike term Nulls");
  EXPECT_EQ(dialog.table()->columnCount(), 1);
  QPushButton* apply = Button(&dialog, "applyButton");
  ASSERT_TRUE(apply->isVisible());
  ASSERT_TRUE(apply->isEnabled());
  QTest::mouseClick(apply, Qt::LeftButton);
  EXPECT_EQ(f.posts, 1);
  // "Enable All" after "Disable All" leaves the first eight terms off.
  QTest::mouseClick(Button(&dialog, "disableAllButton"), Qt::LeftButton);
  QTest::mouseClick(Button(&dialog, "enableAllButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.table()->item(7, 0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(dialog.table()->item(8, 0)->checkState(), Qt::Checked);
}

// The dialogs through the session and the Qt prompt port.
using ZernikeSessionDialogsTest = QtSessionTest;

TEST_F(ZernikeSessionDialogsTest, TermsDialogIsMadeOnceAndFollowsTheSession) {
  ASSERT_TRUE(catalogue.Run(app::cmd::ViewTerms, *s));  // "vew terms"
  QWidget* surface = qt.TermsDialogFor(s->zernikes().surfaceTermsDialog());
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->isVisible());
  surface->hide();
  ASSERT_TRUE(catalogue.Run(app::cmd::ViewTerms, *s));
  EXPECT_EQ(qt.TermsDialogFor(s->zernikes().surfaceTermsDialog()), surface);
  EXPECT_TRUE(surface->isVisible());
  ASSERT_TRUE(catalogue.Run(app::cmd::WavefrontZernikes, *s));  // "WaveFront Zernikes"
  QWidget* nulls = qt.TermsDialogFor(s->zernikes().nullTermsDialog());
  ASSERT_NE(nulls, nullptr);
  EXPECT_NE(nulls, surface);

  // Ticking a box posts the apply-terms notification: the session keeps the live terms as
  // a set. Terms changed elsewhere show after a refresh.
  auto* table = static_cast<CZernikeTermsDialog*>(surface)->table();
  s->ClearAll();
  table->item(9, 0)->setCheckState(Qt::Unchecked);
  s->ProcessNotifications();
  ASSERT_EQ(s->zernikes().sets().Size(), 1u);
  EXPECT_EQ(s->zernikes().sets().Current()->name, "Default");
  EXPECT_FALSE(s->zernikes().surfaceTermEnabled()[9]);
  EditLive(*s, [](optics::ZernikeCoefficients& live) { live[3] = 2; });
  qt.RefreshTermsDialogs();
  EXPECT_EQ(table->item(3, 1)->text(), " 2.000");
}

TEST_F(ZernikeSessionDialogsTest, RotateMinusIsAClockwiseTurn) {
  EditLive(*s, [](optics::ZernikeCoefficients& live) {
    live.fill(0);
    live[1] = 1;  // X tilt
  });
  QString note;
  answers.Then([&](QWidget* w) {
    ASSERT_EQ(w->windowTitle(), "Rotate");
    note = w->findChild<QLabel*>("angleNote")->text();
    EXPECT_TRUE(w->findChild<QRadioButton*>("rotateRadio")->isChecked());
    Type(w->findChild<QLineEdit*>("angleEdit"), "-90");
    ClickBox(w, QDialogButtonBox::Ok);
  });
  ASSERT_TRUE(catalogue.Run(app::cmd::RotateZernike, *s));  // "Rotate Zernike"
  EXPECT_TRUE(answers.Done());
  EXPECT_EQ(note, "minus is CW rotation");
  EXPECT_NEAR(s->zernikes().live()[1], 0, 1e-6);
  EXPECT_NEAR(s->zernikes().live()[2], -1, 1e-6);
  EXPECT_EQ(s->zernikes().sets().Current()->name, "rotate");

  // A flip needs no angle (its field is disabled); text that is not a number is refused
  // and the dialog stays open until cancelled.
  QString refusal;
  answers.Then([&](QWidget* w) {
    auto* angle = w->findChild<QLineEdit*>("angleEdit");
    QTest::mouseClick(w->findChild<QRadioButton*>("flipVerticalRadio"), Qt::LeftButton);
    EXPECT_FALSE(angle->isEnabled());
    ClickBox(w, QDialogButtonBox::Ok);
  });
  answers.Then([&](QWidget* w) {
    QTest::mouseClick(w->findChild<QRadioButton*>("rotateRadio"), Qt::LeftButton);
    Type(w->findChild<QLineEdit*>("angleEdit"), "ten");
    answers.Then(ModalAnswers::PressOk(&refusal));
    ClickBox(w, QDialogButtonBox::Ok);
    EXPECT_TRUE(w->isVisible());
    ClickBox(w, QDialogButtonBox::Cancel);
  });
  ASSERT_TRUE(catalogue.Run(app::cmd::RotateZernike, *s));
  EXPECT_NEAR(s->zernikes().live()[2], 1, 1e-6);  // flipped vertically
  ASSERT_TRUE(catalogue.Run(app::cmd::RotateZernike, *s));
  EXPECT_TRUE(answers.Done());
  EXPECT_EQ(refusal, "Please enter a number.");
  EXPECT_NEAR(s->zernikes().live()[2], 1, 1e-6);
}

TEST_F(ZernikeSessionDialogsTest, WavelengthDialogRescalesAndMayChangeTheConfiguration) {
  optics::MirrorConfig mirror = s->mirror();
  mirror.wavelengthNm = 550;
  s->SetMirror(mirror);
  EditLive(*s, [](optics::ZernikeCoefficients& live) {
    live.fill(0);
    live[8] = 1;
  });
  answers.Then([&](QWidget* w) {
    ASSERT_EQ(w->windowTitle(), "Input wavelength");
    auto* field = w->findChild<QLineEdit*>("wavelengthEdit");
    EXPECT_EQ(field->text(), "550");
    auto* also = w->findChild<QCheckBox*>("alsoChangeConfigBox");
    EXPECT_EQ(also->text(), "Also change  Mirror Coniguration Wavelength");
    EXPECT_FALSE(also->isChecked());
    Type(field, "1100");
    QTest::mouseClick(also, Qt::LeftButton);
    ClickBox(w, QDialogButtonBox::Ok);
  });
  ASSERT_TRUE(catalogue.Run(app::cmd::NormalizeZernikes, *s));  // "Normalize Zernikes"
  EXPECT_TRUE(answers.Done());
  EXPECT_NEAR(s->zernikes().live()[8], 0.5, 1e-12);
  EXPECT_EQ(s->mirror().wavelengthNm, 1100);
}

TEST_F(ZernikeSessionDialogsTest, SubtractPicksTheSetFromADropDown) {
  for (const char* name : {"A", "B", "C"}) {
    optics::ZernikeSet set;
    set.name = name;
    set.coefficients[8] = name[0] - 'A' + 1;  // 1, 2, 3
    s->zernikes().AddZernikeSet(set);
  }
  QStringList offered;
  answers.Then([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Pick a Zernike Set to Subtract from the current set");
    auto* combo = w->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->count(); ++i)
      offered << combo->itemText(i);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);  // "B"
    ClickBox(w, QDialogButtonBox::Ok);
  });
  ASSERT_TRUE(catalogue.Run(app::cmd::SubtractSet, *s));  // "Subtract"
  EXPECT_TRUE(answers.Done());
  EXPECT_EQ(offered, (QStringList{"A", "B", "C"}));
  EXPECT_EQ(s->zernikes().sets().Current()->name, "C-B");
  EXPECT_EQ(s->zernikes().sets().Current()->coefficients[8], 1);
}

// The Zernike file commands run from the File menu with the scripted port.
class ZernikeFileMenuTest : public MenuTest {
 protected:
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(ZernikeFileMenuTest, SaveReadAndStatisticsRunFromTheFileMenu) {
  app::AnalysisSession& s = *session;
  EditLive(s, [](optics::ZernikeCoefficients& live) {
    live.fill(0);
    live[8] = 0.25;
  });
  prompter.saveFiles.push_back(Path("a.zrn"));
  QAction* save = MenuItem(app::cmd::SaveZernikeFile);  // "Save Zernike file"
  ASSERT_TRUE(save->isEnabled());
  save->trigger();
  EXPECT_EQ(Read(Path("a.zrn")).substr(0, 12), "0\r\n0\r\n0\r\n0\r\n");

  EditLive(s, [](optics::ZernikeCoefficients& live) { live[8] = 0; });
  prompter.openFileLists.push_back({Path("a.zrn")});
  QAction* read = MenuItem(app::cmd::ReadZernikeFiles);  // "Read Zernike file/s"
  ASSERT_TRUE(read->isEnabled());
  read->trigger();
  EXPECT_EQ(s.zernikes().live()[8], 0.25);
  EXPECT_EQ(s.zernikes().sets().Current()->name, Path("a.zrn"));

  prompter.saveFiles.push_back(Path("stats.txt"));
  QAction* stats = MenuItem(app::cmd::SaveZernikeStats);  // "Save zernike stats"
  ASSERT_TRUE(stats->isEnabled());
  stats->trigger();
  EXPECT_EQ(prompter.fileRequests.back().proposedName, "stats");
  EXPECT_NE(Read(Path("stats.txt")).find(Path("a.zrn") + ","), std::string::npos);

  // "Save average Zernikes" waits for an average.
  EXPECT_FALSE(MenuItem(app::cmd::SaveAverageZernikes)->isEnabled());
}

}  // namespace
}  // namespace qm::ui
