/*
 * Turns the program's prompt requests into Qt dialogs and hands back plain standard-library
 * values. Messages and questions go through one shared message-box helper, and the plain file
 * choosers share one set-up step. The calls that open a dialog block in exec() until it closes. A
 * cancelled chooser comes back as an empty optional or an empty list, so callers test for that
 * rather than for an error. Saving combines several parts: it completes the file name, checks the
 * disk and asks its own question, repeating until a name is accepted or the chooser is cancelled.
 */
#include "ui/qt_prompter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>

#include "ui/bmp_dialog.h"
#include "ui/dialog_widgets.h"

namespace qm::ui {
namespace {

// One message box with the given buttons; the button pressed (Escape gives `escape`).
QMessageBox::StandardButton Ask(QWidget* parent, const std::string& text, QMessageBox::Icon icon,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton,
                                QMessageBox::StandardButton escape) {
  QMessageBox box(icon, QtPrompter::kCaption, Q(text), buttons, parent);
  box.setDefaultButton(defaultButton);
  box.setEscapeButton(escape);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // clickedButton() is null when the box ended without a button press, which then counts as the
  // escape answer.
  return clicked ? box.standardButton(clicked) : escape;
}

// The non-native chooser, so that every platform (and the tests) shows the same widgets.
void Prepare(QFileDialog& dialog, const app::FileRequest& request) {
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters(QtPrompter::NameFilters(request.filter));
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(Q(request.defaultExtension));
  // Given a full path, selectFile() also moves the chooser to that folder, which the save loop
  // relies on when it starts again from a refused name.
  if (!request.proposedName.empty()) dialog.selectFile(Q(request.proposedName));
}

}  // namespace

void QtPrompter::Message(const std::string& text) {
  Ask(parent_, text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompter::Notice(const std::string& text) {
  // The parent may be a widget deep inside the window, so its top-level window is looked up first.
  // Without a parent, or when that window is not a QMainWindow, the notice is dropped.
  auto* window = qobject_cast<QMainWindow*>(parent_ ? parent_->window() : nullptr);
  if (!window) return;
  QStatusBar* bar = window->statusBar();
  const QString current = bar->currentMessage();
  // Appends only while the bar still shows the previous notice: "A" then "B" gives "A  |  B", but
  // if other text has replaced "A", "B" stands alone. The empty test keeps a first notice from
  // matching the initially empty lastNotice_ and starting with a separator.
  lastNotice_ =
      !current.isEmpty() && current == lastNotice_ ? current + "  |  " + Q(text) : Q(text);
  bar->showMessage(lastNotice_);
}

bool QtPrompter::AskYesNo(const std::string& text) {
  // Enter means Yes, while Escape or closing the box means No.
  return Ask(parent_, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes;
}

bool QtPrompter::AskRetryCancel(const std::string& text) {
  // Closing the box counts as Cancel, so a caller looping on Retry can always be left.
  return Ask(parent_, text, QMessageBox::Warning, QMessageBox::Retry | QMessageBox::Cancel,
             QMessageBox::Retry, QMessageBox::Cancel) == QMessageBox::Retry;
}

QStringList QtPrompter::NameFilters(const std::string& filter) {
  QStringList out;
  const QString text = Q(filter).trimmed();
  // Matches a parenthesised group only at the end of the filter, where Qt reads the patterns from.
  static const QRegularExpression withPattern(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  // For example, "Images (*.bmp *.png);;*.oln" gives "Images (*.bmp *.png)", "*.oln (*.oln)" and
  // "All Files (*)". An empty filter leaves just the last one.
  for (const QString& part : text.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
    const QString f = part.trimmed();
    if (f.isEmpty()) continue;
    // "*.oln *.ini": a bare pattern list becomes "*.oln *.ini (*.oln *.ini)".
    out << (withPattern.match(f).hasMatch() ? f : f + QStringLiteral(" (") + f + ')');
  }
  out << QStringLiteral("All Files (*)");
  return out;
}

std::string QtPrompter::WithDefaultExtension(const std::string& path, const std::string& ext) {
  if (path.empty() || ext.empty()) return path;
  // Only the part after the last slash of either kind is examined, so a dot in a folder name does
  // not count: "/a.b/scan" with "oln" becomes "/a.b/scan.oln".
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Any dot counts as an extension, so "scan." and ".scan" stay as they are, as does a path ending
  // in a slash.
  if (name.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + ext;
}

bool QtPrompter::IsImageFilter(const std::string& filter) {
  // Lower-casing lets "*.BMP" match too. Both patterns must be present; a filter with "*.bmp"
  // alone gets the plain chooser.
  const QString f = Q(filter).toLower();
  return f.contains(QStringLiteral("*.bmp")) && f.contains(QStringLiteral("*.png"));
}

std::optional<std::string> QtPrompter::AskOpenFile(const app::FileRequest& request) {
  // The image dialog takes only the title and the proposed name; the request's filter and default
  // extension are not passed on.
  if (IsImageFilter(request.filter)) {
    CBmpDialog dialog(parent_, Q(request.title));
    if (!request.proposedName.empty()) dialog.selectFile(Q(request.proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  }
  QFileDialog dialog(parent_, Q(request.title));
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::vector<std::string> QtPrompter::AskOpenFiles(const app::FileRequest& request) {
  QFileDialog dialog(parent_, Q(request.title));
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  std::vector<std::string> out;
  if (dialog.exec() != QDialog::Accepted) return out;
  for (const QString& f : dialog.selectedFiles())
    out.push_back(f.toStdString());
  return out;
}

std::optional<std::string> QtPrompter::AskSaveFile(const app::FileRequest& request) {
  // A working copy, because a refused name is written back into it for the next round.
  app::FileRequest current = request;
  for (;;) {
    QFileDialog dialog(parent_, Q(current.title));
    Prepare(dialog, current);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question below is ours, so that it names the file with its added extension.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The extension is added before the existence check, so typing "scan" with "oln" tests and
    // returns "scan.oln", not "scan".
    const std::string path = WithDefaultExtension(dialog.selectedFiles().front().toStdString(),
                                                  current.defaultExtension);
    if (!current.confirmOverwrite || !QFileInfo::exists(Q(path))) return path;
    QString question = QString::fromLatin1(kReplaceFormat);
    question.replace(QStringLiteral("%s"), Q(path));
    if (AskYesNo(question.toStdString())) return path;
    current.proposedName = path;  // "No": choose again, starting from that name
  }
}

std::optional<uint32_t> QtPrompter::AskColour(uint32_t initial) {
  // Colours are laid out as 0xAARRGGBB. Alpha is forced to opaque on the way in and out, so
  // 0x00FF0000 accepted unchanged returns as 0xFFFF0000.
  QColorDialog dialog(QColor::fromRgb(initial | 0xFF000000u), parent_);
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return static_cast<uint32_t>(dialog.selectedColor().rgb()) | 0xFF000000u;
}

std::optional<int> QtPrompter::AskChoice(const std::string& title,
                                         const std::vector<std::string>& choices) {
  // Must come before items.front(), which needs a non-empty list.
  if (choices.empty()) return std::nullopt;
  QStringList items;
  for (const std::string& c : choices)
    items << Q(c);
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(Q(title));
  dialog.setLabelText(Q(title));
  dialog.setComboBoxItems(items);
  dialog.setComboBoxEditable(false);
  dialog.setTextValue(items.front());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The dialog reports the chosen text, not its position, so the index is searched for. Choices
  // need distinct texts: with "A", "B", "B" the third entry would give 1.
  const int index = static_cast<int>(items.indexOf(dialog.textValue()));
  return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

}  // namespace qm::ui
