/*
 * Builds two small dialogs and keeps their rules on what reaches the caller. The brightness dialog
 * hands slider positions to a model it does not own, and asks for a refresh through the `changed`
 * hook when the model reports a change. Closing or destroying it ends in Detach, which drops the
 * model pointer and calls the `closed` hook, after which the remaining handlers do nothing to the
 * model. The threshold dialog has no model: it checks its text on OK and stores the value only
 * when that is a number from 0 to 1.
 */
#include "ui/picture_dialogs.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <optional>

#include "image/brightness_dialog_model.h"
#include "ui/zernike_dialogs.h"

namespace qm::ui {

// ---- Brightness and Contrast ---------------------------------------------------------------

CBrightnessDialog::CBrightnessDialog(image::BrightnessDialogModel& model, app::ModelessHooks hooks,
                                     QWidget* parent)
    : QDialog(parent), model_(&model), hooks_(std::move(hooks)) {
  setObjectName("brightnessDialog");
  setWindowTitle(kTitle);
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName("brightnessSlider");
  slider_->setRange(image::BrightnessDialogModel::kMinimum, image::BrightnessDialogModel::kMaximum);
  slider_->setTickInterval(image::BrightnessDialogModel::kTickInterval);
  slider_->setTickPosition(QSlider::TicksBelow);
  // Set before the signals are connected, so the starting position does not count as a change and
  // renders nothing.
  slider_->setValue(model.Position());
  echo_ = new QLabel(QString::fromStdString(model.PositionText()), this);
  echo_->setObjectName("brightnessEcho");
  echo_->setMinimumWidth(30);

  auto* accept = new QPushButton("Accept", this);
  accept->setObjectName("acceptButton");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cancelButton");
  connect(accept, &QPushButton::clicked, this, &CBrightnessDialog::AcceptChange);
  connect(cancel, &QPushButton::clicked, this, [this] {
    // The model must be cancelled before close(), because closing detaches it.
    if (model_) model_->Cancel();
    close();
  });

  // A drag renders once, when the slider is let go; keys and page clicks move it without a
  // drag and render at once.
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    // The echo follows a drag at every step. Dragging from 50 to 70 rewrites it all the way but
    // calls Released once, with 70, from sliderReleased.
    echo_->setText(QString::number(v));
    if (!slider_->isSliderDown()) Released(v);
  });
  connect(slider_, &QSlider::sliderReleased, this, [this] { Released(slider_->value()); });

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Brightness", this));
  row->addWidget(slider_, 1);
  row->addWidget(echo_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(accept);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  resize(360, 110);
}

CBrightnessDialog::~CBrightnessDialog() {
  // Covers a dialog deleted without a close event, for instance by its parent. After a normal
  // close the model is already null and this does nothing.
  Detach();
}

void CBrightnessDialog::Open() {
  show();
  raise();
  activateWindow();
}

void CBrightnessDialog::Released(int position) {
  if (!model_) return;
  if (model_->Release(position) && hooks_.changed) hooks_.changed();
  // The model's own text replaces the number that the valueChanged handler wrote.
  echo_->setText(QString::fromStdString(model_->PositionText()));
}

void CBrightnessDialog::AcceptChange() {
  if (!model_) return;
  if (model_->Accept() && hooks_.changed) hooks_.changed();
  close();
}

void CBrightnessDialog::closeEvent(QCloseEvent* e) {
  // The owner is told while the dialog is still complete; with WA_DeleteOnClose it is deleted
  // after this event.
  Detach();
  QDialog::closeEvent(e);
}

void CBrightnessDialog::Detach() {
  if (!model_) return;
  // Cleared before the hook runs, so a hook that leads back here stops at the check above and the
  // owner is told once.
  model_ = nullptr;
  if (hooks_.closed) hooks_.closed();
}

// ---- Threshold ---------------------------------------------------------------------------

CThresholdDialog::CThresholdDialog(double proposed, QWidget* parent) : QDialog(parent) {
  setObjectName("thresholdDialog");
  setWindowTitle(kTitle);
  edit_ = new QLineEdit(NumberText(proposed), this);
  edit_->setObjectName("thresholdEdit");
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(kText, this));
  layout->addWidget(edit_);
  layout->addWidget(box);
}

void CThresholdDialog::accept() {
  const std::optional<double> v = ParseNumber(edit_->text());
  if (!v) {
    QMessageBox::warning(this, kTitle, kEnterNumberMessage);
    edit_->setFocus();
    return;
  }
  if (*v < 0.0 || *v > 1.0) {
    QMessageBox::warning(this, kTitle, kRangeMessage);
    edit_->setFocus();
    edit_->selectAll();
    return;
  }
  // Written only after both checks pass, so value() stays 0 when the dialog is cancelled.
  value_ = *v;
  QDialog::accept();
}

}  // namespace qm::ui
