/*
 * Builds the main window around one analysis session and keeps menus, tool bar, tab strip, status
 * bar and side panels in step with it. Actions and panel commands go to RunCommand, which lets the
 * catalogue or the window itself do the work and then calls RefreshFromSession. That refresh reads
 * the session and writes the widgets, with the tab bar's signals blocked so that it starts no
 * command. Menu entries are brought up to date when their menu opens. Recent files have their own
 * list, and their menu entries are rebuilt whenever it changes.
 */
#include "ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <cstdio>
#include <cstring>

#include "app/analysis_session.h"
#include "app/display_mode.h"
#include "app/prompter.h"
#include "ui/dialog_widgets.h"
#include "ui/panels.h"
#include "ui/toolbar_icons.h"

namespace qm::ui {
namespace {

// Puts `value`, as UTF-8, into a printf format with a single %s. Format length plus value length
// plus one is always enough, since the value replaces the two characters of %s: 20 and 10 bytes
// need 28 and a terminator, and the buffer has 31. The final resize cuts off the unused rest; a
// formatting error gives an empty string.
std::string Format(const char* format, const QString& value) {
  const QByteArray v = value.toUtf8();
  std::string out(std::strlen(format) + static_cast<size_t>(v.size()) + 1, '\0');
  const int n = std::snprintf(out.data(), out.size(), format, v.constData());
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

// Valid tab indices run from 0 to 5; SelectTab and SyncTabBar ignore others.
constexpr int kTabCount = 6;

}  // namespace

CMainFrame::CMainFrame(app::AnalysisSession& session, app::SettingsStore& settings,
                       app::Prompter& messages, QWidget* parent)
    : QMainWindow(parent), session_(session), messages_(messages), recent_(settings) {
  setWindowTitle("Quellmark");
  // The toolbars' context menu would hide the tab strip, which has no menu item of its own.
  setContextMenuPolicy(Qt::PreventContextMenu);
  // The menus come before the tool bar because MakeAction gives a command's shortcuts to the first
  // action made for it. RefreshFromSession comes last, as it writes to the tab bar, the panes and
  // the tool bar without checking that they exist.
  BuildMenus();
  BuildToolbar();
  BuildTabStrip();
  BuildStatusBar();
  auto* placeholder = new QLabel(this);
  placeholder->setAlignment(Qt::AlignCenter);
  setCentralWidget(placeholder);
  BuildPanels();
  RefreshFromSession();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::SetView(QWidget* view) {
  // The main window takes ownership of the view and disposes of the placeholder. A null view
  // leaves the placeholder in place.
  if (view) setCentralWidget(view);
}

// ---- Building --------------------------------------------------------------------------

QAction* CMainFrame::MakeAction(int id, const QString& text, QObject* parent) {
  // An id the catalogue lacks still gets an action, but one without prompt, tooltip, check mark or
  // shortcut.
  const app::Command* c = catalogue_.Find(id);
  auto* a = new QAction(text, parent);
  a->setData(id);
  if (c) {
    a->setStatusTip(Q(c->prompt));
    a->setToolTip(Q(c->tooltip));
    a->setCheckable(c->checkable);
    // Menu shortcuts go on the first action of a command; the view handles its own keys.
    if (!c->viewKey && actions_.find(id) == actions_.end()) {
      QList<QKeySequence> keys;
      for (const std::string& k : c->keys)
        keys << QKeySequence(Q(k), QKeySequence::PortableText);
      // Two enabled actions with the same shortcut would make it ambiguous, and Qt would then
      // trigger neither of them.
      a->setShortcuts(keys);
    }
  }
  connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
  // Entered after the shortcut test above, which asks whether the id was seen before. One id can
  // have several actions, such as a menu entry and a tool button.
  actions_.emplace(id, a);
  return a;
}

void CMainFrame::BuildMenuEntries(QMenu* menu, const std::vector<app::MenuEntry>& entries) {
  using Kind = app::MenuEntry::Kind;
  for (const app::MenuEntry& e : entries) {
    switch (e.kind) {
      case Kind::kSeparator:
        menu->addSeparator();
        break;
      case Kind::kSubmenu: {
        QMenu* sub = menu->addMenu(Q(e.text));
        // Each submenu refreshes its own entries on opening; UpdateMenuStates on the parent menu
        // skips them.
        connect(sub, &QMenu::aboutToShow, this, [this, sub] { UpdateMenuStates(sub); });
        BuildMenuEntries(sub, e.items);
        break;
      }
      case Kind::kRecentFiles:
        // The recent files are inserted before this marker, which itself stays hidden.
        recentAnchor_ = menu->addAction(QString());
        recentAnchor_->setVisible(false);
        break;
      case Kind::kCommand: {
        const app::Command* c = catalogue_.Find(e.id);
        // A command missing from the catalogue shows its number as text.
        menu->addAction(MakeAction(e.id, c ? Q(c->text) : QString::number(e.id), menu));
        break;
      }
    }
  }
}

void CMainFrame::BuildMenus() {
  for (const app::Menu& m : catalogue_.menus()) {
    QMenu* menu = menuBar()->addMenu(Q(m.title));
    // The first menu of the catalogue is the one that receives the recent files.
    if (!fileMenu_) fileMenu_ = menu;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuStates(menu); });
    BuildMenuEntries(menu, m.items);
  }
  // Has to follow the loop, which sets both the menu and the marker that the rebuild inserts at.
  RebuildRecentFiles();
}

void CMainFrame::BuildToolbar() {
  toolbar_ = addToolBar("Main");
  toolbar_->setObjectName("mainToolBar");
  toolbar_->setMovable(false);
  // Pictograms on the buttons; the texts are the tooltips and status-bar prompts.
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolbar_->setIconSize(QSize(24, 22));
  for (const app::ToolbarButton& b : catalogue_.toolbar()) {
    // Id 0 in the tool bar list stands for a separator.
    if (b.id == 0) {
      toolbar_->addSeparator();
      continue;
    }
    QAction* a = MakeAction(b.id, Q(b.text), toolbar_);
    a->setIcon(ToolbarIcon(b.id));
    toolbar_->addAction(a);
    if (QWidget* w = toolbar_->widgetForAction(a)) w->setMinimumSize(24, 22);
  }
}

void CMainFrame::BuildTabStrip() {
  // The break puts the tab strip on a row of its own below the tool bar.
  addToolBarBreak(Qt::TopToolBarArea);
  tabStrip_ = new QToolBar("Tabs", this);
  tabStrip_->setObjectName("tabStrip");
  tabStrip_->setMovable(false);
  tabStrip_->setFloatable(false);
  tabStrip_->setFixedHeight(kTabStripHeight);
  tabBar_ = new QTabBar(tabStrip_);
  for (const char* name : app::kTabNames)
    tabBar_->addTab(name);
  tabBar_->setExpanding(false);
  tabBar_->setDrawBase(false);
  tabStrip_->addWidget(tabBar_);
  addToolBar(Qt::TopToolBarArea, tabStrip_);

  tabTimer_ = new QTimer(this);
  tabTimer_->setSingleShot(true);
  tabTimer_->setInterval(kTabClickDelayMs);
  // The timer serves a click on the tab that is already current, for which Qt emits no
  // currentChanged. On another tab the change follows the click and OnTabChanged stops the timer.
  connect(tabTimer_, &QTimer::timeout, this, [this] { SelectTab(clickedTab_); });
  connect(tabBar_, &QTabBar::tabBarClicked, this, &CMainFrame::OnTabClicked);
  // Connected after the tabs are added: the first addTab emits currentChanged, which would run
  // SelectTab before the status bar is built.
  connect(tabBar_, &QTabBar::currentChanged, this, &CMainFrame::OnTabChanged);
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  for (int i = 0; i < 3; ++i) {
    auto* box = new QWidget(bar);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(2, 0, 2, 0);
    panes_[i] = new QLabel(box);
    layout->addWidget(panes_[i], 1);
    // Pane 0 has no progress bar, so the progress methods accept panes 1 and 2 alone.
    if (i > 0) {
      progress_[i] = new QProgressBar(box);
      progress_[i]->setMaximumWidth(120);
      progress_[i]->setTextVisible(false);
      progress_[i]->hide();
      layout->addWidget(progress_[i]);
      box->setMinimumWidth(140);
    }
    // Pane 0 takes the free width; command prompts show over it while a menu is open.
    if (i == 0)
      bar->addWidget(box, 1);
    else
      bar->addPermanentWidget(box);
  }
  panes_[0]->setText("Ready");
}

// ---- Commands ----------------------------------------------------------------------------

std::vector<QAction*> CMainFrame::ActionsFor(int id) const {
  std::vector<QAction*> out;
  auto [first, last] = actions_.equal_range(id);
  for (auto it = first; it != last; ++it)
    out.push_back(it->second);
  return out;
}

// The common end of menu entries, tool buttons, shortcuts and panel commands. An unknown id
// returns without a refresh and without commandDone; otherwise both follow, even if the command
// itself changed nothing.
void CMainFrame::RunCommand(int id) {
  // The four recent-file entries share the catalogue's one "Recent File" command.
  const bool recent =
      id >= app::cmd::RecentFile && id < app::cmd::RecentFile + app::RecentFileList::kSize;
  const app::Command* c = catalogue_.Find(recent ? app::cmd::RecentFile : id);
  if (!c) return;
  if (recent)
    OpenRecentFile(id - app::cmd::RecentFile);
  else if (c->windowCommand)
    RunWindowCommand(id);
  else
    catalogue_.Run(id, session_);
  RefreshFromSession();
  emit commandDone();
}

void CMainFrame::RunWindowCommand(int id) {
  switch (id) {
    case app::cmd::OpenInterferogram:
      OpenInterferogram();
      break;
    case app::cmd::Print:
      Print();
      break;
    case app::cmd::Exit:
      close();
      break;
    case app::cmd::About:
      ShowAbout();
      break;
    case app::cmd::Help:
      ShowHelp();
      break;
    case app::cmd::Toolbar:
      // isHidden tells whether the bar was hidden explicitly. isVisible would also be false while
      // the main window itself is not shown, and the toggle would then go the wrong way.
      toolbar_->setVisible(toolbar_->isHidden());
      break;
    case app::cmd::StatusBar:
      statusBar()->setVisible(statusBar()->isHidden());
      break;
    default:
      break;
  }
}

void CMainFrame::OpenInterferogram() {
  using Outcome = app::InterferogramDesk::OpenOutcome;
  // The outcome is looked at only if the command ran, so one left from an earlier open adds
  // nothing to the list.
  if (catalogue_.Run(app::cmd::input::OpenPicture, session_) &&
      session_.interferogram().lastOpen() == Outcome::kOpened)
    AddRecentFile(Q(session_.presentation().currentItemName()));
}

void CMainFrame::OpenRecentFile(int index) {
  const std::vector<std::string>& files = recent_.files();
  // A position beyond the current list is ignored.
  if (index < 0 || index >= static_cast<int>(files.size())) return;
  // Copied because Remove and Add change the list while the path is still needed for the message
  // or the menu.
  const std::string path = files[index];
  using Outcome = app::InterferogramDesk::OpenOutcome;
  if (!catalogue_.Run(app::cmd::input::OpenRecentPicture, session_, app::ControlInput::Text(path)))
    return;
  switch (session_.interferogram().lastOpen()) {
    case Outcome::kMissing:
      // A file that is gone stays gone: drop it rather than offer it again.
      recent_.Remove(path);
      RebuildRecentFiles();
      messages_.Message(Format(kRecentMissingFormat, Q(path)));
      break;
    case Outcome::kOpened:
      AddRecentFile(Q(path));
      break;
    case Outcome::kNothing:
      break;
  }
}

void CMainFrame::AddRecentFile(const QString& path) {
  recent_.Add(path.toStdString());
  RebuildRecentFiles();
}

// Replaces the recent entries of the menu by those of the current list. Until the menu and its
// marker exist it does nothing.
void CMainFrame::RebuildRecentFiles() {
  if (!fileMenu_ || !recentAnchor_) return;
  for (QAction* a : recentActions_) {
    // The old actions must leave the map as well, or ActionsFor would hand out deleted ones and
    // MakeAction would take the id as already seen.
    auto [first, last] = actions_.equal_range(a->data().toInt());
    for (auto it = first; it != last;)
      it = it->second == a ? actions_.erase(it) : std::next(it);
    fileMenu_->removeAction(a);
    // Deleted later, since this can run inside the triggered signal of the very action being
    // removed, when a recent file is opened.
    a->deleteLater();
  }
  recentActions_.clear();
  const std::vector<std::string>& files = recent_.files();
  if (files.empty()) {
    // The empty list shows its caption, disabled.
    QAction* a = new QAction("Recent File", fileMenu_);
    a->setEnabled(false);
    // The negative id makes UpdateAction skip the entry, so it stays disabled when the menu opens.
    // It is not in the map either.
    a->setData(-1);
    fileMenu_->insertAction(recentAnchor_, a);
    recentActions_.push_back(a);
    return;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // The entries count from 1 and the ids from 0: the first file reads "&1" and its path, with
    // the digit as access key, and has the id RecentFile + 0.
    const QString text = QString("&%1 %2").arg(i + 1).arg(Q(files[i]));
    QAction* a = MakeAction(app::cmd::RecentFile + static_cast<int>(i), text, fileMenu_);
    fileMenu_->insertAction(recentAnchor_, a);
    recentActions_.push_back(a);
  }
}

// ---- States --------------------------------------------------------------------------------

void CMainFrame::UpdateAction(QAction* a) {
  const int id = a->data().toInt();
  if (id < 0) return;
  // The two bars belong to the window, so their check marks come from the widgets and not from the
  // session.
  if (id == app::cmd::Toolbar) {
    a->setChecked(!toolbar_->isHidden());
    return;
  }
  if (id == app::cmd::StatusBar) {
    a->setChecked(!statusBar()->isHidden());
    return;
  }
  // Recent files stay enabled; whether a file still exists shows when it is opened.
  if (id >= app::cmd::RecentFile && id < app::cmd::RecentFile + app::RecentFileList::kSize) return;
  a->setEnabled(catalogue_.IsEnabled(id, session_));
  if (a->isCheckable()) a->setChecked(catalogue_.IsChecked(id, session_));
}

void CMainFrame::UpdateMenuStates(QMenu* menu) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && !a->menu()) UpdateAction(a);
}

