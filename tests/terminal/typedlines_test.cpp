// Every sender that types program lines asks one rule before anything goes out: a program with a
// line the board's line editor would not keep as it stands is refused, naming the line and the
// reason; nothing reaches the board and its program stays as it was. The same program without
// that line goes whole. The terminal window on a board played by the real Orvane_App, judged by
// the wire and the board's own LIST.
#include "terminal/AppBoardWindow.h"

#include "../webemu/WebEmuFixture.h"

#include "charset/OVFDModule.h"
#include "controls/TxBBB.h"
#include "editor/EditDocs.h"
#include "editor/EditWin.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLoad.h"
#include "webemu/RAZarWin.h"

#include <QClipboard>
#include <QGuiApplication>

#include <memory>
#include <optional>
#include <ostream>

using namespace termtest;

namespace {

enum class Sender { Send, SendSel, Drop, SendClip, WebToBoard, SlotWindow };

struct SenderCase {
  Sender sender;
  const char* name;
  QByteArray goodList;  // the board's LIST after the program without the bad line went
};

void PrintTo(const SenderCase& c, std::ostream* out) { *out << c.name; }

// A line the board would not keep, the second of a program between two it keeps; as a slot text,
// the same code after the slot's number (a list file cannot hold codes 10 and 13: its reader
// starts a new row there).
struct BadLine {
  const char* name;
  QByteArray line;
  QString reason;  // as the refusal words it
  std::optional<QByteArray> slotText;
};

QList<BadLine> badLines() {
  const auto inString = [](char code) { return QByteArray("20 PRINT \"A") + code + "B\""; };
  const auto code = [](int c) { return QStringLiteral("holds code %1,").arg(c); };
  return {
      {"code 10 in a string", inString('\n'), code(10), std::nullopt},
      {"code 13 in a string", inString('\r'), code(13), std::nullopt},
      {"code 0 in a string", inString('\0'), code(0), QByteArray("3") + '\0'},
      {"code 8 in a string", inString('\x08'), code(8), QByteArray("3\x08")},
      {"code 28 in a string", inString('\x1c'), code(28), QByteArray("3\x1c")},
      {"code 30 in a string", inString('\x1e'), code(30), QByteArray("3\x1e")},
      {"a line one past the board's length", "20 REM " + QByteArray(194, 'X'),
       QStringLiteral("is 201 characters long"), "3" + QByteArray(196, '0')},
  };
}

const QString B0 = QStringLiteral("http://127.0.0.1:9/app/Orvane");
const QString B1 = QStringLiteral("http://127.0.0.1:9/web");

class TypedLinesTest : public AppBoardWindowTest, public ::testing::WithParamInterface<SenderCase> {
protected:
  void SetUp() override {
    wifiAddOn = false;
    AppBoardWindowTest::SetUp();
    mOld0 = OVFDModule::Settings::kRAZarAddress0;
    mOld1 = OVFDModule::Settings::kRAZarAddress1;
    OVFDModule::Settings::setRAZarAddresses(B0, B1);
    // Slot 3 holds a program of its own, which the slot window's LOAD brings back.
    app->typeDirect("NEW\n10 PRINT \"SLOT\"\n");
    ASSERT_FALSE(app->command("SAVE3").isNull());
  }
  void TearDown() override {
    editor.reset();
    delete web.data();
    OVFDModule::Settings::setRAZarAddresses(mOld0, mOld1);
    AppBoardWindowTest::TearDown();
  }

  // The board holds a program of its own, which a refused send must leave as it is.
  QByteArray boardHoldsItsProgram() {
    app->typeDirect("NEW\n1 REM KEEP\n");
    const QByteArray listed = app->list();
    app->takeWire();
    return listed;
  }

  // A memory image of lines, the file a user opens in the editor and the web emulator and drops
  // on the terminal.
  QString imageFile(const QList<QByteArray>& lines) {
    const QString path = dir.filePath(QStringLiteral("prog.bas"));
    const OVFDModule::MemImage image = OVFDModule::ConvertBasicToMem(lines);
    EXPECT_TRUE(image.status.ok()) << image.status.message().toStdString();
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(image.bytes);
    return path;
  }

