// The main window: menus, toolbar, tab strip and status bar, all built from the command
// catalogue. It only forwards to the analysis session.
#pragma once

#include <QMainWindow>

namespace qm::ui {

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(QWidget* parent = nullptr);
};

}  // namespace qm::ui
