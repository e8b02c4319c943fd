// The AI assistant's reckoning: no widget, no socket.
#include "editor/AILogic.h"

#include "editor/CheckModule.h"
#include "editor/EditLogic.h"
#include "formats/MemoryImage.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QUrl>

#include <algorithm>

namespace AILogic {

// Asks for a corrected program inside a ``` fence because that is the form ExtractAICode looks
// for; change the two together.
QString systemInstruction() {
  return QStringLiteral(
      "あなたはOrvane BASIC (1.4)のプログラミングアシスタントです。変数はA-Zの1文字と配列[0]-[101]のみ(A$や複数文字変数・"
      "DIM・SCREEN・LOCATEは不可)。画面は32x24でCLS,LC,?,CHR$,SCR,BTN,RND,WAIT,BEEP等を使用してください。簡潔に日本語で回答"
      "し、修正後のプログラム全体を示す場合は必ず ```basic と ``` のコードブロックで囲んでください。");
}

// With include false the check rows are dropped along with the program, whatever rows holds. The
// heading texts mark off the sections for the model and are never parsed back here.
QString userText(const QString& prompt, bool include, const QString& program,
                 const QList<QPair<QString, QString>>& rows) {
  QString text = prompt.trimmed();
  if (!include) return text;
  text += QStringLiteral("\n\n[現在のプログラム]\n") + CheckModule::toLF(program);
  if (!rows.isEmpty()) {
    text += QStringLiteral("\n\n[Check結果]\n");
    for (const auto& row : rows) text += QStringLiteral("Line ") + row.first + QStringLiteral(": ") + row.second + u'\n';
  }
  return text;
}

// Must agree with buildRequest, which adds the key header for kinds 0 and 3 even when the key is
// empty and leaves Authorization out for the other kinds when it is.
bool carriesKey(qint64 kind, const QString& key) { return kind == 0 || kind == 3 || !key.isEmpty(); }

bool keyMayGoTo(const QString& address) {
  // StrictMode makes a malformed address invalid, so it is refused here instead of being repaired
  // into a host the user did not write.
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QStringLiteral("https")) return !url.host().isEmpty();
  if (scheme != QStringLiteral("http")) return false;
  const QString host = url.host().toLower();
  if (host == QStringLiteral("localhost")) return true;
  const QHostAddress ip(host);
  return !ip.isNull() && ip.isLoopback();
}

// The kind settles three things together: the path added to the endpoint, the header that carries
// the key, and the JSON shape. readReply must be given the same kind, since the shape of the
// answer follows from it.
Request buildRequest(qint64 kind, const QString& endpoint, const QString& model, const QString& key,
                     const QString& user) {
  Request r;
  // Trailing slashes go first so that the paths appended below do not begin with a double slash.
  QString base = endpoint;
  while (base.endsWith(u'/')) base.chop(1);
  const QString S = systemInstruction();
  QJsonObject body;
  if (kind == 0) {
    r.address = base + QStringLiteral("/models/") + model + QStringLiteral(":generateContent");
    r.headers.append(qMakePair(QByteArray("x-goog-api-key"), key.toUtf8()));
    body.insert(QStringLiteral("systemInstruction"),
                QJsonObject{{QStringLiteral("parts"), QJsonArray{QJsonObject{{QStringLiteral("text"), S}}}}});
    body.insert(QStringLiteral("contents"),
                QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                       {QStringLiteral("parts"), QJsonArray{QJsonObject{{QStringLiteral("text"), user}}}}}});
  } else if (kind == 3) {
    // An endpoint that already names the path is used as it stands, so both a bare host and a full
    // address work.
    r.address = base.contains(QStringLiteral("/v1/messages"), Qt::CaseInsensitive) ? base
                                                                                   : base + QStringLiteral("/v1/messages");
    r.headers.append(qMakePair(QByteArray("x-api-key"), key.toUtf8()));
    r.headers.append(qMakePair(QByteArray("anthropic-version"), QByteArray("2023-06-01")));
    body.insert(QStringLiteral("model"), model);
    // The Messages API requires this field; it caps the length of the answer, so a longer one
    // arrives cut off.
    body.insert(QStringLiteral("max_tokens"), 2048);
    body.insert(QStringLiteral("system"), S);
    body.insert(QStringLiteral("messages"), QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                                                   {QStringLiteral("content"), user}}});
  } else {
    const bool full = base.contains(QStringLiteral("/chat/completions"), Qt::CaseInsensitive) ||
                      base.contains(QStringLiteral("/api/chat"), Qt::CaseInsensitive);
    r.address = full ? base : base + QStringLiteral("/v1/chat/completions");
    if (!key.isEmpty()) r.headers.append(qMakePair(QByteArray("Authorization"), "Bearer " + key.toUtf8()));
    body.insert(QStringLiteral("model"), model);
    body.insert(QStringLiteral("messages"),
                QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), S}},
                           QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), user}}});
    // A local chat server answers a stream of JSON lines unless told otherwise.
    body.insert(QStringLiteral("stream"), false);
  }
  r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
  return r;
}

