// What the pads send and show, without widgets: macros, typing, steps, captions and tables.
#include "PanelRig.h"

#include "panels/PadCommands.h"

#include <gtest/gtest.h>

using namespace padtest;
using PadCommands::KeyButton;

namespace {

QByteArray typedWire(const QList<kw::TypedChar>& chars) {
  QByteArray out;
  for (const auto& c : chars) out += c.bytes;
  return out;
}

}  // namespace

TEST(PadMacros, PiecesTypeAsWrittenHexAsRawBytes) {
  struct Case {
    const char* macro;
    QByteArray wire;
  };
  const Case cases[] = {
      {"&h1B+&h14+NEW:+&hA+CLS+&hA", "\x1B\x14NEW:\nCLS\n"},
      {"&H0D", "\r"},
      {"&h0D", "\r"},
      {"\"A+B\"", "\"AB\""},
      {"\" LIST \"+&hA", " LIST \n"},
      {"VIDEO0", "VIDEO0"},
      {"", ""},
      {"++", ""},
      {"\"", ""},
      {"\"\"", ""},
      {"&hZZ", "&hZZ"},
      {"&h100", "&h100"},
      {"&h", "&h"},
      {"&h+1", "&h1"},
      {"&hB1", "\xB1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    EXPECT_EQ(typedWire(PadCommands::expandMacro(QString::fromUtf8(c.macro))), c.wire);
  }
  // A raw byte is shown as the board shows that code.
  EXPECT_EQ(PadCommands::expandMacro(QStringLiteral("&hB1")).value(0).shown, QStringLiteral("ア"));
}

// Typed text takes the board's characters as a paste does: kana of either width and hiragana as
// their codes, a page's quotes and non-breaking space as BASIC's quote and a space; what the board
// has no code for is left out, each character named once, never typed as other bytes.
TEST(PadMacros, TypedTextGoesAsBoardCodesAndWhatTheBoardLacksIsNamed) {
  QStringList leftOut;
  const auto chars =
      PadCommands::typedText(QStringLiteral(u"a\uFF71\u30A2\u3042\u20AC\u201C\u00A0\u00B0\u20AC"), &leftOut);
  ASSERT_EQ(chars.size(), 6);
  EXPECT_EQ(chars[0].bytes, QByteArray("a"));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(chars[i].bytes, bytes({0xB1}));
    EXPECT_EQ(chars[i].shown, QStringLiteral("ア"));
  }
  EXPECT_EQ(chars[4].bytes, QByteArray("\""));
  EXPECT_EQ(chars[5].bytes, QByteArray(" "));
  EXPECT_EQ(leftOut, (QStringList{QStringLiteral("€"), QStringLiteral("°")}));
  // A voiced kana is the letter and its mark, two codes.
  EXPECT_EQ(typedWire(PadCommands::typedText(QStringLiteral("ガ"))), bytes({0xB6, 0xDE}));
  // In a user command too, and across its pieces the message names each character once.
  leftOut.clear();
  EXPECT_EQ(typedWire(PadCommands::expandMacro(QStringLiteral(u"\"\u00B0\u30A2\"+&hA+?\u00B0"), &leftOut)),
            QByteArray("\xB1\n?"));
  EXPECT_EQ(leftOut, QStringList{QStringLiteral("°")});
}

TEST(PadMacros, ALineEndIsTheReturnSequenceInOnePiece) {
  PanelRig rig;
  AppModule::gRTR = QStringLiteral("\r\n");
  const auto chars = PadCommands::typedText(QStringLiteral("A\r\nB\n"));
  ASSERT_EQ(chars.size(), 4);
  EXPECT_EQ(chars[1].bytes, QByteArray("\r\n"));
  EXPECT_EQ(chars[3].bytes, QByteArray("\r\n"));
}

TEST(PadText, RenumStepIsTheDecimalValueCutTowardZero) {
  const std::pair<const char*, qint64> cases[] = {{"10", 10}, {"2.9", 2}, {"0", 0}, {"abc", 0},
                                                  {"", 0},    {"-3.5", -3}, {" 7 ", 7}, {"1e3", 1000}};
  for (const auto& [text, step] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(PadCommands::renumStep(QString::fromLatin1(text)), step);
  }
}

TEST(PadText, CaptionsClickedTextsAndHelpTagsOfEveryCode) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(PadCommands::displayCaption(c), c == 32 ? QStringLiteral(" ") : QString(QChar(char16_t(0x100 + c))));
    const QString clicked = PadCommands::clickedText(c);
    EXPECT_EQ(clicked, (c >= 32 && c <= 127) ? QString(QChar(char16_t(c))) : QString(QChar(char16_t(0x100 + c))));
  }
  EXPECT_EQ(PadCommands::helpTag(0), QStringLiteral("#0 (0)"));
  EXPECT_EQ(PadCommands::helpTag(10), QStringLiteral("#A (10)"));
  EXPECT_EQ(PadCommands::helpTag(65), QStringLiteral("#41 (65)"));
  EXPECT_EQ(PadCommands::helpTag(160), QStringLiteral("#A0 (160)"));
}

