// The windows of the Fourier road: "Unwrap Errors" (the two pictures of the last vortex
// surface, scrolled 1:1), "Tilt Report" (the tilt lines of every analysis) and the picture
// window that shows one stage of the road ("inverse fft", the vortex-debug stages).
#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QScrollBar;

namespace qm::fourier {
class UnwrapErrorsDialogModel;
}  // namespace qm::fourier

namespace qm::raster {
struct ArgbImage;
}  // namespace qm::raster

namespace qm::ui {

//! The picture area of "Unwrap Errors": draws the view's picture 1:1 at its scroll offset
//! and tells the view its size.
class CUnwrapPictureArea : public QWidget {
  Q_OBJECT

 public:
  CUnwrapPictureArea(fourier::UnwrapErrorsDialogModel& view, QWidget* parent);
  //! The picture the view shows now, converted again.
  void Reload();

 signals:
  void sizeChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  fourier::UnwrapErrorsDialogModel& view_;
  QImage shown_;
};

//! "Unwrap Errors", modal: the picture area, its two scroll bars and the check box
//! "Highlight unwap error boundaries".
class CUnwrapErrorsDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Unwrap Errors";
  static constexpr const char* kHighlightText = "Highlight unwap error boundaries";

  //! `view` must outlive the dialog.
  CUnwrapErrorsDialog(fourier::UnwrapErrorsDialogModel& view, QWidget* parent = nullptr);

  QCheckBox* highlight() const { return highlight_; }
  QScrollBar* horizontalBar() const { return horizontal_; }
  QScrollBar* verticalBar() const { return vertical_; }
  CUnwrapPictureArea* area() const { return area_; }

 private:
  //! Ranges, positions and visibility of the bars from the view, the picture repainted.
  void SyncBars();

  fourier::UnwrapErrorsDialogModel& view_;
  CUnwrapPictureArea* area_ = nullptr;
  QScrollBar* horizontal_ = nullptr;
  QScrollBar* vertical_ = nullptr;
  QCheckBox* highlight_ = nullptr;
  bool syncing_ = false;
};

//! "Tilt Report", modal: one multi-line text; "OK" and "Cancel" only close it.
class CTiltReportDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Tilt Report";

  explicit CTiltReportDialog(const std::string& text, QWidget* parent = nullptr);
  QPlainTextEdit* textEdit() const { return edit_; }

 private:
  QPlainTextEdit* edit_ = nullptr;
};

//! One stage picture of the Fourier road in a window of its own, the stage name as caption;
//! modeless. Showing a new picture replaces the old one.
class CPictureWindow : public QDialog {
  Q_OBJECT

 public:
  //! Largest side of the window when it opens, pixels.
  static constexpr int kMaxSide = 800;

  CPictureWindow(const std::string& title, QWidget* parent = nullptr);
  void SetPicture(const raster::ArgbImage& picture);
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage picture_;
};

}  // namespace qm::ui
