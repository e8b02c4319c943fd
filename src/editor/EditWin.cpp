// The program editor window: opening set-up per target machine, the text areas' events, the
// colouring passes, the after-edit timer, the wrap toggle and the splitter, the menu entries
// it serves and the save prompt at close.
#include "editor/EditWin.h"

#include "analysis/SyntaxColorDocument.h"
#include "charset/OVFDModule.h"
#include "controls/Anchors.h"
#include "controls/imSplitter.h"
#include "editor/EditLogic.h"
#include "editor/EditorHooks.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLoad.h"
#include "panels/ComFenFunkCC.h"
#include "panels/ComFunkCC.h"
#include "panels/ComTovFunkCC.h"
#include "panels/KeyTypeA.h"
#include "panels/NaviCC.h"
#include "platform/AppGlobals.h"
#include "platform/ContextClick.h"
#include "platform/MenuPort.h"
#include "platform/MicroBitPort.h"
#include "platform/PlatformServices.h"
#include "platform/TermSendPort.h"
#include "platform/TileViewPort.h"
#include "platform/WebEmulatorPort.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/Questions.h"
#include "prefs/PreferClass.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The editor font size of the preferences (entry 1), kept within what a text area can show.
std::optional<double> editorFontSize() {
  if (!AppModule::gPref) return std::nullopt;
  bool ok = false;
  const double size = AppModule::gPref->mFontSize[1].trimmed().toDouble(&ok);
  if (!ok || size <= 0) return std::nullopt;
  return std::clamp(size, 1.0, 500.0);
}

// The display font of the preferences for target machine kind, when one is named.
QString displayFamily(qint64 kind) {
  if (!AppModule::gPref || kind < 1 || kind > 3) return {};
  return AppModule::gPref->mOrvaneFont[std::size_t(kind)];
}

// Replaces the text of area by text as one edit, touching only the span that differs, so the
// colours and the scroll position of the rest stay.
void replaceText(QPlainTextEdit* area, const QString& old, const QString& text) {
  qsizetype first = 0;
  const qsizetype common = std::min(old.size(), text.size());
  while (first < common && old[first] == text[first]) ++first;
  qsizetype oldLast = old.size(), newLast = text.size();
  while (oldLast > first && newLast > first && old[oldLast - 1] == text[newLast - 1]) {
    --oldLast;
    --newLast;
  }
  QTextCursor edit(area->document());
  edit.beginEditBlock();
  edit.setPosition(int(first));
  edit.setPosition(int(oldLast), QTextCursor::KeepAnchor);
  edit.insertText(text.mid(first, newLast - first));
  edit.endEditBlock();
}

// The whole lines a line-range pass colours (EditLogic::lineRange), read from the blocks that
// hold them rather than from a copy of a text that may be megabytes long.
EditLogic::Range linesAround(QTextDocument* doc, qint64 caret, qint64 from, qint64 to) {
  const qint64 n = doc->characterCount() - 1;
  caret = std::clamp<qint64>(caret, 0, n);
  const qint64 a = std::clamp<qint64>(from < 0 ? caret : from, 0, n);
  const qint64 b = std::clamp<qint64>(to < 0 ? caret : to, a, n);
  const QTextBlock first = doc->findBlock(int(a));
  const QTextBlock last = doc->findBlock(int(b));
  const qint64 base = first.position();
  QTextCursor span(doc);
  span.setPosition(int(base));
  span.setPosition(int(std::min<qint64>(last.position() + last.length() - 1, n)), QTextCursor::KeepAnchor);
  QString lines = span.selectedText();
  lines.replace(QChar::ParagraphSeparator, u'\n');
  const EditLogic::Range r = EditLogic::lineRange(lines, 0, a - base, b - base);
  return {r.start + base, r.end + base};
}

void setSelection(QPlainTextEdit* area, qint64 anchor, qint64 position) {
  QTextCursor c(area->document());
  const int end = area->document()->characterCount() - 1;
  c.setPosition(int(std::clamp<qint64>(anchor, 0, end)));
  c.setPosition(int(std::clamp<qint64>(position, 0, end)), QTextCursor::KeepAnchor);
  area->setTextCursor(c);
}

}  // namespace

