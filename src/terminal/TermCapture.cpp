// The terminal's captures: the character-ROM dump saved as a text file and the program-slot list
// handed to its window. Each types its job to the board, then collects the answer unseen until
// the board's "OK" line, a time-out or a cancel.
#include "terminal/TermCore.h"

#include "charset/FontText.h"
#include "formats/FileTypes1.h"
#include "platform/CaptureSinks.h"
#include "platform/PlatformServices.h"
#include "platform/SafeSave.h"
#include "platform/SendSequence.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "platform/WireText.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "terminal/RazIvozi.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QByteArray kEndMarker = QByteArrayLiteral("\nOK\n");
const QByteArray kDumpRun = QByteArrayLiteral("RUN\n");  // starts the dump's program

// The dump as saved, from what the board printed up to its prompt: its values, one per line,
// when that is the echo of the run (if the board echoes) and exactly one value for each address
// the program reads; none when a value is missing or anything else got in (another send broke
// the program or mixed its own answer into the values).
std::optional<QByteArray> dumpText(const QByteArray& printed) {
  QList<QByteArray> lines = printed.split('\n');
  if (lines.last().isEmpty()) lines.removeLast();
  if (!lines.isEmpty() && lines.first().trimmed() + '\n' == kDumpRun) lines.removeFirst();
  if (lines.size() != CharModule::kFontRows) return std::nullopt;
  for (QByteArray& line : lines) {
    line = line.trimmed();
    bool number = false;
    const int byte = line.toInt(&number);
    const bool digits = std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!number || !digits || byte > 255) return std::nullopt;
  }
  // As the character files are written: a line feed between values, none after the last.
  return lines.join('\n');
}

kw::SendSequence hidden() {
  return std::move(kw::SendSequence(kw::termSendPort()).OnUnsent([] { kw::platform().beep(); }));
}

void dumpOver() {
  if (kw::CharDumpProgress* progress = kw::charDumpProgress()) progress->hideProgress();
}

}  // namespace

void TermCore::startCapture(int kind) {
  mRec.clear();
  mRecOnly = true;
  mRecType = kind;
  mCaptureStart = kw::sequenceRunner().clock().nowMs();
  mRecOnlyTimer->start(1000);
}

bool TermCore::ExportCharData() {
  // One dump at a time: asking again while one runs lets it go on (the asker waits for it too);
  // a second program and RUN would empty what the first has collected.
  if (mDumpRunning) return true;
  if (!mConnected && !mAppTerm && !udpConnected()) return false;
  mDumpRunning = true;
  const quint64 run = ++mCaptureRun;
  kw::SendSequence s = hidden();
  // Typed into nothing (the port went meanwhile): the waiting window must not wait for ever.
  s.OnUnsent([this, run] {
    kw::platform().beep();
    if (run == mCaptureRun) dumpEnded();
  });
  const auto current = [this, run] { return run == mCaptureRun; };
  jobLine(s, current, "VIDEO0\n", true);
  s.CallWhile(current).Break();
  for (const char* line : {"NEW\n", "5 CLS\n", "10 FOR I=0 TO #7FF\n", "20 ?PEEK(I)\n", "30 NEXT\n",
                           "40 WAIT(60)\n", "50 END\n"})
    jobLine(s, current, line);
  // The capture starts just before the program runs.
  s.CallWhile([this, current] {
    if (!current()) return false;
    startCapture(0);
    return true;
  });
  s.Hide(kDumpRun);
  kw::sequenceRunner().enqueue(std::move(s));
  return true;
}

void TermCore::GetRomList() {
  const quint64 run = ++mCaptureRun;
  mListWaiting = true;
  kw::SendSequence s = hidden();
  s.OnUnsent([this, run] {
    kw::platform().beep();
    if (run == mCaptureRun) mListWaiting = false;
    if (kw::RomListSink* sink = kw::romListSink()) sink->failed();
  });
  const auto current = [this, run] { return run == mCaptureRun; };
  s.CallWhile(current).Break();
  s.Pause(10);
  jobLine(s, current, "VIDEO0\n", true);
  s.Pause(10);
  jobLine(s, current, "CLS\n");
  s.Pause(10);
  s.CallWhile([this, current] {
    if (!current()) return false;
    mListWaiting = false;
    startCapture(3);
    return true;
  });
  s.Hide("FILES0\n");
  kw::sequenceRunner().enqueue(std::move(s));
}

