// The preferences window built from its layout rows: the directory, the frame, every control's
// place, text, state and style, keyboard focus, and the routing of each event to its handler.
#include "RecordingPrefWin.h"

#include "charset/BoardFonts.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace PrefWinLayout;
using namespace PrefWinKinds;

std::string where(const ControlRow& r) { return std::string(info(r.name).text) + "(" + std::to_string(r.index) + ")"; }

// The casts accept derived classes too. That is needed for sets, whose members have a class of
// their own, such as SyntaxEF, and still count as a text field.
bool isKind(QWidget* w, Kind k) {
  switch (k) {
    case Kind::Label: return dynamic_cast<Label*>(w) != nullptr;
    case Kind::TextField: return dynamic_cast<TextField*>(w) != nullptr;
    case Kind::PushButton: return dynamic_cast<PushButton*>(w) != nullptr;
    case Kind::PopupMenu: return dynamic_cast<PopupMenu*>(w) != nullptr;
    case Kind::CheckBox: return dynamic_cast<CheckBox*>(w) != nullptr;
    case Kind::ComboBox: return dynamic_cast<ComboBox*>(w) != nullptr;
    case Kind::Listbox: return dynamic_cast<Listbox*>(w) != nullptr;
    case Kind::PagePanel: return dynamic_cast<PagePanel*>(w) != nullptr;
    case Kind::Canvas: return dynamic_cast<Canvas*>(w) != nullptr;
    case Kind::ProgressWheel: return dynamic_cast<ProgressWheel*>(w) != nullptr;
  }
  // The switch has no default, which lets the compiler warn when a new Kind lacks a case. This
  // line is reached only by a value outside the cases.
  return false;
}

// A control's own geometry is relative to its parent. Mapping its corner to the window makes it
// comparable with a row: Label2 lies at y 27 on its page and at 62 in the window, because the
// pages start at 35.
QRect inWindow(const PrefWin& win, const QWidget* w) { return {w->mapTo(&win, QPoint(0, 0)), w->size()}; }

class PrefWinTest : public testing::Test {
protected:
  // The fonts are registered once, before the first window is built. Without them Qt would
  // substitute another family, and the checks of family and caption width would measure the wrong
  // font.
  static void SetUpTestSuite() { CharModule::registerBoardFonts(); }
  void SetUp() override { win = std::make_unique<RecordingPrefWin>(); }
  void showActive() {
    // The modality has to be cleared before show(), since changing it on a visible window has no
    // effect until the window is shown again.
    win->setWindowModality(Qt::NonModal);
    win->show();
    win->activateWindow();
    // Tests that press keys depend on this wait: QApplication::focusWidget() returns null while no
    // window of the application has the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
  }
  std::unique_ptr<RecordingPrefWin> win;
};

// ==== Directory

TEST_F(PrefWinTest, DirectoryHoldsEveryControlUnderItsNameAsItsKind) {
  EXPECT_EQ(win->controlsInCreationOrder().size(), 178u);
  QStringList accessorOrder;
  for (const NameInfo& n : kNames) accessorOrder << QString::fromLatin1(n.text);
  EXPECT_EQ(win->namesInRegistrationOrder(), accessorOrder);
  for (const ControlRow& r : allRows()) {
    SCOPED_TRACE(where(r));
    QWidget* w = win->entry(r.name, r.index);
    EXPECT_TRUE(isKind(w, r.kind));
    // For a control that stands alone, memberIndex() has to give -1, the same value its row holds.
    EXPECT_EQ(memberIndex(w), r.index);
    EXPECT_EQ(w->objectName(), r.index >= 0 ? QStringLiteral("%1(%2)").arg(QLatin1String(info(r.name).text)).arg(r.index)
                                            : QString::fromLatin1(info(r.name).text));
  }
  // Taking the results into typed pointers checks the accessors' return types at compile time.
  // These two names mislead: KeyBufferCB is no check box and aiHintLB is no list.
  ComboBox* keyBuffer = win->KeyBufferCB();
  Label* hint = win->aiHintLB();
  EXPECT_NE(keyBuffer, nullptr);
  EXPECT_NE(hint, nullptr);
  // Asking for a control as the wrong kind must throw and not return null or a miscast pointer.
  EXPECT_THROW(win->lookup<PopupMenu>(Name::KeyBufferCB), KindMismatch);
  EXPECT_THROW(win->lookup<TextField>(Name::aiHintLB), KindMismatch);
  // Each index lies just outside its set: SyntaxEF has members 0 to 11 and FontPM 0 to 2.
  EXPECT_THROW(win->SyntaxEF(12), std::out_of_range);
  EXPECT_THROW(win->FncLV(-1), std::out_of_range);
  EXPECT_THROW(win->FontPM(3), std::out_of_range);
}