EditWin::EditWin(qint64 targetOS, QWidget* parent) : QMainWindow(parent) {
  WinModule::KeepOnScreen(this);
  setAttribute(Qt::WA_DeleteOnClose);
  // Construction step 1 before the layout: the layout and the side panel read the kind.
  mTargetOS = targetOS;
  AppModule::gTargetOS = targetOS;
  _Layout();
  CreateControls();
  // The controls' open handlers, then the window's.
  ListEFw_Open(mListEFw[0]);
  ListEFw_Open(mListEFw[1]);
  imSplitter1_Open();
  UseLabelPM_Open();
  ReplaceCharPM_Open();
  Event_Open();
  if (AppModule::gPref) {
    mDwnURL = AppModule::gPref->mLastDwnURL;
    mFtpURL = AppModule::gPref->mLastFtpURL;
    mFtpUsr = AppModule::gPref->mLastFtpUsr;
    mFtpPwd = AppModule::gPref->mLastFtpPwd;
  }
  AddMenuHandlers();
  setContentSize(kWidth, kHeight);
}

EditWin::~EditWin() {
  // A window deleted without closing still releases its timers and its Window-menu entry.
  if (!mClosed) Event_Close();
}

void EditWin::setContentSize(int w, int h) {
  for (int pass = 0; pass < 2; ++pass) {
    if (layout()) layout()->activate();
    const QSize diff = QSize(w, h) - mContent->size();
    if (diff.isNull()) break;
    resize(size() + diff);
  }
}

// ---- Opening ----------------------------------------------------------------------------------

void EditWin::ListEFw_Open(ListEFwClass* area) {
  if (const auto size = editorFontSize()) {
    QFont f = area->font();
    f.setPointSizeF(*size);
    area->setFont(f);
  }
  {
    // The laid-out sample text goes before the editor listens: emptying it is no edit.
    const QSignalBlocker quiet(area);
    area->setPlainText(QString());
  }
  const QString family = displayFamily(mTargetOS);
  if (!family.isEmpty()) {
    QFont f = area->font();
    f.setFamily(family);
    area->setFont(f);
  }
  if (mTargetOS == 2) {
    // A Fennick editor has no renumber row: the wrapping area reaches up over it.
    QRect r = mListEFw[0]->geometry();
    const int top = mDelnumBB->y();
    r.setTop(top);
    mListEFw[0]->setGeometry(r);
  }
  // mSendSel is set by the document operations, which own the sends (EditDocs).
  if (area->mIndex == 1) area->setGeometry(mListEFw[0]->geometry());
  area->setProperty("lineSpacing", 1.3);
  area->setAutomaticQuoteSubstitutionEnabled(false);
  area->update();
}

