// Set-up of the preferences window's behaviour tests: a private home with real preference files,
// a memory credential store, recording platform services, a recording tool window, and the
// preferences object the window edits.
#pragma once

#include "charset/BoardFonts.h"
#include "charset/RbtModule.h"
#include "platform/AIProfilePopupHolder.h"
#include "platform/CaptureSinks.h"
#include "platform/SecretStore.h"
#include "platform/TermSendPort.h"
#include "platform/ToolWinPort.h"
#include "prefs/PreferClass.h"
#include "prefs/RegModuleColors.h"
#include "prefswin/PrefWin.h"
#include "support/FakePlatformServices.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The tool window as OK reaches it: counts the link rebuilds and notes the links they saw.
class RecordingToolWin final : public kw::ToolWinPort {
public:
  int rebuilds = 0;
  QStringList sitesSeen;
  void setTermConnected(bool) override {}
  int importTypeRow() const override { return 0; }
  void placeTerminal(QWidget*) override {}
  void rebuildLinks() override {
    ++rebuilds;
    const PreferClass& p = *AppModule::gPref;
    sitesSeen = {p.mLinkSite[0], p.mLinkSite[1], p.mLinkSite[2]};
  }
};

// A window with an AI profile popup: counts its refills and whether kwk.txt existed then.
class RecordingHolder final : public QWidget, public kw::AIProfilePopupHolder {
public:
  explicit RecordingHolder(QString prefsFile) : mFile(std::move(prefsFile)) {}
  int refreshes = 0;
  bool fileExisted = false;
  qint64 countSeen = -1;
  void RefreshAIProfiles() override {
    ++refreshes;
    fileExisted = QFile::exists(mFile);
    countSeen = AppModule::gPref->mAICount;
  }

private:
  QString mFile;
};

class PrefWinBehaviour : public ::testing::Test {
protected:
  static void SetUpTestSuite() { CharModule::registerBoardFonts(); }

  void SetUp() override {
    mPreviousStore = kw::setSecretStore(&store);
    PreferClass::ForgetRunReports();
    PreferClass::gInstalledFamilies = [this] { return families; };
    for (RegModule::ColorPair* pair : {&RegModule::gNumcolor, &RegModule::gVarcolor, &RegModule::gLinecolor,
                                       &RegModule::gArraycolor, &RegModule::gStringcolor, &RegModule::gRemcolor,
                                       &RegModule::gHexcolor, &RegModule::gBincolor, &RegModule::gCompcolor,
                                       &RegModule::gLoopcolor, &RegModule::gJumpcolor, &RegModule::gOpcolor})
      *pair = {};
    RegModule::gMakeSyntaxColorHook = nullptr;
    RbtModule::gSSize = 9;
    reload();
    kw::setToolWinPort(&tool);
    PrefWin::gShowModal = [this](PrefWin* w) { shownPages.push_back(w->ppp()->currentIndex()); };
  }

  void TearDown() override {
    delete PrefWin::existing();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PrefWin::gShowModal = nullptr;
    kw::setCharDumpProgress(nullptr);
    kw::setToolWinPort(nullptr);
    kw::setTermSendPort(nullptr);
    AppModule::gPref = nullptr;
    prefs.reset();
    kw::setSecretStore(mPreviousStore);
    PreferClass::gInstalledFamilies = nullptr;
  }

  // A preferences object as start-up makes it from the files in the home.
  void reload() {
    AppModule::gPref = nullptr;
    prefs = std::make_unique<PreferClass>();
    prefs->ReadData();
    AppModule::gPref = prefs.get();
  }

  PrefWin* open() { return PrefWin::shared(); }
  // OK or Cancel, then the closed window goes.
  static void ok(PrefWin* w) {
    w->OK()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void cancel(PrefWin* w) {
    w->PushButton2()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QString folder() const { return *prefs->PreferFolder(); }
  QString file(const char* name) const { return folder() + QLatin1Char('/') + QLatin1String(name); }
  static QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  std::unique_ptr<kwtest::TempHome> home = std::make_unique<kwtest::TempHome>();
  kwtest::FakePlatformServices platform;
  kw::MemorySecretStore store;
  RecordingToolWin tool;
  QStringList families{QStringLiteral("Orvane-for-Display 1.4"), QStringLiteral("orvane 1.2"),
                       QStringLiteral("Fennick-for-Display"), QStringLiteral("Tovrik-for-Display"),
                       QStringLiteral("DejaVu Sans")};
  std::unique_ptr<PreferClass> prefs;
  std::vector<int> shownPages;

private:
  kw::SecretStore* mPreviousStore = nullptr;
};
