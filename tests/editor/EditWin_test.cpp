// The editor window as a user meets it: its controls, the opening per machine, typing and
// pasting, colouring, wrap and splitter, free memory, the menu entries it serves and closing.
#include "EditorFixture.h"

#include "charset/BoardFonts.h"
#include "editor/CheckModule.h"
#include "editor/EditLogic.h"
#include "controls/Anchors.h"
#include "controls/imSplitter.h"
#include "panels/ComFenFunkCC.h"
#include "panels/ComFunkCC.h"
#include "panels/ChrBtnCC.h"
#include "panels/ComTovFunkCC.h"
#include "panels/NaviCC.h"
#include "platform/WinModule.h"
#include "app/toolwin.h"
#include "platform/Quitting.h"
#include "support/LoopbackHttpServer.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace editortest;

namespace {

// One-letter shorthands for the anchor edges, so that a row of the table can combine them with |.
// L | R | B, for example, holds a control to the left, right and bottom edges, so it grows in
// width and keeps its distance from the bottom.
constexpr int L = Anchors::Left, T = Anchors::Top, R = Anchors::Right, B = Anchors::Bottom;

// One expected control: how to find it, where it lies, which edges it holds and whether it is
// switched on. LayoutOfAllControls compares every field, so a control moved in the window needs
// its row changed here too.
struct ControlRow {
  const char* name;
  int index;  // member of a control set, -1 for none
  // Geometry in the parent's coordinates, as QWidget::geometry() gives it. Negative tops such as
  // SSpeedPU at y = -124 place a control outside the window although it is not hidden.
  QRect rect;
  int edges;
  // Compared with !isHidden(), not with isVisible(), so a row can be checked without the window
  // being on screen: isVisible() is false for every child of a window not shown.
  bool shown;
};

// Every visible control of the window as an Orvane BASIC editor opens.
const ControlRow kControls[] = {
    {"ListEFw", 0, {0, 203, 580, 361}, L | T | R | B, true},
    {"SendProgBar", -1, {288, 567, 238, 20}, L | R | B, false},
    {"SendProgST", -1, {537, 568, 59, 20}, R | B, true},
    {"SSpeedPU", -1, {-43, -124, 21, 20}, L | T, true},
    {"SaveBB", -1, {3, 4, 65, 24}, L | T, true},
    {"AcquirePU", -1, {304, 6, 52, 20}, L | T, true},
    {"ImportBB", -1, {277, 4, 24, 24}, L | T, true},
    {"SendBB", 0, {410, 4, 80, 24}, L | T, true},
    {"SendBB", 1, {492, 4, 85, 24}, L | T, true},
    {"SaveTypePU", -1, {70, 6, 95, 20}, L | T, true},
    {"FreeLV", -1, {10, 568, 124, 20}, L | B, true},
    {"PrintEF", -1, {0, -139, 470, 48}, L | T, true},
    {"BwBB", -1, {185, 569, 40, 18}, L | B, true},
    {"WrapBB", -1, {138, 569, 45, 18}, L | B, true},
    {"Navi", -1, {0, 32, 470, 114}, L | T, true},
    {"SyntaxBB", -1, {225, 569, 22, 18}, L | B, true},
    {"DelnumBB", -1, {1, 149, 60, 22}, L | T, true},
    {"RenumBB", -1, {62, 149, 60, 22}, L | T, true},
    {"RenumDelLabelCB", -1, {354, 150, 76, 20}, L | T, true},
    {"RenumStepEF", -1, {195, 149, 35, 22}, L | T, true},
    {"RenumStartEF", -1, {255, 149, 35, 22}, L | T, true},
    {"RenumAfterEF", -1, {315, 149, 35, 22}, L | T, true},
    {"Label1", -1, {168, 149, 25, 20}, L | T, true},
    {"Label2", -1, {228, 149, 25, 20}, L | T, true},
    {"Label3", -1, {288, 149, 25, 20}, L | T, true},
    {"ListEFw", 1, {0, 203, 580, 361}, L | T | R | B, false},  // laid over member 0 when it opens
    {"UseLabelPM", -1, {125, 149, 40, 20}, L | T, true},
    {"vlb", -1, {472, 32, 105, 96}, L | T, true},
    {"FindVarPB", -1, {472, 152, 105, 20}, L | T, true},
    {"clb", -1, {0, 568, 580, 0}, L | R | B, false},  // below the splitter, no height yet
    {"imSplitter1", -1, {0, 563, 580, 5}, L | R | B, true},
    {"VarArrayLV", -1, {498, -124, 98, 20}, L | T, true},
    {"ReplaceCharPM", -1, {472, 130, 38, 20}, L | T, true},
    {"ReplaceTypePM", -1, {554, 130, 22, 20}, L | T, true},
    {"ReplaceCharPB", -1, {510, 130, 44, 20}, L | T, true},
    {"OnlineCB", -1, {214, 6, 63, 20}, L | T, true},
    {"QPrgEF", -1, {0, -403, 580, 45}, L | T | R | B, false},
    {"QHexEF", -1, {0, -460, 580, 45}, L | T | R | B, false},
    {"StackPM", -1, {167, 6, 45, 20}, L | T, false},
    {"StackBB", -1, {253, 569, 28, 18}, L | B, false},
    {"OVwBB", -1, {358, 4, 50, 24}, L | T, true},
    {"ErrLB", -1, {0, 450, 580, 85}, L | R | B, false},
    {"CheckBB", -1, {3, 175, 54, 20}, L | T, true},
    {"DebugBB", -1, {61, 175, 54, 20}, L | T, true},
    {"StepBB", -1, {119, 175, 48, 20}, L | T, true},
    {"ContBB", -1, {171, 175, 48, 20}, L | T, true},
    {"BpBB", -1, {223, 175, 76, 20}, L | T, true},
    {"CheckMsgST", -1, {305, 176, 181, 18}, L | R | T, true},
    {"AICheckBB", -1, {490, 175, 50, 20}, R | T, true},
    {"AIBB", -1, {544, 175, 30, 20}, R | T, true},
    {"aiSelectPM", -1, {586, 8, 220, 20}, R | T, false},
    {"aiClearBtn", -1, {812, 7, 80, 22}, R | T, false},
    {"aiChatEF", -1, {586, 36, 306, 360}, T | R | B, false},
    {"aiIncludeErrCB", -1, {586, 404, 306, 20}, R | B, false},
    {"aiPromptEF", -1, {586, 428, 306, 108}, R | B, false},
    {"aiSendBtn", -1, {586, 544, 148, 26}, R | B, false},
    {"aiApplyBtn", -1, {744, 544, 148, 26}, R | B, false},
};

// Finds the widget of a row by its object name. Members of a control set share one name and differ
// only in their dynamic "index" property, so the plain lookup would give whichever member comes
// first. Returns null when nothing matches, which the caller must check.
QWidget* control(EditWin* w, const ControlRow& row) {
  if (row.index >= 0) {
    // A widget without the property yields an invalid QVariant, whose toInt() is 0, so it would
    // pass for member 0. Members with a higher index need the property set to be found.
    for (QWidget* c : w->content()->findChildren<QWidget*>(QString::fromLatin1(row.name)))
      if (c->property("index").toInt() == row.index) return c;
    return nullptr;
  }
  return w->content()->findChild<QWidget*>(QString::fromLatin1(row.name));
}

// Reads through ListEF, which points at the area in use and changes when WrapBB is clicked. Tests
// that mean one particular area ask ListEFw(0) or ListEFw(1) directly.
QString text(EditWin* w) { return w->ListEF->toPlainText(); }

class EditWinTest : public EditorTest {};

TEST_F(EditWinTest, LayoutOfAllControls) {
  EditWin* w = newEditor(1);
  // Pins the number of rows, so a row dropped from the table fails here instead of silently
  // leaving its control untested.
  EXPECT_EQ(std::size(kControls), 57u);
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.index));
    QWidget* c = control(w, row);
    // Has to be an ASSERT: the lines below dereference the widget, and a null here would end the
    // whole test run instead of this one test.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->geometry(), row.rect);
    EXPECT_EQ(w->anchors()->edgesOf(c), row.edges);
    EXPECT_EQ(!c->isHidden(), row.shown);
  }
  // The six members that are not widgets.
  EXPECT_EQ(w->SendProgTimer()->interval(), 200);
  EXPECT_FALSE(w->SendProgTimer()->isActive());
  EXPECT_EQ(w->CheckDataTimer()->interval(), 1000);
  EXPECT_FALSE(w->CheckDataTimer()->isActive());
  EXPECT_EQ(w->SyntaxTimer()->interval(), 200);
  EXPECT_FALSE(w->SyntaxTimer()->isActive());
  EXPECT_EQ(w->SyntaxAnalizeTimer()->interval(), 1000);
  // The only one of the four timers already running once the editor is open. Tests that want to
  // see an edit start it must stop it first.
  EXPECT_TRUE(w->SyntaxAnalizeTimer()->isActive());
  EXPECT_EQ(w->DebugSH()->state(), QProcess::NotRunning);
  EXPECT_EQ(w->aiConn()->redirectPolicy(), QNetworkRequest::ManualRedirectPolicy);

  // Texts and states.
  EXPECT_EQ(w->FreeLV()->text(), QStringLiteral("Free: 1024bytes"));
  EXPECT_EQ(w->SaveTypePU()->currentText(), QStringLiteral("ASCII (LF)"));
  EXPECT_EQ(w->SaveTypePU()->count(), 9);
  EXPECT_EQ(w->SSpeedPU()->currentText(), QStringLiteral("200"));
  EXPECT_EQ(w->AcquirePU()->currentText(), QStringLiteral("0"));
  EXPECT_EQ(w->DelnumBB()->text(), QStringLiteral("DENUM"));
  EXPECT_EQ(w->RenumBB()->text(), QStringLiteral("RENUM"));
  EXPECT_EQ(w->UseLabelPM()->currentText(), QStringLiteral("#"));
  EXPECT_EQ(w->RenumStepEF()->text(), QStringLiteral("10"));
  EXPECT_EQ(w->RenumStartEF()->text(), QStringLiteral("10"));
  EXPECT_EQ(w->RenumAfterEF()->text(), QStringLiteral("1"));
  EXPECT_TRUE(w->RenumDelLabelCB()->isChecked());
  EXPECT_EQ(w->RenumDelLabelCB()->text(), QStringLiteral("Del Lavel"));
  EXPECT_EQ(w->SaveBB()->text(), QStringLiteral("Save  "));
  EXPECT_EQ(w->SendBB(0)->text(), QStringLiteral("Send All "));
  EXPECT_EQ(w->SendBB(1)->text(), QStringLiteral("Send Sel. "));
  EXPECT_EQ(w->ReplaceTypePM()->itemText(1), QStringLiteral("R&F (Replace & Find)"));
  EXPECT_EQ(w->QHexEF()->toPlainText(), QStringLiteral("FF00000000000000"));
  EXPECT_TRUE(w->WrapBB()->isChecked());
  EXPECT_FALSE(w->BwBB()->isChecked());
  EXPECT_FALSE(w->SyntaxBB()->isChecked());
  EXPECT_FALSE(w->OnlineCB()->isChecked());
  EXPECT_TRUE(w->aiIncludeErrCB()->isChecked());
  EXPECT_TRUE(text(w).isEmpty()) << "the laid-out sample text is emptied when the area opens";
  for (QWidget* off : std::initializer_list<QWidget*>{w->FindVarPB(), w->ReplaceCharPM(), w->ReplaceTypePM(),
                                                      w->ReplaceCharPB(), w->StepBB(), w->ContBB(), w->aiApplyBtn()})
    EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
  // ListEF starts on member 0 because wrap is on at opening, and member 0 is the wrapping area.
  EXPECT_EQ(w->ListEF, w->ListEFw(0));
  EXPECT_EQ(w->mMaxMem, 1024);
  // The side panel: bound to the area, on its command page, its machine switch off, the tile
  // pad holding the editor.
  EXPECT_EQ(w->Navi()->ListEF, w->ListEF);
  EXPECT_EQ(w->Navi()->ChrPP()->currentIndex(), 0);
  EXPECT_FALSE(w->Navi()->mOsChange);
  EXPECT_EQ(w->Navi()->mTargetOS, 1);
  EXPECT_EQ(w->Navi()->CmdQtFnCC()->mEw(), static_cast<kw::TileViewHost*>(w));
}