void EditWin::Event_Open() {
  ListEF = mListEFw[0];
  // The side panel, bound to the editing area with no terminal, shows its command pads; every
  // pad sends through the terminal and writes into the shown area, whatever the machine.
  mNavi->InitNavi(ListEF, nullptr, nullptr);
  mNavi->ChrPP()->setCurrentIndex(0);
  kw::TermSendPort* terminal = kw::termSendPort();
  mNavi->CmdFnCC()->mTw = terminal;
  mNavi->CmdLtFnCC()->mTw = terminal;
  mNavi->CmdQtFnCC()->mTw = terminal;
  mNavi->CmdQtFnCC()->setEw(this);
  mNavi->KeyTypeAc()->mTw = terminal;
  pointPadsAt(ListEF);
  if (mTargetOS == 2) {
    mOVwBB->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{mDelnumBB, mRenumBB, mUseLabelPM, mLabel1, mLabel2, mLabel3,
                                                      mRenumAfterEF, mRenumDelLabelCB, mRenumStepEF, mRenumStartEF})
      w->hide();
    mSendBB[1]->hide();
    mAcquirePU->clear();
    mAcquirePU->addItem(QStringLiteral("."));  // stored "&.": a combo row shows one character
    for (int i = 0; i <= 63; ++i) mAcquirePU->addItem(QString::number(i));
    mAcquirePU->setCurrentIndex(0);
    for (QWidget* w : std::initializer_list<QWidget*>{mVarArrayLV, mVlb, mReplaceCharPB, mReplaceCharPM,
                                                      mReplaceTypePM, mFindVarPB})
      w->hide();
    // The editing area now covers the check row too; its buttons would lie over the text. The
    // check, debugger and assistant work on Orvane BASIC programs, so a Fennick editor has none.
    for (QWidget* w : std::initializer_list<QWidget*>{mCheckBB, mDebugBB, mStepBB, mContBB, mBpBB, mCheckMsgST,
                                                      mAICheckBB, mAIBB})
      w->hide();
  } else if (mTargetOS == 3) {
    mOVwBB->hide();
    mAcquirePU->hide();
    mSendBB[0]->hide();
    mOnlineCB->hide();
    mRenumStepEF->setText(QStringLiteral("1"));
    mRenumStartEF->setText(QStringLiteral("1"));
    mSendBB[1]->setText(Localize::kOkuru());
    mImportBB->setText(Localize::kUketoru());
    // The caption says what the button does, so it shows alone and whole: the popup and the
    // buttons to its right are hidden on this machine, so the button has the room.
    mImportBB->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mImportBB->resize(std::max(mImportBB->width() + 20, mImportBB->sizeHint().width()), mImportBB->height());
    mQPrgEF->setGeometry(mListEFw[0]->geometry());
    mQHexEF->setGeometry(mQPrgEF->geometry());
    for (QPlainTextEdit* view : {mQHexEF, mQPrgEF}) {
      if (const auto size = editorFontSize()) {
        QFont f = view->font();
        f.setPointSizeF(*size);
        view->setFont(f);
      }
    }
    mQHexEF->setProperty("lineSpacing", 1.3);
    mQPrgEF->setProperty("lineSpacing", 1.5);
    // The code view is edited by clicking, not typing.
    mQPrgEF->setReadOnly(true);
    mQPrgEF->viewport()->installEventFilter(this);
    ChangeTovDataType(1);
    mMaxMem = EditLogic::kTovrikMaxMem;
  }
  // Buttons whose work comes with later parts of the editor stay off until it is there: saving,
  // sending and importing, the web emulator and online saving.
  for (QWidget* w : std::initializer_list<QWidget*>{mSaveBB, mImportBB, mSendBB[0], mSendBB[1], mOVwBB, mOnlineCB})
    w->setEnabled(false);
  OVwBB_Open();
  RefreshAIProfiles();
  if (EditorHooks::gOpenDocs) EditorHooks::gOpenDocs(*this);
}

void EditWin::ChangeTovDataType(qint64 type) {
  // The view picked shows the program as typed, also within the second after the last key.
  takeInPendingEdit();
  mQEditType = type;
  if (type >= 0 && type <= 2) {
    const bool wrap = mWrapBB->isChecked();
    QWidget* const areas[] = {mListEFw[0], mListEFw[1], mQPrgEF, mQHexEF};
    QWidget* const shown = type == 0 ? areas[wrap ? 0 : 1] : areas[type + 1];
    // The keyboard goes with the program when one of its views had it (or nothing did yet):
    // keys typed after the click reach the view shown, never the text hidden behind it.
    QWidget* focus = focusWidget();  // the window's, whether it is active or not
    const bool keyboard = !focus || std::find(std::begin(areas), std::end(areas), focus) != std::end(areas);
    shown->show();
    // Before the hiding, which would hand the keyboard on to whatever comes next.
    if (keyboard) shown->setFocus(Qt::OtherFocusReason);
    for (QWidget* area : areas)
      if (area != shown) area->hide();
    // Renumbering rewrites the BASIC text: off while another view hides it.
    for (QWidget* w : std::initializer_list<QWidget*>{mWrapBB, mBwBB, mSyntaxBB, mDelnumBB, mRenumBB})
      w->setEnabled(type == 0);
  }
  mNavi->CmdQtFnCC()->EnableForView(int(type));
}

OvListEF* EditWin::shownTextArea() const {
  // The window itself may not be shown yet (or be minimised): what counts is whether the area
  // is the one laid out in its place, not hidden behind another view.
  return ListEF && !ListEF->isHidden() ? ListEF : nullptr;
}

void EditWin::followProgram() {
  if (mTargetOS != 3 || shownTextArea()) return;
  if (kw::TileViewPort* tiles = kw::tileViewPort()) tiles->refreshViews(this);
}

void EditWin::takeInPendingEdit() {
  if (mTargetOS == 3)
    if (kw::TileViewPort* tiles = kw::tileViewPort()) tiles->refreshViews(this);
  if (!mCheckDataTimer->isActive()) return;
  mCheckDataTimer->stop();
  CheckDataTimer_Action();
}

QString EditWin::ConvBASICtoHEX(bool asHexText) {
  kw::TileViewPort* tiles = kw::tileViewPort();
  return tiles ? tiles->ConvBASICtoHEX(this, asHexText) : QString();
}

