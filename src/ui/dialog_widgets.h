// Small pieces the desktop program's windows share.
#pragma once

#include <QImage>
#include <QString>
#include <string>

class QDialog;
class QDialogButtonBox;

namespace qm::raster {
struct ArgbImage;
}  // namespace qm::raster

namespace qm::ui {

//! A text of the session (UTF-8) for a widget.
inline QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

//! A deep copy of `picture` as a QImage (Format_ARGB32 has the same layout); a null image
//! for an empty picture.
QImage ToQImage(const raster::ArgbImage& picture);

//! "OK" and "Cancel" (or "OK" alone) accepting and rejecting `dialog`; the buttons are named
//! "ok" and "cancel" so tests find them.
QDialogButtonBox* OkCancel(QDialog* dialog, bool withCancel = true);

}  // namespace qm::ui
