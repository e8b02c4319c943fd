// The editor window's program check and step debugger: the buttons, the result list and the
// simulator child processes. The reckoning lives in CheckModule and DebugLogic.
#include "editor/EditWin.h"

#include "charset/OVFDModule.h"
#include "controls/imSplitter.h"
#include "platform/AppGlobals.h"
#include "platform/AppPlaces.h"
#include "platform/MonitorModePort.h"
#include "platform/PlatformServices.h"
#include "platform/TermSendPort.h"
#include "platform/ToolRunner.h"
#include "prefs/PreferClass.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTemporaryFile>
#include <QTreeWidget>

#include <utility>

namespace {

// Paints each result row's background by its kind, then lets the list draw the rest.
class ErrRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The view calls this once for each cell, so the kind is read from column 0 of the same row and
  // all the cells of a row get one colour. The fill comes before the base class call, which would
  // otherwise have its text painted over.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString kind = index.siblingAtColumn(0).data().toString();
    painter->fillRect(option.rect, QColor(QRgb(CheckModule::rowColour(kind, index.row()))));
    QStyledItemDelegate::paint(painter, option, index);
  }
};

// Gives an empty result when no simulator is found, which callers take as a reason to go without
// it. Before the preferences exist, gPref is null and an empty path is passed on.
std::optional<QString> simulatorFile() {
  return kw::places::GetOrvaneAppFile(AppModule::gPref ? AppModule::gPref->mOVApFile : QString());
}

}  // namespace

// rgb is written as 0xRRGGBB; QColor built from a QRgb ignores the top byte, so 0xCC0000 is an
// opaque red. The same text and colour also go out through statusShown.
void EditWin::setStatus(const QString& text, unsigned rgb) {
  QPalette p = mCheckMsgST->palette();
  p.setColor(QPalette::WindowText, QColor(QRgb(rgb)));
  mCheckMsgST->setPalette(p);
  mCheckMsgST->setText(text);
  emit statusShown(text, rgb);
}

namespace {

// The sentence has no full stop, because setCheckStatus joins ". " and the check's own result to
// it.
QString leftOutWords(const QStringList& characters) {
  return QStringLiteral("Left out: %1 (the board has no such character)").arg(OVFDModule::unheldNames(characters));
}

}  // namespace

void EditWin::showLeftOut(const QStringList& characters) {
  if (characters.isEmpty()) return;
  // The names first: a narrow status line cuts the end.
  setStatus(leftOutWords(characters), 0xCC0000);
}

// Shows a check's closing status. If characters were left out of the program, their names go first
// and the line is red even for a good result. The exchange empties the list, so the names appear
// in one closing status and not in the next.
void EditWin::setCheckStatus(const QString& text, unsigned rgb) {
  if (mCheckLeftOut.isEmpty()) {
    setStatus(text, rgb);
    return;
  }
  setStatus(leftOutWords(std::exchange(mCheckLeftOut, {})) + QStringLiteral(". ") + text, 0xCC0000);
}

// ---- Check ------------------------------------------------------------------------------------

void EditWin::CheckBB_Action() {
  // The button works as a toggle on the result list: open, it closes; closed, a new check runs. A
  // check with an OK result leaves the list closed, so the next click checks again.
  if (!mErrLB->isHidden()) {
    SetErrPanelVisible(false);
    return;
  }
  RunProgramCheck();
}

bool EditWin::checkRunning() const { return mCheckRunner && mCheckRunner->isRunning(); }

void EditWin::addResultRow(const CheckModule::CheckFinding& f) {
  // A tree widget comes with a delegate of its own, so a null test is not enough and the type is
  // tested too. The list does not own a delegate set on it, hence the parent.
  if (!mErrLB->itemDelegate() || !dynamic_cast<ErrRowDelegate*>(mErrLB->itemDelegate()))
    mErrLB->setItemDelegate(new ErrRowDelegate(mErrLB));
  auto* item = new QTreeWidgetItem({f.kind, f.line, f.message});
  // The text position hides in the item's user data, start in column 0 and length in column 1.
  // ErrLB_Change reads them from the same places to select the text.
  item->setData(0, Qt::UserRole, f.start);
  item->setData(1, Qt::UserRole, f.length);
  mErrLB->addTopLevelItem(item);
}

