/*
 * Builds a find and replace window and runs it against the text area its editor currently shows.
 * SetEditWin ties it to an editor; from then on bind() fetches the area anew for every action, so
 * mEF may be used only after bind() has returned true. Searches go through findNextWord, which
 * selects the match and scrolls to it, and followEditor then sets the buttons from the typed text
 * and the selection. Edits to the text also restart the editor's analysis timer.
 */
#include "editor/FindWin.h"

#include "analysis/BoardCase.h"
#include "controls/Anchors.h"
#include "controls/OvListEF.h"
#include "editor/DocLogic.h"
#include "editor/EditWin.h"
#include "platform/PlatformServices.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

// Shared by all find windows, so a new one opens with the last choice. The search reads this
// value, not the box.
bool FindWin::lastWrapAroundValue = true;

namespace {

QFont systemFont(QWidget* w) {
  QFont f = w->font();
  f.setPointSizeF(11);
  return f;
}

// Without preferences, with a kind outside 0 to 3 or with an empty family name the widget keeps
// its font. The range check also guards the array index.
void setFamily(QWidget* w, qint64 kind) {
  if (!AppModule::gPref || kind < 0 || kind > 3) return;
  const QString family = AppModule::gPref->mOrvaneFont[std::size_t(kind)];
  if (family.isEmpty()) return;
  QFont f = w->font();
  f.setFamily(family);
  w->setFont(f);
}

}  // namespace

FindWin::CharPMClass::CharPMClass(int index, QWidget* parent) : QComboBox(parent), mIndex(index) {
  setObjectName(QStringLiteral("CharPM"));
}

FindWin::FindWin(QWidget* parent) : QWidget(parent, Qt::Window) {
  WinModule::KeepOnScreen(this);
  // Closing destroys the window, so the editor's pointer to it has to be cleared by then;
  // Event_Close does that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Localize::kFindAndReplace());
  setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint);
  resize(400, 150);
  setMinimumSize(64, 64);
  auto* anchors = new Anchors(this);
  using E = Anchors::Edge;
  auto place = [&](auto* w, const char* name, QRect r, int edges) {
    w->setObjectName(QLatin1String(name));
    w->setFont(systemFont(w));
    w->setGeometry(r);
    anchors->anchor(w, edges);
    return w;
  };
  mStaticText1 = place(new QLabel(Localize::kFindC(), this), "StaticText1", {12, 11, 70, 20}, E::Left | E::Top);
  mStaticText2 =
      place(new QLabel(Localize::kReplaceWithC(), this), "StaticText2", {12, 41, 70, 20}, E::Left | E::Top);
  for (QLabel* l : {mStaticText1, mStaticText2}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mTxtToFind = place(new QLineEdit(this), "txtToFind", {90, 10, 268, 22}, E::Left | E::Top | E::Right);
  mTxtToReplace = place(new QLineEdit(this), "txtToReplace", {90, 40, 268, 22}, E::Left | E::Top | E::Right);
  for (int i = 0; i < 2; ++i) {
    // The index ties each popup to its field: 0 inserts into the find text, 1 into the
    // replacement. The tops, 10 and 40, match those fields.
    mCharPM[i] = new CharPMClass(i, this);
    place(mCharPM[i], "CharPM", {367, 10 + 30 * i, 22, 20}, E::Top | E::Right);
    CharPM_Open(mCharPM[i]);
    connect(mCharPM[i], &QComboBox::currentIndexChanged, this, [this, i] { CharPM_Change(mCharPM[i]); });
  }
  mWrapAround = place(new QCheckBox(Localize::kWrapAround(), this), "wrapAround", {55, 78, 159, 20}, E::Left | E::Top);
  mWrapAround->setChecked(lastWrapAroundValue);
  mBtnReplaceAll =
      place(new QPushButton(Localize::kReplaceAll(), this), "btnReplaceAll", {14, 110, 80, 20}, E::Left | E::Bottom);
  mBtnReplace = place(new QPushButton(Localize::kReplace(), this), "btnReplace", {101, 110, 70, 20}, E::Left | E::Bottom);
  mBtnReplaceAndFind = place(new QPushButton(Localize::kReplaceAndFind(), this), "btnReplaceAndFind",
                             {179, 110, 100, 20}, E::Left | E::Bottom);
  mBtnNext = place(new QPushButton(Localize::kFind(), this), "btnNext", {310, 110, 70, 20}, E::Right | E::Bottom);
  // Qt's default-button handling works inside a QDialog only, and this is a plain window; the
  // returnPressed connections below do that work.
  mBtnNext->setDefault(true);
  mBtnNext->setAutoDefault(true);
  for (QPushButton* b : {mBtnReplaceAll, mBtnReplace, mBtnReplaceAndFind, mBtnNext}) b->setEnabled(false);

  connect(mWrapAround, &QCheckBox::clicked, this, [this] { wrapAround_Action(); });
  connect(mBtnReplaceAll, &QPushButton::clicked, this, [this] { btnReplaceAll_Action(); });
  connect(mBtnReplace, &QPushButton::clicked, this, [this] { btnReplace_Action(); });
  connect(mBtnReplaceAndFind, &QPushButton::clicked, this, [this] { btnReplaceAndFind_Action(); });
  connect(mBtnNext, &QPushButton::clicked, this, [this] { btnNext_Action(); });
  connect(mTxtToFind, &QLineEdit::textChanged, this, [this] { txtToFind_TextChange(); });
  // Return in either field presses the default button, as in a dialog.
  for (QLineEdit* e : {mTxtToFind, mTxtToReplace})
    connect(e, &QLineEdit::returnPressed, this, [this] {
      if (mBtnNext->isEnabled()) btnNext_Action();
    });

  fitCaptions();

  mReplaceTimer = new QTimer(this);
  mReplaceTimer->setObjectName(QStringLiteral("ReplaceTimer"));
  // Nothing here is connected to the editor's selection or view changes, so the buttons are
  // brought up to date by polling twice a second.
  mReplaceTimer->setInterval(500);
  connect(mReplaceTimer, &QTimer::timeout, this, [this] { ReplaceTimer_Action(); });
  mReplaceTimer->start();
}