void CMainFrame::UpdateToolbarStates() {
  // A checkable action flips its own mark when triggered. This puts back the session's state if
  // the command was refused or had another effect.
  for (QAction* a : toolbar_->actions())
    if (!a->isSeparator()) UpdateAction(a);
}

void CMainFrame::RefreshFromSession() {
  SyncTabBar();
  SyncStatusBar();
  UpdateToolbarStates();
  SyncMagnifierTimer();
  // The panels' enable and check rules are the toolbar's: they follow every refresh (a
  // command, a tab switch, a redraw after mouse input on the view).
  if (panels_) panels_->Sync();
}

void CMainFrame::SyncTabBar() {
  const int tab = session_.presentation().activeTab();
  if (tab >= 0 && tab < kTabCount && tabBar_->currentIndex() != tab) {
    // Unblocked, the new index would reach OnTabChanged and SelectTab, which would run the tab
    // command again from within a refresh.
    const QSignalBlocker block(tabBar_);
    tabBar_->setCurrentIndex(tab);
  }
}

void CMainFrame::SyncStatusBar() {
  const app::StatusBar& model = session_.presentation().statusBar();
  for (int i = 0; i < 3; ++i) {
    // Pane 0 keeps "Ready" until a command writes into it.
    if (i > 0 || !model.panes[0].empty()) SetPaneText(i, Q(model.panes[i]));
    if (i == 0) continue;
    const app::StatusProgress& p = model.progress[i];
    if (p.visible) {
      // The range goes first because a progress bar ignores a value outside its range: with 0..100
      // still set, position 150 of 0..200 would be lost.
      ShowProgress(i, p.low, p.high);
      SetProgress(i, p.position);
    } else {
      HideProgress(i);
    }
  }
}

