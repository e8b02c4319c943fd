// The character (PCG) editor window.
#include "pcg/PCGWin.h"

#include "charset/CharModule.h"
#include "controls/Anchors.h"
#include "pcg/PaintCanvas.h"
#include "pcg/PcgData.h"
#include "platform/AppGlobals.h"
#include "platform/ContextClick.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"
#include "platform/WinModule.h"
#include "prefs/PreferClass.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
// Edits eight small characters on grid canvases and shows their bits as text and as a small
// preview. mTarget names the current grid: ChangeTarget moves it, on focus, on a first click or
// from the timer, and the one-line field follows. Changes to cells, size or notation end in
// SetPixelData, which rebuilds both text fields and repaints the preview. Controls are built
// before hookEvents connects them, and the grids' Open handlers and the first show complete the
// setup. Whether the grids touch is read back from their geometry.
constexpr int Left = Anchors::Left, Top = Anchors::Top, Right = Anchors::Right, Bottom = Anchors::Bottom;
}

// ---- The grid member ----

PCGGridCanvas::PCGGridCanvas(int index, QWidget* parent) : GridLock(parent), mIndex(index) {
  setObjectName(QStringLiteral("GridCanvas(%1)").arg(index));
  // Tab reaches the grid; a click does not focus it by itself, since the focus makes a grid
  // current and the first click on another grid must only select it (the owner does that).
  setFocusPolicy(Qt::TabFocus);
}

// The base class handles the focus first; the signal then lets the window make this grid current,
// so Tab selects a grid as a click does.
void PCGGridCanvas::focusInEvent(QFocusEvent* event) {
  GridLock::focusInEvent(event);
  emit GotFocus();
}

void PCGGridCanvas::mousePressEvent(QMouseEvent* event) {
  // Set anew on each press, so the flag also covers the moves that follow: the base class sees
  // neither a context press nor its drag, and the next plain press ends that.
  mContextPress = kw::isContextualClick(*event);
  if (mContextPress) {
    event->accept();
    emit ContextClicked(event->globalPosition().toPoint());
    return;
  }
  GridLock::mousePressEvent(event);
}

void PCGGridCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (mContextPress) return;
  GridLock::mouseMoveEvent(event);
}

// ---- The window ----

namespace {

constexpr int kContentW = 590;
constexpr int kContentH = 550;

void smallFont(QWidget* w) {
  QFont f = w->font();
  f.setPixelSize(11);
  w->setFont(f);
}

// Two rows of four: grids 130 wide stand 140 apart, a gap of 10, and the rows leave 12 between
// them (192 - 50 - 130).
const int kGridLefts[8] = {20, 160, 300, 440, 20, 160, 300, 440};
const int kGridTops[8] = {50, 50, 50, 50, 192, 192, 192, 192};

}  // namespace

PCGWin* PCGWin::instance() {
  if (!sInstance) {
    sInstance = new PCGWin;
    // Set here and not in the constructor, so a window built directly does not get this attribute.
    sInstance->setAttribute(Qt::WA_DeleteOnClose);
  }
  return sInstance;
}

PCGWin::PCGWin(QWidget* parent) : QMainWindow(parent) {
  WinModule::KeepOnScreen(this);
  setWindowTitle(QStringLiteral("PCG: Program Charactor Graphic"));
  setMenuBar(kw::menu::makeMenuBar(this));
  mContent = new QWidget(this);
  mContent->setObjectName(QStringLiteral("content"));
  setCentralWidget(mContent);
  // The places of the layout are for this size: the anchors measure the edge distances in it.
  mContent->resize(kContentW, kContentH);
  mAnchors = new Anchors(mContent);
  buildControls();
  // Comes after the controls are built: it needs their pointers, and the setCurrentIndex calls in
  // buildControls then reach no handler yet.
  hookEvents();
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(300, 80 + bar);
  setMaximumSize(32000, 32000);
  resize(kContentW, kContentH + bar);
}

QSize PCGWin::contentSize() const { return mContent->size(); }

