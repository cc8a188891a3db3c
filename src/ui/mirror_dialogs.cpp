/*
 * Lays out four dialogs and moves values both ways between their widgets and the objects that do
 * the calculating. Typed text goes through FieldForm to the model's UserEdited, and clicks call a
 * model method; handlers that affect derived values then call ShowState, ShowResults or ShowFields
 * to show the model's answer. A value written back must not return as input, so edits listen to
 * textEdited, which setText does not emit, and check marks are set with signals blocked or before
 * their handler is connected. Models are held by reference and must outlive their dialogs. The
 * warning dialog has no model and answers by accept or reject.
 */
#include "ui/mirror_dialogs.h"
#include "ui/dialog_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstddef>
#include <functional>
#include <span>

namespace qm::ui {
namespace {

// The object name is what findChild looks up, so the names passed in are part of the dialog's
// interface and not mere decoration.
QLineEdit* Edit(QWidget* parent, const char* name, const std::string& text) {
  auto* e = new QLineEdit(Q(text), parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// Starts empty and is filled later by the dialog's refresh method. NoFocus keeps the field out of
// the tab order, so tabbing passes from one editable control to the next.
QLineEdit* ReadOnly(QWidget* parent, const char* name) {
  QLineEdit* e = Edit(parent, name, {});
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

QLabel* Text(QWidget* parent, const char* text) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setWordWrap(true);
  return l;
}

// setChecked emits toggled just as a click does. Blocking the signal lets a refresh copy the
// model's state into a button without running the handler that would change the model again.
void SetChecked(QAbstractButton* b, bool on) {
  const QSignalBlocker block(b);
  b->setChecked(on);
}

//! One line edit of a model's form: the model's field, the edit's object name, its label.
template <class Field>
struct FormRow {
  Field field;
  const char* name;
  const char* label;
};

//! A form of one line edit per row, each showing the model's text of its field and handing
//! every typed change to the model; `edited` runs after the model has taken it. Each edit is
//! also kept in `edits` at its field, when `edits` is given.
template <class Model, std::size_t N>
QFormLayout* FieldForm(QDialog* dialog, Model& model,
                       const FormRow<typename Model::Field> (&rows)[N],
                       std::function<void()> edited = {}, std::span<QLineEdit*> edits = {}) {
  // The layout has no parent yet; the dialog takes it over when the caller adds it to its main
  // layout. The edits already belong to the dialog.
  auto* form = new QFormLayout;
  for (const FormRow<typename Model::Field>& r : rows) {
    QLineEdit* e = Edit(dialog, r.name, model.Text(r.field));
    // The field's value is the index, so a span that is given must reach beyond the largest field
    // in the rows. An empty span means the caller does not need the edits later.
    if (!edits.empty()) edits[r.field] = e;
    form->addRow(QString::fromLatin1(r.label), e);
    // A copy, because the handler runs long after this loop and should not hold a reference into
    // the rows. The model, in contrast, is captured by reference and has to live as long as the
    // edits can send text.
    const typename Model::Field f = r.field;
    QObject::connect(e, &QLineEdit::textEdited, dialog, [&model, f, edited](const QString& text) {
      // The order matters: `edited` reads derived values back from the model, so it has to run
      // after the model has the new text. It may be an empty function, hence the test.
      model.UserEdited(f, text.toStdString());
      if (edited) edited();
    });
  }
  return form;
}

}  // namespace

// ---- Mirror Info -----------------------------------------------------------------------

CMirrorInfoDialog::CMirrorInfoDialog(optics::MirrorInfoDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = optics::MirrorInfoDialogModel;
  setWindowTitle(QString::fromLatin1(kTitle));

  static constexpr FormRow<M::Field> kRows[] = {
      {M::kName, "name", "Mirror ID:"},
      {M::kDiameter, "diameter", "Diameter:"},
      {M::kRoc, "roc", "Roc:"},
      {M::kFNumber, "fNumber", "F Number:"},
      {M::kConic, "conic", "Desired Conic:"},
      {M::kObstruction, "obstruction", "Obstruction diameter:"},
      {M::kWavelength, "wavelength", "Test wavelength nm:"},
  };
  // ShowState runs after each keystroke because the null and the spacing are derived from these
  // fields. The edits are kept in edits_ so that the rewrite listener below can reach them by
  // field.
  QFormLayout* form = FieldForm(
      this, model_, kRows, [this] { ShowState(); }, edits_);
  // The model rewrites linked fields (F number from ROC and back, all lengths on a units
  // change, everything after "Read"); setText does not come back as an edit.
  model_.SetRewriteListener([this](M::Field f, const std::string& text) {
    // The comparison leaves an edit that already shows the text alone, so the caret does not jump
    // while the user types in it. A field without a row in the form has a null entry and is
    // skipped.
    if (edits_[f] && edits_[f]->text() != Q(text)) edits_[f]->setText(Q(text));
  });

  units_ = new QCheckBox(QStringLiteral("Units in mm"), this);
  units_->setObjectName(QStringLiteral("unitsMm"));
  connect(units_, &QCheckBox::toggled, this, [this] {
    // The model flips its units rather than taking the new state, so box and model must agree
    // before each click. ShowState keeps them in step with signals blocked; an unblocked
    // setChecked for a configuration in mm would flip the units while the dialog opens.
    model_.ToggleUnits();
    ShowState();
  });

  artificialNull_ = new QCheckBox(QStringLiteral("Artificial Null"), this);
  artificialNull_->setObjectName(QStringLiteral("artificialNull"));
  null_ = ReadOnly(this, "nullValue");
  connect(artificialNull_, &QCheckBox::toggled, this, [this](bool on) {
    model_.SetArtificialNull(on);
    ShowState();
  });
  auto* nullRow = new QHBoxLayout;
  nullRow->addWidget(artificialNull_);
  nullRow->addWidget(null_);

  doublePass_ = new QCheckBox(QStringLiteral("Double Pass"), this);
  doublePass_->setObjectName(QStringLiteral("doublePass"));
  connect(doublePass_, &QCheckBox::toggled, this, [this](bool on) {
    model_.SetDoublePass(on);
    ShowState();
  });

  auto* tracing = new QGroupBox(this);
  oneColour_ = new QRadioButton(QStringLiteral("One Color Traced"), tracing);
  oneColour_->setObjectName(QStringLiteral("oneColour"));
  lightAndDark_ = new QRadioButton(QStringLiteral("Light and Dark Fringes Traced"), tracing);
  lightAndDark_->setObjectName(QStringLiteral("lightAndDark"));
  auto* tracingLayout = new QVBoxLayout(tracing);
  tracingLayout->addWidget(oneColour_);
  tracingLayout->addWidget(lightAndDark_);
  connect(oneColour_, &QRadioButton::toggled, this, [this](bool on) {
    // Choosing one button unchecks the other, so both emit toggled. The one switched off returns
    // here, which leaves a single SetTraceMode call per choice: 0 from this button, 1 from the
    // other.
    if (!on) return;
    model_.SetTraceMode(0);
    ShowState();
  });
  connect(lightAndDark_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    model_.SetTraceMode(1);
    ShowState();
  });

  spacing_ = ReadOnly(this, "spacing");
  auto* spacingRow = new QFormLayout;
  spacingRow->addRow(QStringLiteral("Spacing in waves"), spacing_);

  auto* read = new QPushButton(QStringLiteral("Read"), this);
  read->setObjectName(QStringLiteral("read"));
  // Push buttons in a dialog are auto-default unless told otherwise, so Enter in a line edit could
  // press "Read" and replace what was typed.
  read->setAutoDefault(false);
  auto* save = new QPushButton(QStringLiteral("Save"), this);
  save->setObjectName(QStringLiteral("save"));
  save->setAutoDefault(false);
  connect(read, &QPushButton::clicked, this, [this] {
    // Changed line edits arrive through the rewrite listener; ShowState adds the check boxes, the
    // radio buttons and the derived fields.
    model_.ReadButton();
    ShowState();
  });
  connect(save, &QPushButton::clicked, this, [this] { model_.SaveButton(); });
  auto* files = new QHBoxLayout;
  files->addWidget(read);
  files->addWidget(save);
  files->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(units_);
  layout->addWidget(Text(this, M::kHelpText));
  layout->addLayout(nullRow);
  layout->addWidget(doublePass_);
  layout->addWidget(tracing);
  layout->addLayout(spacingRow);
  layout->addLayout(files);
  layout->addWidget(OkCancel(this));
  // The first fill comes last because ShowState dereferences widgets created throughout the
  // constructor.
  ShowState();
}

CMirrorInfoDialog::~CMirrorInfoDialog() {
  // The listener captures this dialog, so leaving it in place would let a later rewrite in the
  // model write to deleted edits.
  model_.SetRewriteListener({});  // the model may outlive its window
}

// Copies the working configuration into the check marks and asks the model for the derived texts.
// The line edits are not touched here; they change by typing or through the rewrite listener.
void CMirrorInfoDialog::ShowState() {
  const optics::MirrorConfig& w = model_.working();
  SetChecked(units_, w.unitsMm);
  SetChecked(artificialNull_, w.artificialNull);
  SetChecked(doublePass_, w.doublePass);
  // Any trace mode other than 1 shows as one colour. Qt refuses to uncheck the checked button of
  // an exclusive pair, so for mode 1 this line may have no effect and the next one makes the
  // switch by checking the other button.
  SetChecked(oneColour_, w.traceMode != 1);
  SetChecked(lightAndDark_, w.traceMode == 1);
  null_->setText(Q(model_.NullText()));
  spacing_->setText(Q(model_.SpacingText()));
}

// ---- Bath astig calculator -------------------------------------------------------------

CBathAstigDialog::CBathAstigDialog(optics::BathAstigDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = optics::BathAstigDialogModel;
  setWindowTitle(QString::fromLatin1(kTitle));
  static constexpr FormRow<M::Field> kRows[] = {
      {M::kRoc, "roc", "ROC mm:"},
      {M::kDiameter, "diameter", "Mirror Diameter mm:"},
      {M::kBeam, "beam", "Beam Separation mm:"},
  };
  // No edits are kept, since ShowResults writes to the read-only fields and leaves the typed ones
  // alone.
  QFormLayout* form = FieldForm(this, model_, kRows, [this] { ShowResults(); });
  auto* remove = new QCheckBox(QString::fromLatin1(M::kRemoveText), this);
  remove->setObjectName(QStringLiteral("remove"));
  // Set before the handler is connected, so opening the dialog does not send the model its own
  // value.
  remove->setChecked(model_.remove());
  connect(remove, &QCheckBox::toggled, this, [this](bool on) { model_.SetRemove(on); });

  nm_ = ReadOnly(this, "nm");
  z4_ = ReadOnly(this, "z4");
  waves_ = ReadOnly(this, "waves");
  // Read once; the caption keeps the wavelength the model reported when the dialog was built.
  auto* wavelength = new QLabel(Q(model_.WavelengthText()), this);
  wavelength->setObjectName(QStringLiteral("wavelength"));
  auto* results = new QGridLayout;
  results->addWidget(new QLabel(QStringLiteral("nm"), this), 0, 0);
  results->addWidget(nm_, 0, 1);
  results->addWidget(wavelength, 1, 0);
  results->addWidget(waves_, 1, 1);
  results->addWidget(new QLabel(QStringLiteral("Z4"), this), 2, 0);
  results->addWidget(z4_, 2, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Text(this, M::kFormulaText));
  layout->addLayout(results);
  layout->addWidget(remove);
  layout->addWidget(OkCancel(this));
  ShowResults();
}

void CBathAstigDialog::ShowResults() {
  nm_->setText(Q(model_.NmText()));
  z4_->setText(Q(model_.Z4Text()));
  waves_->setText(Q(model_.Z4Text()));
}

// ---- Null Variation --------------------------------------------------------------------

CNullVariationDialog::CNullVariationDialog(optics::NullVariationDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = optics::NullVariationDialogModel;
  setWindowTitle(QString::fromLatin1(kTitle));
  static constexpr FormRow<M::Field> kRows[] = {
      {M::kRoc, "roc", "ROC:"},
      {M::kDiameter, "diameter", "Diameter:"},
      {M::kRocTolerance, "rocTolerance", "ROC Tolerance +-:"},
      {M::kDiameterTolerance, "diameterTolerance", "Diameter Tolerance+-:"},
  };
  // Without an `edited` function, typing updates the model but leaves the result field as it is
  // until "Compute" or a change of units calls ShowFields.
  QFormLayout* form = FieldForm(this, model_, kRows, {}, edits_);

  auto* units = new QGroupBox(this);
  auto* inch = new QRadioButton(QStringLiteral("Inch"), units);
  inch->setObjectName(QStringLiteral("inch"));
  auto* mm = new QRadioButton(QStringLiteral("mm"), units);
  mm->setObjectName(QStringLiteral("mm"));
  (model_.inches() ? inch : mm)->setChecked(true);
  auto* unitsLayout = new QHBoxLayout(units);
  unitsLayout->addWidget(inch);
  unitsLayout->addWidget(mm);
  // One connection serves both buttons: choosing "mm" unchecks "inch", which arrives here as
  // false. It is made after the initial check mark, so building the dialog does not call
  // SetInches.
  connect(inch, &QRadioButton::toggled, this, [this](bool on) {
    model_.SetInches(on);
    ShowFields();
  });

  auto* compute = new QPushButton(QStringLiteral("Compute"), this);
  compute->setObjectName(QStringLiteral("compute"));
  compute->setAutoDefault(false);
  connect(compute, &QPushButton::clicked, this, [this] {
    model_.Compute();
    ShowFields();
  });
  result_ = ReadOnly(this, "result");
  auto* resultRow = new QHBoxLayout;
  resultRow->addWidget(new QLabel(QString::fromUtf8("Surface PV \u00b1"), this));
  resultRow->addWidget(result_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text(this, M::kIntroText));
  layout->addLayout(form);
  layout->addWidget(units);
  layout->addWidget(compute);
  layout->addWidget(Text(this, M::kResultText));
  layout->addLayout(resultRow);
  layout->addWidget(OkCancel(this, false));
  ShowFields();
}

// Rewrites the edits whose text differs from the model's, then the result. Each field index is
// dereferenced, so a field added to the model needs a row in kRows as well.
void CNullVariationDialog::ShowFields() {
  for (int f = 0; f < optics::NullVariationDialogModel::kFieldCount; ++f) {
    const QString text = Q(model_.Text(static_cast<optics::NullVariationDialogModel::Field>(f)));
    if (edits_[f]->text() != text) edits_[f]->setText(text);
  }
  result_->setText(Q(model_.ResultText()));
}

// ---- Warning Different Mirror Data -----------------------------------------------------

CMirrorDataWarningDialog::CMirrorDataWarningDialog(const optics::MirrorDataWarning& warning,
                                                   QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(kTitle));
  auto* grid = new QGridLayout;
  auto* current = new QLabel(Q(warning.currentColumnTitle), this);
  current->setObjectName(QStringLiteral("currentTitle"));
  auto* file = new QLabel(Q(warning.fileColumnTitle), this);
  file->setObjectName(QStringLiteral("fileTitle"));
  auto* currentValues = new QLabel(Q(warning.currentValues), this);
  currentValues->setObjectName(QStringLiteral("currentValues"));
  auto* fileValues = new QLabel(Q(warning.fileValues), this);
  fileValues->setObjectName(QStringLiteral("fileValues"));
  grid->addWidget(current, 0, 1);
  grid->addWidget(file, 0, 2);
  // Each column is a single label. Aligning all three to the top starts their first lines at the
  // same height, so a row label and its two values can be read across.
  grid->addWidget(new QLabel(Q(warning.rowLabels), this), 1, 0, Qt::AlignTop);
  grid->addWidget(currentValues, 1, 1, Qt::AlignTop);
  grid->addWidget(fileValues, 1, 2, Qt::AlignTop);

  auto* text = new QLabel(Q(warning.text), this);
  text->setObjectName(QStringLiteral("text"));
  text->setWordWrap(true);

  auto* keep = new QPushButton(QStringLiteral("Keep"), this);
  keep->setObjectName(QStringLiteral("keep"));
  auto* replace = new QPushButton(QStringLiteral("Replace"), this);
  replace->setObjectName(QStringLiteral("replace"));
  // Enter gives the same answer as Escape, so replacing the data takes a deliberate choice of
  // "Replace".
  keep->setDefault(true);
  connect(keep, &QPushButton::clicked, this, &QDialog::reject);
  connect(replace, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(keep);
  buttons->addWidget(replace);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(text);
  layout->addLayout(buttons);
}

}  // namespace qm::ui
