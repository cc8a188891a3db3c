/*
 * Implements three dialogs and the number conversion they rely on. The terms dialog keeps no term
 * data of its own: clicks and typed values go to the model, and RefreshRows() then copies the
 * model's rows back into the table. filling_ separates those writes from the user's changes. The
 * rotate and wavelength dialogs work alone, reading their fields in accept() and storing an answer
 * only once the input is valid, so the caller should read answer() only after the dialog was
 * accepted.
 */
#include "ui/zernike_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <functional>

#include "base/text_format.h"
#include "optics/zernike_terms_dialog_model.h"

namespace qm::ui {

// Uses std::from_chars because it ignores the locale: the decimal sign is a point on every system.
// It stops at the first character it cannot use, so "1,5" ends at the comma and is refused because
// end is not last.
std::optional<double> ParseNumber(const QString& text) {
  const QByteArray bytes = text.trimmed().toLatin1();
  const char* first = bytes.constData();
  const char* last = first + bytes.size();
  // from_chars does not accept a leading plus sign, so it is skipped here. A lone "+" then leaves
  // an empty range and is refused by the next test.
  if (first != last && *first == '+') ++first;
  if (first == last) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // from_chars reads "nan" and "inf" as valid values, so isfinite has to refuse them. A number too
  // large for a double, such as "1e400", is refused through ec.
  if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Fifteen digits hide the binary rounding of a double: 632.8 shows as "632.8", where seventeen
// digits would give 632.79999999999995.
QString NumberText(double value) {
  return QString::fromStdString(CFormat("%.15g", value));
}

namespace {

// Opens an empty editor on a value cell and hands the typed text to the dialog when the
// edit ends; the cell shows what the model made of it after the rows are re-read.
class ValueDelegate : public QStyledItemDelegate {
 public:
  ValueDelegate(std::function<void(int, const QString&)> edited, QObject* parent)
      : QStyledItemDelegate(parent), edited_(std::move(edited)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setObjectName("valueEditor");
    return editor;
  }
  // Leaves the editor empty instead of loading the cell's text, so typing replaces the old value.
  void setEditorData(QWidget* editor, const QModelIndex&) const override {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->clear();
  }
  // Does not write to the table's own model. The callback passes the text on and refreshes the
  // rows, so the cell shows the value that was taken. An edit committed with nothing typed hands
  // over an empty string, which the receiver has to interpret.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit) edited_(index.row(), edit->text());
  }

 private:
  std::function<void(int, const QString&)> edited_;
};

}  // namespace

// ---- Zernike Terms ---------------------------------------------------------------------

CZernikeTermsDialog::CZernikeTermsDialog(optics::ZernikeTermsDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName("zernikeTermsDialog");
  setWindowTitle(QString::fromStdString(model_.Caption()));
  setModal(false);

  // The number of columns is fixed here, while RefreshRows() asks HasValueColumn() again each
  // time. The model's answer must therefore stay the same for the life of the dialog, or the
  // refresh would look for value cells that were never created.
  const bool values = model_.HasValueColumn();
  table_ = new QTableWidget(optics::ZernikeTermsDialogModel::RowCount(), values ? 2 : 1, this);
  table_->setObjectName("termsTable");
  table_->setShowGrid(true);
  table_->verticalHeader()->hide();
  QStringList headers{optics::ZernikeTermsDialogModel::kTermColumnTitle};
  if (values) headers << optics::ZernikeTermsDialogModel::kValueColumnTitle;
  table_->setHorizontalHeaderLabels(headers);
  table_->horizontalHeader()->setSectionResizeMode(kTermColumn, QHeaderView::Stretch);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // CurrentChanged opens the editor as soon as a value cell becomes current, so the user can move
  // down the column and type. Term cells are not editable and therefore only offer their check
  // box.
  table_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  // Every cell gets its item here, because RefreshRows() and OnItemChanged() use table_->item()
  // without testing for null.
  for (int row = 0; row < table_->rowCount(); ++row) {
    auto* term = new QTableWidgetItem;
    term->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    table_->setItem(row, kTermColumn, term);
    if (values) {
      auto* value = new QTableWidgetItem;
      value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(row, kValueColumn, value);
    }
  }
  if (values) {
    // The table does not take ownership of a delegate, so the delegate gets the table as parent
    // and is deleted with it. That also ends the callback's use of this dialog.
    table_->setItemDelegateForColumn(kValueColumn, new ValueDelegate(
                                                       [this](int row, const QString& text) {
                                                         model_.EditValue(row, text.toStdString());
                                                         RefreshRows();
                                                       },
                                                       table_));
  }
  connect(table_, &QTableWidget::cellChanged, this, &CZernikeTermsDialog::OnItemChanged);

  auto* buttons = new QVBoxLayout;
  AddButton("Clear all", "clearAllButton", &CZernikeTermsDialog::ClearAll);
  AddButton("Disable All", "disableAllButton", &CZernikeTermsDialog::DisableAll);
  AddButton("Enable All", "enableAllButton", &CZernikeTermsDialog::EnableAll);
  AddButton("Enable Spherical Only", "sphericalOnlyButton",
            &CZernikeTermsDialog::EnableSphericalOnly);
  AddButton("All to one", "allToOneButton", &CZernikeTermsDialog::AllToOne);
  QPushButton* apply = AddButton("Apply", "applyButton", &CZernikeTermsDialog::Apply);
  apply->setVisible(model_.ApplyVisible());
  apply->setEnabled(model_.ApplyEnabled());
  QPushButton* ok = AddButton("OK", "okButton", &CZernikeTermsDialog::Ok);
  // AddButton() turns autoDefault off for each button, so OK is the one that Enter presses.
  ok->setDefault(true);
  // findChildren returns the buttons in the order they were created, so the AddButton() calls
  // above set the order of the column. Any other push button created inside the dialog before this
  // point would end up here too.
  for (QPushButton* b : findChildren<QPushButton*>())
    buttons->addWidget(b);
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  resize(values ? 420 : 340, 560);
  RefreshRows();
}

QPushButton* CZernikeTermsDialog::AddButton(const char* text, const char* name,
                                            void (CZernikeTermsDialog::*action)()) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(name);
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, action);
  return b;
}