// Whether text shows whole in control: inside the content area, and wide enough for it (a label's
// text, a button's icon and text, a popup's longest row).
bool showsWhole(EditWin* w, QWidget* control, const QString& text) {
  // Mapped into the content area's coordinates, because a control may sit inside another widget
  // and its own geometry would then be relative to that one.
  const QRect inside = QRect(control->mapTo(w->content(), QPoint(0, 0)), control->size());
  // QRect::contains needs the whole rectangle inside, so a control cut by a single pixel at the
  // edge fails before its text is measured.
  if (!w->content()->rect().contains(inside)) return false;
  const QFontMetrics fm(control->font());
  if (auto* label = qobject_cast<QLabel*>(control)) return fm.horizontalAdvance(text) <= label->contentsRect().width();
  // The size hint stands for the longest row, so the text argument plays no part for a popup: it
  // must be wide enough for whichever row is chosen.
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->sizeHint().width() <= combo->width();
  if (auto* button = qobject_cast<QToolButton*>(control)) {
    const bool icon = !button->icon().isNull() && button->toolButtonStyle() != Qt::ToolButtonTextOnly;
    // Takes 4 pixels between icon and text and keeps 4 more free at the edges. A button 80 wide
    // with a 16 pixel icon leaves 80 - 4 - 16 - 4 = 56 for its caption. The caption is trimmed
    // because some, such as "Save  ", end in blanks that need not show.
    return (icon ? button->iconSize().width() + 4 : 0) + fm.horizontalAdvance(text.trimmed()) <= button->width() - 4;
  }
  // Other kinds of control count as not showing their text. A case for a new kind needs its own
  // branch above, or it fails here whatever its width.
  return false;
}

// Captions and values that must show whole at the window's default and minimum sizes.
TEST_F(EditWinTest, CaptionsAndValuesShowWhole) {
  struct Case {
    const char* name;
    // The machine number given to newEditor: 1 is Orvane, 2 Fennick and 3 Tovrik.
    int kind;
    bool smallest;
    // A function rather than a pointer, because each case builds its own window and the control
    // exists only from then on.
    std::function<QWidget*(EditWin*)> control;
    QString text;  // set into the control first, when not empty
  } cases[] = {
      {"check passed", 1, false, [](EditWin* w) { return w->CheckMsgST(); }, CheckModule::summarise(0, 0, QStringLiteral("1000")).text},
      {"check failed", 1, false, [](EditWin* w) { return w->CheckMsgST(); }, CheckModule::kCheckFailed},
      {"check passed, smallest", 1, true, [](EditWin* w) { return w->CheckMsgST(); }, CheckModule::summarise(0, 0, QStringLiteral("1000")).text},
      {"free memory of a 16 MB program", 1, false, [](EditWin* w) { return w->FreeLV(); }, EditLogic::freeText(1024, 25165824)},
      {"free memory, smallest", 2, true, [](EditWin* w) { return w->FreeLV(); }, EditLogic::freeText(1024, 16777216)},
      {"Tovrik Recieve", 3, false, [](EditWin* w) { return w->ImportBB(); }, {}},
      {"Tovrik Send", 3, true, [](EditWin* w) { return w->SendBB(1); }, {}},
      {"Send All, smallest", 1, true, [](EditWin* w) { return w->SendBB(0); }, {}},
      {"Send Sel., smallest", 1, true, [](EditWin* w) { return w->SendBB(1); }, {}},
      {"Fennick Send All, smallest", 2, true, [](EditWin* w) { return w->SendBB(0); }, {}},
      {"save form ASCII (CRLF)", 1, false, [](EditWin* w) { return w->SaveTypePU(); }, QStringLiteral("ASCII (CRLF)")},
      {"save form, smallest", 2, true, [](EditWin* w) { return w->SaveTypePU(); }, QStringLiteral("ASCII (CRLF)")},
  };
  // Comes before the first window is built, since the outcome of every case depends on the font
  // metrics the controls are measured with.
  CharModule::registerBoardFonts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWin* w = newEditor(c.kind);
    w->show();
    // Asking for nothing at all makes the window stop at its minimum, which the next line confirms
    // before anything is measured.
    if (c.smallest) w->setContentSize(0, 0);
    ASSERT_EQ(c.smallest ? w->content()->minimumSize() : QSize(EditWin::kWidth, EditWin::kHeight), w->content()->size());
    QWidget* control = c.control(w);
    QString text = c.text;
    // Labels and popups take the case's text, and a case that leaves it empty measures what the
    // control already holds. Buttons go the other way: two lines down their own caption replaces
    // the case's text.
    if (auto* label = qobject_cast<QLabel*>(control); label && !text.isEmpty()) label->setText(text);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && !text.isEmpty()) combo->setCurrentText(text);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    EXPECT_TRUE(showsWhole(w, control, text)) << control->objectName().toStdString() << " " << control->geometry().x()
                                               << "+" << control->width() << " of " << w->content()->width();
    // Each case starts from a fresh editor, so a text or size set for one machine cannot carry
    // over to the next.
    closeAll();
  }
}

// The check status keeps its room when the assistant panel opens and closes.
TEST_F(EditWinTest, TheCheckStatusKeepsItsRoomWithTheAssistantPanel) {
  EditWin* w = newEditor(1);
  w->show();
  const QString passed = CheckModule::summarise(0, 0, QStringLiteral("1000")).text;
  // Two clicks on the same button: the first opens the assistant panel, the second closes it. The
  // status is set again after each, so both layouts are measured with the same text.
  for (int i = 0; i < 2; ++i) {
    w->AIBB()->click();
    w->CheckMsgST()->setText(passed);
    EXPECT_TRUE(showsWhole(w, w->CheckMsgST(), passed)) << (i == 0 ? "panel open" : "panel closed");
  }
}

