/*
 * Converts pictures of the raster code into Qt images and builds the button row of dialogs.
 */
#include "ui/dialog_widgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "raster/argb_image.h"

namespace qm::ui {

QImage ToQImage(const raster::ArgbImage& picture) {
  if (picture.empty()) return {};
  // This image only borrows the pixels, in rows without padding (10 pixels give 40 bytes a line).
  // The copy owns its memory and so outlives `picture`.
  const QImage view(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width,
                    picture.height, picture.width * 4, QImage::Format_ARGB32);
  return view.copy();
}

QDialogButtonBox* OkCancel(QDialog* dialog, bool withCancel) {
  // The dialog is the parent and deletes the box.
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