bool EditWin::QPrgEF_MouseDown(QPoint pos, bool contextual) {
  kw::TileViewPort* tiles = kw::tileViewPort();
  return tiles && tiles->QPrgEF_MouseDown(this, pos, contextual);
}

void EditWin::SendToTov() {
  if (kw::TileViewPort* tiles = kw::tileViewPort()) tiles->SendToTov(this);
}

void EditWin::Event_Resized() {
  // With the assistant panel shut the anchors do it all; the panel lays itself out when open.
  if (mAIPanelOpen && !mLayingOutAI) LayoutAIPanel();
}

void EditWin::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Event_Resized();
}

// ---- Closing ----------------------------------------------------------------------------------

bool EditWin::Event_CancelClose(bool appQuitting) {
  // Quitting asks too: a changed program is never dropped unasked. The text is compared now,
  // not the flag of the last after-edit check, so an edit of the last second counts as well.
  Q_UNUSED(appQuitting);
  if (!ListEF || !EditLogic::isDirty(areaText(ListEF), mSavedData)) return false;
  // A quit asks each changed editor in turn: the one asked about comes forward and is named.
  WinModule::BringToFront(this);
  return Questions::cancelCloseForChanges(EditLogic::titleName(windowTitle()), [this] {
    return EditorHooks::gDoSave && EditorHooks::gDoSave(*this) == EditorHooks::SaveOutcome::Saved;
  });
}

void EditWin::Event_Close() {
  if (mClosed) return;
  mClosed = true;
  if (mFW) mFW->close();
  if (EditorHooks::gCloseDocs) EditorHooks::gCloseDocs(*this);
  for (QTimer* t : {mSyntaxTimer, mSendProgTimer, mCheckDataTimer, mSyntaxAnalizeTimer}) t->stop();
  // No check or debug run outlives its window.
  cancelCheck();
  if (mDebugRunning) StopDebug(false);
  abortAIRequest();
  // The web emulator window this editor opened no longer writes back into it.
  if (mRAZarWinBool && mRAZarWin)
    if (auto* web = dynamic_cast<kw::WebEmulatorWindow*>(mRAZarWin.data())) web->setEditorLinkLive(false);
  WinModule::CloseOVEditorWin(this);
}

void EditWin::closeUnasked() {
  Event_Close();
  close();
}

void EditWin::closeEvent(QCloseEvent* event) {
  if (mClosed) {
    event->accept();
    return;
  }
  if (Event_CancelClose(false)) {
    event->ignore();
    return;
  }
  event->accept();
  Event_Close();
}

// ---- Text areas -------------------------------------------------------------------------------

QString EditWin::areaText(const OvListEF* area) const {
  return area ? area->toPlainText() : QString();
}

QColor EditWin::textColour() const {
  return ListEF ? ListEF->palette().color(QPalette::Text) : QColor(Qt::black);
}

void EditWin::armTimer(QTimer* timer) {
  timer->setSingleShot(true);
  timer->start();
}

void EditWin::ListEFw_TextChange(ListEFwClass* area) {
  // Colouring passes change formats only; Qt may still report them as text changes.
  if (mColouring || mClosed) return;
  mVlb->setCurrentItem(nullptr);
  mVlb->clearSelection();
  const bool colouring = mSyntaxBB->isChecked();
  FoldWatch& watch = mFoldWatch[area->mIndex];
  const std::optional<EditLogic::Range> change = std::exchange(watch.change, std::nullopt);
  if (watch.selfFolding && change && !area->mPrevCheck.isEmpty()) {
    // The text folded to itself and folding goes character by character: when the characters
    // just added fold to themselves too, the whole text still does and nothing is rewritten.
    // A change's span may count the document's closing separator: kept within the text.
    const int last = area->document()->characterCount() - 1;
    QTextCursor added(area->document());
    added.setPosition(int(std::clamp<qint64>(change->start, 0, last)));
    added.setPosition(int(std::clamp<qint64>(change->end, 0, last)), QTextCursor::KeepAnchor);
    const QString inserted = added.selectedText();
    if (OVFDModule::ZenToHanOV(inserted) == inserted) {
      if (colouring) armTimer(mSyntaxTimer);
      armTimer(mSyntaxAnalizeTimer);
      armTimer(mCheckDataTimer);
      return;
    }
  }
  const QString t = areaText(area);
  const EditLogic::FoldStep step = EditLogic::foldStep(area->mPrevCheck, t);
  watch.selfFolding = step.folded == t;
  showLeftOut(step.removed);
  if (!step.rewrite) {
    if (colouring) armTimer(mSyntaxTimer);
    armTimer(mSyntaxAnalizeTimer);
  } else {
    const QTextCursor cursor = area->textCursor();
    // The selection follows the fold: a voiced kana typed before the caret became two characters.
    const qint64 anchor = EditLogic::foldedPosition(t, cursor.anchor());
    const qint64 position = EditLogic::foldedPosition(t, cursor.position());
    replaceText(area, t, step.folded);  // runs this handler again: that run only arms timers
    setSelection(area, anchor, position);
    area->viewport()->update();
    if (colouring) {
      mSyntaxTimer->stop();
      ChangeSyntaxColor(true, -1, -1);
    }
    armTimer(mSyntaxAnalizeTimer);
  }
  armTimer(mCheckDataTimer);
}

