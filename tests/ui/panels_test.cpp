// The docked side panels of the main window: their start values, the panel sets the tabs
// show, the panel switches, and the controls forwarding to the session.
#include "ui/panels.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "app/session_fixture.h"
#include "ui/main_frame.h"

namespace qm::ui {
namespace {

using app::Panel;

// Each test gets a shown main frame on a fresh session, with the store and prompter that the base
// fixture holds. Tests act on the widgets and read the session, or change the session and read the
// widgets after a refresh.
class PanelsTest : public app::SessionTest {
 protected:
  // The base set-up runs first because Session(), the store and the prompter come from it. The
  // application object must exist before the first widget, and one is made only if the process has
  // none yet. The frame is shown because isVisible() is false for every child of a hidden window,
  // which would empty ShownPanels() and stop Click().
  void SetUp() override {
    app::SessionTest::SetUp();
    if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc_, argv_);
    app::AnalysisSession& s = Session();
    frame = std::make_unique<CMainFrame>(s, *store, prompter);
    frame->resize(1200, 900);
    frame->show();
  }
  // The order matters: the frame was built on the session, so it goes first, and all its widgets
  // must be gone before the application object is. The last reset does nothing when the
  // application came from elsewhere.
  void TearDown() override {
    frame.reset();
    session.reset();
    app_.reset();
  }

  CPanels& panels() const { return *frame->panels(); }

  // Finds a control by its command identifier, which is its object name in decimal. The panel has
  // to be given because one identifier can sit on two panels. findChild also matches on W, so a
  // control of another type counts as missing: that records a failure and returns null.
  template <typename W = QAbstractButton>
  W* Control(Panel p, int id) const {
    W* w = panels().dock(p)->findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << "control " << id << " of panel " << static_cast<int>(p);
    return w;
  }

  //! The panels on screen, by resource number.
  std::vector<int> ShownPanels() const {
    // The result follows the order of the Panel enumeration, neither the place on screen nor the
    // size of the number, and expected lists must be written in that order.
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(Panel::kCount); ++i)
      if (panels().dock(static_cast<Panel>(i))->isVisible()) out.push_back(CPanels::kResource[i]);
    return out;
  }

  // Sends a real mouse click, so the control's panel must be on screen; bring it up first with a
  // tab, a panel set or a command. The ASSERT lines leave only this helper: a failed check marks
  // the test as failed, but the test goes on without the click.
  void Click(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << b->text().toStdString();
    // Check boxes and radio buttons take clicks on their mark and text only: near the left.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
  }

  // Released in TearDown before the session; a test should not keep widget pointers beyond that.
  std::unique_ptr<CMainFrame> frame;

 private:
  // QApplication keeps a reference to the argument count and uses the argument array for as long
  // as it lives, so these are members and not locals. Being declared before app_, they are also
  // destroyed after it.
  int argc_ = 1;
  char arg0_[12] = "qm_ui_tests";
  char* argv_[2] = {arg0_, nullptr};
  // Stays empty when SetUp found an application already running.
  std::unique_ptr<QApplication> app_;
};

// kResource is indexed by the Panel value, so the two must list the panels in the same order; a
// panel added to one alone shows up here as a wrong object name.
TEST_F(PanelsTest, EveryPanelIsDockedAtTheRightWithItsResourceNumber) {
  for (int i = 0; i < static_cast<int>(Panel::kCount); ++i) {
    QDockWidget* d = panels().dock(static_cast<Panel>(i));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), QString::number(CPanels::kResource[i]));
    EXPECT_EQ(frame->dockWidgetArea(d), Qt::RightDockWidgetArea);
  }
}