// Drops a check that may still be running. The disconnect comes before the release, so the end of
// the old run cannot reach finishCheck and add its rows to a newer list. It does no harm when no
// check was ever started.
void EditWin::cancelCheck() {
  if (mCheckRunner) {
    mCheckRunner->disconnect(this);
    mCheckRunner->release(0);
  }
  delete mCheckFile;  // removes the scratch copy
  mCheckFile = nullptr;
}

// Checks in two stages: the static check fills the list at once, then the simulator runs on a
// scratch copy and finishCheck adds its rows. Both stages add to the same two counters. Without a
// simulator, a temporary folder or a writable copy, the static result stands alone.
void EditWin::RunProgramCheck(const QStringList& leftOut) {
  cancelCheck();
  mCheckLeftOut = leftOut;
  mErrLB->clear();
  const QString text = CheckModule::toLF(areaText(ListEF));
  mCheckStatic = CheckModule::StaticCheck(text);
  for (const CheckModule::CheckFinding& f : mCheckStatic.findings) addResultRow(f);
  mCheckErrors = mCheckStatic.errors;
  mCheckWarnings = mCheckStatic.warnings;

  const std::optional<QString> app = simulatorFile();
  const std::optional<QString> scratch = kw::places::GetWritableTempFolder();
  if (!app || !scratch) {
    showCheckSummary();
    return;
  }
  // A private scratch copy (mode 0600, a fresh name) that is removed when the run ends.
  mCheckFile = new QTemporaryFile(QDir(*scratch).filePath(QStringLiteral("ov_check_XXXXXX.txt")), this);
  const QByteArray bytes = OVFDModule::U8toASCII(text);
  // A short write counts as a failure, since the simulator would then judge a cut program. The
  // flush brings errors out here that buffering would otherwise hide until the file is closed.
  if (!mCheckFile->open() || mCheckFile->write(bytes) != bytes.size() || !mCheckFile->flush()) {
    delete mCheckFile;
    mCheckFile = nullptr;
    showCheckSummary();
    return;
  }
  // Closing a QTemporaryFile keeps the file on disk; it goes when the object is deleted. That is
  // why the object lives in mCheckFile until the run ends or is cancelled.
  mCheckFile->close();
  if (!mCheckRunner) {
    mCheckRunner = new kw::ToolRunner(this);
    mCheckRunner->setObjectName(QStringLiteral("CheckSH"));
  }
  // The runner is reused but this connection is made anew for each run, as finishCheck and
  // cancelCheck both drop it. Left in place, it would call finishCheck twice for the second run.
  connect(mCheckRunner, &kw::ToolRunner::finished, this, [this](const kw::ToolResult& r) { finishCheck(r); });
  kw::ToolRun run;
  run.program = *app;
  run.arguments = {QStringLiteral("--check")};
  run.inputFile = mCheckFile->fileName();
  run.timeLimitMs = mCheckTimeLimitMs;
  mCheckRunner->start(run);
}

// Ends a run begun by RunProgramCheck. The output is parsed before the outcome is looked at, so
// errors reported by a run that later failed are still listed. Each simulator row counts as an
// error in the summary.
void EditWin::finishCheck(const kw::ToolResult& result) {
  mCheckRunner->disconnect(this);
  delete mCheckFile;
  mCheckFile = nullptr;
  const CheckModule::SimCheckReport report = CheckModule::parseCheckOutput(result.output);
  for (const CheckModule::CheckFinding& f : CheckModule::deviceRows(report, mCheckStatic.index)) {
    addResultRow(f);
    ++mCheckErrors;
  }
  if (result.end != kw::ToolResult::End::Finished || !report.done) {
    // A simulator that failed, crashed, hung or stopped short checked nothing: no "OK". One that
    // never started (nor the watcher of its run) says why.
    if (mErrLB->topLevelItemCount() > 0) SetErrPanelVisible(true);
    const std::optional<QString> notStarted = kw::startFailure(result);
    setCheckStatus(notStarted ? CheckModule::kCheckFailed + QStringLiteral(": ") + *notStarted : CheckModule::kCheckFailed,
                   0xCC0000);
    // The status line has room for little of the reason; a run that never started is said whole.
    if (notStarted) kw::platform().message(*notStarted, kw::MsgIcon::Caution);
    emit checkFinished();
    return;
  }
  const QString free = report.free;
  const CheckModule::Summary s = CheckModule::summarise(mCheckErrors, mCheckWarnings, free);
  // The OK row goes into the list although the next line closes the panel.
  if (s.ok) addResultRow({CheckModule::kOk, QStringLiteral("-"), QStringLiteral("エラー・警告はありません"), 0, 0});
  SetErrPanelVisible(!s.ok);
  setCheckStatus(s.text, s.colour);
  emit checkFinished();
}

