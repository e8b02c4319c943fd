// The desktop's own dialogs behind PlatformServices: each is driven as a user would (a timer
// finds the open dialog, checks what it shows and answers it), so no test blocks.
#include "platform/QtPlatformServices.h"

#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>


#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Runs answer on the first modal dialog of type Dialog that opens.
template <typename Dialog>
void whenOpen(std::function<void(Dialog*)> answer) {
  // The service calls under test block in the dialog's own event loop, so a test arms this timer
  // first and then makes the call; the timer fires inside that nested loop. Each arming must be
  // followed by a call that opens a dialog of this type, because the timer polls on until it finds
  // one and would otherwise answer a later test's dialog.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, qApp, [poll, answer] {
    // The cast makes the poll wait through modal widgets of another type, so a poll for a message
    // box ignores the file dialog beneath it.
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      // Stopping comes before the answer because the answer may itself run a nested event loop, as
      // accept() does when it asks about replacing a file; a timer still running there could
      // answer again. deleteLater() is used because this code runs inside the timer's own signal.
      poll->stop();
      poll->deleteLater();
      answer(dialog);
    }
  });
  poll->start(10);
}

// The prompt a dialog shows on its own line above the folder list; empty when it has none.
QString shownPrompt(QWidget* dialog) {
  const auto* line = dialog->findChild<QLabel*>(QStringLiteral("promptLabel"));
  // A label that exists but is hidden counts as no prompt, since the user would not see it.
  return line && line->isVisible() ? line->text() : QString();
}

QStringList buttonCaptions(QWidget* dialog) {
  QStringList captions;
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) captions << b->text();
  return captions;
}

TEST(QtPlatformServices, OpenAndFolderDialogsShowTheirPromptAndButtonCaption) {
  kw::QtPlatformServices services;
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("progs")));

  // Filled through references by the lambdas below, which run while the service call is still
  // blocking, so both are set by the time the call returns and the expectations read them.
  QString prompt, accept;
  whenOpen<QFileDialog>([&](QFileDialog* d) {
    prompt = shownPrompt(d);
    accept = d->labelText(QFileDialog::Accept);
    // The label text alone would only show that the caption was set on the dialog; this looks for
    // a real push button with exactly that text, without a mnemonic mark.
    EXPECT_TRUE(buttonCaptions(d).contains(QStringLiteral("Take it")));
    d->reject();
  });
  kw::OpenDialogSpec open;
  open.startFolder = dir.path();
  open.prompt = QStringLiteral("Select a program");
  open.buttonCaption = QStringLiteral("Take it");
  EXPECT_TRUE(services.openFiles(open).isEmpty());
  EXPECT_EQ(prompt, open.prompt);
  EXPECT_EQ(accept, open.buttonCaption);

  whenOpen<QFileDialog>([&](QFileDialog* d) {
    prompt = shownPrompt(d);
    accept = d->labelText(QFileDialog::Accept);
    // As a user would: the folder's name typed into the name field, then the accept button.
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // EXPECT rather than ASSERT: a failing ASSERT would return from the lambda before accept(),
    // leaving the dialog open and chooseFolder() blocked.
    EXPECT_NE(name, nullptr);
    if (name) name->setText(QStringLiteral("progs"));
    // QFileDialog declares accept() protected, but it is public in QDialog; the call through the
    // base is virtual and still runs the file dialog's own version.
    static_cast<QDialog*>(d)->accept();
  });
  kw::FolderDialogSpec folder;
  folder.startFolder = dir.path();
  folder.prompt = QStringLiteral("The folder of the programs");
  folder.buttonCaption = QStringLiteral("Use");
  const auto chosen = services.chooseFolder(folder);
  EXPECT_EQ(prompt, folder.prompt);
  EXPECT_EQ(accept, folder.buttonCaption);
  ASSERT_TRUE(chosen.has_value());
  // Only the last path component is compared, so it does not matter how the dialog spells the path
  // to the temporary folder.
  EXPECT_EQ(QDir(*chosen).dirName(), QStringLiteral("progs"));
}