void TermCore::jobLine(kw::SendSequence& s, const std::function<bool()>& current, const QByteArray& line,
                       bool screenOff) {
  // Checked before every line, not once per job: an Escape typed while the job waits behind
  // another send, or between two of its lines, must keep the rest of it (NEW and the program
  // among it) off the board.
  s.CallWhile([this, current, screenOff] {
    if (!current()) return false;
    // Owed from the moment the first byte of VIDEO0 may reach the board.
    if (screenOff) mScreenOwed = true;
    return true;
  });
  s.Hide(line);
}

void TermCore::giveScreenBack(bool breakFirst) {
  if (!std::exchange(mScreenOwed, false)) return;
  if (!mConnected && !mAppTerm && !udpConnected()) return;
  // A board still running the job's program would read VIDEO1 as keys: the break stops it. The
  // board drops the keys typed ahead of its report, so VIDEO1 waits until it has had its say.
  // The break opens a line that VIDEO1 ends: a Return typed meanwhile waits for it.
  QPointer<TermCore> self(this);
  const auto settled = [self, since = std::make_shared<qint64>(-1)]() -> std::optional<QByteArray> {
    if (!self) return std::nullopt;
    const qint64 now = kw::sequenceRunner().clock().nowMs();
    if (*since < 0) *since = now;
    if (self->boardQuietSince(*since) || now - *since >= kSettleLimitMs) return std::nullopt;
    return QByteArray();  // not yet: asked again a poll later
  };
  kw::SendSequence recovery = hidden();
  if (breakFirst) recovery.Break();
  kw::sequenceRunner().enqueue(std::move(recovery.Feed(20, settled).Hide("VIDEO1\n")));
}

void TermCore::dumpEnded() {
  mDumpRunning = false;
  dumpOver();
}

void TermCore::RecOnlyTimer_Action() {
  if (!mRecOnly) return;
  kw::removeControlPairs(mRec);
  if (!mRec.contains(kEndMarker)) {
    // A board that never answers must not hold the terminal in capture-only mode for ever.
    const qint64 waited = kw::sequenceRunner().clock().nowMs() - mCaptureStart;
    if (waited >= kCaptureTimeoutMs || mRec.size() >= kCaptureLimit) {
      endCapture(CaptureEnd::TimedOut);
      return;
    }
    mRecOnlyTimer->start(1000);
    return;
  }
  // The board's prompt ends the dump's program, and whatever broke it too.
  std::optional<QByteArray> dump;
  if (mRecType == 0) {
    dump = dumpText(mRec.left(mRec.indexOf(kEndMarker) + 1));
    if (!dump) {
      endCapture(CaptureEnd::Garbled);
      return;
    }
  }
  mRecOnly = false;
  mRecOnlyTimer->stop();
  mRec.remove(mRec.indexOf(kEndMarker), kEndMarker.size());
  mScreenOwed = false;  // given back below
  if (mRecType == 3) {
    kw::sequenceRunner().enqueue(hidden().Hide("VIDEO1\n"));
    if (kw::RomListSink* sink = kw::romListSink()) sink->FinishSearchROM(mRec);
    return;
  }
  kw::sequenceRunner().enqueue(hidden().Hide("CLS\n").Hide("NEW\n").Hide("VIDEO1\n"));
  dumpEnded();
  kw::SaveDialogSpec spec;
  const QString folder = AppModule::gPref ? AppModule::gPref->mDATAFolder : QString();
  spec.startFolder = !folder.isEmpty() && QDir(folder).exists()
                         ? folder
                         : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  spec.prompt = Localize::kSelectAndSave();
  spec.suggestedName = QStringLiteral("CharData.TXT");
  spec.title = Localize::kSave();
  spec.filter = FileTypes1::dialogFilter(QStringLiteral("TXTBASIC"));
  const std::optional<QString> path = kw::platform().saveFile(spec);
  if (!path) return;
  QString error;
  if (!kw::saveWholeFile(*path, *dump, &error))
    kw::platform().message(QStringLiteral("The character data could not be saved to \"%1\".\n%2")
                               .arg(QDir::toNativeSeparators(*path), error),
                           kw::MsgIcon::Caution);
}

