// Small pieces the desktop program's windows share.
#pragma once

#include <QString>
#include <string>

class QDialog;
class QDialogButtonBox;

namespace qm::ui {

//! A text of the session (UTF-8) for a widget.
inline QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

//! "OK" and "Cancel" (or "OK" alone) accepting and rejecting `dialog`; the buttons are named
//! "ok" and "cancel" so tests find them.
QDialogButtonBox* OkCancel(QDialog* dialog, bool withCancel = true);

}  // namespace qm::ui
