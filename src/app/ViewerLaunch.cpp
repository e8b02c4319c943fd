/*
 * Looks up a browser's row by its enum value and uses it to bring a window forward or to settle
 * its folder and open it. The open flags live here for the whole process, but launch only reads
 * them; they change through setOpen and resetOpen. The caller supplies the window steps, and a
 * step left empty is skipped.
 */
#include "app/ViewerLaunch.h"

#include "app/AppModule.h"
#include "app/FileDispatcher.h"
#include "platform/PlatformServices.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace viewerlaunch {

namespace {

std::array<bool, 5> gOpen{};

// These return references into the preferences object, so launch can both test a folder and store
// the new one through the same accessor.
QString& dataFolder(PreferClass& p) { return p.mDATAFolder; }
QString& cmdFolder(PreferClass& p) { return p.mCmdFolder[0]; }  // entries 1-5 belong to the window's popup
QString& htmlFolder(PreferClass& p) { return p.mHTMLFolder; }
QString& pinFolder(PreferClass& p) { return p.mPINFolder; }
QString& romFolder(PreferClass& p) { return p.mROMFolder; }

// row() indexes by the enum's number without comparing `which`, so the order here must follow the
// enum. The table is built once, on the first call; prompts are functions, so their text is made
// at each dialog.
const std::array<Row, 5>& rows() {
  static const std::array<Row, 5> table{{
      {kw::Browser::Data, QStringLiteral("Select Program List folder"),
       [] { return QStringLiteral("プログラムリストファイルが入ったフォルダを選択して下さい..."); }, dataFolder, true},
      {kw::Browser::Ref, QStringLiteral("Select BASIC references folder"),
       [] { return QStringLiteral("BASICコマンドファイルが入ったフォルダを選択して下さい..."); }, cmdFolder},
      {kw::Browser::Html, QStringLiteral("Select Reference folder"),
       [] { return QStringLiteral("リファレンス用ファイルが入ったフォルダを選択して下さい..."); }, htmlFolder},
      {kw::Browser::Pin, QStringLiteral("Select PIN Assign folder"),
       [] { return QStringLiteral("PINアサイン用ファイルが入ったフォルダを選択して下さい..."); }, pinFolder},
      {kw::Browser::Rom, QStringLiteral("Select ROM List folder"),
       [] { return Localize::kEEPROM() + QStringLiteral("ファイルを入れるフォルダを選択して下さい..."); },
       romFolder},
  }};
  return table;
}

}  // namespace

const Row& row(kw::Browser which) { return rows()[std::size_t(which)]; }

bool isOpen(kw::Browser which) { return gOpen[std::size_t(which)]; }
void setOpen(kw::Browser which, bool open) { gOpen[std::size_t(which)] = open; }
void resetOpen() { gOpen = {}; }

void launch(kw::Browser which, const Window& window) {
  if (isOpen(which)) {
    if (window.bringToFront) window.bringToFront();
    return;
  }
  PreferClass* pref = AppModule::gPref;
  // Without preferences no window opens, though one already open has been raised above.
  if (!pref) return;
  const Row& r = row(which);
  QString& folder = r.folder(*pref);
  // Only an unset folder is asked for: one that was set and has gone is the window's to handle.
  if (folder.isEmpty()) {
    kw::FolderDialogSpec spec;
    spec.title = r.title;
    spec.prompt = r.prompt();
    spec.buttonCaption = QStringLiteral("Select");
    spec.startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::optional<QString> chosen = kw::platform().chooseFolder(spec);
    if (!chosen) {
      // The tool window's web menu sets this flag before calling the viewer; a cancelled dialog
      // opens nothing, so the flag must not linger.
      if (r.clearsWebFlagOnCancel) FileDispatcher::instance().mRAZarBool = false;
      return;
    }
    if (!QFileInfo(*chosen).isDir()) return;
    folder = *chosen;
    pref->WriteData();
  }
  if (window.openAndLoad) window.openAndLoad();
}

}  // namespace viewerlaunch