// Closes a check that had no simulator run, with no free memory figure to show. It is called from
// inside RunProgramCheck, so checkFinished is emitted before that method returns and a listener
// must be connected beforehand.
void EditWin::showCheckSummary() {
  const CheckModule::Summary s = CheckModule::summarise(mCheckErrors, mCheckWarnings, QString());
  if (s.ok) addResultRow({CheckModule::kOk, QStringLiteral("-"), QStringLiteral("エラー・警告はありません"), 0, 0});
  SetErrPanelVisible(!s.ok);
  setCheckStatus(s.text, s.colour);
  emit checkFinished();
}

void EditWin::ErrLB_Change() {
  const QList<QTreeWidgetItem*> chosen = mErrLB->selectedItems();
  if (chosen.isEmpty() || !ListEF) return;
  const qint64 start = chosen.first()->data(0, Qt::UserRole).toLongLong();
  const qint64 length = chosen.first()->data(1, Qt::UserRole).toLongLong();
  // characterCount includes the document's closing paragraph mark, so the last valid position is
  // one less. With the text "10 A" the count is 5 and size is 4; a finding at 3 of length 10 then
  // selects 3 to 4. A start past the end, possible after an edit, is ignored.
  const qint64 size = ListEF->document()->characterCount() - 1;
  if (start < 0 || start > size) return;
  QTextCursor c = ListEF->textCursor();
  c.setPosition(int(start));
  c.setPosition(int(std::min(start + length, size)), QTextCursor::KeepAnchor);
  ListEF->setTextCursor(c);
  ListEF->setFocus();
}

void EditWin::SetErrPanelVisible(bool show) {
  // Returns when the list is already in the wanted state. isHidden is used because isVisible would
  // also depend on whether the window itself is shown.
  if (mErrLB->isHidden() != show) return;
  const int areaTop = mListEFw[0]->y();
  int areaHeight = 0;
  if (show) {
    const CheckModule::PanelGeometry g =
        CheckModule::panelShown(mContent->height(), mImSplitter1->y(), mImSplitter1->height(), areaTop);
    // When the panel needs more room, the splitter moves and mClb is folded to zero height and
    // hidden. Closing the panel does not undo this; the text height is then worked out from where
    // the splitter stands.
    if (g.moveSplitter) {
      mImSplitter1->move(mImSplitter1->x(), g.splitterTop);
      mClb->setGeometry(mClb->x(), g.clbTop, mClb->width(), 0);
      mClb->hide();
    }
    mErrLB->setGeometry(mErrLB->x(), g.panelTop, mErrLB->width(), g.panelHeight);
    mErrLB->show();
    areaHeight = g.areaHeight;
  } else {
    mErrLB->hide();
    areaHeight = CheckModule::areaHeightHidden(mImSplitter1->y(), areaTop);
  }
  // Both text areas get the same height, the hidden one too, so switching between them needs no
  // new layout here.
  for (ListEFwClass* area : mListEFw) area->resize(area->width(), areaHeight);
}

// ---- Debugger -----------------------------------------------------------------------------------

void EditWin::DebugBB_Action() {
  if (mDebugRunning) {
    StopDebug(true);
    setStatus(QStringLiteral("デバッグ停止"), 0x000000);
    return;
  }
  StartDebug();
}

// Adds the line end itself, so callers pass a bare command or program line. The simulator must be
// running.
void EditWin::writeDebug(const QByteArray& line) { mDebugSH->write(line + AppModule::gLF.toLatin1()); }

void EditWin::StepBB_Action() {
  if (!mDebugRunning || !mDebugSH->isRunning()) return;
  // Clicks made while the program loads are kept in order and sent by ProcessDebugLine after RUN.
  if (!mDebugReady) {
    // The program is not loaded yet: a command now would run the empty program at the prompt.
    mHeldCommands << QByteArray("STEP");
    return;
  }
  writeDebug("STEP");
}

void EditWin::ContBB_Action() {
  if (!mDebugRunning || !mDebugSH->isRunning()) return;
  if (!mDebugReady) {
    mHeldCommands << QByteArray("CONT");
    return;
  }
  writeDebug("CONT");
}

void EditWin::BpBB_Action() { ToggleBreakpointAtCursor(); }

