// The editor window's tools: number bases of the selection, renumbering and line-number
// removal, the token and variable lists with the search and replacement of names, undo and the
// history window, and the copy as micro:bit JavaScript.
#include "editor/EditWin.h"

#include "analysis/BoardCase.h"
#include "analysis/Renumber.h"
#include "analysis/SyntaxForFind.h"
#include "charset/OVFDModule.h"
#include "editor/EditHistWin.h"
#include "editor/DocLogic.h"
#include "editor/EditLogic.h"
#include "formats/NumberBase.h"
#include "platform/MicroBitPort.h"
#include "platform/PlatformServices.h"
#include "prefs/PreferClass.h"

#include <QCheckBox>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Display-font text without the byte-order mark the conversions put first.
QString withoutMark(QString text) {
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

QString selectedText(const QPlainTextEdit* area) {
  QString text = area->textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  return text;
}

void select(QPlainTextEdit* area, qint64 start, qint64 length) {
  QTextCursor c(area->document());
  const int end = area->document()->characterCount() - 1;
  c.setPosition(int(std::clamp<qint64>(start, 0, end)));
  c.setPosition(int(std::clamp<qint64>(start + length, 0, end)), QTextCursor::KeepAnchor);
  area->setTextCursor(c);
}

}  // namespace

// ---- Number bases -----------------------------------------------------------------------------

bool EditWin::convertSelection(qint64 kind) {
  OvListEF* area = shownTextArea();  // a selection out of sight is none to convert
  if (!area) return true;
  const QString selection = selectedText(area);
  if (selection.isEmpty()) return true;
  const QByteArray converted = OVFDModule::ConvertNumType(selection, kind);
  if (converted.isEmpty()) return true;
  // Board bytes back to display-font text, so kana and graphic characters stay what they were.
  area->textCursor().insertText(withoutMark(OVFDModule::ASCIItoOVFD(converted, false)));
  ChangeSyntaxColor(false, -1, -1);
  return true;
}

// ---- Renumbering --------------------------------------------------------------------------------

void EditWin::replaceWhole(const QString& text) {
  QTextCursor all(ListEF->document());
  all.select(QTextCursor::Document);
  all.insertText(text);
}

void EditWin::RenumBB_Action() {
  if (!shownTextArea()) return;
  const QString result = RegModule::RegRenum2(
      areaText(ListEF), mUseLabelPM->currentIndex() == 1, EditTools::fieldNumber(mRenumStepEF->text()),
      EditTools::fieldNumber(mRenumStartEF->text()), EditTools::fieldNumber(mRenumAfterEF->text()),
      mRenumDelLabelCB->isChecked());
  replaceWhole(withoutMark(OVFDModule::U8toOVFD(result)));
  ChangeSyntaxColor(true, -1, -1);
}

void EditWin::DelnumBB_Action() {
  if (!shownTextArea()) return;
  const QString result = RegModule::RegDelnum(areaText(ListEF), mUseLabelPM->currentIndex() == 1);
  replaceWhole(withoutMark(OVFDModule::U8toOVFD(result)));
  ChangeSyntaxColor(true, -1, -1);
}

void EditWin::UseLabelPM_Open() {
  const qint64 mode = AppModule::gPref ? AppModule::gPref->mUseNumOrLabel : 0;
  mUseLabelPM->setCurrentIndex(int(std::clamp<qint64>(mode, 0, mUseLabelPM->count() - 1)));
  UseLabelPM_Change();
}

void EditWin::UseLabelPM_Change() {
  mRenumDelLabelCB->setEnabled(mUseLabelPM->currentIndex() != 1);
}

// ---- Token and variable lists -----------------------------------------------------------------

