// The board's output after a break: its old program's lines, then what it prints after taking it.
#include "terminal/OldOutput.h"

#include "monitor/RunFollower.h"
#include "platform/WireText.h"
#include "simulator/BoardScreen.h"

#include <string_view>
#include <utility>

namespace kw {

namespace {

constexpr qsizetype kHeadKeep = 16;  // more than any line number the board lists
constexpr char kTooLong[] = "Too long";

// A command line as the board reads it: its keys without the control codes.
bool startsCommand(const QByteArray& line) {
  const QByteArray text = line.trimmed();
  // Nothing, a program line (stored without a word) or a remark runs nothing.
  return !text.isEmpty() && !(text[0] >= '0' && text[0] <= '9') && text[0] != '\'';
}

}  // namespace

bool OldOutput::sent(const QByteArray& bytes, bool answer) {
  // An answer to the INPUT the board waits in (its "?" ends what it printed) goes to the program
  // that asked: what it prints from there, its "OK" too, is read afresh.
  if (answer && mStage == Stage::Settled && mLineBegun && mLine.endsWith('?')) {
    mPromptIsProgram = false;
    mAfterPrompt = false;
  }
  bool command = false;
  for (const char c : bytes) {
    if (c != '\n' && c != '\r') {
      // Control codes (the break's DC4, cursor keys) are no part of the command's words.
      if (!answer && uchar(c) >= 32 && mSentLine.size() < 256) mSentLine += c;
      continue;
    }
    const QByteArray line = std::exchange(mSentLine, {});
    // An answer goes to the program that asked for it; it starts nothing.
    if (answer || !startsCommand(line)) continue;
    command = true;
    mLastCommand = line.trimmed();
    mPromptIsProgram = false;
    mAfterPrompt = false;
    // The OK statement ends its command without a word (as an error does, dropping the keys
    // behind it): what such a line prints before it is output without a command, like a
    // program's.
    if (!noteQuiet(line)) mBoard = Board::Running;
  }
  return command;
}

bool OldOutput::noteQuiet(const QByteArray& command) {
  // The statements of the line, split outside quotes: OK 2 switches the quiet mode on, OK (0, 1)
  // off.
  QByteArray statement;
  bool quoted = false;
  bool ok = false;
  const auto take = [this, &ok](QByteArray s) {
    s = s.trimmed().toUpper();
    if (!s.startsWith("OK")) return;
    const QByteArray rest = s.mid(2).trimmed();
    if (rest == "2") mQuiet = true;
    if (rest.isEmpty() || rest == "0" || rest == "1") mQuiet = false;
    ok = ok || rest == "2" || rest.isEmpty() || rest == "0" || rest == "1";
  };
  for (const char c : command) {
    if (c == '"') quoted = !quoted;
    if (c == ':' && !quoted)
      take(std::exchange(statement, {}));
    else
      statement += c;
  }
  take(statement);
  return ok;
}

void OldOutput::breakSent() {
  // Whatever the board seemed to be doing, only its word (or the sender's bound) tells that it has
  // taken the break.
  mStage = Stage::Old;
  // A program that printed "OK" and went on may print it again before its report.
  mPromptEnds = !mPromptIsProgram;
  mSkipLine = false;
  mListedWord = Word::None;
  mSentLine.clear();  // a line begun before the break goes with the keys the board drops
}

void OldOutput::noWord() {
  if (mStage == Stage::Settled) return;
  settle(Word::None);
  // The rest of a line begun before is old too.
  mSkipLine = mLineBegun;
}

void OldOutput::settle(Word word) {
  mStage = Stage::Settled;
  mBoard = Board::Ended;
  mLastWord = word;
  mPromptIsProgram = false;
  mAfterPrompt = false;
  mListedWord = Word::None;
}

void OldOutput::clear() {
  mStage = Stage::Settled;
  mSkipLine = false;
}

void OldOutput::wentOnUnasked() {
  if (mLastWord == Word::Prompt) mAfterPrompt = true;
  mBoard = Board::Running;
  mLastWord = Word::None;
  ++mWentOn;
}

void OldOutput::lineBegins() {
  if (mLineChecked) return;
  mLineChecked = true;
  if (mStage == Stage::Settled && mBoard == Board::Ended) wentOnUnasked();
}

bool OldOutput::lineEnds(const QByteArray& line) {
  const Word word = boardWord(line);
  if (mStage != Stage::Settled) {
    // No word comes in the quiet mode: its lines are old until the sender's bound.
    if (mQuiet || word == Word::None) return true;
    if (word == Word::Prompt) {
      if (mPromptEnds) settle(word);
      return true;
    }
    const QByteArray listed = reportedLine(line);
    if (!listed.isEmpty()) {
      // A report naming a line is the board's once that line's listing follows.
      mListing = listed;
      mListingOld = true;
      mListedWord = word;
    } else if (word == Word::Break) {
      settle(word);  // a direct command's break report, alone on its line
    }
    return true;
  }
  if (word == Word::None || (word == Word::Prompt && mPromptIsProgram)) return false;
  mBoard = Board::Ended;
  mLastWord = word;
  mListing = reportedLine(line);
  mListingOld = false;
  return false;
}

OldOutput::Parts OldOutput::split(const QByteArray& text) {
  Parts parts;
  qsizetype from = 0;  // where what is heard begins
  for (qsizetype at = 0; at < text.size();) {
    const qsizetype end = text.indexOf('\n', at);
    const qsizetype stop = end < 0 ? text.size() : end;
    mLine += text.mid(at, stop - at);
    if (mLine.size() > kHeadKeep + kLineKeep) mLine.remove(kHeadKeep, mLine.size() - kHeadKeep - kLineKeep);
    mLineBegun = mLineBegun || stop > at;
    const bool wasOld = mStage != Stage::Settled || mSkipLine;
    // A report's listing is told only by its first bytes: the line is checked once they came.
    const bool mayList = !mListing.isEmpty() && (mListing.startsWith(mLine) || mLine.startsWith(mListing));
    if (mLineBegun && !mayList) lineBegins();
    // A program's call printed after its "OK" with nothing sent: that "OK" was the program's,
    // and so are its next ones. (Without calls no line of it matters to the add-on: a command
    // typed on the board's own keyboard prints the same.)
    if (mAfterPrompt && mStage == Stage::Settled && mLine.startsWith("MJ ")) mPromptIsProgram = true;
    at = end < 0 ? text.size() : end + 1;
    if (end < 0) {
      if (wasOld || (mayList && mListingOld)) from = at;
      break;
    }
    const QByteArray line = std::exchange(mLine, {});
    mLineBegun = false;
    mSkipLine = false;
    const bool listing = !mListing.isEmpty() && line.startsWith(mListing);
    const bool listingOld = listing && mListingOld;
    mListing.clear();
    // The listing makes the report before it the old command's word.
    if (listing && mListedWord != Word::None && mStage != Stage::Settled) settle(mListedWord);
    mListedWord = Word::None;
    bool old = wasOld;
    if (!listing) {
      lineBegins();
      old = lineEnds(line) || old;
    }
    mLineChecked = false;
    if (old || listingOld) from = at;
  }
  parts.old = text.left(from);
  parts.heard = text.mid(from);
  return parts;
}

OldOutput::Word OldOutput::boardWord(QByteArray line) {
  removeControlPairs(line);
  if (line + '\n' == ov::kPromptLine) return Word::Prompt;
  // The line editor's refusal of a line too long: the board is back at its prompt.
  if (line == kTooLong) return Word::Report;
  const std::string_view text(line.constData(), size_t(line.size()));
  const std::size_t report = monitor::RunFollower::reportStart(text);
  if (report == text.size()) return Word::None;
  // The board prints a report where its cursor is; only one naming its line (a program's, whose
  // listing follows) tells itself from a program's words after other text on the line.
  if (report != 0 && text.substr(report).find(" in ") == std::string_view::npos) return Word::None;
  return text.substr(report).starts_with("Break") ? Word::Break : Word::Report;
}

QByteArray OldOutput::reportedLine(QByteArray line) {
  if (boardWord(line) == Word::None || boardWord(line) == Word::Prompt) return {};
  removeControlPairs(line);
  const qsizetype in = line.lastIndexOf(" in ");
  if (in < 0) return {};
  const QByteArray number = line.mid(in + 4);
  if (number.isEmpty()) return {};
  for (const char c : number)
    if (c < '0' || c > '9') return {};
  return number + ' ';
}

}  // namespace kw
