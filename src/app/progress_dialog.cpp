/*
 * Stores what the dialog shows in plain fields; only the cancel flag is atomic, so background jobs
 * may poll that alone.
 */
#include "app/progress_dialog.h"

namespace qm::app {

void ProgressDialog::SetRange(int low, int high) {
  low_ = low;
  high_ = high;
  visible_ = true;
}

void ProgressDialog::SetPosition(int position) {
  position_ = position;
  visible_ = true;
}

void ProgressDialog::SetText(const std::string& text) {
  text_ = text;
  visible_ = true;
}

void ProgressDialog::Cancel() {
  cancelled_.store(true);
  text_ = kCancelingText;
}

}  // namespace qm::app
