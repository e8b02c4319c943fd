// The editor window's controls: name, kind, place, anchors, texts and first state of each, in
// creation order, and the events the window handles. Mostly a table written as code.
#include "editor/EditWin.h"

#include "controls/Anchors.h"
#include "controls/imSplitter.h"
#include "editor/EditLogic.h"
#include "panels/NaviCC.h"
#include "platform/MenuPort.h"
#include "platform/Pictures.h"
#include "platform/ToolRunner.h"
#include "prefs/Localize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

// Single bits, so a control's edges can be joined into one int: L | R | B names three edges.
constexpr int L = Anchors::Left, T = Anchors::Top, R = Anchors::Right, B = Anchors::Bottom;

// The layout's sizes are in pixels, and so are its font sizes: a caption sized in points would
// grow with the screen's resolution and no longer fit its control.
QFont pointFont(QFont font, int points, bool bold = false) {
  // The size goes to setPixelSize in spite of the parameter's name. The font is a copy, so the
  // caller's own is not touched. Bold is set either way, which means a call without it turns a
  // bold font back to regular.
  font.setPixelSize(points);
  font.setBold(bold);
  return font;
}

// The timer fires once for each start, so a handler that wants another turn must start it again.
// With running false only the interval is set. The owner deletes it.
QTimer* makeTimer(QObject* owner, const char* name, int ms, bool running) {
  auto* timer = new QTimer(owner);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setInterval(ms);
  timer->setSingleShot(true);
  if (running) timer->start();
  return timer;
}

// chosen counts from 0. In this layout it is called before the combo's change signal is connected,
// so filling the rows does not run the handler of a window that is still being built.
void addRows(QComboBox* combo, const QStringList& rows, int chosen) {
  combo->addItems(rows);
  combo->setCurrentIndex(chosen);
}

// Both ends are included: 0 to 14 gives 15 rows. Starting from 0 also makes the row index equal to
// the number shown. If last is below first, the list is empty.
QStringList numberRows(int first, int last) {
  QStringList rows;
  for (int i = first; i <= last; ++i) rows << QString::number(i);
  return rows;
}

void setupTextArea(QPlainTextEdit* area, const QString& family, int points, bool wrap) {
  QFont f(family);
  // Real points here, unlike pointFont, so this text does scale with the screen's resolution. It
  // replaces the font that place may have set before.
  f.setPointSize(points);
  area->setFont(f);
  area->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // Wrapped text never runs past the right edge, so its horizontal bar is turned off; unwrapped
  // text gets one when a line is too long.
  area->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A dynamic property that is only stored on the widget: QPlainTextEdit gives it no meaning of
  // its own, so it has an effect only where it is read back.
  area->setProperty("lineSpacing", 1.3);
}

void setupList(QTreeWidget* list, const QStringList& headings) {
  list->setColumnCount(int(headings.size()));
  // The number of headings sets the number of columns. A single heading makes a plain list with
  // its header hidden, so the heading's text is never seen.
  if (headings.size() > 1) {
    list->setHeaderLabels(headings);
  } else {
    list->setHeaderHidden(true);
  }
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

}  // namespace

// Both text areas carry the same object name, so the index tells them apart. It is kept as a
// member for the code and as a property for lookups through Qt. wireListEFw uses the member to
// pick the area's entry in mFoldWatch.
EditWin::ListEFwClass::ListEFwClass(int index, QWidget* parent) : OvListEF(parent), mIndex(index) {
  setObjectName(QStringLiteral("ListEFw"));
  setProperty("index", index);
}

// Same scheme as the text areas: one shared name, with the index telling the two buttons apart.
EditWin::SendBBClass::SendBBClass(int index, QWidget* parent) : TxBBB(parent), mIndex(index) {
  setObjectName(QStringLiteral("SendBB"));
  setProperty("index", index);
}

template <typename T>
T* EditWin::place(T* control, const char* name, const QRect& r, int edges) {
  // Expects a control whose parent is mContent, because r is in its coordinates and mAnchors was
  // built for it. The place is set before the control is anchored. The font becomes 11 pixels and
  // regular, so a caller that wants it bold or in another size must set that afterwards.
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(r);
  control->setFont(pointFont(control->font(), 11));
  mAnchors->anchor(control, edges);
  return control;
}

