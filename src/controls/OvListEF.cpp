// The listing field.
#include "controls/OvListEF.h"

#include "charset/OVFDModule.h"
#include "controls/TextAreaSupport.h"
#include "controls/TextPosition.h"
#include "platform/MenuPort.h"
#include "prefs/PreferClass.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QMetaMethod>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

using namespace controls_detail;

OvListEF::OvListEF(QWidget* parent) : QPlainTextEdit(parent) {
  if (AppModule::gPref) {
    // A size that does not parse as a number, or is zero or negative, leaves the widget's own font
    // in place; 0.5 would become 1 and 900 would become 500.
    bool ok = false;
    const double size = AppModule::gPref->mFontSize[1].trimmed().toDouble(&ok);
    // A size from the preferences file is kept within what a text area can show.
    if (ok && size > 0) {
      QFont f = font();
      f.setPointSizeF(std::clamp(size, 1.0, 500.0));
      setFont(f);
    }
  }
  setPlainText(QString());

  using kw::menu::bindHandler;
  bindHandler(this, QStringLiteral("EditCopy"), [this] { return _EditCopy_Action(); });
  bindHandler(this, QStringLiteral("EditCut"), [this] { return _EditCut_Action(); });
  bindHandler(this, QStringLiteral("EditPaste"), [this] { return _EditPaste_Action(); });
  bindHandler(this, QStringLiteral("EditUppercase"), [this] { return _EditUppercase_Action(); });
  bindHandler(this, QStringLiteral("EditLowercase"), [this] { return _EditLowercase_Action(); });
  bindHandler(this, QStringLiteral("EditCopyAsMicroBitJS"), [this] { return _EditCopyAsMicroBitJS_Action(); });

  // Both signals are needed because a selection can change while the caret stays put, as when a
  // selection is extended from its other end or dropped at the caret. SelChange filters out the
  // doubles.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &OvListEF::SelChange);
  connect(this, &QPlainTextEdit::selectionChanged, this, &OvListEF::SelChange);
}

void OvListEF::DoPaste(const QString& text) {
  // Without an owner listening the text is dropped; do not fold it for nobody.
  if (!isSignalConnected(QMetaMethod::fromSignal(&OvListEF::Paste))) return;
  QStringList removed;
  const QString folded = OVFDModule::ZenToHanOV(text, &removed);
  if (!removed.isEmpty()) emit LeftOut(removed);
  emit Paste(folded);
}

void OvListEF::DoUppercase(bool upper) {
  QString text = document()->toRawText();
  // Raw text separates lines with U+2029. Swapping it for LF is one character for one, so an index
  // into text is also a document position, which the span edit below relies on.
  text.replace(QChar::ParagraphSeparator, u'\n');
  const QString result = OVFDModule::OVUppercase(text, upper);

  // Plain numbers: a kept QTextCursor would follow the edit to its end.
  const int anchor = textCursor().anchor();
  const int position = textCursor().position();
  const int vScroll = verticalScrollBar()->value();
  const int hScroll = horizontalScrollBar()->value();

  // Only the span from the first to the last changed character is replaced, in one edit block:
  // one undo step restores it, and the colours of the untouched text stay.
  QTextCursor edit(document());
  if (result.size() == text.size()) {
    // If "10 print" comes back as "10 PRINT", first stops at 3 and last stays at 8, so only
    // positions 3 to 8 are rewritten. If nothing changed, first runs to the end, the second loop
    // stops at once, and no edit or undo step is made.
    qsizetype first = 0;
    while (first < text.size() && text[first] == result[first]) ++first;
    qsizetype last = text.size();
    while (last > first && text[last - 1] == result[last - 1]) --last;
    if (first < last) {
      edit.beginEditBlock();
      edit.setPosition(int(first));
      edit.setPosition(int(last), QTextCursor::KeepAnchor);
      edit.insertText(result.mid(first, last - first));
      edit.endEditBlock();
    }
  } else {
    // With a different length the indexes of the two texts no longer line up, so the whole
    // document is replaced, still as one undo step.
    edit.beginEditBlock();
    edit.select(QTextCursor::Document);
    edit.insertText(result);
    edit.endEditBlock();
  }

  QTextCursor restored(document());
  // characterCount includes the document's closing separator, so the last valid position is one
  // less: 0 for an empty document. Both ends are clamped to it in case the result is shorter.
  const int end = document()->characterCount() - 1;
  // Anchor first, then position with KeepAnchor, so a selection made backwards stays backwards.
  restored.setPosition(std::min(anchor, end));
  restored.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
  setTextCursor(restored);
  // The scroll bars come after setTextCursor, which may itself scroll to bring the caret into
  // view.
  verticalScrollBar()->setValue(vScroll);
  horizontalScrollBar()->setValue(hScroll);

  // Stored before the signal, so whoever handles RefreshSyntaxColor already finds the new text
  // here.
  mPrevCheck = result;
  emit RefreshSyntaxColor();
}

bool OvListEF::_EditCopy_Action() {
  copySelection(*this);
  return true;
}

bool OvListEF::_EditCut_Action() {
  cutSelection(*this);
  return true;
}

bool OvListEF::_EditPaste_Action() {
  const QString text = clipboardText();
  // An empty clipboard raises no signal, yet the command still counts as handled.
  if (!text.isEmpty()) DoPaste(text);
  return true;
}

bool OvListEF::_EditUppercase_Action() {
  DoUppercase(true);
  return true;
}

bool OvListEF::_EditLowercase_Action() {
  DoUppercase(false);
  return true;
}

bool OvListEF::_EditCopyAsMicroBitJS_Action() {
  emit CopyAsMicroBitJS();
  return true;
}

void OvListEF::Event_ConstructContextualMenu(QMenu& menu) {
  appendItems(menu, *this, {"EditUndo", "EditHistology", "", "EditCut", "EditCopy", "EditPaste", "",
                            "EditSelectAll", ""});
  // The menu is built afresh for each request, so this test sees the selection as it is at that
  // moment.
  if (textCursor().hasSelection())
    appendItems(menu, *this, {"EdittoBIN", "EdittoDEC", "EdittoHEX", "EdittoMIXD", "EdittoMIXH"});
  appendItems(menu, *this, {"", "EditUppercase", "EditLowercase", "", "EditCopyAsMicroBitJS", ""});
}

void OvListEF::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  Event_ConstructContextualMenu(menu);
  menu.exec(event->globalPos());
}

void OvListEF::SelChange() {
  const QTextCursor cursor = textCursor();
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  const TextPosition at = textPositionAt(*document(), start);
  // mLastSel starts with -1 positions, which no cursor has, so the first call always reports.
  // Growing a selection at its end is a new state too, and SelPos then repeats the same column and
  // line.
  const SelState now{start, end, at.column, at.line};
  // A caret move raises both of Qt's signals; report each new state once.
  if (now == mLastSel) return;
  mLastSel = now;
  // mSendSel is a guarded pointer: it is null until the editor sets it, and again once the button
  // is destroyed.
  if (mSendSel) mSendSel->setEnabled(end > start);
  emit SelPos(now.column, now.line);
}