void EditWin::StartDebug() {
  if (mDebugRunning) return;
  const std::optional<QString> app = simulatorFile();
  if (!app) {
    setStatus(QStringLiteral("Orvane_App未検出"), 0xCC0000);
    return;
  }
  // The line numbers, starts and lengths are parallel lists, taken once at the start of the
  // session. Each position the simulator reports is looked up in them, so the same index must fit
  // all three.
  const CheckModule::LineIndex index = CheckModule::buildLineIndex(CheckModule::toLF(areaText(ListEF)));
  mDbgLineNums = index.nums;
  mDbgLineStarts = index.starts;
  mDbgLineLens = index.lens;
  if (mDbgLineNums.isEmpty()) {
    setStatus(QStringLiteral("行番号付き行なし"), 0xCC0000);
    return;
  }
  mDebugBuf.clear();
  mDebugReady = false;
  mHeldCommands.clear();
  // Set before the child is started, because DebugSH_Completed ignores an end that arrives while
  // this is false and a failed start would go unreported.
  mDebugRunning = true;
  mDebugBB->setText(QStringLiteral("Stop"));
  mStepBB->setEnabled(true);
  mContBB->setEnabled(true);
  setStatus(QStringLiteral("デバッグ開始..."), 0x0055CC);
  // The runner serves every session, so a plain connect would deliver each chunk twice from the
  // second session on. Qt can only spot duplicates for member functions, not for lambdas.
  connect(mDebugSH, &kw::ToolRunner::dataReceived, this, &EditWin::DebugSH_DataAvailable, Qt::UniqueConnection);
  connect(mDebugSH, &kw::ToolRunner::finished, this, &EditWin::DebugSH_Completed, Qt::UniqueConnection);
  kw::ToolRun run;
  run.program = *app;
  run.arguments = {QStringLiteral("--debug")};
  mDebugSH->startInteractive(run);
}

// Ends a session for the user, for a child that has ended and for an End reply. The child is asked
// to stop only if it still runs; the flags and buttons are reset either way. With clear set, the
// program is analysed again.
void EditWin::StopDebug(bool clear) {
  if (mDebugSH->isRunning()) {
    writeDebug("STOP");
    // A loop without breakpoints never reads its input again: it is killed after the grace.
    mDebugSH->release(kStopGraceMs);
  }
  mDebugRunning = false;
  mDebugReady = false;
  mHeldCommands.clear();
  mDebugBB->setText(QStringLiteral("Debug"));
  mStepBB->setEnabled(false);
  mContBB->setEnabled(false);
  if (clear) analyse(false);
}

// A chunk can end in the middle of a line, so mDebugBuf holds the pieces and passes whole lines
// on. ProcessDebugLine answers false after the End reply, which has already closed the session.
void EditWin::DebugSH_DataAvailable(const QByteArray& chunk) {
  mDebugBuf.feed(chunk, [this](QByteArrayView line) { return ProcessDebugLine(line); });
}

void EditWin::DebugSH_Completed(const kw::ToolResult& result) {
  // After a stop by the user or an End reply the flag is already false, so what passes here is a
  // child that ended by itself or never started.
  if (!mDebugRunning) return;
  StopDebug(false);
  if (const std::optional<QString> notStarted = kw::startFailure(result)) {
    setStatus(CheckModule::kDebugNotStarted + QStringLiteral(": ") + *notStarted, 0xCC0000);
    kw::platform().message(*notStarted, kw::MsgIcon::Caution);
  }
}

