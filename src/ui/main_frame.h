// The main window: the menu, the main toolbar, the strip of six tabs, the analysis view in
// the centre and the status bar with its three panes. Menus, toolbar and their enabled and
// checked states all come from the command catalogue; every command goes to the session.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "app/command_catalogue.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTabBar;
class QTimer;
class QToolBar;

namespace qm::app {
class AnalysisSession;
class Prompter;
class SettingsStore;
}  // namespace qm::app

namespace qm::ui {

class CPanels;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kTabStripHeight = 30;  // pixels
  static constexpr int kTabClickDelayMs = 100;
  static constexpr const char* kHelpFileName = "htmlHelp.chm";
  static constexpr const char* kHelpMissingFormat = "Could not open the help file %s.";
  static constexpr const char* kRecentMissingFormat =
      "%s could not be opened and was removed from the recent files.";
  //! The hot-key summary of the about box.
  static constexpr const char* kHotKeysText =
      "Hot Keys\n b-  magnify parts of the mirror edge.\n f - auto/optomise fringe\n v - "
      "increment fringe\n d - decrement fringe\n e - erase fringe\n i - insert fringe before "
      "current fringe\n m - Merge current and previous fringes\n q- Optomize all fringes";
  static constexpr const char* kHotKeysText2 =
      "SHIFT-b Change magnify level\nq - Optomise all fringes\nz - zoom fit to ellipse";

  //! `messages` shows the window's own messages (help file missing, recent file gone);
  //! session, settings and prompter must outlive the window.
  CMainFrame(app::AnalysisSession& session, app::SettingsStore& settings, app::Prompter& messages,
             QWidget* parent = nullptr);
  ~CMainFrame() override;

  //! Puts the analysis view in the centre (the window takes ownership).
  void SetView(QWidget* view);

  //! Runs command `id` as the menu, toolbar or key would, then refreshes the window.
  void RunCommand(int id);
  //! Selects tab `index` and switches at once (programmatic selection).
  void SelectTab(int index);

  //! Re-reads the session: tab, status bar, toolbar states (cheap; after each command).
  void RefreshFromSession();
  //! Enabled and checked states of every action of `menu` from the catalogue.
  void UpdateMenuStates(QMenu* menu);
  void UpdateToolbarStates();

  // ---- Status bar ------------------------------------------------------------------
  void SetPaneText(int pane, const QString& text);
  void ShowProgress(int pane, int low, int high);
  void SetProgress(int pane, int value);
  void HideProgress(int pane);

  //! Adds an opened interferogram to the recent files and the File menu.
  void AddRecentFile(const QString& path);
  //! "Help": opens the help file beside the program. False (with a message) when missing.
  bool ShowHelp();
  void ShowAbout();
  void Print();
  //! The text of the about box below the program's name.
  static QString AboutText();
  //! The help file beside the program.
  static QString HelpFilePath();

  const app::CommandCatalogue& catalogue() const { return catalogue_; }
  QToolBar* mainToolBar() const { return toolbar_; }
  QToolBar* tabStrip() const { return tabStrip_; }
  QTabBar* tabBar() const { return tabBar_; }
  QLabel* pane(int index) const { return panes_[index]; }
  QProgressBar* paneProgress(int index) const { return progress_[index]; }
  QMenu* fileMenu() const { return fileMenu_; }
  //! The File menu's recent-file items, newest first.
  const std::vector<QAction*>& recentActions() const { return recentActions_; }
  //! The actions bound to command `id` (menu item, toolbar button).
  std::vector<QAction*> ActionsFor(int id) const;
  bool TabSwitchPending() const;
  //! The docked side panels.
  CPanels* panels() const { return panels_; }
  //! The 100 ms timer of the interferogram panel's loupe (runs while the "Inteferogram"
  //! tab shows).
  QTimer* magnifierTimer() const { return magnifierTimer_; }
  static constexpr int kMagnifierIntervalMs = 100;

 public slots:
  //! The document title changed.
  void SetDocumentTitle(const QString& title);

 signals:
  //! After every command and tab switch: the panels re-read the session's panel layout.
  void commandDone();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BuildMenus();
  void BuildMenuEntries(QMenu* menu, const std::vector<app::MenuEntry>& entries);
  void BuildToolbar();
  void BuildTabStrip();
  void BuildStatusBar();
  QAction* MakeAction(int id, const QString& text, QObject* parent);
  void UpdateAction(QAction* a);
  void RebuildRecentFiles();
  void RunWindowCommand(int id);
  void OpenInterferogram();
  void OpenRecentFile(int index);
  void OnTabClicked(int index);
  void OnTabChanged(int index);
  void SyncTabBar();
  void SyncStatusBar();

  app::AnalysisSession& session_;
  app::Prompter& messages_;
  const app::CommandCatalogue& catalogue_ = app::CommandCatalogue::Shared();
  app::RecentFileList recent_;
  std::multimap<int, QAction*> actions_;
  QMenu* fileMenu_ = nullptr;
  QAction* recentAnchor_ = nullptr;  // separator after which the recent files go
  std::vector<QAction*> recentActions_;
  QToolBar* toolbar_ = nullptr;
  QToolBar* tabStrip_ = nullptr;
  QTabBar* tabBar_ = nullptr;
  QTimer* tabTimer_ = nullptr;
  int clickedTab_ = 0;
  std::array<QLabel*, 3> panes_{};
  std::array<QProgressBar*, 3> progress_{};
  // Side panels and the loupe timer.
  CPanels* panels_ = nullptr;
  QTimer* magnifierTimer_ = nullptr;
  void BuildPanels();
  void SyncMagnifierTimer();
};

}  // namespace qm::ui
