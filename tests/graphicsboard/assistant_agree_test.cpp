// The command assistant's three answers agree for every command and its edge states, set
// through the real fields as a user sets them: the text form, the packet the board receives
// when the real interpreter prints the copied packet form, and what Apply draws. The copied
// lines run on the real interpreter, and a copy the board refuses as too long is warned of.
#include "graphicsboard/GbFixtures.h"
#include "graphicsboard/PanEditWin.h"
#include "support/FakePlatformServices.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstring>

#include "support/BoardSession.h"

namespace {

// The command code of each command-list row, from the command table of the board.
constexpr int kCode[22] = {0x00, 0x01, 0x0E, 0x02, 0x03, 0x14, 0x04, 0x05, 0x06, 0x07, 0x08,
                           0x10, 0x11, 0x12, 0x09, 0x0A, 0x0B, 0x0C, 0x15, 0x0D, 0x0F, 0x13};
constexpr int kBpsRow = 21;

// Types into a field as a user does: everything selected first, then key by key.
void typeInto(QWidget* field, const char* keys) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, QString::fromLatin1(keys));
}

void typeXY(PanEditWin* w, int index, const char* keys) { typeInto(w->xyEF(index), keys); }

// n characters drawn in turn from the alphabet, in a stride that reaches all of its letters.
QString digits(int n, const char* from = "0123456789ABCDEF") {
  QString out;
  for (int i = 0; i < n; ++i) out += QLatin1Char(from[(i * 11 + 3) % int(std::strlen(from))]);
  return out;
}

constexpr const char* kSprites = "PC SPRITE START 00\nPC SPRITE CREATE 00 05\nPC SPRITE CREATE 03 06\nPC SPRITE CREATE 0F 07";
constexpr const char* kShowUser = "PC SPRITE START 00\nPC SPRITE CREATE 00 FD\nPC SPRITE CREATE 01 FE\nPC SPRITE MOVE 01 10 10";

struct Row {
  const char* name;
  int command;                // command-list row 0-21
  void (*set)(PanEditWin*);   // what the user does on the page
  const char* before = "";    // lines both screens run first, so that the command shows
  const char* after = "";     // lines both run afterwards, to show what the command stored
};