void EditWin::_Layout() {
  // Must run before CreateControls: the controls are children of mContent and are anchored through
  // mAnchors, and both are made here.
  setMenuBar(kw::menu::makeMenuBar(this));
  setWindowTitle(QStringLiteral("Untitiled"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint);
  mContent = new QWidget(this);
  mContent->setObjectName(QStringLiteral("content"));
  mContent->setMinimumSize(kMinWidth, kMinHeight);
  mContent->setMaximumSize(32000, 32000);
  // The content takes its design size before any control exists. The rectangles in the functions
  // below are written for this size, and some are computed from kWidth.
  mContent->resize(kWidth, kHeight);
  setCentralWidget(mContent);
  mAnchors = new Anchors(mContent);
}

void EditWin::CreateControls() {
  // The order must stay. The third step connects buttons and the transcript that the second one
  // creates. Qt also stacks sibling widgets and builds the default Tab order by creation, so
  // moving a control changes both.
  _CreateControls0();
  _CreateControls1();
  _CreateControls2();
}

EditWin::ListEFwClass* EditWin::makeListEFw(int index, const QRect& r) {
  auto* area = new ListEFwClass(index, mContent);
  area->setGeometry(r);
  mAnchors->anchor(area, L | T | R | B);
  // The area with index 0 starts wrapped, which agrees with the Wrap button being created checked;
  // the other starts unwrapped. The size of 12 is in points.
  setupTextArea(area, QStringLiteral("Orvane-for-Display 1.4"), 12, index == 0);
  area->setFrameShape(QFrame::StyledPanel);
  // Tab is typed into the program instead of moving to the next control.
  area->setTabChangesFocus(false);
  area->setUndoRedoEnabled(false);  // the editor's own Undo serves Ctrl+Z and the menu
  area->mKeyDwn = false;
  return area;
}

void EditWin::wireListEFw(ListEFwClass* area) {
  // The six Edit items are bound by the area itself (OvListEF); the window wires its events.
  connect(area, &OvListEF::SelPos, this, [this, area](qint64 column, qint64 line) { ListEFw_SelPos(area, column, line); });
  // Each handler gets the area that raised the event, since the same wiring serves both. The
  // initial texts are set before this function is called, so they do not count as edits.
  connect(area, &QPlainTextEdit::textChanged, this, [this, area] { ListEFw_TextChange(area); });
  connect(area->document(), &QTextDocument::contentsChange, this, [this, area](int position, int removed, int added) {
    // Qt also reports changes of format through contentsChange. Without this test, colouring the
    // text would be recorded as an edit of the program.
    if (mColouring) return;
    std::optional<EditLogic::Range>& change = mFoldWatch[area->mIndex].change;
    // Edits are merged into one pending range for each area instead of being handled here. The
    // area in use adds its edits to mChangedSpan as well, so two readers can each clear their own
    // record.
    change = EditLogic::joinChange(change, position, removed, added);
    if (area == ListEF) mChangedSpan = EditLogic::joinChange(mChangedSpan, position, removed, added);
  });
  connect(area, &OvListEF::RefreshSyntaxColor, this, [this, area] { ListEFw_RefreshSyntaxColor(area); });
  connect(area, &OvListEF::Paste, this, [this, area](const QString& text) { ListEFw_Paste(area, text); });
  connect(area, &OvListEF::LeftOut, this, &EditWin::showLeftOut);
  connect(area, &OvListEF::CopyAsMicroBitJS, this, [this, area] { ListEFw_CopyAsMicroBitJS(area); });
  area->installEventFilter(this);  // KeyDown
}

void EditWin::_CreateControls0() {
  QWidget* c = mContent;
  // 1
  QString sample = QStringLiteral("01234567890123456789012345678901");
  // Makes a ruler line of digits followed by the numbers 1 to 21, each on its own line, 22 lines
  // in all. A carriage return is enough, as the text document takes it as a line break.
  for (int i = 1; i <= 21; ++i) sample += QLatin1Char('\r') + QString::number(i);
  mListEFw[0] = makeListEFw(0, QRect(0, 203, 580, 361));
  mListEFw[0]->setPlainText(sample);
  wireListEFw(mListEFw[0]);
  // 2
  mSendProgTimer = makeTimer(this, "SendProgTimer", 200, false);
  // 3
  mSendProgBar = place(new QProgressBar(c), "SendProgBar", QRect(288, 567, 238, 20), L | R | B);
  // A range from 0 to 0 makes QProgressBar show a busy pattern without a percentage. It needs a
  // real maximum before it can show how far a transfer has come.
  mSendProgBar->setRange(0, 0);
  mSendProgBar->setMaximum(0);
  mSendProgBar->setValue(0);
  mSendProgBar->hide();
  // 4
  mSendProgST = place(new QLabel(QStringLiteral("0%"), c), "SendProgST", QRect(537, 568, 59, 20), R | B);
  // 5
  mSSpeedPU = place(new QComboBox(c), "SSpeedPU", QRect(-43, -124, 21, 20), L | T);
  // The row chosen is index 3, "200". The combo lies wholly outside the content, its right edge at
  // -43 + 21 = -22, so it holds a value without being seen at the design size.
  addRows(mSSpeedPU, {QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("200"),
                      QStringLiteral("250"), QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500")},
          3);
  // 6
  mCheckDataTimer = makeTimer(this, "CheckDataTimer", 1000, false);
  // Created idle; once started, it runs the handler a single time after one second.
  connect(mCheckDataTimer, &QTimer::timeout, this, [this] { CheckDataTimer_Action(); });
  // 7
  mSaveBB = place(new TxBBB(Localize::kSaveSS(), c), "SaveBB", QRect(3, 4, 65, 24), L | T);
  mSaveBB->setFont(pointFont(mSaveBB->font(), 11, true));
  mSaveBB->setIcon(kw::pictures::icon(kw::_x_disc()));
  mSaveBB->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // 8
  mAcquirePU = place(new QComboBox(c), "AcquirePU", QRect(304, 6, 52, 20), L | T);
  mAcquirePU->setFont(pointFont(mAcquirePU->font(), 10));
  // Rows 0 to 14 in order, so the current index can be used directly as the list number.
  addRows(mAcquirePU, numberRows(0, 14), 0);
  mAcquirePU->setToolTip(QStringLiteral("Select list number for acquisition..."));
  // 9
  mImportBB = place(new TxBBB(c), "ImportBB", QRect(277, 4, 24, 24), L | T);
  mImportBB->setToolTip(Localize::kImportSS());
  mImportBB->setIcon(kw::pictures::icon(kw::_x_upload()));
  mImportBB->setFont(pointFont(mImportBB->font(), 11, true));
  // 10, 11
  const QRect sendPlaces[2] = {QRect(410, 4, 80, 24), QRect(492, 4, 85, 24)};
  const QString sendCaptions[2] = {Localize::kSendAllS(), Localize::kSendSelS()};
  // Index 0 sends the whole program and index 1 the selection, as their captions say. These two do
  // not go through place, because it would need a name and their constructor has already given
  // them the shared one. Their place, anchors and font are therefore set by hand.
  for (int i = 0; i < 2; ++i) {
    mSendBB[i] = new SendBBClass(i, c);
    mSendBB[i]->setGeometry(sendPlaces[i]);
    mAnchors->anchor(mSendBB[i], L | T);
    mSendBB[i]->setText(sendCaptions[i]);
    mSendBB[i]->setToolTip(sendCaptions[i]);
    mSendBB[i]->setFont(pointFont(mSendBB[i]->font(), 11, true));
    mSendBB[i]->setIcon(kw::pictures::icon(kw::_x_download()));
    mSendBB[i]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  // 12: wide enough for its longest row, "ASCII (CRLF)"; the stack popup and Online follow it.
  mSaveTypePU = place(new QComboBox(c), "SaveTypePU", QRect(70, 6, 95, 20), L | T);
  mSaveTypePU->setFont(pointFont(mSaveTypePU->font(), 10));
  // Counting from 0, the row chosen is 3, "ASCII (LF)". The list is not sorted, and a row added in
  // the middle would shift the index of those after it, this default included.
  addRows(mSaveTypePU,
          {QStringLiteral("ASCII (CRLF)"), QStringLiteral("UTF-16"), QStringLiteral("UTF-8"), QStringLiteral("ASCII (LF)"),
           QStringLiteral("Memory"), QStringLiteral("HTML"), QStringLiteral("JPEG"), QStringLiteral("PNG"),
           QStringLiteral("TIFF")},
          3);
  mSaveTypePU->setToolTip(QStringLiteral("Form the program is saved or exported in"));
  // 13: wide enough for the figure of the largest program the loader takes; the status row's
  // buttons follow it.
  mFreeLV = place(new QLabel(EditLogic::freeText(EditLogic::kDefaultMaxMem, 0), c), "FreeLV", QRect(10, 568, 124, 20), L | B);
  // The underline marks the label as something to click. QLabel has no clicked signal, so mouse
  // events on it have to be caught by the event filter installed below.
  QFont underlined = mFreeLV->font();
  underlined.setUnderline(true);
  mFreeLV->setFont(underlined);
  mFreeLV->setTextInteractionFlags(Qt::NoTextInteraction);
  mFreeLV->installEventFilter(this);  // MouseDown, MouseEnter, MouseExit
  // 14
  mPrintEF = place(new QPlainTextEdit(c), "PrintEF", QRect(0, -139, 470, 48), L | T);
  // Replaces the pixel font from place with 9 points. The control ends at -139 + 48 = -91, above
  // the visible content.
  setupTextArea(mPrintEF, QStringLiteral("Orvane-for-Display 1.4"), 9, true);
  mPrintEF->setTabChangesFocus(true);
  // 15, 16
  mBwBB = place(new TxBBB(QStringLiteral("B/W"), c), "BwBB", QRect(185, 569, 40, 18), L | B);
  mBwBB->setToolTip(QStringLiteral("Black / White background color"));
  // A checkable button changes its state before it emits clicked, so the handler finds the new
  // state and not the old one.
  mBwBB->setCheckable(true);
  connect(mBwBB, &QAbstractButton::clicked, this, [this] { BwBB_Action(); });
  mWrapBB = place(new TxBBB(Localize::kWrap(), c), "WrapBB", QRect(138, 569, 45, 18), L | B);
  mWrapBB->setToolTip(QStringLiteral("Wrap line..."));
  mWrapBB->setCheckable(true);
  // Matches the first text area, which is created wrapped. setChecked does not emit clicked, so no
  // handler runs here.
  mWrapBB->setChecked(true);
  connect(mWrapBB, &QAbstractButton::clicked, this, [this] { WrapBB_Action(); });
  // 17: the side panel; the window binds it when it opens (Event_Open).
  mNavi = new NaviCC(c);
  mNavi->setObjectName(QStringLiteral("Navi"));
  // Set by hand instead of through place, so the panel keeps its own font. It ends at 32 + 114 =
  // 146, just above the renumber row at 149, and its right edge at 470 leaves a gap of 2 before
  // the variable list.
  mNavi->setGeometry(0, 32, 470, 114);
  mAnchors->anchor(mNavi, L | T);
  // Clicking the panel leaves the keyboard with the program text.
  mNavi->setFocusPolicy(Qt::NoFocus);
  mNavi->mOsChange = false;  // a click on the machine icon does not switch the machine
  mNavi->mTargetOS = 0;
  // 18, 19
  mSyntaxBB = place(new TxBBB(QStringLiteral("C"), c), "SyntaxBB", QRect(225, 569, 22, 18), L | B);
  mSyntaxBB->setToolTip(QStringLiteral("Syntax color..."));
  mSyntaxBB->setCheckable(true);
  connect(mSyntaxBB, &QAbstractButton::clicked, this, [this] { SyntaxBB_Action(); });
  // Not running at first, unlike mSyntaxAnalizeTimer, which starts as soon as it is created.
  mSyntaxTimer = makeTimer(this, "SyntaxTimer", 200, false);
  connect(mSyntaxTimer, &QTimer::timeout, this, [this] { SyntaxTimer_Action(); });
  // 20-28: the renumber row
  mDelnumBB = place(new TxBBB(QStringLiteral("DENUM"), c), "DelnumBB", QRect(1, 149, 60, 22), L | T);
  mDelnumBB->setToolTip(Localize::kDenumHT());
  connect(mDelnumBB, &QAbstractButton::clicked, this, [this] { DelnumBB_Action(); });
  mRenumBB = place(new TxBBB(QStringLiteral("RENUM"), c), "RenumBB", QRect(62, 149, 60, 22), L | T);
  mRenumBB->setToolTip(Localize::kRenumHT());
  connect(mRenumBB, &QAbstractButton::clicked, this, [this] { RenumBB_Action(); });
  mRenumDelLabelCB = place(new QCheckBox(Localize::kDelLabel(), c), "RenumDelLabelCB", QRect(354, 150, 76, 20), L | T);
  mRenumDelLabelCB->setChecked(true);
  // The three number fields share one row and one size, and differ only in left edge, text and
  // tip. Their contents are plain text; nothing here limits them to digits.
  auto field = [this, c](const char* name, int left, const QString& text, const QString& tip) {
    QLineEdit* f = place(new QLineEdit(text, c), name, QRect(left, 149, 35, 22), L | T);
    f->setToolTip(tip);
    return f;
  };
  mRenumStepEF = field("RenumStepEF", 195, QStringLiteral("10"), QStringLiteral("Line number Step"));
  mRenumStartEF = field("RenumStartEF", 255, QStringLiteral("10"), Localize::kReplaceStartNumHP());
  mRenumAfterEF = field("RenumAfterEF", 315, QStringLiteral("1"), Localize::kTargetStartNumHP());
  // Each label is 25 wide and right-aligned, so its text ends 2 pixels before its field: 168 + 25
  // = 193, and the step field begins at 195.
  auto label = [this, c](const char* name, int left, const char* text, const QString& tip) {
    QLabel* l = place(new QLabel(QString::fromLatin1(text), c), name, QRect(left, 149, 25, 20), L | T);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setToolTip(tip);
    return l;
  };
  mLabel1 = label("Label1", 168, "stp:", Localize::kRenumStepHT());
  mLabel2 = label("Label2", 228, "rps:", Localize::kReplaceStartNumHP());
  mLabel3 = label("Label3", 288, "tgl:", Localize::kTargetStartNumHP());
  // 29
  mListEFw[1] = makeListEFw(1, QRect(0, -79, 580, 52));
  // A lone carriage return gives the second area two empty lines. It is hidden and lies above the
  // content until it is wanted, and is wired only after this text is set.
  mListEFw[1]->setPlainText(QStringLiteral("\r"));
  mListEFw[1]->hide();
  wireListEFw(mListEFw[1]);
  // 30
  mUseLabelPM = place(new QComboBox(c), "UseLabelPM", QRect(125, 149, 40, 20), L | T);
  addRows(mUseLabelPM, {QStringLiteral("#"), QStringLiteral("@")}, 0);
  mUseLabelPM->setToolTip(Localize::kNumOrLabelHT());
  // Connected after the rows are filled, so the first selection does not call the handler.
  connect(mUseLabelPM, &QComboBox::currentIndexChanged, this, [this] { UseLabelPM_Change(); });
}

void EditWin::_CreateControls1() {
  QWidget* c = mContent;
  // 1-3: the lists
  mVlb = place(new QTreeWidget(c), "vlb", QRect(472, 32, 105, 96), L | T);
  // One heading only, so the list has a single column and no header. The debugger later fills it
  // with rows of one text each.
  setupList(mVlb, {QString()});
  mFindVarPB = place(new QPushButton(Localize::kFindNext(), c), "FindVarPB", QRect(472, 152, 105, 20), L | T);
  // Disabled at first, as are the replace controls below, since no variable has been chosen yet.
  mFindVarPB->setEnabled(false);
  connect(mFindVarPB, &QPushButton::clicked, this, [this] { FindVarPB_Action(); });
  mClb = place(new QTreeWidget(c), "clb", QRect(0, -346, 580, 200), L | R | B);
  // Three columns: the first two have a width of 80 and the last takes what remains. The list
  // starts above the content, at -346 + 200 = -146, and the check panel may fold and hide it.
  setupList(mClb, {QStringLiteral("Type"), QStringLiteral("Num"), QStringLiteral("Data")});
  mClb->setColumnWidth(0, 80);
  mClb->setColumnWidth(1, 80);
  mClb->header()->setStretchLastSection(true);
  connect(mVlb, &QTreeWidget::itemSelectionChanged, this, [this] { vlb_Change(); });
  connect(mClb, &QTreeWidget::itemSelectionChanged, this, [this] { clb_Change(); });
  // 4: the splitter bar
  mImSplitter1 = place(new imSplitter(c), "imSplitter1", QRect(0, 563, 580, 5), L | R | B);
  // The docking sizes and least areas on both sides of the bar are set before its signal is
  // connected.
  mImSplitter1->DockBefore = true;
  mImSplitter1->DockBeforeSize = 40;
  mImSplitter1->DockAfter = true;
  mImSplitter1->DockAfterSize = 40;
  mImSplitter1->MinBeforeArea = 30;
  mImSplitter1->MinAfterArea = 20;
  mImSplitter1->DoubleClickAction = 0;
  mImSplitter1->HasBackColor = false;
  // Dragging the bar must not take the keyboard away from the program text.
  mImSplitter1->setFocusPolicy(Qt::NoFocus);
  // The bar resizes its controls by the drag step after it reports the move; the window's own
  // absolute layout runs after that, so it is the one that stands.
  connect(mImSplitter1, &imSplitter::SplitterMoved, this,
          [this](qint64 left, qint64 top) { imSplitter1_SplitterMoved(left, top); }, Qt::QueuedConnection);
  // 5
  mSyntaxAnalizeTimer = makeTimer(this, "SyntaxAnalizeTimer", 1000, true);
  // The timer is already running at this point, yet no timeout can be lost: it is delivered by the
  // event loop, and that cannot happen before this function returns.
  connect(mSyntaxAnalizeTimer, &QTimer::timeout, this, [this] { SyntaxAnalizeTimer_Action(); });
  // 6
  mVarArrayLV = place(new QLabel(Localize::kVariableAndArray(), c), "VarArrayLV", QRect(498, -124, 98, 20), L | T);
  QFont heading = pointFont(mVarArrayLV->font(), 11, true);
  heading.setUnderline(true);
  mVarArrayLV->setFont(heading);
  // 7-9: replace row
  mReplaceCharPM = place(new QComboBox(c), "ReplaceCharPM", QRect(472, 130, 38, 20), L | T);
  addRows(mReplaceCharPM, {QStringLiteral("A"), QStringLiteral("B")}, 0);
  mReplaceCharPM->setEnabled(false);
  mReplaceCharPM->setToolTip(Localize::kNumOrLabelHT());
  mReplaceTypePM = place(new QComboBox(c), "ReplaceTypePM", QRect(554, 130, 22, 20), L | T);
  // Stored as "R&&F": a combo row shows its text as it is, so the row holds one ampersand.
  addRows(mReplaceTypePM,
          {QStringLiteral("Rpl. (Replace)"), QStringLiteral("R&F (Replace & Find)"), QStringLiteral("R.All (Replace All)")}, 0);
  // The combo is only 22 wide, enough for its arrow but not its text. The button to its left,
  // which ends exactly where the combo begins at 554, shows the short name of the action instead.
  mReplaceTypePM->setEnabled(false);
  mReplaceTypePM->setToolTip(Localize::kNumOrLabelHT());
  connect(mReplaceTypePM, &QComboBox::currentIndexChanged, this, [this] { ReplaceTypePM_Change(); });
  // The caption fits row 0 of the combo, which is the one chosen at the start; the two have to be
  // kept in step.
  mReplaceCharPB = place(new QPushButton(QStringLiteral("Rpl."), c), "ReplaceCharPB", QRect(510, 130, 44, 20), L | T);
  mReplaceCharPB->setEnabled(false);
  connect(mReplaceCharPB, &QPushButton::clicked, this, [this] { ReplaceCharPB_Action(); });
  // 10
  mOnlineCB = place(new QCheckBox(Localize::kOnline(), c), "OnlineCB", QRect(214, 6, 63, 20), L | T);
  mOnlineCB->setToolTip(Localize::kOnline());
  // 11, 12: tile views
  mQPrgEF = place(new QPlainTextEdit(c), "QPrgEF", QRect(0, -403, 580, 45), L | T | R | B);
  // The two tile views start hidden and above the content. This one can be edited and does not
  // wrap.
  setupTextArea(mQPrgEF, QStringLiteral("Tovrik-for-Display"), 16, false);
  mQPrgEF->setTabChangesFocus(true);
  mQPrgEF->hide();
  mQHexEF = place(new QPlainTextEdit(c), "QHexEF", QRect(0, -460, 580, 45), L | T | R | B);
  setupTextArea(mQHexEF, QStringLiteral("Tovrik-for-Display"), 12, true);
  // The hex view only displays: it wraps its digits and takes no typing.
  mQHexEF->setReadOnly(true);
  mQHexEF->setPlainText(QStringLiteral("FF00000000000000"));
  mQHexEF->hide();
  // 13-15
  mStackPM = place(new QComboBox(c), "StackPM", QRect(167, 6, 45, 20), L | T);
  addRows(mStackPM, {QStringLiteral("0")}, 0);
  mStackPM->hide();
  mStackBB = place(new TxBBB(QStringLiteral("0"), c), "StackBB", QRect(253, 569, 28, 18), L | B);
  // setMenu does not take ownership, so the menu is given the button as its parent and is deleted
  // with it.
  mStackBB->setMenu(new QMenu(mStackBB));
  mStackBB->hide();
  mOVwBB = place(new TxBBB(QStringLiteral("RAZar"), c), "OVwBB", QRect(358, 4, 50, 24), L | T);
  mOVwBB->setFont(pointFont(mOVwBB->font(), 11, true));
  mOVwBB->setToolTip(QStringLiteral("Sent to Orvane Web"));
  mOVwBB->setMenu(new QMenu(mOVwBB));
  // A press opens the menu at once instead of triggering the button, so its work hangs on the
  // menu's items.
  mOVwBB->setPopupMode(QToolButton::InstantPopup);
  // 16: check results
  mErrLB = place(new QTreeWidget(c), "ErrLB", QRect(0, 450, 580, 85), L | R | B);
  // The columns must keep the order in which addResultRow fills them: kind, line, message. The row
  // colour is taken from the text in the first.
  setupList(mErrLB, {QStringLiteral("種別"), QStringLiteral("行"), QStringLiteral("内容")});
  mErrLB->setColumnWidth(0, 60);
  mErrLB->setColumnWidth(1, 60);
  mErrLB->setToolTip(QStringLiteral("Check results (click to jump)"));
  // Has to start hidden: CheckBB_Action and SetErrPanelVisible ask the widget itself whether the
  // panel is open, with no separate flag.
  mErrLB->hide();
  // 17-25: check and debug row
  auto bevel = [this, c](const char* name, const QRect& r, const char* caption, const char* tip) {
    // Captions and tips are read as UTF-8, so they may hold Japanese text, unlike the labels of
    // the renumber row, which are read as Latin-1.
    TxBBB* b = place(new TxBBB(QString::fromUtf8(caption), c), name, r, L | T);
    b->setToolTip(QString::fromUtf8(tip));
    return b;
  };
  mCheckBB = bevel("CheckBB", QRect(3, 175, 54, 20), "Check", "Check program syntax and jump targets");
  mDebugBB = bevel("DebugBB", QRect(61, 175, 54, 20), "Debug", "Start / Stop step debugger");
  mStepBB = bevel("StepBB", QRect(119, 175, 48, 20), "Step", "Execute one line");
  // Step and Cont make sense only during a session: StartDebug enables them and StopDebug disables
  // them again.
  mStepBB->setEnabled(false);
  mContBB = bevel("ContBB", QRect(171, 175, 48, 20), "Cont", "Continue to next breakpoint or end");
  mContBB->setEnabled(false);
  mBpBB = place(new QPushButton(QStringLiteral("BP Set/Clr"), c), "BpBB", QRect(223, 175, 76, 20), L | T);
  mBpBB->setToolTip(QStringLiteral("Toggle breakpoint on current line"));
  // The debug child has no time limit: a stop waits for the user as long as it likes.
  mDebugSH = new kw::ToolRunner(this);
  // Made once, here, so the debugger's methods can ask it whether it is running without a null
  // test. The check's runner, by contrast, is created at the first check.
  mDebugSH->setObjectName(QStringLiteral("DebugSH"));
  // Anchored on the left and right, so the line of text follows the window's width. The width
  // given here is the one for the design size.
  mCheckMsgST = place(new StatusLabel(c), "CheckMsgST", QRect(kStatusLeft, 176, statusWidth(kWidth), 18), L | R | T);
  connect(mCheckBB, &QAbstractButton::clicked, this, [this] { CheckBB_Action(); });
  connect(mDebugBB, &QAbstractButton::clicked, this, [this] { DebugBB_Action(); });
  connect(mStepBB, &QAbstractButton::clicked, this, [this] { StepBB_Action(); });
  connect(mContBB, &QAbstractButton::clicked, this, [this] { ContBB_Action(); });
  connect(mBpBB, &QAbstractButton::clicked, this, [this] { BpBB_Action(); });
  // Choosing a result row is what makes the editor jump; there is no separate button for it.
  connect(mErrLB, &QTreeWidget::itemSelectionChanged, this, [this] { ErrLB_Change(); });
  mAICheckBB = place(new TxBBB(QStringLiteral("AI解析"), c), "AICheckBB",
                     QRect(kWidth - kAICheckFromRight, 175, kAICheckWidth, 20), R | T);
  mAICheckBB->setToolTip(QStringLiteral("Check結果とコードをAIで解析・修正"));
  // A click here leaves the focus, and with it the selection in the program, where it was. Both
  // assistant buttons are placed by their distance from the right edge and anchored to it.
  mAICheckBB->setFocusPolicy(Qt::NoFocus);
  mAIBB = place(new TxBBB(QStringLiteral("AI"), c), "AIBB", QRect(kWidth - kAIFromRight, 175, kAIWidth, 20), R | T);
  mAIBB->setToolTip(QStringLiteral("AIアシスタントパネルを表示/非表示"));
  mAIBB->setFocusPolicy(Qt::NoFocus);
  // 26-30: the assistant panel
  mAiSelectPM = place(new QComboBox(c), "aiSelectPM", QRect(586, 8, 220, 20), R | T);
  // The panel's controls start at 586, to the right of the editor's 580, and reach 892: here 586 +
  // 220 = 806, then Clear from 812 to 892. They are all created hidden.
  mAiSelectPM->setToolTip(QStringLiteral("使用するAIプロファイルを選択"));
  mAiSelectPM->hide();
  mAiClearBtn = place(new QPushButton(QStringLiteral("Clear"), c), "aiClearBtn", QRect(812, 7, 80, 22), R | T);
  mAiClearBtn->setToolTip(QStringLiteral("チャット履歴をクリア"));
  mAiClearBtn->hide();
  // Makes the transcript and the prompt alike: 12 pixels instead of the 11 that place sets, no
  // horizontal bar, and hidden. They differ in place, anchors and whether they can be typed in.
  auto panelArea = [this, c](const char* name, const QRect& r, int edges, bool readOnly) {
    QPlainTextEdit* a = place(new QPlainTextEdit(c), name, r, edges);
    a->setFont(pointFont(a->font(), 12));
    a->setReadOnly(readOnly);
    a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    a->hide();
    return a;
  };
  // Anchored at top and bottom, so the transcript takes up a change in the window's height. The
  // controls below it are tied to the bottom only and keep their size.
  mAiChatEF = panelArea("aiChatEF", QRect(586, 36, 306, 360), T | R | B, true);
  mAiIncludeErrCB = place(new QCheckBox(QStringLiteral("現在のコードとCheck結果を含める"), c), "aiIncludeErrCB",
                          QRect(586, 404, 306, 20), R | B);
  // On at the start, so the program and the check results go along with a question unless the user
  // turns this off.
  mAiIncludeErrCB->setChecked(true);
  mAiIncludeErrCB->hide();
  mAiPromptEF = panelArea("aiPromptEF", QRect(586, 428, 306, 108), R | B, false);
}

void EditWin::_CreateControls2() {
  QWidget* c = mContent;
  mAiSendBtn = place(new QPushButton(QStringLiteral("Send (送信)"), c), "aiSendBtn", QRect(586, 544, 148, 26), R | B);
  mAiSendBtn->hide();
  mAiApplyBtn = place(new QPushButton(QStringLiteral("コード反映"), c), "aiApplyBtn", QRect(744, 544, 148, 26), R | B);
  mAiApplyBtn->setToolTip(QStringLiteral("AIの返答のコードブロックをエディタに反映"));
  // No answer has come yet, so there is no code to put into the editor.
  mAiApplyBtn->setEnabled(false);
  mAiApplyBtn->hide();
  mAiConn = new QNetworkAccessManager(this);
  mAiConn->setObjectName(QStringLiteral("aiConn"));
  // Redirects are reported, never followed; certificates are checked on every secure request.
  mAiConn->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  // Not made with makeTimer, because no interval is fixed here. Whoever starts it must give the
  // time; a plain start would fire at once, the default interval being 0.
  mAIDeadline = new QTimer(this);
  mAIDeadline->setSingleShot(true);
  connect(mAIDeadline, &QTimer::timeout, this, [this] {
    // The request may have ended just before the time ran out, and then there is nothing to abort.
    if (!mAIReply) return;
    // Ended by its time limit, not by a newer request: the transcript says so.
    mAIReply->setProperty("timedOut", true);
    // abort makes the reply emit finished, possibly before this call returns. The mark is
    // therefore set first, or the handler could not tell a timeout from a request that was
    // replaced.
    mAIReply->abort();
  });
  connect(mAICheckBB, &QAbstractButton::clicked, this, [this] { AICheckBB_Action(); });
  connect(mAIBB, &QAbstractButton::clicked, this, [this] { AIBB_Action(); });
  // This combo has no rows yet, unlike the others when they are connected. Adding the first row
  // makes it current and so calls the handler.
  connect(mAiSelectPM, &QComboBox::currentIndexChanged, this, [this] { aiSelectPM_Change(); });
  connect(mAiSendBtn, &QAbstractButton::clicked, this, [this] { aiSendBtn_Action(); });
  connect(mAiClearBtn, &QAbstractButton::clicked, this, [this] { aiClearBtn_Action(); });
  connect(mAiApplyBtn, &QAbstractButton::clicked, this, [this] { aiApplyBtn_Action(); });
  // Replaces the standard menu of the text control: a right click now emits the signal handled
  // below.
  mAiChatEF->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(mAiChatEF, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The caller owns the menu. exec waits until it is closed, and the pointer then deletes it, so
    // menus do not pile up as children.
    const std::unique_ptr<QMenu> menu(aiTranscriptMenu(at));
    // For a scrolling widget Qt gives this position relative to the viewport, so the viewport does
    // the mapping. Mapping from the widget itself would be off by the width of its frame.
    menu->exec(mAiChatEF->viewport()->mapToGlobal(at));
  });
}