namespace {

// A value on the path, or undefined when a step is missing or of the wrong type.
QJsonValue member(const QJsonValue& v, const char* name) {
  return v.isObject() ? v.toObject().value(QLatin1String(name)) : QJsonValue(QJsonValue::Undefined);
}
// Like member, passes undefined on instead of failing, so a chain of the two can walk a whole path
// with one check at its end.
QJsonValue first(const QJsonValue& v) {
  return v.isArray() && !v.toArray().isEmpty() ? v.toArray().at(0) : QJsonValue(QJsonValue::Undefined);
}

// The start of a body for an error entry, with how much of it is left out.
QString excerpt(const QByteArray& body) {
  const QString text = QString::fromUtf8(body);
  if (text.size() <= kBodyExcerpt) return text;
  // The limit counts UTF-16 units of the decoded text. When the last unit kept would be the first
  // half of a surrogate pair, the cut moves one back: 1999 are shown and the pair counts as left
  // out.
  const qsizetype n = text.at(kBodyExcerpt - 1).isHighSurrogate() ? kBodyExcerpt - 1 : kBodyExcerpt;
  return text.left(n) + QStringLiteral("… (%1 more characters)").arg(QLocale().toString(text.size() - n));
}

}  // namespace

// The checks run in order: HTTP status, JSON, then the text on the kind's path. The first that
// fails writes its own bracketed entry and leaves text empty, so an empty text tells the caller
// there is no answer to use.
ReplyReading readReply(qint64 kind, int status, const QByteArray& body) {
  ReplyReading r;
  auto bodyText = [&body] { return excerpt(body); };
  if (status < 200 || status >= 300) {
    r.entry = QStringLiteral("[HTTP Error ") + QString::number(status) + QStringLiteral("] ") + bodyText() +
              QStringLiteral("\n\n");
    return r;
  }
  // A blank body keeps this empty object and so ends as an empty reply, not as a JSON parse error.
  QJsonValue top = QJsonObject();
  if (!QByteArrayView(body).trimmed().isEmpty()) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
      const QString message = error.error != QJsonParseError::NoError
                                  ? error.errorString()
                                  : QStringLiteral("the reply is no JSON object");
      r.entry = QStringLiteral("[JSON Parse Error] ") + message + u'\n' + bodyText() + QStringLiteral("\n\n");
      return r;
    }
    top = doc.object();
  }
  QJsonValue v;
  if (kind == 0) {
    // Reads candidates[0].content.parts[0].text; later candidates and parts are not looked at.
    v = member(first(member(member(first(member(top, "candidates")), "content"), "parts")), "text");
  } else if (kind == 3) {
    v = member(first(member(top, "content")), "text");
  } else {
    const QJsonObject o = top.toObject();
    // The first of the three names present decides, even if its path leads nowhere: an empty
    // choices array gives an empty reply although message may hold text.
    if (o.contains(QStringLiteral("choices")))
      v = member(member(first(member(top, "choices")), "message"), "content");
    else if (o.contains(QStringLiteral("message")))
      v = member(member(top, "message"), "content");
    else if (o.contains(QStringLiteral("response")))
      v = member(top, "response");
  }
  // Only a string is text; a null or a value of another type on the path gives none.
  r.text = v.isString() ? v.toString() : QString();
  if (r.text.isEmpty()) {
    r.entry = QStringLiteral("[Empty Reply] ") + bodyText() + QStringLiteral("\n\n");
    return r;
  }
  // Only the entry gets LF line ends; text keeps those the service sent, and ExtractAICode
  // converts them itself.
  r.entry = QStringLiteral("AI: ") + CheckModule::toLF(r.text) + QStringLiteral("\n\n");
  return r;
}

QString networkErrorEntry(const QString& message) {
  return QStringLiteral("[Network Error] ") + message + QStringLiteral("\n\n");
}

// Dividing by a floating-point number keeps fractions: 1500 gives "1.5 s", 30000 gives "30 s".
QString timedOutMessage(int limitMs) {
  return QStringLiteral("Timed out: no reply within ") + QString::number(limitMs / 1000.0) + QStringLiteral(" s");
}

