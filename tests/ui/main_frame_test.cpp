/*
 * Drives the main window inside a real QApplication, over a session and a prompter that answers
 * from prepared lists, and checks that menus, toolbar, tabs, recent files and status panes agree
 * with the session. The fixture builds the window on the session, the settings store and the
 * prompter, so a test can act on one side and read the effect on the other. Input goes in through
 * RunCommand, triggered actions or tab signals; results come from widgets, session state and the
 * messages or file requests the prompter recorded. Menu states are brought up to date when a menu
 * is about to show, so tests call OpenEveryMenu before they read them.
 */
#include "ui/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/session_fixture.h"

namespace qm::ui {
namespace {

using app::MenuEntry;

// Holds the window and, if the process has none yet, the QApplication it needs. The order of
// construction in SetUp and of destruction in TearDown matters, because the window is built on
// objects that must outlive it.
class MainFrameTest : public app::SessionTest {
 protected:
  void SetUp() override {
    app::SessionTest::SetUp();
    // Qt needs the application object before the first widget and allows one per process. If one
    // exists already it is used, and `app_` stays null.
    if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc_, argv_);
    // A statement of its own: inside the constructor call, `*store` could be evaluated before
    // Session() had opened the store, as C++ does not fix the order of arguments.
    app::AnalysisSession& s = Session();  // (re)opens the store first
    frame = std::make_unique<CMainFrame>(s, *store, prompter);
  }
  // Takes things down in reverse: the window before the session it was built on, and the
  // application last, since no widget may outlive it.
  void TearDown() override {
    frame.reset();
    session.reset();
    app_.reset();
  }

  //! Processes events until `done` holds (or two seconds pass).
  static bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    // `done` is tested first, so a condition that already holds returns without processing an
    // event. The 20 ms are an upper bound for one round; processEvents returns earlier once
    // nothing is pending.
    while (!done() && t.elapsed() < 2000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met in the very last round still counts after the time
    // is up.
    return done();
  }

  //! Shows every menu's states as opening it would.
  void OpenEveryMenu() {
    // findChildren searches recursively, so submenus below the menu bar get the signal too. No
    // menu really pops up, which would wait for input.
    for (QMenu* m : frame->menuBar()->findChildren<QMenu*>())
      emit m->aboutToShow();
  }

  // The action for command `id` that sits in a menu, told from a toolbar action by its QMenu
  // parent; null if the command is in no menu.
  QAction* MenuAction(int id) const {
    for (QAction* a : frame->ActionsFor(id))
      if (qobject_cast<QMenu*>(a->parent())) return a;
    return nullptr;
  }

  std::unique_ptr<CMainFrame> frame;

 private:
  // QApplication keeps referring to argc and argv for its whole life. Members are destroyed in
  // reverse order, so `app_` has to stay declared after these three.
  int argc_ = 1;
  char arg0_[12] = "qm_ui_tests";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// The texts of a menu as shown, depth first, separators and recent files left out.
void ShownTexts(QMenu* menu, std::vector<std::string>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    if (a->menu()) {
      out.push_back("> " + a->text().toStdString());
      ShownTexts(a->menu(), out);
      continue;
    }
    // An action without data gives 0 here and is kept. Negative ids are left out, and so are the
    // four ids from RecentFile to RecentFile + 3, whose texts depend on the files opened and not
    // on the catalogue.
    const int id = a->data().toInt();
    if (id < 0 || (id >= app::cmd::RecentFile && id < app::cmd::RecentFile + 4)) continue;
    out.push_back(a->text().toStdString());
  }
}

// The expected counterpart of ShownTexts: same depth-first order and same "> " mark before a
// submenu's title, so the two lists can be compared directly. Entries of other kinds add nothing.
// Find must know each command id listed in a menu, as its result is dereferenced.
void CatalogueTexts(const app::CommandCatalogue& c, const std::vector<MenuEntry>& entries,
                    std::vector<std::string>& out) {
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::kSubmenu) {
      out.push_back("> " + e.text);
      CatalogueTexts(c, e.items, out);
    } else if (e.kind == MenuEntry::Kind::kCommand) {
      out.push_back(c.Find(e.id)->text);
    }
  }
}

