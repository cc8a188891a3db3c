// quellmark: the desktop program. Start-up order: the settings store and the recent files,
// then the one session with its view and the main window, then the command line (a picture
// to open), then the window is shown.
#include <QApplication>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QString>
#include <cstdio>
#include <memory>

#include "app/analysis_session.h"
#include "app/process_memory.h"
#include "app/settings_store.h"
#include "ui/main_frame.h"
#include "ui/progress_window.h"
#include "ui/qm_view.h"
#include "ui/qt_prompter.h"

int main(int argc, char** argv) {
  qm::app::KeepLargeArraysForReuse();
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("Zernike surface");
  QCoreApplication::setApplicationName("Quellmark");
  QCoreApplication::setApplicationVersion(QUELLMARK_VERSION);

  // The analysis view is an OpenGL widget. Without a context (a display without GLX, Qt's
  // offscreen platform) the toolkit would crash at the first paint: say so and stop.
  {
    QOpenGLContext probe;
    if (!probe.create()) {
      const QString text = QStringLiteral(
                               "Quellmark draws its view with OpenGL, and this display "
                               "(platform \"%1\") offers no OpenGL context. Start it on a "
                               "desktop with OpenGL, or under xvfb-run.")
                               .arg(QGuiApplication::platformName());
      std::fprintf(stderr, "quellmark: %s\n", text.toLocal8Bit().constData());
      const QString platform = QGuiApplication::platformName();
      if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("Quellmark"), text);
      return 1;
    }
  }

  std::unique_ptr<qm::app::SettingsStore> settings = qm::app::SettingsStore::OpenDefault();
  qm::ui::QtPrompter prompter;
  qm::app::AnalysisSession session(*settings, prompter);
  prompter.SetLightingClosedHandler([&session] { session.surface().CloseLightingDialog(); });

  qm::ui::CMainFrame frame(session, *settings, prompter);
  prompter.SetParent(&frame);
  auto* view = new qm::ui::CQMView(session, &frame);
  frame.SetView(view);
  QObject::connect(view, &qm::ui::CQMView::titleChanged, &frame,
                   &qm::ui::CMainFrame::SetDocumentTitle);
  QObject::connect(view, &qm::ui::CQMView::redrawn, &frame,
                   &qm::ui::CMainFrame::RefreshFromSession);
  QObject::connect(view, &qm::ui::CQMView::termsChanged, &frame,
                   [&prompter] { prompter.RefreshTermsDialogs(); });
  qm::ui::CProgressWindow progress(session.jobs().progressDialog(), &frame);

  // The command line: a picture to open. One that cannot be opened ends the program, after
  // its message.
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1) {
    if (!session.interferogram().OpenInterferogramFile(args.at(1).toStdString())) return 1;
    frame.AddRecentFile(args.at(1));
    frame.RefreshFromSession();
  }

  frame.resize(1200, 800);
  frame.show();
  return app.exec();
}
