// The listing field, the terminal's receive area and the quote-keeping text area, driven through
// the real menu routing, keys, the offscreen clipboard and the undo stack.
#include "controls/AutoQuoteOffTA.h"
#include "controls/OvListEF.h"
#include "controls/TextAreaEx.h"
#include "controls/TxBBB.h"

#include "EditMenuFixture.h"
#include "platform/TermSendPort.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QString kFullWidth = QString::fromUtf16(u"\uFF11\uFF10\u30AB");  // full-width 1, 0, katakana KA
const QString kFolded = QString::fromUtf16(u"10\u01B6");                // half-width board forms

QStringList names(const QMenu& menu) {
  QStringList list;
  for (const QAction* a : menu.actions()) list << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
  return list;
}

// Opens the area's context menu the way a right click does and returns its rows' names; the
// menu is closed again as soon as it shows.
QStringList contextMenuOf(QPlainTextEdit* area) {
  QStringList rows;
  QObject scope;  // the reading goes with the call, whether the menu showed or not
  QTimer::singleShot(0, &scope, [&rows] {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      rows = names(*popup);
      popup->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), area->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(area->viewport(), &event);
  return rows;
}

void select(QPlainTextEdit* area, int from, int to) {
  QTextCursor c = area->textCursor();
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  area->setTextCursor(c);
}

// A shown window with the Edit menu registered and the area focused.
template <typename Area>
struct AreaRig {
  kwtest::EditMenuFixture menu;
  QWidget window;
  Area* area;
  QStringList windowCommands;  // commands that reached the window's own handlers

  AreaRig() {
    auto* layout = new QVBoxLayout(&window);
    area = new Area(&window);
    area->setObjectName(QStringLiteral("ListEF"));
    layout->addWidget(area);
    for (const char* name : {"EditUndo", "EditHistology", "EdittoBIN", "EdittoHEX", "EditCopy"}) {
      const QString n = QString::fromLatin1(name);
      kw::menu::bindHandler(&window, n, [this, n] {
        windowCommands << n;
        return true;
      });
    }
    window.resize(400, 300);
    window.show();
    EXPECT_TRUE(kwtest::giveFocus(area));
  }
};

// The three ways a user pastes: the menu bar, the keyboard and the area's context menu.
struct PasteWay {
  const char* name;
  std::function<void()> act;
};

template <typename Area>
std::vector<PasteWay> pasteWays(Area* area) {
  return {
      {"menu bar item", [] { EditPaste()->trigger(); }},
      {"Ctrl+V", [area] { QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier); }},
      {"context-menu copy", [area] {
         QMenu menu;
         area->Event_ConstructContextualMenu(menu);
         menu.findChild<QAction*>(QStringLiteral("EditPaste"))->trigger();
       }},
  };
}

// Records what the terminal was asked to send.
class RecordingTerminal final : public kw::TermSendPort {
public:
  RecordingTerminal() { mPrevious = kw::setTermSendPort(this); }
  ~RecordingTerminal() override { kw::setTermSendPort(mPrevious); }
  QStringList sent;

  QWidget* TermWin() override { return nullptr; }
  bool mConnected() const override { return true; }
  bool mTermMonitor() const override { return false; }
  bool TermKeyDown(const QString&) override { return false; }
  bool TermKeyDown(const QByteArray&) override { return false; }
  bool SendData(const QByteArray&, int) override { return true; }
  bool DoSendHex(const QByteArray&, bool) override { return true; }
  bool DoSendHexAsc(const QByteArray&, const QString&, bool) override { return true; }
  void DoSendPlain(const QByteArray&) override {}
  void DoSend(const QString& text) override { sent << text; }
  void DoAcquireList(const QString&, QObject*) override {}

private:
  kw::TermSendPort* mPrevious = nullptr;
};

}  // namespace

