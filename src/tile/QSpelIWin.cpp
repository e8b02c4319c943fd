/*
 * Shows the command list and turns the chosen row into a command number, which is either answered
 * directly or sent to the picker for its operands. DoCmd does the steps of runList itself, because
 * the rows and their relabelling depend on a preference. Action relies on each row's tag, so the
 * shown vocabulary does not affect the choice.
 */
#include "tile/QSpelIWin.h"

#include "prefs/PreferClass.h"
#include "tile/TovHex.h"
#include "tile/TovMenus.h"

#include <QListWidget>

QSpelIWin::QSpelIWin(QWidget* parent) : QPickerFrame(QStringLiteral("QSpelIWin"), parent) {}

QString QSpelIWin::DoCmd(QWidget* caller, const QString& program) {
  if (TovLanguage::gQLn == 1 || TovLanguage::gQLn == 2) setWindowTitle(QStringLiteral("じゅもん"));
  // Without preferences the plain command set is shown.
  const bool extended = AppModule::gPref && AppModule::gPref->mTovMicro == 1;
  if (extended) {
    for (int row = 0; row < lb()->count(); ++row) {
      if (lb()->item(row)->text() != QLatin1String("LRUN")) continue;
      // The extra rows go in just above LRUN, which is found by its shown text, so this must run
      // before the relabelling. Leaving the loop is essential: the insertion pushes LRUN further
      // down, where the loop would meet it again and insert without end.
      lb()->insertItems(row, PickerTables::extendedCommandRows());
      break;
    }
  }
  for (TovLanguage::WordId id : PickerTables::commandRelabel(extended))
    TovLanguage::SetReplaceMenu(lb(), TovLanguage::gQWords[std::size_t(id)]);
  lb()->setCurrentRow(0);
  mPrg = program;
  placeBeside(caller);
  showModal();
  return mHex;
}

void QSpelIWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  // The tag holds the English word whatever the row shows.
  const int n = TovModule::CmdToNum(rowTag(row));
  const QString op = TovModule::HEX2(n);
  const QString A = QStringLiteral("01");
  auto what = [&](const QString& title) {
    // The opcode, operand code "01" and title go to the value picker, with the range allowed for
    // the command's first operand.
    return openNext({QStringLiteral("QWhatWin"), {op, A, title}, 0, PickerLogic::operandRange(n, 1)});
  };
  if (const auto fixed = PickerLogic::fixedCommand(n)) {
    mHex = *fixed;
  } else {
    // The cases are decimal, while successors get the opcode as text that opcode() reads as hex:
    // case 26 corresponds to 1A.
    switch (n) {
      case 1: mHex = openNext({QStringLiteral("QOnOffWin"), {op, A}}); break;
      case 2: mHex = openNext({QStringLiteral("QOutWin"), {op}}); break;
      case 26: mHex = openNext({QStringLiteral("QOutpWin"), {op}}); break;
      case 3: mHex = openNext({QStringLiteral("QPwmWin"), {op}}); break;
      case 4: mHex = openNext({QStringLiteral("QWaitWin"), {op}}); break;
      // Both jump cases list the lines of mPrg, but only this one passes the picked answer through
      // gotoCommand; case 16 takes it as it comes.
      case 5: mHex = PickerLogic::gotoCommand(openNext({QStringLiteral("QGotoWin"), {op, mPrg}})); break;
      case 16: mHex = openNext({QStringLiteral("QGotoWin"), {op, mPrg}}); break;
      case 15: mHex = what(QStringLiteral("Value?")); break;
      case 8: mHex = openNext({QStringLiteral("QBtnWin"), {op}}); break;
      case 6: mHex = openNext({QStringLiteral("QInWin"), {op}}); break;
      case 7: mHex = openNext({QStringLiteral("QAnaWin"), {op}}); break;
      case 19: mHex = openNext({QStringLiteral("QPrintWin"), {op}}); break;
      case 20:
      case 21: mHex = what(QStringLiteral("X?")); break;
      case 27:
      case 28: mHex = openNext({QStringLiteral("QXYZWin"), {op}}); break;
      case 30: mHex = what(QString()); break;
      case 32: mHex = openNext({QStringLiteral("QChWin"), {op}}); break;
      case 33: mHex = openNext({QStringLiteral("QDrawWin"), {op}}); break;
      case 22: mHex = openNext({QStringLiteral("QLRunWin"), {op}}); break;
      default: break;  // no command word: no result
    }
  }
  // Reached with an empty result as well, so backing out of a successor closes this picker too.
  closePicker();
}
