// Key presses as the board receives them: each key with the text the desktop gives it.
#include "platform/BoardKeys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// The events are built by hand, so no window or focus is involved. Return and keypad Enter carry
// the same text but expect 0x0D and 0x03, so the key code has to count and not the text alone.
TEST(BoardKeys, EveryKeyBecomesItsBoardCodeOrItsText) {
  const struct {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Empty where the key brings no text: the arrows and one Delete row must then get their byte
    // from the key code.
    QString text;  // as the desktop delivers it
    // An empty value means that the key gives the board nothing. Text outside ASCII is expected as
    // UTF-8: U+30AB becomes the three bytes e3 82 ab.
    QByteArray board;
  } rows[] = {
      {"Left", Qt::Key_Left, Qt::KeypadModifier, {}, "\x1c"},
      {"Right", Qt::Key_Right, Qt::KeypadModifier, {}, "\x1d"},
      {"Up", Qt::Key_Up, Qt::KeypadModifier, {}, "\x1e"},
      {"Down", Qt::Key_Down, Qt::KeypadModifier, {}, "\x1f"},
      {"Return", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), "\r"},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), "\x03"},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), "\x1b"},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), "\b"},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), "\t"},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"), "\x7f"},
      {"Delete without text", Qt::Key_Delete, Qt::NoModifier, {}, "\x7f"},
      {"letter", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), "A"},
      {"kana", Qt::Key_unknown, Qt::NoModifier, QString::fromUtf16(u"\u30AB"), "\xe3\x82\xab"},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), "\x03"},
      {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, {}, ""},
      {"Alt alone", Qt::Key_Alt, Qt::AltModifier, {}, ""},
      {"F1", Qt::Key_F1, Qt::NoModifier, {}, ""},
      {"Home", Qt::Key_Home, Qt::NoModifier, {}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers, row.text);
    // Compared as hex so that a failure prints control bytes readably, such as 1c for Left.
    EXPECT_EQ(kw::boardKeyText(&event).toHex().toStdString(), row.board.toHex().toStdString());
  }
  // A null event is allowed and gives no bytes.
  EXPECT_TRUE(kw::boardKeyText(nullptr).isEmpty());
}

}  // namespace