const Row kRows[] = {
    {"clear in the last colour", 0, [](PanEditWin* w) { w->ColorPM(0)->setCurrentIndex(15); }},
    {"line at its low bounds", 1, [](PanEditWin* w) { typeXY(w, 0, "0"); typeXY(w, 1, "0"); }},
    {"line at its high bounds", 1, [](PanEditWin* w) { typeXY(w, 2, "80"); typeXY(w, 3, "45"); }},
    {"line past the bound, typed at the bound", 1,
     [](PanEditWin* w) {
       typeXY(w, 0, "80");
       typeXY(w, 0, "999");
       typeXY(w, 3, "4500");
     }},
    {"line below the bound", 1, [](PanEditWin* w) { typeXY(w, 1, "-1"); typeXY(w, 2, "-"); }},
    {"line with a fraction and letters", 1,
     [](PanEditWin* w) {
       typeXY(w, 0, "7.9");
       typeXY(w, 1, "12abc");
     }},
    {"line by slider at the bound", 1,
     [](PanEditWin* w) {
       w->xySld(0)->setValue(80);
       typeXY(w, 0, "81");
       w->xyUD_Up(0);
     }},
    {"circle radius below its range", 2, [](PanEditWin* w) { typeXY(w, 6, "0"); }},
    {"circle radius past a byte", 2, [](PanEditWin* w) { typeXY(w, 6, "300"); typeXY(w, 4, "81"); }},
    {"stamp of one digit", 3, [](PanEditWin* w) { w->DataCEF(0)->setPlainText("7"); }},
    {"stamp of 16 digits typed", 3, [](PanEditWin* w) { typeInto(w->DataCEF(0), "0123456789abcdef"); }},
    {"stamp of 63 digits", 3, [](PanEditWin* w) { w->DataCEF(0)->setPlainText(digits(63)); }},
    {"stamp of 70 digits", 3,
     [](PanEditWin* w) {
       w->ColorPM(3)->setCurrentIndex(15);
       w->DataCEF(0)->setPlainText(digits(70));
       typeXY(w, 7, "99");
       typeXY(w, 8, "99");
     }},
    {"stamp1 of 64 digits", 4, [](PanEditWin* w) { w->DataBEF()->setPlainText(digits(64)); }},
    {"stamp1 without data", 4,
     [](PanEditWin* w) {
       w->DataBEF()->setPlainText("");
       w->ColorPM(4)->setCurrentIndex(9);
     }},
    {"stamps flipped and turned at the bounds", 5,
     [](PanEditWin* w) {
       w->StampPM(0)->setCurrentIndex(176);
       w->FlipSC(0)->segment(1)->click();
       w->RotateSC(0)->segment(3)->click();
       typeXY(w, 11, "80");
       typeXY(w, 12, "46");
     }},
    {"stamps turned only", 5,
     [](PanEditWin* w) {
       w->FlipSC(0)->segment(0)->click();
       w->RotateSC(0)->segment(2)->click();
     }},
    {"image 7", 6, [](PanEditWin* w) { w->ImageNumPM(0)->setCurrentIndex(7); }},
    {"video off", 7, [](PanEditWin* w) { w->SegmentedControl3()->segment(0)->click(); }},
    {"video on", 7, [](PanEditWin* w) { w->SegmentedControl3()->segment(1)->click(); }},
    {"sprite start on a colour", 8, [](PanEditWin* w) { w->ImageNumPM(1)->setCurrentIndex(23); }},
    {"sprite stop", 8, [](PanEditWin* w) { w->ImageNumPM(1)->setCurrentIndex(24); }, kSprites},
    {"sprite create last sprite, last picture", 9,
     [](PanEditWin* w) {
       w->SpriteNumPM(0)->setCurrentIndex(15);
       w->StampPM(1)->setCurrentIndex(176);
     },
     kSprites},
    {"sprite move past the corner", 10,
     [](PanEditWin* w) {
       w->SpriteNumPM(1)->setCurrentIndex(3);
       typeXY(w, 13, "99");
       typeXY(w, 14, "46");
     },
     kSprites},
    {"sprite move below the corner", 10, [](PanEditWin* w) { typeXY(w, 13, "-5"); typeXY(w, 14, "0"); }, kSprites},
    {"sprite flip on", 11,
     [](PanEditWin* w) {
       w->SpriteNumPM(2)->setCurrentIndex(15);
       w->FlipSC(1)->segment(1)->click();
     },
     kSprites},
    {"sprite rotate by 90", 12, [](PanEditWin* w) { w->RotateSC(1)->segment(3)->click(); }, kSprites},
    {"sprite user without data", 13, [](PanEditWin* w) { w->DataCEF(1)->setPlainText(""); }, "", kShowUser},
    {"sprite user of one digit, FE", 13,
     [](PanEditWin* w) {
       w->StampPM(2)->setCurrentIndex(1);
       w->ColorPM(5)->setCurrentIndex(15);
       w->DataCEF(1)->setPlainText("9");
     },
     "", kShowUser},
    {"sprite user of 70 digits", 13, [](PanEditWin* w) { w->DataCEF(1)->setPlainText(digits(70)); }, "", kShowUser},
    {"sound with a muted channel", 14,
     [](PanEditWin* w) {
       w->OctavePM(0)->setCurrentIndex(7);
       QTest::mouseClick(w->MuteBtn(3), Qt::LeftButton);
     }},
    {"sound1 with pitch b", 15,
     [](PanEditWin* w) {
       w->SoundNumPM(0)->setCurrentIndex(3);
       w->PitchPM(4)->setCurrentIndex(11);
     }},
    {"music score empty", 16, [](PanEditWin* w) { w->MMLEF()->setPlainText(""); }},
    // The copies' lengths about the board's longest line: the packet copy of 42 bytes has 197
    // characters, of 43 bytes 201; the text copy of 58 bytes has 200, of 59 bytes 203.
    {"music score of 42 bytes", 16, [](PanEditWin* w) { w->MMLEF()->setPlainText(digits(42, "CDEFGAB<>")); }},
    {"music score of 43 bytes", 16, [](PanEditWin* w) { w->MMLEF()->setPlainText(digits(43, "CDEFGAB<>")); }},
    {"music score of 58 bytes", 16, [](PanEditWin* w) { w->MMLEF()->setPlainText(digits(58, "CDEFGAB<>")); }},
    {"music score of 59 bytes", 16, [](PanEditWin* w) { w->MMLEF()->setPlainText(digits(59, "CDEFGAB<>")); }},
    {"music score of 64 bytes", 16,
     [](PanEditWin* w) {
       w->TempoPM()->setCurrentIndex(15);
       w->MMLEF()->setPlainText(digits(64, "CDEFGAB<>"));
     }},
    // The board's line editor counts bytes, not characters: two characters of three make the
    // text copy of 59 bytes 203 bytes long in 199 characters.
    {"music score of 59 bytes, two characters of three", 16,
     [](PanEditWin* w) { w->MMLEF()->setPlainText(QStringLiteral("ドド") + digits(53, "CDEFGAB")); }},
    {"music score of 70 bytes, one character of three", 16,
     [](PanEditWin* w) { w->MMLEF()->setPlainText(QStringLiteral("ド") + digits(67, "CDEFGAB")); }},
    {"music play", 17, [](PanEditWin* w) { w->PlayPlaySC()->segment(1)->click(); w->SoundNumPM(2)->setCurrentIndex(3); }},
    {"music load FF", 18, [](PanEditWin* w) { w->MMLNumPM()->setCurrentIndex(4); }},
    {"reset", 19, [](PanEditWin*) {}, kSprites},
    {"out, every port", 20, [](PanEditWin* w) { for (int i = 0; i < 8; ++i) w->OutPortCB(i)->setChecked(true); }},
    {"bps 921600", kBpsRow, [](PanEditWin* w) { w->BpsCB()->setCurrentIndex(13); }},
    // A typed text that is no rate ("abc", "-1") writes no command at all: the builders' and the
    // window's tests show its refusal.
    {"bps typed", kBpsRow, [](PanEditWin* w) { typeInto(w->BpsCB(), "100000"); }},
};