TEST(OvListEF, ContextMenuRowsAreEditMenuCopies) {
  AreaRig<OvListEF> rig;
  rig.area->setPlainText(QStringLiteral("10 print \"hi\""));
  const QStringList fifteen = {"EditUndo", "EditHistology", "-", "EditCut", "EditCopy", "EditPaste", "-",
                               "EditSelectAll", "-", "-", "EditUppercase", "EditLowercase", "-",
                               "EditCopyAsMicroBitJS", "-"};
  EXPECT_EQ(contextMenuOf(rig.area), fifteen);

  select(rig.area, 0, 1);
  QStringList twenty = fifteen;
  for (const char* n : {"EdittoMIXH", "EdittoMIXD", "EdittoHEX", "EdittoDEC", "EdittoBIN"})
    twenty.insert(9, QString::fromLatin1(n));
  EXPECT_EQ(contextMenuOf(rig.area), twenty);

  // The copies keep caption and shortcut, and run the command from the field.
  QMenu menu;
  rig.area->Event_ConstructContextualMenu(menu);
  auto row = [&menu](const char* name) { return menu.findChild<QAction*>(QString::fromLatin1(name)); };
  EXPECT_EQ(row("EditHistology")->text(), QString::fromUtf16(u"Historical Data\u2026"));
  EXPECT_EQ(row("EditCopy")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_NE(row("EditCopy"), EditCopy());
  EXPECT_EQ(EditCopy()->parent(), rig.menu.menu());  // the bar's item stays where it was

  row("EditUppercase")->trigger();
  EXPECT_EQ(rig.area->toPlainText(), QStringLiteral("10 PRINT \"hi\""));
  row("EdittoHEX")->trigger();
  row("EditHistology")->trigger();
  row("EditCopy")->trigger();  // the field's own handler answers first
  EXPECT_EQ(rig.windowCommands, QStringList({"EdittoHEX", "EditHistology"}));
  row("EditSelectAll")->trigger();
  EXPECT_EQ(rig.area->textCursor().selectedText(), rig.area->toPlainText());
}

TEST(OvListEF, PasteFoldsAndHandsTheTextToTheOwner) {
  AreaRig<OvListEF> rig;
  rig.area->setPlainText(QStringLiteral("10 A=1"));
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(kFullWidth);

  // Unconnected: the text is dropped, nothing is inserted.
  EditPaste()->trigger();
  EXPECT_EQ(rig.area->toPlainText(), QStringLiteral("10 A=1"));

  QSignalSpy paste(rig.area, &OvListEF::Paste);
  for (const PasteWay& w : pasteWays(rig.area)) {
    SCOPED_TRACE(w.name);
    paste.clear();
    w.act();
    ASSERT_EQ(paste.count(), 1);
    EXPECT_EQ(paste.at(0).at(0).toString(), kFolded);
    EXPECT_EQ(rig.area->toPlainText(), QStringLiteral("10 A=1"));
    EXPECT_EQ(clipboard->text(), kFullWidth);
  }

  clipboard->setText(QString());
  paste.clear();
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("EditPaste"), rig.area));  // handled, no-op
  EXPECT_EQ(paste.count(), 0);
}

