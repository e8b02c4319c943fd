// Local app mode: the board's interpreter runs as a child process in place of a board. What the
// terminal writes on its default route goes to the app's input while routing is on; the app's
// output takes the receive path as a board's would. The link bridges app and board.
#include "terminal/TermCore.h"

#include "platform/AppGlobals.h"
#include "platform/AppPlaces.h"
#include "platform/PlatformServices.h"
#include "platform/ToolRunner.h"
#include "prefs/PreferClass.h"
#include "terminal/RazIvozi.h"

#include <QDir>

QStringList TermCore::ovAppArguments(qint64 keyMap, qint64 charMap) {
  QStringList arguments;
  if (keyMap == 1) arguments << QStringLiteral("--keymapus");
  if (charMap == 1) arguments << QStringLiteral("--monglian");
  if (charMap == 2) arguments << QStringLiteral("--vietnamese");
  return arguments;
}

std::optional<QString> TermCore::orvaneAppFile() const {
  if (findOrvaneApp) return findOrvaneApp();
  return kw::places::GetOrvaneAppFile(AppModule::gPref ? AppModule::gPref->mOVApFile : QString());
}

void TermCore::ChangeAppTermMode(bool routed) {
  emit appTermModeChanged(routed);
}

void TermCore::appIdle(const QString& message) {
  mAppWork = false;
  if (mAppTerm) mMJ->stop();  // the add-on's calls were the app's: nobody waits for them now
  mAppTerm = false;
  emit appButtonChanged(false);
  ChangeAppTermMode(false);
  if (!message.isEmpty()) kw::platform().message(message, kw::MsgIcon::Caution);
}

void TermCore::AppModeBB_Action(bool pressed) {
  if (!mAppWork && !orvaneAppFile()) {
    kw::OpenDialogSpec spec;
    spec.buttonCaption = QStringLiteral("Select");
    spec.title = QStringLiteral("Select Orvane Ap file");
    spec.prompt = QStringLiteral("Select Orvane Ap file...");
    const std::optional<QString> chosen = kw::platform().openFile(spec);
    if (!chosen) {
      // Nothing started: the button must not stay down as if the app ran.
      emit appButtonChanged(false);
      return;
    }
    if (PreferClass* pref = AppModule::gPref) {
      pref->mOVApFile = *chosen;
      pref->WriteData();
    }
    if (!orvaneAppFile()) {
      appIdle(QStringLiteral("\"%1\" is no program that can be run.").arg(QDir::toNativeSeparators(*chosen)));
      return;
    }
  }
  // The add-on's answers go on the default route: a call made for one side must not answer
  // the other.
  if (mAppTerm != pressed) mMJ->stop();
  mAppTerm = pressed;
  ChangeAppTermMode(pressed);
  if (!mAppWork) {
    mAppWork = true;
    if (hooks.LaunchOVApp) hooks.LaunchOVApp();
  }
}

bool TermCore::_OptOrvaneAppItem_Action() {
  if (mAppWork) return true;
  emit appButtonChanged(true);
  mAppWork = true;
  if (!mAppTerm) mMJ->stop();
  mAppTerm = true;
  ChangeAppTermMode(true);
  if (hooks.LaunchOVApp) hooks.LaunchOVApp();
  return true;
}

void TermCore::AppLinkBB_Action(bool on) {
  mAppLink = on;
}

void TermCore::LaunchOVApp() {
  if (mOvap->isRunning()) return;
  const std::optional<QString> file = orvaneAppFile();
  if (!file) {
    appIdle(QStringLiteral("The Orvane Ap program was not found."));
    return;
  }
  const PreferClass* pref = AppModule::gPref;
  kw::ToolRun run;
  run.program = *file;
  // The app itself, with its options as separate arguments: nothing of a path or a preference
  // is ever read as a command, and nothing typed early is read by anything but the app.
  run.arguments = ovAppArguments(pref ? pref->mOVApKeyMap : 0, pref ? pref->mOVApCharMap : 0);
  mOvap->startInteractive(run);
}

void TermCore::SendOVApp(const QByteArray& bytes) {
  if (mOvap->isRunning()) mOvap->write(bytes);
}

void TermCore::ovap_DataAvailable(const QByteArray& chunk) {
  if (chunk.isEmpty()) return;
  if (mAppLink) SendData(chunk, 1);
  SetReceiveData(chunk, 2);
}

void TermCore::ovap_Completed(const kw::ToolResult& result) {
  const std::optional<QString> notStarted = kw::startFailure(result);
  // Where the run's watcher failed, the app was never tried: the words name the watcher alone.
  if (!notStarted) appIdle(QString());
  else if (result.watcherFailed) appIdle(*notStarted);
  else appIdle(QStringLiteral("The Orvane Ap program could not be started.\n%1").arg(*notStarted));
}

void TermCore::releaseApp() {
  if (mOvap->isRunning()) mOvap->release(500);
}

void TermCore::RazIvoziBB_Action(bool pressed) {
  mMJSim = pressed;
  if (!pressed) {
    mMJ->stop();
    ++mMJRound;
    dropHeldAnswers(QStringLiteral("the add-on was switched off"));
  }
  // Switched either way, the add-on starts afresh: a board that talks on after a stop without
  // reporting it would otherwise keep it silent until the next command is sent.
  mOldOutput.clear();
  mMJDeafTold = false;
}

void TermCore::DoRazIvoziData(const QByteArray& text) {
  mMJ->DoRazIvoziData(text);
}