void EditWin::analyse(bool quiet) {
  // A program far longer than a board holds is analysed as far as its first lines: the cost of
  // the analysis grows with the text, and it runs at every pause in typing.
  const QString whole = areaText(ListEF);
  const QString text = whole.left(EditLogic::analysedLength(whole));
  // The rebuild clears the variable list and may choose a row again; its choice is handled once
  // the new tokens are in place, so a search never runs on the rows being replaced.
  const bool wasQuiet = mQuietLists;
  mQuietLists = true;
  const std::optional<RegModule::TokenAnalysis> analysis = RegModule::SyntaxForFind(mClb, mVlb, mTargetOS, text, 0, -1);
  mQuietLists = wasQuiet;
  ++mAnalyses;
  if (analysis) {
    // Each token runs to the start of the next: its span of the text, whatever its row shows.
    mTokens.clear();
    mTokens.reserve(analysis->rows.size());
    const qsizetype n = text.size();
    for (std::size_t i = 0; i < analysis->rows.size(); ++i) {
      const RegModule::TokenRow& row = analysis->rows[i];
      const qsizetype start = std::min(analysis->map.charAt(row.position - 1), n);
      const qsizetype end = i + 1 < analysis->rows.size()
                                ? std::min(analysis->map.charAt(analysis->rows[i + 1].position - 1), n)
                                : n;
      mTokens.push_back({row.type, start, text.mid(start, std::max<qsizetype>(end - start, 0))});
    }
  }
  mLastSyntaxAnalize = whole;
  if (!quiet) vlb_Change();  // cleared, or chosen again: as the list's own events would have it
}

void EditWin::refreshAnalysis() {
  if (!BoardCase::sameText(areaText(ListEF), mLastSyntaxAnalize) || mTokens.empty()) analyse(true);
}

bool EditWin::wholeProgramAnalysed() {
  const QString text = areaText(ListEF);
  if (EditLogic::analysedLength(text) == text.size()) return true;
  kw::platform().message(EditLogic::tooLongForWholeProgramTools(), kw::MsgIcon::Caution);
  return false;
}

QString EditWin::chosenName() const {
  const QList<QTreeWidgetItem*> chosen = mVlb->selectedItems();
  return chosen.isEmpty() ? QString() : chosen.first()->text(0);
}

void EditWin::SyntaxAnalizeTimer_Action() {
  if (mDebugRunning) return;
  analyse(false);
}

void EditWin::scrollToLineOf(qint64 position) {
  if (!ListEF) return;
  // The scroll bar counts rows: in the wrapping area a long line takes several. Rows are known
  // only for laid-out lines (the others count one), so the line of position and those whose
  // rows show above it are laid out first; the row number then agrees with what is shown.
  QTextDocument* doc = ListEF->document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  const QTextBlock block = doc->findBlock(int(position));
  if (!block.isValid()) return;
  layout->blockBoundingRect(block);
  const QTextLine line = block.layout()->lineForTextPosition(int(position - block.position()));
  const int rowInLine = line.isValid() ? line.lineNumber() : 0;
  int above = rowInLine;
  for (QTextBlock b = block.previous(); b.isValid() && above < 3; b = b.previous()) {
    layout->blockBoundingRect(b);
    above += std::max(1, b.lineCount());
  }
  const qint64 row = block.firstLineNumber() + rowInLine;
  ListEF->verticalScrollBar()->setValue(int(DocLogic::firstVisibleLine(row)));
}

void EditWin::clb_Change() {
  const QList<QTreeWidgetItem*> chosen = mClb->selectedItems();
  if (chosen.isEmpty()) return;
  const int row = mClb->indexOfTopLevelItem(chosen.first());
  if (row < 0 || std::size_t(row) >= mTokens.size() || chosen.first()->text(0) == QLatin1String("EOL")) return;
  const EditTools::Token& t = mTokens[std::size_t(row)];
  for (ListEFwClass* area : mListEFw) select(area, t.start, t.text.size());
  scrollToLineOf(t.start);
  select(ListEF, t.start, t.text.size());
}

void EditWin::vlb_Change() {
  if (mQuietLists) return;
  const QString name = chosenName();
  const bool chosen = !name.isEmpty();
  for (QWidget* w : std::initializer_list<QWidget*>{mFindVarPB, mReplaceCharPB, mReplaceCharPM, mReplaceTypePM})
    w->setEnabled(chosen);
  if (!chosen) return;
  if (BoardCase::sameText(selectedText(ListEF), name)) return;
  FindVar(ListEF->textCursor().selectionStart(), name);
}

void EditWin::FindVarPB_Action() {
  const QString name = chosenName();
  mFindVarPB->setEnabled(!name.isEmpty());
  if (name.isEmpty()) return;
  FindVar(ListEF->textCursor().selectionStart() + 1, name);
}