TEST(OvListEF, CopyAndCutPutBoardTextOnTheClipboard) {
  AreaRig<OvListEF> rig;
  QClipboard* clipboard = QGuiApplication::clipboard();
  rig.area->setPlainText(QString::fromUtf16(u"10 ?\"\u01B6\"\n20 END"));
  struct Step {
    const char* name;
    int from, to;
    std::function<void()> act;
    const char16_t* clipboardAfter;
    const char16_t* textAfter;
  } const steps[] = {
      {"copy with no selection empties the clipboard", 3, 3, [] { EditCopy()->trigger(); }, u"",
       u"10 ?\"\u01B6\"\n20 END"},
      {"copy by key converts the board forms", 3, 10,
       [&] { QTest::keyClick(rig.area, Qt::Key_C, Qt::ControlModifier); }, u"?\"\uFF76\"\n20", u"10 ?\"\u01B6\"\n20 END"},
      {"cut with no selection changes nothing", 2, 2, [] { EditCut()->trigger(); }, u"",
       u"10 ?\"\u01B6\"\n20 END"},
      {"cut removes the selection", 5, 6, [] { EditCut()->trigger(); }, u"\uFF76", u"10 ?\"\"\n20 END"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    clipboard->setText(QStringLiteral("old"));
    select(rig.area, s.from, s.to);
    s.act();
    EXPECT_EQ(clipboard->text(), QString::fromUtf16(s.clipboardAfter));
    EXPECT_EQ(rig.area->toPlainText(), QString::fromUtf16(s.textAfter));
  }
  EXPECT_TRUE(rig.windowCommands.isEmpty());
}

TEST(OvListEF, CaseChangeKeepsStringsCommentsSelectionAndUndo) {
  AreaRig<OvListEF> rig;
  const QString original = QStringLiteral("10 print \"abc\" 'xyz\n20 rem note");
  const QString upper = QStringLiteral("10 PRINT \"abc\" 'xyz\n20 REM NOTE");
  rig.area->setPlainText(original);
  select(rig.area, 23, 3);  // selected backwards, across the line end
  QSignalSpy refresh(rig.area, &OvListEF::RefreshSyntaxColor);

  EditUppercase()->trigger();
  EXPECT_EQ(rig.area->toPlainText(), upper);
  EXPECT_EQ(rig.area->textCursor().anchor(), 23);
  EXPECT_EQ(rig.area->textCursor().position(), 3);
  EXPECT_EQ(rig.area->mPrevCheck, upper);
  EXPECT_EQ(refresh.count(), 1);

  // The undo key is the Edit menu's Undo while the editor serves it ...
  QTest::keyClick(rig.area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(rig.windowCommands, QStringList({"EditUndo"}));
  EXPECT_EQ(rig.area->toPlainText(), upper);
  // ... else the field's own undo, where one step restores the text.
  kw::menu::unbindHandler(&rig.window, QStringLiteral("EditUndo"));
  QTest::keyClick(rig.area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(rig.area->toPlainText(), original);

  rig.area->setPlainText(upper);
  EditLowercase()->trigger();
  EXPECT_EQ(rig.area->toPlainText(), QStringLiteral("10 print \"abc\" 'xyz\n20 rem note"));
  EXPECT_EQ(refresh.count(), 2);
}

TEST(OvListEF, SelPosAndTheSendSelectionButton) {
  AreaRig<OvListEF> rig;
  auto* sendSel = new TxBBB(QStringLiteral("Send"), &rig.window);
  rig.area->mSendSel = sendSel;
  rig.area->setPlainText(QStringLiteral("10 A=1\n20 B=2"));
  QSignalSpy selPos(rig.area, &OvListEF::SelPos);

  struct Step {
    int anchor, position;
    qint64 column, line;
    bool sendEnabled;
  } const steps[] = {
      {3, 3, 4, 1, false}, {0, 0, 1, 1, false}, {6, 6, 7, 1, false}, {7, 7, 1, 2, false},
      {13, 13, 7, 2, false}, {9, 12, 3, 2, true}, {12, 2, 3, 1, true}, {5, 5, 6, 1, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.anchor * 100 + s.position);
    selPos.clear();
    select(rig.area, s.anchor, s.position);
    ASSERT_EQ(selPos.count(), 1);  // once per change, though Qt signals it twice
    EXPECT_EQ(selPos.at(0).at(0).toLongLong(), s.column);
    EXPECT_EQ(selPos.at(0).at(1).toLongLong(), s.line);
    EXPECT_EQ(sendSel->isEnabled(), s.sendEnabled);
  }

  // A line wrapped on screen still counts as one line.
  rig.area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  rig.area->setPlainText(QString(400, u'x') + u'\n' + QStringLiteral("20 END"));
  selPos.clear();
  select(rig.area, 350, 350);
  ASSERT_EQ(selPos.count(), 1);
  EXPECT_EQ(selPos.at(0).at(0).toLongLong(), 351);
  EXPECT_EQ(selPos.at(0).at(1).toLongLong(), 1);
}

TEST(OvListEF, TextSizeComesFromTheEditorFontSizeSetting) {
  QPlainTextEdit plain;
  const qreal defaultSize = plain.font().pointSizeF();
  PreferClass pref{PreferClass::InitialValuesOnly{}};
  struct Case {
    const char* setting;
    qreal size;  // 0: the default size stays
  } const cases[] = {{"18", 18}, {" 9 ", 9}, {"12.5", 12.5}, {"", 0}, {"big", 0}, {"0", 0}, {"-4", 0}, {"90000", 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    pref.mFontSize[1] = QString::fromLatin1(c.setting);
    AppModule::gPref = &pref;
    OvListEF field;
    AppModule::gPref = nullptr;
    EXPECT_EQ(field.font().pointSizeF(), c.size > 0 ? c.size : defaultSize);
    EXPECT_TRUE(field.toPlainText().isEmpty());
  }
  OvListEF withoutPreferences;
  EXPECT_EQ(withoutPreferences.font().pointSizeF(), defaultSize);
}

TEST(TextAreaEx, PasteSendsThroughTheTerminalAndLeavesTheArea) {
  AreaRig<TextAreaEx> rig;
  rig.area->setPlainText(QStringLiteral("OK\n"));
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("PRINT 1\n"));

  // No terminal installed: nothing is sent, the command still counts as handled.
  EXPECT_TRUE(kw::menu::dispatch(QStringLiteral("EditPaste"), rig.area));

  RecordingTerminal terminal;
  EXPECT_EQ(contextMenuOf(rig.area), QStringList({"EditCut", "EditCopy", "EditPaste"}));
  ASSERT_TRUE(kwtest::giveFocus(rig.area));  // back from the popup
  for (const PasteWay& w : pasteWays(rig.area)) {
    SCOPED_TRACE(w.name);
    terminal.sent.clear();
    w.act();
    EXPECT_EQ(terminal.sent, QStringList({"PRINT 1\n"}));
    EXPECT_EQ(rig.area->toPlainText(), QStringLiteral("OK\n"));
  }

  clipboard->clear();
  terminal.sent.clear();
  EditPaste()->trigger();
  EXPECT_TRUE(terminal.sent.isEmpty());
}

TEST(TextAreaEx, CutAndCopyPutBoardText) {
  AreaRig<TextAreaEx> rig;
  rig.area->setReadOnly(true);  // as a receive area is
  rig.area->setPlainText(QString::fromUtf16(u"OK\n\u01B1\u01B2 READY"));
  QClipboard* clipboard = QGuiApplication::clipboard();

  select(rig.area, 3, 5);
  QTest::keyClick(rig.area, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QString::fromUtf16(u"\uFF71\uFF72"));
  clipboard->clear();
  EditCut()->trigger();
  EXPECT_EQ(clipboard->text(), QString::fromUtf16(u"\uFF71\uFF72"));
  EXPECT_EQ(rig.area->toPlainText(), QStringLiteral("OK\n READY"));
  EXPECT_TRUE(rig.windowCommands.isEmpty());
}

// Qt's text areas never substitute quotes, so only the switch at the first show is ours to test.
TEST(AutoQuoteOffTA, QuotesTypedStayPlain) {
  QWidget window;
  auto* area = new AutoQuoteOffTA(&window);
  EXPECT_TRUE(area->automaticQuoteSubstitutionEnabled());
  window.show();
  EXPECT_FALSE(area->automaticQuoteSubstitutionEnabled());
}