TEST_F(EditWinTest, ABareWindowIsTitledAsLaidOutAndShrinksByItsAnchors) {
  // Built by the constructor alone, without the opening steps of newEditor, so the title is still
  // the one from the layout. The test owns this window and deletes it at the end.
  auto* w = new EditWin(1);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitiled"));
  w->show();
  // Against the laid-out geometry this is 120 wider and 170 lower, and each value below follows
  // from the control's edges. The area held on all four goes from 580 x 361 to 700 x 191,
  // SendProgST held right moves from x = 537 to 657, and FreeLV held at the bottom moves from y =
  // 568 to 398.
  w->setContentSize(700, 418);
  ASSERT_EQ(w->content()->size(), QSize(700, 418));
  EXPECT_EQ(w->ListEFw(0)->size(), QSize(700, 191));
  // Held left and right, so its x stays and the width takes the whole gain: 238 + 120 = 358.
  EXPECT_EQ(w->SendProgBar()->width(), 358);
  EXPECT_EQ(w->SendProgST()->x(), 657);
  EXPECT_EQ(w->imSplitter1()->geometry(), QRect(0, 393, 700, 5));
  EXPECT_EQ(w->AIBB()->x(), 664);
  EXPECT_EQ(w->FreeLV()->pos(), QPoint(10, 398));
  // No narrower than laid out: the toolbar's send buttons would be cut by the window's edge.
  EXPECT_EQ(w->content()->minimumSize(), QSize(580, 418));
  delete w;
}

// Runs over the controls that the Fennick editor must hide, then checks what takes their place.
// isHidden() is asked rather than isVisible(), so a control passes only when it was itself hidden
// and not merely because its window is off screen.
TEST_F(EditWinTest, FennickEditorHidesWhatItsMachineLacks) {
  EditWin* w = newEditor(2);
  for (QWidget* hidden : std::initializer_list<QWidget*>{
           w->OVwBB(), w->DelnumBB(), w->RenumBB(), w->UseLabelPM(), w->Label1(), w->Label2(), w->Label3(),
           w->RenumAfterEF(), w->RenumDelLabelCB(), w->RenumStepEF(), w->RenumStartEF(), w->SendBB(1),
           w->VarArrayLV(), w->vlb(), w->ReplaceCharPB(), w->ReplaceCharPM(), w->ReplaceTypePM(), w->FindVarPB(),
           w->CheckBB(), w->DebugBB(), w->StepBB(), w->ContBB(), w->BpBB(), w->CheckMsgST(), w->AICheckBB(), w->AIBB()})
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  // One "." entry in front of the numbers 0 to 63 makes 65, so entry n holds the number n - 1. The
  // Orvane editor opens this popup on "0", this one on ".".
  ASSERT_EQ(w->AcquirePU()->count(), 65);
  EXPECT_EQ(w->AcquirePU()->itemText(0), QStringLiteral("."));
  EXPECT_EQ(w->AcquirePU()->itemText(1), QStringLiteral("0"));
  EXPECT_EQ(w->AcquirePU()->itemText(64), QStringLiteral("63"));
  EXPECT_EQ(w->AcquirePU()->currentText(), QStringLiteral("."));
  // The editing areas reach up over the renumber row.
  EXPECT_EQ(w->ListEFw(0)->geometry(), QRect(0, 149, 580, 415));
  // The bottom edge stays where it was: 149 + 415 and 203 + 361 are both 564. Both areas are
  // resized, so switching wrap does not bring back the old top.
  EXPECT_EQ(w->ListEFw(1)->geometry(), QRect(0, 149, 580, 415));
  EXPECT_FALSE(w->SendBB(0)->isHidden());
}

TEST_F(EditWinTest, TovrikEditorShowsItsCodeView) {
  EditWin* w = newEditor(3);
  EXPECT_EQ(w->SendBB(1)->text(), QStringLiteral("Send"));
  EXPECT_EQ(w->ImportBB()->text(), QStringLiteral("Recieve"));
  // The width is taken from the size hint and not fixed, so it follows the font and caption. The
  // next line gives the lower bound of 44 it keeps in any case.
  EXPECT_EQ(w->ImportBB()->width(), w->ImportBB()->sizeHint().width()) << "as wide as its caption needs";
  EXPECT_GE(w->ImportBB()->width(), 44);
  EXPECT_EQ(w->RenumStepEF()->text(), QStringLiteral("1"));
  EXPECT_EQ(w->RenumStartEF()->text(), QStringLiteral("1"));
  for (QWidget* hidden : std::initializer_list<QWidget*>{w->OVwBB(), w->AcquirePU(), w->SendBB(0), w->OnlineCB()})
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  // The layout table has both code views above the window at negative tops. Opening for this
  // machine moves them onto the listing's place, 0, 203, 580 x 361, where only one is shown at a
  // time.
  EXPECT_EQ(w->QPrgEF()->geometry(), QRect(0, 203, 580, 361));
  EXPECT_EQ(w->QHexEF()->geometry(), QRect(0, 203, 580, 361));
  // Type 1 is the program view, as the visibility checks that follow show. Type 0, chosen through
  // ChangeTovDataType, is what the screenshot test selects before it fills the listing.
  EXPECT_EQ(w->mQEditType, 1);
  EXPECT_FALSE(w->QPrgEF()->isHidden());
  EXPECT_TRUE(w->QHexEF()->isHidden());
  EXPECT_TRUE(w->ListEFw(0)->isHidden());
  // The limit is already this machine's own 512 although the label still reads 1024: the label is
  // rewritten by the after-edit check and not by the opening.
  EXPECT_EQ(w->mMaxMem, 512);
  EXPECT_EQ(w->FreeLV()->text(), QStringLiteral("Free: 1024bytes")) << "the laid-out text until the first check";
}

// ---- Typing ----------------------------------------------------------------------------------

TEST_F(EditWinTest, TypedFullWidthLettersFoldAndTheCaretStays) {
  EditWin* w = newEditor(1);
  w->ListEF->setFocus();
  typeText(w->ListEF, QStringLiteral("10 PRINT 1"));
  // The full-width letters come one at a time, because each fold rewrites the text under the
  // caret. If the caret were lost after the first, the second letter would land in the wrong
  // place.
  typeText(w->ListEF, QStringLiteral("\uFF21"));
  typeText(w->ListEF, QStringLiteral("\uFF22"));
  EXPECT_EQ(text(w), QStringLiteral("10 PRINT 1AB"));
  // The ten characters of "10 PRINT 1" and two folded letters, so the caret stands at the very
  // end.
  EXPECT_EQ(w->ListEF->textCursor().position(), 12);
}

TEST_F(EditWinTest, AVoicedKanaTypedLeavesTheCaretAfterItsMark) {
  EditWin* w = newEditor(1);
  w->ListEF->setFocus();
  typeText(w->ListEF, QStringLiteral("A"));
  // One typed character turns into two, the base kana and its voicing mark, so the text grows from
  // 1 to 3. A caret restored to its old number plus one would sit between the two.
  typeText(w->ListEF, QStringLiteral("\u30AC"));
  const QString t = text(w);
  ASSERT_EQ(t.size(), 3);
  EXPECT_EQ(t.at(0), u'A');
  EXPECT_EQ(w->ListEF->textCursor().position(), 3) << "the next key goes after the voicing mark";
  typeText(w->ListEF, QStringLiteral("B"));
  EXPECT_EQ(text(w).right(1), QStringLiteral("B"));
  // The first three characters are compared with the copy taken before, which shows that the next
  // key neither split nor rewrote the voiced pair.
  EXPECT_EQ(text(w).left(3), t);
}

// Whatever puts a text into the area, it shows as the board holds it from the first change on:
// what has a board form takes it, and what has none goes, named in the status line.
TEST_F(EditWinTest, ATextPutInShowsAsTheBoardHoldsItAtOnce) {
  EditWin* w = newEditor(1);
  // Three kinds of character in one text: the full-width letter folds to A, the curly quotes
  // become plain ones, and the kanji has no board form and is dropped. The status line names the
  // dropped one with its code point.
  w->setListingText(QStringLiteral("10 PRINT \"\uFF21\u201Cb\u201D\u6F22\""));
  EXPECT_EQ(text(w), QStringLiteral("10 PRINT \"A\"b\"\""));
  EXPECT_TRUE(w->CheckMsgST()->text().contains(QStringLiteral("\u201C\u6F22\u201D (U+6F22)")))
      << w->CheckMsgST()->text().toStdString();
  w->ListEF->setFocus();
  w->ListEF->moveCursor(QTextCursor::End);
  typeText(w->ListEF, QStringLiteral("x"));
  EXPECT_EQ(text(w), QStringLiteral("10 PRINT \"A\"b\"\"x"));
  // A full-width and a plain letter arriving together behind text already converted: only the new
  // part changes, and the quotes converted earlier stay as they are.
  typeText(w->ListEF, QStringLiteral("\uFF22y"));
  EXPECT_EQ(text(w), QStringLiteral("10 PRINT \"A\"b\"\"xBy"));
}