// Reads the frame exactly as SetUp leaves it, with no refresh or tab change. Checks, texts and
// ranges can be read on panels that are not on screen; only the visibility checks need the surface
// panel, which is the one showing.
TEST_F(PanelsTest, InitialState) {
  EXPECT_EQ(ShownPanels(), std::vector<int>{148});

  // Surface panel.
  struct Check {
    int id;
    bool checked;
  };
  // The pairs are alternatives as well as start values: with 3D checked, contour, profile and
  // report must be off, and with waves checked, nanometres must be off.
  for (Check c : {Check{app::cmd::Show3D, true}, Check{app::cmd::Contour, false},
                  Check{app::cmd::Profile, false}, Check{app::cmd::Report, false},
                  Check{app::cmd::UnitsWaves, true}, Check{app::cmd::UnitsNm, false},
                  Check{app::cmd::ZernikeBased, true}, Check{app::cmd::FftWavefront, false},
                  Check{app::cmd::AutoScale, true}, Check{app::cmd::SurfaceMode, false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Control(Panel::kSurface, c.id)->isChecked(), c.checked);
  }
  EXPECT_EQ(Control<QLineEdit>(Panel::kSurface, app::cmd::ColourScaleEdit)->text(), "Auto");
  EXPECT_EQ(Control<QGroupBox>(Panel::kSurface, app::cmd::ColourScaleGroup)->title(),
            "Color Scale");
  // The spin starts at 5 while the edit beside it reads "off", so the position is only where
  // stepping will begin and no filter value yet. The first step up gives 6 and the text "0.06".
  auto* lowPass = Control<QSpinBox>(Panel::kSurface, app::cmd::LowPassSpin);
  EXPECT_EQ(lowPass->minimum(), 0);
  EXPECT_EQ(lowPass->maximum(), 100);
  EXPECT_EQ(lowPass->value(), 5);
  EXPECT_EQ(Control<QLineEdit>(Panel::kSurface, app::cmd::LowPassEdit)->text(), "off");
  auto* defocus = Control<QSpinBox>(Panel::kSurface, app::cmd::DefocusSpin);
  EXPECT_EQ(defocus->minimum(), -30);
  EXPECT_EQ(defocus->maximum(), 30);
  EXPECT_EQ(defocus->value(), 0);
  // isVisible() is meaningful for these groups because their panel is on screen. The scale offset
  // group stays hidden until the profile is shown.
  EXPECT_TRUE(panels().colourScaleGroup()->isVisible());
  EXPECT_FALSE(panels().smoothingGroup()->isVisible());
  EXPECT_FALSE(panels().scaleOffsetGroup()->isVisible());
  EXPECT_TRUE(panels().ignoreEdgeGroup()->isVisible());
  EXPECT_TRUE(panels().defocusGroup()->isVisible());
  EXPECT_FALSE(Control(Panel::kSurface, app::cmd::ProfileAll)->isEnabled());  // "All"

  // Knife panel.
  EXPECT_EQ(panels().dock(Panel::kKnife)->windowTitle(), "knife/grid");
  // The checked box and the disabled edit belong together: the conic constant cannot be typed
  // while the calculated one is in use.
  EXPECT_TRUE(Control(Panel::kKnife, app::cmd::UseCalculatedConic)->isChecked());
  EXPECT_FALSE(Control<QLineEdit>(Panel::kKnife, app::cmd::ConicConstant)->isEnabled());
  EXPECT_TRUE(Control(Panel::kKnife, app::cmd::RonchiLpi)->isChecked());
  EXPECT_FALSE(Control(Panel::kKnife, app::cmd::RonchiLpmm)->isChecked());
  // Compared as text and not as numbers, so the exact spelling counts: ".7" would not match "0.7".
  const std::map<int, const char*> knifeTexts = {{app::cmd::KnifeZones, "4"},
                                                 {app::cmd::LateralPositionEdit, "0"},
                                                 {app::cmd::KnifeGamma, ".7"},
                                                 {app::cmd::RonchiSpacing, "100"}};
  for (auto [id, text] : knifeTexts)
    EXPECT_EQ(Control<QLineEdit>(Panel::kKnife, id)->text(), text) << id;
  EXPECT_EQ(Control<QLabel>(Panel::kKnife, app::cmd::SlitWidthText)->text(),
            "0.006");  // slit width

  // Star-test panel.
  for (auto [id, text] : std::map<int, const char*>{{app::cmd::StarTestDefocus, "10.0"},
                                                    {app::cmd::FocusedEnlargement, "10"},
                                                    {app::cmd::StarTestGamma, "2."}})
    EXPECT_EQ(Control<QLineEdit>(Panel::kStarTest, id)->text(), text) << id;

  // The other panels' start checks.
  EXPECT_TRUE(Control(Panel::kExcludedAreas, app::cmd::PolygonRegion)->isChecked());
  EXPECT_FALSE(Control(Panel::kExcludedAreas, app::cmd::CircleRegion)->isChecked());
  EXPECT_TRUE(Control(Panel::kEllipse, app::cmd::OutsideEllipse)->isChecked());
  EXPECT_TRUE(Control(Panel::kSidelobe, app::cmd::HalfPlaneSidelobeFilter)->isChecked());
  EXPECT_TRUE(Control(Panel::kSimulation, app::cmd::ZernikeBased)->isChecked());

  // FFT panel.
  auto* slider = Control<QSlider>(Panel::kFft, app::cmd::SmoothOrientationSlider);
  EXPECT_EQ(slider->minimum(), 1);
  EXPECT_EQ(slider->maximum(), 100);
  EXPECT_EQ(slider->value(), 3);
  EXPECT_EQ(slider->pageStep(), 25);
  // isHidden() is used here because the FFT panel itself is off screen: isVisible() would be false
  // whatever the state of the group, while isHidden() tells whether the group was itself hidden.
  EXPECT_TRUE(panels().vortexDebugGroup()->isHidden());
  EXPECT_EQ(Control(Panel::kFft, app::cmd::CenterAndResizeImage)->text(),
            "Center and Resize image to 640X640");
  EXPECT_EQ(Control<QLineEdit>(Panel::kFft, app::cmd::UnwrapErrorsEdit)->text(), "0");
  EXPECT_EQ(Control(Panel::kEllipse, app::cmd::Filter)->text(), "5x5 Gaussian\nFilter");
}

// Each button must be present with its final text, line breaks included, and be disabled. When one
// of these features starts to work, its line has to leave this table.
TEST_F(PanelsTest, FeaturesNotBuiltYetShowTheirTextsDisabled) {
  struct Case {
    Panel panel;
    int id;
    const char* text;
  } cases[] = {{Panel::kFringe, app::cmd::Fringes, "FRINGES"},
               {Panel::kFringe, app::cmd::CalculateZernikes, "Calculate Zernikes"},
               {Panel::kFringe, app::cmd::DeleteAllFringes, "Delete All Fringes"},
               {Panel::kSimulation, app::cmd::Foucault, "Foucault"},
               {Panel::kSimulation, app::cmd::Ronchi, "Ronchi"},
               {Panel::kSimulation, app::cmd::StarTest, "Star Test\nPSF\nMTF"},
               {Panel::kStarTest, app::cmd::StarTestApply, "Apply"},
               {Panel::kKnife, app::cmd::KnifeApply, "Apply"},
               {Panel::kKnife, app::cmd::WhiteCenter, "White center"},
               {Panel::kFft, app::cmd::ViewUnwrapErrors, "View"}};
  for (const Case& c : cases) {
    // Adds the identifier to every failure inside the loop, since the checks themselves would not
    // tell which line of the table failed.
    SCOPED_TRACE(c.id);
    QAbstractButton* b = Control(c.panel, c.id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), c.text);
    EXPECT_FALSE(b->isEnabled());
  }
}