// A long prompt has a line of its own above the folder list: it shows whole and leaves the path
// box at least as wide as a dialog without a prompt has it.
TEST(QtPlatformServices, AFolderDialogsLongPromptHasItsOwnLine) {
  kw::QtPlatformServices services;
  QTemporaryDir dir;
  const QString prompt = QStringLiteral("プログラムリストファイルが入ったフォルダを選択して下さい...");
  // Widths keyed by whether the dialog had a prompt, kept across both rounds so that they can be
  // compared after the loop.
  std::map<bool, int> pathWidth;
  for (const bool prompted : {false, true}) {
    SCOPED_TRACE(prompted ? "with a prompt" : "without a prompt");
    whenOpen<QFileDialog>([&](QFileDialog* d) {
      auto* path = d->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
      EXPECT_NE(path, nullptr);
      if (path) pathWidth[prompted] = path->width();
      // Compared with an untouched dialog's label, so a prompt put in place of the path box's own
      // label would fail here, in whatever language Qt shows it.
      EXPECT_EQ(d->labelText(QFileDialog::LookIn).toStdString(),
                QFileDialog(nullptr).labelText(QFileDialog::LookIn).toStdString());
      EXPECT_EQ(shownPrompt(d), prompted ? prompt : QString());
      // The path box shortens a long path on purpose.
      kwtest::LayoutAllowance allow;
      allow.captions << QStringLiteral("lookInCombo");
      kwtest::lookAt(d, prompted ? QStringLiteral("folder-dialog-prompt.png") : QStringLiteral("folder-dialog.png"), allow);
      d->reject();
    });
    kw::FolderDialogSpec spec;
    spec.startFolder = dir.path();
    spec.title = QStringLiteral("Select Program List folder");
    if (prompted) spec.prompt = prompt;
    spec.buttonCaption = QStringLiteral("Select");
    EXPECT_FALSE(services.chooseFolder(spec).has_value());
  }
  EXPECT_GE(pathWidth[true], pathWidth[false]);
}

TEST(QtPlatformServices, SaveDialogReportsTheFilterTheUserLeftChosen) {
  kw::QtPlatformServices services;
  QTemporaryDir dir;
  whenOpen<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->selectedNameFilter(), QStringLiteral("JPEG (*.jpg)")) << "starts at the filter the caller selected";
    // Moves away from both the preselected filter and the suggested screen.jpg, so the result can
    // match only if it is read back from the dialog rather than copied from the spec.
    d->selectNameFilter(QStringLiteral("PNG (*.png)"));
    d->selectFile(QDir(dir.path()).filePath(QStringLiteral("screen.png")));
    static_cast<QDialog*>(d)->accept();
  });
  kw::SaveDialogSpec save;
  save.startFolder = dir.path();
  save.filter = QStringLiteral("Text (*.txt);;JPEG (*.jpg);;PNG (*.png)");
  save.selectedFilter = QStringLiteral("JPEG (*.jpg)");
  save.suggestedName = QStringLiteral("screen.jpg");
  const auto choice = services.saveFileChoice(save);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->filter, QStringLiteral("PNG (*.png)"));
  EXPECT_TRUE(choice->path.endsWith(QStringLiteral("screen.png"))) << choice->path.toStdString();
}

