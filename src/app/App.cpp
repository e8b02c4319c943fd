// The application object: events, menu commands, quitting and unexpected errors.
#include "app/App.h"

#include "app/AboutWin.h"
#include "app/AppModule.h"
#include "app/Launchers.h"
#include "app/MainMenuBar.h"
#include "platform/WinModule.h"
#include "app/toolwin.h"
#include "charset/OVFDModule.h"
#include "formats/ProgramLoad.h"
#include "platform/AppLinks.h"
#include "platform/DocumentWindow.h"
#include "platform/FileDispatchPort.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"
#include "platform/Quitting.h"
#include "platform/TermSendPort.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QPointer>
#include <QUrl>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

QString demangled(const std::type_info* type) {
  if (!type) return QStringLiteral("RuntimeException");
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
  return QString::fromUtf8(status == 0 && name ? name.get() : type->name());
}

bool openAddress(const QString& address) {
  kw::platform().openUrl(QUrl(address));
  return true;
}

}  // namespace

QString exceptionTypeName(std::exception_ptr error) {
  if (!error) return QStringLiteral("RuntimeException");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return demangled(&typeid(e));
  } catch (...) {
    return demangled(abi::__cxa_current_exception_type());
  }
}

QString App::longVersion() {
  return QStringLiteral("ver ") + kShortVersion + QStringLiteral(" (build %1), Pellion Utilities").arg(kNonRelease);
}

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Kiltwick"));
  setOrganizationName(QStringLiteral("Pellion Utilities"));
  setApplicationVersion(kShortVersion);
  // The run ends when the tool window closes, not when the splash (the first window) does.
  setQuitOnLastWindowClosed(false);
  kw::menu::setErrorRoute([this](std::exception_ptr error) { Event_UnhandledException(error); });
}

App::~App() {
  kw::menu::setErrorRoute({});
  delete toolwin::existing();
  MainMenuBar::destroyInstance();
}

App* App::instance() {
  return dynamic_cast<App*>(QCoreApplication::instance());
}

QString App::kFileQuit(const QString& language) {
  return Localize::lookup(QStringLiteral("App.kFileQuit"), QStringLiteral("&Quit"), language);
}

bool App::notify(QObject* receiver, QEvent* event) {
  try {
    if (event->type() == QEvent::FileOpen && receiver == this) {
      Event_OpenDocument(static_cast<QFileOpenEvent*>(event)->file());
      return true;
    }
    return QApplication::notify(receiver, event);
  } catch (...) {
    Event_UnhandledException(std::current_exception());
    return false;
  }
}

void App::guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    Event_UnhandledException(std::current_exception());
  }
}

bool App::Event_Open() {
  bool fontsThere = true;
  guarded([&fontsThere] { fontsThere = AppModule::CheckFont(); });
  if (!fontsThere) {
    mExitStatus = 0;  // the user chose Quit: nothing is read or written
    return false;
  }
  guarded([] {
    AboutWin splash;
    splash.WelCome();
  });
  bool prefsThere = true;
  guarded([&prefsThere] { prefsThere = AppModule::Init(); });
  if (!prefsThere) {
    mExitStatus = 1;  // the preferences folder cannot be had; the user has been told
    return false;
  }
  guarded([] { OVFDModule::Init(); });
  // After an error in the initialisation the run goes on with the defaults.
  if (!AppModule::gPref) AppModule::gPref = new PreferClass;
  return true;
}

void App::Event_OpenDocument(const QString& path) {
  if (path.isEmpty()) return;
  const QFileInfo info(path);
  if (info.isDir()) {
    // Said as every opener says it, so the user knows why nothing opened.
    kw::platform().message(OVFDModule::refusedMessage(path, {OVFDModule::LoadRefusal::NotAFile, {}}),
                           kw::MsgIcon::Caution);
    return;
  }
  if (!info.exists()) {
    kw::platform().message(QStringLiteral("The file could not be found:\n") + path, kw::MsgIcon::Caution);
    return;
  }
  toolwin::instance();
  if (kw::FileDispatchPort* files = kw::fileDispatchPort())
    files->DoFileOpen(info.absoluteFilePath());
  else
    kw::platform().message(QStringLiteral("This version cannot open program files yet:\n") + path, kw::MsgIcon::Caution);
}