  // The sender's action on the program in file, as the user takes it; slotText is what the slot
  // window's list file gives as the slot.
  void send(const QString& file, const QByteArray& slotText) {
    const OVFDModule::ProgramText program = OVFDModule::LoadProgram(file, 0);
    ASSERT_TRUE(program.status.ok());
    const QString shown = OVFDModule::U16toU8(program.text, true);  // as an editor opens the file
    switch (GetParam().sender) {
      case Sender::Send:
      case Sender::SendSel: {
        editor = std::make_unique<EditWin>(1);
        new EditDocs(*editor);
        editor->mTw = kw::termSendPort();
        editor->setListingText(shown);
        const int button = GetParam().sender == Sender::Send ? 0 : 1;
        if (button == 1) editor->ListEF->selectAll();
        editor->SendBB(button)->click();
        return;
      }
      case Sender::Drop: w->ResEF_DropObject({file}, {}); return;
      case Sender::SendClip:
        QGuiApplication::clipboard()->setText(shown);
        w->ClipSndBB->click();
        return;
      case Sender::WebToBoard: {
        delete web.data();
        web = new RAZarWin;
        web->mRAZarURL = B0;
        auto* bridge = static_cast<webtest::RecordingBridge*>(web->bridge());
        if (!web->DoOpenRAZar(file)) return;
        const QString link = bridge->loads.last();
        bridge->complete(link);
        web->SendBB()->click();
        bridge->complete(link);
        clock->advance(800);
        return;
      }
      case Sender::SlotWindow: {
        QFile f(slotLists.filePath(QStringLiteral("OnBoard0.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(slotText + "\t10 PRINT \"SLOT\"\t\n");
        f.close();
        delete RomWin::existing();
        RomWin::openAndLoad();
        RomWin* slotWin = RomWin::existing();
        ASSERT_TRUE(slotWin);
        ASSERT_GE(slotWin->rlb()->rowCount(), 1);
        slotWin->rlb()->selectRow(0);
        slotWin->LoadBB()->click();
        return;
      }
    }
  }

  webtest::BridgeRecorder recorder{false};
  std::unique_ptr<EditWin> editor;
  QPointer<RAZarWin> web;
  QString mOld0, mOld1;
};

TEST_P(TypedLinesTest, ALineTheBoardWouldNotKeepIsRefusedAndTheRestGoesWhole) {
  const bool slotWindow = GetParam().sender == Sender::SlotWindow;
  for (const BadLine& bad : badLines()) {
    SCOPED_TRACE(bad.name);
    if (slotWindow && !bad.slotText) continue;
    const QByteArray kept = boardHoldsItsProgram();
    ASSERT_EQ(kept, QByteArray("1 REM KEEP\n"));
    services.clear();
    send(imageFile({"10 PRINT 1", bad.line, "30 END"}), bad.slotText.value_or(QByteArray()));
    paceToTheEnd();
    kwtest::spin(50);
    EXPECT_EQ(app->takeWire(), QByteArray());
    EXPECT_EQ(app->list(), kept);
    const QStringList said = services.messages();
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    const QString place = slotWindow ? QStringLiteral("line 1 of the program ")
                                     : QStringLiteral("line 2 of the program (line 20) ");
    EXPECT_TRUE(said[0].contains(place + bad.reason)) << said[0].toStdString();
  }
  // The same program without the bad line (the slot's plain number) goes whole.
  boardHoldsItsProgram();
  services.clear();
  send(imageFile({"10 PRINT 1", "30 END"}), "3");
  paceToTheEnd();
  EXPECT_EQ(app->list(), GetParam().goodList);
  EXPECT_EQ(services.messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Senders, TypedLinesTest,
    ::testing::Values(SenderCase{Sender::Send, "Send", "10 PRINT 1\n30 END\n"},
                      SenderCase{Sender::SendSel, "SendSel", "1 REM KEEP\n10 PRINT 1\n30 END\n"},
                      SenderCase{Sender::Drop, "Drop", "1 REM KEEP\n10 PRINT 1\n30 END\n"},
                      SenderCase{Sender::SendClip, "SendClip", "1 REM KEEP\n10 PRINT 1\n30 END\n"},
                      SenderCase{Sender::WebToBoard, "WebToBoard", "10 PRINT 1\n30 END\n"},
                      SenderCase{Sender::SlotWindow, "SlotWindow", "10 PRINT \"SLOT\"\n"}),
    [](const ::testing::TestParamInfo<SenderCase>& row) { return std::string(row.param.name); });

}  // namespace
