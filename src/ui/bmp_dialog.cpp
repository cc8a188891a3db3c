/*
 * Builds a file chooser with a preview column at its side and passes each selection to a preview
 * model. Path changes arrive through currentChanged; the model receives the path, and ShowModel
 * copies its texts and thumbnail into the labels. The check box takes the same route with the
 * remembered path, and closing empties the model first. The labels hold nothing of their own, so
 * whatever changes the model has to be followed by ShowModel.
 */
#include "ui/bmp_dialog.h"
#include "ui/dialog_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace qm::ui {

CBmpDialog::CBmpDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
  // The side panel needs the widget-based chooser.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  setNameFilters({QString::fromLatin1(kImageFilter), QString::fromLatin1(kAllFilter)});

  auto* panel = new QWidget(this);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(6, 0, 0, 0);
  auto* caption2 = new QLabel(QStringLiteral("Preview"), panel);
  picture_ = new QLabel(panel);
  picture_->setObjectName(QStringLiteral("previewArea"));
  // A fixed size keeps the layout still while pictures of different shapes come and go.
  picture_->setFixedSize(kPreviewSide, kPreviewSide);
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture_->setFrameShape(QFrame::Box);
  width_ = new QLabel(panel);
  height_ = new QLabel(panel);
  size_ = new QLabel(panel);
  showPreview_ = new QCheckBox(QStringLiteral("Show Preview"), panel);
  showPreview_->setChecked(true);
  column->addWidget(caption2);
  column->addWidget(picture_);
  column->addWidget(width_);
  column->addWidget(height_);
  column->addWidget(size_);
  column->addWidget(showPreview_);
  column->addStretch(1);
  // The panel gets a new column to the right of the existing ones and spans every row: in a grid
  // of 4 rows and 3 columns it goes to row 0, column 3, 4 rows high.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
  } else if (layout()) {
    layout()->addWidget(panel);
  }
  // The side panel takes its width from the chooser: widen the dialog by as much, so that
  // the file list and the long image filter keep their room.
  resize(sizeHint().expandedTo(size()));

  connect(this, &QFileDialog::currentChanged, this, &CBmpDialog::SelectionChanged);
  connect(showPreview_, &QCheckBox::toggled, this, [this](bool on) {
    preview_.SetShowPreview(on);
    // The model gets the remembered path again, so switching the preview on needs no new click in
    // the list. The flag is set before this, so that the path arrives with the preview already on.
    if (on && !current_.isEmpty()) preview_.SelectionChanged(current_.toStdString());
    ShowModel();
  });
}

QString CBmpDialog::WidthText() const {
  return width_->text();
}
QString CBmpDialog::HeightText() const {
  return height_->text();
}
QString CBmpDialog::SizeText() const {
  return size_->text();
}

void CBmpDialog::SelectionChanged(const QString& path) {
  // Remembered even while the preview is off, because the check box handler needs it later.
  current_ = path;
  if (path.isEmpty())
    preview_.Clear();
  else
    preview_.SelectionChanged(path.toStdString());
  ShowModel();
}

// Accepting and rejecting both end here. The panel is emptied before the base class hides the
// dialog and emits its finished signal.
void CBmpDialog::done(int result) {
  preview_.Clear();  // the preview picture is not kept once the dialog closes
  ShowModel();
  QFileDialog::done(result);
}

void CBmpDialog::ShowModel() {
  width_->setText(QString::fromStdString(preview_.WidthText()));
  height_->setText(QString::fromStdString(preview_.HeightText()));
  size_->setText(QString::fromStdString(preview_.SizeText()));
  if (!preview_.HasPreview()) {
    // Without this the picture of the previous selection would stay beside the new texts.
    picture_->clear();
    return;
  }
  picture_->setPixmap(QPixmap::fromImage(ToQImage(preview_.Thumbnail())));
}

}  // namespace qm::ui