bool EditWin::ListEFw_KeyDown(ListEFwClass* area, const QString& key) {
  Q_UNUSED(area);
  Q_UNUSED(key);
  armTimer(mSyntaxAnalizeTimer);
  return false;
}

void EditWin::ListEFw_Paste(ListEFwClass* area, const QString& text) {
  area->mKeyDwn = true;
  const qint64 s = area->textCursor().selectionStart();
  const qint64 n = text.size();
  area->insertPlainText(text);
  if (mSyntaxBB->isChecked()) ChangeSyntaxColor(false, s, s + n);
}

void EditWin::ListEFw_RefreshSyntaxColor(ListEFwClass* area) {
  Q_UNUSED(area);
  if (mSyntaxBB->isChecked()) {
    mSyntaxTimer->stop();
    ChangeSyntaxColor(true, -1, -1);
  }
  armTimer(mSyntaxAnalizeTimer);
}

void EditWin::ListEFw_SelPos(ListEFwClass* area, qint64 column, qint64 line) {
  Q_UNUSED(area);
  mSendProgST->setText(QString::number(line) + QLatin1Char(':') + QString::number(column));
}

bool EditWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mQPrgEF->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* m = static_cast<QMouseEvent*>(event);
    return QPrgEF_MouseDown(m->position().toPoint(), kw::isContextualClick(*m));
  }
  if (watched == mFreeLV) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(event);
        return FreeLV_MouseDown(int(m->position().x()), int(m->position().y()));
      }
      case QEvent::Enter: FreeLV_MouseEnter(); break;
      case QEvent::Leave: FreeLV_MouseExit(); break;
      default: break;
    }
  } else if (event->type() == QEvent::KeyPress) {
    for (ListEFwClass* area : mListEFw)
      if (watched == area && ListEFw_KeyDown(area, static_cast<QKeyEvent*>(event)->text())) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Offered text operations ------------------------------------------------------------------

QString EditWin::CheckAutoConvert(const QString& text) const {
  return EditLogic::CheckAutoConvert(text);
}

void EditWin::CheckEndOfLine() {
  if (!ListEF) return;
  const QString t = areaText(ListEF);
  const QString c = EditLogic::CheckAutoConvert(OVFDModule::ArrangeEOL(t, AppModule::gLF));
  if (mPrevCheckEOL == c || t == c) return;
  mPrevCheckEOL = c;
  const QTextCursor cursor = ListEF->textCursor();
  const int anchor = cursor.anchor(), position = cursor.position();
  const int scroll = ListEF->verticalScrollBar()->value();
  ListEF->setUpdatesEnabled(false);
  replaceText(ListEF, t, c);
  ChangeSyntaxColor(true, -1, -1);
  ListEF->verticalScrollBar()->setValue(scroll);
  setSelection(ListEF, anchor, position);
  // Live update comes back: the area would otherwise stay frozen until the next pass.
  ListEF->setUpdatesEnabled(true);
}

QString EditWin::CheckTextData(const QString& text) const {
  QString board = OVFDModule::LoadOVFD(OVFDModule::U16toASCII(OVFDModule::U8toOVFD(text), false));
  if (board.startsWith(QChar(0xFEFF))) board.remove(0, 1);
  return board;
}

QString EditWin::PickUpLineAria() const {
  if (!ListEF) return {};
  const QTextCursor c = ListEF->textCursor();
  return EditLogic::PickUpLineAria(areaText(ListEF), c.selectionStart(), c.selectionEnd() - c.selectionStart());
}

// ---- After-edit timer and free memory ---------------------------------------------------------

void EditWin::CheckDirty() { CheckDirty(areaText(ListEF)); }

void EditWin::CheckDirty(const QString& text) {
  EditTools::Versions v{mSavedData, mNowData, mPrevData, mPastData, mDirty};
  EditTools::CheckDirty(v, text);
  mDirty = v.dirty;
  mNowData = v.nowData;
  mPrevData = v.prevData;
  mPastData = v.pastData;
  // Save, Undo and the history follow these; their keys must agree before any menu is opened.
  kw::menu::refreshEnabled();
}

void EditWin::CheckDataTimer_Action() {
  // One copy of the text serves the history and the free memory: it may be megabytes long.
  const QString text = areaText(ListEF);
  CheckDirty(text);
  // Typing in the BASIC text rebuilds the hex and code views; the other views compile nothing.
  if (mTargetOS == 3 && mQEditType == 0)
    if (kw::TileViewPort* tiles = kw::tileViewPort()) tiles->refreshViews(this);
  const qint64 used = EditLogic::usedBytes(mTargetOS, text, mQHexEF->toPlainText());
  mFreeLV->setText(EditLogic::freeText(mMaxMem, used));
}

bool EditWin::FreeLV_MouseDown(int x, int y) {
  Q_UNUSED(x);
  Q_UNUSED(y);
  mMaxMem = EditLogic::toggledMaxMem(mMaxMem);
  armTimer(mCheckDataTimer);
  return false;
}

void EditWin::FreeLV_MouseEnter() { mFreeLV->setCursor(Qt::PointingHandCursor); }

void EditWin::FreeLV_MouseExit() { mFreeLV->setCursor(Qt::ArrowCursor); }

// ---- Colouring --------------------------------------------------------------------------------

void EditWin::ChangeSyntaxColor(bool all, qint64 from, qint64 to) {
  OvListEF* area = ListEF;
  if (!area) return;
  mColouring = true;
  area->viewport()->setUpdatesEnabled(false);
  QTextDocument* doc = area->document();
  const qint64 n = doc->characterCount() - 1;
  const bool colouring = mSyntaxBB->isChecked();
  const RegModule::SyntaxColor base = textColour().rgb() & 0xFFFFFF;
  auto clearAll = [doc, n] {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) b.layout()->clearFormats();
    doc->markContentsDirty(0, int(n));
  };
  bool reset = false;
  if (n > 0) {
    if (!colouring) {
      clearAll();
      reset = true;
    } else if (all) {
      clearAll();
      RegModule::SyntaxColorDocument(mTargetOS, doc, base, 0, -1);
      ++mFullPasses;
      reset = true;
    } else {
      // A pass at the caret covers every line changed since the last pass: lines ended with
      // Return before the pass came are coloured too.
      if (from < 0 && to < 0 && mChangedSpan) {
        from = mChangedSpan->start;
        to = mChangedSpan->end;
        mChangedSpan.reset();
      }
      const EditLogic::Range r = linesAround(doc, area->textCursor().selectionStart(), from, to);
      if (r.start < r.end) RegModule::SyntaxColorDocument(mTargetOS, doc, base, r.start, r.end);
    }
  }
  if (reset) mChangedSpan.reset();
  if (reset) {
    QFont f = area->font();
    if (const auto size = editorFontSize()) f.setPointSizeF(*size);
    const QString family = displayFamily(mTargetOS);
    if (!family.isEmpty()) f.setFamily(family);
    f.setBold(false);
    f.setUnderline(false);
    f.setItalic(false);
    if (f != area->font()) area->setFont(f);
    area->setProperty("lineSpacing", 1.3);
  }
  area->viewport()->setUpdatesEnabled(true);
  area->viewport()->update();
  mColouring = false;
}