// ---- Tabs ----------------------------------------------------------------------------------

void CMainFrame::OnTabClicked(int index) {
  if (index < 0) return;
  clickedTab_ = index;
  tabTimer_->start();
}

void CMainFrame::OnTabChanged(int index) {
  // The change is carried out at once, so the pending click must not select the tab a second time.
  tabTimer_->stop();
  if (index < 0) return;
  SelectTab(index);
}

// True between a click on a tab and the delayed selection it starts.
bool CMainFrame::TabSwitchPending() const {
  return tabTimer_->isActive();
}

// Moves the strip to the tab, runs the tab command in the session and refreshes. It serves both
// the click timer and currentChanged.
void CMainFrame::SelectTab(int index) {
  if (index < 0 || index >= kTabCount) return;
  // A direct call also cancels a click that is still waiting.
  tabTimer_->stop();
  {
    const QSignalBlocker block(tabBar_);
    tabBar_->setCurrentIndex(index);
  }
  // Noted before the command runs, because a picture that was already open must not be added to
  // the recent files by a mere tab switch.
  const bool hadImage = session_.interferogram().HasInterferogram();
  catalogue_.Run(app::cmd::input::SelectTab, session_, app::ControlInput::Value(index));
  // The interferogram and FFT tabs open a picture when there is none.
  if (!hadImage && session_.interferogram().HasInterferogram())
    AddRecentFile(Q(session_.presentation().currentItemName()));
  // The strip shows the session's tab: a refused switch (a job runs) puts it back.
  RefreshFromSession();
  emit commandDone();
}