TEST(SaveDialogSuffix, ANameTypedWithoutAnExtensionGetsTheChosenFiltersFirst) {
  const QString memory = QStringLiteral("Memory image (*.bin *.bas *.BIN *.BAS)");
  // Each row pins a rule. An ending already there stays even if the filter lacks it: prog1.url,
  // and v1.2, where .2 counts as one. A dot in a folder does not count, so /d.x/prog becomes
  // /d.x/prog.c. Everything after the star is added, as in .tar.gz. A pattern with a further
  // wildcard is passed over, so "*.b?n *.bin" gives .bin, while "*" or no filter adds nothing. An
  // empty path stays empty.
  const struct {
    const char* path;
    QString filter;
    const char* saved;
  } cases[] = {
      {"/d/prog", memory, "/d/prog.bin"},
      {"/d/TITLE TWO", memory, "/d/TITLE TWO.bin"},
      {"/d/prog1.url", memory, "/d/prog1.url"},
      {"/d/v1.2", memory, "/d/v1.2"},
      {"/d.x/prog", QStringLiteral("C source (*.c)"), "/d.x/prog.c"},
      {"/d/prog", QStringLiteral("Archive (*.tar.gz)"), "/d/prog.tar.gz"},
      {"/d/prog", QStringLiteral("AnyType (*)"), "/d/prog"},
      {"/d/prog", QString(), "/d/prog"},
      {"/d/prog", QStringLiteral("*.ias"), "/d/prog.ias"},
      {"/d/prog", QStringLiteral("Odd (*.b?n *.bin)"), "/d/prog.bin"},
      {"", memory, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(kw::withFilterSuffix(QString::fromUtf8(c.path), c.filter), QString::fromUtf8(c.saved))
        << c.filter.toStdString();
  }
}

// The same rule as in the table above, checked through the real dialog: the path returned must
// carry the extension, and the filter must come back as chosen.
TEST(QtPlatformServices, SaveDialogAddsTheChosenFiltersExtensionToATypedName) {
  kw::QtPlatformServices services;
  QTemporaryDir dir;
  kw::SaveDialogSpec save;
  save.startFolder = dir.path();
  save.filter = QStringLiteral("Memory image (*.bin *.BIN);;BASIC text (*.txt);;All files (*)");
  const struct {
    const char* typed;
    const char* filter;
    const char* saved;
  } cases[] = {
      {"prog", "Memory image (*.bin *.BIN)", "prog.bin"},
      {"prog", "BASIC text (*.txt)", "prog.txt"},
      {"prog1.url", "Memory image (*.bin *.BIN)", "prog1.url"},
      {"prog", "All files (*)", "prog"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.filter);
    whenOpen<QFileDialog>([&](QFileDialog* d) {
      // As a user would: the filter chosen, the name typed, then the accept button.
      d->selectNameFilter(QString::fromLatin1(c.filter));
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      EXPECT_NE(name, nullptr);
      if (name) name->setText(QString::fromLatin1(c.typed));
      static_cast<QDialog*>(d)->accept();
    });
    const auto choice = services.saveFileChoice(save);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(QFileInfo(choice->path).fileName(), QString::fromLatin1(c.saved));
    EXPECT_EQ(choice->filter, QString::fromLatin1(c.filter));
  }

  // The file really written exists: the dialog asks before replacing it (No here, then Cancel).
  QFile existing(QDir(dir.path()).filePath(QStringLiteral("keep.bin")));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  QString asked;
  whenOpen<QFileDialog>([&](QFileDialog* d) {
    // Only keep.bin exists, not keep, so the question appears only if the extension is added
    // before the dialog checks for an existing file.
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(QStringLiteral("keep"));
    // Armed before accept(), which does not return until the question it opens has been answered.
    whenOpen<QMessageBox>([&asked, d](QMessageBox* box) {
      asked = box->text();
      box->reject();
      // Refusing the replacement leaves the file dialog open for another name, so it has to be
      // cancelled too or saveFileChoice() would not return.
      d->reject();
    });
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_FALSE(services.saveFileChoice(save).has_value());
  EXPECT_TRUE(asked.contains(QStringLiteral("keep.bin"))) << asked.toStdString();
}

TEST(QtPlatformServices, ColourPickerStartsAtTheColourAndGivesTheChosenOne) {
  kw::QtPlatformServices services;
  QColor started;
  whenOpen<QColorDialog>([&](QColorDialog* d) {
    // Read before the new colour is set, to catch the colour the dialog opened with.
    started = d->currentColor();
    d->setCurrentColor(QColor(10, 200, 30));
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(services.pickColor(QColor(1, 2, 3), QStringLiteral("Back colour")), QColor(10, 200, 30));
  EXPECT_EQ(started, QColor(1, 2, 3));
  whenOpen<QColorDialog>([](QColorDialog* d) { d->reject(); });
  // Cancelling must give no value at all, not the starting red, so a caller can tell it from
  // choosing the same colour again.
  EXPECT_FALSE(services.pickColor(Qt::red, {}).has_value());
}

TEST(QtPlatformServices, PrintDialogConfiguresThePrinterAndTellsConfirmFromCancel) {
  kw::QtPlatformServices services;
  QPrinter printer;
  QString title;
  whenOpen<QPrintDialog>([&](QPrintDialog* d) {
    title = d->windowTitle();
    d->reject();
  });
  EXPECT_FALSE(services.printDialog(printer, QStringLiteral("Print the listing")));
  EXPECT_EQ(title, QStringLiteral("Print the listing"));
  // Confirming only closes the dialog; nothing is painted on the printer, so the test prints no
  // page.
  whenOpen<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
  EXPECT_TRUE(services.printDialog(printer, {}));
}

}  // namespace
