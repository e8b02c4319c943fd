// The AI assistant's reckoning: user text, requests per kind, where a key may go, replies read
// into transcript entries, and the code block of a reply.
#include "editor/AILogic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The prompt is trimmed and the program's line ends become LF. The check section appears only when
// there are rows, one "Line n: text" each, and without rows the text ends with the program. With
// the flag false, program and rows are both left out even though they were passed.
TEST(AIUserText, PromptProgramAndRows) {
  const QString program = QStringLiteral("10 PRINT 1\r\n20 GOTO 10");
  EXPECT_EQ(AILogic::userText(QStringLiteral(" 直して \n"), true, program, {{"20", "X"}}),
            QStringLiteral("直して\n\n[現在のプログラム]\n10 PRINT 1\n20 GOTO 10\n\n[Check結果]\nLine 20: X\n"));
  EXPECT_EQ(AILogic::userText(QStringLiteral(" 直して \n"), false, program, {{"20", "X"}}), QStringLiteral("直して"));
  EXPECT_EQ(AILogic::userText(QStringLiteral("p"), true, program, {}),
            QStringLiteral("p\n\n[現在のプログラム]\n10 PRINT 1\n20 GOTO 10"));
}

// Trailing slashes are dropped first, then the kind's path is added unless the address already
// ends in it. That comparison ignores case and keeps the spelling given. An address ending in just
// /v1 still gets the whole /v1/chat/completions, so v1 appears twice. Kind 5 is treated like kind
// 1.
TEST(AIRequest, AddressesByKind) {
  const QString base = QStringLiteral("http://127.0.0.1:9");
  const struct {
    qint64 kind;
    const char* endpoint;
    const char* path;
  } cases[] = {
      {0, "/v1beta///", "/v1beta/models/m:generateContent"},
      {3, "", "/v1/messages"},
      {3, "/v1/messages", "/v1/messages"},
      {1, "/v1/chat/completions/", "/v1/chat/completions"},
      {1, "/v1", "/v1/v1/chat/completions"},
      {1, "/V1/CHAT/COMPLETIONS", "/V1/CHAT/COMPLETIONS"},
      {2, "/api/chat", "/api/chat"},
      {5, "/v1", "/v1/v1/chat/completions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.endpoint);
    EXPECT_EQ(AILogic::buildRequest(c.kind, base + QLatin1String(c.endpoint), "m", "k", "u").address,
              base + QLatin1String(c.path));
  }
}

TEST(AIRequest, HeadersAndBodies) {
  using Headers = QList<QPair<QByteArray, QByteArray>>;
  auto r = AILogic::buildRequest(0, "https://x", "m", "K", QStringLiteral("ü"));
  EXPECT_EQ(r.headers, (Headers{{"x-goog-api-key", "K"}}));
  QJsonObject o = QJsonDocument::fromJson(r.body).object();
  // QJsonObject returns its keys sorted, so the expected lists here and below are alphabetical and
  // say nothing about the order in which the fields were set.
  EXPECT_EQ(o.keys(), (QStringList{"contents", "systemInstruction"}));
  EXPECT_EQ(o["contents"][0][QStringLiteral("parts")][0][QStringLiteral("text")].toString(), QStringLiteral("ü"));
  EXPECT_EQ(o["systemInstruction"][QStringLiteral("parts")][0][QStringLiteral("text")].toString(), AILogic::systemInstruction());
  // Looks at the raw bytes, because an escaped character would parse back to the same text and the
  // check above could not tell the difference.
  EXPECT_TRUE(r.body.contains("ü")) << "non-ASCII as itself";
  EXPECT_FALSE(r.body.contains("\n")) << "compact";

  r = AILogic::buildRequest(3, "https://x", "m", "K", "u");
  EXPECT_EQ(r.headers, (Headers{{"x-api-key", "K"}, {"anthropic-version", "2023-06-01"}}));
  o = QJsonDocument::fromJson(r.body).object();
  EXPECT_EQ(o.keys(), (QStringList{"max_tokens", "messages", "model", "system"}));
  // Qt reports a JSON number as a double, so this tells a number from a quoted "2048".
  EXPECT_TRUE(o["max_tokens"].isDouble());
  EXPECT_EQ(o["max_tokens"].toInt(), 2048);
  EXPECT_EQ(o["messages"][0][QStringLiteral("content")].toString(), "u");

  r = AILogic::buildRequest(1, "https://x", "m", "", "u");
  // With an empty key, kind 1 sends no Authorization header at all, not one with an empty Bearer
  // value.
  EXPECT_TRUE(r.headers.isEmpty());
  o = QJsonDocument::fromJson(r.body).object();
  EXPECT_EQ(o.keys(), (QStringList{"messages", "model", "stream"}));
  // The default of true makes a missing or non-boolean stream field fail here instead of passing
  // for false.
  EXPECT_EQ(o["stream"].toBool(true), false);
  EXPECT_EQ(o["messages"][0][QStringLiteral("role")].toString(), "system");
  EXPECT_EQ(o["messages"][1][QStringLiteral("content")].toString(), "u");
  EXPECT_EQ(AILogic::buildRequest(2, "https://x", "m", "K", "u").headers, (Headers{{"Authorization", "Bearer K"}}));
}

TEST(AIRequest, WhereAKeyMayGo) {
  // Over https a key may go to any host, over http only to this machine: localhost in any case,
  // the 127 range or ::1. The whole host name has to match, so localhost.example.com is refused.
  // An address without a scheme is refused too.
  const struct {
    const char* address;
    bool allowed;
  } cases[] = {{"https://ai.example.invalid/v1beta", true}, {"http://ai.example.invalid/v1beta", false},
               {"http://192.0.2.1:11434/v1", false},        {"http://localhost:9/x", true},
               {"http://LOCALHOST:9/x", true},              {"http://127.0.0.1:9", true},
               {"http://127.8.9.10", true},                 {"http://[::1]:9/x", true},
               {"http://localhost.example.com/", false},    {"ftp://localhost/", false},
               {"", false},                                 {"/v1/messages", false}};
  for (const auto& c : cases) EXPECT_EQ(AILogic::keyMayGoTo(QString::fromLatin1(c.address)), c.allowed) << c.address;
  // Kinds 0 and 3 count as carrying a key even when it is empty. Kind 1 with an empty key does
  // not, which agrees with the missing header in the test above.
  EXPECT_TRUE(AILogic::carriesKey(0, ""));
  EXPECT_TRUE(AILogic::carriesKey(3, ""));
  EXPECT_FALSE(AILogic::carriesKey(1, ""));
  EXPECT_TRUE(AILogic::carriesKey(2, "k"));
}

TEST(AIReply, ShapesAndFailures) {
  // Only the first element is read at each level: "a" and not "ab" from two parts, and nothing
  // from a reply whose first block is thinking. An empty choices list is final even with a message
  // beside it. Null or numeric content counts as an empty reply. Statuses 200 to 299 are read,
  // others become an error entry.
  const struct {
    const char* name;
    qint64 kind;
    int status;
    const char* body;
    const char* text;
    // Only the start is compared, since an error entry goes on with the parser's message or the
    // body.
    const char* entryStart;
  } cases[] = {
      {"candidates", 0, 200,
       R"({"candidates":[{"content":{"parts":[{"text":"a"},{"text":"b"}]},"finishReason":"STOP"},{"content":{"parts":[{"text":"c"}]}}]})",
       "a", "AI: a\n\n"},
      {"choices", 1, 200, R"({"choices":[{"message":{"role":"assistant","content":"x","refusal":null}}],"usage":{}})", "x",
       "AI: x\n\n"},
      {"message form", 2, 200, R"({"message":{"role":"assistant","content":"m"},"done":true})", "m", "AI: m\n\n"},
      {"response form", 2, 200, R"({"response":"r","done":true})", "r", "AI: r\n\n"},
      {"content blocks", 3, 200, R"({"content":[{"type":"text","text":"t"}]})", "t", "AI: t\n\n"},
      {"thinking first", 3, 200, R"({"content":[{"type":"thinking","thinking":"hm"},{"type":"text","text":"t"}]})", "",
       "[Empty Reply] "},
      {"kind 5 like 1", 5, 200, R"({"choices":[{"message":{"content":"x"}}]})", "x", "AI: x\n\n"},
      {"empty choices, no fall-back", 1, 200, R"({"choices":[],"message":{"content":"x"}})", "", "[Empty Reply] "},
      {"199", 1, 199, "b", "", "[HTTP Error 199] b\n\n"},
      {"300", 1, 300, "b", "", "[HTTP Error 300] b\n\n"},
      {"299", 1, 299, R"({"response":"r"})", "r", "AI: r\n\n"},
      {"empty body", 1, 200, "", "", "[Empty Reply] \n\n"},
      {"blank body", 1, 200, "  ", "", "[Empty Reply]   \n\n"},
      {"top-level array", 1, 200, "[1,2]", "", "[JSON Parse Error] "},
      {"not JSON", 1, 200, "{", "", "[JSON Parse Error] "},
      {"null candidates", 0, 200, R"({"candidates":null})", "", "[Empty Reply] "},
      {"null choice", 1, 200, R"({"choices":[null]})", "", "[Empty Reply] "},
      {"null content", 1, 200, R"({"choices":[{"message":{"content":null}}]})", "", "[Empty Reply] "},
      {"number content", 3, 200, R"({"content":[{"text":5}]})", "", "[Empty Reply] "},
      {"line ends", 1, 200, R"({"response":"a\r\nb"})", "a\r\nb", "AI: a\nb\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AILogic::ReplyReading r = AILogic::readReply(c.kind, c.status, QByteArray(c.body));
    // The text keeps the reply's own line ends, while the entry has them turned into LF: "a\r\nb"
    // is returned as it came and shown as "a\nb".
    EXPECT_EQ(r.text, QString::fromUtf8(c.text));
    EXPECT_TRUE(r.entry.startsWith(QString::fromUtf8(c.entryStart))) << r.entry.toStdString();
    EXPECT_TRUE(r.entry.endsWith(QStringLiteral("\n\n")));
  }
  const AILogic::ReplyReading parse = AILogic::readReply(1, 200, "[1,2]");
  // A parse error puts the body on a line of its own after the message, so the user can see what
  // the server really sent.
  EXPECT_TRUE(parse.entry.endsWith(QStringLiteral("\n[1,2]\n\n")));
  EXPECT_EQ(AILogic::networkErrorEntry("gone"), QStringLiteral("[Network Error] gone\n\n"));
}

// The longest line of a text, in characters, between line ends of any kind.
qsizetype longestLine(const QString& text) {
  // Counts UTF-16 units, so a character beyond the basic plane counts as two.
  qsizetype longest = 0, run = 0;
  for (const QChar c : text) {
    // CR and LF each reset the run, so a CR LF pair does not lengthen a line.
    run = (c == u'\n' || c == u'\r') ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

// An error entry shows an excerpt of the body with a note of how much is left out, however large
// the body; a small body shows whole.
TEST(AIReply, ErrorEntriesShowABoundedExcerptOfTheBody) {
  // 307,200 bytes, well past the excerpt limit. The third case wraps them in valid JSON with an
  // empty response, so that the body parses and the empty-reply branch has to shorten it as well.
  const QByteArray big(300 * 1024, 'e');
  const struct {
    const char* name;
    int status;
    QByteArray body;
    const char* entryStart;
  } cases[] = {
      {"HTTP error", 500, big, "[HTTP Error 500] eee"},
      {"parse error", 200, big, "[JSON Parse Error] "},
      {"empty reply", 200, R"({"response":"","pad":")" + big + R"("})", "[Empty Reply] {"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AILogic::ReplyReading r = AILogic::readReply(1, c.status, c.body);
    EXPECT_TRUE(r.entry.startsWith(QString::fromUtf8(c.entryStart))) << r.entry.left(80).toStdString();
    // The 200 leaves room for the bracketed prefix, the parser's message and the note on what was
    // left out.
    EXPECT_LE(r.entry.size(), AILogic::kBodyExcerpt + 200);
    EXPECT_TRUE(r.entry.contains(QStringLiteral(" more characters"))) << r.entry.right(200).toStdString();
    EXPECT_TRUE(r.entry.endsWith(QStringLiteral("\n\n")));
  }
  EXPECT_EQ(AILogic::readReply(1, 500, "short").entry, QStringLiteral("[HTTP Error 500] short\n\n"));
}

// What the transcript lays out of an entry: no line longer than kShownLine and no more than
// kShownEntry characters in all, the rest left out with a note that says how much and where the
// whole is; an entry within both limits is shown as it is.
TEST(AITranscript, AnEntryIsShownInBoundedLinesAndSize) {
  // More than seven million characters without a single break, so both limits apply at once: the
  // text has to be cut and what remains has to be broken into lines.
  const QString oneLine = QStringLiteral("AI: ") + QString(7 * 1024 * 1024, u'x') + QStringLiteral("\n\n");
  const QString shown = AILogic::shownEntry(oneLine);
  // The note counts towards the limit too, so the cut has to leave room for it.
  EXPECT_LE(shown.size(), AILogic::kShownEntry);
  EXPECT_LE(longestLine(shown), AILogic::kShownLine);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("AI: xxx")));
  EXPECT_TRUE(shown.contains(QStringLiteral(" more characters not shown"))) << shown.right(300).toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("\n\n")));

  // Long lines within the size: broken into lines, nothing left out.
  const QString lines = QString(2500, u'a') + u'\n' + QString(10, u'b') + QStringLiteral("\n\n");
  const QString broken = AILogic::shownEntry(lines);
  EXPECT_LE(longestLine(broken), AILogic::kShownLine);
  // With the line feeds taken out of both, the texts must be equal: breaking may add line feeds
  // but not lose or change a character.
  EXPECT_EQ(QString(broken).remove(u'\n'), QString(lines).remove(u'\n'));
  EXPECT_FALSE(broken.contains(QStringLiteral("not shown")));

  // Many short lines past the size: cut, each line whole.
  QString many;
  while (many.size() <= 3 * AILogic::kShownEntry) many += QStringLiteral("10 PRINT \"HELLO\"\n");
  // The text is over three times the limit, so it is cut whatever value kShownEntry has.
  const QString cut = AILogic::shownEntry(many + u'\n');
  EXPECT_LE(cut.size(), AILogic::kShownEntry);
  EXPECT_TRUE(cut.contains(QStringLiteral(" more characters not shown")));

  // A character beyond the basic plane is never split between two lines.
  const QString wide = QString(AILogic::kShownLine - 1, u'a') + QString::fromUcs4(U"\U0001F600") + QStringLiteral("\n\n");
  // The letters leave room for one more unit on the line, but the emoji takes two. A break by
  // count alone would fall between its halves, and the search below would not find it.
  const QString wideShown = AILogic::shownEntry(wide);
  EXPECT_TRUE(wideShown.contains(QString::fromUcs4(U"\U0001F600")));
  EXPECT_LE(longestLine(wideShown), AILogic::kShownLine);

  // The second text ends in a single line feed and has to stay that way: the blank line at the end
  // is not added to an entry that lacks it.
  for (const QString& plain : {QStringLiteral("AI: hello\n\n"), QStringLiteral("You (Local): hi\n")}) {
    SCOPED_TRACE(plain.toStdString());
    EXPECT_EQ(AILogic::shownEntry(plain), plain);
  }
}

// Code no program can be is refused by Apply with its size named: more lines than there are line
// numbers, or a line longer than the largest board memory. Blank lines are no program lines.
TEST(AIApplyLimit, CodeLargerThanAnyProgram) {
  const auto lines = [](qsizetype n, const QString& line) {
    QString s;
    s.reserve(n * (line.size() + 1));
    for (qsizetype i = 0; i < n; ++i) s += line + u'\n';
    // Without the last line feed the size is n * (length + 1) - 1, which gives the totals named
    // below: 500000 * 4 - 1 = 1999999 and 32769 * 2 - 1 = 65537.
    s.chop(1);
    return s;
  };
  const struct {
    // The cases stand on both sides of each limit: 4096 characters in a line pass and 4097 do not,
    // 32768 lines pass and 32769 do not. The first case has 7 + 1048576 = 1048583 characters.
    const char* name;
    QString code;
    const char* named;  // "" for code a program can be
  } cases[] = {
      {"one 1 MB line", QStringLiteral("10 REM ") + QString(1024 * 1024, u'x'), "1048583 characters (1.0 MB) on 1 line"},
      {"500,000 short lines", lines(500000, QStringLiteral("1 A")), "1999999 characters (1.9 MB) on 500000 lines"},
      {"a line one past the largest memory", QString(4097, u'x'), "4097 characters on 1 line"},
      {"as many lines as there are numbers, and one", lines(32769, QStringLiteral("1")), "65537 characters on 32769 lines"},
      {"a line as long as the largest memory", QString(4096, u'x'), ""},
      {"as many lines as there are numbers", lines(32768, QStringLiteral("1")), ""},
      {"blank lines besides", lines(32768, QStringLiteral("1")) + QString(100000, u'\n'), ""},
      {"3000 lines of a long answer", lines(3000, QStringLiteral("10 PRINT \"HELLO 10\"")), ""},
      {"one line", QStringLiteral("10 PRINT 1"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString said = AILogic::tooLargeToApply(c.code);
    // An empty result means the code may be applied, so the caller needs no separate flag.
    if (!*c.named) {
      EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    } else {
      EXPECT_TRUE(said.contains(QString::fromUtf8(c.named))) << said.toStdString();
      EXPECT_TRUE(said.contains(QStringLiteral("not applied"))) << said.toStdString();
    }
  }
}

TEST(AIExtract, FirstFencedBlock) {
  // The rest of the opening fence's line is skipped, be it a language tag or prose, and the code
  // runs to the next fence, which may follow directly on the last code line. Blank lines at the
  // end are dropped but those at the start stay. Without a closing fence the result is empty, so a
  // reply that was broken off is not taken for a whole program.
  const struct {
    const char* name;
    const char* reply;
    const char* code;
  } cases[] = {
      {"prose and a tagged block", "Here:\n```basic\n10 A=1\n20 PRINT A\n```\nbye", "10 A=1\n20 PRINT A"},
      {"CR LF", "Here:\r\n```basic\r\n10 A=1\r\n20 PRINT A\r\n```\r\n", "10 A=1\n20 PRINT A"},
      {"CR", "Here:\r```basic\r10 A=1\r20 PRINT A\r```\r", "10 A=1\n20 PRINT A"},
      {"two blocks", "```\n1\n```\n```\n2\n```", "1"},
      {"fence at the end", "text ```", ""},
      {"unclosed", "```\n10 A=1\n", ""},
      {"empty block", "```\n```", ""},
      {"fence after code", "```\n10 A=1```", "10 A=1"},
      {"blank lines", "```\n\n10 A=1\n\n\n```", "\n10 A=1"},
      {"inside prose", "see ``` here\n10 A=1\n```", "10 A=1"},
      {"none", "just prose", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AILogic::ExtractAICode(QString::fromUtf8(c.reply)), QString::fromUtf8(c.code)) << c.name;
}

}  // namespace