// ---- Status bar ----------------------------------------------------------------------------

void CMainFrame::SetPaneText(int pane, const QString& text) {
  if (pane >= 0 && pane < 3) panes_[pane]->setText(text);
}

void CMainFrame::ShowProgress(int pane, int low, int high) {
  // Panes 1 and 2 have a progress bar; others are ignored here and in the two methods below.
  if (pane < 1 || pane > 2) return;
  progress_[pane]->setRange(low, high);
  progress_[pane]->show();
}

void CMainFrame::SetProgress(int pane, int value) {
  if (pane >= 1 && pane <= 2) progress_[pane]->setValue(value);
}

void CMainFrame::HideProgress(int pane) {
  if (pane >= 1 && pane <= 2) progress_[pane]->hide();
}

void CMainFrame::SetDocumentTitle(const QString& title) {
  // "ring.bmp" becomes "ring.bmp - Quellmark". A title of blanks counts as empty and leaves the
  // program name alone.
  setWindowTitle(title.trimmed().isEmpty() ? QString("Quellmark")
                                           : title + QStringLiteral(" - Quellmark"));
}

void CMainFrame::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  tabStrip_->setFixedHeight(kTabStripHeight);
}

// ---- Help, about, print ----------------------------------------------------------------------

QString CMainFrame::HelpFilePath() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(kHelpFileName);
}