TEST_F(PrefWinTest, SetMembersKeepTheIndexTheyWereMadeWith) {
  // The index must come from the row and not from a count of members made so far: SyntaxEF is
  // created as 5, 4, 0, 1 and so on, so numbering by creation would call the first one 0 instead
  // of 5. The cast to a reference throws if a member has another class.
  for (qint64 i = 0; i < 12; ++i) EXPECT_EQ(dynamic_cast<PrefWinKinds::SyntaxEF&>(*win->SyntaxEF(i)).index(), i);
  for (qint64 i = 0; i < 7; ++i) EXPECT_EQ(dynamic_cast<PrefWinKinds::FncLV&>(*win->FncLV(i)).index(), i);
  for (qint64 i = 0; i < 6; ++i) EXPECT_EQ(dynamic_cast<PrefWinKinds::BasicBtn&>(*win->BasicBtn(i)).index(), i);
  EXPECT_EQ(win->FncLV(6)->text(), QStringLiteral("AI"));
  // The tab labels are direct children of the window, so x() is already a window coordinate. The
  // fields below sit on pages and need inWindow().
  EXPECT_EQ(win->FncLV(6)->x(), 434);
  EXPECT_EQ(win->SyntaxEF(11)->text(), QStringLiteral("Ope."));
  EXPECT_EQ(inWindow(*win, win->SyntaxEF(11)).topLeft(), QPoint(373, 364));
  EXPECT_EQ(inWindow(*win, win->FontSizePU(0)).top(), 192);
  EXPECT_EQ(win->FncLV(6)->objectName(), QStringLiteral("FncLV(6)"));
}

TEST_F(PrefWinTest, ASecondWindowSharesNoControlWithTheFirst) {
  PrefWin second;
  QSet<QWidget*> first(win->controlsInCreationOrder().begin(), win->controlsInCreationOrder().end());
  for (QWidget* w : second.controlsInCreationOrder()) {
    EXPECT_FALSE(first.contains(w));
    // window() climbs to the top-level ancestor, so this also catches a control that was created
    // anew but attached to the wrong window.
    EXPECT_EQ(w->window(), &second);
  }
  EXPECT_NE(second.OK(), win->OK());
  EXPECT_NE(second.SyntaxEF(3), win->SyntaxEF(3));
}

// ==== Frame

TEST_F(PrefWinTest, FrameIsAFixedModalDialogWithTabsAndTwoButtons) {
  // Equal minimum and maximum sizes are what make the frame fixed.
  EXPECT_EQ(win->minimumSize(), QSize(480, 434));
  EXPECT_EQ(win->maximumSize(), QSize(480, 434));
  EXPECT_EQ(win->windowTitle(), QStringLiteral("Preferences"));
  EXPECT_EQ(win->windowModality(), Qt::ApplicationModal);
  const Qt::WindowFlags flags = win->windowFlags();
  // CustomizeWindowHint turns off the default title bar decorations, leaving only those asked for.
  // The title is then requested by name, and the four buttons must stay absent.
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                              Qt::WindowFullscreenButtonHint})
    EXPECT_FALSE(flags & hint);
  EXPECT_EQ(win->ppp()->count(), 7);
  EXPECT_EQ(win->ppp()->currentIndex(), 0);
  EXPECT_EQ(inWindow(*win, win->ppp()), QRect(0, 35, 480, 356));
  EXPECT_EQ(win->OK()->geometry(), QRect(387, 403, 80, 20));
  EXPECT_EQ(win->OK()->text(), QStringLiteral("OK"));
  EXPECT_EQ(win->PushButton2()->geometry(), QRect(292, 403, 80, 20));
  EXPECT_EQ(win->PushButton2()->text(), QStringLiteral("Cancel"));
  std::vector<Label*> tabs;
  for (qint64 i = 0; i < 7; ++i) tabs.push_back(win->FncLV(i));
  // The tabs are sorted by position because their indexes don't run from left to right: member 2,
  // "Other", lies at x 382, just before member 6, "AI", at 434.
  std::sort(tabs.begin(), tabs.end(), [](Label* a, Label* b) { return a->x() < b->x(); });
  QStringList texts;
  for (Label* t : tabs) {
    texts << t->text();
    EXPECT_TRUE(t->font().bold());
    EXPECT_EQ(t->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The tabs belong to the window and not to a page, so they stay in view whichever page is
    // current.
    EXPECT_EQ(t->parentWidget(), win.get());
  }
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Func / Serial"), QStringLiteral("Folders"), QStringLiteral("Font/Char."),
                                QStringLiteral("Web"), QStringLiteral("Utilities"), QStringLiteral("Other"),
                                QStringLiteral("AI")}));
}