void TermCore::endCapture(CaptureEnd how) {
  if (!mRecOnly) return;
  mRecOnly = false;
  mRecOnlyTimer->stop();
  // Whatever ended the job, the board must not be left with its screen off.
  giveScreenBack(how != CaptureEnd::Broken);
  if (mRecType == 3) {
    // The slot window that asked tells the user itself; one message is enough. A cancel is the
    // user's own doing: nothing to tell. A listing broken by another command is said here: the
    // window's own message is for a board that gave no answer.
    if (kw::RomListSink* sink = kw::romListSink()) {
      if (how == CaptureEnd::Cancelled || how == CaptureEnd::Broken)
        sink->cancelled();
      else
        sink->failed();
      if (how != CaptureEnd::Broken) return;
    }
  } else {
    dumpEnded();
  }
  QString why;
  if (how == CaptureEnd::TimedOut)
    why = mRecType == 3 ? QStringLiteral("The board did not list its programs in time.")
                        : QStringLiteral("The board did not send its character data in time.");
  if (how == CaptureEnd::Garbled)
    why = QStringLiteral("The board's character data was not saved: its answer was cut short or mixed with other "
                         "output, as when something else is sent to the board during the export. Export it again.");
  if (how == CaptureEnd::Broken) {
    tellLater(mRecType == 3 ? QStringLiteral("The board's program slots were not read: another command stopped the "
                                             "board while it listed them. Search again.")
                            : QStringLiteral("The board's character data was not saved: another command stopped the "
                                             "board during the export. Export it again."));
    return;
  }
  if (!why.isEmpty()) kw::platform().message(why, kw::MsgIcon::Caution);
}

void TermCore::tellLater(const QString& text) {
  // Said from the event loop: the write that noticed it is part of a send, which a message box's
  // own event loop must not hold open (keys typed meanwhile would go in the middle of it).
  QTimer::singleShot(0, this, [text] { kw::platform().message(text, kw::MsgIcon::Caution); });
}

void TermCore::CancelCapture() {
  ++mCaptureRun;  // a job waiting or being typed stops at its next line
  if (mRecOnly)
    endCapture(CaptureEnd::Cancelled);
  else if (mDumpRunning)
    dumpEnded();
  // A listing still waiting or being typed stops at its next line; its window stops waiting now.
  if (std::exchange(mListWaiting, false))
    if (kw::RomListSink* sink = kw::romListSink()) sink->cancelled();
  // A job stopped while it was typed has turned the screen off already.
  giveScreenBack();
  CancelImport();
}

void TermCore::StopJobs() {
  CancelCapture();
  stopAddOn();
}

void TermCore::boardStopped(bool typed) {
  stopAddOn();
  // A job being typed, or queued behind this send, goes on: the ESC is its own or comes before it.
  if (mRecOnly) endCapture(typed ? CaptureEnd::Cancelled : CaptureEnd::Broken);
  if (importAwaits()) endImport(typed ? ImportEnd::Cancelled : ImportEnd::Broken);
}

void TermCore::stopAddOn() {
  // A late answer would be typed into the board's prompt, and lines printed before the break
  // would be answered one by one long after it, also those the terminal has yet to read.
  mMJ->stop();
  ++mMJRound;
  dropHeldAnswers(QStringLiteral("the board was stopped"));
  mOldOutput.breakSent();
  mMJStoppedMs = kw::sequenceRunner().clock().nowMs();
  mMJDeafTold = false;
}

void TermCore::awaitStop() {
  endWatch({});  // a new stop: what followed the last one is no longer told apart
  const qint64 since = kw::sequenceRunner().clock().nowMs();
  // A board that printed up to the break, after its last word, runs a program: it reports the
  // break, however late its output reaches the terminal (the quiet mode aside).
  const bool talking = since - mHeardMs < kSettleMs && !mOldOutput.mayBeAtPrompt() && !mOldOutput.quiet();
  mAskedForWord = false;
  QPointer<TermCore> self(this);
  kw::sequenceRunner().holdUntil([self, since, talking] { return !self || self->stopSettled(since, talking); });
}

