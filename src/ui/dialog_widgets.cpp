#include "ui/dialog_widgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace qm::ui {

QDialogButtonBox* OkCancel(QDialog* dialog, bool withCancel) {
  auto* box = new QDialogButtonBox(
      withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok, dialog);
  box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  if (withCancel) {
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  }
  return box;
}

}  // namespace qm::ui
