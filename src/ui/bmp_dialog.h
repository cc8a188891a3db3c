// The image open dialog: a file chooser with a side panel that previews the selected picture
// ("Show Preview", its width, height and file size).
#pragma once

#include <QFileDialog>

#include "image/image_open_dialog_model.h"

class QCheckBox;
class QLabel;

namespace qm::ui {

class CBmpDialog : public QFileDialog {
  Q_OBJECT

 public:
  //! Side of the square preview area, screen pixels.
  static constexpr int kPreviewSide = 160;
  static constexpr const char* kImageFilter =
      "Image  Files *.jpeg;*.gif;*.jpg;*.bmp;*.png (*.jpeg *.gif *.jpg *.bmp *.png)";
  static constexpr const char* kAllFilter = "All Files (*)";

  explicit CBmpDialog(QWidget* parent = nullptr, const QString& caption = QString());

  //! The preview model the panel shows.
  const image::ImageOpenDialogModel& preview() const { return preview_; }
  //! The panel's texts, as shown.
  QString WidthText() const;
  QString HeightText() const;
  QString SizeText() const;
  QCheckBox* showPreviewBox() const { return showPreview_; }

  //! The selection changed to `path` (the dialog's currentChanged signal calls it).
  void SelectionChanged(const QString& path);

 protected:
  void done(int result) override;

 private:
  void ShowModel();

  image::ImageOpenDialogModel preview_{kPreviewSide, kPreviewSide};
  QLabel* picture_ = nullptr;
  QLabel* width_ = nullptr;
  QLabel* height_ = nullptr;
  QLabel* size_ = nullptr;
  QCheckBox* showPreview_ = nullptr;
  QString current_;
};

}  // namespace qm::ui
