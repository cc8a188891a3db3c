// Shared by the widget tests of the configuration and 3-D dialogs: the application object,
// a scratch folder with a private settings file, typing and clicking as a user does, and
// the answering of modal dialogs by a timer that finds them.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings_store.h"
#include "ui/dialog_test_support.h"

namespace qm::ui {

class ConfigDialogTest : public testing_support::ScratchUiTest {
 protected:
  void SetUp() override {
    testing_support::ScratchUiTest::SetUp();
    store = std::make_unique<app::SettingsStore>(SettingsPath());
  }
  void TearDown() override {
    modal_.Clear();
    store.reset();
  }

  std::string SettingsPath() const { return Path("QM.ini"); }
  //! The settings as the next start of the program reads them.
  std::unique_ptr<app::SettingsStore> Reopen() const {
    return std::make_unique<app::SettingsStore>(SettingsPath());
  }

  //! The child of `parent` called `name`; fails the test when there is none.
  template <class W>
  static W* Find(QWidget* parent, const char* name) {
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no " << name;
    return w;
  }

  //! Replaces the text of `edit` by typing `text` into it, key by key.
  static void Type(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  static void Type(QWidget* parent, const char* name, const QString& text) {
    Type(Find<QLineEdit>(parent, name), text);
  }

  //! A left click on the button: in its middle, or on the box of a check box or radio
  //! button (a wide one does not take clicks beyond its text).
  static void Click(QWidget* parent, const char* name) {
    auto* b = Find<QAbstractButton>(parent, name);
    ASSERT_NE(b, nullptr);
    QPoint at = b->rect().center();
    const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
    if (check || qobject_cast<QRadioButton*>(b)) {
      QStyleOptionButton option;
      option.initFrom(b);
      at = b->style()
               ->subElementRect(
                   check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option,
                   b)
               .center();
    }
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
  }

  static QString TextOf(QWidget* parent, const char* name) {
    auto* e = Find<QLineEdit>(parent, name);
    return e ? e->text() : QString();
  }

  //! The next modal dialogs, in order, are answered by these actions (see ModalAnswers).
  void Answer(std::function<void(QWidget*)> action) { modal_.Then(std::move(action)); }

  std::unique_ptr<app::SettingsStore> store;

 private:
  testing_support::ModalAnswers modal_;
};

}  // namespace qm::ui
