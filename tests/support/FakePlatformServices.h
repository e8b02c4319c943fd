// A recording PlatformServices for tests: every call is logged, dialogs take queued answers
// (cancel when none is queued), and installing it is scoped to the fake's lifetime.
#pragma once

#include "platform/PlatformServices.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace kwtest {

class FakePlatformServices final : public kw::PlatformServices {
public:
  // What was asked of the platform, in order.
  struct Call {
    enum Kind { OpenUrl, SaveFile, OpenFiles, SelectFolder, Message, Ask, Beep, PickColor, Print } kind;
    QString text;                 // message text, URL, dialog title
    kw::MessageSpec messageSpec;  // for Ask
    kw::SaveDialogSpec saveSpec;  // for SaveFile
    kw::OpenDialogSpec openSpec;  // for OpenFiles
    QString startFolder;          // for SelectFolder
    kw::MsgIcon icon = kw::MsgIcon::None;
    kw::FolderDialogSpec folderSpec;  // for SelectFolder
    QColor initialColor;              // for PickColor
  };

  // Installs itself; the previous services come back on destruction.
  FakePlatformServices();
  ~FakePlatformServices() override;

  // Answers, consumed in order. An empty queue answers cancel. A save answer is the path as the
  // user typed it: a name without an extension gets the chosen filter's, as in the real dialog.
  std::deque<std::optional<QString>> saveAnswers;
  std::deque<QStringList> openAnswers;
  std::deque<std::optional<QString>> folderAnswers;
  std::deque<kw::MsgResult> askAnswers;
  // The name filter each answered save dialog reports chosen; none queued: the selected filter
  // of the dialog's description, else its first.
  std::deque<QString> saveFilterAnswers;
  std::deque<std::optional<QColor>> colorAnswers;
  // Whether each print dialog is confirmed; a confirmed one may set the printer up (an output
  // file, say) through printSetup before the caller paints.
  std::deque<bool> printAnswers;
  std::function<void(QPrinter&)> printSetup;
  // Page-setup answers: the confirmed layout text, or none for cancel.
  std::deque<std::optional<QString>> pageSetupAnswers;
  QStringList pageSetupStarts;  // the layout each page setup started from
  bool openUrlResult = true;
  QList<QRect> screenList{QRect(0, 0, 1920, 1080)};  // a screenshot child's: the display's own
  // Runs while a message box is up, after the call is logged: what the user or the desktop does
  // before the box closes (another window activated, the caller's window closed).
  std::function<void()> whileMessageShows;

  QList<Call> calls;

  // Convenience views of the log.
  int count(Call::Kind kind) const;
  QStringList messages() const;  // texts of Message and Ask calls, in order
  QList<QUrl> openedUrls() const;
  int beeps() const { return count(Call::Beep); }
  void clear() { calls.clear(); }

  bool openUrl(const QUrl& url) override;
  std::optional<QString> saveFile(const kw::SaveDialogSpec& spec) override;
  QStringList openFiles(const kw::OpenDialogSpec& spec) override;
  std::optional<QString> selectFolder(const QString& startFolder, const QString& title) override;
  std::optional<QString> chooseFolder(const kw::FolderDialogSpec& spec) override;
  std::optional<kw::SaveChoice> saveFileChoice(const kw::SaveDialogSpec& spec) override;
  std::optional<QColor> pickColor(const QColor& initial, const QString& title) override;
  bool printDialog(QPrinter& printer, const QString& title) override;
  std::optional<QString> pageSetup(const QString& layout) override;
  void message(const QString& text, kw::MsgIcon icon) override;
  kw::MsgResult ask(const kw::MessageSpec& spec) override;
  void beep() override;
  QList<QRect> screens() override;

private:
  kw::PlatformServices* mPrevious = nullptr;
};

}  // namespace kwtest