void EditWin::SetEditorBackColor(bool dark) {
  if (!ListEF) return;
  QPalette p = ListEF->palette();
  p.setColor(QPalette::Text, dark ? QColor(QRgb(0xFFFFFF)) : QColor(QRgb(0x000000)));
  p.setColor(QPalette::Base, dark ? QColor(QRgb(0x000000)) : QColor(QRgb(0xFFFFFF)));
  ListEF->setPalette(p);
}

void EditWin::BwBB_Action() {
  SetEditorBackColor(mBwBB->isChecked());
  ChangeSyntaxColor(true, -1, -1);
}

void EditWin::SyntaxBB_Action() { ChangeSyntaxColor(true, -1, -1); }

void EditWin::SyntaxTimer_Action() { ChangeSyntaxColor(false, -1, -1); }

// ---- Wrap toggle and splitter -----------------------------------------------------------------

void EditWin::WrapBB_Action() {
  ListEFwClass* target = mWrapBB->isChecked() ? mListEFw[0] : mListEFw[1];
  ListEFwClass* source = mWrapBB->isChecked() ? mListEFw[1] : mListEFw[0];
  QFont f = target->font();
  f.setPointSizeF(source->font().pointSizeF());
  target->setFont(f);
  QPalette p = target->palette();
  p.setColor(QPalette::Text, source->palette().color(QPalette::Text));
  p.setColor(QPalette::Base, source->palette().color(QPalette::Base));
  target->setPalette(p);
  // The area shown takes the text with the caret and selection where they were, and the
  // keyboard when the text had it (or the toggle just clicked did): typing goes on in place.
  const QTextCursor was = source->textCursor();
  QWidget* focus = focusWidget();  // the window's, whether it is active or not
  const bool keyboard = !focus || focus == source || focus == mWrapBB;
  target->setPlainText(source->toPlainText());
  setSelection(target, was.anchor(), was.position());
  target->viewport()->update();
  target->show();
  // Before the hiding, which would hand the keyboard on to whatever comes next.
  if (keyboard) target->setFocus(Qt::OtherFocusReason);
  source->hide();
  target->ensureCursorVisible();
  ListEF = target;
  pointPadsAt(target);
  // The selection send follows the area now shown.
  if (target->mSendSel) target->mSendSel->setEnabled(target->textCursor().hasSelection());
  ChangeSyntaxColor(true, -1, -1);
}