void PCGWin::resizeContent(QSize size) {
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  resize(size.width(), size.height() + bar);
}

void PCGWin::buildControls() {
  auto place = [this](QWidget* w, const char* name, QRect r, int edges) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    // Without Right or Bottom the geometry alone keeps a control in place; the anchors take over
    // those that move or stretch with the window.
    if (edges & (Right | Bottom)) mAnchors->anchor(w, edges);
  };
  auto makeGrid = [this](int i) {
    auto* g = new PCGGridCanvas(i, mContent);
    g->setGeometry(kGridLefts[i], kGridTops[i], 130, 130);
    g->AllowDragging = false;
    g->ColorOff = Qt::black;
    g->ColorOn = Qt::black;
    g->mActive = false;
    mGrids[std::size_t(i)] = g;
  };
  auto button = [this, &place](const char* name, const char16_t* caption, QRect r, int edges) {
    auto* b = new QPushButton(QString::fromUtf16(caption), mContent);
    b->setAutoDefault(false);
    place(b, name, r, edges);
    return b;
  };

  makeGrid(0);
  // A top of -87 and a height of 20 end at -67, above the visible content.
  mGridSizeButton = button("GridSizeButton", u"グリッドのサイズ", {0, -87, 132, 20}, Left | Top);
  mSaveButton = button("SaveButton", u"保存", {144, -87, 60, 20}, Left | Top);
  // Never seen: Tab must not land on them.
  mGridSizeButton->setFocusPolicy(Qt::NoFocus);
  mSaveButton->setFocusPolicy(Qt::NoFocus);
  mClearButton = button("ClearButton", u"すべてクリア", {460, 514, 110, 20}, Right | Bottom);
  for (int i = 1; i < 8; ++i) makeGrid(i);
  mContactPB = button("ContactPB", u"密着", {214, 11, 60, 20}, Left | Top);

  mPrevCV = new PaintCanvas(mContent);
  // 66 by 34 holds four by two characters of 8 x 8 at double size plus a border of one pixel: 4 *
  // 16 + 2 and 2 * 16 + 2.
  place(mPrevCV, "PrevCV", {20, 8, 66, 34}, Left | Top);

  mHexAllEF = new QPlainTextEdit(mContent);
  mHexAllEF->setReadOnly(true);
  mHexAllEF->setLineWrapMode(QPlainTextEdit::NoWrap);
  mHexAllEF->setTabChangesFocus(true);
  mHexAllEF->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mHexAllEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  smallFont(mHexAllEF);
  place(mHexAllEF, "HexAllEF", {20, 373, 550, 127}, Left | Top | Right | Bottom);

  mClearButton1 = button("ClearButton1", u"クリア", {510, 11, 60, 20}, Right | Top);

  mHexEF = new QLineEdit(mContent);
  mHexEF->setReadOnly(true);
  smallFont(mHexEF);
  place(mHexEF, "HexEF", {112, 339, 458, 22}, Left | Top | Right);

  mPCGPM = new QComboBox(mContent);
  QFont boardFont(QStringLiteral("Orvane-for-Display 1.2"));
  boardFont.setPixelSize(11);
  mPCGPM->setFont(boardFont);
  place(mPCGPM, "PCGPM", {139, 11, 60, 20}, Left | Top);

  mLabel1 = new QLabel(QStringLiteral("読込む"), mContent);
  mLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  smallFont(mLabel1);
  place(mLabel1, "Label1", {90, 11, 44, 20}, Left | Top);

  mTypePM = new QComboBox(mContent);
  // The row index is the notation number handed to GetBool2OvData, so the order of these entries
  // matters.
  mTypePM->addItems({QStringLiteral("BIN"), QStringLiteral("DEC"), QStringLiteral("HEX"), QStringLiteral("MIX")});
  mTypePM->setCurrentIndex(2);
  smallFont(mTypePM);
  place(mTypePM, "TypePM", {20, 339, 80, 20}, Left | Top);

  mTimer1 = new QTimer(this);
  mTimer1->setObjectName(QStringLiteral("Timer1"));
  mTimer1->setInterval(1000);
  // Repeats until the first show, when Event_Open makes it single-shot. Each tick puts focus and
  // target back on grid 0.
  mTimer1->setSingleShot(false);
  mTimer1->start();

  mPopupMenu2 = new QComboBox(mContent);
  mPopupMenu2->addItems({QStringLiteral("5 x 8"), QStringLiteral("8 x 8")});
  mPopupMenu2->setCurrentIndex(1);
  smallFont(mPopupMenu2);
  place(mPopupMenu2, "PopupMenu2", {84, 515, 104, 20}, Left | Bottom);

  mLabel2 = new QLabel(QStringLiteral("サイズ："), mContent);
  mLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  smallFont(mLabel2);
  place(mLabel2, "Label2", {20, 515, 52, 20}, Left | Bottom);

  // Tab follows the build order; controls that take no focus are passed over.
  const QList<QWidget*> order = {mGrids[0], mClearButton, mGrids[1], mGrids[2], mGrids[3], mGrids[4],
                                 mGrids[5], mGrids[6], mGrids[7], mContactPB, mHexAllEF, mClearButton1,
                                 mHexEF, mPCGPM, mTypePM, mPopupMenu2};
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void PCGWin::hookEvents() {
  for (PCGGridCanvas* g : mGrids) {
    // A callback instead of a signal, since the grid needs the answer: true means the click was
    // used up by selecting.
    g->CellClicked = [this, g](qint64 row, qint64 column) { return GridCanvas_CellClicked(g, row, column); };
    connect(g, &GridLock::Open, this, [this, g] { GridCanvas_Open(g); });
    connect(g, &PCGGridCanvas::GotFocus, this, [this, g] { GridCanvas_GotFocus(g); });
    connect(g, &PCGGridCanvas::ContextClicked, this, [this, g](QPoint p) { GridCanvas_ContextClick(g, p); });
    connect(g, &GridLock::CellChanged, this, [this, g] { GridCanvas_CellChanged(g); });
    connect(g, &GridLock::CopyPastEvent, this, [this, g] { GridCanvas_CopyPastEvent(g); });
  }
  connect(mClearButton, &QPushButton::clicked, this, &PCGWin::ClearButton_Action);
  connect(mContactPB, &QPushButton::clicked, this, &PCGWin::ContactPB_Action);
  mPrevCV->Paint = [this](QPainter& g) { PrevCV_Paint(g); };
  connect(mClearButton1, &QPushButton::clicked, this, &PCGWin::ClearButton1_Action);
  connect(mPCGPM, &QComboBox::currentIndexChanged, this, &PCGWin::PCGPM_Change);
  connect(mTypePM, &QComboBox::currentIndexChanged, this, &PCGWin::TypePM_Change);
  connect(mTimer1, &QTimer::timeout, this, &PCGWin::Timer1_Action);
  connect(mPopupMenu2, &QComboBox::currentIndexChanged, this, &PCGWin::PopupMenu2_Change);
}