// Pins the widget class of each control, as other tests and the panel code rely on it: a check box
// toggles by itself, while a radio button takes the check from its neighbours.
TEST_F(PanelsTest, ControlsAreOfTheirKind) {
  struct Case {
    Panel panel;
    int id;
    const char* kind;
  } cases[] = {
      {Panel::kSurface, app::cmd::ZernikeBased, "QRadioButton"},
      {Panel::kSurface, app::cmd::Show3D, "QRadioButton"},
      {Panel::kSurface, app::cmd::UnitsNm, "QRadioButton"},
      {Panel::kSurface, app::cmd::SurfaceMode, "QCheckBox"},
      {Panel::kSurface, app::cmd::AutoScale, "QCheckBox"},
      {Panel::kSurface, app::cmd::ProfileAll, "QCheckBox"},
      {Panel::kSurface, app::cmd::ClearKnifeProfiles, "QPushButton"},
      {Panel::kSurface, app::cmd::ColourScaleEdit, "QLineEdit"},
      {Panel::kSurface, app::cmd::DefocusSpin, "QSpinBox"},
      {Panel::kSurface, app::cmd::DefocusText, "QLabel"},
      {Panel::kEllipse, app::cmd::OutsideEllipse, "QRadioButton"},
      {Panel::kEllipse, app::cmd::Rulers, "QCheckBox"},
      {Panel::kFringe, app::cmd::DarkFringes, "QRadioButton"},
      {Panel::kSidelobe, app::cmd::HalfPlaneSidelobeFilter, "QRadioButton"},
      {Panel::kSimulation, app::cmd::SimulationNullSpherical, "QCheckBox"},
      {Panel::kFft, app::cmd::SmoothOrientationSlider, "QSlider"},
      {Panel::kExcludedAreas, app::cmd::ApplyRegionsToWavefront, "QCheckBox"},
      {Panel::kExcludedAreas, app::cmd::PolygonRegion, "QRadioButton"},
      {Panel::kZernikeList, app::cmd::ZernikeList, "QListWidget"},
      {Panel::kWavefrontList, app::cmd::WavefrontList, "QListWidget"},
      // The knife panel: texts beside the position controls, the slit width read out, and the
      // scan that opens a dialog.
      {Panel::kKnife, app::cmd::OffsetFromRocLabel, "QLabel"},
      {Panel::kKnife, app::cmd::LateralPositionLabel, "QLabel"},
      {Panel::kKnife, app::cmd::SlitWidthLabel, "QLabel"},
      {Panel::kKnife, app::cmd::SlitWidthText, "QLabel"},
      {Panel::kKnife, app::cmd::MultipleImages, "QPushButton"},
      {Panel::kKnife, app::cmd::KnifeMillimetres, "QCheckBox"},
      {Panel::kKnife, app::cmd::KnifeOnLeft, "QRadioButton"},
      {Panel::kKnife, app::cmd::SlitWidthSpin, "QSpinBox"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Looked up as a plain QWidget so that a control of the wrong class is still found and the
    // check below can print its real class name.
    QWidget* w = Control<QWidget>(c.panel, c.id);
    ASSERT_NE(w, nullptr);
    // inherits() also accepts derived classes, so a CUpDown passes as a "QSpinBox".
    EXPECT_TRUE(w->inherits(c.kind)) << w->metaObject()->className();
  }
}

// Each tab replaces the previous set and does not add to it: 188 is gone once 194 shows, and the
// simulations tab drops 148 as well.
TEST_F(PanelsTest, TabsShowTheirPanelPairs) {
  frame->SelectTab(app::kZernikeListTab);
  EXPECT_EQ(ShownPanels(), (std::vector<int>{148, 188}));
  frame->SelectTab(app::kWavefrontListTab);
  EXPECT_EQ(ShownPanels(), (std::vector<int>{148, 194}));
  frame->SelectTab(app::kSimulationsTab);
  EXPECT_EQ(ShownPanels(), std::vector<int>{182});
  frame->SelectTab(app::kSurfaceTab);
  EXPECT_EQ(ShownPanels(), std::vector<int>{148});
}

TEST_F(PanelsTest, KnifePanelStaysThroughAPanelSetChangeInTheFoucaultImage) {
  frame->SelectTab(app::kSimulationsTab);
  // The mode and the knife panel are set straight on the presentation, without a widget, so the
  // refresh below is what carries them to the docks.
  session->presentation().SetMode(app::DisplayMode::FoucaultImage);
  session->presentation().ShowKnife();
  frame->RefreshFromSession();
  EXPECT_EQ(ShownPanels(), std::vector<int>{173});
  // The Zernike-list tab changes the panel set while the Foucault image is still shown.
  frame->SelectTab(app::kZernikeListTab);
  // 148 and 188 are the tab's own pair; 173 is the knife panel kept from before. It stands in the
  // middle because of the enumeration order.
  EXPECT_EQ(ShownPanels(), (std::vector<int>{148, 173, 188}));
  // Once the picture is another, the next set drops it.
  frame->SelectTab(app::kSurfaceTab);
  EXPECT_EQ(ShownPanels(), std::vector<int>{148});
}

TEST_F(PanelsTest, PanelSwitchesSwapPanels) {
  // Puts the FFT set on screen without going through a tab; the frame follows at the refresh.
  session->presentation().ShowPanelSet(app::PanelSet::kFft, false);
  frame->RefreshFromSession();
  // An ASSERT, because the clicks below need buttons on these very panels to be visible.
  ASSERT_EQ(ShownPanels(), (std::vector<int>{141, 156}));

  // Only the left-hand panel of the pair is swapped, 141 for 139 and back; the FFT panel 156
  // stays.
  Click(Control(Panel::kEllipse, app::cmd::DoFringes));  // "Do Fringes"
  EXPECT_EQ(ShownPanels(), (std::vector<int>{139, 156}));
  Click(Control(Panel::kFringe, app::cmd::EditEllipse));  // "Edit Elipse"
  EXPECT_EQ(ShownPanels(), (std::vector<int>{141, 156}));

  // The sidelobe panel takes the place of both panels, and leaving it must bring back the same
  // pair, not just one of them.
  Click(Control(Panel::kFft,
                app::cmd::ManualSidelobeSelection));  // "Switch to Manual Sidelobe Selection"
  EXPECT_EQ(ShownPanels(), std::vector<int>{207});
  Click(Control(Panel::kSidelobe, app::cmd::LeaveManualSidelobes));  // "X"
  EXPECT_EQ(ShownPanels(), (std::vector<int>{141, 156}));

  // "show vortex debug" shows the group with its boxes; a box chooses a debug stage.
  frame->RunCommand(app::cmd::ShowVortexDebug);
  // The command is a toggle, so it shows the group here and the second run below hides it again.
  // The group must be visible before the box in it can be clicked.
  ASSERT_TRUE(panels().vortexDebugGroup()->isVisible());
  Click(Control(Panel::kFft, app::cmd::VortexOrient));  // "orient"
  EXPECT_TRUE(session->fourier().VortexDebugBoxChecked(fourier::VortexDebugBox::kOrient));
  frame->RunCommand(app::cmd::ShowVortexDebug);
  EXPECT_FALSE(panels().vortexDebugGroup()->isVisible());
}

// Guards against a panel button and a menu item of the same command being enabled by different
// rules.
TEST_F(PanelsTest, PanelControlsShareTheirCommandsRules) {
  // Every panel control with a menu item or toolbar button of the same identifier shows the
  // same enabled state, in a fresh session and after a change.
  auto compare = [&] {
    // Menu and toolbar actions are brought up to date first, so that their state is compared for
    // the session as it is now and not as it was at the last update.
    for (QMenu* m : frame->menuBar()->findChildren<QMenu*>())
      frame->UpdateMenuStates(m);
    frame->UpdateToolbarStates();
    // Counts the pairs compared, one for each action of a button. Without the count the comparison
    // would also pass if no identifier matched at all.
    int shared = 0;
    for (int i = 0; i < static_cast<int>(Panel::kCount); ++i) {
      for (QAbstractButton* b :
           panels().dock(static_cast<Panel>(i))->findChildren<QAbstractButton*>()) {
        // Buttons without a number for a name, such as the float and close buttons Qt puts in a
        // dock's title bar, are skipped, as are numbers with no entry in the catalogue.
        bool ok = false;
        const int id = b->objectName().toInt(&ok);
        if (!ok || !frame->catalogue().Find(id)) continue;
        for (QAction* a : frame->ActionsFor(id)) {
          ++shared;
          EXPECT_EQ(b->isEnabled(), a->isEnabled()) << id;
        }
      }
    }
    return shared;
  };
  EXPECT_GT(compare(), 0);  // "Load Obstruction File" and "Use image Obstruction Mask"
  QAbstractButton* load = Control(Panel::kStarTest, app::cmd::UseImageObstructionMask);
  EXPECT_TRUE(load->isEnabled());

  // Controls that appear on two panels follow the one rule too.
  for (auto [a, b, id] :
       {std::tuple{Panel::kSimulation, Panel::kStarTest, app::cmd::UseObstructionMask},
        std::tuple{Panel::kEllipse, Panel::kFringe, app::cmd::Filter},
        std::tuple{Panel::kSurface, Panel::kSimulation, app::cmd::ZernikeBased},
        std::tuple{Panel::kFft, Panel::kSidelobe, app::cmd::InvertWavefront}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Control(a, id)->isEnabled(), Control(b, id)->isEnabled());
    // Equality between the two panels alone would also hold if both were wrong in the same way, so
    // one of them is checked against the catalogue's rule too.
    EXPECT_EQ(Control(a, id)->isEnabled(), frame->catalogue().IsEnabled(id, *session));
  }
  EXPECT_FALSE(Control(Panel::kSimulation, app::cmd::UseObstructionMask)
                   ->isEnabled());  // no obstruction mask

  // The "Invert wavefront" buttons come on with the first wavefront.
  wavefront::LoadedWavefront e;
  e.name = "w";
  e.outline = image::EllipseOutline(8, 8, 6, 6);
  e.grid = wavefront::WavefrontGrid(16, 16);
  // The wavefront goes into the session behind the frame's back; the buttons change at the refresh
  // that follows.
  session->wavefronts().AddWavefront(std::move(e));
  frame->RefreshFromSession();
  EXPECT_TRUE(Control(Panel::kFft, app::cmd::InvertWavefront)->isEnabled());
  EXPECT_TRUE(Control(Panel::kSidelobe, app::cmd::InvertWavefront)->isEnabled());
  // The count is ignored this time: the checks made inside are what matters, now with a wavefront
  // loaded.
  compare();
}

// Follows a click from the button to the session's display mode and back to the panel: the old
// button loses its check, and the scale group changes its title and neighbours with the mode.
TEST_F(PanelsTest, RadioButtonsRunTheirDisplayCommands) {
  Click(Control(Panel::kSurface, app::cmd::Contour));  // "CONTOUR"
  EXPECT_EQ(session->presentation().mode(), app::DisplayMode::Contour);
  EXPECT_TRUE(Control(Panel::kSurface, app::cmd::Contour)->isChecked());
  EXPECT_FALSE(Control(Panel::kSurface, app::cmd::Show3D)->isChecked());
  Click(Control(Panel::kSurface, app::cmd::Profile));  // "Profile"
  EXPECT_EQ(session->presentation().mode(), app::DisplayMode::Profile);
  EXPECT_EQ(panels().colourScaleGroup()->title(), "Vertical Scale");
  EXPECT_TRUE(panels().scaleOffsetGroup()->isVisible());
  // Going back to 3D must undo what the profile changed: the scale offset group hides and the
  // title reads "Color Scale" again.
  Click(Control(Panel::kSurface, app::cmd::Show3D));  // "3D"
  EXPECT_TRUE(Control(Panel::kSurface, app::cmd::Show3D)->isChecked());
  EXPECT_FALSE(Control(Panel::kSurface, app::cmd::Profile)->isChecked());
  EXPECT_FALSE(panels().scaleOffsetGroup()->isVisible());
  EXPECT_EQ(panels().colourScaleGroup()->title(), "Color Scale");
}

TEST_F(PanelsTest, WhileAJobRunsTheControlsThatChangeDataAreRefused) {
  // Written by the test and read by the job on another thread, hence atomic. The job holds it by
  // reference, so it must outlive the job.
  std::atomic<bool> release{false};
  // From here on the test must not return before the job is released and waited for, or the job
  // would go on reading a destroyed flag. That is why the checks below are EXPECT and not ASSERT;
  // those within Click() leave only Click().
  ASSERT_TRUE(session->jobs().StartJob(
      {"wait", [&](ProgressSink&, const std::function<void(app::Notification)>&) {
         while (!release)
           std::this_thread::sleep_for(std::chrono::milliseconds(1));
       }}));
  // A spin, a list line and a button: the same busy message as a menu command.
  session->presentation().SetStatusText(0, "Ready");
  // The status text is set back to "Ready" before each action, so that a busy message can only
  // come from that action and not from the one before.
  Control<CUpDown>(Panel::kSurface, app::cmd::EdgeOutsideSpin)->stepBy(1);
  EXPECT_EQ(session->presentation().statusBar().panes[0], app::AnalysisSession::kBusyMessage);
  session->presentation().SetStatusText(0, "Ready");
  Click(Control(Panel::kSurface, app::cmd::Contour));
  // The message alone is not enough: the command must also have had no effect.
  EXPECT_NE(session->presentation().mode(), app::DisplayMode::Contour);
  EXPECT_EQ(session->presentation().statusBar().panes[0], app::AnalysisSession::kBusyMessage);
  // The colour scale is a display setting the job does not read: it still follows the spin.
  session->presentation().SetStatusText(0, "Ready");
  Control<CUpDown>(Panel::kSurface, app::cmd::ColourScaleSpin)->stepBy(1);
  EXPECT_FALSE(session->surface().colourScale().autoChecked());
  EXPECT_EQ(session->presentation().statusBar().panes[0], "Ready");
  // Ends the job's waiting loop; only then can WaitForJob() return.
  release = true;
  session->jobs().WaitForJob();
}

TEST_F(PanelsTest, SpinsAndEditsForwardToTheSession) {
  // The scale spinner in Auto clears "Auto" and shows the contour interval of the first step.
  Control<CUpDown>(Panel::kSurface, app::cmd::ColourScaleSpin)->stepBy(1);
  EXPECT_FALSE(session->surface().colourScale().autoChecked());
  EXPECT_FALSE(Control(Panel::kSurface, app::cmd::AutoScale)->isChecked());
  EXPECT_EQ(Control<QLineEdit>(Panel::kSurface, app::cmd::ColourScaleEdit)->text(), "0.012500");

  // The low-pass spin goes on from its start position 5.
  auto* spin = Control<CUpDown>(Panel::kSurface, app::cmd::LowPassSpin);
  // The position goes from 5 to 6 and the edit shows it in hundredths, 6 / 100 = 0.06, in place of
  // "off".
  spin->stepBy(1);
  EXPECT_EQ(spin->value(), 6);
  EXPECT_EQ(Control<QLineEdit>(Panel::kSurface, app::cmd::LowPassEdit)->text(), "0.06");
  QLineEdit* edit = Control<QLineEdit>(Panel::kSurface, app::cmd::LowPassEdit);
  // The value is typed key by key because QLineEdit reports textEdited only for user input, not
  // for setText(); the session must end up with the whole text and not with a part of it.
  edit->clear();
  QTest::keyClicks(edit, "0.25");
  EXPECT_EQ(session->wavefronts().lowPassText(), "0.25");

  // The orientation slider keeps its position in the session.
  Control<QSlider>(Panel::kFft, app::cmd::SmoothOrientationSlider)->setValue(40);
  EXPECT_EQ(session->fourier().smoothOrientationSlider(), 40);
}

// The session needs the direction of each press even when the position cannot move, which
// valueChanged would not report. The controls stand alone here; the fixture serves for the
// application object that widgets need.
TEST_F(PanelsTest, UpDownReportsItsStepEvenAtTheEnd) {
  CUpDown reversed(0, 100, 0, true);
  CUpDown plain(0, 100, 100, false);
  // Both controls write to one list. The plain one adds 100 to its step, so 101 is its +1 and
  // cannot be taken for a step of the reversed one.
  std::vector<int> steps;
  QObject::connect(&reversed, &CUpDown::stepped, [&](int d) { steps.push_back(d); });
  QObject::connect(&plain, &CUpDown::stepped, [&](int d) { steps.push_back(100 + d); });
  reversed.stepBy(1);  // the up arrow of a reversed control reports -1
  reversed.stepBy(-1);
  plain.stepBy(1);  // at its maximum, still reported
  EXPECT_EQ(steps, (std::vector<int>{-1, 1, 101}));
  // The step was reported, but the position stays held at the maximum.
  EXPECT_EQ(plain.value(), 100);
}

TEST_F(PanelsTest, ListBoxesMirrorTheSessionsLists) {
  for (const char* name : {"first", "second", "third"}) {
    optics::ZernikeSet set;
    set.name = name;
    // Nothing is refreshed here: switching to the tab below is what fills the list box from the
    // session.
    session->zernikes().AddZernikeSet(set);
  }
  frame->SelectTab(app::kZernikeListTab);
  auto* list = Control<QListWidget>(Panel::kZernikeList, app::cmd::ZernikeList);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(1)->text(), "second");
  Click(Control(Panel::kZernikeList, app::cmd::SelectAllZernikeSets));  // "Select All"
  EXPECT_EQ(list->selectedItems().size(), 3);
  Click(Control(Panel::kZernikeList, app::cmd::SelectNoZernikeSets));  // "Select None"
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_FALSE(Control(Panel::kZernikeList, app::cmd::AverageZernikeSets)
                   ->isEnabled());  // "AVERAGE": nothing selected
  // Selecting in the widget must reach the session, as the averaging button is enabled by the
  // session's selection; the check after it shows that the button follows at once.
  list->item(0)->setSelected(true);
  EXPECT_EQ(session->zernikes().sets().Selection(), (std::set<int>{0}));
  EXPECT_TRUE(Control(Panel::kZernikeList, app::cmd::AverageZernikeSets)->isEnabled());

  for (const char* name : {"a", "b"}) {
    wavefront::LoadedWavefront e;
    e.name = name;
    e.outline = image::EllipseOutline(8, 8, 6, 6);
    e.grid = wavefront::WavefrontGrid(16, 16);
    session->wavefronts().AddWavefront(std::move(e));
  }
  frame->SelectTab(app::kWavefrontListTab);
  auto* wavefronts = Control<QListWidget>(Panel::kWavefrontList, app::cmd::WavefrontList);
  ASSERT_EQ(wavefronts->count(), 2);
  // The wavefront added last is the current one, so the second of the two, row 1, is marked.
  EXPECT_EQ(wavefronts->currentRow(), 1);
  // Checks both directions: a row chosen in the list moves the session to 0, then the button moves
  // the session to 1 and the list must follow.
  wavefronts->setCurrentRow(0);
  EXPECT_EQ(session->wavefronts().list().CurrentIndex(), 0);
  Click(Control(Panel::kWavefrontList, app::cmd::NextWavefront));  // next
  EXPECT_EQ(session->wavefronts().list().CurrentIndex(), 1);
  EXPECT_EQ(wavefronts->currentRow(), 1);
}