bool App::Event_UnhandledException(std::exception_ptr error) {
  if (!error) return true;
  QString message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
  }
  kw::platform().message(QStringLiteral("予期しないエラーが発生しました (") + exceptionTypeName(error) +
                             QStringLiteral(")\n") + message,
                         kw::MsgIcon::Stop);
  return true;
}

void App::bindMenuHandlers() {
  auto bind = [this](const char* name, bool (App::*handler)()) {
    kw::menu::bindHandler(this, QString::fromLatin1(name), [this, handler] { return (this->*handler)(); });
  };
  bind("AboutAppItem", &App::_AboutAppItem_Action);
  bind("FilePageSetup", &App::_FilePageSetup_Action);
  bind("HelpOrvaneFAN", &App::_HelpOrvaneFAN_Action);
  bind("HelpOVOfficial", &App::_HelpOVOfficial_Action);
  bind("HelpOVResipi", &App::_HelpOVResipi_Action);
  bind("HelpKiltwickOfficial", &App::_HelpKiltwickOfficial_Action);
  bind("OptOrvaneWebItem", &App::_OptOrvaneWebItem_Action);
  bind("OptionKestrixItem", &App::_OptionKestrixItem_Action);
  bind("WindowTool", &App::_WindowTool_Action);
  // Every launcher with a menu item: enabled while what it opens is there.
  for (const launchers::Launcher& l : launchers::all()) {
    if (!l.item) continue;
    const launchers::Launcher* row = &l;
    kw::menu::bindHandler(
        this, QString::fromLatin1(l.item),
        [row] {
          row->action();
          return true;
        },
        row->available);
  }
  // The menu bar's quit: the same as the class library's own quit command.
  kw::menu::bindHandler(this, QStringLiteral("FileQuit"), [this] { return quitApplication(); });
}

bool App::isQuitting() {
  return kw::quitting();
}

bool App::quitApplication() {
  if (kw::quitting()) return true;
  kw::setQuitting(true);
  if (!closeOtherWindows(toolwin::existing())) {
    kw::setQuitting(false);
    return true;
  }
  // The flag stays set: the run is ending, and a window asked to close from now on closes.
  if (toolwin* tool = toolwin::existing())
    tool->close();
  else
    QCoreApplication::exit(0);
  return true;
}

bool App::closeOtherWindows(QWidget* except) {
  // Guarded: closing one window may delete another of the snapshot (an editor its find window).
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows.append(w);
  auto closes = [except](const QWidget* w) {
    return w && w != except && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
  };
  // Every changed document (a program, a converter's source) is asked about before anything
  // closes, so a Cancel leaves the whole run as it was. A window answered Save (and saved) or
  // Don't Save then closes without a second question.
  QList<QPointer<QWidget>> answered;
  for (const QPointer<QWidget>& w : windows) {
    auto* document = dynamic_cast<kw::DocumentWindow*>(w.data());
    if (!document || !closes(w)) continue;
    if (document->Event_CancelClose(true)) return false;
    answered.append(w);
  }
  for (const QPointer<QWidget>& w : windows) {
    if (!closes(w)) continue;
    if (answered.contains(w)) {
      if (auto* document = dynamic_cast<kw::DocumentWindow*>(w.data())) document->closeUnasked();
      continue;
    }
    if (!w->close()) return false;
  }
  return true;
}

bool App::_AboutAppItem_Action() {
  AboutWin about;
  about.exec();
  return true;
}

bool App::_FilePageSetup_Action() {
  if (!AppModule::gPref) return true;
  if (const auto confirmed = kw::platform().pageSetup(AppModule::gPref->mPageSetup))
    AppModule::gPref->mPageSetup = *confirmed;
  return true;
}

bool App::_HelpOrvaneFAN_Action() { return openAddress(AppLinks::kOrvaneFan); }
bool App::_HelpOVOfficial_Action() { return openAddress(AppLinks::kOrvaneOfficial); }
bool App::_HelpOVResipi_Action() { return openAddress(AppLinks::kOrvaneRecipe); }
bool App::_HelpKiltwickOfficial_Action() { return openAddress(AppLinks::kKiltwickOfficial); }

// The web emulator opens in the user's browser like every other address: no shell command and
// no particular browser.
bool App::_OptOrvaneWebItem_Action() { return openAddress(AppLinks::kWebEmulator); }
bool App::_OptionKestrixItem_Action() { return openAddress(AppLinks::kKestrix); }

bool App::_WindowTool_Action() {
  WinModule::BringToFront(toolwin::instance());
  return true;
}