void CZernikeTermsDialog::Open() {
  // The rows are read before the window appears, so a reopened dialog does not flash old values.
  // The move after show() brings it back to its fixed position even if the user had dragged it
  // away.
  RefreshRows();
  show();
  move(optics::ZernikeTermsDialogModel::kScreenX, optics::ZernikeTermsDialogModel::kScreenY);
  raise();
  activateWindow();
}

void CZernikeTermsDialog::RefreshRows() {
  // setText and setCheckState emit cellChanged just as a user's click does. Without the flag,
  // writing the name of an enabled term on the first fill would find its box still unchecked, and
  // OnItemChanged() would switch the term off in the model.
  filling_ = true;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const optics::ZernikeTermsDialogModel::Row r = model_.RowAt(row);
    QTableWidgetItem* term = table_->item(row, kTermColumn);
    term->setText(QString::fromStdString(r.name));
    term->setCheckState(r.enabled ? Qt::Checked : Qt::Unchecked);
    if (model_.HasValueColumn())
      table_->item(row, kValueColumn)->setText(QString::fromStdString(r.valueText));
  }
  filling_ = false;
}

void CZernikeTermsDialog::OnItemChanged(int row, int column) {
  // Value cells are handled by ValueDelegate, so only the check box column matters here.
  if (filling_ || column != kTermColumn) return;
  const bool shown = table_->item(row, column)->checkState() == Qt::Checked;
  // cellChanged does not say what changed, and ToggleTerm() flips the flag rather than setting it.
  // Comparing first means the model is toggled only when the box really differs, for example box
  // checked and enabled false.
  if (shown != model_.RowAt(row).enabled) model_.ToggleTerm(row);
  RefreshRows();
}

// Like the actions below, runs the model's operation and then re-reads all rows, since one call
// can change many of them.
void CZernikeTermsDialog::ClearAll() {
  model_.ClearAll();
  RefreshRows();
}
void CZernikeTermsDialog::DisableAll() {
  model_.DisableAll();
  RefreshRows();
}
void CZernikeTermsDialog::EnableAll() {
  model_.EnableAll();
  RefreshRows();
}
void CZernikeTermsDialog::EnableSphericalOnly() {
  model_.EnableSphericalOnly();
  RefreshRows();
}
void CZernikeTermsDialog::AllToOne() {
  model_.AllToOne();
  RefreshRows();
}
void CZernikeTermsDialog::Apply() {
  model_.Apply();
  RefreshRows();
}
// Hides the window without going through accept(), so QDialog sends no accepted or finished
// signal. No refresh is needed, because Open() re-reads the rows.
void CZernikeTermsDialog::Ok() {
  model_.Ok();
  hide();
}

