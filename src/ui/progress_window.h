// The modeless progress window of long operations and background jobs: one line of text, a
// bar and "Cancel", bound to the session's progress dialog model.
#pragma once

#include <QDialog>

#include "app/progress_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace qm::ui {

class CProgressWindow : public QDialog {
  Q_OBJECT

 public:
  //! How often the window re-reads the model while it runs, milliseconds.
  static constexpr int kRefreshMs = 100;

  //! Hidden until the model is first used; `model` must outlive the window.
  explicit CProgressWindow(app::ProgressDialog& model, QWidget* parent = nullptr);

  //! Shows or hides the window and copies the model's text, range and position.
  void Sync();
  //! "Cancel": the model's cancel flag is set and the text reads "Canceling".
  void CancelPressed();

  QString Text() const;
  QProgressBar* bar() const { return bar_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  //! Closing the window's frame cancels, as "Cancel" does.
  void reject() override;

 private:
  app::ProgressDialog& model_;
  QLabel* text_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace qm::ui