TEST_F(PrefWinTest, EscapeCallsCancelOnceAndReturnPressesNothing) {
  showActive();
  // In a QDialog, push buttons are autoDefault unless told otherwise, and Return then presses one.
  // Both properties must be off on each button, including any added later.
  for (QPushButton* b : win->findChildren<QPushButton*>()) {
    EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
  }
  win->UserEF(0)->setFocus();
  QTest::keyClick(win->UserEF(0), Qt::Key_Return);
  win->OK()->setFocus();
  QTest::keyClick(win->OK(), Qt::Key_Return);
  // Return and Enter are separate key codes, the main key and the one on the keypad, so each is
  // tried.
  QTest::keyClick(win->OK(), Qt::Key_Enter);
  // The record must still be empty here; otherwise the single call counted below could not be put
  // down to Escape.
  EXPECT_TRUE(win->calls.empty());
  QTest::keyClick(win->UserEF(0), Qt::Key_Escape);
  ASSERT_EQ(win->calls.size(), 1u);
  EXPECT_EQ(win->calls[0].handler, QStringLiteral("PushButton2_Action"));
  // The key went to UserEF(0), yet the handler must receive the Cancel button, just as if that had
  // been clicked.
  EXPECT_EQ(win->calls[0].control, win->PushButton2());
}

// ==== Every control as its row says, one property group at a time

TEST_F(PrefWinTest, EveryControlSitsWhereItsRowPutsIt) {
  for (const ControlRow& r : allRows()) {
    SCOPED_TRACE(where(r));
    QWidget* w = win->entry(r.name, r.index);
    EXPECT_EQ(inWindow(*win, w), QRect(r.left, r.top, r.width, r.height));
    EXPECT_EQ(w->parentWidget(), r.page == kOnWindow ? static_cast<QWidget*>(win.get()) : win->ppp()->page(r.page));
  }
}

TEST_F(PrefWinTest, EveryControlHasTheTextRowsAndStateOfItsRow) {
  for (const ControlRow& r : allRows()) {
    SCOPED_TRACE(where(r));
    QWidget* w = win->entry(r.name, r.index);
    const QString caption = r.caption.text();
    // The blocks don't exclude each other. A check box is a QAbstractButton as well as a
    // QCheckBox, so it passes through both its caption and its tick check.
    if (auto* l = dynamic_cast<QLabel*>(w)) {
      EXPECT_EQ(l->text(), caption);
    }
    if (auto* b = dynamic_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(b->text(), caption);
    }
    if (auto* f = dynamic_cast<QLineEdit*>(w)) {
      EXPECT_EQ(f->text(), caption);
      EXPECT_EQ(f->isReadOnly(), r.has(ReadOnly));
      EXPECT_EQ(f->echoMode(), r.has(Masked) ? QLineEdit::Password : QLineEdit::Normal);
      EXPECT_EQ(f->hasFrame(), !r.has(Frameless));
      EXPECT_EQ(f->placeholderText(), QString::fromUtf8(r.hint != nullptr ? r.hint : ""));
      // QLineEdit cuts text at its maximum length, so the limit is raised to the largest int.
      EXPECT_EQ(f->maxLength(), std::numeric_limits<int>::max());
    }
    if (auto* p = dynamic_cast<QComboBox*>(w)) {
      QStringList rows;
      for (int i = 0; i < p->count(); ++i) rows << p->itemText(i);
      EXPECT_EQ(rows, r.rowTexts());
      // A menu without rows has no current entry, so Qt reports -1 whatever selection the row
      // names.
      EXPECT_EQ(p->currentIndex(), rows.isEmpty() ? -1 : r.selection);
    }
    if (auto* c = dynamic_cast<QCheckBox*>(w)) {
      EXPECT_EQ(c->isChecked(), r.has(Ticked));
    }
    if (auto* l = dynamic_cast<Listbox*>(w)) {
      QStringList headings;
      for (int c = 0; c < l->columnCount(); ++c) headings << l->horizontalHeaderItem(c)->text();
      // For a list, the row's texts are the column headings and not its contents; it starts with
      // no rows at all.
      EXPECT_EQ(headings, r.rowTexts());
      EXPECT_EQ(l->rowCount(), 0);
    }
    // isHidden() tells whether the control itself was hidden. isVisible() would be no use here, as
    // it is false for each control while the window hasn't been shown.
    EXPECT_EQ(w->isHidden(), r.has(Hidden));
    EXPECT_EQ(w->isEnabled(), !r.has(Disabled));
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(r.tooltip != nullptr ? r.tooltip : ""));
  }
}