// Covers destruction without a close event; after a normal close the call returns at once.
FindWin::~FindWin() { Event_Close(); }

void FindWin::fitCaptions() {
  // The table's sizes suit a compact system font; where the captions need more room the labels
  // grow to the left (then the fields move right) and the buttons widen in their row.
  const int labelW = std::max({70, mStaticText1->sizeHint().width(), mStaticText2->sizeHint().width()});
  // The label's right edge stays at 82 until its left edge reaches 0. A caption needing 100 gives
  // labelX 0 and fieldX 108, and the fields shrink to 250 so that they still end at 358.
  const int labelX = std::max(0, 82 - labelW);
  const int fieldX = std::max(90, labelX + labelW + 8);
  for (QLabel* l : {mStaticText1, mStaticText2}) l->setGeometry(labelX, l->y(), labelW, l->height());
  for (QLineEdit* e : {mTxtToFind, mTxtToReplace}) e->setGeometry(fieldX, e->y(), 358 - fieldX, e->height());
  int x = 14;
  for (QPushButton* b : {mBtnReplaceAll, mBtnReplace, mBtnReplaceAndFind}) {
    const int w = std::max(b->width(), b->sizeHint().width());
    b->setGeometry(x, b->y(), w, b->height());
    x += w + 7;
  }
  const int nextW = std::max(mBtnNext->width(), mBtnNext->sizeHint().width());
  // Placed against the present width first; the anchors then carry it with the right edge.
  mBtnNext->setGeometry(width() - 20 - nextW, mBtnNext->y(), nextW, mBtnNext->height());
  // x is already 7 past the last button of the row. With row widths 110, 90 and 140 it is 375; a
  // Find button of 80 then needs 475, so a window of 400 is widened. It is never narrowed here.
  const int room = x + nextW + 20;
  if (room > width()) resize(room, height());
}

bool FindWin::bind() {
  // Only the text the editor shows is searched and replaced in: behind a tile view the window
  // finds and changes nothing, and its buttons say so.
  mEF = mEw ? mEw->shownTextArea() : nullptr;
  return mEF != nullptr;
}

void FindWin::followEditor() {
  const bool bound = bind();
  const bool any = !mTxtToFind->text().isEmpty();
  mBtnReplaceAll->setEnabled(bound && any);
  mBtnNext->setEnabled(bound && any);
  const QString term = DocLogic::findTerm(mTxtToFind->text());
  // The order matters: mEF is null when bound is false. Requiring the selection to equal the term
  // keeps both Replace buttons off while some other text is selected.
  const bool on = bound && !term.isEmpty() && BoardCase::sameText(mEF->textCursor().selectedText(), term);
  mBtnReplace->setEnabled(on);
  mBtnReplaceAndFind->setEnabled(on);
}

// Starting a running timer begins its interval again, so replacements in quick succession end in
// one timeout after the last.
void FindWin::armAnalysis() {
  if (QTimer* t = mEw ? mEw->SyntaxAnalizeTimer() : nullptr) {
    t->setSingleShot(true);
    t->start();
  }
}

void FindWin::wrapAround_Action() { lastWrapAroundValue = mWrapAround->isChecked(); }

void FindWin::btnNext_Action() {
  if (!bind()) return;
  const QTextCursor c = mEF->textCursor();
  qint64 start = c.selectionStart();
  // The caption doubles as state. Under Find the search starts at the selection itself; under Next
  // it starts one character on, so a match selected at 10 is searched past from 11 rather than
  // found again.
  if (mBtnNext->text() == Localize::kNext() && c.hasSelection()) ++start;
  mBtnNext->setText(Localize::kNext());
  findNextWord(std::max<qint64>(start, 0));
}