void EditWin::FindVar(qint64 start, const QString& name) {
  for (QWidget* w : std::initializer_list<QWidget*>{mReplaceCharPB, mReplaceTypePM, mReplaceCharPM}) w->setEnabled(false);
  // The lists may be a second behind the text: never search positions that moved since.
  refreshAnalysis();
  const std::optional<EditTools::Hit> hit = EditTools::FindVar(areaText(ListEF), mTokens, start, name);
  if (!hit) return;
  select(ListEF, hit->at, hit->length);
  scrollToLineOf(hit->lineOf);
  select(ListEF, hit->at, hit->length);
  if (hit->replaceable)
    for (QWidget* w : std::initializer_list<QWidget*>{mReplaceCharPB, mReplaceTypePM, mReplaceCharPM}) w->setEnabled(true);
}

void EditWin::ReplaceCharPM_Open() {
  mReplaceCharPM->clear();
  for (char16_t c = u'A'; c <= u'Z'; ++c) mReplaceCharPM->addItem(QString(QChar(c)));
  mReplaceCharPM->setCurrentIndex(0);
}

void EditWin::ReplaceTypePM_Change() {
  switch (mReplaceTypePM->currentIndex()) {
    case 0: mReplaceCharPB->setText(QStringLiteral("Rpl.")); break;
    case 1: mReplaceCharPB->setText(QStringLiteral("R&&F")); break;  // a button shows "&&" as one
    case 2: mReplaceCharPB->setText(QStringLiteral("R.All")); break;
    default: break;
  }
}

void EditWin::ReplaceCharPB_Action() {
  if (!shownTextArea()) return;  // names are replaced only in a text the user sees
  const QString letter = mReplaceCharPM->currentText();
  const QString chosen = chosenName();  // noted first: the replacement clears the choice
  QString name = chosen.isEmpty() ? mLastRFName : chosen;
  if (name.startsWith(u'[')) name.clear();  // an array expression is no name to replace
  switch (mReplaceTypePM->currentIndex()) {
    case 0:
      ListEF->textCursor().insertText(letter);
      break;
    case 1: {
      if (name.isEmpty()) break;
      mLastRFName = name;
      QTextCursor c = ListEF->textCursor();
      c.insertText(letter);
      ListEF->setTextCursor(c);
      FindVar(ListEF->textCursor().selectionStart() + 1, name);
      break;
    }
    case 2: {
      if (name.isEmpty() || !wholeProgramAnalysed()) break;
      refreshAnalysis();
      // One edit block: the text-change handling runs once, at its end.
      QTextCursor edit(ListEF->document());
      edit.beginEditBlock();
      for (const EditTools::Edit& e : EditTools::replaceAllPlan(mTokens, name, letter)) {
        edit.setPosition(int(e.start));
        edit.setPosition(int(e.start + e.length), QTextCursor::KeepAnchor);
        edit.insertText(e.replacement);
      }
      edit.endEditBlock();
      break;
    }
    default:
      break;
  }
  armTimer(mSyntaxAnalizeTimer);
}

// ---- Undo and history -------------------------------------------------------------------------

void EditWin::showVersion(const QString& text) {
  replaceWhole(text);
  ListEF->viewport()->update();
  ChangeSyntaxColor(true, -1, -1);
  followProgram();
}

bool EditWin::_EditUndo_Action() {
  EditTools::Versions v{mSavedData, mNowData, mPrevData, mPastData, mDirty};
  const std::optional<QString> restored = EditTools::Undo(v, areaText(ListEF));
  if (!restored) return true;
  mNowData = v.nowData;
  mPrevData = v.prevData;
  showVersion(*restored);
  return true;
}

bool EditWin::_EditHistology_Action() {
  EditHistWin window(this);
  window.ShowHistWin(this);
  return true;
}

// ---- micro:bit --------------------------------------------------------------------------------

void EditWin::ListEFw_CopyAsMicroBitJS(ListEFwClass* area) {
  kw::MicroBitPort* port = kw::microBitPort();
  if (!port || !wholeProgramAnalysed()) return;
  if (!BoardCase::sameText(areaText(area), mLastSyntaxAnalize)) analyse(true);
  const QString js = port->ConvertMicroBitJS(*mVlb, *mClb);
  if (!js.isEmpty()) QGuiApplication::clipboard()->setText(js);
  port->ShowMicroBitWin(js, window());
}
