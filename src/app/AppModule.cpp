// Start-up initialisation, the board font check and the small shared services.
#include "app/AppModule.h"

#include "charset/BoardFonts.h"
#include "charset/OVFDModule.h"
#include "formats/SourceText.h"
#include "handasm/SourceFiles.h"
#include "platform/AppPlaces.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"
#include "platform/UserLinks.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "prefs/ShellHooks.h"

#include <QAction>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace AppModule {

// Event_Open calls this after CheckFont. An existing gPref is kept, so a repeated call reads into
// the same object. When ReadData fails, the function returns before any table is built, and
// Event_Open ends the run with status 1.
bool Init() {
  gEOM = QStringLiteral("\r");
  gEOW = QStringLiteral("\r\n");
  gLF = QStringLiteral("\n");
  gCR = QStringLiteral("\r");
  // Copies gLF, so it has to follow that assignment.
  gRTR = gLF;
  if (!gPref) gPref = new PreferClass;
  if (!gPref->ReadData()) return false;
  CheckStatus();
  OVFDModule::MakeKanaTable();
  if (kw::gSetTovLangHook) kw::gSetTovLangHook();
  return true;
}

void CheckStatus() {}

// Collects file names rather than family names, because CheckFont shows them to the user. With
// families holding only "fennick-for-display", the result is Orvane-for-Display-1.4.ttf and
// Tovrik-for-Display.ttf.
QStringList missingBoardFonts(const QStringList& families) {
  QStringList missing;
  for (const BoardFont& font : kBoardFonts) {
    const QString family = QString::fromLatin1(font.family);
    const bool installed = std::any_of(families.begin(), families.end(), [&family](const QString& f) {
      return f.compare(family, Qt::CaseInsensitive) == 0;
    });
    if (!installed) missing << QString::fromLatin1(font.file);
  }
  return missing;
}

bool CheckFont() {
  // The display fonts come with the application; once registered they count as installed.
  CharModule::registerBoardFonts();
  // Asked only after the registration above, or the application's own fonts could be reported as
  // missing. The gInstalledFamilies hook, when set, replaces the font database's list.
  const QStringList families =
      PreferClass::gInstalledFamilies ? PreferClass::gInstalledFamilies() : QFontDatabase::families();
  const QStringList missing = missingBoardFonts(families);
  if (missing.isEmpty()) return true;
  kw::MessageSpec spec;
  spec.icon = kw::MsgIcon::Caution;
  spec.text = Localize::kPleaseInstallFont();
  spec.explanation = missing.join(QLatin1Char('\n')) + QLatin1Char('\n') + Localize::kIfyoudontinstallfont();
  spec.actionCaption = Localize::kQuit();
  spec.alternateCaption = Localize::kContinue();
  // Any answer other than the action button counts as Continue, so start-up goes on without the
  // fonts.
  if (kw::platform().ask(spec) != kw::MsgResult::Action) return true;
  // The folder is opened only if it exists; the choice to quit stands either way, and Event_Open
  // then ends with status 0.
  if (const auto folder = kw::places::GetResourceItem(QStringLiteral("Font")); folder && QFileInfo(*folder).isDir())
    kw::platform().openUrl(QUrl::fromLocalFile(*folder));
  return false;
}

// Works before the preferences object exists too: the user's choice is then passed as an empty
// string.
std::optional<QString> GetOrvaneAppFile() {
  return kw::places::GetOrvaneAppFile(gPref ? gPref->mOVApFile : QString());
}

std::optional<QString> GetWritableTempFolder() {
  return kw::places::GetWritableTempFolder();
}

void installShellHooks() {
  gResourceLookup = [](const QString& name) { return kw::places::GetResourceItem(name); };
  gSetHelpLinkCaptions = [](const QString& fan, const QString& official, const QString& recipe) {
    // The pairs point at the caption parameters, so they are valid only during this call. A menu
    // item that is null is skipped below.
    const std::pair<QAction*, const QString*> items[] = {
        {HelpOrvaneFAN(), &fan}, {HelpOVOfficial(), &official}, {HelpOVResipi(), &recipe}};
    for (const auto& [item, caption] : items)
      if (item) item->setText(kw::literalCaption(*caption));
  };
  kw::gB2POpeners.NewB2P = [] { NewB2P(); };
  kw::gB2POpeners.OpenB2P = [](const QString& path) { OpenB2P(path); };
}

void NewB2P() {
  if (!kw::gB2PWinPort.New) return;
  if (QWidget* window = kw::gB2PWinPort.New()) window->show();
  kw::platform().beep();
  kw::platform().message(QString::fromUtf8("ハンドアッセンブラに関して、未対応のコマンドがありますのでご注意ください。現在、対応版開発中です..."),
                         kw::MsgIcon::Note);
}

void OpenB2P(const QString& path) {
  // Both ports are checked before the dialog, so the user is not asked for a file that no window
  // could take.
  if (!kw::gB2PWinPort.New || !kw::gB2PWinPort.SetSource) return;
  QString file = path;
  if (file.isEmpty()) {
    kw::OpenDialogSpec spec;
    spec.startFolder = gPref ? gPref->mDATAFolder : QString();
    // Covers both a missing preferences object and an empty data folder setting.
    if (spec.startFolder.isEmpty())
      spec.startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    spec.title = QStringLiteral("Select a Souece code file...");
    spec.filter = handasm::sourceOpenFilter();
    const auto chosen = kw::platform().openFile(spec);
    if (!chosen) return;
    file = *chosen;
  }
  // Read before the window is made, so a refused file leaves no empty converter behind.
  const sourcetext::ReadResult source = sourcetext::readFile(file);
  if (!source.ok) {
    // A file that is gone ends quietly; anything else that is no source says why.
    if (!source.missing) kw::platform().message(source.refusal, kw::MsgIcon::Caution);
    return;
  }
  QWidget* window = kw::gB2PWinPort.New();
  if (!window) return;
  window->show();
  // The window gets the absolute path, even if the caller gave a relative one, and a flag that is
  // true only for text read as Shift_JIS.
  kw::gB2PWinPort.SetSource(window, source.text, QFileInfo(file).absoluteFilePath(),
                            source.encoding == sourcetext::Encoding::ShiftJis);
}

QString MyEncodeURL(const QString& text) {
  return text;
}

}  // namespace AppModule