void FindWin::findNextWord(qint64 start) {
  if (!bind()) return;
  const QString term = DocLogic::findTerm(mTxtToFind->text());
  const QString text = mEF->toPlainText();
  const qsizetype p = BoardCase::indexOf(text, term, start);
  if (p < 0) {
    // The second pass starts at 0 and so cannot wrap again. A sole match at 10, searched from 11,
    // is found once more this way; the beep is left for a text without a match, or for wrapping
    // turned off.
    if (start > 0 && lastWrapAroundValue) return findNextWord(0);
    kw::platform().beep();
    return;
  }
  QTextCursor c = mEF->textCursor();
  c.setPosition(int(p));
  c.setPosition(int(p + term.size()), QTextCursor::KeepAnchor);
  mEF->setTextCursor(c);
  mEw->scrollToLineOf(p);
  followEditor();  // the match is chosen: Replace at once
}

// Also tells the editor which characters were left out of the replacement, so call it once per
// action.
QString FindWin::replacement() {
  QStringList removed;
  const QString r = DocLogic::replacementText(mTxtToReplace->text(), &removed);
  if (mEw) mEw->showLeftOut(removed);
  return r;
}

// Needs a successful bind() first. With nothing selected it leaves the text alone instead of
// inserting at the cursor.
void FindWin::replaceWord() {
  QTextCursor c = mEF->textCursor();
  if (!c.hasSelection()) return;
  c.insertText(replacement());
  // textCursor() hands out a copy; setting it back puts the editor's cursor behind the inserted
  // text.
  mEF->setTextCursor(c);
}

void FindWin::btnReplace_Action() {
  if (!bind()) return;
  mEF->mPrevCheck.clear();
  replaceWord();
  armAnalysis();
}

void FindWin::btnReplaceAndFind_Action() {
  if (!bind()) return;
  QTextCursor c = mEF->textCursor();
  const qint64 s = c.selectionStart();
  const QString r = replacement();
  mEF->mPrevCheck.clear();
  c.insertText(r);
  mEF->setTextCursor(c);
  // Continues behind the inserted text, so a replacement containing the term is not matched
  // straight away: "A" replaced by "AA" at 5 resumes at 7.
  findNextWord(s + r.size());
  armAnalysis();
}

// Works on the whole text, whatever the selection, the cursor or the wrap setting.
void FindWin::btnReplaceAll_Action() {
  if (!bind()) return;
  mEF->mPrevCheck.clear();
  const QString r = DocLogic::replaceAll(mEF->toPlainText(), DocLogic::findTerm(mTxtToFind->text()),
                                         replacement());
  // One edit for the undo history: the whole text replaced in one step.
  QTextCursor c(mEF->document());
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.insertText(r);
  c.endEditBlock();
  mEF->mPrevCheck.clear();
  armAnalysis();
}

void FindWin::CharPM_Open(CharPMClass* popup) {
  setFamily(popup, 0);
  const QSignalBlocker block(popup);
  popup->addItems(DocLogic::specialCharacters());
  // Adding items to an empty combo box selects the first one. With no current item, choosing any
  // character, the first included, counts as a change.
  popup->setCurrentIndex(-1);
}

void FindWin::CharPM_Change(CharPMClass* popup) {
  if (popup->currentIndex() < 0) return;
  QLineEdit* field = popup->mIndex == 0 ? mTxtToFind : mTxtToReplace;
  field->insert(popup->currentText());
  const QSignalBlocker block(popup);
  // Back to no choice, since Qt signals only a changed index: the same character can then be
  // inserted twice in a row.
  popup->setCurrentIndex(-1);
}

void FindWin::txtToFind_TextChange() {
  followEditor();
  // A changed term is tried at the current selection first. With "GO" selected at 20, extending
  // the term to "GOTO" searches from 20; under Next it would start at 21 and miss that place.
  mBtnNext->setText(Localize::kFind());
}

void FindWin::ReplaceTimer_Action() { followEditor(); }

// targetOS serves as the index of the font family for both fields. The editor's title is appended
// to the present one, so a second call would add another.
void FindWin::SetEditWin(qint64 targetOS, EditWin* editor) {
  mEw = editor;
  setFamily(mTxtToFind, targetOS);
  setFamily(mTxtToReplace, targetOS);
  if (editor) setWindowTitle(windowTitle() + QStringLiteral(" (") + editor->windowTitle() + QStringLiteral(")"));
}

void FindWin::Event_Close() {
  if (mClosed) return;
  mClosed = true;
  mReplaceTimer->stop();
  // Clears the editor's pointer only while it still refers to this window, so that a different
  // find window registered there is kept.
  if (mEw && mEw->mFW == this) mEw->mFW = nullptr;
}

void FindWin::closeEvent(QCloseEvent* event) {
  Event_Close();
  QWidget::closeEvent(event);
}