bool EditWin::ProcessDebugLine(QByteArrayView line) {
  const DebugLogic::Reply reply = DebugLogic::classify(line);
  switch (reply.kind) {
    case DebugLogic::ReplyKind::None:
      return true;
    case DebugLogic::ReplyKind::Ready: {
      // The order matters: breakpoints, then the program lines, then RUN, then the clicks held
      // back meanwhile. STEP or CONT sent before RUN would find no program running.
      SendDebugBreakpoints();
      for (const QByteArray& bytes : DebugLogic::programLines(areaText(ListEF))) writeDebug(bytes);
      writeDebug("RUN");
      mDebugReady = true;
      for (const QByteArray& held : std::exchange(mHeldCommands, {})) writeDebug(held);
      return true;
    }
    case DebugLogic::ReplyKind::Pos: {
      const qint64 n = CheckModule::numericPrefix(reply.payload);
      const qsizetype at = mDbgLineNums.indexOf(n);
      if (at >= 0 && ListEF) {
        const qint64 size = ListEF->document()->characterCount() - 1;
        // The text may have been edited since the index was taken, so both ends are kept inside
        // it. A line at 40 of length 12 in a text of size 45 selects 40 to 45. Clamping the end
        // from start upwards keeps the range valid.
        const qint64 start = std::clamp<qint64>(mDbgLineStarts[at], 0, size);
        const qint64 end = std::clamp<qint64>(mDbgLineStarts[at] + mDbgLineLens[at], start, size);
        QTextCursor c = ListEF->textCursor();
        c.setPosition(int(start));
        c.setPosition(int(end), QTextCursor::KeepAnchor);
        ListEF->setTextCursor(c);
      }
      setStatus(QStringLiteral("停止: ") + QString::number(n) + QStringLiteral("行"), 0x0055CC);
      return true;
    }
    case DebugLogic::ReplyKind::Vars: {
      const std::optional<QStringList> rows = DebugLogic::varRows(reply.payload);
      // A payload that gives no rows leaves the values already in the list.
      if (!rows) return true;
      // The list is narrow: its rows take the window's own font, as small as it takes for the
      // longest value to show whole beside the scroll bar its 26 rows bring, within the margins
      // the style keeps on either side of a row's text.
      const int margin = mVlb->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mVlb) + 1;
      const int bar = mVlb->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mVlb->verticalScrollBar());
      // maximumViewportSize is the width without scroll bars, so the bar is taken off here. A
      // viewport of 103 with a bar of 15 and margins of 3 leaves 103 - 15 - 6 = 82 pixels for the
      // text.
      QFont rowFont = DebugLogic::varRowFont(font(), mVlb->maximumViewportSize().width() - bar - 2 * margin);
      rowFont.setResolveMask(QFont::AllPropertiesResolved);  // no part of it taken from the list's font
      mVlb->clear();
      QList<QTreeWidgetItem*> items;
      items.reserve(rows->size());
      for (const QString& row : *rows) {
        items << new QTreeWidgetItem({row});
        items.back()->setFont(0, rowFont);
      }
      mVlb->addTopLevelItems(items);
      return true;
    }
    case DebugLogic::ReplyKind::Out: {
      setStatus(QStringLiteral("出力: ") + DebugLogic::outputText(reply.payload), 0x006600);
      kw::TermSendPort* terminal = kw::termSendPort();
      if (terminal && terminal->mTermMonitor()) {
        // The payload is a single line without its line end, so one is put back for the monitor.
        // It gets the raw bytes, while the status line gets them converted to text.
        if (kw::MonitorModePort* monitor = kw::monitorModePort()) monitor->DrawString(reply.payload + '\n');
      }
      return true;
    }
    case DebugLogic::ReplyKind::End: {
      const DebugLogic::EndStatus end = DebugLogic::endStatus(reply.payload);
      setStatus(end.text, end.error ? 0xCC0000 : 0x008000);
      // False, so the program is not analysed again and the last values of the variables stay on
      // view.
      StopDebug(false);
      return false;
    }
  }
  return true;
}

void EditWin::ToggleBreakpointAtCursor() {
  const QString text = CheckModule::toLF(areaText(ListEF));
  // A selection counts by its first character, so the breakpoint goes on the line where the
  // selection begins.
  const qint64 position = ListEF ? std::max(0, ListEF->textCursor().selectionStart()) : 0;
  const DebugLogic::Toggle t = DebugLogic::toggleAt(text, position, mBreakpoints);
  switch (t.outcome) {
    case DebugLogic::Toggle::Outcome::NotNumbered:
      setStatus(DebugLogic::kNotOnLine, 0xCC0000);
      return;
    case DebugLogic::Toggle::Outcome::Refused:
      setStatus(DebugLogic::kTooMany, 0xCC0000);
      return;
    default:
      break;
  }
  // Reached only when the toggle was accepted; a refused one leaves the old list as it was.
  // Without a running debugger the list simply waits, and is sent when the next session is ready.
  mBreakpoints = t.list;
  if (mDebugRunning) SendDebugBreakpoints();
  setStatus(DebugLogic::breakpointStatus(mBreakpoints), mBreakpoints.isEmpty() ? 0x000000 : 0x0055CC);
}

void EditWin::SendDebugBreakpoints() {
  // Quietly does nothing without a running child. The whole list is sent each time, not just the
  // change.
  if (!mDebugRunning || !mDebugSH->isRunning()) return;
  writeDebug(DebugLogic::breakpointLine(mBreakpoints));
}
