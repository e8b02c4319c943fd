// Qt implementation of the desktop seam.
#include "platform/QtPlatformServices.h"

#include "platform/PageLayoutText.h"
#include "platform/WinModule.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

#include <cmath>
#include <vector>

namespace kw {

namespace {

QMessageBox::Icon toQt(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Note: return QMessageBox::Information;
    case MsgIcon::Caution: return QMessageBox::Warning;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Query: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// A dialog of the platform's, run modally, kept on its screen as the program's own windows are.
int runModal(QDialog& dialog) {
  WinModule::KeepOnScreen(&dialog);
  return dialog.exec();
}

QString documentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Puts widget on a new top row of the dialog's grid, across every column, the rows below it
// moved down by one.
void addTopRow(QFileDialog& dialog, QWidget* widget) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) return;
  struct Placed {
    QLayoutItem* item;
    int row, column, rows, columns;
  };
  std::vector<Placed> items;
  for (int i = grid->count() - 1; i >= 0; --i) {
    Placed p{nullptr, 0, 0, 0, 0};
    grid->getItemPosition(i, &p.row, &p.column, &p.rows, &p.columns);
    p.item = grid->takeAt(i);
    items.push_back(p);
  }
  const int columns = grid->columnCount();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    grid->addItem(it->item, it->row + 1, it->column, it->rows, it->columns, it->item->alignment());
  grid->addWidget(widget, 0, 0, 1, columns);
}

// A prompt above the list and the accept button's caption; the desktop's own dialog cannot show
// them, so a dialog that has them is Qt's. The prompt has a line of its own: beside the folder
// box it would squeeze the box to a few letters.
void labelDialog(QFileDialog& dialog, const QString& prompt, const QString& buttonCaption) {
  if (prompt.isEmpty() && buttonCaption.isEmpty()) return;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!prompt.isEmpty()) {
    auto* line = new QLabel(prompt, &dialog);
    line->setObjectName(QStringLiteral("promptLabel"));
    line->setWordWrap(true);
    line->setTextFormat(Qt::PlainText);
    addTopRow(dialog, line);
  }
  if (!buttonCaption.isEmpty()) dialog.setLabelText(QFileDialog::Accept, buttonCaption);
}

// The save dialog adds the chosen filter's extension itself, so that it asks before replacing
// the file that will really be written; its default suffix is one fixed text, so it is set from
// the filter chosen when the dialog is accepted. (withFilterSuffix does it for dialogs that
// cannot.)
class SaveDialog final : public QFileDialog {
public:
  using QFileDialog::QFileDialog;
  void accept() override {
    setDefaultSuffix(filterSuffix(selectedNameFilter()));
    QFileDialog::accept();
  }
};

}  // namespace

bool QtPlatformServices::openUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

std::optional<QString> QtPlatformServices::saveFile(const SaveDialogSpec& spec) {
  const auto choice = saveFileChoice(spec);
  if (!choice) return std::nullopt;
  return choice->path;
}

std::optional<SaveChoice> QtPlatformServices::saveFileChoice(const SaveDialogSpec& spec) {
  SaveDialog dialog(QApplication::activeWindow(), spec.title,
                    spec.startFolder.isEmpty() ? documentsFolder() : spec.startFolder, spec.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!spec.prompt.isEmpty()) dialog.setLabelText(QFileDialog::FileName, spec.prompt);
  if (!spec.selectedFilter.isEmpty()) dialog.selectNameFilter(spec.selectedFilter);
  dialog.selectFile(spec.suggestedName);
  if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString filter = dialog.selectedNameFilter();
  return SaveChoice{withFilterSuffix(dialog.selectedFiles().first(), filter), filter};
}

