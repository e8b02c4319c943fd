// The character-set actions of the preferences window's Other page: a built-in table applied,
// the set in use saved as the main machine's start-up set, a set imported from a file, and the
// board's set fetched through the terminal.
#include "prefswin/PrefWin.h"

#include "charset/CharModule.h"
#include "platform/PlatformServices.h"
#include "platform/TermSendPort.h"
#include "prefswin/PrefWinRules.h"

#include <algorithm>

void PrefWin::showCharSet() { CharCV()->setBackdrop(CharModule::gCMtrx[prefs().mChrBW == 0 ? 0 : 1]); }

// The set in use becomes current, is written, and becomes the main machine's start-up set.
void PrefWin::charSetTail() {
  PreferClass& p = prefs();
  CharModule::InitChar(p.mChrBit[0]);
  showCharSet();
  p.WriteInitChar(0);
  const auto slot = std::size_t(std::clamp<qint64>(p.mMainOS, 0, 2) + 1);
  p.mChrBit[slot] = p.mChrBit[0];
  p.WriteInitChar(qint64(slot));
}

void PrefWin::DefaultPCGApplyPB_Action(QWidget*) {
  CharCV()->setBackdrop(QImage());
  CharCV()->repaint();
  if (std::optional<QString> table = PrefWinRules::builtInTable(FontPCGPM()->currentIndex())) prefs().mChrBit[0] = *table;
  charSetTail();
}

void PrefWin::AsInitChrPB_Action(QWidget*) { charSetTail(); }

void PrefWin::InportPCGPB_Action(QWidget*) {
  CharModule::LoadCharData(0);
  CharCV()->setBackdrop(QImage());
  CharCV()->repaint();
  showCharSet();
}

void PrefWin::PCGExportPB_Action(QWidget*) {
  kw::TermSendPort* term = kw::termSendPort();
  if (term == nullptr || !term->mConnected()) {
    kw::platform().beep();
    kw::platform().message(QStringLiteral("Not connected..."));
    return;
  }
  // The dump types NEW on the board, which erases its program: the user says so first.
  kw::MessageSpec ask;
  ask.text = QStringLiteral("Fetching the character data erases the program on the board (NEW). Continue?");
  ask.icon = kw::MsgIcon::Caution;
  ask.actionCaption = QStringLiteral("No");
  ask.alternateCaption = QStringLiteral("Yes");
  if (kw::platform().ask(ask) != kw::MsgResult::Alternate) return;
  // One dump at a time: the button stays off while the window waits.
  ProgBar()->show();
  PCGExportPB()->setEnabled(false);
  // The terminal ends the wait through the installed CharDumpProgress; a dump that never starts
  // ends it here.
  if (!term->ExportCharData()) {
    ProgBar()->hide();
    PCGExportPB()->setEnabled(true);
  }
}
