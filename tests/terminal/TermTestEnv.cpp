// The terminal tests' fixture.
#include "terminal/TermTestEnv.h"

#include "charset/RbtModule.h"
#include "platform/AppGlobals.h"
#include "platform/SerialLink.h"
#include "prefs/PreferClass.h"

namespace termtest {

void TermTest::SetUp() {
  mPref = new PreferClass;
  AppModule::gPref = mPref;
  AppModule::gRTR = QStringLiteral("\n");
  AppModule::gLF = QStringLiteral("\n");
  AppModule::gCR = QStringLiteral("\r");
  RbtModule::gSSize = 9;
  kw::setPortNameProvider([this] {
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

QByteArray hex(const char* pairs) {
  return QByteArray::fromHex(QByteArray(pairs).replace(' ', ""));
}

}  // namespace termtest