QStringList QtPlatformServices::openFiles(const OpenDialogSpec& spec) {
  QFileDialog dialog(QApplication::activeWindow(), spec.title,
                     spec.startFolder.isEmpty() ? documentsFolder() : spec.startFolder, spec.filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(spec.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  labelDialog(dialog, spec.prompt, spec.buttonCaption);
  if (runModal(dialog) != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

std::optional<QString> QtPlatformServices::selectFolder(const QString& startFolder, const QString& title) {
  FolderDialogSpec spec;
  spec.startFolder = startFolder;
  spec.title = title;
  return chooseFolder(spec);
}

std::optional<QString> QtPlatformServices::chooseFolder(const FolderDialogSpec& spec) {
  QFileDialog dialog(QApplication::activeWindow(), spec.title,
                     spec.startFolder.isEmpty() ? documentsFolder() : spec.startFolder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  labelDialog(dialog, spec.prompt, spec.buttonCaption);
  if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QColor> QtPlatformServices::pickColor(const QColor& initial, const QString& title) {
  QColorDialog dialog(initial, QApplication::activeWindow());
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  if (runModal(dialog) != QDialog::Accepted) return std::nullopt;
  const QColor chosen = dialog.selectedColor();
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

bool QtPlatformServices::printDialog(QPrinter& printer, const QString& title) {
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  return runModal(dialog) == QDialog::Accepted;
}

void QtPlatformServices::message(const QString& text, MsgIcon icon) {
  QMessageBox box(toQt(icon), QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  runModal(box);
}

MsgResult QtPlatformServices::ask(const MessageSpec& spec) {
  QMessageBox box(QApplication::activeWindow());
  box.setIcon(toQt(spec.icon));
  box.setWindowTitle(spec.title.isEmpty() ? QGuiApplication::applicationDisplayName() : spec.title);
  box.setText(spec.text);
  if (!spec.explanation.isEmpty()) box.setInformativeText(spec.explanation);
  QPushButton* action = box.addButton(
      spec.actionCaption.isEmpty() ? QStringLiteral("OK") : spec.actionCaption, QMessageBox::AcceptRole);
  QPushButton* alternate = spec.alternateCaption.isEmpty()
                               ? nullptr
                               : box.addButton(spec.alternateCaption, QMessageBox::DestructiveRole);
  QPushButton* cancel =
      spec.cancelCaption.isEmpty() ? nullptr : box.addButton(spec.cancelCaption, QMessageBox::RejectRole);
  box.setDefaultButton(action);
  if (cancel) box.setEscapeButton(cancel);
  runModal(box);
  if (box.clickedButton() == action) return MsgResult::Action;
  if (alternate && box.clickedButton() == alternate) return MsgResult::Alternate;
  return MsgResult::Cancel;
}

void QtPlatformServices::beep() {
  QApplication::beep();
}

namespace {

// A screen's free area in the program's pixels, no larger than the screen's own pixels hold. At a
// scale of a fraction the toolkit rounds the area's size, up as often as down (1366 pixels at
// 125 % are 1093 of the program's, the last one partly off the screen), and a window flush with
// that edge would stand past it: the size the screen's fewest pixels that round so hold whole.
QRect freeArea(const QScreen* screen) {
  QRect area = screen->availableGeometry();
  const qreal scale = screen->devicePixelRatio();
  if (scale <= 1.0 || qFuzzyCompare(scale, std::round(scale))) return area;
  const auto whole = [scale](int size) {
    const double fewest = std::ceil((size - 0.5) * scale - 1e-6);
    return int(std::floor(fewest / scale + 1e-6));
  };
  area.setSize(QSize(whole(area.width()), whole(area.height())));
  return area;
}

}  // namespace

QList<QRect> QtPlatformServices::screens() {
  QList<QRect> result;
  if (QScreen* primary = QGuiApplication::primaryScreen()) result.append(freeArea(primary));
  for (QScreen* s : QGuiApplication::screens())
    if (s != QGuiApplication::primaryScreen()) result.append(freeArea(s));
  return result;
}

std::optional<QString> QtPlatformServices::pageSetup(const QString& layout) {
  QPrinter printer;
  if (const auto stored = pageLayoutFromString(layout)) printer.setPageLayout(*stored);
  QPageSetupDialog dialog(&printer, nullptr);  // not attached to any window
  if (runModal(dialog) != QDialog::Accepted) return std::nullopt;
  return pageLayoutToString(printer.pageLayout());
}

}  // namespace kw