TEST_F(PanelsTest, HistoryThumbnailsAndClear) {
  // One picture is wider than high and the other higher than wide; both must give an entry in the
  // list.
  session->interferogram().EditableIgram().AddHistory(raster::ArgbImage(40, 30, 0xFF808080), "one");
  session->interferogram().EditableIgram().AddHistory(raster::ArgbImage(30, 40, 0xFF404040), "two");
  session->presentation().ShowPanelSet(app::PanelSet::kOutline, false);
  frame->RefreshFromSession();
  auto* history = Control<QListWidget>(Panel::kInterferogram, app::cmd::HistoryList);
  ASSERT_EQ(history->count(), 2);
  EXPECT_FALSE(history->item(0)->icon().isNull());
  Click(Control(Panel::kInterferogram, app::cmd::ClearHistory));  // "Clear"
  // The list box and the session's history are checked apart, since emptying only the box would
  // bring the entries back at the next refresh.
  EXPECT_EQ(history->count(), 0);
  EXPECT_TRUE(session->interferogram().igram().History().empty());
  EXPECT_EQ(Control<QLabel>(Panel::kInterferogram, app::cmd::Magnifier)->size(),
            QSize(CPanels::kMagnifierSize, CPanels::kMagnifierSize));
}

TEST_F(PanelsTest, ExcludedAreasFromTheViewMenu) {
  // The panel comes up alone and replaces the surface panel; it has to be on screen for the clicks
  // below.
  frame->RunCommand(app::cmd::ExcludedAreas);
  EXPECT_EQ(ShownPanels(), std::vector<int>{223});
  Click(Control(Panel::kExcludedAreas, app::cmd::CircleRegion));  // "Circle center then edge"
  EXPECT_TRUE(Control(Panel::kExcludedAreas, app::cmd::CircleRegion)->isChecked());
  EXPECT_FALSE(Control(Panel::kExcludedAreas, app::cmd::PolygonRegion)->isChecked());
  EXPECT_EQ(session->interferogram().outlines().regions.shapeKind,
            image::ExcludedRegions::ShapeKind::Circle);
  // "Save File" and "Load" go through the session's file questions.
  Click(Control(Panel::kExcludedAreas, app::cmd::SaveRegions));
  Click(Control(Panel::kExcludedAreas, app::cmd::LoadRegions));
  // The prompter of the fixture records the questions instead of opening a chooser. One request is
  // enough to pass, so the two clicks are not told apart.
  EXPECT_GE(prompter.fileRequests.size(), 1u);
}

