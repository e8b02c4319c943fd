// The command assistant's face: every control at its place with its rows and start values, the
// directory reaching all 215 controls, the open events and the wiring of each event to its
// handler slot. A recording window stands in for the handlers' work.
#include "graphicsboard/PanEditWin.h"
#include "platform/Pictures.h"
#include "support/FakePlatformServices.h"
#include "support/LayoutCheck.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using namespace paneditwin;

namespace {

// One recorded handler call. Tests compare whole lists of these, so the number and the order of
// the calls are checked together with their content.
struct Call {
  std::string handler;
  // The member's number within its set, or kSingle for a control that belongs to no set.
  qint64 index;
  // What the handler received besides the index: a segment, a palette colour, an image number or
  // an x and y pair. Empty for the plain events.
  std::vector<qint64> args;
  bool operator==(const Call& o) const {
    return handler == o.handler && index == o.index && args == o.args;
  }
};

// Lets GoogleTest print a mismatch readably, for example palcan_palclicked(3, 10) for colour 10 on
// member 3.
std::ostream& operator<<(std::ostream& os, const Call& c) {
  os << c.handler << "(" << c.index;
  for (qint64 a : c.args) os << ", " << a;
  return os << ")";
}

// The window with every handler slot recording what reached it.
class RecordingWin : public PanEditWin {
public:
  // Filled in the order the handlers run. Tests clear it after their preparation so that only the
  // step under test is left in it.
  std::vector<Call> calls;

// One macro for each shape of handler. #name turns the method's own name into the recorded text,
// so record and method cannot drift apart.
#define R_SINGLE(name) \
  void name() override { calls.push_back({#name, kSingle, {}}); }
// The handler of a single segmented control gets only the segment. It is stored as an argument,
// while the index stays kSingle.
#define R_SEG(name) \
  void name(qint64 s) override { calls.push_back({#name, kSingle, {s}}); }
#define R_MEMBER(name) \
  void name(qint64 i) override { calls.push_back({#name, i, {}}); }
#define R_ARG(name) \
  void name(qint64 i, qint64 v) override { calls.push_back({#name, i, {v}}); }
#define R_XY(name)                                \
  bool name(qint64 i, int x, int y) override {    \
    calls.push_back({#name, i, {x, y}});          \
    return false;                                 \
  }
  // The handler list expands into one override per slot, each built by the macro for its shape. A
  // slot added to the list is recorded without further work here, and override makes the compiler
  // refuse a name or signature that the window does not have.
  KW_PANEDIT_HANDLERS(R_SINGLE, R_SEG, R_MEMBER, R_ARG, R_XY)
#undef R_SINGLE
#undef R_SEG
#undef R_MEMBER
#undef R_ARG
#undef R_XY
};

// Gives each test a fresh recording window that is not shown yet. Tests that need real positions,
// focus or mouse and key input call showWindow() first.
class AssistantLayout : public ::testing::Test {
protected:
  void SetUp() override {
    win = std::make_unique<RecordingWin>();
    // The open-delay timer runs from creation; it is held here so that its firing lands in no
    // other test's record. The test of the open events starts it again.
    timerWasRunning = win->OpenDelayTimer()->isActive();
    win->OpenDelayTimer()->stop();
  }
  void TearDown() override { win.reset(); }

  // A failed ASSERT leaves only this helper, not the calling test, so the test's own checks still
  // run after a window that did not appear.
  void showWindow() {
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  }

  // Gives null for the timer, which is in the control table but is no widget. Loops over the whole
  // table have to allow for that.
  QWidget* widget(const ControlSpec& c) const {
    return qobject_cast<QWidget*>(win->lookup(QString::fromLatin1(c.name), c.index));
  }
  // A control's rectangle in content-area coordinates.
  QRect placeOf(QWidget* w) const {
    // Controls on a page have the page as their parent, so their own geometry would be relative to
    // it. Mapping to the content area gives the coordinates the table uses.
    return QRect(w->mapTo(win->content(), QPoint(0, 0)), w->size());
  }
  // Shows the page a control stands on and forgets what that recorded.
  void showPageOf(const ControlSpec& c) {
    // Controls with kNoPage stand on the window itself and need no page change. For the others the
    // events are processed before the record is cleared, so that a call arriving late from the
    // page change is dropped as well.
    if (c.page != kNoPage) win->CmdPP()->setCurrentIndex(c.page);
    QApplication::processEvents();
    win->calls.clear();
  }

  std::unique_ptr<RecordingWin> win;
  bool timerWasRunning = false;
};

// ---- Frame and start

TEST_F(AssistantLayout, FrameAndStartState) {
  EXPECT_EQ(win->windowTitle(), QStringLiteral("RevIdoz Command Assistant"));
  EXPECT_EQ(win->contentSize(), QSize(440, 565));
  EXPECT_EQ(win->PanCan()->geometry(), QRect(20, 15, 400, 225));
  EXPECT_EQ(win->PanCan()->screen().mBackType, 0);
  EXPECT_FALSE(win->PanCan()->screen().mHide);
  EXPECT_FALSE(win->PanCan()->screen().mNowSpritting);
  EXPECT_EQ(win->PanCan()->focusPolicy(), Qt::NoFocus);
  // The command list starts without a selected row although the panel already shows page 0, so the
  // two do not start in step.
  EXPECT_EQ(win->CommandPM()->currentIndex(), -1);
  EXPECT_EQ(win->CmdPP()->currentIndex(), 0);
  EXPECT_EQ(win->CmdPP()->count(), 22);
  EXPECT_TRUE(win->ExeBtn()->isEnabled());
  EXPECT_TRUE(win->CmdEF(0)->text().isEmpty());
  EXPECT_TRUE(win->CmdEF(1)->text().isEmpty());
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(win->xyEF(i)->text().isEmpty()) << i;
  // A value-initialised array holds six zeros, so this checks the whole state in one comparison.
  EXPECT_EQ(win->mFlip, (std::array<qint64, 6>{}));
  EXPECT_EQ(win->mRotete, (std::array<qint64, 6>{}));
  EXPECT_EQ(win->mVideo + win->mPlayNow + win->mMusicPlay, 0);
}

TEST_F(AssistantLayout, ResizingMovesNothing) {
  showWindow();
  // Holds each place under the control's key, so the two sizes below are both compared with the
  // places before any resizing.
  std::map<QString, QRect> before;
  for (const ControlSpec& c : controls())
    if (QWidget* w = widget(c)) before[c.key()] = placeOf(w);
  // The first size is far smaller than the 440 x 565 page and forces scrolling; the second is
  // larger in both directions and must not stretch or centre anything.
  for (QSize size : {QSize(64, 64), QSize(700, 650)}) {
    win->resizeContent(size);
    QApplication::processEvents();
    EXPECT_EQ(win->contentSize(), size);
    for (const ControlSpec& c : controls())
      if (QWidget* w = widget(c)) { EXPECT_EQ(placeOf(w), before[c.key()]) << c.key().toStdString(); }
    // The page keeps its size; a window smaller than it scrolls it, and every control can be
    // scrolled into sight.
    EXPECT_EQ(win->content()->size(), QSize(440, 565));
    auto* scroll = qobject_cast<QScrollArea*>(win->centralWidget());
    ASSERT_NE(scroll, nullptr);
    // The height alone decides for these sizes: 64 is below 565 and 650 is not.
    const bool smaller = size.height() < 565;
    EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), smaller);
    if (smaller) {
      // In sight, as much of it as the window can show.
      scroll->ensureWidgetVisible(win->ExeBtn(), 0, 0);
      // At 64 x 64 the viewport is smaller than the button, so the test asks for an overlap and
      // not for the whole button.
      EXPECT_TRUE(scroll->viewport()->rect().intersects(
          QRect(win->ExeBtn()->mapTo(scroll->viewport(), QPoint(0, 0)), win->ExeBtn()->size())));
    }
  }
  EXPECT_EQ(win->minimumSize().width(), 64);
}

// On a screen lower than the page (1000 x 700 at 125 %: 800 x 560 free) the window opens no
// larger than the screen and scrolls the page up and down only.
TEST_F(AssistantLayout, OnASmallScreenTheWindowFitsAndScrollsDown) {
  kwtest::FakePlatformServices services;
  // The window was built in SetUp, before this screen existed. The screen has to be in place
  // before the window is shown, as the opening size depends on it.
  services.screenList = {QRect(0, 0, 800, 560)};
  showWindow();
  kwtest::spin(30);
  kwtest::expectScrollingDownOnly(win.get(), QStringLiteral("the assistant on a small screen"));
}

TEST_F(AssistantLayout, OpenEventsComeOnceInCreationOrderThenTheDelayTimer) {
  // Filling rows, values and texts during creation must not look like user input. The short wait
  // that follows also catches a call that was only queued.
  EXPECT_EQ(win->handlerRuns(), 0) << "initial rows, values and texts raised a handler";
  QTest::qWait(50);
  EXPECT_TRUE(win->calls.empty());

  win->RaiseOpenEvents();
  std::vector<Call> expected;
  // The list follows the order of creation and not the index. StampPM(1) was made before
  // StampPM(0), and StampPM(2) comes after the last two coordinate fields.
  for (int i = 0; i <= 12; ++i) expected.push_back({"xyEF_Open", i, {}});
  expected.push_back({"StampPM_Open", 1, {}});
  expected.push_back({"StampPM_Open", 0, {}});
  expected.push_back({"xyEF_Open", 13, {}});
  expected.push_back({"xyEF_Open", 14, {}});
  expected.push_back({"StampPM_Open", 2, {}});
  EXPECT_EQ(win->calls, expected);

  // The open events were raised by hand before the first show. Neither that show nor a second
  // request may raise them again.
  win->calls.clear();
  showWindow();  // the first show finds the opening done
  win->RaiseOpenEvents();
  EXPECT_TRUE(win->calls.empty());

  EXPECT_TRUE(timerWasRunning);
  win->OpenDelayTimer()->start();
  const Call fired{"OpenDelayTimer_Action", kSingle, {}};
  // The timer's interval is 500 ms, so the limit of 2000 ms leaves room for a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !win->calls.empty(); }, 2000));
  // Longer than one more interval, so a timer that repeated would add a second call and fail the
  // comparison.
  QTest::qWait(700);
  EXPECT_EQ(win->calls, std::vector<Call>{fired});
}

TEST_F(AssistantLayout, TheSharedWindowIsMadeOnceWhileOpen) {
  PanEditWin* first = PanEditWin::instance();
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(PanEditWin::instance(), first);
  first->close();
  // The window disappears only once the event loop has run, so the check is retried. It asks
  // existing(), because instance() would make a new window.
  QTRY_VERIFY(PanEditWin::existing() == nullptr);
}

// ---- Directory

TEST_F(AssistantLayout, DirectoryReachesEveryControlByNameAndIndex) {
  // The expected order of the 70 directory entries. The spellings are the names used by lookup(),
  // so they have to stay as they are, including FliipLv.
  const char* order[] = {
      "CommandPM", "PanCan", "CmdPP", "xyLv", "xySld", "xyUD", "xyEF", "cLv", "ColorPM",
      "FliipLv", "RotateLv", "FlipSC", "RotateSC", "ImageNumPM", "SegmentedControl3", "Label6",
      "SpriteNumPM", "StampPM", "SpriteNumLV", "OctaveLv", "OctavePM", "ToneLV", "TonePM",
      "PitchLV", "PitchPM", "MuteBtn", "SoundNumLv", "SoundNumPM", "Label9", "Label10",
      "TempoPM", "PlaySC", "MMLEF", "Label11", "PlayPlaySC", "MMLNumLv", "MMLNumPM", "BpsCB",
      "Label12", "OutPortCB", "KinLv", "DataCEF", "DataBEF", "StampLv", "Label14", "Label15",
      "imgcan", "Label16", "palcan", "sprcan", "ExeBtn1", "ExeBtn2", "sprprev", "StampPB",
      "EditBWSprPB", "EditColSprPB", "CmdEF", "Label1", "Label2", "Label3", "OpenDelayTimer",
      "CopyBtn", "ExeBtn", "ResetBB", "ClearBB", "ImageBB", "PopupMenu1", "PopupMenu2",
      "SpriteStartBB", "PopupMenu3"};
  ASSERT_EQ(directory().size(), std::size(order));
  int singles = 0, setCount = 0, members = 0;
  for (std::size_t i = 0; i < directory().size(); ++i) {
    const DirectoryEntry& e = directory()[i];
    EXPECT_STREQ(e.name, order[i]);
    // Zero members marks a control that stands alone and is looked up without an index; a set is
    // looked up once for each index from 0 upward.
    if (e.members == 0) {
      ++singles;
      EXPECT_NO_THROW(win->lookup(QString::fromLatin1(e.name)));
    } else {
      ++setCount;
      members += e.members;
      for (int m = 0; m < e.members; ++m) EXPECT_NO_THROW(win->lookup(e.name, m));
    }
  }
  EXPECT_EQ(singles, 36);
  EXPECT_EQ(setCount, 34);
  // 36 single controls and 179 members of sets make the 215 that the window registers.
  EXPECT_EQ(members, 179);
  EXPECT_EQ(win->registeredCount(), 215);
  EXPECT_EQ(int(win->createdControls().size()), 215);

  // Each accessor returns its control as its class; a member knows its set and index.
  int reached = 0;
// Expanded for each directory entry that is no set. That it compiles already proves that the
// accessor exists; the run then checks that it returns the object of that name.
#define CHECK_SINGLE(name, kind)                                                     \
  EXPECT_EQ(win->name()->objectName(), QStringLiteral(#name));                      \
  ++reached;
// The pointer is declared with the set's own class, so an accessor returning another type does not
// compile. The run checks that the member knows its index, its set and its full name, such as
// xySld(7).
#define CHECK_SET(name, kind, n)                                                     \
  for (int m = 0; m < n; ++m) {                                                      \
    PanEditSets::name* member = win->name(m);                                        \
    EXPECT_EQ(member->index(), m);                                                   \
    EXPECT_STREQ(member->setName(), #name);                                          \
    EXPECT_EQ(member->objectName(), QStringLiteral(#name "(%1)").arg(m));            \
    ++reached;                                                                       \
  }
  // Runs both macros over the directory list, the same way the handler list is used above. The
  // counter then has to agree with the 215 found through the entries.
  KW_PANEDIT_DIRECTORY(CHECK_SINGLE, CHECK_SET)
#undef CHECK_SINGLE
#undef CHECK_SET
  EXPECT_EQ(reached, 215);

  // The cast to the concrete class gives null if a control was made as its base class, which
  // comparing names would not show.
  EXPECT_NE(dynamic_cast<PanComboBox*>(win->BpsCB()), nullptr);
  EXPECT_NE(dynamic_cast<RevIdozCan*>(win->PanCan()), nullptr);
  EXPECT_NE(dynamic_cast<TxBBB*>(win->ClearBB()), nullptr);
  EXPECT_EQ(win->xySld(7)->objectName(), QStringLiteral("xySld(7)"));
}

TEST_F(AssistantLayout, UnknownIndexNameOrClassThrows) {
  // The first index past the end: xyEF has 15 members, 0 to 14. The lines after it do the same for
  // smaller sets and for a negative index.
  EXPECT_THROW(win->xyEF(15), PanEditLookupError);
  EXPECT_THROW(win->ColorPM(6), PanEditLookupError);
  EXPECT_THROW(win->palcan(7), PanEditLookupError);
  EXPECT_THROW(win->ToneLV(7), PanEditLookupError);
  EXPECT_THROW(win->xyEF(-1), PanEditLookupError);
  EXPECT_THROW(win->lookup(QStringLiteral("NoSuchControl")), PanEditLookupError);
  EXPECT_THROW(win->lookup(QStringLiteral("xyEF")), PanEditLookupError);  // a set needs an index
  EXPECT_THROW(win->control<PanPopupMenu>(QStringLiteral("BpsCB")), PanEditLookupError);
  // CmdEF(0) exists, but it belongs to another set, so asking for it with the class of xyEF must
  // fail and not hand out a wrongly typed pointer.
  EXPECT_THROW(win->control<PanEditSets::xyEF>(QStringLiteral("CmdEF"), 0), PanEditLookupError);
  // A base class of the real control is accepted, so callers may ask for the plain Qt type.
  EXPECT_NO_THROW(win->control<QComboBox>(QStringLiteral("BpsCB")));
}

TEST_F(AssistantLayout, PagesHoldTheirControls) {
  showWindow();
  // Controls per page, and the window's own.
  const int perPage[kPageCount] = {3, 19, 15, 14, 14, 16, 4, 2, 4, 8, 11,
                                   5, 5,  10, 28, 9,  10, 4, 4, 0, 9, 2};
  std::array<int, kPageCount> counted{};
  int onWindow = 0;
  // The area of the page panel in content coordinates. It starts at 363 and is 202 high, so it
  // ends at 565, the lower edge of the page.
  const QRect panel(0, 363, 440, 202);
  for (const ControlSpec& c : controls()) {
    QWidget* w = widget(c);
    if (c.page == kNoPage) {
      ++onWindow;
      // The timer counts among the window's 19 but has no parent widget to compare, hence the null
      // check.
      if (w) { EXPECT_EQ(w->parentWidget(), win->content()) << c.key().toStdString(); }
      continue;
    }
    ++counted[c.page];
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), win->page(c.page)) << c.key().toStdString();
    EXPECT_TRUE(panel.contains(placeOf(w))) << c.key().toStdString();
  }
  for (int p = 0; p < kPageCount; ++p) EXPECT_EQ(counted[p], perPage[p]) << "page " << p;
  EXPECT_EQ(onWindow, 19);
  EXPECT_TRUE(win->page(19)->children().isEmpty());

  // Table 1's rows and builders, spot-checked from the text.
  ASSERT_EQ(pages().size(), 22u);
  EXPECT_STREQ(pages()[12].row, "SPRITE ROTATE sn ra ((17, #11)");
  EXPECT_STREQ(pages()[0].builder, "PCClear");
  EXPECT_STREQ(pages()[21].builder, "PCBps");
}

TEST_F(AssistantLayout, StepsSixAndSevenAndTheTemplates) {
  std::vector<QString> made;
  for (const ControlSpec& c : controls())
    if (c.step >= 6) made.push_back(c.key());
  const std::vector<QString> expected = {
      "palcan(3)",   "palcan(4)",       "palcan(5)",       "imgcan(1)",      "palcan(6)",
      "sprcan(2)",   "sprcan(3)",       "sprcan(1)",       "sprcan(0)",      "ExeBtn1",
      "ExeBtn2",     "sprprev(1)",      "sprprev(2)",      "sprprev(0)",     "StampPB(0)",
      "StampPB(1)",  "EditBWSprPB",     "EditColSprPB(0)", "EditColSprPB(1)", "CmdEF(0)",
      "CmdEF(1)",    "Label1",          "Label2",          "Label3",         "OpenDelayTimer",
      "CopyBtn(0)",  "CopyBtn(1)",      "ExeBtn",          "ResetBB",        "ClearBB",
      "ImageBB",     "PopupMenu1",      "PopupMenu2",      "SpriteStartBB",  "PopupMenu3"};
  EXPECT_EQ(made, expected);
  int step7 = 0;
  for (const ControlSpec& c : controls()) step7 += c.step == 7;
  EXPECT_EQ(step7, 5);

  // The window made them in the same order.
  ASSERT_EQ(win->createdControls().size(), controls().size());
  // Compares object pointers, so the window's record must hold the very objects that lookup()
  // returns, in the order of the table.
  for (std::size_t i = 0; i < controls().size(); ++i)
    EXPECT_EQ(win->createdControls()[i], win->lookup(controls()[i].name, controls()[i].index));

  // The template of a set is the member made first.
  const std::map<std::string, int> unusual = {{"ColorPM", 1}, {"StampPM", 1}, {"sprprev", 1},
                                              {"sprcan", 2}};
  ASSERT_EQ(sets().size(), 34u);
  for (const SetSpec& s : sets()) {
    // Stays -1 until the first match, so later members of the set do not replace the one made
    // earliest.
    int first = -1;
    for (const ControlSpec& c : controls())
      if (first < 0 && !c.single() && qstrcmp(c.name, s.name) == 0) first = c.index;
    const auto it = unusual.find(s.name);
    EXPECT_EQ(s.templateMember, it == unusual.end() ? 0 : it->second) << s.name;
    EXPECT_EQ(first, s.templateMember) << s.name;
    // The names are C strings, so they are compared by content and not by address.
    const auto entry = std::find_if(directory().begin(), directory().end(),
                                    [&](const DirectoryEntry& e) { return qstrcmp(e.name, s.name) == 0; });
    ASSERT_NE(entry, directory().end());
    EXPECT_EQ(entry->members, s.members) << s.name;
    EXPECT_EQ(entry->kind, s.kind) << s.name;
  }
}

TEST_F(AssistantLayout, HandlersAreNamedAfterTheirControlAndEvent) {
  std::set<std::string> handlers;
  for (const Wiring& w : wiring()) {
    // Joins control and event, as in xyEF and Open giving xyEF_Open. Renaming a control or a
    // handler alone breaks this.
    EXPECT_EQ(std::string(handlerName(w.handler)), std::string(w.name) + "_" + eventName(w.event));
    // A wired name is either a single control or a set, and a set is recognised by its member 0.
    EXPECT_TRUE(findControl(w.name, kSingle) || findControl(w.name, 0)) << w.name;
    handlers.insert(handlerName(w.handler));
  }
  // The set drops repeated names, so matching the count means that each handler has at least one
  // wire leading to it.
  EXPECT_EQ(int(handlers.size()), kHandlerCount);
}

TEST_F(AssistantLayout, AFailingCreationStepStopsAndLeavesNothingHalfMade) {
  // Counted through all levels, pages included, so a control left behind by the failed step is
  // noticed wherever it was put.
  const int children = int(win->content()->findChildren<QObject*>().size());
  // Every name of these steps is taken already, so the first control of the step fails.
  EXPECT_THROW(win->_CreateControls7(), PanEditLookupError);
  EXPECT_THROW(win->CreateControls(), PanEditLookupError);
  // After both failures the number of children, the registry and an existing caption are as
  // before. The failing control has to be removed again and must not replace the registered one.
  EXPECT_EQ(int(win->content()->findChildren<QObject*>().size()), children);
  EXPECT_EQ(win->registeredCount(), 215);
  EXPECT_EQ(win->ImageBB()->text(), QStringLiteral("Image 0"));
  EXPECT_EQ(win->handlerRuns(), 0);
}

// ---- Places, captions, rows and start values

TEST_F(AssistantLayout, EveryControlStandsAtItsPlaceWithItsStartState) {
  showWindow();
  for (const ControlSpec& c : controls()) {
    SCOPED_TRACE(c.key().toStdString());
    QObject* o = win->lookup(c.name, c.index);
    // The timer has no place, font or text, so it is checked for its 500 ms single shot and skips
    // the rest.
    if (c.kind == Kind::Timer) {
      auto* t = qobject_cast<QTimer*>(o);
      ASSERT_NE(t, nullptr);
      EXPECT_TRUE(t->isSingleShot());
      EXPECT_EQ(t->interval(), 500);
      continue;
    }
    QWidget* w = qobject_cast<QWidget*>(o);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isEnabled());
    QRect expected(c.left, c.top, c.width, c.height);
    // The width of a segmented control follows from its segments and replaces the width from the
    // table: RotateSC has four segments and is 160 wide, FlipSC two and 80.
    if (auto* s = qobject_cast<PanSegmented*>(w)) {
      int sum = 0;
      for (int i = 0; i < s->count(); ++i) sum += s->segmentWidth(i);
      expected.setWidth(sum);
      EXPECT_EQ(s->segmentWidth(0), c.segment);
      EXPECT_EQ(s->selected(), 0);
    }
    EXPECT_EQ(placeOf(w), expected);

    const QString text = QString::fromUtf8(c.text);
    // Leaves out the kinds that show no text of their own. The others must use 11 pixel type
    // unless their entry carries the DefaultFont flag.
    const bool textKind = c.kind != Kind::Slider && c.kind != Kind::UpDownArrows &&
                          c.kind != Kind::Canvas && c.kind != Kind::PcPalCan &&
                          c.kind != Kind::PcImgCan && c.kind != Kind::PagePanel &&
                          c.kind != Kind::RevIdozCan;
    if (textKind && !(c.flags & DefaultFont)) { EXPECT_EQ(w->font().pixelSize(), 11); }
    if (auto* l = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(l->text(), text);
      // Labels stand right-aligned in front of their field; these two are the only ones aligned to
      // the left.
      const bool left = c.key() == "Label16" || c.key() == "KinLv";
      EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, left ? Qt::AlignLeft : Qt::AlignRight);
      EXPECT_FALSE(l->autoFillBackground());
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) { EXPECT_EQ(b->text(), text); }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      EXPECT_FALSE(b->autoDefault());
      EXPECT_FALSE(b->isDefault());
    }
    if (auto* b = qobject_cast<QCheckBox*>(w)) { EXPECT_FALSE(b->isChecked()); }
    if (auto* f = qobject_cast<QLineEdit*>(w)) {
      EXPECT_TRUE(f->text().isEmpty());
      // QLineEdit stops at 32767 characters by default, so this shows that the window lifted the
      // limit.
      EXPECT_EQ(f->maxLength(), INT_MAX);
    }
    if (auto* p = qobject_cast<PanPopupMenu*>(w)) {
      const QStringList& rows = rowsOf(c.rows);
      ASSERT_EQ(p->count(), rows.size());
      for (int r = 0; r < rows.size(); ++r) {
        // rowText() keeps the row as it stands in the list and itemText() is what the user sees.
        // "3: Grand && Sky" is shown with one ampersand, and a trailing tab is dropped.
        EXPECT_EQ(p->rowText(r), rows[r]);
        EXPECT_EQ(p->itemText(r), shownRow(rows[r]));
      }
      EXPECT_EQ(p->currentIndex(), c.selected);
      EXPECT_FALSE(p->isEditable());
    }
    if (auto* a = qobject_cast<PanTextArea*>(w)) {
      EXPECT_EQ(a->toPlainText(), text);
      EXPECT_EQ(a->limit(), c.limit);
      EXPECT_EQ(a->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    if (c.flags & NoFocus) { EXPECT_EQ(w->focusPolicy(), Qt::NoFocus); }
    if (qobject_cast<PanCanvas*>(w)) {
      EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
      EXPECT_FALSE(w->autoFillBackground());
    }
  }
}

TEST_F(AssistantLayout, EveryCaptionShowsWhole) {
  showWindow();
  for (const ControlSpec& c : controls()) {
    QWidget* w = widget(c);
    const QString caption = QString::fromUtf8(c.text);
    // The timer has no widget, and the text areas hold data and not a caption, so neither is
    // measured.
    if (!w || caption.isEmpty() || qobject_cast<PanTextArea*>(w)) continue;
    SCOPED_TRACE(c.key().toStdString());
    const int advance = QFontMetrics(w->font()).horizontalAdvance(caption);
    if (qobject_cast<QLabel*>(w)) {
      EXPECT_LE(advance, w->width());
    } else if (qobject_cast<QCheckBox*>(w)) {
      // The size hint includes the check mark's box and the gap beside it, which the text width
      // alone would leave out.
      EXPECT_LE(w->sizeHint().width(), w->width());
    } else {
      // Other captioned controls draw a frame around the text, so 8 pixels are kept free for it.
      EXPECT_LE(advance + 8, w->width());
    }
  }
  // Segment titles are measured one by one against their own segment, because a title too long for
  // its part could still fit the control as a whole.
  for (PanSegmented* s : std::initializer_list<PanSegmented*>{win->FlipSC(0), win->RotateSC(1), win->SegmentedControl3(), win->PlaySC(),
                          win->PlayPlaySC()})
    for (int i = 0; i < s->count(); ++i)
      EXPECT_LE(QFontMetrics(s->font()).horizontalAdvance(s->title(i)) + 8, s->segmentWidth(i));
}

TEST_F(AssistantLayout, SpotChecksFromTheText) {
  showWindow();
  EXPECT_EQ(placeOf(win->xyLv(9)), QRect(11, 370, 30, 20));
  EXPECT_EQ(win->xyLv(9)->text(), QStringLiteral("px:"));
  EXPECT_EQ(win->ColorPM(2)->width(), 123);
  EXPECT_EQ(placeOf(win->OutPortCB(4)), QRect(55, 423, 63, 20));
  EXPECT_EQ(win->OutPortCB(4)->text(), QStringLiteral("OUT 5"));
  EXPECT_EQ(placeOf(win->imgcan(1)), QRect(30, 399, 380, 121));
  // Equal cache keys mean that both pickers share the picture held by the platform code and did
  // not load or scale copies of their own.
  EXPECT_EQ(win->imgcan(1)->backdrop().cacheKey(), kw::_x_pcimage().cacheKey());
  EXPECT_EQ(win->imgcan(0)->backdrop().cacheKey(), kw::_x_pcimage().cacheKey());
  EXPECT_EQ(win->PopupMenu3()->geometry(), QRect(196, 245, 22, 22));
  EXPECT_EQ(win->ClearBB()->text(), QStringLiteral("Clear 0"));
  EXPECT_EQ(win->SpriteStartBB()->text(), QStringLiteral("SpriteStart 0"));
  EXPECT_EQ(win->ImageBB()->text(), QStringLiteral("Image 0"));
  EXPECT_EQ(win->ResetBB()->geometry(), QRect(34, 247, 60, 22));
  EXPECT_EQ(win->CommandPM()->geometry(), QRect(72, 338, 280, 20));
  EXPECT_EQ(win->CmdEF(1)->geometry(), QRect(54, 308, 300, 22));
  EXPECT_EQ(win->Label3()->text(), QStringLiteral("Command: "));
  EXPECT_EQ(placeOf(win->DataBEF()), QRect(52, 496, 128, 22));
  EXPECT_EQ(placeOf(win->MMLEF()), QRect(65, 429, 355, 58));
  EXPECT_TRUE(win->MMLEF()->tabChangesFocus());
  EXPECT_EQ(win->DataCEF(1)->mask(), QStringLiteral("0123456789ABCDEF"));
  EXPECT_TRUE(win->DataCEF(0)->mask().isEmpty());
  // The one check that a control with the default font really has another size; the table loop
  // merely skips these.
  EXPECT_NE(win->StampPM(0)->font().pixelSize(), 11);
  EXPECT_EQ(win->palcan(3)->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(win->Label6()->text(), QStringLiteral("Background Image or Color: "));
  EXPECT_EQ(win->KinLv()->text(), QStringLiteral("OUT PORT ON/OFF:"));
  EXPECT_EQ(win->SpriteNumLV(4)->text(), QStringLiteral("User #: "));
  EXPECT_EQ(win->ToneLV(6)->text(), QStringLiteral("MML: "));
  EXPECT_EQ(win->OctaveLv(3)->text(), QStringLiteral("3. Octave: "));
  EXPECT_EQ(placeOf(win->MuteBtn(3)), QRect(365, 465, 53, 20));
}

TEST_F(AssistantLayout, CoordinateRowsFollowTheirTable) {
  showWindow();
  struct Row {
    const char* caption;
    int page, minimum, maximum, value;
    QRect label, slider, arrows, field;
  };
  // The offsets differ by a pixel or two between pages, and one field is 60 wide where the others
  // are 59. The rectangles are therefore written out, and a formula for the rows would not match
  // them.
  const Row rows[] = {
      {"x1:", 1, 0, 80, 20, {0, 370, 45, 20}, {54, 370, 280, 23}, {410, 370, 13, 23}, {346, 370, 59, 22}},
      {"y1:", 1, 0, 45, 5, {0, 402, 45, 20}, {54, 402, 280, 23}, {410, 402, 13, 23}, {346, 402, 59, 22}},
      {"x2:", 1, 0, 80, 60, {0, 434, 45, 20}, {54, 434, 280, 23}, {410, 434, 13, 23}, {346, 434, 59, 22}},
      {"y2:", 1, 0, 45, 40, {0, 466, 45, 20}, {54, 466, 280, 23}, {410, 466, 13, 23}, {346, 466, 59, 22}},
      {"xc:", 2, 0, 80, 40, {0, 370, 45, 20}, {56, 370, 280, 23}, {412, 370, 13, 23}, {348, 370, 59, 22}},
      {"yc:", 2, 0, 80, 22, {0, 402, 45, 20}, {55, 402, 280, 23}, {411, 402, 13, 23}, {347, 402, 59, 22}},
      {"ra:", 2, 1, 240, 20, {0, 436, 45, 20}, {55, 436, 280, 23}, {411, 436, 13, 23}, {347, 436, 59, 22}},
      {"px:", 3, 0, 80, 40, {0, 370, 45, 20}, {54, 370, 280, 23}, {410, 370, 13, 23}, {346, 370, 59, 22}},
      {"py:", 3, 0, 45, 22, {0, 402, 45, 20}, {54, 402, 280, 23}, {410, 402, 13, 23}, {346, 402, 59, 22}},
      {"px:", 4, 0, 80, 40, {11, 370, 30, 20}, {53, 370, 280, 23}, {409, 370, 13, 23}, {345, 370, 59, 22}},
      {"py:", 4, 0, 45, 22, {10, 402, 30, 20}, {52, 402, 280, 23}, {408, 402, 13, 23}, {344, 402, 59, 22}},
      {"px:", 5, 0, 80, 40, {9, 370, 30, 20}, {51, 370, 280, 23}, {407, 370, 13, 23}, {342, 370, 60, 22}},
      {"py:", 5, 0, 45, 22, {8, 402, 30, 20}, {50, 402, 280, 23}, {406, 402, 13, 23}, {342, 402, 59, 22}},
      {"px:", 10, 0, 80, 40, {9, 429, 30, 20}, {51, 429, 280, 23}, {407, 429, 13, 23}, {343, 429, 59, 22}},
      {"py:", 10, 0, 45, 22, {8, 461, 30, 20}, {50, 461, 280, 23}, {406, 461, 13, 23}, {342, 461, 59, 22}},
  };
  ASSERT_EQ(coordinateRows().size(), std::size(rows));
  for (int i = 0; i < int(std::size(rows)); ++i) {
    SCOPED_TRACE(i);
    const Row& r = rows[i];
    const CoordinateRow& t = coordinateRows()[i];
    EXPECT_STREQ(t.caption, r.caption);
    EXPECT_EQ(t.page, r.page);
    EXPECT_EQ(win->xyLv(i)->text(), QString::fromLatin1(r.caption));
    EXPECT_EQ(win->xySld(i)->minimum(), r.minimum);
    EXPECT_EQ(win->xySld(i)->maximum(), r.maximum);
    EXPECT_EQ(win->xySld(i)->value(), r.value);
    // Both the table entry and the live slider are compared with the expected numbers, so neither
    // can change without the other being noticed.
    EXPECT_EQ(t.minimum, r.minimum);
    EXPECT_EQ(t.maximum, r.maximum);
    EXPECT_EQ(t.value, r.value);
    EXPECT_EQ(win->xySld(i)->singleStep(), 1);
    EXPECT_EQ(win->xySld(i)->pageStep(), 20);
    // Without tracking, QSlider changes its value when the thumb is released and not while it
    // moves. The drag test below depends on this.
    EXPECT_FALSE(win->xySld(i)->hasTracking());
    EXPECT_EQ(win->xySld(i)->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(placeOf(win->xyLv(i)), r.label);
    EXPECT_EQ(placeOf(win->xySld(i)), r.slider);
    EXPECT_EQ(placeOf(win->xyUD(i)), r.arrows);
    EXPECT_EQ(placeOf(win->xyEF(i)), r.field);
    for (auto* w : std::initializer_list<QWidget*>{win->xyLv(i), win->xySld(i), win->xyUD(i), win->xyEF(i)})
      EXPECT_EQ(w->parentWidget(), win->page(r.page));
  }
}

TEST_F(AssistantLayout, DraggingTheThumbReportsOnlyOnRelease) {
  showWindow();
  win->CmdPP()->setCurrentIndex(1);
  QApplication::processEvents();
  win->calls.clear();
  QSlider* s = win->xySld(0);
  // The option is filled by hand because initStyleOption() of QSlider is protected. The style
  // needs the range and the position to work out where the thumb is drawn.
  QStyleOptionSlider opt;
  opt.initFrom(s);
  opt.orientation = Qt::Horizontal;
  opt.minimum = s->minimum();
  opt.maximum = s->maximum();
  opt.sliderPosition = s->sliderPosition();
  opt.sliderValue = s->value();
  const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
  QTest::mousePress(s, Qt::LeftButton, {}, handle.center());
  // Walk the pointer right until the thumb stands on 33.
  int x = handle.center().x();
  // Moves one pixel at a time and steps back if the thumb has gone past 33. The guard of 400 steps
  // ends the loop if the position cannot be reached, and the ASSERT after it then reports that.
  for (int guard = 0; guard < 400 && s->sliderPosition() != 33; ++guard) {
    x += s->sliderPosition() < 33 ? 1 : -1;
    QTest::mouseMove(s, QPoint(x, handle.center().y()));
  }
  ASSERT_EQ(s->sliderPosition(), 33);
  EXPECT_TRUE(win->calls.empty());
  // While the button is held the thumb's position is already 33, but the value is still the 20 it
  // started with and no handler has run.
  EXPECT_EQ(s->value(), 20);
  QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(x, handle.center().y()));
  EXPECT_EQ(s->value(), 33);
  // One call for the whole drag, made by the release. The index is 0 because the first coordinate
  // slider was used.
  EXPECT_EQ(win->calls, (std::vector<Call>{{"xySld_ValueChanged", 0, {}}}));
}

TEST_F(AssistantLayout, ArrowsStepWithoutTakingTheFocus) {
  showWindow();
  win->activateWindow();
  win->CmdPP()->setCurrentIndex(2);
  win->xyEF(5)->setFocus();
  QApplication::processEvents();
  win->calls.clear();
  UpDownArrows* a = win->xyUD(6);
  // The control is 23 pixels high: y = 17 hits the lower arrow and y = 4 the upper one, so Down is
  // expected before Up.
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(6, 17));
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(6, 4));
  EXPECT_EQ(win->calls, (std::vector<Call>{{"xyUD_Down", 6, {}}, {"xyUD_Up", 6, {}}}));
  EXPECT_FALSE(a->hasFocus());
  EXPECT_EQ(a->focusPolicy(), Qt::NoFocus);
}

// ---- Lists

TEST_F(AssistantLayout, ListsHoldTheirRows) {
  ASSERT_EQ(win->CommandPM()->count(), 22);
  EXPECT_EQ(win->CommandPM()->rowText(0), QStringLiteral("CLEAR cn (0)"));
  EXPECT_EQ(win->CommandPM()->rowText(12), QStringLiteral("SPRITE ROTATE sn ra ((17, #11)"));
  EXPECT_EQ(win->CommandPM()->rowText(21), QStringLiteral("BPS rrrr (19, #13)"));

  // PopupMenu1 on the window offers the same sixteen colours as the six ColorPM lists, so all
  // seven are checked together.
  std::vector<PanPopupMenu*> palettes;
  for (int i = 0; i < 6; ++i) palettes.push_back(win->ColorPM(i));
  palettes.push_back(win->PopupMenu1());
  for (PanPopupMenu* p : palettes) {
    SCOPED_TRACE(p->objectName().toStdString());
    ASSERT_EQ(p->count(), 16);
    EXPECT_EQ(p->rowText(0), QStringLiteral("0: black (黒)"));
    EXPECT_EQ(p->rowText(10), QStringLiteral("a: sky blue (水)"));
    // The tab at the end belongs to the stored row and is only left out of the text on screen.
    EXPECT_EQ(p->rowText(13), QStringLiteral("d: blue purple (青紫)\t"));
    EXPECT_EQ(p->itemText(13), QStringLiteral("d: blue purple (青紫)"));
    EXPECT_EQ(p->rowText(15), QStringLiteral("f: gray (灰)"));
  }
  for (PanPopupMenu* p : std::initializer_list<PanPopupMenu*>{win->ImageNumPM(1), win->PopupMenu3()}) {
    SCOPED_TRACE(p->objectName().toStdString());
    // 8 pictures, 16 colours and the stop row. The colours therefore begin at row 8 with number
    // 10, and row 24 is FF.
    ASSERT_EQ(p->count(), 25);
    EXPECT_EQ(p->rowText(3), QStringLiteral("03: Grand && Sky"));
    EXPECT_EQ(p->rowText(8), QStringLiteral("10: black (黒)"));
    EXPECT_EQ(p->rowText(18), QStringLiteral("1A: sky blue (水)"));
    EXPECT_EQ(p->rowText(21), QStringLiteral("1D: blue purple (青紫)\t"));
    EXPECT_EQ(p->rowText(24), QStringLiteral("FF: Stop (停止)"));
  }
  ASSERT_EQ(win->PopupMenu2()->count(), 8);
  EXPECT_EQ(win->PopupMenu2()->rowText(7), QStringLiteral("7: Pond && Castle"));
  EXPECT_EQ(win->ImageNumPM(0)->rowText(3), QStringLiteral("3: Grand && Sky"));
  EXPECT_EQ(win->ImageNumPM(0)->itemText(3), QStringLiteral("3: Grand & Sky"));

  // This list starts empty. The wiring test has to give it rows before a key can change its
  // selection.
  EXPECT_EQ(win->StampPM(0)->count(), 0);
  EXPECT_EQ(win->StampPM(1)->count(), 3);
  EXPECT_EQ(win->StampPM(1)->text(), QStringLiteral("FF"));
  EXPECT_EQ(win->StampPM(1)->rowText(2), QStringLiteral("01"));
  EXPECT_EQ(win->StampPM(2)->count(), 2);
  EXPECT_EQ(win->StampPM(2)->text(), QStringLiteral("FD"));
  EXPECT_EQ(win->StampPM(2)->rowText(1), QStringLiteral("FE"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(win->SpriteNumPM(i)->rowText(15), QStringLiteral("15"));

  for (int i = 0; i < 5; ++i) EXPECT_EQ(win->OctavePM(i)->text(), QStringLiteral("4"));
  EXPECT_EQ(win->PitchPM(0)->rowText(10), QStringLiteral("A"));
  // The pitch lists are not the same: lists 0 and 4 differ in the case of their letters.
  EXPECT_EQ(win->PitchPM(4)->rowText(10), QStringLiteral("a"));
  EXPECT_EQ(win->PitchPM(3)->rowText(13), QStringLiteral("F: Mute"));
  EXPECT_EQ(win->TonePM(5)->rowText(4), QStringLiteral("F: Mute"));
  EXPECT_EQ(rowsOf(Rows::MmlNumbers),
            (QStringList{"0", "1", "2", "3", "FF"}));
  EXPECT_EQ(win->MMLNumPM()->count(), 5);
  EXPECT_EQ(win->TempoPM()->rowText(15), QStringLiteral("F"));
  EXPECT_EQ(win->BpsCB()->count(), 14);
  EXPECT_EQ(win->BpsCB()->currentText(), QStringLiteral("115200"));
  EXPECT_EQ(win->BpsCB()->itemText(13), QStringLiteral("921600"));
  EXPECT_TRUE(win->BpsCB()->isEditable());
  // An editable QComboBox comes with a completer and adds typed text to its rows. Both are
  // switched off, so a typed rate stays as typed and the 14 rows stay as they are.
  EXPECT_EQ(win->BpsCB()->completer(), nullptr);
  EXPECT_EQ(win->BpsCB()->insertPolicy(), QComboBox::NoInsert);
}

// ---- Segments and data

TEST_F(AssistantLayout, SegmentsAndData) {
  showWindow();
  struct Seg {
    PanSegmented* control;
    QStringList titles;
    int width;
  };
  const Seg segs[] = {
      {win->FlipSC(0), {"OFF", "ON"}, 80},
      {win->FlipSC(1), {"OFF", "ON"}, 80},
      {win->RotateSC(0), {"0", "-90", "180", "90"}, 160},
      {win->RotateSC(1), {"0", "-90", "180", "90"}, 160},
      {win->SegmentedControl3(), {"OFF", "ON"}, 80},
      {win->PlaySC(), {"Later", "Immediately"}, 188},
      {win->PlayPlaySC(), {"Stop", "Start"}, 138},
  };
  for (const Seg& s : segs) {
    SCOPED_TRACE(s.control->objectName().toStdString());
    QStringList titles;
    for (int i = 0; i < s.control->count(); ++i) titles << s.control->title(i);
    EXPECT_EQ(titles, s.titles);
    EXPECT_EQ(s.control->width(), s.width);
    EXPECT_EQ(s.control->selected(), 0);
  }

  // Page 12 holds RotateSC(1), and it has to be in front for the click to reach the segment. The
  // page change is cleared from the record before the click.
  win->CmdPP()->setCurrentIndex(12);
  QApplication::processEvents();
  win->calls.clear();
  QTest::mouseClick(win->RotateSC(1)->segment(2), Qt::LeftButton);
  EXPECT_EQ(win->calls, (std::vector<Call>{{"RotateSC_Action", 1, {2}}}));
  EXPECT_EQ(win->RotateSC(1)->selected(), 2);
  win->calls.clear();
  // Selecting a segment from code is silent, unlike a change made in a list, field or slider. Code
  // can therefore set the state without starting the handler again.
  win->RotateSC(1)->setSelected(3);
  EXPECT_EQ(win->RotateSC(1)->selected(), 3);
  EXPECT_TRUE(win->calls.empty());

  const QString sample = QStringLiteral("2282828222288822222282222202222020222022222202222202222022222022");
  EXPECT_EQ(win->DataCEF(0)->toPlainText(), sample);
  EXPECT_EQ(win->DataCEF(1)->toPlainText(), sample);
  EXPECT_EQ(win->DataBEF()->toPlainText(), QStringLiteral("FF00FF00FF00FF00"));
  EXPECT_EQ(win->MMLEF()->toPlainText(), QStringLiteral("$CDEFGAB>C"));
}

TEST_F(AssistantLayout, DataAreasKeepTheirLimitOnTypingAndPasting) {
  showWindow();
  win->activateWindow();
  win->CmdPP()->setCurrentIndex(3);
  PanTextArea* c = win->DataCEF(0);
  c->clear();
  c->setFocus();
  // The area takes the first 64 of the 70 keys and refuses the rest.
  QTest::keyClicks(c, QString(70, QLatin1Char('7')));
  EXPECT_EQ(c->toPlainText(), QString(64, QLatin1Char('7')));

  c->clear();
  // Pasting does not go through the key events, so the limit needs its own check on this path.
  QApplication::clipboard()->setText(QString(70, QLatin1Char('A')));
  c->paste();
  EXPECT_EQ(c->toPlainText().size(), 64);

  win->CmdPP()->setCurrentIndex(4);
  PanTextArea* b = win->DataBEF();
  b->clear();
  b->setFocus();
  QTest::keyClicks(b, QStringLiteral("12345678"));
  QTest::keyClick(b, Qt::Key_Return);
  // 8 + 13 characters are typed with Return between them. The line break is not kept and takes up
  // no room, so 16 digits remain, ending with the first 0 of the second part.
  QTest::keyClicks(b, QStringLiteral("9ABCDEF012345"));
  EXPECT_EQ(b->toPlainText(), QStringLiteral("123456789ABCDEF0"));
  b->clear();
  // 20 digits with two kinds of line break. The breaks have to go before the limit of 16 is
  // applied, otherwise fewer digits would be left.
  QApplication::clipboard()->setText(QStringLiteral("FF00\nFF00\r\nFF00FF00FF00"));
  b->paste();
  EXPECT_EQ(b->toPlainText(), QStringLiteral("FF00FF00FF00FF00"));
  // A selection makes room: typing over it replaces it.
  b->selectAll();
  QTest::keyClicks(b, QStringLiteral("AB"));
  EXPECT_EQ(b->toPlainText(), QStringLiteral("AB"));
}

// ---- Wiring

// Fires an event of a control as the user would, and as code would where code changes notify.
struct Fired {
  // Stays false if the control's class has no way to raise the event, and the calling test stops
  // on that.
  bool done = false;
  // The arguments the handler is expected to get for this gesture, apart from the member's index.
  std::vector<qint64> args;
};

// Picks real key and mouse input by the event first and by the control's class second. The control
// must be on the page in front, or the input does not reach it.
Fired fireByUser(QObject* o, Event event) {
  Fired f;
  auto* w = qobject_cast<QWidget*>(o);
  switch (event) {
    case Event::Change:
      if (auto* combo = qobject_cast<PanComboBox*>(o)) {
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("9"));
        f.done = true;
      } else if (auto* p = qobject_cast<PanPopupMenu*>(o)) {
        // StampPM(0) has no rows at the start, and a key cannot select anything in an empty list.
        if (p->count() == 0) p->addRows({QStringLiteral("FF"), QStringLiteral("00")});
        // Goes down unless the last row is selected already, so that the selection really changes.
        QTest::keyClick(p, p->currentIndex() + 1 < p->count() ? Qt::Key_Down : Qt::Key_Up);
        f.done = true;
      }
      break;
    case Event::TextChange:
      if (auto* a = qobject_cast<PanTextArea*>(o)) {
        a->moveCursor(QTextCursor::End);
        a->textCursor().removeSelectedText();
        // The data areas start filled up to their limit, where a typed character would be refused,
        // so they are emptied first. That change may be reported as well, which is why the caller
        // accepts several equal calls.
        if (a->limit() > 0) a->setPlainText(QString());
        QTest::keyClicks(a, QStringLiteral("C"));
        f.done = true;
      } else if (auto* e = qobject_cast<QLineEdit*>(o)) {
        QTest::keyClicks(e, QStringLiteral("7"));
        f.done = true;
      }
      break;
    case Event::ValueChanged:
      QTest::keyClick(w, Qt::Key_Right);
      f.done = true;
      break;
    case Event::Down:
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, 17));
      f.done = true;
      break;
    case Event::Up:
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, 4));
      f.done = true;
      break;
    case Event::Action:
      if (auto* s = qobject_cast<PanSegmented*>(o)) {
        // Segment 0 is selected from the start, so segment 1 is clicked.
        QTest::mouseClick(s->segment(1), Qt::LeftButton);
        f.args = {1};
        f.done = true;
      } else if (qobject_cast<QAbstractButton*>(o)) {
        QTest::mouseClick(w, Qt::LeftButton);
        f.done = true;
      }
      break;
    case Event::PalClicked:
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(250, 10));
      f.args = {10};
      f.done = true;
      break;
    case Event::ImgClicked:
      // Assuming the 380 x 121 picker with four pictures across and two down: 100 / 95 gives
      // column 1 and 70 lies in the second row, so the image is 4 + 1 = 5.
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(100, 70));
      f.args = {5};
      f.done = true;
      break;
    case Event::MouseDown:
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(30, 30));
      f.args = {30, 30};
      f.done = true;
      break;
    // No user gesture opens a control, so done stays false. The caller skips these events, which
    // have their own test.
    case Event::Open:
      break;
  }
  return f;
}

// Uses the setters of the widgets and picks a value other than the present one wherever it can
// tell, because setting an equal value raises no change. The class of the control alone decides
// what is done.
Fired fireByCode(QObject* o, Event event) {
  Fired f;
  f.done = true;
  if (auto* panel = qobject_cast<QStackedWidget*>(o))
    panel->setCurrentIndex((panel->currentIndex() + 1) % panel->count());
  else if (auto* combo = qobject_cast<PanComboBox*>(o))
    combo->setCurrentIndex(2);
  else if (auto* p = qobject_cast<PanPopupMenu*>(o))
    p->setCurrentIndex(p->currentIndex() == 0 ? 1 : 0);
  else if (auto* e = qobject_cast<QLineEdit*>(o))
    e->setText(QStringLiteral("12"));
  else if (auto* a = qobject_cast<PanTextArea*>(o))
    a->setPlainText(QStringLiteral("AB"));
  else if (auto* s = qobject_cast<QSlider*>(o))
    s->setValue(s->value() == s->minimum() ? s->minimum() + 1 : s->minimum());
  else if (auto* c = qobject_cast<QCheckBox*>(o))
    c->setChecked(!c->isChecked());
  else
    f.done = false;
  (void)event;
  return f;
}

TEST_F(AssistantLayout, EveryWiredEventReachesItsHandlerWithTheMembersIndex) {
  showWindow();
  win->activateWindow();
  int checked = 0;
  for (const Wiring& wire : wiring()) {
    // The open events and the timer are covered by the test of the opening order, and neither can
    // be raised by a gesture.
    if (wire.event == Event::Open || wire.handler == Handler::OpenDelayTimer_Action) continue;
    for (const ControlSpec& c : controls()) {
      // A wire names a whole set, so the inner loop tries each member and proves that the right
      // index arrives.
      if (qstrcmp(c.name, wire.name) != 0) continue;
      SCOPED_TRACE(c.key().toStdString() + " " + eventName(wire.event));
      QObject* o = win->lookup(c.name, c.index);
      const bool isPanel = qobject_cast<QStackedWidget*>(o) != nullptr;
      const bool segment = qobject_cast<PanSegmented*>(o) != nullptr;
      // These are the events that a change from code raises too. Check boxes belong here although
      // their event is Action, while buttons and segments report only what the user does.
      const bool changeEvent = wire.event == Event::Change || wire.event == Event::TextChange ||
                               wire.event == Event::ValueChanged ||
                               qobject_cast<QCheckBox*>(o) != nullptr;
      const Call expected{handlerName(wire.handler), c.index, {}};

      // The page panel offers the user nothing to press, so it is only changed from code below.
      if (!isPanel) {
        showPageOf(c);
        const Fired f = fireByUser(o, wire.event);
        ASSERT_TRUE(f.done);
        ASSERT_FALSE(win->calls.empty());
        Call withArgs = expected;
        withArgs.args = f.args;
        if (segment && c.single()) {  // a single segmented control's handler gets the segment only
          withArgs.index = kSingle;
        }
        // One gesture may cause more than one call, so the number is left open, but each of them
        // must have the right handler, index and arguments.
        for (const Call& call : win->calls) EXPECT_EQ(call, withArgs);
        ++checked;
      }
      if (changeEvent) {
        showPageOf(c);
        const Fired f = fireByCode(o, wire.event);
        ASSERT_TRUE(f.done);
        ASSERT_FALSE(win->calls.empty());
        for (const Call& call : win->calls) EXPECT_EQ(call, expected);
        ++checked;
      }
    }
  }
  // Guards against loops that match nothing and would pass without having checked a single
  // control.
  EXPECT_GT(checked, 150);
}

TEST_F(AssistantLayout, UnwiredControlsRecordNothing) {
  showWindow();
  win->activateWindow();
  for (const ControlSpec& c : controls()) {
    // Picks the controls that have no handler: the labels, the sprite previews and the two command
    // fields.
    if (c.kind != Kind::Label && qstrcmp(c.name, "sprprev") != 0 && qstrcmp(c.name, "CmdEF") != 0)
      continue;
    SCOPED_TRACE(c.key().toStdString());
    showPageOf(c);
    QWidget* w = widget(c);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      QTest::keyClicks(e, QStringLiteral("PC CLEAR 01"));
      // The command fields are changed by typing and by code, because both would be reported for a
      // wired field.
      e->setText(QStringLiteral("changed by code"));
    }
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(QStringLiteral("changed"));
    QApplication::processEvents();
    EXPECT_TRUE(win->calls.empty());
  }
}

TEST_F(AssistantLayout, PickersAnswerWithTheCellUnderThePress) {
  showWindow();
  struct Case {
    const char* name;
    int index;
    QPoint at;
    Call expected;
  };
  // Points at the edges of the cells. In the 380 pixel wide image picker a cell is 95 wide, so x =
  // 379 is still column 3, and y = 60 is already the second row, whose first image is 4. The
  // sprite canvases pass on the raw point.
  const Case cases[] = {
      {"palcan", 3, {250, 5}, {"palcan_palclicked", 3, {10}}},
      {"palcan", 0, {383, 5}, {"palcan_palclicked", 0, {15}}},
      {"palcan", 6, {0, 5}, {"palcan_palclicked", 6, {0}}},
      {"imgcan", 0, {379, 0}, {"imgcan_imgclicked", 0, {3}}},
      {"imgcan", 1, {0, 60}, {"imgcan_imgclicked", 1, {4}}},
      {"sprcan", 1, {30, 30}, {"sprcan_MouseDown", 1, {30, 30}}},
      {"sprcan", 0, {0, 24}, {"sprcan_MouseDown", 0, {0, 24}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + std::to_string(k.index));
    showPageOf(*findControl(k.name, k.index));
    QTest::mousePress(qobject_cast<QWidget*>(win->lookup(k.name, k.index)), Qt::LeftButton, {}, k.at);
    QTest::mouseRelease(qobject_cast<QWidget*>(win->lookup(k.name, k.index)), Qt::LeftButton, {}, k.at);
    // Exactly one call after press and release, so the press answers and the release adds nothing.
    EXPECT_EQ(win->calls, std::vector<Call>{k.expected});
  }
  // Half of 121 is 60 in whole numbers, and 120 / 60 would give a third row that does not exist,
  // so the row is held at the second.
  EXPECT_EQ(pcimgcan::imageAt(0, 120, 380, 121), 4);  // the last pixel row counts as the second row
  EXPECT_EQ(pcpalcan::colourAt(7, 10), 7);            // too narrow for cells: the position
}

TEST_F(AssistantLayout, PalettePickerShowsTheBoardPalette) {
  showWindow();
  // The picture is taken of the content area, so its coordinates are those of the layout table as
  // long as one layout unit is one pixel. Page 0 is in front after the start, and the tested point
  // lies on that page.
  const QImage shot = win->content()->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(94, 407)), QColor(227, 27, 41));
}

}  // namespace
