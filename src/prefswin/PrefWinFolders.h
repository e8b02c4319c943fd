// The folders and programs the preferences window edits: its working copies, how the opening
// loads them (a vanished one is forgotten by the preferences), how OK stores them, and the one
// table of Select buttons with their dialogs and starting places. No widgets here.
#pragma once

#include "prefs/PreferClass.h"
#include "prefswin/PrefWinNames.h"

#include <QString>

#include <array>
#include <optional>

namespace PrefWinLayout {

// A working copy of a folder or program setting.
enum class Target : quint8 {
  CmdFolder, PINFolder, HTMLFolder, DATAFolder, ROMFolder, lpc21ispFile, Stm32FlashFile,
  Bin2PokeFolder, ArmNoneFolder, PythonFolder, OVApFile, EspToolCk,
};

// The window's working copies; an empty path is "not set".
struct WorkingFolders {
  std::array<QString, 6> mCmdFolder;
  QString mPINFolder, mHTMLFolder, mDATAFolder, mROMFolder;
  QString mlpc21ispFile, mStm32FlashFile, mBin2PokeFolder, mArmNoneFolder, mPythonFolder;
  QString mOVApFile, mEspToolCk;

  QString& at(Target t, int index = 0);
};

// The preferences field of a working copy.
QString& preferenceOf(PreferClass& prefs, Target t, int index = 0);

// The folder rule of the opening: the working copy takes the setting as it is; a setting that is
// set and exists is shown (its absolute path), any other is cleared in the preferences and shown
// as empty text. The text to show.
QString loadFolder(PreferClass& prefs, WorkingFolders& work, Target t, int index = 0);

// The folder settings the opening loads with the folder rule, in its order (the command folders
// come first, one per index), with the field that shows each.
struct FolderField {
  Target target;
  Name field;
};
inline constexpr FolderField kRuledFolders[] = {
    {Target::PINFolder, Name::PinEF},           {Target::HTMLFolder, Name::HtmlEF},
    {Target::DATAFolder, Name::DataEF},         {Target::ROMFolder, Name::RomEF},
    {Target::lpc21ispFile, Name::lpc21ispEF},   {Target::Stm32FlashFile, Name::Stm32FlashEF},
    {Target::Bin2PokeFolder, Name::bin2pokeEF}, {Target::ArmNoneFolder, Name::armbinEF},
    {Target::PythonFolder, Name::PythonEF},
};

// ---- The Select buttons

enum class Dialog : quint8 { Folder, File };
enum class Start : quint8 {
  Documents,    // the user's Documents folder
  ToolRule,     // the chosen program; else <cwd>/N/Mac/N; else N on the PATH
  HomeRule,     // the chosen folder while it exists; else the path below the home folder
  WorkingCopy,  // the chosen file, none when empty
};

struct Picker {
  Name button;
  Dialog dialog;
  const char* title;
  const char* prompt;
  Start start;
  const char* startArg;  // the tool name N, or the path below the home folder
  bool anyType;          // filtered by the file type AnyType
  bool mustExist;        // a chosen item that does not exist counts as cancelled
  Target target;
  Name field;
};

// The pickers, one row per button (BasicBtn's row serves all six members).
extern const Picker kPickers[11];
// The row of a button, nullptr for any other control.
const Picker* pickerFor(Name button);
// The prompt of a row: RomBtn's begins with the localised "ROM List".
QString promptOf(const Picker& p);
// Where the dialog of a row starts, from the working copy; none: the dialog's own place.
std::optional<QString> startOf(const Picker& p, const QString& workingCopy);

}  // namespace PrefWinLayout