TEST(PadText, PopupRows) {
  const QStringList classic = PadCommands::classicSlotRows();
  ASSERT_EQ(classic.size(), 143);
  EXPECT_EQ(classic.first(), QStringLiteral("0"));
  EXPECT_EQ(classic[14], QStringLiteral("14"));
  EXPECT_EQ(classic[15], QStringLiteral("100"));
  EXPECT_EQ(classic.last(), QStringLiteral("227"));
  const QStringList script = PadCommands::scriptSlotRows();
  ASSERT_EQ(script.size(), 64);
  EXPECT_EQ(script.last(), QStringLiteral("63"));
}

TEST(PadText, KanaTabFollowsTheDisplayFont) {
  const std::pair<const char*, const char*> cases[] = {
      {"Orvane-for-Display 1.4", "KataKana"},  {"orvane 1.2", "KataKana"},
      {"Orvane-for-Display-MN", "Mongolian"},  {"Orvane-for-Display-MN 1.2", "Mongolian"},
      {"Fennick-for-Display", "Hiragana"},     {"Tovrik-for-Display", "Hiragana"},
      {"Some Other Face", "KataKana"},         {"", "KataKana"},
  };
  for (const auto& [font, caption] : cases) {
    SCOPED_TRACE(font);
    EXPECT_EQ(PadCommands::kanaTabCaption(QString::fromLatin1(font)), QString::fromLatin1(caption));
  }
}

TEST(PadText, TilePadEnableTable) {
  EXPECT_TRUE(PadCommands::tileEnablesForView(0).basicControls);
  EXPECT_FALSE(PadCommands::tileEnablesForView(0).codeControls);
  EXPECT_FALSE(PadCommands::tileEnablesForView(1).basicControls);
  EXPECT_TRUE(PadCommands::tileEnablesForView(1).codeControls);
  EXPECT_FALSE(PadCommands::tileEnablesForView(2).basicControls);
  EXPECT_FALSE(PadCommands::tileEnablesForView(2).codeControls);
}

// A pad key takes the terminal's key road (which stops a send and the jobs for ESC and keeps a
// mirroring monitor's mode), the script machine's commands are queued.
TEST(KeyCommands, BytesPerMachineAndMonitorSteps) {
  struct Case {
    const char* name;
    qint64 machine;
    KeyButton button;
    bool mirroring;
    QList<Call> calls;
  };
  const QList<Case> cases = {
      {"ESC 1", 1, KeyButton::Ecs, false, {at(0, "TermKeyDown", bytes({0x1B}))}},
      {"ESC 1 mirrored", 1, KeyButton::Ecs, true, {at(0, "TermKeyDown", bytes({0x1B}))}},
      {"ESC 2 mirrored", 2, KeyButton::Ecs, true, {at(0, "TermKeyDown", bytes({0x1B}))}},
      {"Ins 1", 1, KeyButton::Ind, false, {at(0, "TermKeyDown", bytes({0x11}))}},
      // One switch of the typing mode: the monitor reads it from the typed 17.
      {"Ins 1 mirrored", 1, KeyButton::Ind, true, {at(0, "TermKeyDown", bytes({0x11}))}},
      {"Home 1", 1, KeyButton::Home, false, {at(0, "TermKeyDown", bytes({0x12}))}},
      {"End 1", 1, KeyButton::End, false, {at(0, "TermKeyDown", bytes({0x17}))}},
      {"PageUp 1", 1, KeyButton::Pup, false, {at(0, "TermKeyDown", bytes({0x13}))}},
      {"PageDown 1", 1, KeyButton::Pdwn, false, {at(0, "TermKeyDown", bytes({0x14}))}},
      {"Home 2", 2, KeyButton::Home, false, {at(0, "TermKeyDown", bytes({0x04}))}},
      {"End 2", 2, KeyButton::End, false, {}},
      {"PageUp 2", 2, KeyButton::Pup, false,
       {at(0, "DoSendHexAsc", "v", "v"), at(10, "DoSendHexAsc", "i", "i"), at(20, "DoSendHexAsc", "\r", "\n")}},
      {"PageDown 2", 2, KeyButton::Pdwn, false,
       {at(0, "DoSendHexAsc", "m", "m"), at(10, "DoSendHexAsc", "s", "s"), at(20, "DoSendHexAsc", "\r", "\n")}},
      {"ESC 0", 0, KeyButton::Ecs, true, {}},
      {"Home 3", 3, KeyButton::Home, false, {}},
      {"Ins 3", 3, KeyButton::Ind, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelRig rig;
    AppModule::gRTR = QStringLiteral("\r");
    rig.mirror(c.mirroring);
    PadCommands::pressKey(&rig.term, c.machine, c.button);
    rig.finish();
    EXPECT_EQ(rig.line.calls, c.calls);
  }
}