// The bytes a text form stands for, read by the text form's rules: the command words (those
// that are not hexadecimal), then each argument word's digit pairs in order, the four-digit
// rate low byte first.
QByteArray textBytes(const QString& text, int command) {
  QByteArray out;
  const QStringList words = text.split(u' ');
  for (qsizetype i = 1; i < words.size(); ++i) {
    bool hex = !words[i].isEmpty();
    for (QChar c : words[i]) hex = hex && QStringLiteral("0123456789ABCDEFabcdef").contains(c);
    if (!hex) continue;
    QByteArray word = QByteArray::fromHex(words[i].toLatin1());
    if (command == kBpsRow) std::reverse(word.begin(), word.end());
    out += word;
  }
  return QByteArray("\x80", 1) + char(3 + out.size()) + char(kCode[command]) + out;
}

// The bytes of a packet form's items read as board BASIC reads numbers: "#" and hexadecimal
// digits, or decimal digits.
QByteArray chrBytes(const QString& chr) {
  QByteArray out;
  if (!chr.startsWith(u"CHR$(") || !chr.endsWith(u')')) return out;
  for (const QString& item : chr.mid(5, chr.size() - 6).split(u','))
    out += char(item.startsWith(u'#') ? item.mid(1).toInt(nullptr, 16) : item.toInt());
  return out;
}

// What a screen shows and keeps after a command: the picture, the sprites, and the output
// ports and rate it reported.
struct Seen {
  QImage picture;
  std::vector<std::array<std::int64_t, 5>> sprites;
  std::array<bool, 8> out{};
  qint64 rate = -1;
  bool operator==(const Seen&) const = default;
};

