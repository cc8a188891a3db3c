/*
 * Shows a progress model it does not own by polling it. A timer calls Sync, which copies range,
 * position, text and visibility into the widgets, so the model alone decides when the window
 * appears or goes away. The cancel button and the window's own closing both go through
 * CancelPressed.
 */
#include "ui/progress_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace qm::ui {

CProgressWindow::CProgressWindow(app::ProgressDialog& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setModal(false);
  setWindowTitle(QStringLiteral("Progress"));
  auto* column = new QVBoxLayout(this);
  text_ = new QLabel(this);
  text_->setMinimumWidth(320);
  bar_ = new QProgressBar(this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  column->addWidget(text_);
  column->addWidget(bar_);
  column->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, &CProgressWindow::CancelPressed);

  // The model is written by the operations themselves (and by the jobs' sinks); the window
  // follows it on a timer instead of being told.
  timer_ = new QTimer(this);
  timer_->setInterval(kRefreshMs);
  connect(timer_, &QTimer::timeout, this, &CProgressWindow::Sync);
  timer_->start();
  Sync();
}

void CProgressWindow::Sync() {
  const int low = model_.low();
  const int high = model_.high();
  // The range goes first, because QProgressBar ignores a value outside its current range.
  if (bar_->minimum() != low || bar_->maximum() != high) bar_->setRange(low, high);
  // std::clamp needs ordered bounds, hence min and max. With 0 to 100, a position of 120 shows as
  // 100.
  bar_->setValue(std::clamp(model_.position(), std::min(low, high), std::max(low, high)));
  const QString text = QString::fromStdString(model_.text());
  if (text_->text() != text) text_->setText(text);
  if (model_.visible() != isVisible()) setVisible(model_.visible());
}

void CProgressWindow::CancelPressed() {
  model_.Cancel();
  Sync();
}

QString CProgressWindow::Text() const {
  return text_->text();
}

void CProgressWindow::reject() {
  // The base reject is not called, so the window stays until Sync finds the model no longer
  // visible.
  CancelPressed();
}

}  // namespace qm::ui
