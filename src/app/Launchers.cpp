// The launcher table.
#include "app/Launchers.h"

#include "app/AppModule.h"
#include "app/WindowShow.h"
#include "platform/WinModule.h"
#include "app/toolwin.h"
#include "platform/FileDispatchPort.h"
#include "platform/TermSendPort.h"
#include "prefs/PreferClass.h"

namespace launchers {

namespace {

// Builds the launcher rows and finds them by name. Each row pairs a check with an action, and both
// look up their port or slot when they run, not when the table is built, so a subsystem may
// install itself after the first lookup. The first call of all() builds the table once; forItem
// and forButton scan it and hand out pointers into it.
bool filesThere() { return kw::fileDispatchPort() != nullptr; }
bool terminalThere() { return kw::termSendPort() != nullptr; }

// Does nothing when no dispatcher is installed. For the FileNew row the argument is mMainOS + 1:
// an mMainOS of 2 asks for target 3, and missing preferences count as 0 and ask for target 1.
void newEditor(int targetOS) {
  if (kw::FileDispatchPort* files = kw::fileDispatchPort()) files->DoFileNew(targetOS);
}

// Gives a row the dispatcher check; its modality stays Plain because the last member is left out.
Launcher editor(const char* item, const char* button, std::function<void()> action) {
  return Launcher{item, button, &filesThere, std::move(action)};
}

// Needs both the terminal port and the MonWin slot, the same pair the row's check asks for. The
// terminal window is fetched first, then the monitor is raised, and it is refreshed only if it was
// not open before.
void showMonitor() {
  kw::TermSendPort* term = kw::termSendPort();
  if (!term || !kw::gWindowPorts.MonWin) return;
  term->TermWin();
  // Read before MonWin() is called, so that it tells the state before this launch.
  const bool wasOpen = term->mTermMonitor();
  WinModule::BringToFront(kw::gWindowPorts.MonWin());
  if (!wasOpen && kw::gWindowPorts.monitorRefresh) kw::gWindowPorts.monitorRefresh();
}

QList<Launcher> makeTable() {
  using enum Modality;
  // Members go by position: item, button, check, action, modality. A null name keeps the row out
  // of that lookup.
  return {
      {"WindowTerminal", "TermBtn", &terminalThere,
       [] {
         if (kw::TermSendPort* term = kw::termSendPort()) WinModule::BringToFront(term->TermWin());
       }},
      // Menu New opens an editor for the main board of the preferences; the buttons name theirs.
      editor("FileNew", nullptr,
             [] { newEditor(int((AppModule::gPref ? AppModule::gPref->mMainOS : 0) + 1)); }),
      editor(nullptr, "BevelButton2", [] { newEditor(1); }),
      editor(nullptr, "BevelButton12", [] { newEditor(2); }),
      editor(nullptr, "BevelButton13", [] { newEditor(3); }),
      editor("FileOpen", "BevelButton3",
             [] {
               // The empty path hands over no file, so the choice is left to the dispatcher.
               if (kw::FileDispatchPort* files = kw::fileDispatchPort()) files->DoFileOpen({});
             }),
      viewer("FileViewer", "BevelButton9", &kw::ViewerPorts::DoData),
      viewer("FileEEPROM", "EEPROMBB", &kw::ViewerPorts::DoROM),
      {nullptr, "ImportBB",
       [] {
         const kw::TermSendPort* term = kw::termSendPort();
         // A terminal port alone is not enough here; it must also report its list as available.
         return term && term->acquireListAvailable();
       },
       [] {
         // Without an existing tool window the action does nothing.
         if (toolwin* tool = toolwin::existing()) tool->ImportBB_Action();
       }},
      window("FilekDownload", "DownloadBB", &kw::WindowPorts::DwnWin, Modal),
      window("Optionlpc21ispItem", "BevelButton10", &kw::WindowPorts::IspWin),
      {"OptionMachineCodeItem", "BevelButton11", [] { return bool(kw::gB2PWinPort.New); },
       [] { AppModule::NewB2P(); }},
      viewer("HelpBASICCommand", "BevelButton4", &kw::ViewerPorts::DoBasicCmd),
      viewer("HelpPINAssign", "BevelButton5", &kw::ViewerPorts::DoPinAssign),
      viewer("HelpHTML", "BevelButton8", &kw::ViewerPorts::DoHTML),
      window("HelpPreferences", "BevelButton6", &kw::WindowPorts::PrefWin, Modal),
      window("ESPToolItem", nullptr, &kw::WindowPorts::EspWin),
      window("OptionAqmItem", nullptr, &kw::WindowPorts::AqmWin),
      window("OptionAutoSenderItem", nullptr, &kw::WindowPorts::AutoSendWin),
      window("OptionFontCharctorItem", nullptr, &kw::WindowPorts::FontCharWin),
      window("OptionRevIdozAssistantItem", nullptr, &kw::WindowPorts::PanEditWin),
      window("OptionPCGEditorItem", nullptr, &kw::WindowPorts::PCGWin),
      {"WindowTermMonitor", nullptr, [] { return terminalThere() && bool(kw::gWindowPorts.MonWin); }, &showMonitor},
  };
}

}  // namespace

// The lambdas capture which slot to read, not its present content: a check made before the slot is
// set gives false, and one made afterwards gives true. The modality goes both into the action and
// into the row, where callers can read it.
Launcher window(const char* item, const char* button, kw::WindowAccessor kw::WindowPorts::*slot, Modality modality) {
  return Launcher{item, button, [slot] { return bool(kw::gWindowPorts.*slot); },
                  [slot, modality] { launchWindow(kw::gWindowPorts.*slot, modality == Modality::Modal); }, modality};
}

Launcher viewer(const char* item, const char* button, std::function<void()> kw::ViewerPorts::*slot) {
  return Launcher{item, button, [slot] { return bool(kw::gViewerPorts.*slot); },
                  [slot] { launch(kw::gViewerPorts.*slot); }};
}

// A function-local static, so the rows are never rebuilt and pointers to them stay valid between
// calls.
const QList<Launcher>& all() {
  static const QList<Launcher> table = makeTable();
  return table;
}

// Names match exactly, letter case included. Without the null test an empty name would match the
// first row that has no item.
const Launcher* forItem(const QString& item) {
  for (const Launcher& l : all())
    if (l.item && item == QLatin1String(l.item)) return &l;
  return nullptr;
}

const Launcher* forButton(const QString& button) {
  for (const Launcher& l : all())
    if (l.button && button == QLatin1String(l.button)) return &l;
  return nullptr;
}

}  // namespace launchers