TEST_F(MainFrameTest, MenusAndToolbarShowTheCatalogue) {
  const auto& menus = frame->catalogue().menus();
  const QList<QAction*> bar = frame->menuBar()->actions();
  // Must stop the test on a mismatch, because the loop indexes `bar` by the positions of `menus`.
  ASSERT_EQ(bar.size(), static_cast<int>(menus.size()));
  for (size_t i = 0; i < menus.size(); ++i) {
    SCOPED_TRACE(menus[i].title);
    EXPECT_EQ(bar[i]->text().toStdString(), menus[i].title);
    std::vector<std::string> shown, expected;
    ShownTexts(bar[i]->menu(), shown);
    CatalogueTexts(frame->catalogue(), menus[i].items, expected);
    EXPECT_EQ(shown, expected);
  }
  std::vector<std::string> buttons, expected;
  for (QAction* a : frame->mainToolBar()->actions())
    if (!a->isSeparator()) buttons.push_back(a->text().toStdString());
  // Entries with id 0 are passed over, as separators are on the shown side.
  for (const app::ToolbarButton& b : frame->catalogue().toolbar())
    if (b.id) expected.push_back(b.text);
  EXPECT_EQ(buttons, expected);
  EXPECT_EQ(expected.front(), "Open Interferogram");
  EXPECT_EQ(expected.back(), "Remove Zernike file");
  // Prompts and menu shortcuts come with the actions.
  EXPECT_EQ(MenuAction(app::cmd::RemoveZernikeFile), nullptr);  // toolbar only
  QAction* remove = frame->ActionsFor(app::cmd::RemoveZernikeFile).front();
  EXPECT_EQ(remove->statusTip().toStdString(), "Remove this Zernike file from loaded files");
  EXPECT_EQ(MenuAction(app::cmd::OpenInterferogram)->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(MenuAction(app::cmd::ZoomFit)->shortcut(), QKeySequence("Z"));
}

TEST_F(MainFrameTest, InitialStatesOfMenusAndToolbar) {
  // Menus and toolbar are refreshed by separate routes, and ActionsFor can return actions of both,
  // so both have to run before the table is checked.
  OpenEveryMenu();
  frame->UpdateToolbarStates();
  struct Case {
    int id;
    bool enabled;
    bool checked;
  };
  const Case cases[] = {
      {app::cmd::Save, false, false},
      {app::cmd::SaveViewAsImage, false,
       false},                              // "Save view as Image": not part of the program yet
      {app::cmd::PdfReport, false, false},  // "PDF Report"
      {app::cmd::ReadFringeFile, false, false},           // "Read fringe file"
      {app::cmd::FftBatch, false, false},                 // "FFT Batch"
      {app::cmd::Copy3DToClipboard, false, false},        // "Copy 3d to Clipboard": no handler
      {app::cmd::ZernikeStats, false, false},             // "Zernike stats": fewer than two sets
      {app::cmd::RotateInterferogram90CW, false, false},  // needs an interferogram
      {app::cmd::ZoomIn, false, false},
      {app::cmd::UseAllColourChannels, true, true},  // "Use All color channels"
      {app::cmd::UseRed, true, false},
      {app::cmd::DrawProfilesOn3D, true, true},  // "Draw Profiles On 3D "
      {app::cmd::ContourLines, true, true},      // "contour lines"
      {app::cmd::PerspectiveOrtho, true, true},  // perspective
      {app::cmd::Toolbar, true, true},
      {app::cmd::StatusBar, true, true},
      {app::cmd::OpenInterferogram, true, false},
      {app::cmd::Help, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::vector<QAction*> actions = frame->ActionsFor(c.id);
    // Without this, a command that has no action at all would pass, as the loop below would check
    // nothing.
    ASSERT_FALSE(actions.empty());
    for (QAction* a : actions) {
      EXPECT_EQ(a->isEnabled(), c.enabled);
      EXPECT_EQ(a->isChecked(), c.checked);
    }
  }
  // The surface tab and the 3-D display of the Zernike model, "Ready" in pane 0.
  EXPECT_EQ(frame->tabBar()->currentIndex(), 0);
  EXPECT_EQ(session->presentation().mode(), app::DisplayMode::Surface3D);
  EXPECT_EQ(frame->pane(0)->text(), "Ready");
  EXPECT_TRUE(frame->paneProgress(1)->isHidden());
  EXPECT_TRUE(frame->paneProgress(2)->isHidden());
}

TEST_F(MainFrameTest, TabStripStaysThirtyPixelsHighAcrossTheWindow) {
  frame->show();
  // The widths go up, down and up again, so a strip that only grows, or only shrinks, with the
  // window is caught.
  for (QSize size : {QSize(900, 600), QSize(1400, 1000), QSize(500, 300), QSize(1000, 700)}) {
    SCOPED_TRACE(size.width());
    frame->resize(size);
    // A shown window may get its new size only after events have run. The further round of events
    // below lets the layout place the strip before it is measured.
    ASSERT_TRUE(WaitFor([&] { return frame->width() == size.width(); }));
    QApplication::processEvents();
    EXPECT_EQ(frame->tabStrip()->height(), CMainFrame::kTabStripHeight);
    EXPECT_EQ(frame->tabStrip()->width(), frame->width());
  }
}

TEST_F(MainFrameTest, TabsInOrderSwitchTheSessionAndItsPanels) {
  QTabBar* tabs = frame->tabBar();
  ASSERT_EQ(tabs->count(), 6);
  const char* names[] = {"Surface",      "Inteferogram",   "FFT analysis", "Simulations and Graphs",
                         "Zernike list", "Wave Front list"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(tabs->tabText(i).toStdString(), names[i]);

  int done = 0;
  // Counts the signal, so that the check below proves one selection change runs the switch exactly
  // once, not twice.
  QObject::connect(frame.get(), &CMainFrame::commandDone, [&] { ++done; });
  tabs->setCurrentIndex(app::kZernikeListTab);  // a selection change switches at once
  EXPECT_EQ(session->presentation().activeTab(), app::kZernikeListTab);
  EXPECT_TRUE(session->presentation().panels().IsShown(app::Panel::kSurface));
  EXPECT_TRUE(session->presentation().panels().IsShown(app::Panel::kZernikeList));
  EXPECT_EQ(done, 1);
  tabs->setCurrentIndex(app::kWavefrontListTab);
  EXPECT_TRUE(session->presentation().panels().IsShown(app::Panel::kWavefrontList));
  EXPECT_FALSE(session->presentation().panels().IsShown(app::Panel::kZernikeList));
  EXPECT_EQ(session->presentation().mode(), app::DisplayMode::Wavefront3D);

  // A click on the tab that is already selected switches 100 ms later.
  session->presentation().SetActiveTab(app::kSurfaceTab);
  // Emitting the signal by hand leaves the bar's current index alone, so no selection change
  // follows and only the delayed route can make this switch. That is why the session is still on
  // the surface tab right after it.
  emit tabs->tabBarClicked(app::kWavefrontListTab);
  EXPECT_TRUE(frame->TabSwitchPending());
  EXPECT_EQ(session->presentation().activeTab(), app::kSurfaceTab);
  EXPECT_TRUE(WaitFor([&] { return !frame->TabSwitchPending(); }));
  EXPECT_EQ(session->presentation().activeTab(), app::kWavefrontListTab);
}

TEST_F(MainFrameTest, OpeningAPictureSelectsTheInterferogramTabAndRemembersIt) {
  // A real image is written to the scratch folder, since the command has to load it; the prompter
  // then hands its path over as the user's choice.
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  const std::string path = Path("igram.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  prompter.openFiles.push_back(path);
  frame->RunCommand(app::cmd::OpenInterferogram);
  EXPECT_TRUE(session->interferogram().HasInterferogram());
  EXPECT_EQ(frame->tabBar()->currentIndex(), app::kInterferogramTab);
  // An empty list also has one action, its disabled caption, so the size alone proves little; the
  // text checked next tells the two apart.
  ASSERT_EQ(frame->recentActions().size(), 1u);
  EXPECT_EQ(frame->recentActions()[0]->text().toStdString(), "&1 " + path);
  OpenEveryMenu();
  EXPECT_TRUE(frame->ActionsFor(app::cmd::RotateInterferogram90CW)
                  .front()
                  ->isEnabled());  // "Rotate Interferogram 90 CW"
}

TEST_F(MainFrameTest, RecentFilesKeepFourAndDropAVanishedFile) {
  // Empty: the caption alone, disabled.
  ASSERT_EQ(frame->recentActions().size(), 1u);
  EXPECT_FALSE(frame->recentActions()[0]->isEnabled());
  // Five files for four places: the newest goes to the top, so "/no/a.png", added first, falls
  // out.
  for (const char* p : {"/no/a.png", "/no/b.png", "/no/c.png", "/no/d.png", "/no/e.png"})
    frame->AddRecentFile(p);
  std::vector<std::string> texts;
  for (QAction* a : frame->recentActions())
    texts.push_back(a->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"&1 /no/e.png", "&2 /no/d.png", "&3 /no/c.png",
                                             "&4 /no/b.png"}));
  // The same list after a restart.
  frame = std::make_unique<CMainFrame>(*session, *store, prompter);
  // The new window was built before the assignment destroyed the old one, so the list must already
  // have been kept outside the old window, not saved only as it closed.
  ASSERT_EQ(frame->recentActions().size(), 4u);
  EXPECT_EQ(frame->recentActions()[0]->text().toStdString(), "&1 /no/e.png");
  // Reopening a file that no longer exists says so and drops it; the session is unchanged.
  frame->recentActions()[1]->trigger();
  EXPECT_FALSE(session->interferogram().HasInterferogram());
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0],
            "/no/d.png could not be opened and was removed from the recent files.");
  // Entry 1 was "/no/d.png". With it gone e, c and b remain, and c moves up from "&3" to "&2".
  ASSERT_EQ(frame->recentActions().size(), 3u);
  EXPECT_EQ(frame->recentActions()[1]->text().toStdString(), "&2 /no/c.png");
}