void EditWin::pointPadsAt(QPlainTextEdit* area) {
  mNavi->pointAt(area);
  mNavi->CmdFnCC()->mEF = area;
  mNavi->CmdLtFnCC()->mEF = area;
  mNavi->CmdQtFnCC()->mEF = area;
}

void EditWin::imSplitter1_Open() {
  mImSplitter1->AddControl(mListEFw[0], true);
  mImSplitter1->AddControl(mListEFw[1], true);
  mClb->resize(mClb->width(), 0);
  mClb->hide();
  mClb->move(mClb->x(), mImSplitter1->y() + mImSplitter1->height());
  mImSplitter1->AddControl(mClb, false);
}

void EditWin::imSplitter1_SplitterMoved(qint64 left, qint64 top) {
  Q_UNUSED(left);
  Q_UNUSED(top);
  const EditLogic::SplitGeometry g = EditLogic::splitAfterMove(mContent->height(), mImSplitter1->y(),
                                                               mImSplitter1->height(), mListEFw[0]->y());
  if (mErrLB->isVisible()) mErrLB->hide();
  mImSplitter1->move(mImSplitter1->x(), g.barTop);
  mListEFw[0]->resize(mListEFw[0]->width(), g.areaHeight);
  mListEFw[1]->resize(mListEFw[1]->width(), g.areaHeight);
  mClb->setGeometry(mClb->x(), g.listTop, mClb->width(), g.listHeight);
  mClb->setVisible(g.listVisible);
}

// ---- kw::ListingEditor ------------------------------------------------------------------------

QString EditWin::listingText() const { return areaText(ListEF); }

void EditWin::setListingText(const QString& text) { setOpenedText(text, QString()); }

void EditWin::setOpenedText(const QString& text, const QString& readingNote) {
  if (!ListEF) return;
  // Folded before the area sees it: Qt's text areas take U+2028, U+2029, U+FDD0 and U+FDD1 for
  // line ends, so left to the after-edit fold they would split a line without a word.
  QStringList removed;
  ListEF->setPlainText(OVFDModule::ZenToHanOV(text, &removed));
  showLeftOut(removed);
  if (readingNote.isEmpty()) return;
  // The reading is short and first, so the status line shows it whole; the names of what was
  // left out follow (all of them in the tooltip, and a save over the file asks before losing them).
  if (removed.isEmpty())
    setStatus(readingNote, 0x000000);
  else
    setStatus(readingNote + QStringLiteral(". ") + mCheckMsgST->text(), 0xCC0000);
}

void EditWin::showEditor() { WinModule::BringToFront(this); }

