// Folder and program settings of the preferences window, and its Select buttons as a table.
#include "prefswin/PrefWinFolders.h"

#include "prefs/Localize.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace PrefWinLayout {

// Ties each folder or program setting to its working copy and its preferences field, and works out
// what a Select button's dialog asks and where it starts. A Target names a setting; at and
// preferenceOf resolve the same Target to a reference on either side, which lets loadFolder treat
// every setting alike. For the dialogs, pickerFor finds the button's row in kPickers, and promptOf
// and startOf then work from that row. The working copy feeds back into startOf, so a path loaded
// at opening can decide where a later dialog begins.
QString& WorkingFolders::at(Target t, int index) {
  switch (t) {
    // The index counts for the command folders alone. The checked at() throws std::out_of_range
    // for 6, and also for -1, which the cast turns into a huge number.
    case Target::CmdFolder: return mCmdFolder.at(std::size_t(index));
    case Target::PINFolder: return mPINFolder;
    case Target::HTMLFolder: return mHTMLFolder;
    case Target::DATAFolder: return mDATAFolder;
    case Target::ROMFolder: return mROMFolder;
    case Target::lpc21ispFile: return mlpc21ispFile;
    case Target::Stm32FlashFile: return mStm32FlashFile;
    case Target::Bin2PokeFolder: return mBin2PokeFolder;
    case Target::ArmNoneFolder: return mArmNoneFolder;
    case Target::PythonFolder: return mPythonFolder;
    case Target::OVApFile: return mOVApFile;
    case Target::EspToolCk: return mEspToolCk;
  }
  // Reached only with a value outside the enumeration. Leaving out a default case lets the
  // compiler warn when a new Target has no case here.
  throw std::logic_error("unknown folder setting");
}

// Returns a reference into p, so assigning to the result changes the preferences at once. A new
// Target needs a case both here and in WorkingFolders::at, since loadFolder calls the two with the
// same arguments.
QString& preferenceOf(PreferClass& p, Target t, int index) {
  switch (t) {
    case Target::CmdFolder: return p.mCmdFolder.at(std::size_t(index));
    case Target::PINFolder: return p.mPINFolder;
    case Target::HTMLFolder: return p.mHTMLFolder;
    case Target::DATAFolder: return p.mDATAFolder;
    case Target::ROMFolder: return p.mROMFolder;
    case Target::lpc21ispFile: return p.mlpc21ispFile;
    case Target::Stm32FlashFile: return p.mStm32FlashFile;
    case Target::Bin2PokeFolder: return p.mBin2PokeFolder;
    case Target::ArmNoneFolder: return p.mArmNoneFolder;
    case Target::PythonFolder: return p.mPythonFolder;
    case Target::OVApFile: return p.mOVApFile;
    case Target::EspToolCk: return p.mEspToolCk;
  }
  throw std::logic_error("unknown folder setting");
}

QString loadFolder(PreferClass& prefs, WorkingFolders& work, Target t, int index) {
  QString& setting = preferenceOf(prefs, t, index);
  // The copy has to come before the clearing below. For a vanished "/opt/tool" the working copy
  // keeps that path while the preference and the shown text become empty, and startOf can still
  // use it under ToolRule.
  work.at(t, index) = setting;
  // exists() accepts files and folders alike, so one test serves programs and folders.
  if (!setting.isEmpty() && QFileInfo::exists(setting)) return QFileInfo(setting).absoluteFilePath();
  setting.clear();
  return {};
}