TEST_F(PanelsTest, LoupeTimerRunsWhileTheInterferogramTabShows) {
  EXPECT_FALSE(frame->magnifierTimer()->isActive());
  // The flag in the session does not start the timer by itself; the frame reads it at the refresh.
  session->presentation().SetMagnifierPreviewRunning(true);  // as the "Inteferogram" tab sets it
  frame->RefreshFromSession();
  EXPECT_TRUE(frame->magnifierTimer()->isActive());
  EXPECT_EQ(frame->magnifierTimer()->interval(), 100);
  frame->SelectTab(app::kSurfaceTab);  // every tab switch stops it
  EXPECT_FALSE(frame->magnifierTimer()->isActive());
}

// Works on images only, so it needs neither the fixture nor a window.
TEST(MagnifierPictureTest, StretchesWithoutSmoothingUnderACrosshair) {
  QImage source(21, 21, QImage::Format_RGB32);
  // Each pixel carries its own position: red is ten times the column, green ten times the row. A
  // blend of two neighbours would give a value in between, and as neither exceeds 200, no source
  // pixel can be mistaken for the white lines.
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      source.setPixel(x, y, qRgb(x * 10, y * 10, 7));
  const QImage out = MagnifierPicture(source, QSize(80, 80));
  // The pixel positions below are valid only for this size, so a wrong one ends the test here.
  ASSERT_EQ(out.size(), QSize(80, 80));
  // The picture spans columns 1 … 78; each pixel is one source pixel.
  EXPECT_EQ(out.pixel(1, 0), source.pixel(0, 0));
  // The corners fix the range: 21 source columns fill 78 columns, about 3.7 each, and 21 rows fill
  // 80. For the point (5, 10) checked next, (5 - 1) * 21 / 78 is about 1.08 and 10 * 21 / 80 about
  // 2.6, so it shows source pixel (1, 2).
  EXPECT_EQ(out.pixel(78, 79), source.pixel(20, 20));
  EXPECT_EQ(out.pixel(5, 10), source.pixel(1, 2));
  EXPECT_EQ(out.pixel(6, 10), out.pixel(5, 10));  // no blend between neighbours
  // White lines at half the reduced width and at half the height less two.
  for (int y : {0, 40, 79})
    EXPECT_EQ(out.pixel(39, y), qRgb(255, 255, 255)) << y;
  // With 78 columns the upright line is at 78 / 2 = 39, and with 80 rows the level line is at 80 /
  // 2 - 2 = 38. Points at both ends and in between show that the lines run right across.
  for (int x : {0, 20, 79})
    EXPECT_EQ(out.pixel(x, 38), qRgb(255, 255, 255)) << x;
  // A point just off both lines must still show the picture, so the lines have not spread over the
  // centre.
  EXPECT_NE(out.pixel(40, 40), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qm::ui
