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
#include <functional>
#include <memory>

namespace qm::ui::testing_support {

//! Makes the QApplication once for the whole test program.
inline void EnsureApplication() {
  static int argc = 1;
  static char arg0[] = "qm_ui_tests";
  static char* argv[] = {arg0, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

//! Answers the next modal dialogs in order. Each action gets the active modal widget once
//! one is shown; after two seconds without one the test fails and the open modal is
//! rejected.
class ModalAnswers {
 public:
  ~ModalAnswers() { answers_.clear(); }

  void Then(std::function<void(QWidget*)> action) {
    answers_.push_back(std::move(action));
    if (answers_.size() == 1) Poll();
  }
  bool Done() const { return answers_.empty(); }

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
    QTimer::singleShot(10, [this] {
      if (answers_.empty()) return;
      QWidget* modal = QApplication::activeModalWidget();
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
      action(modal);
      if (!answers_.empty()) Poll();
    });
  }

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
