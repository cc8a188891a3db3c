#include "ui/main_frame.h"

namespace qm::ui {

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {}

}  // namespace qm::ui
