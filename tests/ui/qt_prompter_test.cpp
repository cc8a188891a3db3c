// The Qt prompt port, the image open dialog and the progress window, with every modal
// dialog answered by a timer that finds it and presses its button.
#include "ui/qt_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/progress_dialog.h"
#include "ui/bmp_dialog.h"
#include "ui/dialog_test_support.h"
#include "ui/progress_window.h"

namespace qm::ui {
namespace {

// Runs prompts that block inside a modal dialog by queuing the answer first: a test calls Answer
// once for each dialog it expects, in the order they will open, and then makes the blocking call.
// Press, Choose and Reject build the usual answers, and each one receives the open dialog as a
// plain widget and casts it to the type it expects. Files are created and looked up under the
// scratch directory through Path. The name and filter helpers and the progress window need no
// answers, so their tests call them directly.
class UiTest : public testing_support::ScratchUiTest {
 protected:
  void SetUp() override { testing_support::ScratchUiTest::SetUp(); }
  // A failed assertion can end a test with answers still queued; they are dropped here.
  void TearDown() override { modal_.Clear(); }

  // The single byte is enough to make the file exist, and it does not decode as a picture, which
  // the preview test relies on.
  void Touch(const std::string& name) {
    QFile f(QString::fromStdString(Path(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }

  // The next modal dialogs, in order, are answered by these actions (see ModalAnswers).
  void Answer(std::function<void(QWidget*)> action) { modal_.Then(std::move(action)); }
  // The returned action keeps the raw `text` pointer, so the caller's QString must outlive the
  // prompt that the action answers.
  static std::function<void(QWidget*)> Press(QMessageBox::StandardButton b,
                                             QString* text = nullptr) {
    return [b, text](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr) << "expected a message box, not a " << w->metaObject()->className();
      // The text is copied before the click, because the click ends the dialog.
      if (text) *text = box->text();
      ASSERT_NE(box->button(b), nullptr);
      box->button(b)->click();
    };
  }
  static std::function<void(QWidget*)> Choose(const QString& file) {
    return [file](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr) << "expected a file dialog";
      TypeName(dialog, file);
      // QFileDialog declares accept as protected. Calling it through QDialog compiles, and virtual
      // dispatch still runs the chooser's own version with its checks.
      static_cast<QDialog*>(dialog)->accept();
    };
  }
  //! Types `name` into the chooser's file-name field as a user does. (selectFile leaves the
  //! field alone while it has the keyboard focus, which makes the answer depend on timing.)
  static void TypeName(QFileDialog* dialog, const QString& name) {
    // An absolute name is split: "/tmp/t/old" makes the chooser go to "/tmp/t" and types "old".
    // Anything else, such as a quoted list of names, is typed unchanged and resolved in the
    // chooser's current directory.
    const QFileInfo info(name);
    QString typed = name;
    if (info.isAbsolute()) {
      dialog->setDirectory(info.absolutePath());
      typed = info.fileName();
    }
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    // An assertion in a helper only leaves the helper, so the caller still goes on to accept the
    // dialog.
    ASSERT_NE(edit, nullptr);
    edit->setText(typed);
  }
  static std::function<void(QWidget*)> Reject() {
    return [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); };
  }

  QtPrompter prompter;