TEST_F(EditWinTest, ChangesArmTheTimersAndColouringOnlyWhenOn) {
  EditWin* w = newEditor(1);
  // This timer runs from the opening on, so it is stopped here. Otherwise the check below would
  // hold even if typing did not start it.
  w->SyntaxAnalizeTimer()->stop();
  w->ListEF->setFocus();
  typeText(w->ListEF, QStringLiteral("1"));
  EXPECT_TRUE(w->SyntaxAnalizeTimer()->isActive());
  EXPECT_TRUE(w->CheckDataTimer()->isActive());
  EXPECT_FALSE(w->SyntaxTimer()->isActive()) << "colouring is off";
  w->SyntaxBB()->click();
  typeText(w->ListEF, QStringLiteral("0"));
  EXPECT_TRUE(w->SyntaxTimer()->isActive());
  // Single-shot, so one pause in typing brings one recolouring pass and the timer does not go on
  // ticking.
  EXPECT_TRUE(w->SyntaxTimer()->isSingleShot());
}

TEST_F(EditWinTest, AFoldWithColouringOnMakesOneFullPassAndStopsTheRecolourTimer) {
  EditWin* w = newEditor(1);
  w->SyntaxBB()->click();
  w->ListEF->setFocus();
  typeText(w->ListEF, QStringLiteral("10 PRINT 1"));
  // Taken after the plain typing, so the count covers the fold alone.
  const qint64 before = w->fullPasses();
  typeText(w->ListEF, QStringLiteral("\uFF21"));
  EXPECT_EQ(w->fullPasses(), before + 1);
  // The typing before had armed this timer. The full pass has painted everything, so a second pass
  // left waiting would only repeat the work.
  EXPECT_FALSE(w->SyntaxTimer()->isActive());
  EXPECT_TRUE(w->SyntaxAnalizeTimer()->isActive());
}

TEST_F(EditWinTest, APasteRecoloursTheLinesItCovers) {
  EditWin* w = newEditor(1);
  const QString line = QStringLiteral("10 PRINT 1");
  w->setListingText(line + QLatin1Char('\n') + line + QLatin1Char('\n') + line);
  w->SyntaxBB()->click();  // full pass
  // Clear the colours to see which lines the paste paints again.
  clearColours(w->ListEF);
  QTextCursor c = w->ListEF->textCursor();
  c.setPosition(14);  // inside line 2
  w->ListEF->setTextCursor(c);
  QGuiApplication::clipboard()->setText(QStringLiteral("20 PRINT 2"));
  w->ListEF->setFocus();
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditPaste"), w->ListEF));
  EXPECT_EQ(text(w), QStringLiteral("10 PRINT 1\n10 20 PRINT 2PRINT 1\n10 PRINT 1"));
  EXPECT_FALSE(anyColour(w->ListEF, 0, 11)) << "line 1 untouched";
  EXPECT_TRUE(anyColour(w->ListEF, 11, 32)) << "the pasted line coloured";
  EXPECT_FALSE(anyColour(w->ListEF, 32, 42)) << "line 3 untouched";
}

TEST_F(EditWinTest, TheCaretLabelShowsLineAndColumn) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 A\n20 B\n30 PRINT"));
  QTextCursor c = w->ListEF->textCursor();
  c.setPosition(14);  // line 3, before the 5th character
  w->ListEF->setTextCursor(c);
  EXPECT_EQ(w->SendProgST()->text(), QStringLiteral("3:5"));
}

// ---- Colouring -------------------------------------------------------------------------------

// The recolour timer's pass paints the lines changed since the last pass, or the caret's line when
// none changed; the other lines keep what they have.
TEST_F(EditWinTest, TheRecolourTimerColoursTheChangedLinesOrTheCaretsLine) {
  EditWin* w = newEditor(1);
  w->SyntaxBB()->setChecked(true);
  w->setListingText(QStringLiteral("10 PRINT 1\n20 PRINT 2\n30 PRINT 3"));
  fire(w->SyntaxTimer());
  EXPECT_TRUE(anyColour(w->ListEF, 22, 32)) << "the whole new text changed";
  clearColours(w->ListEF);
  QTextCursor c = w->ListEF->textCursor();
  c.setPosition(3);
  w->ListEF->setTextCursor(c);
  fire(w->SyntaxTimer());
  EXPECT_TRUE(anyColour(w->ListEF, 0, 10));
  EXPECT_FALSE(anyColour(w->ListEF, 11, 32));
  c.setPosition(11);
  w->ListEF->setTextCursor(c);
  fire(w->SyntaxTimer());
  EXPECT_TRUE(anyColour(w->ListEF, 11, 21));
  EXPECT_FALSE(anyColour(w->ListEF, 22, 32));
}

// Lines typed at normal speed, each ended by Return before the pass came, are all coloured by it;
// so is a line changed before the caret moved on to another.
TEST_F(EditWinTest, LinesTypedBeforeThePassAreAllColoured) {
  EditWin* w = newEditor(1);
  w->SyntaxBB()->click();
  w->ListEF->setFocus();
  // Return goes in front of every line but the first, so the text ends without an empty line and
  // the positions below hold: six characters and a line end put the starts at 0, 7 and 14.
  for (const char* line : {"10 A=1", "20 B=2", "30 C=3"}) {
    if (!text(w).isEmpty()) QTest::keyClick(w->ListEF, Qt::Key_Return);
    typeText(w->ListEF, QString::fromLatin1(line));
  }
  ASSERT_EQ(text(w), QStringLiteral("10 A=1\n20 B=2\n30 C=3"));
  ASSERT_TRUE(w->SyntaxTimer()->isActive());
  fire(w->SyntaxTimer());
  for (int line : {0, 1, 2}) EXPECT_TRUE(anyColour(w->ListEF, 7 * line, 7 * line + 6)) << "line " << line + 1;
  clearColours(w->ListEF);
  QTextCursor c = w->ListEF->textCursor();
  c.setPosition(5);
  w->ListEF->setTextCursor(c);
  typeText(w->ListEF, QStringLiteral("2"));
  c.setPosition(20);
  w->ListEF->setTextCursor(c);
  fire(w->SyntaxTimer());
  EXPECT_TRUE(anyColour(w->ListEF, 0, 7)) << "the changed line";
  EXPECT_FALSE(anyColour(w->ListEF, 8, 21)) << "untouched, the caret's line among them";
}

TEST_F(EditWinTest, ARangePastTheEndClampsAndMakesNoReset) {
  EditWin* w = newEditor(1);
  w->SyntaxBB()->setChecked(true);
  w->setListingText(QStringLiteral("10 PRINT 1\n20 PRINT 2\n30 PRINT 3"));
  ASSERT_EQ(text(w).size(), 32);
  // Bold serves as a marker: a pass that resets the area's font would remove it, as
  // ColouringOffMakesAllPlainAndResets shows. Finding it again afterwards proves that no reset
  // took place.
  QFont odd = w->ListEF->font();
  odd.setBold(true);
  w->ListEF->setFont(odd);
  // Asks for 0 to 5000 in a text of 32 characters. The range has to be cut at the end of the text
  // and still reach the last line.
  w->ChangeSyntaxColor(false, 0, 5000);
  EXPECT_TRUE(anyColour(w->ListEF, 22, 32)) << "the last line coloured";
  EXPECT_TRUE(w->ListEF->font().bold()) << "no reset on a line-range pass";
  // Checks that painting is on again after the pass. A view left with its updates off would no
  // longer show what is typed.
  EXPECT_TRUE(w->ListEF->viewport()->updatesEnabled());
}

TEST_F(EditWinTest, ColouringOffMakesAllPlainAndResets) {
  // Entry 1 belongs to the Orvane machine, and the size is held as text. It is set before the
  // editor opens and is the size the reset must come back to from 30.
  AppModule::gPref->mFontSize[1] = QStringLiteral("14");
  EditWin* w = newEditor(1);
  w->SyntaxBB()->click();
  w->setListingText(QStringLiteral("10 PRINT \"A\""));
  w->ChangeSyntaxColor(true, -1, -1);
  ASSERT_TRUE(anyColour(w->ListEF, 0, 12));
  QFont odd = w->ListEF->font();
  odd.setBold(true);
  odd.setItalic(true);
  odd.setPointSize(30);
  w->ListEF->setFont(odd);
  w->SyntaxBB()->click();  // off
  // Asks for a small range only. With colouring off the range does not matter: the whole text
  // turns plain, and font family, size, style and line spacing return to their settings.
  w->ChangeSyntaxColor(false, 3, 4);
  EXPECT_FALSE(anyColour(w->ListEF, 0, 12));
  EXPECT_FALSE(w->ListEF->font().bold());
  EXPECT_FALSE(w->ListEF->font().italic());
  EXPECT_EQ(w->ListEF->font().pointSize(), 14);
  EXPECT_EQ(w->ListEF->font().family(), AppModule::gPref->mOrvaneFont[1]);
  EXPECT_DOUBLE_EQ(w->ListEF->property("lineSpacing").toDouble(), 1.3);
}

