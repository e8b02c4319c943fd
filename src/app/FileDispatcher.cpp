// The file New/Open dispatcher.
#include "app/FileDispatcher.h"

#include "app/AppModule.h"
#include "app/OpenRoute.h"
#include "charset/OVFDModule.h"
#include "editor/EditLogic.h"
#include "editor/EditWin.h"
#include "formats/FileTypes1.h"
#include "formats/ProgramLoad.h"
#include "panels/ComTovFunkCC.h"
#include "panels/NaviCC.h"
#include "platform/PlatformServices.h"
#include "platform/TermSendPort.h"
#include "platform/TileLanguagePort.h"
#include "platform/TileViewPort.h"
#include "platform/WinModule.h"
#include "platform/WindowPorts.h"
#include "prefs/PreferClass.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTimer>

FileDispatcher& FileDispatcher::instance() {
  static FileDispatcher dispatcher;
  return dispatcher;
}

EditWin* FileDispatcher::newEditor(int kind) {
  auto* editor = new EditWin(kind);
  editor->show();
  editor->mWinCount = ++mNewCount;
  return editor;
}

void FileDispatcher::applyDisplayPreferences(EditWin* editor) {
  if (!AppModule::gPref) return;
  if (AppModule::gPref->mEditorBlackBack == 1) {
    editor->BwBB()->setChecked(true);
    editor->SetEditorBackColor(true);
  }
  if (AppModule::gPref->mEditorSyntaxColor == 1) {
    editor->SyntaxBB()->setChecked(true);
    editor->ChangeSyntaxColor(true, -1, -1);
  }
}

QWidget* FileDispatcher::DoFileNew(int targetOS) {
  EditWin* editor = newEditor(targetOS);
  editor->setWindowTitle(EditLogic::untitledTitle(editor->mWinCount));
  editor->mTw = kw::termSendPort();
  applyDisplayPreferences(editor);
  WinModule::OpenOVEditorWin(editor);
  return editor;
}

QWidget* FileDispatcher::DoFileOpen(const QString& path) {
  QString file = path;
  if (file.isEmpty()) {
    kw::OpenDialogSpec spec;
    spec.filter = FileTypes1::dialogFilter(QLatin1String(OpenRoute::kOpenTypes));
    const auto chosen = kw::platform().openFile(spec);
    if (!chosen || chosen->isEmpty()) return nullptr;
    file = *chosen;
  }
  const QFileInfo info(file);
  const FileTypes1::FileType* type = FileTypes1::matchType(info.fileName(), QLatin1String(OpenRoute::kOpenTypes));
  const QString typeId = type ? type->Identifier : QString();

  switch (OpenRoute::routeOf(typeId, mRAZarBool)) {
    case OpenRoute::Route::Converter:
      kw::OpenB2P(info.absoluteFilePath());
      return nullptr;
    case OpenRoute::Route::Web:
      if (webRoute)
        webRoute(info.absoluteFilePath());
      else
        kw::platform().message(QStringLiteral("Web emulator links cannot be opened yet: ") + info.fileName());
      mRAZarBool = false;
      return nullptr;
    case OpenRoute::Route::Editor:
      break;
  }

  // A file the loader refuses must not open as an empty program, which a save would then write
  // over it.
  const OVFDModule::ProgramText program = OVFDModule::LoadProgram(info.absoluteFilePath(), 0);
  if (!program.status.ok()) {
    kw::platform().message(OVFDModule::refusedMessage(file, program.status), kw::MsgIcon::Caution);
    return nullptr;
  }
  const QString loaded = OVFDModule::U16toU8(program.text, true);
  OpenRoute::EditorPlan plan = OpenRoute::planEditor(typeId == QLatin1String("LFILE"), loaded);
  if (plan.form == OpenRoute::Form::TovJourney || plan.form == OpenRoute::Form::TovHex) {
    kw::TileLanguagePort* language = kw::tileLanguagePort();
    if (!convHextoOrv && !language) {
      kw::platform().message(QStringLiteral("Tile programs in this form cannot be opened yet: ") + info.fileName());
      return nullptr;
    }
    plan.text = convHextoOrv ? convHextoOrv(plan.text) : language->ConvHextoOrv(plan.text);
  }

  EditWin* editor = newEditor(plan.kind);
  // A tile BASIC or hex file opens in its own view, its button pressed on the tile pad.
  if (plan.form == OpenRoute::Form::TovBasic || plan.form == OpenRoute::Form::TovHex) {
    const int view = plan.form == OpenRoute::Form::TovBasic ? 0 : 2;
    ComTovFunkCC* pad = editor->Navi()->CmdQtFnCC();
    pad->QDispBB(1)->setChecked(false);
    pad->QDispBB(view)->setChecked(true);
    editor->ChangeTovDataType(view);
  }
  editor->mFile = info.absoluteFilePath();
  editor->setWindowTitle(EditLogic::fileTitle(info.fileName(), editor->mWinCount));
  editor->mTw = kw::termSendPort();
  editor->mOrigin = program.origin;
  editor->mOrigin.path = editor->mFile;
  editor->setOpenedText(plan.text, OVFDModule::readingName(program));
  // The text as the area holds it is the saved, current and only version: nothing to undo.
  const QString shown = editor->listingText();
  editor->mSavedData = shown;
  editor->mPrevData = shown;
  editor->mNowData = shown;
  editor->mPastData = QStringList{shown};
  editor->mDirty = false;
  // The file is saved back in the form it was read in (the popup's rows are the save kinds): an
  // image as one, a text in its own encoding and line ends, so a UTF-16 text holding a code 10
  // within a line is not offered a form that would split the line.
  editor->SaveTypePU()->setCurrentIndex(int(program.saveKind));
  applyDisplayPreferences(editor);
  WinModule::OpenOVEditorWin(editor);
  if (editor->mTargetOS == 3) {
    if (editor->SyntaxBB()->isChecked()) {
      editor->SyntaxTimer()->stop();
      editor->ChangeSyntaxColor(true, -1, -1);
    }
    editor->SyntaxAnalizeTimer()->start();
    editor->CheckDataTimer()->start();
    if (kw::TileViewPort* tiles = kw::tileViewPort()) tiles->refreshViews(editor);
  }
  return editor;
}

void FileDispatcher::ToolDropObject(const QStringList& paths) {
  for (const QString& path : paths) {
    if (path.isEmpty() || QFileInfo(path).isDir()) continue;
    DoFileOpen(path);
  }
}