TEST_F(MainFrameTest, WhileAJobRunsTheTabsAndTheRecentFilesAreRefused) {
  frame->AddRecentFile("/no/a.png");
  // Atomic because the job reads it on another thread while this one sets it.
  std::atomic<bool> release{false};
  ASSERT_TRUE(session->jobs().StartJob(
      {"wait", [&](ProgressSink&, const std::function<void(app::Notification)>&) {
         while (!release)
           std::this_thread::sleep_for(std::chrono::milliseconds(1));
       }}));
  const int tab = session->presentation().activeTab();
  // The tab strip, a recent file and "Open Interferogram": the busy message, nothing changes
  // (no open dialog, the vanished file is still offered).
  session->presentation().SetStatusText(0, "Ready");
  // Pane 0 is set back to "Ready" before each attempt, so a busy message found there comes from
  // that attempt and not from the one before.
  frame->SelectTab(app::kZernikeListTab);
  EXPECT_EQ(session->presentation().activeTab(), tab);
  EXPECT_EQ(session->presentation().statusBar().panes[0], app::AnalysisSession::kBusyMessage);
  session->presentation().SetStatusText(0, "Ready");
  frame->recentActions()[0]->trigger();
  EXPECT_EQ(session->presentation().statusBar().panes[0], app::AnalysisSession::kBusyMessage);
  // The file does not exist, so a missing message and an unchanged list show that the refusal
  // comes before the file is looked for.
  EXPECT_TRUE(prompter.messages.empty());
  ASSERT_EQ(frame->recentActions().size(), 1u);
  EXPECT_EQ(frame->recentActions()[0]->text().toStdString(), "&1 /no/a.png");
  session->presentation().SetStatusText(0, "Ready");
  frame->RunCommand(app::cmd::OpenInterferogram);
  EXPECT_EQ(session->presentation().statusBar().panes[0], app::AnalysisSession::kBusyMessage);
  EXPECT_TRUE(prompter.fileRequests.empty());
  // Has to come before WaitForJob: the job loops until it sees the flag, and the wait would never
  // end.
  release = true;
  session->jobs().WaitForJob();
  // Afterwards the same inputs run.
  frame->SelectTab(app::kZernikeListTab);
  EXPECT_EQ(session->presentation().activeTab(), app::kZernikeListTab);
  frame->recentActions()[0]->trigger();
  EXPECT_EQ(prompter.messages.size(), 1u);  // gone: dropped
}

