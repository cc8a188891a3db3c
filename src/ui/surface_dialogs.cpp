/*
 * Builds four Qt dialogs in code and binds the widgets of each to a model. The constructors show
 * the model's values and connect the widgets, so that what the user types or picks goes into the
 * model straight away. Where input can be refused, accept() asks the model to check it and calls
 * QDialog::accept() only on success, which is what keeps the dialog open after a bad number. The
 * lighting dialog also works in the other direction: after a slider move or a preset it sets its
 * sliders and numbers from the model again.
 */
#include "ui/surface_dialogs.h"
#include "ui/dialog_widgets.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <map>

namespace qm::ui {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

QLabel* Help(QWidget* parent, const char* text) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setWordWrap(true);
  return l;
}

// A small grey picture of a calibration pattern of unit height.
QPixmap PatternPicture(fringes::CalibrationPatternKind kind) {
  constexpr int kSide = 48;
  fringes::CalibrationPattern p;
  p.pvWaves = 1.0;
  p.kind = kind;
  QImage image(kSide, kSide, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) {
      // Samples at pixel centres, mapping the square to -1 … 1 with y pointing up. With a half
      // side of 24, column 0 gives x = 0.5 / 24 - 1 = -0.979 and column 47 gives 0.979, so the
      // picture is symmetric.
      const double x = (c + 0.5) / (kSide / 2.0) - 1.0;
      const double y = 1.0 - (r + 0.5) / (kSide / 2.0);
      // Pixels outside the unit circle keep the white fill, which makes the pattern appear as a
      // disk.
      if (x * x + y * y > 1.0) continue;
      // Shifts the height by half a wave so that -0.5 becomes 0 (black), 0 becomes 128 and 0.5
      // becomes 255 (white). qRgb keeps only the low eight bits, so a height outside -0.5 … 0.5
      // would wrap round to a wrong grey instead of saturating.
      const int g = static_cast<int>(std::lround((p.HeightAt(x, y) + 0.5) * 255.0));
      image.setPixel(c, r, qRgb(g, g, g));
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace

// ---- Height ----------------------------------------------------------------------------

CHeightDialog::CHeightDialog(display::HeightDialogModel& model, display::SurfaceSettings& settings,
                             MessageFunction message, QWidget* parent)
    : QDialog(parent), model_(model), settings_(settings), message_(std::move(message)) {
  using M = display::HeightDialogModel;
  setWindowTitle(QString::fromLatin1(M::kTitle));
  // Ties one text member of the model to the object name, label and help text of its field. The
  // pointer to member lets a single loop build and connect all the fields, so a new field needs
  // only a new row.
  struct Row {
    std::string M::*text;
    const char* name;
    const char* label;
    const char* help;
  };
  static const Row kRows[] = {
      {&M::waveLimitText, "waveLimit", M::kWaveLimitLabel, M::kWaveLimitHelp},
      {&M::surfaceScaleText, "surfaceScale", M::kSurfaceScaleLabel, M::kSurfaceScaleHelp},
      {&M::backWallScaleText, "backWallScale", M::kBackWallLabel, M::kBackWallHelp},
  };
  auto* layout = new QVBoxLayout(this);
  for (const Row& r : kRows) {
    auto* edit = new QLineEdit(Q(model_.*r.text), this);
    edit->setObjectName(QString::fromLatin1(r.name));
    auto* form = new QFormLayout;
    form->addRow(QString::fromLatin1(r.label), edit);
    layout->addLayout(form);
    layout->addWidget(Help(this, r.help));
    // Copied out of the row so that the lambda holds its own pointer to member. textEdited fires
    // for the user's typing but not for setText, and it keeps the model's text current for both
    // Parse() and SaveAsDefault().
    std::string M::*field = r.text;
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { model_.*field = text.toStdString(); });
  }
  auto* save = new QPushButton(QString::fromLatin1(M::kSaveAsDefault), this);
  save->setObjectName(QStringLiteral("saveAsDefault"));
  // Keeps Enter in a line edit from pressing this button, which would store defaults when the user
  // meant to confirm.
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, [this] {
    // An empty string means there is nothing to report. The dialog stays open either way, and
    // without a message function an error is dropped silently.
    const std::string error = model_.SaveAsDefault(settings_);
    if (!error.empty() && message_) message_(error);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addStretch();
  buttons->addWidget(OkCancel(this));
  layout->addLayout(buttons);
}

// Uses Parse() only as a check: the parsed values are not stored here, since the model already
// holds the texts. Returning before QDialog::accept() leaves the dialog open with the user's text
// intact.
void CHeightDialog::accept() {
  const display::HeightDialogModel::Parsed parsed = model_.Parse();
  if (!parsed.values) {
    if (message_) message_(parsed.error);
    return;
  }
  QDialog::accept();
}

// ---- Graph Properties ------------------------------------------------------------------

CLightingDialog::CLightingDialog(display::LightingDialogModel& model, std::function<void()> closed,
                                 QWidget* parent)
    : QDialog(parent), model_(model), closed_(std::move(closed)) {
  setWindowTitle(QString::fromLatin1(display::LightingDialogModel::kTitle));
  setModal(false);
  // The dialog must be created with new, because Qt deletes it after it closes.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* layout = new QVBoxLayout(this);
  std::map<std::string, QGridLayout*> groups;
  for (const display::LightSliderRow& row : display::kLightSliderRows) {
    // The reference points into the map, so assigning grid below also records it for later rows of
    // the same group. Boxes appear in the order in which the table first names their group, not in
    // the map's sorted order.
    QGridLayout*& grid = groups[row.group];
    if (!grid) {
      auto* box = new QGroupBox(QString::fromLatin1(row.group), this);
      grid = new QGridLayout(box);
      layout->addWidget(box);
    }
    // An empty QGridLayout already reports one row, so the first slider of a group goes into row
    // 1, the next into row 2.
    const int line = grid->rowCount();
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("slider%1").arg(row.sliderId));
    slider->setRange(display::LightingDialogModel::kSliderMin,
                     display::LightingDialogModel::kSliderMax);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    auto* number = new QLabel(this);
    number->setObjectName(QStringLiteral("number%1").arg(row.numberId));
    // Reserves room for four digits so that the sliders do not change width as the number grows
    // from "9" to "100".
    number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    grid->addWidget(new QLabel(QString::fromLatin1(row.label), this), line, 0);
    grid->addWidget(slider, line, 1);
    grid->addWidget(number, line, 2);
    // ShowValues() dereferences every entry of both arrays, so the table must supply a row for
    // each parameter from 0 to kLightParamCount - 1.
    sliders_[row.parameter] = slider;
    numbers_[row.parameter] = number;
    const int parameter = row.parameter;
    // The slider's own steps are the model's line and page steps, so every scroll action
    // arrives as the position it leads to.
    connect(slider, &QSlider::valueChanged, this, [this, parameter](int value) {
      // Setting a slider from ShowValues() also emits valueChanged. Without this test the refresh
      // would be sent back to the model as if the user had scrolled.
      if (showing_) return;
      model_.Scroll(parameter, display::SliderAction::kThumb, value);
      ShowValues();
    });
  }

  auto* presets = new QHBoxLayout;
  for (const display::LightPresetRow& row : display::kLightPresetRows) {
    auto* button = new QPushButton(QString::fromLatin1(row.caption), this);
    button->setObjectName(QStringLiteral("preset%1").arg(row.buttonId));
    button->setAutoDefault(false);
    const display::LightPreset preset = row.preset;
    connect(button, &QPushButton::clicked, this, [this, preset] {
      model_.ApplyPreset(preset);
      ShowValues();
    });
    presets->addWidget(button);
  }
  layout->addLayout(presets);
  layout->addWidget(OkCancel(this, false));

  // Whichever way the dialog closes (OK, Escape, the window's close box), the owner of the
  // model hears it once; the model may be gone right after.
  connect(this, &QDialog::finished, this, [this] {
    // The callback is moved out before it runs, so a second finished signal finds nothing to call.
    // The explicit nullptr is needed because a moved-from std::function has no guaranteed state.
    std::function<void()> closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed();
  });
  // Has to follow the loop that fills sliders_ and numbers_.
  ShowValues();
}

void CLightingDialog::ShowValues() {
  showing_ = true;
  for (int p = 0; p < display::kLightParamCount; ++p) {
    sliders_[p]->setValue(model_.SliderValue(p));
    numbers_[p]->setText(Q(model_.NumberText(p)));
  }
  showing_ = false;
}

// ---- FFT Zernike Smoothing -------------------------------------------------------------

CZernikeSmoothingDialog::CZernikeSmoothingDialog(wavefront::ZernikeSmoothingDialogModel& model,
                                                 QWidget* parent)
    : QDialog(parent) {
  using M = wavefront::ZernikeSmoothingDialogModel;
  setWindowTitle(Q(M::kTitle));
  auto* group = new QButtonGroup(this);
  auto* grid = new QGridLayout;
  for (int i = 0; i < static_cast<int>(M::kOrders.size()); ++i) {
    auto* radio = new QRadioButton(QString::number(M::kOrders[i]), this);
    radio->setObjectName(QStringLiteral("order%1").arg(M::kOrders[i]));
    // Set before the group's signal is connected, so showing the current choice does not call
    // Select().
    radio->setChecked(i == model.SelectedIndex());
    // The button id is the index into kOrders, not the order itself: if 10 is the second order,
    // its id is 1. Select() and SelectedIndex() work with the same index.
    group->addButton(radio, i);
    grid->addWidget(radio, i, 0);
    grid->addWidget(new QLabel(Q(M::Caption(i)), this), i, 1);
  }
  connect(group, &QButtonGroup::idToggled, this, [&model](int id, bool on) {
    // A change toggles two buttons, the old one off and the new one on; only the second carries
    // the choice. It reaches the model at the click, and OK merely ends the dialog.
    if (on) model.Select(id);
  });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(OkCancel(this));
}

// ---- PV error height -------------------------------------------------------------------

CCalibrationPatternDialog::CCalibrationPatternDialog(fringes::CalibrationPattern& pattern,
                                                     QWidget* parent)
    : QDialog(parent), pattern_(pattern), model_(pattern) {
  using M = fringes::CalibrationIgramDialogModel;
  using Kind = fringes::CalibrationPatternKind;
  setWindowTitle(QString::fromLatin1(M::kCaption));
  pv_ = new QLineEdit(Q(model_.PvText()), this);
  pv_->setObjectName(QStringLiteral("pvWaves"));
  connect(pv_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetPvText(text.toStdString()); });
  auto* form = new QFormLayout;
  form->addRow(QString::fromLatin1(M::kPvLabel), pv_);

  auto* kinds = new QGridLayout;
  // Builds one radio button with its picture below it. The buttons exclude each other because they
  // share this dialog as parent, so no button group is needed. The inner lambda copies kind, since
  // it outlives this call.
  auto radio = [&](Kind kind, const char* name, const char* label, int column) {
    auto* b = new QRadioButton(QString::fromLatin1(label), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(model_.Kind() == kind);
    connect(b, &QRadioButton::toggled, this, [this, kind](bool on) {
      if (on) model_.SetKind(kind);
    });
    auto* picture = new QLabel(this);
    picture->setPixmap(PatternPicture(kind));
    kinds->addWidget(b, 0, column);
    kinds->addWidget(picture, 1, column);
  };
  radio(Kind::kStar, "star", M::kStarLabel, 0);
  radio(Kind::kCircles, "circles", M::kCirclesLabel, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Help(this, M::kIntroText));
  layout->addWidget(Help(this, M::kHelpText));
  layout->addLayout(form);
  layout->addLayout(kinds);
  layout->addWidget(OkCancel(this));
}

// The caller's pattern is written only here, after the model has accepted the input. On a refusal
// the text is selected so that the next keystroke replaces it.
void CCalibrationPatternDialog::accept() {
  const std::optional<fringes::CalibrationPattern> accepted = model_.Accept();
  if (!accepted) {
    pv_->setFocus();
    pv_->selectAll();
    return;
  }
  pattern_ = *accepted;
  QDialog::accept();
}

}  // namespace qm::ui