TEST_F(EditWinTest, BlackAndWhiteTakesTheDarkVariants) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 PRINT 1"));
  w->SyntaxBB()->click();
  // The colour of the first character of the line number stands for the light set. It must be
  // valid, since two missing colours would make the final comparison hold without proving
  // anything.
  const QColor light = colourAt(w->ListEF, 0);
  ASSERT_TRUE(light.isValid());
  w->BwBB()->click();
  EXPECT_EQ(w->ListEF->palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_EQ(w->ListEF->palette().color(QPalette::Base), QColor(Qt::black));
  const QColor dark = colourAt(w->ListEF, 0);
  EXPECT_NE(dark, light);
  // Any text colour but exact white takes the light variants.
  QPalette p = w->ListEF->palette();
  // One step of blue below white. It looks white, yet the choice of colours tests for exact white,
  // so this value takes the light set even on a black background.
  p.setColor(QPalette::Text, QColor(QRgb(0xFFFFFE)));
  w->ListEF->setPalette(p);
  // The text colour is read during a pass, so one is asked for after the palette has changed.
  w->ChangeSyntaxColor(true, -1, -1);
  EXPECT_EQ(colourAt(w->ListEF, 0), light);
}

TEST_F(EditWinTest, AColouringPassIsNoTextChange) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 PRINT 1"));
  w->SyntaxBB()->setChecked(true);
  // Both timers are stopped after the text is in, so one found running below can only have been
  // started by a pass. If colouring counted as a change, each pass would arm the timer for the
  // next and never come to rest.
  w->CheckDataTimer()->stop();
  w->SyntaxTimer()->stop();
  w->ChangeSyntaxColor(true, -1, -1);
  w->ChangeSyntaxColor(false, -1, -1);
  EXPECT_FALSE(w->CheckDataTimer()->isActive());
  EXPECT_FALSE(w->SyntaxTimer()->isActive());
}

// ---- Wrap and splitter -----------------------------------------------------------------------

TEST_F(EditWinTest, WrapCarriesTextAndColoursToTheShownArea) {
  EditWin* w = newEditor(1);
  // Black and white is switched on while the wrapping area is shown, so the black background found
  // in the other area further down must have been carried over.
  w->BwBB()->click();
  EXPECT_EQ(w->Navi()->CmdFnCC()->mEF, w->ListEFw(0));
  w->WrapBB()->click();  // off: the non-wrapping area
  ASSERT_EQ(w->ListEF, w->ListEFw(1));
  // Every command pad of the side panel writes into the shown area.
  EXPECT_EQ(w->Navi()->CmdFnCC()->mEF, w->ListEFw(1));
  EXPECT_EQ(w->Navi()->CmdLtFnCC()->mEF, w->ListEFw(1));
  EXPECT_EQ(w->Navi()->CmdQtFnCC()->mEF, w->ListEFw(1));
  EXPECT_FALSE(w->ListEFw(1)->isHidden());
  EXPECT_TRUE(w->ListEFw(0)->isHidden());
  EXPECT_EQ(w->ListEF->palette().color(QPalette::Base), QColor(Qt::black));
  w->ListEF->setFocus();
  typeText(w->ListEF, QStringLiteral("10 PRINT 1"));
  // The text was typed into the non-wrapping area with colouring off. Switching it on here means
  // that the colours found after the next click had to be painted in the area then shown.
  w->SyntaxBB()->setChecked(true);
  w->WrapBB()->click();  // on again
  ASSERT_EQ(w->ListEF, w->ListEFw(0));
  EXPECT_EQ(text(w), QStringLiteral("10 PRINT 1"));
  EXPECT_EQ(w->ListEF->font().pointSizeF(), w->ListEFw(1)->font().pointSizeF());
  EXPECT_EQ(w->ListEF->palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_TRUE(anyColour(w->ListEF, 0, 10)) << "recoloured";
  EXPECT_EQ(w->ListEFw(1)->toPlainText(), QStringLiteral("10 PRINT 1")) << "the hidden area keeps its text";
  // A third switch, back to the area that was hidden in between: the same text must be there once
  // and not doubled by being carried over again.
  w->WrapBB()->click();
  EXPECT_EQ(w->ListEFw(1)->toPlainText(), QStringLiteral("10 PRINT 1"));
}

// The wrap toggle hands the keyboard and the caret to the area it shows: keys typed after each
// click, one event each as the keyboard sends them to the focus, and a character button land at
// the caret of the area shown, none lost.
TEST_F(EditWinTest, WrapKeepsTheKeyboardAndTheCaretInTheShownArea) {
  EditWin* w = newEditor(1);
  w->show();
  w->activateWindow();
  // Without an active window QApplication::focusWidget() is null, and every key sent below would
  // go nowhere.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->setListingText(QStringLiteral("10 PRINT 1\n20 GOTO 10\n"));
  QTextCursor at = w->ListEF->textCursor();
  at.setPosition(8);  // behind "10 PRINT"
  w->ListEF->setTextCursor(at);
  w->ListEF->setFocus();
  // One key event per character, to whatever holds the keyboard then.
  const auto type = [](const QString& keys) {
    for (QChar c : keys) {
      QWidget* focus = QApplication::focusWidget();
      // A key that finds no focus is dropped rather than sent to a chosen widget, so lost focus
      // shows up as a missing letter in the text.
      if (focus) QTest::keyClick(focus, c.toLatin1());
    }
  };
  QTest::mouseClick(w->WrapBB(), Qt::LeftButton);
  ASSERT_EQ(w->ListEF, w->ListEFw(1));
  type(QStringLiteral("A"));
  EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 PRINTA 1\n20 GOTO 10\n")) << "after one click";
  QTest::mouseClick(w->WrapBB(), Qt::LeftButton);
  ASSERT_EQ(w->ListEF, w->ListEFw(0));
  type(QStringLiteral("B"));
  // The buttons count from the blank, code 32, so "5" with code 0x35 = 53 is button 21. Clicking
  // one must not take the keyboard away from the area, since C follows at once by key.
  w->Navi()->ChrBtn20c()->Chr80BB(0x35 - 32)->click();  // "5"
  type(QStringLiteral("C"));
  EXPECT_EQ(w->ListEF->toPlainText(), QStringLiteral("10 PRINTAB5C 1\n20 GOTO 10\n")) << "after the second";
  // The caret started at 8, and A, B, 5 and C each moved it on by one.
  EXPECT_EQ(w->ListEF->textCursor().position(), 12) << "the caret behind the last key";
  EXPECT_EQ(QApplication::focusWidget(), w->ListEF);
}

TEST_F(EditWinTest, SplitterDragsPlaceTheTokenList) {
  EditWin* w = newEditor(1);
  // Shown once before the loop. The first drag has to hide it, and the later ones must leave it
  // hidden.
  w->ErrLB()->show();
  // One drag and the layout it must leave. The area starts at 203, the bar is 5 high and the list
  // ends at 568. A bar at 400 gives an area of 400 - 203 = 197 and a list from 405 with 568 - 405
  // = 163. At 560 only 3 pixels remain and the list is hidden. At 566 the bar stops at 563, where
  // the list has no height.
  struct Case {
    int to;
    int listTop, listHeight;
    bool shown;
    int areaHeight, barTop;
  } cases[] = {
      {400, 405, 163, true, 197, 400},
      {560, 565, 3, false, 357, 560},
      {566, 568, 0, false, 360, 563},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // The splitter takes a distance and not a position, so the target is turned into one from
    // where the bar stands now. The drags build on each other: -163 from 563, then 160 from 400,
    // then 6 from 560.
    w->imSplitter1()->MoveSplitter(0, c.to - w->imSplitter1()->y());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->imSplitter1()->y(), c.barTop);
    EXPECT_EQ(w->clb()->y(), c.listTop);
    EXPECT_EQ(w->clb()->height(), c.listHeight);
    EXPECT_EQ(!w->clb()->isHidden(), c.shown);
    EXPECT_EQ(w->ListEFw(0)->height(), c.areaHeight);
    EXPECT_EQ(w->ListEFw(1)->height(), c.areaHeight);
    EXPECT_TRUE(w->ErrLB()->isHidden());
  }
}

// ---- Free memory -----------------------------------------------------------------------------

TEST_F(EditWinTest, FreeMemoryFollowsTheProgramAndTheLabelClicks) {
  EditWin* w = newEditor(1);
  // This program takes 20 bytes, so the label reads 1024 - 20 = 1004. A click raises the limit to
  // 4096 and gives 4076, and the next click returns to 1024.
  w->setListingText(QStringLiteral("10 PRINT 1\n20 A=1"));
  fire(w->CheckDataTimer());
  EXPECT_EQ(w->FreeLV()->text(), QStringLiteral("Free: 1004bytes"));
  // The click changes the limit and arms the check. The label's text follows only when that check
  // runs, which is why the timer is fired before each reading.
  QTest::mouseClick(w->FreeLV(), Qt::LeftButton);
  EXPECT_TRUE(w->CheckDataTimer()->isActive());
  fire(w->CheckDataTimer());
  EXPECT_EQ(w->FreeLV()->text(), QStringLiteral("Free: 4076bytes"));
  QTest::mouseClick(w->FreeLV(), Qt::LeftButton);
  fire(w->CheckDataTimer());
  EXPECT_EQ(w->FreeLV()->text(), QStringLiteral("Free: 1004bytes"));
  // A program larger than the memory: it takes 1036 bytes, and 1024 - 1036 = -12. The label shows
  // the shortfall as a negative number and does not stop at 0.
  w->setListingText(QString(QStringLiteral("10 ")) + QString(1032, u'A'));
  fire(w->CheckDataTimer());
  EXPECT_EQ(w->FreeLV()->text(), QStringLiteral("Free: -12bytes"));
}