// ---- Rotate ----------------------------------------------------------------------------

CRotateDialog::CRotateDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("rotateDialog");
  setWindowTitle(kTitle);
  rotate_ = new QRadioButton("Rotate", this);
  rotate_->setObjectName("rotateRadio");
  flipHorizontal_ = new QRadioButton("Flip Horizontal", this);
  flipHorizontal_->setObjectName("flipHorizontalRadio");
  flipVertical_ = new QRadioButton("Flip Vertical", this);
  flipVertical_->setObjectName("flipVerticalRadio");
  // The three radio buttons share one parent and so exclude each other. Starting with Rotate
  // matches the angle field, which is enabled at first.
  rotate_->setChecked(true);
  angle_ = new QLineEdit("0", this);
  angle_->setObjectName("angleEdit");
  auto* note = new QLabel(kAngleNote, this);
  note->setObjectName("angleNote");
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept() is virtual, so naming the base class method here still runs the override below, which
  // checks the fields.
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(rotate_, 0, 0);
  grid->addWidget(flipHorizontal_, 1, 0);
  grid->addWidget(flipVertical_, 2, 0);
  grid->addWidget(new QLabel("Angle:", this), 0, 1);
  grid->addWidget(angle_, 0, 2);
  grid->addWidget(note, 1, 1, 1, 2);
  grid->addWidget(box, 3, 0, 1, 3);
  // The angle matters only for a rotation, so the field is greyed out while a flip is chosen.
  connect(rotate_, &QRadioButton::toggled, angle_, &QLineEdit::setEnabled);
}

void CRotateDialog::accept() {
  app::RotateAnswer a;
  if (flipHorizontal_->isChecked()) {
    a.choice = app::RotateAnswer::Choice::kFlipHorizontal;
  } else if (flipVertical_->isChecked()) {
    a.choice = app::RotateAnswer::Choice::kFlipVertical;
  } else {
    // The text is parsed only for a rotation, so an unreadable angle does not block a flip. A flip
    // leaves angleDegrees at its initial value.
    const std::optional<double> angle = ParseNumber(angle_->text());
    if (!angle) {
      QMessageBox::warning(this, kTitle, kEnterNumberMessage);
      angle_->setFocus();
      // Leaves before answer_ is assigned and before the base accept(), so the dialog stays open
      // and the previous answer is untouched.
      return;
    }
    a.angleDegrees = *angle;
  }
  answer_ = a;
  QDialog::accept();
}

// ---- Input wavelength --------------------------------------------------------------------

CWavelengthDialog::CWavelengthDialog(double proposedNm, QWidget* parent) : QDialog(parent) {
  setObjectName("wavelengthDialog");
  setWindowTitle(kTitle);
  // The text is written in the form ParseNumber() reads, so pressing OK at once returns the
  // proposal, rounded to 15 significant digits.
  wavelength_ = new QLineEdit(NumberText(proposedNm), this);
  wavelength_->setObjectName("wavelengthEdit");
  alsoChange_ = new QCheckBox("Also change  Mirror Coniguration Wavelength", this);
  alsoChange_->setObjectName("alsoChangeConfigBox");
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Wavelength: in nanometers", this), 0, 0);
  grid->addWidget(wavelength_, 0, 1);
  grid->addWidget(alsoChange_, 1, 0, 1, 2);
  grid->addWidget(box, 2, 0, 1, 2);
}

void CWavelengthDialog::accept() {
  // Both fields of the answer are set only after the number has been read, so a refused entry
  // cannot leave a new check box state beside an old wavelength.
  const std::optional<double> nm = ParseNumber(wavelength_->text());
  if (!nm) {
    QMessageBox::warning(this, kTitle, kEnterNumberMessage);
    wavelength_->setFocus();
    return;
  }
  answer_.wavelengthNm = *nm;
  answer_.alsoChangeConfig = alsoChange_->isChecked();
  QDialog::accept();
}

}  // namespace qm::ui