// Rows are filled by position, in the member order of Picker. startOf reads startArg just for
// ToolRule and HomeRule, so the other rows may hold nullptr. The size is fixed at 11 here and in
// the header: with fewer rows the rest would be zero-filled, with null titles and prompts.
const Picker kPickers[11] = {
    {Name::PinBtn, Dialog::Folder, "Select PIN Assign folder", "PINアサイン用ファイルを保存するフォルダを選択して下さい...",
     Start::Documents, nullptr, false, true, Target::PINFolder, Name::PinEF},
    {Name::BasicBtn, Dialog::Folder, "Select references folder", "コマンドファイルを保存するフォルダを選択して下さい...",
     Start::Documents, nullptr, false, true, Target::CmdFolder, Name::BasicEF},
    {Name::HtmlBtn, Dialog::Folder, "Select References folder", "リファレンス用のフォルダを選択して下さい...",
     Start::Documents, nullptr, false, true, Target::HTMLFolder, Name::HtmlEF},
    {Name::DataBtn, Dialog::Folder, "Select Program List folder",
     "プログラムリストファイルを保存するフォルダを選択して下さい...", Start::Documents, nullptr, false, true,
     Target::DATAFolder, Name::DataEF},
    {Name::RomBtn, Dialog::Folder, "Select ROM List folder", "ファイルを保存するフォルダを選択して下さい...",
     Start::Documents, nullptr, false, true, Target::ROMFolder, Name::RomEF},
    {Name::lpc21ispBtn, Dialog::File, "Select lpc21isp file", "Select lpc21isp file...", Start::ToolRule, "lpc21isp",
     false, false, Target::lpc21ispFile, Name::lpc21ispEF},
    {Name::Stm32FlashBtn, Dialog::File, "Select stm32flash file", "Select stm32flash file...", Start::ToolRule,
     "stm32flash", false, false, Target::Stm32FlashFile, Name::Stm32FlashEF},
    {Name::esptoolBtn, Dialog::File, "Select esptool file", "Select esptool file...", Start::ToolRule, "esptool", true,
     false, Target::EspToolCk, Name::esptoolEF},
    {Name::bin2pokeBtn, Dialog::Folder, "bin2poke.py folder...", "Select the folder containing bin2poke.py...",
     Start::HomeRule, "Orvane_bin2poke-master", false, false, Target::Bin2PokeFolder, Name::bin2pokeEF},
    {Name::armbinBtn, Dialog::Folder, "arm-none-eabi-gcc folder...", "Select the bin folder containing arm-none-eabi-gcc...",
     Start::HomeRule, "arm-cs-tools/bin", false, false, Target::ArmNoneFolder, Name::armbinEF},
    {Name::ovapBtn, Dialog::File, "Select Orvane Ap file", "Select Orvane Ap file...", Start::WorkingCopy, nullptr, false,
     false, Target::OVApFile, Name::ovapEF},
};

// The first match wins, so a button should have a single row. The pointer leads into the constant
// table and is not the caller's to delete.
const Picker* pickerFor(Name button) {
  for (const Picker& p : kPickers)
    if (p.button == button) return &p;
  return nullptr;
}

QString promptOf(const Picker& p) {
  const QString prompt = QString::fromUtf8(p.prompt);
  // The table holds constant text, so the localised beginning is added when the prompt is asked
  // for.
  return p.button == Name::RomBtn ? Localize::kEEPROM() + prompt : prompt;
}

namespace {

// The program N that ships beside the application below the working directory: N/Mac/N.
std::optional<QString> besideTheApplication(const QString& tool) {
  // isFile() turns away a folder of the same name. The path follows the working directory at the
  // time of the call, not the place of the executable.
  const QFileInfo file(QDir::current().filePath(tool + QStringLiteral("/Mac/") + tool));
  if (file.isFile()) return file.absoluteFilePath();
  return std::nullopt;
}

}  // namespace

std::optional<QString> startOf(const Picker& p, const QString& workingCopy) {
  switch (p.start) {
    case Start::Documents: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case Start::WorkingCopy:
      // An empty optional, not an empty path, is how the caller learns that no starting place is
      // known.
      if (workingCopy.isEmpty()) return std::nullopt;
      return workingCopy;
    case Start::ToolRule: {
      // The program chosen before counts even when it has gone since.
      if (!workingCopy.isEmpty()) return workingCopy;
      const QString tool = QString::fromUtf8(p.startArg);
      if (auto beside = besideTheApplication(tool)) return beside;
      // Distributions install the flashing tools on the PATH.
      const QString onPath = QStandardPaths::findExecutable(tool);
      // findExecutable gives an empty string when nothing is found, which must not be passed on as
      // a path.
      if (!onPath.isEmpty()) return onPath;
      return std::nullopt;
    }
    case Start::HomeRule: {
      // Unlike ToolRule, a chosen folder that has gone is skipped, and the search goes on below
      // the home folder: for armbinBtn with home "/home/u" that is "/home/u/arm-cs-tools/bin".
      if (!workingCopy.isEmpty() && QFileInfo(workingCopy).isDir()) return workingCopy;
      const QString below = QDir::home().filePath(QString::fromUtf8(p.startArg));
      if (QFileInfo(below).isDir()) return below;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace PrefWinLayout