PCGGridCanvas* PCGWin::GridCanvas(int index) const {
  return mGrids[std::size_t(std::clamp(index, 0, 7))];
}

void PCGWin::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (mOpened) return;
  mOpened = true;  // the grids have opened already: children are shown first
  PCGPM_Open();
  Event_Open();
}

void PCGWin::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  GridCanvas(int(mTarget))->Resize();
}

// ---- Behaviour ----

void PCGWin::ChangeTarget(qint64 n) {
  mTarget = std::clamp<qint64>(n, 0, 7);
  // Leaves one grid active. The all-characters field and the preview do not depend on the target,
  // so just the one-line field is renewed.
  for (int i = 0; i < 8; ++i) mGrids[std::size_t(i)]->mActive = (i == mTarget);
  HexEF()->setText(GridCanvas(int(mTarget))->GetBool2OvData(TypePM()->currentIndex()));
}

void PCGWin::SetPixelData() {
  const qint64 notation = TypePM()->currentIndex();
  QString all;
  for (int i = 0; i < 8; ++i) all += GridCanvas(i)->GetBool2OvData(notation) + AppModule::gLF;
  HexAllEF()->setPlainText(all);
  HexEF()->setText(GridCanvas(int(mTarget))->GetBool2OvData(notation));
  PrevCV()->update();
}

