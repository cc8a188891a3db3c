// Helpers of the dialog tests: a QApplication for the test, and answers for modal dialogs
// given by a timer that finds the dialog, acts on it as a user would, and closes whatever is
// left open if no dialog came, so that a test fails instead of waiting.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/scratch_folder.h"

namespace qm::ui::testing_support {

//! Makes the QApplication once for the whole test program.
inline void EnsureApplication() {
  static int argc = 1;
  static char arg0[] = "qm_ui_tests";
  static char* argv[] = {arg0, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

//! A widget test with the application object and a fresh scratch folder of its own.
class ScratchUiTest : public ::qm::testing_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    EnsureApplication();
    ::qm::testing_support::ScratchFolderTest::SetUp();
  }
};

//! Answers the next modal dialogs in order. Each action gets the active modal widget once
//! one is shown and must close it. After two seconds without a dialog, or with the answered
//! one still open, the test fails and the dialog is rejected, so that nothing waits forever.
class ModalAnswers {
 public:
  ~ModalAnswers() { Clear(); }

  void Then(std::function<void(QWidget*)> action) {
    answers_.push_back(std::move(action));
    if (answers_.size() == 1) Poll();
  }
  bool Done() const { return answers_.empty(); }
  void Clear() { answers_.clear(); }

  //! Presses "OK" on a message box and keeps its text.
  static std::function<void(QWidget*)> PressOk(QString* text = nullptr) {
    return [text](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr) << "expected a message box, not a " << w->metaObject()->className();
      if (text) *text = box->text();
      box->button(QMessageBox::Ok)->click();
    };
  }

 private:
  void Poll() {
    // The timer belongs to `guard_`, so a test that ends with answers pending cancels it.
    QTimer::singleShot(10, &guard_, [this] {
      if (answers_.empty()) return;
      QWidget* modal = QApplication::activeModalWidget();
      // A dialog that is still closing (or refused the answer) is not answered twice.
      if (!modal || !modal->isVisible() || modal == last_.data()) {
        if (++waits_ < 200) {
          Poll();
        } else {
          ADD_FAILURE() << "no dialog was shown, or the last one did not close";
          answers_.clear();
          if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
        }
        return;
      }
      waits_ = 0;
      last_ = modal;
      auto action = std::move(answers_.front());
      answers_.pop_front();
      // The next answer waits already: the action may open a dialog of its own (a message
      // over a refused "OK") and be held in that dialog's loop until it is answered.
      if (!answers_.empty()) Poll();
      // A dialog the action leaves open is a failure, and is closed so nothing waits.
      QTimer::singleShot(2000, modal, [modal] {
        auto* d = qobject_cast<QDialog*>(modal);
        if (!d || !d->isVisible()) return;
        ADD_FAILURE() << "the answered dialog did not close";
        d->reject();
      });
      action(modal);
    });
  }

  QObject guard_;
  std::deque<std::function<void(QWidget*)>> answers_;
  int waits_ = 0;
  QPointer<QWidget> last_;
};

//! Replaces the text of `edit` by typing `text` into it.
inline void Type(QLineEdit* edit, const QString& text) {
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

//! Clicks the button of `role` in the dialog's button box.
inline void ClickBox(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  auto* box = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->button(which), nullptr);
  QTest::mouseClick(box->button(which), Qt::LeftButton);
}

}  // namespace qm::ui::testing_support
