// The real platform services: Qt dialogs, message boxes, QDesktopServices and screens.
#pragma once

#include "platform/PlatformServices.h"

namespace kw {

// Implements the PlatformServices interface without adding any data members, so the class itself
// carries nothing from one call to the next. Requests arrive as plain arguments or spec structs,
// and answers go back as return values.
class QtPlatformServices final : public PlatformServices {
public:
  bool openUrl(const QUrl& url) override;
  std::optional<QString> saveFile(const SaveDialogSpec& spec) override;
  QStringList openFiles(const OpenDialogSpec& spec) override;
  std::optional<QString> selectFolder(const QString& startFolder, const QString& title) override;
  void message(const QString& text, MsgIcon icon) override;
  MsgResult ask(const MessageSpec& spec) override;
  void beep() override;
  QList<QRect> screens() override;
  std::optional<QString> pageSetup(const QString& layout) override;
  std::optional<QString> chooseFolder(const FolderDialogSpec& spec) override;
  std::optional<SaveChoice> saveFileChoice(const SaveDialogSpec& spec) override;
  std::optional<QColor> pickColor(const QColor& initial, const QString& title) override;
  // The printer is passed by non-const reference, so it stays the caller's object and can be
  // changed in place; the bool carries no settings.
  bool printDialog(QPrinter& printer, const QString& title) override;
};

}  // namespace kw