TEST_F(MainFrameTest, ToolbarAndStatusBarSwitches) {
  frame->show();
  frame->RunCommand(app::cmd::Toolbar);
  EXPECT_TRUE(frame->mainToolBar()->isHidden());
  frame->RunCommand(app::cmd::StatusBar);
  EXPECT_TRUE(frame->statusBar()->isHidden());
  // The check marks in the menus follow the bars only when the menus are about to show.
  OpenEveryMenu();
  EXPECT_FALSE(MenuAction(app::cmd::Toolbar)->isChecked());
  EXPECT_FALSE(MenuAction(app::cmd::StatusBar)->isChecked());
  EXPECT_FALSE(frame->tabStrip()->isHidden());  // the tab strip stays
  frame->RunCommand(app::cmd::Toolbar);
  frame->RunCommand(app::cmd::StatusBar);
  EXPECT_FALSE(frame->mainToolBar()->isHidden());
  EXPECT_FALSE(frame->statusBar()->isHidden());
}

TEST_F(MainFrameTest, StatusBarShowsTheSessionsPanesAndProgress) {
  session->presentation().SetStatusText(2, "640X640");
  session->presentation().ShowStatusProgress(1, 0, 10);
  session->presentation().SetStatusProgress(1, 4);
  // The session's panes are changed directly, so the window is told to take them over before its
  // widgets are read.
  frame->RefreshFromSession();
  EXPECT_EQ(frame->pane(2)->text(), "640X640");
  // The window is never shown in this test, so isVisible would be false for every pane; isHidden
  // tells whether the progress bar itself was hidden.
  EXPECT_FALSE(frame->paneProgress(1)->isHidden());
  EXPECT_EQ(frame->paneProgress(1)->maximum(), 10);
  EXPECT_EQ(frame->paneProgress(1)->value(), 4);
  EXPECT_TRUE(frame->paneProgress(2)->isHidden());
  session->presentation().HideStatusProgress(1);
  frame->RefreshFromSession();
  EXPECT_TRUE(frame->paneProgress(1)->isHidden());
}

