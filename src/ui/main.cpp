// quellmark: the desktop program.
#include <QApplication>

#include "ui/main_frame.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qm::ui::CMainFrame frame;
  frame.show();
  return app.exec();
}