class Watch {
public:
  explicit Watch(RevIdozScreen& s) : screen(s) {
    out = QObject::connect(&s, &RevIdozScreen::Out, [this](std::array<bool, 8> bits) { seen.out = bits; });
    bps = QObject::connect(&s, &RevIdozScreen::Bps, [this](qint64 r) { seen.rate = r; });
  }
  ~Watch() {
    QObject::disconnect(out);
    QObject::disconnect(bps);
  }
  void run(const char* lines) {
    for (const QByteArray& line : QByteArray(lines).split('\n'))
      if (!line.isEmpty()) screen.Execute(line);
  }
  Seen now() {
    seen.picture = screen.composed().convertToFormat(QImage::Format_RGB32);
    seen.sprites.clear();
    for (const MySprite& s : screen.mSprite) seen.sprites.push_back({s.mN, s.mX, s.mY, s.mF, s.mR});
    return seen;
  }
  RevIdozScreen& screen;
  Seen seen;
  QMetaObject::Connection out, bps;
};

class AssistantAgrees : public gbtest::GbTest {
protected:
  void SetUp() override {
    GbTest::SetUp();
    revidozmodule::setSheetSources(gbtest::markedSpriteSheet, gbtest::markedImageSheet);
  }
  void TearDown() override {
    delete PanEditWin::existing();
    GbTest::TearDown();
  }
  kwtest::FakePlatformServices services;
};

TEST_F(AssistantAgrees, TextPacketApplyAndTheBoardForEveryCommand) {
  PanEditWin* w = PanEditWin::instance();
  ASSERT_TRUE(QTest::qWaitFor([w] { return w->CommandPM()->currentIndex() == 0; }, 3000));
  QTemporaryDir home;
  kwtest::BoardSession board(home.path().toStdString());
  ASSERT_TRUE(board.started());
  int refused = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    w->CommandPM()->setCurrentIndex(row.command);
    row.set(w);
    const QString text = w->CmdEF(0)->text(), chr = w->CmdEF(1)->text();
    SCOPED_TRACE(text.toStdString() + "  " + chr.toStdString());

    // Every coordinate field shows the number its slider holds, within the slider's range.
    for (int i = 0; i < 15; ++i) {
      QByteArray shown = w->xyEF(i)->text().toLatin1();
      EXPECT_EQ(revidozforms::leadingNumber(shown), w->xySld(i)->value()) << "field " << i << ": " << shown.data();
    }

    // Each copy printed by the board: the text form itself, and the packet the text form stands
    // for; a copy longer than the board takes is refused by it, and only such a copy is warned of.
    QByteArray packet;
    for (int copy : {0, 1}) {
      const qsizetype warnings = services.messages().size();
      QTest::mouseClick(w->CopyBtn(copy), Qt::LeftButton);
      const QString line = QGuiApplication::clipboard()->text();
      const std::string printed = board.typed(line.toStdString());
      // A line the board runs ends in the print's line end and the prompt. A longer line than it
      // takes never runs: the board answers "Too long", or loses its end when it comes faster
      // than the key ring empties.
      const bool ran = printed.ends_with("\nOK\n");
      EXPECT_EQ(services.messages().size() - warnings, ran ? 0 : 1) << line.size() << " characters: " << printed;
      refused += !ran;
      if (!ran) continue;
      const std::string out = printed.substr(0, printed.size() - 4);
      if (copy == 0) EXPECT_EQ(out, text.toStdString());
      else packet = QByteArray(out.data(), qsizetype(out.size()));
    }
    // A copy the board refused: the bytes its items stand for as BASIC numbers.
    if (packet.isEmpty()) packet = chrBytes(chr);
    EXPECT_EQ(packet.toHex(' ').toStdString(), textBytes(text, row.command).toHex(' ').toStdString());

    // Apply draws and keeps what the packet does on a board switched on afresh.
    if (!w->ExeBtn()->isEnabled()) continue;
    RevIdozScreen fresh;
    Watch byPacket(fresh), byApply(w->PanCan()->screen());
    for (Watch* s : {&byPacket, &byApply}) {
      s->screen.Open();
      s->run("PC VIDEO 01");
      s->screen.Reset();
      s->run(row.before);
    }
    QTest::mouseClick(w->ExeBtn(), Qt::LeftButton);
    byApply.run(row.after);
    const Seen applied = byApply.now();
    fresh.Execute(packet);
    byPacket.run(row.after);
    EXPECT_TRUE(byPacket.now() == applied);
  }
  EXPECT_EQ(services.messages().size(), refused);
  EXPECT_GE(refused, 2);
}

}  // namespace
