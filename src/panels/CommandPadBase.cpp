// Shared controls of the command pads, and the RENUM of an editor's program text.
#include "panels/CommandPadBase.h"

#include "analysis/Renumber.h"
#include "controls/PopupLook.h"
#include "panels/PadCommands.h"

#include <QTextCursor>

namespace {

// Creates the pads' controls from layout rows and files each under its index or role, where the
// header's accessors find it; it also replaces an editor's text for RENUM. Each control is a child
// of the pad, so Qt deletes it with the pad. A pad has to make its step field before it calls
// renumberTextArea(), which reads that field whenever a text area is set.
QFont pointFont(int points) {
  QFont f;
  f.setPixelSize(points);
  return f;
}

}  // namespace

CommandPadBase::CommandPadBase(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet(kw::popupLookSheet());  // the pad looks the same in the terminal and in an editor
  resize(400, 68);
}

TxBBB* CommandPadBase::makeButton(const ButtonRow& row) {
  auto* b = new TxBBB(QString::fromUtf8(row.caption), this);
  b->setObjectName(QStringLiteral("CmdBB%1").arg(row.index));
  b->setGeometry(row.place.left, row.place.top, row.place.width, row.place.height);
  b->setFont(pointFont(row.points));
  b->setFocusPolicy(Qt::NoFocus);
  if (row.tooltip) b->setToolTip(QString::fromUtf8(row.tooltip));
  b->setVisible(row.place.visible);
  // The row's index is the slot in an array of 22, so it must lie in 0 to 21.
  mCmdBB[static_cast<std::size_t>(row.index)] = b;
  return b;
}

QComboBox* CommandPadBase::makePopup(const char* name, const QStringList& rows, Place place, const char* tooltip) {
  auto* p = new QComboBox(this);
  p->setObjectName(QString::fromLatin1(name));
  p->addItems(rows);
  // Undoes the selection of row 0 that addItems makes, so the popup opens blank and picking its
  // first row counts as a change of index.
  p->setCurrentIndex(-1);
  p->setGeometry(place.left, place.top, place.width, place.height);
  p->setFont(pointFont(10));
  p->setFocusPolicy(Qt::NoFocus);
  if (tooltip) p->setToolTip(QString::fromUtf8(tooltip));
  p->setVisible(place.visible);
  return p;
}

QLineEdit* CommandPadBase::makeField(const FieldRow& row) {
  auto* f = new QLineEdit(QString::fromUtf8(row.text), this);
  f->setGeometry(row.place.left, row.place.top, row.place.width, row.place.height);
  f->setFont(pointFont(11));
  if (row.hint) f->setPlaceholderText(QString::fromUtf8(row.hint));
  // 0 to 5 picks a range field's slot, -1 the run line, and any lower number falls through to the
  // step field.
  if (row.index >= 0) {
    f->setObjectName(QStringLiteral("ListRangeST%1").arg(row.index));
    f->setAlignment(Qt::AlignRight);
    mListRangeST[static_cast<std::size_t>(row.index)] = f;
  } else if (row.index == -1) {
    f->setObjectName(QStringLiteral("RunLineEF"));
    mRunLineEF = f;
  } else {
    f->setObjectName(QStringLiteral("StepEF"));
    mStepEF = f;
  }
  f->setVisible(row.place.visible);
  return f;
}

QLabel* CommandPadBase::makeDash(const char* name, Place place, bool bold) {
  auto* l = new QLabel(QStringLiteral("-"), this);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(place.left, place.top, place.width, place.height);
  QFont f = pointFont(11);
  f.setBold(bold);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// Reads the step, has the whole text renumbered as one string, and touches the document only if
// the result differs. Returns at once when there is no text area, as in the terminal.
void CommandPadBase::renumberTextArea() {
  QPlainTextEdit* area = mEF;
  if (!area) return;
  const qint64 step = PadCommands::renumStep(mStepEF->text());
  const QString text = area->toPlainText();
  // A step below 1 is refused inside DoRenum (one beep, the text back unchanged); the area and
  // its undo history are then left alone.
  const QString renumbered = RegModule::DoRenum(text, step);
  if (step < 1 || renumbered == text) return;
  QTextCursor cursor(area->document());
  // The edit block joins the removal of the old text and the insertion of the new into one undo
  // step. Inserting over a selection keeps the undo history, which setPlainText would clear.
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(renumbered);
  cursor.endEditBlock();
  area->viewport()->update();
}