void PCGWin::ChangeSizeGridPos(int gap) {
  PcgData::GridRects rects;
  for (int i = 0; i < 8; ++i) rects[std::size_t(i)] = GridCanvas(i)->geometry();
  const PcgData::GridPlacement placed = PcgData::placeGrids(rects, gap);
  for (int i = 0; i < 8; ++i) GridCanvas(i)->move(placed.grids[std::size_t(i)].topLeft());
  // The difference between window and content width is added back so that the content gets
  // placed.windowWidth; the height stays.
  resize(placed.windowWidth + (width() - mContent->width()), height());
}

void PCGWin::GridCanvas_Open(PCGGridCanvas* grid) {
  grid->ColorOn = QColor(255, 255, 255);
  grid->ColorOff = QColor(30, 30, 30);
  grid->DefineGrid(8, 8);
  // Comes after DefineGrid, since ChangeTarget reads the bits of grid 0 for the one-line field.
  if (grid->mIndex == 0) ChangeTarget(0);
}

bool PCGWin::GridCanvas_CellClicked(PCGGridCanvas* grid, qint64, qint64) {
  // Tested before the focus moves: setFocus raises GotFocus, which would already make this grid
  // active.
  if (grid->mActive) return false;  // the current grid paints
  grid->setFocus(Qt::MouseFocusReason);
  // Needed besides setFocus, since a grid that already has the focus gets no new focus event.
  ChangeTarget(grid->mIndex);
  return true;  // the first click on another grid only selects it
}

void PCGWin::GridCanvas_ContextClick(PCGGridCanvas* grid, QPoint globalPos) {
  QMenu* edit = EditMenu();
  if (!edit) return;
  // The copy's items start their routing at the clicked grid, so Cut, Copy, Paste and Clear
  // act on that grid even though the click makes nothing current.
  std::unique_ptr<QMenu> menu(kw::menu::cloneMenu(edit, grid, this));
  menu->setObjectName(QStringLiteral("GridContextMenu"));
  // exec returns when the menu closes; the unique_ptr then deletes the copy.
  menu->exec(globalPos);
}

void PCGWin::GridCanvas_GotFocus(PCGGridCanvas* grid) { ChangeTarget(grid->mIndex); }

void PCGWin::GridCanvas_CellChanged(PCGGridCanvas*) { SetPixelData(); }

void PCGWin::GridCanvas_CopyPastEvent(PCGGridCanvas*) { SetPixelData(); }

void PCGWin::ClearButton_Action() {
  for (int i = 0; i < 8; ++i) GridCanvas(i)->Clear();
  SetPixelData();
}

void PCGWin::ClearButton1_Action() {
  GridCanvas(int(mTarget))->Clear();
  SetPixelData();
}

void PCGWin::ContactPB_Action() {
  PcgData::GridRects rects;
  for (int i = 0; i < 8; ++i) rects[std::size_t(i)] = GridCanvas(i)->geometry();
  // The state is read from the geometry, not from a flag. The caption names what the next press
  // does: 密着 (join) while apart, 分離 (separate) while touching.
  if (PcgData::gridsInContact(rects)) {
    ChangeSizeGridPos(10);
    ContactPB()->setText(QStringLiteral("密着"));
  } else {
    ChangeSizeGridPos(0);
    ContactPB()->setText(QStringLiteral("分離"));
  }
}

void PCGWin::PrevCV_Paint(QPainter& g) {
  g.fillRect(PrevCV()->rect(), Qt::black);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) {
      PCGGridCanvas* grid = GridCanvas(4 * i + j);
      const int e = int(grid->ColumnCount()), f = int(grid->RowCount());
      if (grid->mPrevPic.isNull()) continue;
      // The added 1 leaves the border free. For 8 x 8, grid 5 (i = 1, j = 1) lands at x 17, y 17
      // and covers 16 by 16.
      g.drawImage(QRect(2 * e * j + 1, 2 * f * i + 1, 2 * e, 2 * f), grid->mPrevPic, QRect(0, 0, e, f));
    }
}