 private:
  testing_support::ModalAnswers modal_;
};

TEST_F(UiTest, NoticesGoToTheStatusBarWithoutADialogAndStayTogether) {
  QMainWindow window;
  QWidget* central = new QWidget(&window);
  window.setCentralWidget(central);
  // This prompter hides the fixture's one because it needs a parent. It gets the central widget,
  // not the window, so the status bar has to be found from a child.
  QtPrompter prompter(central);
  // No dialog is answered: a modal one would wait here.
  prompter.Notice("Only about 3.0 fringes across the mirror.");
  EXPECT_EQ(window.statusBar()->currentMessage(), "Only about 3.0 fringes across the mirror.");
  // The first notice is still on the bar, so the second is joined to it with the "  |  "
  // separator.
  prompter.Notice("The fringes are faint.");
  EXPECT_EQ(window.statusBar()->currentMessage(),
            "Only about 3.0 fringes across the mirror.  |  The fringes are faint.");
  // Once another text has replaced them, a notice starts afresh.
  window.statusBar()->showMessage("Ready");
  prompter.Notice("The mirror outline touches the edge of the picture.");
  EXPECT_EQ(window.statusBar()->currentMessage(),
            "The mirror outline touches the edge of the picture.");
  // Without a main window there is nowhere to show it, and nothing fails.
  QtPrompter orphan;
  orphan.Notice("ignored");
}

TEST_F(UiTest, QuestionsReturnTheButtonPressed) {
  struct Case {
    const char* name;
    std::function<bool(QtPrompter&, const std::string&)> ask;
    QMessageBox::StandardButton press;
    bool expected;
  };
  // Message returns nothing, so its case returns a constant true to fit the same table as the
  // yes/no and retry/cancel questions.
  const Case cases[] = {
      {"yes", [](QtPrompter& p, const std::string& t) { return p.AskYesNo(t); }, QMessageBox::Yes,
       true},
      {"no", [](QtPrompter& p, const std::string& t) { return p.AskYesNo(t); }, QMessageBox::No,
       false},
      {"retry", [](QtPrompter& p, const std::string& t) { return p.AskRetryCancel(t); },
       QMessageBox::Retry, true},
      {"cancel", [](QtPrompter& p, const std::string& t) { return p.AskRetryCancel(t); },
       QMessageBox::Cancel, false},
      {"message",
       [](QtPrompter& p, const std::string& t) {
         p.Message(t);
         return true;
       },
       QMessageBox::Ok, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString shown;
    // The answer has to be queued before the question is asked, since the next call does not
    // return until the dialog closes.
    Answer(Press(c.press, &shown));
    EXPECT_EQ(c.ask(prompter, std::string("Question ") + c.name), c.expected);
    EXPECT_EQ(shown, QString("Question ") + c.name);
  }
}

TEST_F(UiTest, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
  Touch("old.zrn");
  app::FileRequest request;
  request.title = "Save Zernike file";
  request.filter = "Zernike  Files (*.zrn)";
  request.defaultExtension = "zrn";
  request.confirmOverwrite = true;

  // A new name: no question, the extension added.
  Answer(Choose(QString::fromStdString(Path("fresh"))));
  EXPECT_EQ(prompter.AskSaveFile(request), Path("fresh.zrn"));

  // An existing file: "No" shows the chooser again, "Yes" takes the name.
  QString question;
  // Four answers serve one AskSaveFile call: chooser, No, chooser, Yes. The first types "old"
  // without an extension, yet the question names old.zrn, so the check for an existing file is
  // made on the completed name.
  Answer(Choose(QString::fromStdString(Path("old"))));
  Answer(Press(QMessageBox::No, &question));
  Answer(Choose(QString::fromStdString(Path("old.zrn"))));
  Answer(Press(QMessageBox::Yes));
  EXPECT_EQ(prompter.AskSaveFile(request), Path("old.zrn"));
  EXPECT_EQ(question.toStdString(),
            Path("old.zrn") + " already exists.\nDo you want to replace it?");

  // Without confirmation an existing file is taken at once; cancelling gives nothing.
  request.confirmOverwrite = false;
  // Only the chooser is answered here; a replace question would find no answer and leave the call
  // waiting.
  Answer(Choose(QString::fromStdString(Path("old.zrn"))));
  EXPECT_EQ(prompter.AskSaveFile(request), Path("old.zrn"));
  Answer(Reject());
  EXPECT_EQ(prompter.AskSaveFile(request), std::nullopt);
}

TEST_F(UiTest, OpenChoosesOneOrSeveralFiles) {
  // The files must exist, because a chooser for opening accepts only names it can find.
  Touch("a.wft");
  Touch("b.wft");
  app::FileRequest request;
  request.filter = "FFT WaveFront Files (*.wft)";
  Answer(Choose(QString::fromStdString(Path("b.wft"))));
  EXPECT_EQ(prompter.AskOpenFile(request), Path("b.wft"));

  // The typed text is a list and not an absolute path, so the directory is set separately. Quotes
  // around each name are how the chooser tells several files apart.
  Answer([this](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    dialog->setDirectory(QString::fromStdString(dir_.string()));
    TypeName(dialog, "\"a.wft\" \"b.wft\"");
    static_cast<QDialog*>(dialog)->accept();
  });
  const std::vector<std::string> both = prompter.AskOpenFiles(request);
  // Stops the test before the indexing below if fewer than two names come back.
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0], Path("a.wft"));
  EXPECT_EQ(both[1], Path("b.wft"));