TEST_F(EditWinTest, FreeMemoryOfTheOtherMachines) {
  EditWin* fen = newEditor(2);
  // Eight characters with the two line ends, each counted as one byte, leave 1024 - 8 = 1016.
  fen->setListingText(QStringLiteral("ab\ncd\nef"));
  fire(fen->CheckDataTimer());
  EXPECT_EQ(fen->FreeLV()->text(), QStringLiteral("Free: 1016bytes"));
  EditWin* tov = newEditor(3);
  // Twenty-four hex digits are 12 bytes, yet only 8 are counted, 512 - 504: the last four,
  // FF000000, add nothing. Here the count comes from the hex view and not from the listing.
  tov->QHexEF()->setPlainText(QStringLiteral("0123456789ABCDEFFF000000"));
  fire(tov->CheckDataTimer());
  EXPECT_EQ(tov->FreeLV()->text(), QStringLiteral("Free: 504bytes"));
  QTest::mouseClick(tov->FreeLV(), Qt::LeftButton);
  EXPECT_EQ(tov->mMaxMem, 1024);
  // Clicks take this machine's limit from 512 to 1024 and then to 4096, one step more than the
  // Orvane label has.
  QTest::mouseClick(tov->FreeLV(), Qt::LeftButton);
  EXPECT_EQ(tov->mMaxMem, 4096);
}

// ---- Closing ---------------------------------------------------------------------------------

TEST_F(EditWinTest, CloseRightAfterTypingAsksAndTheAnswerDecides) {
  struct Case {
    const char* name;
    kw::MsgResult answer;
    // Empty means that the save hook must not be reached at all, which is a different case from a
    // save that was reached and failed.
    std::optional<EditorHooks::SaveOutcome> saved;  // the save hook's outcome, none: no save asked
    bool closes;
  } cases[] = {
      {"Don't Save", kw::MsgResult::Alternate, std::nullopt, true},
      {"Cancel", kw::MsgResult::Cancel, std::nullopt, false},
      {"Save, saved", kw::MsgResult::Action, EditorHooks::SaveOutcome::Saved, true},
      {"Save, cancelled", kw::MsgResult::Action, EditorHooks::SaveOutcome::Cancelled, false},
      {"Save, failed", kw::MsgResult::Action, EditorHooks::SaveOutcome::Failed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int saves = 0;
    if (c.saved) {
      EditorHooks::gDoSave = [&saves, outcome = *c.saved](EditWin&) {
        ++saves;
        return outcome;
      };
    }
    EditWin* w = newEditor(1);
    // A QPointer turns null when its window is destroyed, so it can be asked after the close
    // whether the editor still exists. The plain pointer could not be.
    QPointer<EditWin> held(w);
    const QString name = EditLogic::titleName(w->windowTitle());
    ASSERT_TRUE(name.startsWith(QStringLiteral("Untitled"))) << name.toStdString();
    w->activateWindow();
    w->ListEF->setFocus();
    typeText(w->ListEF, QStringLiteral("10 A"));
    QTest::qWait(200);  // well before the after-edit check
    // The after-edit check runs after 1000 ms, so at this point the editor has not yet marked
    // itself changed. Closing must compare the text itself, or these last keys would be lost
    // without a question.
    ASSERT_FALSE(w->mDirty);
    services->fake.clear();
    services->fake.askAnswers = {c.answer};
    ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("FileClose"), w->ListEF));
    // A window deleted on closing goes through deleteLater(), which waits for the event loop.
    // Sending the deferred deletes here carries it out before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 1);
    // Takes the first recorded call, so the question must also be the first thing the editor asks
    // of the platform after the list was cleared.
    const kw::MessageSpec& spec = services->fake.calls.first().messageSpec;
    EXPECT_EQ(spec.text, QStringLiteral("Do you want to save changes to \"%1\" before closing?").arg(name));
    EXPECT_EQ(spec.explanation, QStringLiteral("If you don't save, your changes will be lost. "));
    EXPECT_EQ(spec.actionCaption, QStringLiteral("Save"));
    EXPECT_EQ(spec.alternateCaption, QStringLiteral("Don't Save"));
    EXPECT_EQ(spec.icon, kw::MsgIcon::Caution);
    EXPECT_EQ(held.isNull(), c.closes);
    EXPECT_EQ(saves, c.saved ? 1 : 0);
    if (held) {
      EXPECT_EQ(text(held), QStringLiteral("10 A"));
    }
    // Closes what a Cancel or a save that did not succeed left open, while the hook is still in
    // place. The hook is cleared afterwards because it refers to saves, which ends with this
    // round.
    closeAll();
    EditorHooks::gDoSave = {};
  }
}

TEST_F(EditWinTest, ACaseOnlyChangeAsksAndAnUnchangedEditorClosesUnasked) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("p.txt"));
  ASSERT_TRUE(shelltest::writeFile(file, "10 PRINT \"abc\"\n"));
  EditWin* w = openFile(file);
  ASSERT_NE(w, nullptr);
  QPointer<EditWin> held(w);
  services->fake.clear();
  // Nothing was edited since the file was read, so no answer is queued and no question may come.
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(held.isNull());
  EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 0);

  w = openFile(file);
  held = w;
  // Differs from the file only in the case of three letters. A comparison that ignored case would
  // find nothing to save here.
  w->setListingText(QStringLiteral("10 PRINT \"ABC\"\n"));
  fire(w->CheckDataTimer());
  EXPECT_TRUE(w->mDirty) << "a case change is a change to save";
  services->fake.askAnswers = {kw::MsgResult::Cancel};
  // close() returns false when the window refuses, which is how a Cancel reaches the caller.
  EXPECT_FALSE(w->close());
  EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::Ask), 1);
}

TEST_F(EditWinTest, AClosedEditorLeavesNothingBehind) {
  QWidget* find = nullptr;
  EditorHooks::gFindWinFactory = [&find](EditWin&) {
    find = new QWidget;
    // Makes closing destroy the window, so the guard findHeld can tell a find window that was
    // closed from one that was only hidden.
    find->setAttribute(Qt::WA_DeleteOnClose);
    return find;
  };
  EditWin* w = newEditor(1);
  QPointer<EditWin> held(w);
  // Goes through QWidget because that is all an outside holder of the window knows. The dynamic
  // cast then finds the listing interface beside it, if the object has one.
  kw::ListingEditor* listing = dynamic_cast<kw::ListingEditor*>(static_cast<QWidget*>(w));
  ASSERT_NE(listing, nullptr);
  QPointer<QWidget> holder(w);  // as a terminal capture would hold it
  w->_EditFind_Action(0);
  QPointer<QWidget> findHeld(find);
  const int entries = WindowMenu()->actions().size();
  // Both timers are running when the window closes, so the close has to cope with a check and a
  // recolouring still pending.
  w->CheckDataTimer()->start();
  w->SyntaxTimer()->start();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(held.isNull());
  EXPECT_TRUE(findHeld.isNull()) << "the find window closes with its editor";
  EXPECT_EQ(WindowMenu()->actions().size(), entries - 1) << "the Window entry is gone";
  // A late write through a held guard does nothing.
  if (auto* late = dynamic_cast<kw::ListingEditor*>(holder.data())) late->setListingText(QStringLiteral("X"));
  // Runs the event loop briefly, so that anything still queued for the closed window is delivered
  // while this test is watching.
  QTest::qWait(50);
}

// ---- Menus -----------------------------------------------------------------------------------

TEST_F(EditWinTest, TheAccessorsGiveTheBarsLiveEntries) {
  EditWin* w = newEditor(1);
  EXPECT_EQ(w->FileSave(), kw::menu::item(QStringLiteral("FileSave")));
  EXPECT_EQ(w->EditUndo(), kw::menu::item(QStringLiteral("EditUndo")));
  EXPECT_EQ(w->FileMenu(), kw::menu::menu(QStringLiteral("FileMenu")));
  EXPECT_EQ(w->OptionOrvaneItem(), kw::menu::item(QStringLiteral("OptionOrvaneItem")));
  EXPECT_EQ(w->UntitledSeparator19(), kw::menu::item(QStringLiteral("UntitledSeparator19")));
  EXPECT_EQ(w->EditFind(0), kw::menu::item(QStringLiteral("EditFind")));
  // This entry has a member 0 but no member 1, and asking beyond the set gives null rather than
  // another entry.
  EXPECT_EQ(w->FilekDownload(1), nullptr);
  // Every one of the 82 names is in the bar.
  int found = 0, total = 0;
// The included list calls one of these three macros per name, so each name becomes a statement
// that raises total and adds 1 to found when its accessor returns an entry. Indexed names are
// asked for member 0.
#define KW_EDITWIN_MENU(name) ++total, found += w->name() != nullptr;
#define KW_EDITWIN_ITEM(name) ++total, found += w->name() != nullptr;
#define KW_EDITWIN_INDEXED(name) ++total, found += w->name(0) != nullptr;
#include "editor/EditWinMenuNames.h"
#undef KW_EDITWIN_MENU
#undef KW_EDITWIN_ITEM
#undef KW_EDITWIN_INDEXED
  // Counted apart from found: with the two compared only to each other, names dropped from the
  // list would go unnoticed.
  EXPECT_EQ(total, 82);
  EXPECT_EQ(found, 82);
  // The window shows the shared menus in a bar of its own.
  EXPECT_EQ(w->menuBar()->actions().size(), 5);
}