void PCGWin::PCGPM_Open() {
  QComboBox* pm = PCGPM();
  if (PreferClass* pref = AppModule::gPref) {
    QFont f = pm->font();
    f.setFamily(pref->mOrvaneFont[0]);
    pm->setFont(f);
  }
  // The first item added to an empty combo box becomes current; unblocked, that would load
  // character 0 into the current grid.
  const QSignalBlocker quiet(pm);
  pm->clear();
  for (int c = 0; c < 256; ++c) pm->addItem(QString(QChar(char16_t(0x100 + c))));
  // With nothing selected, picking code 0 first also counts as a change.
  pm->setCurrentIndex(-1);
}

void PCGWin::PCGPM_Change(int row) {
  // Also stops the nested call that the reset to -1 at the end of this method causes.
  if (row < 0 || row > 255) return;
  const QImage& glyph = CharModule::gCPic[0][std::size_t(row)];
  if (!glyph.isNull()) {
    PCGGridCanvas* grid = GridCanvas(int(mTarget));
    grid->SetText2BoolData(PcgData::glyphBitText(glyph, int(grid->ColumnCount()), int(grid->RowCount())));
    SetPixelData();
  }
  // No selection: the same character can be chosen again.
  PCGPM()->setCurrentIndex(-1);
}

void PCGWin::TypePM_Change() { SetPixelData(); }

QString PCGWin::sizeChangeQuestion() {
  return QStringLiteral("サイズを変えると8文字すべてが消えます。続けますか？");
}

// Looks for a 1 in the grids' bit text and stops at the first hit; when there is none, the size
// changes without a question.
bool PCGWin::anyCellSet() const {
  for (int i = 0; i < 8; ++i)
    if (GridCanvas(i)->GetBool2TextData().contains(u'1')) return true;
  return false;
}

void PCGWin::PopupMenu2_Change(int row) {
  if (row < 0) return;
  if (anyCellSet()) {
    kw::MessageSpec spec;
    spec.title = windowTitle();
    spec.text = sizeChangeQuestion();
    spec.icon = kw::MsgIcon::Caution;
    spec.actionCaption = QStringLiteral("No");  // the default button keeps the characters
    spec.alternateCaption = QStringLiteral("Yes");
    if (kw::platform().ask(spec) != kw::MsgResult::Alternate) {
      // Blocked so that putting the old row back does not run this handler again and repeat the
      // question.
      const QSignalBlocker quiet(PopupMenu2());
      PopupMenu2()->setCurrentIndex(mSizeRow);
      return;
    }
  }
  // Stored after consent, so it names the size in force and is the row to fall back to.
  mSizeRow = row;
  PcgData::GridRects rects;
  for (int i = 0; i < 8; ++i) rects[std::size_t(i)] = GridCanvas(i)->geometry();
  // Read before the grids are redefined, so that joined grids are joined again (gap 0) and
  // separate ones get the gap of 10.
  const bool contact = PcgData::gridsInContact(rects);
  for (int i = 0; i < 8; ++i) {
    GridCanvas(i)->Clear();
    GridCanvas(i)->DefineGrid(8, row == 0 ? 5 : 8);
  }
  SetPixelData();
  ChangeSizeGridPos(contact ? 0 : 10);
}

void PCGWin::Timer1_Action() {
  // setFocus reaches ChangeTarget through GotFocus, but not while the window is inactive or the
  // grid already focused, so the target is set directly as well.
  GridCanvas(0)->setFocus(Qt::OtherFocusReason);
  ChangeTarget(0);
}

// The timer has run since construction; single-shot makes its next tick the last, so later work on
// other grids is not interrupted.
void PCGWin::Event_Open() { Timer1()->setSingleShot(true); }