  Answer(Reject());
  EXPECT_TRUE(prompter.AskOpenFiles(request).empty());
  Answer(Reject());
  EXPECT_EQ(prompter.AskOpenFile(request), std::nullopt);
}

TEST_F(UiTest, ColourChooserStartsAtTheGivenColourAndReturnsAnOpaqueOne) {
  QColor started;
  Answer([&started](QWidget* w) {
    auto* dialog = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // Read before the next line replaces it, otherwise the starting colour would be lost.
    started = dialog->currentColor();
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(prompter.AskColour(0xFF80FF01u), std::optional<uint32_t>(0xFF123456u));
  // Only the low 24 bits are compared, leaving alpha out: 0xFF80FF01 becomes 0x80FF01.
  EXPECT_EQ(started.rgb() & 0xFFFFFFu, 0x80FF01u);
  Answer(Reject());
  EXPECT_EQ(prompter.AskColour(0xFF000000u), std::nullopt);
}

TEST_F(UiTest, ChoiceReturnsTheIndexPicked) {
  Answer([](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->comboBoxItems(), QStringList({"first", "second", "third"}));
    // The entry is picked by its text; "third" stands at index 2, counted from zero, which is what
    // the prompt must return.
    dialog->setTextValue("third");
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(prompter.AskChoice("Pick a set", {"first", "second", "third"}), 2);
  Answer(Reject());
  EXPECT_EQ(prompter.AskChoice("Pick a set", {"first"}), std::nullopt);
  // No answer is queued, so an empty list must return at once without opening a dialog.
  EXPECT_EQ(prompter.AskChoice("Nothing to pick", {}), std::nullopt);
}

TEST(QtPrompterHelpers, DefaultExtension) {
  struct Case {
    const char* path;
    const char* ext;
    const char* expected;
  };
  // An extension counts only after the last separator, slash or backslash: the dot in "/d.v2/name"
  // belongs to the directory, so ".wft" is added. An existing extension stays even when it differs
  // from the default, and an empty extension, an empty path or a path ending in a slash comes back
  // unchanged.
  const Case cases[] = {
      {"/d/name", "zrn", "/d/name.zrn"},
      {"/d/name.txt", "zrn", "/d/name.txt"},
      {"/d.v2/name", "wft", "/d.v2/name.wft"},
      {"C:\\d.x\\name", "oln", "C:\\d.x\\name.oln"},
      {"/d/name", "", "/d/name"},
      {"", "zrn", ""},
      {"/d/", "zrn", "/d/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(QtPrompter::WithDefaultExtension(c.path, c.ext), c.expected);
  }
}

TEST(QtPrompterHelpers, NameFiltersEndWithAllFiles) {
  EXPECT_EQ(QtPrompter::NameFilters("Zernike  Files (*.zrn)"),
            QStringList({"Zernike  Files (*.zrn)", "All Files (*)"}));
  // A bare pattern list becomes a filter of its own.
  EXPECT_EQ(QtPrompter::NameFilters("*.oln *.ini"),
            QStringList({"*.oln *.ini (*.oln *.ini)", "All Files (*)"}));
  // An empty filter adds no blank entry; just the catch-all remains.
  EXPECT_EQ(QtPrompter::NameFilters(""), QStringList({"All Files (*)"}));
  EXPECT_TRUE(QtPrompter::IsImageFilter("Image Files (*.bmp *.jpg *.jpeg *.png *.gif)"));
  EXPECT_FALSE(QtPrompter::IsImageFilter("Zernike  Files (*.zrn)"));
}

// ---- Image open dialog ------------------------------------------------------------------

TEST_F(UiTest, ImageDialogPreviewsTheSelectedPicture) {
  QImage picture(300, 150, QImage::Format_RGB32);
  picture.fill(QColor(10, 200, 30));
  const QString png = QString::fromStdString(Path("pic.png"));
  ASSERT_TRUE(picture.save(png));
  // Taken from the saved file, since the encoded size depends on the PNG writer. The division
  // drops the remainder, so 1500 bytes would count as 1.
  const qint64 kb = QFileInfo(png).size() / 1024;
  Touch("garbage.png");

  CBmpDialog dialog;
  EXPECT_TRUE(dialog.showPreviewBox()->isChecked());
  EXPECT_EQ(dialog.showPreviewBox()->text(), "Show Preview");
  // The chooser collapses runs of blanks in a filter's name.
  ASSERT_EQ(dialog.nameFilters().size(), 2);
  EXPECT_EQ(dialog.nameFilters()[0].toStdString(),
            QString(CBmpDialog::kImageFilter).simplified().toStdString());
  EXPECT_EQ(dialog.nameFilters()[1].toStdString(), CBmpDialog::kAllFilter);

  // Called directly with a path, so the panel is tested without showing the dialog.
  dialog.SelectionChanged(png);
  EXPECT_EQ(dialog.WidthText(), "Width: 300 pixels");
  EXPECT_EQ(dialog.HeightText(), "Height: 150 pixels");
  EXPECT_EQ(dialog.SizeText(), QString("Size: %1 Kb").arg(kb));
  EXPECT_TRUE(dialog.preview().HasPreview());

  // A file that does not decode clears the panel.
  dialog.SelectionChanged(QString::fromStdString(Path("garbage.png")));
  EXPECT_FALSE(dialog.preview().HasPreview());
  EXPECT_EQ(dialog.WidthText(), "");

  // Unchecking clears; checking again previews the selection.
  dialog.SelectionChanged(png);
  dialog.showPreviewBox()->setChecked(false);
  EXPECT_FALSE(dialog.preview().HasPreview());
  EXPECT_EQ(dialog.HeightText(), "");
  // No new selection is made here, so the dialog has to remember the path while the preview is
  // off.
  dialog.showPreviewBox()->setChecked(true);
  EXPECT_EQ(dialog.HeightText(), "Height: 150 pixels");
}

TEST_F(UiTest, PictureFiltersOpenInTheImageDialog) {
  QImage picture(20, 10, QImage::Format_RGB32);
  picture.fill(Qt::black);
  const std::string png = Path("small.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  bool wasImageDialog = false;
  Answer([&](QWidget* w) {
    wasImageDialog = qobject_cast<CBmpDialog*>(w) != nullptr;
    // Builds the usual file answer and runs it at once on this widget, so the image dialog must
    // also work as an ordinary file chooser.
    Choose(QString::fromStdString(png))(w);
  });
  app::FileRequest request;
  // Nothing but this filter is set in the request, so it alone decides which dialog opens.
  request.filter = "Image Files (*.bmp *.jpg *.jpeg *.png *.gif)";
  EXPECT_EQ(prompter.AskOpenFile(request), png);
  EXPECT_TRUE(wasImageDialog);
}

// ---- Progress window --------------------------------------------------------------------

TEST_F(UiTest, ProgressWindowFollowsItsModelAndCancels) {
  app::ProgressDialog model;
  CProgressWindow window(model);
  EXPECT_FALSE(window.isVisible());  // hidden until used

  model.SetRange(0, 40);
  model.SetPosition(10);
  model.SetText("Reading wavefronts");
  // The setters change only the model; Sync copies its state to the window at once instead of
  // waiting for the refresh timer.
  window.Sync();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Text(), "Reading wavefronts");
  EXPECT_EQ(window.bar()->maximum(), 40);
  EXPECT_EQ(window.bar()->value(), 10);
  EXPECT_EQ(window.cancelButton()->text(), "Cancel");

  // The click reaches the model and changes the window's text without another Sync.
  window.cancelButton()->click();
  EXPECT_TRUE(model.Cancelled());
  EXPECT_EQ(window.Text(), "Canceling");

  model.Hide();
  window.Sync();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(UiTest, ProgressWindowRefreshesOnItsTimer) {
  // Declared before the window so that it is destroyed after it, as the window keeps reading the
  // model.
  app::ProgressDialog model;
  CProgressWindow window(model);
  model.SetText("Computing 3D surface polygons.");
  QEventLoop loop;
  // Sync is not called in this test. Running the event loop for three refresh intervals leaves
  // room for a late tick, and the window must show itself and pick up the text on its own.
  QTimer::singleShot(3 * CProgressWindow::kRefreshMs, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Text(), "Computing 3D surface polygons.");
}

}  // namespace
}  // namespace qm::ui