TEST_F(EditWinTest, MenuStatesWhileAnEditorIsInFront) {
  // Does the editor's side of a save, noting the text as saved and clearing the changed mark,
  // without writing a file. Save has to go off again after it.
  EditorHooks::gDoSave = [](EditWin& e) {
    e.mSavedData = e.listingText();
    e.mDirty = false;
    return EditorHooks::SaveOutcome::Saved;
  };
  EditWin* w = newEditor(1);
  w->activateWindow();
  w->ListEF->setFocus();
  kw::menu::updateEnabled(w->ListEF);
  EXPECT_FALSE(w->FileSave()->isEnabled());
  EXPECT_TRUE(w->FileClose()->isEnabled());
  w->setListingText(QStringLiteral("10 A"));
  // Save is enabled from the result of the after-edit check, so that check is run before the menu
  // is refreshed.
  fire(w->CheckDataTimer());
  kw::menu::updateEnabled(w->ListEF);
  EXPECT_TRUE(w->FileSave()->isEnabled());
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("FileSave"), w->ListEF));
  kw::menu::updateEnabled(w->ListEF);
  EXPECT_FALSE(w->FileSave()->isEnabled());
  EXPECT_TRUE(w->FileClose()->isEnabled());
  for (QAction* off : {w->FileEEPROM(), w->FileImport(), w->FileSendAll(), w->FilekDownload(0), w->OptOrvaneAppItem(),
                       w->OptOrvaneMonitorItem()})
    EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
  EXPECT_FALSE(w->OptionKestrixItem()->isVisible());
}

// The after-edit check that finds the program changed enables Save at once, so its key works
// without a menu having been opened since; the history and Undo follow the same check.
TEST_F(EditWinTest, CtrlSSavesAfterTheAfterEditCheckWithoutAMenuOpened) {
  int saves = 0;
  EditorHooks::gDoSave = [&saves](EditWin& e) {
    ++saves;
    e.mSavedData = e.listingText();
    e.mDirty = false;
    return EditorHooks::SaveOutcome::Saved;
  };
  EditWin* w = newEditor(1);
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->ListEF->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), w->ListEF);
  // Typing, then the pause: the after-edit check runs alone, after the typing's own menu refresh.
  auto typeAndPause = [w](const char* typed) {
    typeText(w->ListEF, QString::fromLatin1(typed));
    QCoreApplication::processEvents();
    fire(w->CheckDataTimer());
    QCoreApplication::processEvents();
  };
  typeAndPause("10 A=1");
  EXPECT_TRUE(w->FileSave()->isEnabled());
  // Sent as a key and not through dispatch: a shortcut whose action is disabled does nothing, so
  // the count below shows that the entry was enabled in time.
  QTest::keyClick(w->ListEF, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
  // Turns "10 A=1" into "10 A=10". After the save this is a second version, which enables the
  // history and makes the program changed again for the second Ctrl+S.
  typeAndPause("0");
  EXPECT_TRUE(w->EditHistology()->isEnabled()) << "two versions to look at";
  QTest::keyClick(w->ListEF, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 2);
}

// Sets neither the save hook nor the find window factory. The program is changed and checked, so
// Save would otherwise be enabled, and what keeps it off is the absent hook.
TEST_F(EditWinTest, WithoutTheSaveWorkSaveAndFindAreOff) {
  EditWin* w = newEditor(1);
  w->setListingText(QStringLiteral("10 A"));
  fire(w->CheckDataTimer());
  w->ListEF->setFocus();
  kw::menu::updateEnabled(w->ListEF);
  EXPECT_FALSE(w->FileSave()->isEnabled());
  EXPECT_FALSE(w->EditFind(0)->isEnabled());
  EXPECT_FALSE(w->FileSaveAs()->isEnabled());
  EXPECT_FALSE(w->FilePrint()->isEnabled());
  EXPECT_FALSE(w->SaveBB()->isEnabled());
}

TEST_F(EditWinTest, FindTwiceRaisesOneWindowAndANewOneAfterItCloses) {
  int made = 0;
  EditorHooks::gFindWinFactory = [&made](EditWin&) {
    ++made;
    auto* find = new QWidget;
    find->setAttribute(Qt::WA_DeleteOnClose);
    return find;
  };
  EditWin* w = newEditor(1);
  w->ListEF->setFocus();
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditFind"), w->ListEF));
  // The second request finds the window through mFW and brings it up again, so the factory is not
  // called twice.
  ASSERT_TRUE(kw::menu::dispatch(QStringLiteral("EditFind"), w->ListEF));
  EXPECT_EQ(made, 1);
  ASSERT_TRUE(w->mFW);
  EXPECT_TRUE(w->mFW->isVisible());
  w->mFW->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // mFW clears itself when the window is destroyed. That is what lets the next request make a new
  // window instead of using a dead pointer.
  EXPECT_TRUE(w->mFW.isNull());
  w->_EditFind_Action(0);
  EXPECT_EQ(made, 2);
  EditWin* other = newEditor(1);
  other->_EditFind_Action(0);
  EXPECT_EQ(made, 3) << "each editor has its own";
}

TEST_F(EditWinTest, TheChatConnectionReportsARedirectWithoutFollowingIt) {
  kwtest::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  kwtest::HttpResponse moved;
  moved.status = 302;
  moved.reason = "Found";
  // Points to another path on the same local server, so a redirect that was followed would appear
  // there as a second request.
  moved.headers = {{"Location", server.url(QStringLiteral("/elsewhere")).toString().toUtf8()}};
  server.route(QStringLiteral("/chat"), moved);
  EditWin* w = newEditor(1);
  QNetworkReply* reply = w->aiConn()->get(QNetworkRequest(server.url(QStringLiteral("/chat"))));
  QSignalSpy finished(reply, &QNetworkReply::finished);
  ASSERT_TRUE(finished.wait(5000));
  EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
  // Gives a followed redirect time to arrive. Without the wait the request count could be read
  // before a second request had reached the server.
  QTest::qWait(100);
  EXPECT_EQ(server.requests.size(), 1);
  // The reply of a QNetworkAccessManager belongs to the caller, and deleteLater() is the way to
  // release it once its signals are done.
  reply->deleteLater();
}

}  // namespace