// ---- kw::TileViewHost -------------------------------------------------------------------------

QString EditWin::QHexEFText() const { return mQHexEF->toPlainText(); }

void EditWin::setQPrgEFText(const QString& text) { mQPrgEF->setPlainText(text); }

// ---- Menus ------------------------------------------------------------------------------------

#define KW_EDITWIN_MENU(name) \
  QMenu* EditWin::name() const { return kw::menu::menu(QStringLiteral(#name)); }
#define KW_EDITWIN_ITEM(name) \
  QAction* EditWin::name() const { return kw::menu::item(QStringLiteral(#name)); }
#define KW_EDITWIN_INDEXED(name) \
  QAction* EditWin::name(int index) const { return index == 0 ? kw::menu::item(QStringLiteral(#name)) : nullptr; }
#include "editor/EditWinMenuNames.h"
#undef KW_EDITWIN_MENU
#undef KW_EDITWIN_ITEM
#undef KW_EDITWIN_INDEXED

void EditWin::AddMenuHandlers() {
  using kw::menu::bindHandler;
  bindHandler(this, QStringLiteral("EditFind"), [this] { return _EditFind_Action(0); },
              [] { return bool(EditorHooks::gFindWinFactory); });
  bindHandler(this, QStringLiteral("EditHistology"), [this] { return _EditHistology_Action(); });
  bindHandler(this, QStringLiteral("EdittoBIN"), [this] { return _EdittoBIN_Action(); });
  bindHandler(this, QStringLiteral("EdittoDEC"), [this] { return _EdittoDEC_Action(); });
  bindHandler(this, QStringLiteral("EdittoHEX"), [this] { return _EdittoHEX_Action(); });
  bindHandler(this, QStringLiteral("EdittoMIXD"), [this] { return _EdittoMIXD_Action(); });
  bindHandler(this, QStringLiteral("EdittoMIXH"), [this] { return _EdittoMIXH_Action(); });
  bindHandler(this, QStringLiteral("EditUndo"), [this] { return _EditUndo_Action(); });
  bindHandler(this, QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
  bindHandler(this, QStringLiteral("FileSave"), [this] { return _FileSave_Action(); },
              [] { return bool(EditorHooks::gDoSave); });
  kw::menu::bindEnabler(this, [this] { Event_EnableMenuItems(); });
}

void EditWin::Event_EnableMenuItems() {
  if (QAction* a = FileClose()) a->setEnabled(true);
  if (QAction* a = FileSave()) a->setEnabled(mDirty && EditorHooks::gDoSave);
  // Save As and Print follow their handlers: enabled once the save and print work binds them.
  if (QAction* a = FileSaveAs(); a && kw::menu::isBound(this, QStringLiteral("FileSaveAs"))) a->setEnabled(true);
  if (QAction* a = FilePrint(); a && kw::menu::isBound(this, QStringLiteral("FilePrint"))) a->setEnabled(true);
  if (QAction* a = EditUndo()) {
    // This runs at every key: texts of other lengths differ without a copy of a shown text that
    // may be megabytes long.
    const qsizetype shown = ListEF ? ListEF->document()->characterCount() - 1 : 0;
    a->setEnabled(mPrevData.size() != shown ||
                  EditTools::canUndo({mSavedData, mNowData, mPrevData, {}, mDirty}, areaText(ListEF)));
  }
  if (QAction* a = EditHistology()) a->setEnabled(mPastData.size() >= 2);
  const OvListEF* shown = shownTextArea();
  const bool selection = shown && shown->textCursor().hasSelection();
  for (QAction* a : {EdittoBIN(), EdittoDEC(), EdittoHEX(), EdittoMIXD(), EdittoMIXH()})
    if (a) a->setEnabled(selection);
  // The areas offer the micro:bit copy whether or not the export exists; it is off without it.
  if (QAction* a = EditCopyAsMicroBitJS(); a && !kw::microBitPort()) a->setEnabled(false);
}

bool EditWin::_EditFind_Action(int index) {
  Q_UNUSED(index);
  if (!mFW && EditorHooks::gFindWinFactory) mFW = EditorHooks::gFindWinFactory(*this);
  WinModule::BringToFront(mFW);
  return true;
}

bool EditWin::_FileClose_Action() {
  close();
  return true;
}

bool EditWin::_FileSave_Action() {
  if (EditorHooks::gDoSave) EditorHooks::gDoSave(*this);
  return true;
}
