// The Select buttons of the preferences window's Folders and Utilities pages, the simulator's
// Default button, the hidden preference-folder button, the python row and the bin2poke link.
#include "prefswin/PrefWin.h"

#include "formats/FileTypes1.h"
#include "platform/PlatformServices.h"

#include <QFileInfo>
#include <QUrl>

using namespace PrefWinLayout;

namespace {
// The public project page of the bin2poke script.
constexpr char kBin2PokePage[] = "https://bin2poke.orvane.example.org/";
}  // namespace

// Serves all the Select buttons: the button's name finds its row in kPickers, and the row decides
// the dialog, the working value and the field. The choice goes into mFolders and the field only,
// not into the preferences.
void PrefWin::pick(QWidget* button) {
  // Cuts off a member index, so "BasicBtn(3)" gives "BasicBtn"; a name without a bracket stays
  // whole.
  const QString name = button->objectName().section(QLatin1Char('('), 0, 0);
  const Picker* p = nullptr;
  for (const Picker& row : kPickers)
    if (name == QLatin1String(info(row.button).text)) p = &row;
  if (p == nullptr) return;
  // The command folders share one picker row, so the member index of the button tells which of
  // them is meant.
  const int index = p->target == Target::CmdFolder ? int(PrefWinKinds::memberIndex(button)) : 0;
  // A reference into mFolders, so the later assignment changes the working copy itself.
  QString& working = mFolders.at(p->target, index);
  const QString start = startOf(*p, working).value_or(QString());
  std::optional<QString> chosen;
  if (p->dialog == Dialog::Folder) {
    chosen = kw::platform().chooseFolder(
        {start, QString::fromUtf8(p->title), promptOf(*p), QStringLiteral("Select")});
  } else {
    kw::OpenDialogSpec spec;
    spec.startFolder = start;
    spec.title = QString::fromUtf8(p->title);
    spec.filter = p->anyType ? FileTypes1::AnyType().nameFilter() : QString();
    spec.prompt = promptOf(*p);
    spec.buttonCaption = QStringLiteral("Select");
    chosen = kw::platform().openFile(spec);
  }
  // A cancelled dialog or an empty answer leaves the working copy and the field as they were.
  if (!chosen || chosen->isEmpty()) return;
  if (p->mustExist && !QFileInfo::exists(*chosen)) return;
  working = QFileInfo(*chosen).absoluteFilePath();
  // The picker row names a single field, which can't point at a member of the BasicEF set, hence
  // the separate case.
  QWidget* field = p->target == Target::CmdFolder ? static_cast<QWidget*>(BasicEF(index)) : entry(p->field);
  dynamic_cast<QLineEdit&>(*field).setText(working);
}

void PrefWin::BasicBtn_Action(QWidget* button) { pick(button); }
void PrefWin::PinBtn_Action(QWidget* button) { pick(button); }
void PrefWin::HtmlBtn_Action(QWidget* button) { pick(button); }
void PrefWin::DataBtn_Action(QWidget* button) { pick(button); }
void PrefWin::RomBtn_Action(QWidget* button) { pick(button); }
void PrefWin::lpc21ispBtn_Action(QWidget* button) { pick(button); }
void PrefWin::Stm32FlashBtn_Action(QWidget* button) { pick(button); }
void PrefWin::esptoolBtn_Action(QWidget* button) { pick(button); }
void PrefWin::bin2pokeBtn_Action(QWidget* button) { pick(button); }
void PrefWin::armbinBtn_Action(QWidget* button) { pick(button); }
void PrefWin::ovapBtn_Action(QWidget* button) { pick(button); }

// Empties the working copy along with the field, so both agree; the stored preference isn't
// touched here.
void PrefWin::ovapDefaultBtn_Action(QWidget*) {
  mFolders.mOVApFile.clear();
  ovapEF()->setText(QString());
}

void PrefWin::PushButton3_Action(QWidget*) {
  if (std::optional<QString> folder = prefs().PreferFolder()) kw::platform().message(*folder);
}

// The python row is hidden by its own Open handlers, before Event_Open loads the settings.
void PrefWin::PythonEF_Open(QWidget* control) { control->hide(); }
void PrefWin::pythonBtn_Open(QWidget* control) { control->hide(); }
void PrefWin::pythonLV_Open(QWidget* control) { control->hide(); }

bool PrefWin::Label38_MouseDown(QWidget*, int, int) {
  kw::platform().openUrl(QUrl(QString::fromLatin1(kBin2PokePage)));
  return false;
}
void PrefWin::Label38_MouseMove(QWidget* label, int, int) { label->setCursor(Qt::PointingHandCursor); }
void PrefWin::Label38_MouseExit(QWidget* label) { label->setCursor(Qt::ArrowCursor); }
