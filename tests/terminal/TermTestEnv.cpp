// The terminal tests' fixture.
#include "terminal/TermTestEnv.h"

#include "charset/CharModule.h"
#include "charset/CharPrefs.h"
#include "charset/RbtModule.h"
#include "platform/AppGlobals.h"
#include "platform/SerialLink.h"
#include "platform/SequenceRunner.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"

namespace termtest {

// Builds and takes down the state the terminal tests share: global preferences, line ends and a
// port list answered from the fixture. BoardTermTest adds a connected core on top, so its SetUp
// runs the base one first and its TearDown runs the base one last. The free functions advance a
// virtual clock and read loaded characters back as dot rows.
void TermTest::SetUp() {
  mPref = new PreferClass;
  AppModule::gPref = mPref;
  AppModule::gRTR = QStringLiteral("\n");
  AppModule::gLF = QStringLiteral("\n");
  AppModule::gCR = QStringLiteral("\r");
  RbtModule::gSSize = 9;
  kw::setPortNameProvider([this] {
    // Evaluated at each call, so boards added later are listed too; listNone wins over
    // listedNames, which wins over the boards.
    if (listNone) return QStringList{};
    if (!listedNames.isEmpty()) return listedNames;
    QStringList names;
    for (const auto& b : boards) names << b->portName();
    return names;
  });
}

void TermTest::TearDown() {
  kw::setPortNameProvider({});
  boards.clear();
  AppModule::gPref = nullptr;
  delete mPref;
  mPref = nullptr;
  AppModule::gRTR = QStringLiteral("\n");
}

void BoardTermTest::SetUp() {
  TermTest::SetUp();
  if (virtualClock) clock = std::make_unique<kwtest::VirtualClock>();
  if (appBoard) {
    app = std::make_unique<kwtest::AppBoard>();
    ASSERT_TRUE(app->started());
    listedNames = {app->portName()};
  } else {
    board = &addBoard();
  }
  core = std::make_unique<TermCore>(views);
  port = std::make_unique<CorePort>(*core);
  core->EOLCodePM_Open();
  core->MakeSerialPortPopupMenu();
  core->DoConnect();
  ASSERT_TRUE(core->mConnected);
}

void BoardTermTest::TearDown() {
  // Reverse of construction: port was built on *core, so it goes first.
  clock.reset();
  port.reset();
  core.reset();
  app.reset();
  TermTest::TearDown();
}

kwtest::FakeBoard& TermTest::addBoard() {
  boards.push_back(std::make_unique<kwtest::FakeBoard>());
  return *boards.back();
}

bool paceUntil(kwtest::VirtualClock& clock, const std::function<bool()>& done, int limitMs) {
  // The limit counts virtual time: 60000 allows 6000 steps of 10 ms.
  for (int ms = 0; ms < limitMs; ms += 10) {
    if (done()) return true;
    clock.advance(10);
    kwtest::spin(2);
  }
  return done();
}

void paceToTheEnd(kwtest::VirtualClock& clock) {
  paceUntil(clock, [] { return !kw::sequenceRunner().busy(); }, 60000);
  // This condition never holds, so the clock always moves a further 1000 ms after the runner is
  // idle.
  paceUntil(clock, [] { return false; }, 1000);
  kwtest::spin(200);
}

QByteArray hex(const char* pairs) {
  return QByteArray::fromHex(QByteArray(pairs).replace(' ', ""));
}

CharModule::FontRows importedCharacters(kwtest::FakePlatformServices& services, const QString& file) {
  // Loading overwrites these globals, so they are saved here and put back before returning.
  const QString slot = CharModule::charPrefs().chrBit(0);
  const auto pictures = CharModule::gCPic;
  const auto sheets = CharModule::gCMtrx;
  const auto selection = CharModule::gCSel;
  services.openAnswers.push_back({file});
  CharModule::LoadCharData(0);
  CharModule::FontRows rows{};
  for (int code = 0; code < 256; ++code) {
    const QImage& glyph = CharModule::gCPic[1][std::size_t(code)];  // black ink where a dot is set
    // A null glyph leaves its rows zero. The leftmost pixel is the top bit: for code 65, row 2, a
    // black pixel at x = 3 sets 0x10 in rows[522].
    for (int r = 0; r < 8 && !glyph.isNull(); ++r)
      for (int x = 0; x < 8; ++x)
        if (glyph.pixel(x, r) == qRgb(0, 0, 0)) rows[std::size_t(code * 8 + r)] |= std::uint8_t(0x80u >> x);
  }
  CharModule::charPrefs().setChrBit(0, slot);
  CharModule::gCPic = pictures;
  CharModule::gCMtrx = sheets;
  CharModule::gCSel = selection;
  return rows;
}

}  // namespace termtest