TEST_F(PrefWinTest, EveryControlHasTheStyleOfItsRowAndShowsItsCaptionWhole) {
  // QFontInfo gives the pixel size really in use. QFont::pixelSize() returns -1 when the font was
  // set in points.
  const int systemSize = QFontInfo(QApplication::font()).pixelSize();
  for (const ControlRow& r : allRows()) {
    SCOPED_TRACE(where(r));
    QWidget* w = win->entry(r.name, r.index);
    const QFont f = w->font();
    EXPECT_EQ(f.bold(), r.style.bold);
    EXPECT_EQ(f.italic(), r.style.italic);
    EXPECT_EQ(f.underline(), r.style.underline);
    // A caption too wide for the system font is shrunk a little, never enlarged.
    const int size = QFontInfo(f).pixelSize();
    // The upper bound is the row's own size if it has one, otherwise the system's. The 8 pixel
    // floor below keeps shrinking from making a caption unreadable.
    EXPECT_LE(size, r.style.size > 0 ? r.style.size : systemSize);
    EXPECT_GE(size, 8);
    if (r.style.family != nullptr) {
      // QFontInfo names the font that was found and not the one requested, so a family that failed
      // to load shows up as its substitute.
      EXPECT_EQ(QFontInfo(f).family(), QString::fromUtf8(r.style.family));
    }
    if (r.style.color >= 0) {
      // Line edits draw their text with the Text role, while the other controls use WindowText; a
      // colour set on the wrong role would not show.
      const QPalette::ColorRole role = dynamic_cast<QLineEdit*>(w) != nullptr ? QPalette::Text : QPalette::WindowText;
      // The mask drops the alpha byte: an opaque 0xFF408000 becomes 0x408000, the form used in the
      // rows. A negative colour means the row sets none.
      EXPECT_EQ(w->palette().color(role).rgb() & 0xFFFFFF, quint32(r.style.color));
    }
    if (auto* l = dynamic_cast<QLabel*>(w)) {
      const Qt::Alignment h = l->alignment() & Qt::AlignHorizontal_Mask;
      EXPECT_EQ(h, r.style.align == Align::Right ? Qt::AlignRight : r.style.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
      EXPECT_EQ(l->wordWrap(), r.has(MultiLine));
    }
    EXPECT_LE(PrefWin::captionWidth(w), r.width);
  }
}

// The lists' headings show whole inside their list, which has no horizontal scroll bar, and keep
// their plain font when a row is selected.
TEST_F(PrefWinTest, ListHeadingsShowWholeAndStayPlainWhenARowIsSelected) {
  showActive();
  for (const Name name : {Name::olb, Name::dlb, Name::aiProfileLB}) {
    auto* list = dynamic_cast<QTableWidget*>(win->entry(name));
    ASSERT_NE(list, nullptr);
    SCOPED_TRACE(list->objectName().toStdString());
    // The handler is called directly, as if the tab had been pressed at its corner. Tab 6 brings
    // up the AI list, and tab 4 serves for the two others.
    win->FncLV_MouseDown(win->FncLV(name == Name::aiProfileLB ? 6 : 4), 0, 0);
    list->setRowCount(20);  // more rows than show: the vertical scroll bar takes its width
    list->clearSelection();
    QTest::qWait(20);
    // length() is the sum of the column widths, and the viewport is what remains once the scroll
    // bar has taken its share.
    EXPECT_LE(list->horizontalHeader()->length(), list->viewport()->width());
    const QImage plain = list->horizontalHeader()->grab().toImage();
    list->selectRow(0);
    QTest::qWait(20);
    // A table view highlights the headings of selected columns by default, often in bold.
    // Comparing pictures catches any such change, whichever property causes it.
    EXPECT_TRUE(list->horizontalHeader()->grab().toImage() == plain) << "the headings changed with the selection";
  }
}

// The part of a control that shows something: a one-line label's text, a check box's mark and
// caption, the whole of any other control.
QRect content(const PrefWin& win, QWidget* w) {
  const QRect box = inWindow(win, w);
  // A check box's widget may be wider than what it draws, so only the width of its size hint
  // counts as content.
  if (auto* c = dynamic_cast<QCheckBox*>(w)) return {box.topLeft(), QSize(c->sizeHint().width(), box.height())};
  auto* l = dynamic_cast<QLabel*>(w);
  if (l == nullptr || l->wordWrap()) return box;
  // A label without text returns a null rectangle, which intersects nothing, so it may lie over
  // another control.
  if (l->text().trimmed().isEmpty()) return {};
  const int width = l->fontMetrics().horizontalAdvance(l->text().trimmed());
  const int height = l->fontMetrics().height();
  const Qt::Alignment a = l->alignment();
  // QRect::right() is left + width - 1, hence the + 1. In a box from 15 with width 42, right() is
  // 56; a right-aligned text 30 wide starts at 57 - 30 = 27 and ends on pixel 56.
  const int left = (a & Qt::AlignRight) ? box.right() + 1 - width : (a & Qt::AlignHCenter) ? box.center().x() - width / 2 : box.left();
  // One-line text is taken as vertically centred: with a box 20 high and a font 14 high it starts
  // 3 pixels below the top.
  return {left, box.top() + (box.height() - height) / 2, width, height};
}

TEST_F(PrefWinTest, NoTwoVisibleThingsOverlapOnAPage) {
  for (int page = 0; page < kPageCount; ++page) {
    std::vector<QWidget*> shown;
    // Pages are compared one at a time because they share the same area, so controls on different
    // pages may have the same place.
    for (const ControlRow& r : allRows())
      if (r.page == page && !r.has(Hidden)) shown.push_back(win->entry(r.name, r.index));
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(content(*win, shown[i]).intersects(content(*win, shown[j])))
            << "page " << page << ": " << shown[i]->objectName().toStdString() << " and " << shown[j]->objectName().toStdString();
  }
}

// ==== Values typed from the layout, so a slip in a row shows

TEST_F(PrefWinTest, SpotChecksOfThePages) {
  // geometry() is relative to the page, so the panel's top of 35 is added to reach the window
  // coordinates used in the row.
  EXPECT_EQ(win->Label2()->geometry().translated(0, 35), QRect(15, 62, 42, 20));
  EXPECT_EQ(win->Label2()->text(), QStringLiteral("User1:"));
  EXPECT_TRUE(win->Label2()->alignment() & Qt::AlignRight);
  EXPECT_EQ(win->BitsPM()->currentText(), QStringLiteral("8"));
  EXPECT_EQ(win->BitsPM()->itemText(0), QStringLiteral("5"));
  EXPECT_EQ(win->ParityPM()->currentText(), QStringLiteral("No"));
  EXPECT_EQ(win->StopPM()->currentText(), QStringLiteral("1"));
  EXPECT_TRUE(win->DtrCB()->isChecked());
  EXPECT_TRUE(win->RtsCB()->isChecked());
  EXPECT_EQ(win->MjUdpRemoteIPEF()->text(), QStringLiteral("192.168.20.1"));
  EXPECT_EQ(win->MjUdpRemotePortEF()->text(), QStringLiteral("20001"));
  EXPECT_EQ(win->KeyBufferCB()->count(), 30);
  EXPECT_EQ(win->KeyBufferCB()->itemText(0), QStringLiteral("1"));
  EXPECT_EQ(win->KeyBufferCB()->itemText(29), QStringLiteral("30"));
  EXPECT_EQ(win->KeyBufferCB()->currentText(), QStringLiteral("9"));
  // An editable combo box gets a completer by default, which would finish a number while it is
  // being typed; here it must have been removed.
  EXPECT_EQ(win->KeyBufferCB()->completer(), nullptr);
  EXPECT_EQ(win->FontPCGPM()->count(), 7);
  EXPECT_EQ(win->FontPCGPM()->itemText(0), QStringLiteral("Japanese ver 1.4 PCG"));
  EXPECT_EQ(win->FontPCGPM()->itemText(6), QStringLiteral("Fennick PCG"));
  EXPECT_FALSE(win->UseSyntaxColorCB()->isEnabled());
  for (qint64 i = 0; i < 3; ++i) {
    EXPECT_EQ(win->FontPM(i)->count(), 0);
    EXPECT_EQ(win->FontSizePU(i)->count(), 0);
    EXPECT_EQ(win->FontSizePU(i)->currentIndex(), -1);
  }
  PrefWinKinds::TextField* sample = win->SyntaxEF(4);
  EXPECT_FALSE(sample->hasFrame());
  EXPECT_TRUE(sample->isReadOnly());
  EXPECT_EQ(sample->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(QFontInfo(sample->font()).family(), QStringLiteral("Orvane-for-Display 1.4"));
  EXPECT_EQ(sample->font().pixelSize(), 11);
  EXPECT_EQ(win->olb()->horizontalHeaderItem(1)->text(), QStringLiteral("kSite"));
  EXPECT_EQ(win->olb()->columnWidth(0), 30);
  EXPECT_EQ(win->Label48()->text(), QStringLiteral("Keymap\uFF1A"));
  EXPECT_EQ(win->ovapcharmapPM()->itemText(1), QStringLiteral("monglian"));
  EXPECT_EQ(win->ovapEF()->placeholderText(), QStringLiteral("(内蔵のデフォルトを使用)"));
  int selects = 0;
  // The comparison adds 0 or 1 per button. findChildren() goes through all the pages, so the 17
  // are counted over the whole window.
  for (QPushButton* b : win->findChildren<QPushButton*>()) selects += b->text() == QStringLiteral("Select");
  EXPECT_EQ(selects, 17);
}

TEST_F(PrefWinTest, HeadingsAreBoldUnderlined14InTheirColours) {
  struct Case {
    QWidget* label;
    QRgb colour;
  };
  const Case cases[] = {{win->Label53(), 0x408000}, {win->Label61(), 0x0F7FFE}, {win->Label47(), 0x996633},
                        {win->Label59(), 0x569C5C}, {win->Label40(), 0xFF00FF}, {win->OrvaneApLv(), 0xFF0000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label->objectName().toStdString());
    EXPECT_TRUE(c.label->font().bold());
    EXPECT_TRUE(c.label->font().underline());
    // The size is an upper bound only, because a heading too wide for its row may have been
    // shrunk.
    EXPECT_LE(c.label->font().pixelSize(), 14);
    EXPECT_EQ(c.label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, c.colour);
  }
  // The hint is checked apart from the headings, for its colour alone.
  EXPECT_EQ(win->aiHintLB()->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, 0x555555u);
}

TEST_F(PrefWinTest, TheAiPageHasItsProvidersMaskedKeyAndHint) {
  QStringList providers;
  for (int i = 0; i < win->aiTypePM()->count(); ++i) providers << win->aiTypePM()->itemText(i);
  EXPECT_EQ(providers, (QStringList{QStringLiteral("Gemini"), QStringLiteral("OpenAI互換"), QStringLiteral("Ollama (Local)"),
                                    QStringLiteral("Claude (Anthropic)")}));
  // The order of the providers matters as well as their names, since the entry selected at the
  // start is given by position.
  EXPECT_EQ(win->aiTypePM()->currentIndex(), 0);
  EXPECT_EQ(win->aiKeyEF()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(win->aiHintLB()->text(),
            QStringLiteral("・Gemini / Claude: API Keyを入力\n・Ollama: http://localhost:11434/v1/chat/completions (Key不要)\n"
                           "・OpenAI互換: OpenAI, Groq, OpenRouter, xAI, DeepSeek等"));
  EXPECT_EQ(win->aiProfileLB()->horizontalHeaderItem(0)->text(), QStringLiteral("AI Profiles"));
}

// ==== Hidden and outside controls, keyboard order

TEST_F(PrefWinTest, HiddenAndOutsideControlsStayOutOfSightAndOutOfTheTabChain) {
  // The casts give the pointers, which are of several classes, one common type; without it the
  // initializer list would not compile.
  for (QWidget* w : {static_cast<QWidget*>(win->ProgBar()), static_cast<QWidget*>(win->Label43()),
                     static_cast<QWidget*>(win->sudopwd()), static_cast<QWidget*>(win->WriteMemPCGPB()),
                     static_cast<QWidget*>(win->Label12()), static_cast<QWidget*>(win->Label13()),
                     static_cast<QWidget*>(win->Label14()), static_cast<QWidget*>(win->PushButton3())})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_EQ(win->sudopwd()->echoMode(), QLineEdit::Password);
  // ChrVerPM is out of sight by position and not by a flag: at y -153 with height 20 it ends well
  // above the window. A test of the Hidden flag alone would miss it.
  EXPECT_EQ(win->ChrVerPM()->geometry(), QRect(387, -153, 80, 20));
  EXPECT_EQ(win->ChrVerPM()->itemText(1), QStringLiteral("v1.2"));
  EXPECT_EQ(win->esptoolpyEF()->text(), QStringLiteral("/usr/local/bin/esptool.py"));
  EXPECT_EQ(win->Label10()->geometry(), QRect(-37, -47, 445, 20));
  EXPECT_EQ(win->Label10()->text(), QString());

  showActive();
  QSet<QWidget*> unseen;
  for (const ControlRow& r : allRows()) {
    const QRect rect(r.left, r.top, r.width, r.height);
    // A control counts as unseen if it is flagged or if its rectangle isn't wholly inside the 480
    // by 434 window.
    if (r.has(Hidden) || !QRect(0, 0, 480, 434).contains(rect)) unseen.insert(win->entry(r.name, r.index));
  }
  for (int page = 0; page < kPageCount; ++page) {
    win->ppp()->setCurrentIndex(page);
    win->OK()->setFocus();
    QSet<QWidget*> reached;
    // Eighty presses outlast the chain. A page has at most 25 names, the sets other than the tabs
    // add at most 29 members, and the window holds 12 names: 66 layout controls even if all took
    // focus.
    for (int i = 0; i < 80; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* f = QApplication::focusWidget();
      ASSERT_NE(f, nullptr);
      // Focus may land on an inner widget of a control, so its ancestors are checked too.
      for (QWidget* w = f; w != nullptr; w = w->parentWidget())
        EXPECT_FALSE(unseen.contains(w)) << "page " << page << " reached " << w->objectName().toStdString();
      reached.insert(f);
    }
    // OK and Cancel alone would make two, so a larger number means that Tab also got into the
    // page.
    EXPECT_GT(reached.size(), 2) << "page " << page;
  }
}

TEST_F(PrefWinTest, TabOnTheAiPageRunsFromTheListToTheModelListButton) {
  showActive();
  win->ppp()->setCurrentIndex(6);
  win->aiProfileLB()->setFocus();
  QStringList order;
  for (int i = 0; i < 9; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  // aiModelDocBtn is created right after aiModelEF but comes last here, so creation order alone
  // would not give this sequence. The list itself is missing because it is where the walk starts.
  EXPECT_EQ(order, (QStringList{QStringLiteral("aiAddBtn"), QStringLiteral("aiDelBtn"), QStringLiteral("aiNameEF"),
                                QStringLiteral("aiTypePM"), QStringLiteral("aiEndpointEF"), QStringLiteral("aiModelEF"),
                                QStringLiteral("aiKeyEF"), QStringLiteral("aiShowKeyCB"), QStringLiteral("aiModelDocBtn")}));
}

// ==== Events reach their handlers

// Makes control fire event the way a user would.
void fire(QWidget* control, Event event) {
  switch (event) {
    case Event::Action: dynamic_cast<QAbstractButton*>(control)->click(); break;
    case Event::Change:
      if (auto* p = dynamic_cast<QComboBox*>(control)) {
        // Setting the index it already has would emit nothing, so the target always differs: 1
        // becomes 0, and any other index becomes 1. A routed menu therefore needs at least two
        // rows.
        p->setCurrentIndex(p->currentIndex() == 1 ? 0 : 1);
      } else if (auto* l = dynamic_cast<Listbox*>(control)) {
        // The lists start empty, so a row has to exist before its selection can raise the event.
        l->setRowCount(1);
        l->setCellText(0, 0, QStringLiteral("row"));
        l->selectRow(0);
      }
      break;
    // setText() emits textChanged even though nobody typed, unlike textEdited, so the routing must
    // hang on the former.
    case Event::TextChange: dynamic_cast<QLineEdit*>(control)->setText(QStringLiteral("typed")); break;
    case Event::MouseDown: QTest::mousePress(control, Qt::LeftButton, {}, QPoint(3, 4)); break;
    case Event::MouseEnter: {
      QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
      QApplication::sendEvent(control, &enter);
      break;
    }
    case Event::MouseExit: {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(control, &leave);
      break;
    }
    case Event::MouseMove: {
      // Qt discards a move without a pressed button when the widget doesn't track the mouse, so
      // this event arrives only if tracking was turned on for the control.
      QMouseEvent move(QEvent::MouseMove, QPointF(5, 6), QPointF(5, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(control, &move);
      break;
    }
    case Event::CellBackgroundPaint: {
      auto* l = dynamic_cast<Listbox*>(control);
      // Without a row there is no cell to paint. grab() then renders the list at once, without the
      // window being shown.
      l->setRowCount(1);
      (void)l->grab();
      break;
    }
    // No user action raises Open; it comes from RaiseOpenEvents() and has its own test.
    case Event::Open: break;
  }
}

TEST_F(PrefWinTest, EveryRoutedEventReachesItsHandlerWithTheControlThatFired) {
  for (const Wiring& w : kWiring) {
    if (w.event == Event::Open) continue;
    for (const ControlRow& r : allRows()) {
      if (r.name != w.control) continue;
      SCOPED_TRACE(std::string(w.handlerName) + " " + where(r));
      QWidget* control = win->entry(r.name, r.index);
      // Clearing right before firing keeps the calls of earlier controls out of this count.
      win->calls.clear();
      fire(control, w.event);
      // Only calls to the expected handler are taken, as one action may reach others too: pressing
      // the mouse on a control can also change it.
      const auto calls = win->callsOf(QString::fromLatin1(w.handlerName));
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.front().control, control);
      EXPECT_EQ(memberIndex(calls.front().control), r.index);
      if (w.event == Event::MouseDown) {
        EXPECT_EQ(QPoint(calls.front().x, calls.front().y), QPoint(3, 4));
      }
      if (w.event == Event::MouseMove) {
        EXPECT_EQ(QPoint(calls.front().x, calls.front().y), QPoint(5, 6));
      }
      if (w.event == Event::CellBackgroundPaint) {
        EXPECT_EQ(calls.front().row, 0);
      }
      // Painting is exempt from the count because one grab can ask for the background of several
      // cells.
      if (w.event != Event::CellBackgroundPaint) {
        EXPECT_EQ(calls.size(), 1u);
      }
    }
  }
}

TEST_F(PrefWinTest, BasicBtnFourReachesItsHandlerWithIndexFour) {
  win->BasicBtn(4)->click();
  ASSERT_EQ(win->calls.size(), 1u);
  EXPECT_EQ(win->calls[0].handler, QStringLiteral("BasicBtn_Action"));
  EXPECT_EQ(memberIndex(win->calls[0].control), 4);
}

TEST_F(PrefWinTest, OpenEventsAreRaisedOnceEachInCreationOrder) {
  win->RaiseOpenEvents();
  std::vector<QWidget*> expected;
  // The expected list is built from the controls outwards, so it follows creation order and not
  // the order of kWiring. Cutting the object name at "(" turns "FncLV(6)" into "FncLV", which lets
  // each member match its set's entry.
  for (QWidget* c : win->controlsInCreationOrder())
    for (const Wiring& w : kWiring)
      if (w.event == Event::Open && c->objectName().section(QLatin1Char('('), 0, 0) == QLatin1String(info(w.control).text))
        expected.push_back(c);
  std::vector<QWidget*> got;
  for (const HandlerCall& c : win->calls) {
    EXPECT_TRUE(c.handler.endsWith(QLatin1String("_Open"))) << c.handler.toStdString();
    got.push_back(c.control);
  }
  // Comparing whole sequences checks the order and also that no control is opened twice or left
  // out.
  EXPECT_EQ(got, expected);
  // The fixed number is needed because the expected list is derived from kWiring and would shrink
  // along with it.
  EXPECT_EQ(got.size(), 70u);
}

// ==== Text, secrets and the wheel

TEST_F(PrefWinTest, AHundredThousandCharactersReadBackWhole) {
  const QString text(100000, QLatin1Char('x'));
  win->UserEF(0)->setText(text);
  EXPECT_EQ(win->UserEF(0)->text(), text);
  // Typing goes on past the toolkit's usual limit of 32,767 characters.
  showActive();
  win->UserEF(0)->setFocus();
  // This puts the cursor after the last character and drops any selection, so the typed letters
  // are appended and don't replace the text.
  win->UserEF(0)->end(false);
  QTest::keyClicks(win->UserEF(0), QStringLiteral("yz"));
  EXPECT_EQ(win->UserEF(0)->text(), text + QStringLiteral("yz"));
}

TEST_F(PrefWinTest, PasswordCellsShowBulletsEditMaskedAndReadBackTheSecret) {
  Listbox* list = win->dlb();
  list->setRowCount(1);
  list->setCellText(0, 3, QStringLiteral("pa ss"));
  list->setCellText(0, 2, QStringLiteral("user"));
  QTableWidgetItem* cell = list->item(0, 3);
  // The cell's ordinary text stays empty, so anything reading the item, such as a tooltip or a
  // screen reader, finds no secret. The value itself is read through cellText().
  EXPECT_EQ(cell->text(), QString());
  EXPECT_EQ(cell->toolTip(), QString());
  EXPECT_FALSE(cell->data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("pa ss")));
  auto* delegate = dynamic_cast<QStyledItemDelegate*>(list->itemDelegateForColumn(3));
  ASSERT_NE(delegate, nullptr);
  // initStyleOption() is protected. A derived struct may form a pointer to it, and because the
  // function is virtual, calling through that pointer still runs the list's own delegate.
  struct Peek : QStyledItemDelegate {
    static QString shown(QStyledItemDelegate* d, const QModelIndex& i) {
      QStyleOptionViewItem o;
      (d->*(&Peek::initStyleOption))(&o, i);
      return o.text;
    }
  };
  // One bullet stands for each character, the space included, so "pa ss" shows five.
  EXPECT_EQ(Peek::shown(delegate, list->model()->index(0, 3)), QString(5, QChar(0x2022)));

  showActive();
  // The list's page has to be current; on a hidden page the editor could not take the focus, which
  // is how it is found below.
  win->ppp()->setCurrentIndex(4);
  list->setCurrentCell(0, 3);
  list->editItem(cell);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
  // The editor must be filled with the real value and not with the bullets, or committing without
  // a change would overwrite the secret with them.
  EXPECT_EQ(editor->text(), QStringLiteral("pa ss"));
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("n3w pw"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the list commits the edit queued
  EXPECT_EQ(list->cellText(0, 3), QStringLiteral("n3w pw"));
  // An edit must leave the cell as setCellText() does, with its ordinary text still empty, and the
  // neighbouring column untouched.
  EXPECT_EQ(list->item(0, 3)->text(), QString());
  EXPECT_EQ(list->cellText(0, 2), QStringLiteral("user"));
}

TEST_F(PrefWinTest, TheWheelAnimatesOnlyWhileShown) {
  showActive();
  // The wheel's page is made current first, since show() on a child of a hidden page would not
  // make it visible and the animation would not start.
  win->ppp()->setCurrentIndex(2);
  EXPECT_FALSE(win->ProgBar()->isAnimating());
  win->ProgBar()->show();
  EXPECT_TRUE(win->ProgBar()->isAnimating());
  win->ProgBar()->hide();
  EXPECT_FALSE(win->ProgBar()->isAnimating());
}

}  // namespace