bool CMainFrame::ShowHelp() {
  const QString path = HelpFilePath();
  // A missing file and a system that cannot open it lead to the same message and to false.
  if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    messages_.Message(Format(kHelpMissingFormat, path));
    return false;
  }
  return true;
}

QString CMainFrame::AboutText() {
  return QString("Quellmark Version %1\n\n%2\n\n%3")
      .arg(QCoreApplication::applicationVersion().isEmpty()
               ? QStringLiteral("0.1.0")
               : QCoreApplication::applicationVersion())
      .arg(kHotKeysText)
      .arg(kHotKeysText2);
}

void CMainFrame::ShowAbout() {
  QMessageBox box(this);
  box.setWindowTitle("About Quellmark");
  box.setIconPixmap(windowIcon().pixmap(32, 32));
  // Set after the pixmap because it replaces it: without a window icon the standard information
  // symbol appears.
  if (windowIcon().isNull()) box.setIcon(QMessageBox::Information);
  box.setText(AboutText());
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

void CMainFrame::Print() {
  QWidget* view = centralWidget();
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle("Print Preview");
  // The preview asks for its page again whenever it has to redraw, for example after a change of
  // paper, and each request grabs the view anew.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [view](QPrinter* p) {
    // The view as it is on screen, scaled to the page and kept in proportion.
    const QPixmap shot = view->grab();
    QPainter painter(p);
    const QRect page = painter.viewport();
    QSize size = shot.size();
    // A view of 1200 × 800 on a page of 4800 × 7000 becomes 4800 × 3200. The viewport takes that
    // size and the window the picture's own rectangle, so the drawing below can use picture
    // coordinates.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(shot.rect());
    painter.drawPixmap(0, 0, shot);
  });
  preview.exec();
}

// ---- Side panels ---------------------------------------------------------------------------

void CMainFrame::BuildPanels() {
  // Panel commands go through RunCommand, so they get the same checks and the same refresh as a
  // menu entry.
  panels_ = new CPanels(
      session_, catalogue_, [this](int id) { RunCommand(id); }, this);
  // A change made by a panel's own spin, edit, slider or list refreshes the whole window
  // (panels included), as a command does.
  connect(panels_, &CPanels::changed, this, &CMainFrame::RefreshFromSession);
  magnifierTimer_ = new QTimer(this);
  magnifierTimer_->setInterval(kMagnifierIntervalMs);
  // The central widget is looked up on each tick, because SetView replaces it after this
  // connection is made.
  connect(magnifierTimer_, &QTimer::timeout, this,
          [this] { panels_->MagnifierTick(centralWidget()); });
}

void CMainFrame::SyncMagnifierTimer() {
  if (!magnifierTimer_) return;
  // The timer is started only when idle: start() on a running timer begins its interval anew, and
  // frequent refreshes would keep putting off the tick.
  if (session_.presentation().magnifierPreviewRunning() && !magnifierTimer_->isActive())
    magnifierTimer_->start();
  else if (!session_.presentation().magnifierPreviewRunning() && magnifierTimer_->isActive())
    magnifierTimer_->stop();
}

}  // namespace qm::ui
