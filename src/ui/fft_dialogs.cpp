/*
 * Implements three windows that display results of the Fourier analysis. In the unwrap dialog the
 * view model holds scroll position, window size and highlight flag; the widgets report user input
 * to it and then read the outcome back through SyncBars. The picture area keeps a converted copy
 * of the model's image, so a change of image needs Reload, while scrolling needs just a repaint.
 * The tilt report shows a fixed text, and the picture window scales its own copy of a picture to
 * the window.
 */
#include "ui/fft_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "fourier/unwrap_errors_dialog_model.h"
#include "raster/argb_image.h"
#include "ui/dialog_widgets.h"

namespace qm::ui {

// ---- Unwrap Errors -----------------------------------------------------------------------

CUnwrapPictureArea::CUnwrapPictureArea(fourier::UnwrapErrorsDialogModel& view, QWidget* parent)
    : QWidget(parent), view_(view) {
  setObjectName("unwrapPicture");
  setMinimumSize(50, 50);
  Reload();
}

void CUnwrapPictureArea::Reload() {
  shown_ = ToQImage(view_.ShownImage());
  update();
}

void CUnwrapPictureArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // The scroll position enters through the offsets alone, so `shown_` stays the same while
  // scrolling.
  p.drawImage(view_.DrawX(), view_.DrawY(), shown_);
}

void CUnwrapPictureArea::resizeEvent(QResizeEvent* e) {
  // The view learns its new size before the signal goes out, because SyncBars, connected to it,
  // reads ranges that depend on that size.
  view_.SetWindowSize(e->size().width(), e->size().height());
  QWidget::resizeEvent(e);
  emit sizeChanged();
}

CUnwrapErrorsDialog::CUnwrapErrorsDialog(fourier::UnwrapErrorsDialogModel& view, QWidget* parent)
    : QDialog(parent), view_(view) {
  setObjectName("unwrapErrorsDialog");
  setWindowTitle(kTitle);
  area_ = new CUnwrapPictureArea(view_, this);
  horizontal_ = new QScrollBar(Qt::Horizontal, this);
  horizontal_->setObjectName("unwrapHorizontalBar");
  vertical_ = new QScrollBar(Qt::Vertical, this);
  vertical_->setObjectName("unwrapVerticalBar");
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    bar->setSingleStep(fourier::UnwrapErrorsDialogModel::kLineStep);
    bar->setPageStep(fourier::UnwrapErrorsDialogModel::kPageStep);
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      // SyncBars moves the bars itself; those changes must not be taken for scrolling by the user.
      if (syncing_) return;
      view_.SetScroll(horizontal_->value(), vertical_->value());
      // Reads the position back, so the bars show what the view made of the request.
      SyncBars();
    });
  }
  highlight_ = new QCheckBox(kHighlightText, this);
  highlight_->setObjectName("highlightBoundariesBox");
  highlight_->setChecked(view_.highlightBoundaries);
  connect(highlight_, &QCheckBox::toggled, this, [this](bool on) {
    // The flag has to be set before Reload, which asks the view for the picture to show.
    view_.highlightBoundaries = on;
    area_->Reload();
    SyncBars();
  });
  connect(area_, &CUnwrapPictureArea::sizeChanged, this, &CUnwrapErrorsDialog::SyncBars);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->addWidget(area_, 0, 0);
  grid->addWidget(vertical_, 0, 1);
  grid->addWidget(horizontal_, 1, 0);
  grid->addWidget(highlight_, 2, 0, 1, 2);
  grid->addWidget(box, 3, 0, 1, 2);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);

  // Dragged no larger than the picture plus the frame and the room of the controls below.
  // Qt's maximum size is the inside of the window, the frame comes on top of it.
  setMaximumSize(view_.MaxTrackWidth(0), view_.MaxTrackHeight(0));
  // A small picture limits the opening size too: with a maximum of 500 × 900 the dialog opens at
  // 500 × 560.
  resize(std::min(640, maximumWidth()), std::min(560, maximumHeight()));
  SyncBars();
}

void CUnwrapErrorsDialog::SyncBars() {
  // setRange can move a bar and emit valueChanged: a bar at 250 whose range shrinks to 0..100
  // jumps to 100. Without the flag the handler would write that half-updated pair of positions
  // into the view and call SyncBars again.
  syncing_ = true;
  horizontal_->setRange(0, view_.MaxScrollX());
  vertical_->setRange(0, view_.MaxScrollY());
  horizontal_->setValue(view_.ScrollX());
  vertical_->setValue(view_.ScrollY());
  // Showing or hiding a bar changes the room left for the area; its resize event then leads back
  // here through sizeChanged.
  horizontal_->setVisible(view_.HorizontalBarVisible());
  vertical_->setVisible(view_.VerticalBarVisible());
  syncing_ = false;
  area_->update();
}

// ---- Tilt Report -------------------------------------------------------------------------

CTiltReportDialog::CTiltReportDialog(const std::string& text, QWidget* parent) : QDialog(parent) {
  setObjectName("tiltReportDialog");
  setWindowTitle(kTitle);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName("tiltReportText");
  edit_->setReadOnly(true);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The lines end in CR LF; the edit breaks lines at LF.
  QString shown = QString::fromStdString(text);
  shown.remove(QLatin1Char('\r'));
  edit_->setPlainText(shown);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_, 1);
  layout->addWidget(box);
  resize(520, 360);
}

// ---- Picture window ------------------------------------------------------------------------

CPictureWindow::CPictureWindow(const std::string& title, QWidget* parent) : QDialog(parent) {
  setObjectName("pictureWindow");
  setWindowTitle(QString::fromStdString(title));
  setModal(false);
  // Closing deletes the window, so it must be created with new, and a pointer kept to it is
  // invalid afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
}

void CPictureWindow::SetPicture(const raster::ArgbImage& picture) {
  picture_ = ToQImage(picture);
  if (picture_.isNull()) return;
  // 1:1 up to a window that fits on a screen; a larger stage picture is shown smaller.
  const QSize most(kMaxSide, kMaxSide);
  const QSize size = picture_.size();
  // A 400 × 300 picture opens at its own size; one of 1600 × 1200 opens at 800 × 600.
  resize(size.width() <= most.width() && size.height() <= most.height()
             ? size
             : size.scaled(most, Qt::KeepAspectRatio));
  update();
}

void CPictureWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (picture_.isNull()) return;
  // The whole picture in the window, its aspect kept.
  const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(QPoint(0, 0), fitted), picture_);
}

}  // namespace qm::ui