namespace {

// A picture of each machine's editor, with a program in it and colouring on, for a person to look
// at: build/screenshots/editor-<kind>.png.
TEST_F(EditWinTest, ScreenshotsOfEachMachine) {
  CharModule::registerBoardFonts();
  QDir().mkpath(QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots"));
  for (int kind = 1; kind <= 3; ++kind) {
    EditWin* w = newEditor(kind);
    // The Tovrik editor opens on its program view with the listing hidden. It is switched to the
    // listing first, so that the text set next is what the picture shows.
    if (kind == 3) w->ChangeTovDataType(0);
    w->setListingText(QStringLiteral("10 CLS:PRINT \"HELLO\" 'greeting\n20 FOR I=1 TO 10:A=A+#1F\n30 GOTO 20\n"));
    w->SyntaxBB()->click();
    fire(w->CheckDataTimer());
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    // A grabbed picture is measured in device pixels and the window in logical ones, so the two
    // sizes agree at a pixel ratio of 1.
    EXPECT_EQ(shot.size(), w->size());
    EXPECT_TRUE(shot.save(QStringLiteral(KW_BINARY_DIR) + QStringLiteral("/screenshots/editor-%1.png").arg(kind)));
  }
}

}  // namespace

namespace {

// Quitting asks every changed editor before it closes anything: a Cancel keeps the whole run as
// it was (the terminal and unchanged editors too), an editor already answered closes without a
// second question, and one answered Don't Save in a quit that was cancelled asks again at its own
// close.
TEST_F(EditWinTest, QuittingAsksEveryChangedEditorBeforeClosingAnything) {
  using kw::MsgResult;
  // One quit: which editors are changed, what the user answers and whether the run ends. There are
  // as many answers as questions expected, so Cancel on the first of two changed editors would
  // need only one.
  struct Case {
    const char* name;
    std::vector<bool> changed;  // one editor each, changed or not
    QList<MsgResult> answers;   // to the save questions, in window order
    std::optional<EditorHooks::SaveOutcome> save;
    bool ends;  // the run ends
  } cases[] = {
      {"Cancel on the changed editor", {false, true}, {MsgResult::Cancel}, std::nullopt, false},
      {"Don't Save, then Cancel", {true, false, true}, {MsgResult::Alternate, MsgResult::Cancel}, std::nullopt, false},
      {"Save cancelled in its dialog", {true}, {MsgResult::Action}, EditorHooks::SaveOutcome::Cancelled, false},
      {"Don't Save to each", {true, false, true}, {MsgResult::Alternate, MsgResult::Alternate}, std::nullopt, true},
      {"Save, saved", {true}, {MsgResult::Action}, EditorHooks::SaveOutcome::Saved, true},
  };
  for (const Case& c : cases) {
    // Every case runs twice, through the menu entry and through the main window's close box. The
    // outcome must be the same, though the close box first asks whether to quit.
    for (const bool closeBox : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (closeBox ? ", close box" : ", menu Quit"));
      // A round that ended leaves the quitting state set, and the next round would then start in
      // the middle of a quit.
      kw::setQuitting(false);
      if (c.save) {
        EditorHooks::gDoSave = [outcome = *c.save](EditWin& e) {
          if (outcome == EditorHooks::SaveOutcome::Saved) e.mSavedData = e.listingText();
          return outcome;
        };
      }
      toolwin* tool = toolwin::instance();
      tool->show();
      QWidget terminal;  // stands in for the terminal: any window the quit would close
      terminal.show();
      QList<QPointer<EditWin>> editors;
      for (const bool changed : c.changed) {
        EditWin* e = newEditor(1);
        e->show();
        // Only the text is set and no check is run, so the quit has to find the change itself.
        if (changed) e->setListingText(QStringLiteral("10 PRINT 1"));
        editors << e;
      }
      services->fake.clear();
      services->fake.askAnswers.assign(c.answers.begin(), c.answers.end());
      if (closeBox) services->fake.askAnswers.push_front(MsgResult::Action);  // quit? Yes
      // The quit runs in the application's loop, as in a run: 0 when it ended the run, 7 when the
      // run went on.
      QTimer::singleShot(0, qApp, [&] {
        if (closeBox)
          tool->close();
        else
          kw::menu::dispatch(QStringLiteral("FileQuit"), editors.first()->ListEF);
        // Reached when the quit has returned. If it was refused nothing else would end the loop,
        // so this leaves it with 7; an accepted quit ends it with 0.
        if (!kw::quitting()) QCoreApplication::exit(7);
      });
      EXPECT_EQ(QCoreApplication::exec(), c.ends ? 0 : 7);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      qsizetype questions = 0;
      // Counts the save questions alone, because with the close box the list of messages also
      // holds the question whether to quit.
      for (const QString& m : services->fake.messages())
        if (m.startsWith(QStringLiteral("Do you want to save changes to \""))) ++questions;
      EXPECT_EQ(questions, c.answers.size()) << "each changed editor asked once";
      EXPECT_TRUE(services->fake.askAnswers.empty()) << "every answer used";
      EXPECT_EQ(terminal.isVisible(), !c.ends);
      EXPECT_EQ(tool->isVisible(), !c.ends);
      EXPECT_EQ(kw::quitting(), c.ends);
      for (const QPointer<EditWin>& e : editors) EXPECT_EQ(e.isNull(), c.ends);
      // The first editor was answered Don't Save, and a later Cancel or the like stopped the quit.
      // That editor is still open, so its pointer is valid here.
      if (!c.ends && c.answers.first() == MsgResult::Alternate) {
        // The earlier Don't Save belonged to the cancelled quit: its own close asks again.
        services->fake.clear();
        services->fake.askAnswers = {MsgResult::Cancel};
        EXPECT_FALSE(editors.first()->close());
        EXPECT_EQ(services->fake.messages().size(), 1);
      }
      // The editors go first and the main window after them, and the save hook is cleared last, so
      // that each round starts with none of the three.
      closeAll();
      delete toolwin::existing();
      EditorHooks::gDoSave = {};
    }
  }
}

// With several changed programs each of Quit's questions names its program, and its editor comes
// forward (out of the Dock too), so the answer is given about a program the user can see.
TEST_F(EditWinTest, QuitsQuestionNamesTheProgramAndBringsItsEditorForward) {
  using kw::MsgResult;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("game.TXT"));
  ASSERT_TRUE(shelltest::writeFile(file, "10 PRINT 1\n"));
  kw::setQuitting(false);
  toolwin* tool = toolwin::instance();
  tool->show();
  EditWin* named = openFile(file);
  ASSERT_NE(named, nullptr);
  EditWin* untitled = newEditor(1);
  // Keeps what stands before the first " (" in the title, which is the name the question uses.
  const QString untitledName = untitled->windowTitle().section(QStringLiteral(" ("), 0, 0);
  ASSERT_TRUE(untitledName.startsWith(QStringLiteral("Untitled"))) << untitledName.toStdString();
  for (EditWin* e : {named, untitled}) {
    e->setListingText(QStringLiteral("10 PRINT 2"));
    // Minimised, so coming to the front takes more than raising: the window has to be restored as
    // well, which the last check in the loop asks for.
    e->showMinimized();
  }
  auto nameOf = [&](const QWidget* e) { return e == named ? QStringLiteral("game.TXT") : untitledName; };
  auto question = [](const QString& name) {
    return QStringLiteral("Do you want to save changes to \"%1\" before closing?").arg(name);
  };
  // The first question answered Don't Save, the second Cancel: each time the editor asked about
  // is the one in front when the quit stops.
  for (const QList<MsgResult>& answers : {QList<MsgResult>{MsgResult::Cancel},
                                          QList<MsgResult>{MsgResult::Alternate, MsgResult::Cancel}}) {
    SCOPED_TRACE(answers.size());
    // Puts the main window in front before each round. Otherwise the editor brought forward by the
    // round before might still be active, and the final check would prove nothing.
    tool->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
    services->fake.clear();
    services->fake.askAnswers.assign(answers.begin(), answers.end());
    QTimer::singleShot(0, qApp, [&] {
      kw::menu::dispatch(QStringLiteral("FileQuit"), tool);
      // Both lists of answers end in Cancel, so the quit is refused in either round and 7 is the
      // expected result.
      QCoreApplication::exit(kw::quitting() ? 0 : 7);
    });
    ASSERT_EQ(QCoreApplication::exec(), 7);
    const QStringList asked = services->fake.messages();
    ASSERT_EQ(asked.size(), answers.size());
    QStringList expected;
    QWidget* last = nullptr;
    for (const QString& text : asked) {
      // Works in whichever order the editors are asked. A text that fits neither editor is taken
      // for the untitled one, and the comparison below then fails on it. After the loop, last is
      // the editor asked about at the end.
      last = text == question(nameOf(named)) ? static_cast<QWidget*>(named) : untitled;
      expected << question(nameOf(last));
    }
    EXPECT_EQ(asked, expected);
    if (answers.size() == 2) {
      EXPECT_NE(asked[0], asked[1]) << "each editor is asked about once";
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(last)) << nameOf(last).toStdString();
    EXPECT_FALSE(last->isMinimized());
  }
  closeAll();
  delete toolwin::existing();
}

}  // namespace

namespace {

TEST_F(EditWinTest, OfferedTextOperations) {
  EditWin* w = newEditor(1);
  // CheckEndOfLine: one LF between lines, no empty line, typographic quotes made plain; the
  // selection numbers as before and live update back on.
  w->setListingText(QStringLiteral("10 PRINT \u201Ca\u201E\n\n\n20 B\n"));
  QTextCursor c = w->ListEF->textCursor();
  c.setPosition(2);
  // Selects the two characters from 2 to 4. They lie before the removed empty lines, and replacing
  // the text must not drop the selection.
  c.setPosition(4, QTextCursor::KeepAnchor);
  w->ListEF->setTextCursor(c);
  w->CheckEndOfLine();
  EXPECT_EQ(text(w), QStringLiteral("10 PRINT \"a\"\n20 B\n"));
  EXPECT_EQ(w->ListEF->textCursor().selectionStart(), 2);
  EXPECT_EQ(w->ListEF->textCursor().selectionEnd(), 4);
  EXPECT_TRUE(w->ListEF->updatesEnabled());
  // The checked text is remembered, and the second call then gets exactly this text and must leave
  // it unchanged.
  EXPECT_EQ(w->mPrevCheckEOL, text(w));
  const QString before = text(w);
  w->CheckEndOfLine();
  EXPECT_EQ(text(w), before) << "a clean text is left alone";
  // PickUpLineAria reads the shown area.
  w->setListingText(QStringLiteral("A\nBB\nC"));
  c = w->ListEF->textCursor();
  // "A" and its line end take positions 0 and 1, so 2 is the start of the second line. The whole
  // line comes back, without its line end.
  c.setPosition(2);
  w->ListEF->setTextCursor(c);
  EXPECT_EQ(w->PickUpLineAria(), QStringLiteral("BB"));
  // CheckTextData: the text as the board holds it, in display form.
  EXPECT_EQ(w->CheckTextData(QStringLiteral("10 PRINT \uFF21\r\n")), QStringLiteral("10 PRINT A\n"));
  // Of the two curly quotes only the opening one is made plain here and the closing one stays,
  // unlike CheckEndOfLine above, which leaves neither of its two typographic quotes.
  EXPECT_EQ(w->CheckAutoConvert(QStringLiteral("\u201Cx\u201D")), QStringLiteral("\"x\u201D"));
}

}  // namespace