TEST_F(MainFrameTest, MenuItemsRunTheirSessionOperation) {
  // Needed before the triggers too, since QAction::trigger does nothing on a disabled action.
  OpenEveryMenu();
  MenuAction(app::cmd::MetricRuler)->trigger();  // "Metric Ruler"
  EXPECT_TRUE(session->pages().rulerMetric());
  MenuAction(app::cmd::InchRuler)->trigger();  // "Inch Ruler" turns the metric ruler off
  EXPECT_TRUE(session->pages().rulerInch());
  EXPECT_FALSE(session->pages().rulerMetric());
  OpenEveryMenu();
  EXPECT_TRUE(MenuAction(app::cmd::InchRuler)->isChecked());
  EXPECT_FALSE(MenuAction(app::cmd::MetricRuler)->isChecked());
  // A toolbar toggle refreshes its own button at once.
  QAction* flip = frame->ActionsFor(app::cmd::FlipViewTopToBottom).front();
  flip->trigger();
  EXPECT_TRUE(session->surface().viewState().viewFlipTopBottom);
  EXPECT_TRUE(flip->isChecked());
  // A disabled command does nothing even when triggered directly.
  frame->RunCommand(app::cmd::SaveAverageZernikes);  // "Save average Zernikes" without an average
  // RunCommand does not go through a QAction, so its enabled flag cannot stop the command here; no
  // file request means the command was refused before asking for a name.
  EXPECT_TRUE(prompter.fileRequests.empty());
}

TEST_F(MainFrameTest, HelpFileMissingGivesAMessage) {
  // A precondition: with a help file beside the program, the missing-file case would not be
  // reached.
  ASSERT_FALSE(QFileInfo::exists(CMainFrame::HelpFilePath()));
  EXPECT_FALSE(frame->ShowHelp());
  ASSERT_EQ(prompter.messages.size(), 1u);
  // Only the file name is looked for, which leaves the rest of the wording free.
  EXPECT_NE(prompter.messages[0].find("htmlHelp.chm"), std::string::npos);
}

TEST_F(MainFrameTest, AboutTextHoldsTheHotKeys) {
  const std::string text = CMainFrame::AboutText().toStdString();
  EXPECT_NE(text.find("Quellmark"), std::string::npos);
  // The searched pieces run across line breaks, so they fix the line layout and spelling of the
  // text as well as its words.
  EXPECT_NE(text.find("Hot Keys\n b-  magnify parts of the mirror edge."), std::string::npos);
  EXPECT_NE(text.find("SHIFT-b Change magnify level\nq - Optomise all fringes\nz - zoom fit to "
                      "ellipse"),
            std::string::npos);
}

}  // namespace
}  // namespace qm::ui
