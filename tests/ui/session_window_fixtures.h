// Fixtures of the widget tests that go through a session: the Qt prompt port answering a
// session's questions with real dialogs, and the main window's menus over a session that
// the scripted port answers.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "app/command_catalogue.h"
#include "app/session_fixture.h"
#include "ui/dialog_test_support.h"
#include "ui/main_frame.h"
#include "ui/qt_prompter.h"

namespace qm::ui {

//! A session whose questions the Qt prompt port asks with its dialogs.
class QtSessionTest : public app::SessionTest {
 protected:
  void SetUp() override {
    app::SessionTest::SetUp();
    testing_support::EnsureApplication();
    s = std::make_unique<app::AnalysisSession>(*store, qt);
  }
  void TearDown() override { s.reset(); }

  QtPrompter qt;
  std::unique_ptr<app::AnalysisSession> s;
  app::CommandCatalogue catalogue;
  testing_support::ModalAnswers answers;
};

//! The main window over the fixture's session, whose questions the scripted port answers.
class MenuTest : public app::SessionTest {
 protected:
  void SetUp() override {
    app::SessionTest::SetUp();
    testing_support::EnsureApplication();
    app::AnalysisSession& s = Session();  // (re)opens the store first
    frame = std::make_unique<CMainFrame>(s, *store, prompter);
  }
  void TearDown() override { frame.reset(); }
  //! The menu item for `id`, its state refreshed as opening the menus does.
  QAction* MenuItem(int id) {
    for (QMenu* m : frame->menuBar()->findChildren<QMenu*>())
      emit m->aboutToShow();
    for (QAction* a : frame->ActionsFor(id))
      if (qobject_cast<QMenu*>(a->parent())) return a;
    ADD_FAILURE() << id << " is in no menu";
    return nullptr;
  }
  std::unique_ptr<CMainFrame> frame;
};

}  // namespace qm::ui
