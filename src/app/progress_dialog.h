// The modeless progress dialog as a model: a bar with its range and position, one line of
// text, "Cancel", and the cancel flag that background jobs poll.
#pragma once

#include <atomic>
#include <string>

namespace qm::app {

class ProgressDialog {
 public:
  static constexpr const char* kCancelingText = "Canceling";

  bool visible() const { return visible_; }
  int low() const { return low_; }
  int high() const { return high_; }
  int position() const { return position_; }
  const std::string& text() const { return text_; }

  // Each of these, as the dialog's messages do, shows the dialog (Hide hides it).
  void SetRange(int low, int high);
  void SetPosition(int position);
  void SetText(const std::string& text);
  void Hide() { visible_ = false; }

  //! "Cancel": sets the flag and shows "Canceling".
  void Cancel();
  //! Cleared before every job starts.
  void ClearCancel() { cancelled_.store(false); }
  //! Safe to call from any thread.
  bool Cancelled() const { return cancelled_.load(); }

 private:
  bool visible_ = false;
  int low_ = 0, high_ = 100, position_ = 0;
  std::string text_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace qm::app