bool TermCore::stopSettled(qint64 since, bool talking) {
  if (!mOldOutput.waiting()) return true;  // the board's word came
  const bool silent = !talking && boardQuietSince(since);
  if (silent && (mOldOutput.mayBeAtPrompt() || mOldOutput.quiet())) {
    // At its prompt by its own word a board prints nothing for a break and drops nothing typed
    // after it; in the quiet mode it gives no word at all, and asking it would tell nothing.
    mOldOutput.noWord();
    return true;
  }
  if (silent && !mAskedForWord) {
    askForWord();
    return false;
  }
  if (kw::sequenceRunner().clock().nowMs() - since < kSettleLimitMs) return false;
  // Waited for no longer: its lines stay old until its word.
  mAfterSilentStop = {};
  mAfterSilentStop.on = mConnected || mAppTerm;
  mAfterSilentStop.id = ++mSilentStops;
  watchFor(kSettleLimitMs);  // the senders type at once; a line typed by hand later is no news
  return true;
}

void TermCore::askForWord() {
  mAskedForWord = true;
  // A line that runs nothing and ends in the board's prompt, on a line of its own (byte 24 clears
  // the line the board's cursor is on). However much of its start a late break drops, what is
  // left stores and runs nothing: the colon alone, or a Return on the fresh line after the report.
  sendNow(QByteArrayLiteral("\x18:\n"), 0);
}

void TermCore::watchFor(qint64 ms) {
  kw::SequenceClock& clock = kw::sequenceRunner().clock();
  mAfterSilentStop.untilMs = clock.nowMs() + ms;
  QPointer<TermCore> self(this);
  clock.callAfter(int(ms), [self, id = mAfterSilentStop.id] {
    if (!self || self->mAfterSilentStop.id != id) return;
    const AfterSilentStop& w = self->mAfterSilentStop;
    if (kw::sequenceRunner().clock().nowMs() < w.untilMs) return;
    // A report read before the typed line's echo: the board dropped the line with the break. (Read
    // late, a report of a break the board took in time comes before the echo too.)
    self->endWatch(w.lateReport && !w.echoed
                       ? QStringLiteral("reported the stop only after it, dropping what was typed before")
                       : QString());
  });
}

void TermCore::watchTyped(const QByteArray& bytes, bool answer) {
  AfterSilentStop& w = mAfterSilentStop;
  if (!w.on || w.lineSent || answer) return;
  for (const char c : bytes) {
    if (c != '\n' && c != '\r') {
      if (uchar(c) >= 32 && w.typed.size() < 80) w.typed += c;
      continue;
    }
    if (w.typed.trimmed().isEmpty()) continue;
    w.lineSent = true;
    watchFor(kSettleLimitMs);
    return;
  }
}

void TermCore::watchAnswer(const QByteArray& text) {
  AfterSilentStop& w = mAfterSilentStop;
  if (!w.on || text.isEmpty()) return;
  for (qsizetype at = 0; at < text.size();) {
    const qsizetype end = text.indexOf('\n', at);
    w.line += text.mid(at, (end < 0 ? text.size() : end) - at).left(80 - w.line.size());
    if (end < 0) return;
    at = end + 1;
    QByteArray line = std::exchange(w.line, {});
    const kw::OldOutput::Word word = kw::OldOutput::boardWord(line);
    kw::removeControlPairs(line);
    // Keys typed before a late report went with it, unless the board echoes them after it.
    if (word == kw::OldOutput::Word::Break && (w.lineSent || !w.typed.isEmpty())) {
      w.lateReport = true;
      w.echoed = false;
    } else if (w.lateReport && !w.typed.trimmed().isEmpty() && line.contains(w.typed.trimmed())) {
      w.echoed = true;
    }
    if (w.lineSent && line == "Syntax error") {
      endWatch(QStringLiteral("answered \"Syntax error\", as to a line cut at its start"));
      return;
    }
  }
}

void TermCore::endWatch(const QString& why) {
  const QByteArray typed = mAfterSilentStop.typed.trimmed();
  const bool on = mAfterSilentStop.on;
  mAfterSilentStop = {};
  if (!on || why.isEmpty()) return;
  tellLater(QStringLiteral("\"%1\" may not have run: the board gave no word that it had stopped before it was typed, "
                           "and then %2. Look at the board and send it again.")
                .arg(QString::fromLatin1(typed.isEmpty() ? QByteArray("what was typed") : typed), why));
}
