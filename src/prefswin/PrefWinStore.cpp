// OK of the preferences window: every setting from the controls and working copies into the
// preferences, the copies elsewhere brought up to date, the preferences file written.
#include "prefswin/PrefWin.h"

#include "charset/CharModule.h"
#include "charset/RbtModule.h"
#include "platform/AIProfilePopupHolder.h"
#include "platform/TermSendPort.h"
#include "platform/ToolWinPort.h"
#include "prefs/RegModuleColors.h"
#include "prefswin/PrefWinRules.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <limits>

using namespace PrefWinLayout;

namespace {

// The folder settings OK stores from their working copies, also when empty, in its order.
constexpr Target kStoredFolders[] = {Target::PINFolder,     Target::HTMLFolder,     Target::DATAFolder,
                                     Target::ROMFolder,     Target::lpc21ispFile,   Target::Stm32FlashFile,
                                     Target::Bin2PokeFolder, Target::ArmNoneFolder, Target::PythonFolder};

}  // namespace

void PrefWin::refreshGlyphs() {
  PreferClass& p = prefs();
  // The separator row names no font: a popup showing it keeps the stored name.
  std::array<QString, 3> fonts;
  for (int k = 0; k < 3; ++k) {
    PrefWinKinds::PopupMenu* popup = FontPM(k);
    fonts[std::size_t(k)] = popup->currentIndex() > 0 ? popup->currentText() : p.mOrvaneFont[std::size_t(k) + 1];
  }
  const std::array<bool, 3> refresh = PrefWinRules::storeMachineAndFonts(p, MainOSPM()->currentIndex(), fonts);
  for (int s = 0; s < 3; ++s) {
    if (!refresh[std::size_t(s)]) continue;
    PrefWinRules::refillSlot(p, s);
    if (s == 0) {
      CharModule::InitChar(p.mChrBit[0]);
      CharCV()->setBackdrop(CharModule::gCMtrx[p.mChrBW == 0 ? 0 : 1]);
    }
    p.WriteInitChar(s);
  }
}

void PrefWin::OK_Action(QWidget*) {
  PreferClass& p = prefs();
  // User commands, sizes, background, check boxes, block size, hidden fields, simulator
  // popups, proxy, serial line and UDP target.
  storeBindings();

  if (kw::TermSendPort* term = kw::termSendPort()) term->SetResEFTextSize(PrefWinRules::leadingInteger(p.mFontSize[0]));

  for (int i = 0; i < 20; ++i) {
    p.mLinkSite[std::size_t(i)] = olb()->cellText(i, 1);
    p.mLinkURL[std::size_t(i)] = olb()->cellText(i, 2);
  }
  // The link menu, the quick-link buttons and the Help items follow the stored links.
  if (kw::ToolWinPort* tool = kw::toolWinPort()) tool->rebuildLinks();

  for (int i = 0; i < 20; ++i) {
    const auto at = std::size_t(i);
    p.mDwnURL[at] = dlb()->cellText(i, 0);
    p.mFtpURL[at] = dlb()->cellText(i, 1);
    p.mFtpUsr[at] = dlb()->cellText(i, 2);
    p.mFtpPwd[at] = dlb()->cellText(i, 3);
  }

  p.mCmdFolder = mFolders.mCmdFolder;
  for (Target t : kStoredFolders) preferenceOf(p, t) = mFolders.at(t);

  refreshGlyphs();

  const auto pairs = PrefWinRules::tokenColourPairs();
  for (std::size_t k = 0; k < 12; ++k) (*pairs[k])[0] = mSyntaxColor[k];
  p.SetBlackSyntaxColor();

  RbtModule::gSSize = int(std::min<qint64>(p.mKeyBuffer, std::numeric_limits<int>::max()));

  if (QFileInfo(mFolders.mEspToolCk).isFile()) p.mEspToolCk = mFolders.mEspToolCk;
  p.mOVApFile = mFolders.mOVApFile;

  SaveCurrentAIProfile();
  mAI.storeInto(p);
  // Every window that offers the AI profiles refills its choice before the file is written.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* holder = dynamic_cast<kw::AIProfilePopupHolder*>(w)) holder->RefreshAIProfiles();

  p.WriteData();
  closeWindow(QDialog::Accepted);
}