QString tooLargeToApply(const QString& code) {
  constexpr qsizetype kMostLines = OVFDModule::kMaxLineNumber + 1;
  constexpr qsizetype kLongestLine = EditLogic::kLargeMaxMem;
  qsizetype lines = 0, programLines = 0, longest = 0;
  // The <= lets the piece after a final line end count as a line, so "10 CLS\n" has two lines and
  // an empty text one. The loop still ends, as from passes the size after the last piece.
  for (qsizetype from = 0; from <= code.size(); ++lines) {
    qsizetype end = code.indexOf(u'\n', from);
    if (end < 0) end = code.size();
    longest = std::max(longest, end - from);
    // Only zero-length lines are left out of the count that is judged; a line of blanks counts.
    // The message names lines, which includes the empty ones.
    if (end > from) ++programLines;
    from = end + 1;
  }
  if (programLines <= kMostLines && longest <= kLongestLine) return {};
  QString size = QStringLiteral("%1 characters").arg(code.size());
  constexpr qsizetype kMB = 1024 * 1024;
  if (code.size() >= kMB)
    size += QStringLiteral(" (%1 MB)").arg(double(code.size()) / double(kMB), 0, 'f', 1);
  return QStringLiteral("The code was not applied: at %1 on %2 %3, it is larger than any program, which has at "
                        "most %4 lines, none longer than %5 characters. The editor keeps its program.")
      .arg(size)
      .arg(lines)
      .arg(lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
      .arg(kMostLines)
      .arg(kLongestLine);
}

// Takes the text between the line after the first ``` and the next ``` wherever it stands, even
// within a line. In "Hi\n```basic\n10 CLS\n```" the fence is at 3, its line ends at 11, the code
// starts at 12 and the closing fence is at 19, which gives "10 CLS". An unclosed fence gives
// nothing.
QString ExtractAICode(const QString& reply) {
  const QString t = CheckModule::toLF(reply);
  const qsizetype open = t.indexOf(QStringLiteral("```"));
  if (open < 0) return {};
  // Skips the rest of the opening line, so a language tag such as basic does not end up in the
  // program.
  const qsizetype eol = t.indexOf(u'\n', open);
  if (eol < 0) return {};
  const qsizetype start = eol + 1;
  const qsizetype close = t.indexOf(QStringLiteral("```"), start);
  if (close < 0 || close <= start) return {};
  QString code = t.mid(start, close - start);
  while (code.endsWith(u'\n')) code.chop(1);
  return code;
}

namespace {

bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }

// Room for the note on what is left out and the entry's closing line ends.
constexpr qsizetype kNoteRoom = 200;

QString leftOutNote(qsizetype more) {
  return QStringLiteral("… (%1 more characters not shown: right-click here and choose “%2” for all of it)")
      .arg(QLocale().toString(more), kCopyWholeEntry);
}

// The size test comes first, so the scan never covers more than kShownEntry characters. Line ends
// do not count towards a run: 1000 characters in a line pass, 1001 do not.
bool withinLimits(const QString& entry) {
  if (entry.size() > kShownEntry) return false;
  qsizetype run = 0;
  for (const QChar c : entry) {
    run = isLineEnd(c) ? 0 : run + 1;
    if (run > kShownLine) return false;
  }
  return true;
}

}  // namespace

// Copies the entry unit by unit, adding breaks to long lines, until the budget is used up; i then
// marks the first unit not copied. A line of 2500 characters becomes lines of 1000, 1000 and 500.
QString shownEntry(const QString& entry) {
  if (withinLimits(entry)) return entry;
  // The text before the entry's closing line ends is what may be left out.
  qsizetype end = entry.size();
  while (end > 0 && isLineEnd(entry.at(end - 1))) --end;
  const qsizetype budget = kShownEntry - kNoteRoom;
  QString out;
  out.reserve(std::min(entry.size() + entry.size() / kShownLine, kShownEntry));
  qsizetype run = 0, i = 0;
  // The budget is measured on the output, added breaks included. For one line of 100,000
  // characters the loop stops at i = 65,271 with 65 breaks added, 65,336 in all, and the note
  // reports 34,729 left out.
  for (; i < entry.size() && out.size() < budget; ++i) {
    const QChar c = entry.at(i);
    if (isLineEnd(c)) {
      run = 0;
    } else {
      // A character beyond the basic plane (two units) starts the next line rather than split.
      if (run >= kShownLine || (run == kShownLine - 1 && c.isHighSurrogate())) {
        out += u'\n';
        run = 0;
      }
      ++run;
    }
    out += c;
  }
  // The budget ran out between the halves of a surrogate pair: the first half is taken back from
  // the output and i steps back with it, so the note counts both.
  if (i < entry.size() && entry.at(i).isLowSurrogate()) {
    out.chop(1);
    --i;
  }
  // Cut within the closing line ends, only line ends are left out: the shown part ends in them.
  if (i < end) out += u'\n' + leftOutNote(end - i) + QStringLiteral("\n\n");
  else if (i < entry.size()) out += entry.mid(i, 2);
  return out;
}

}  // namespace AILogic

namespace AILogic {

// The content starts 6 right of the editor column and ends 8 short of the panel's edge, hence the
// 14. A window of 1000 with a panel of 320 gives editorWidth 680, left 686, contentWidth 306 and
// two buttons of 148 with 10 between them.
PanelLayout panelLayout(int windowWidth, int panelWidth) {
  PanelLayout l;
  // The minimum wins over the window width: below 580 plus panelWidth the content keeps its width
  // and reaches past the window's right edge, so the panel width should come from panelWidthFor.
  l.editorWidth = std::max(windowWidth - panelWidth, kEditorMinWidth);
  l.left = l.editorWidth + 6;
  l.contentWidth = panelWidth - 14;
  if (panelWidth < kPanelWidth) l.clearWidth = 56;
  l.buttonWidth = (l.contentWidth - 10) / 2;
  return l;
}

}  // namespace AILogic
