// Qt implementation of the desktop seam.
#include "platform/QtPlatformServices.h"

#include "platform/PageLayoutText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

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

QString documentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

bool QtPlatformServices::openUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

std::optional<QString> QtPlatformServices::saveFile(const SaveDialogSpec& spec) {
  QFileDialog dialog(QApplication::activeWindow(), spec.title,
                     spec.startFolder.isEmpty() ? documentsFolder() : spec.startFolder, spec.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!spec.prompt.isEmpty()) dialog.setLabelText(QFileDialog::FileName, spec.prompt);
  dialog.selectFile(spec.suggestedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

QStringList QtPlatformServices::openFiles(const OpenDialogSpec& spec) {
  const QString start = spec.startFolder.isEmpty() ? documentsFolder() : spec.startFolder;
  if (spec.multiple)
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), spec.title, start, spec.filter);
  const QString file =
      QFileDialog::getOpenFileName(QApplication::activeWindow(), spec.title, start, spec.filter);
  return file.isEmpty() ? QStringList() : QStringList{file};
}

std::optional<QString> QtPlatformServices::selectFolder(const QString& startFolder, const QString& title) {
  const QString dir = QFileDialog::getExistingDirectory(
      QApplication::activeWindow(), title, startFolder.isEmpty() ? documentsFolder() : startFolder);
  if (dir.isEmpty()) return std::nullopt;
  return dir;
}

void QtPlatformServices::message(const QString& text, MsgIcon icon) {
  QMessageBox box(toQt(icon), QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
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
  box.exec();
  if (box.clickedButton() == action) return MsgResult::Action;
  if (alternate && box.clickedButton() == alternate) return MsgResult::Alternate;
  return MsgResult::Cancel;
}

void QtPlatformServices::beep() {
  QApplication::beep();
}

QList<QRect> QtPlatformServices::screens() {
  QList<QRect> result;
  if (QScreen* primary = QGuiApplication::primaryScreen()) result.append(primary->availableGeometry());
  for (QScreen* s : QGuiApplication::screens())
    if (s != QGuiApplication::primaryScreen()) result.append(s->availableGeometry());
  return result;
}

std::optional<QString> QtPlatformServices::pageSetup(const QString& layout) {
  QPrinter printer;
  if (const auto stored = pageLayoutFromString(layout)) printer.setPageLayout(*stored);
  QPageSetupDialog dialog(&printer, nullptr);  // not attached to any window
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return pageLayoutToString(printer.pageLayout());
}

}  // namespace kw
