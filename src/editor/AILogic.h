// The AI assistant's reckoning without widgets or sockets: the user text, the request of each
// service kind (address, headers, body), where a key may go, the reading of a reply into a
// transcript entry, and the code block of a reply.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace AILogic {

// The system instruction sent with every request.
QString systemInstruction();

// The prompt trimmed, then (when included) the program with LF line ends and the check rows
// (line cell, message cell).
QString userText(const QString& prompt, bool include, const QString& program,
                 const QList<QPair<QString, QString>>& rows);

struct Request {
  QString address;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;  // compact JSON, UTF-8, non-ASCII as itself
};
// The request of kind (0 generateContent, 3 messages, anything else chat completions) for the
// trimmed endpoint, model and key.
Request buildRequest(qint64 kind, const QString& endpoint, const QString& model, const QString& key,
                     const QString& user);

// Whether the request carries a key: kinds 0 and 3 always, others when it is not empty.
bool carriesKey(qint64 kind, const QString& key);
// A key may go only to https, or to http on a loopback host (localhost, 127.0.0.0/8, ::1),
// judged from the address alone, with no name lookup.
bool keyMayGoTo(const QString& address);
inline const QString kKeyRefused =
    QStringLiteral("[Error] API Key は https の宛先にのみ送信します (http は localhost のみ)。");

// A finished reply as the transcript shows it. text: the reply text found (empty when none);
// entry: the whole transcript entry, LF line ends, ending in two LF.
struct ReplyReading {
  QString text;
  QString entry;
};
ReplyReading readReply(qint64 kind, int status, const QByteArray& body);
QString networkErrorEntry(const QString& message);
// The failure of a request that reached its time limit of limitMs without a whole reply.
QString timedOutMessage(int limitMs);

// The code of the first fenced block of a reply, lines joined by LF, no LF at its end; empty
// when there is none.
QString ExtractAICode(const QString& reply);

// Why Apply refuses code no program can be, naming its size; empty for code a program can be.
// No program has more lines than there are line numbers, nor a line longer than the largest
// board memory; laying out such a text (one 1 MB line, half a million lines) and checking it
// froze the whole program for minutes. Blank lines are no program lines.
QString tooLargeToApply(const QString& code);

// What the transcript lays out of an entry. Laying out one line costs far more than its length
// (a 200 KB line froze the whole program for seconds), so no shown line is longer than
// kShownLine: a longer one goes on in a new line every kShownLine characters; and no entry shows
// more than kShownEntry characters: the rest is left out with a last line that says how much and
// that the transcript's menu copies the whole entry (the window keeps it).
inline constexpr qsizetype kShownLine = 1000;
inline constexpr qsizetype kShownEntry = 64 * 1024;
// The most of a response body that an error entry shows, followed by how much is left out.
inline constexpr qsizetype kBodyExcerpt = 2000;
inline const QString kCopyWholeEntry = QStringLiteral("Copy Whole Entry");
// The entry as the transcript shows it; an entry within both limits is shown as it is.
QString shownEntry(const QString& entry);

}  // namespace AILogic

namespace AILogic {

// Where the panel's controls stand for a window width (the panel 320 wide at the right).
struct PanelLayout {
  int editorWidth = 0;   // a
  int left = 0;          // x: the content's left edge
  int contentWidth = 0;  // c
  int buttonWidth = 0;   // b
  int clearWidth = 80;   // Clear, narrower in a narrowed panel so the profile's name has room
};
inline constexpr int kPanelWidth = 320;
// The narrowest the panel gets where the screen has no room for its own width (its two buttons'
// captions still show whole).
inline constexpr int kPanelMinWidth = 200;
// The editor column never gets narrower than this, panel or not: its toolbar needs it whole.
inline constexpr int kEditorMinWidth = 580;
// The panel's width where the window's inside may be at most room wide: its own width where that
// leaves the editor column its least width, else what is left beside it, down to kPanelMinWidth.
inline int panelWidthFor(int room) {
  return room - kEditorMinWidth >= kPanelWidth ? kPanelWidth : std::max(room - kEditorMinWidth, kPanelMinWidth);
}
PanelLayout panelLayout(int windowWidth, int panelWidth = kPanelWidth);
// The window width after a panel panelWidth wide closes.
inline int closedWidth(int windowWidth, int panelWidth = kPanelWidth) {
  return windowWidth - panelWidth > kEditorMinWidth ? windowWidth - panelWidth : kEditorMinWidth;
}

inline const QString kReviewPrompt =
    QStringLiteral("このOrvane BASICプログラムにバグや改善点がないかチェックして、必要なら修正案を教えてください。");
inline const QString kExplainPrompt =
    QStringLiteral("Check結果に出ているエラー・警告の原因を解説し、修正したOrvane BASICコードを教えてください。");
inline const QString kNoProfile =
    QStringLiteral("[Error] AIプロファイルが選択されていません。環境設定で登録してください。");
inline const QString kNoKey =
    QStringLiteral("[Error] API Key が設定されていません。環境設定 > AI タブで入力してください。");
inline const QString kNoCodeBlock =
    QStringLiteral("AIの返答からコードブロック(``` ... ```)が見つかりませんでした。");

}  // namespace AILogic
