/*
 * Chooses boxes, operations on them and the source of a value, with each picker opening the next
 * through openNext. In mode 1 the chain runs from QItemWin to QHowWin to QWhatWin, and each Action
 * wraps the inner answer into its own result. An inner box choice uses mode 0, which ends the
 * chain with a plain box number.
 */
#include "tile/QItemWin.h"

#include "tile/TovMenus.h"

#include <QListWidget>

using namespace PickerLogic;

QItemWin::QItemWin(QWidget* parent) : QPickerFrame(QStringLiteral("QItemWin"), parent) {}

QString QItemWin::DoCmd(QWidget* caller, qint64 mode) {
  // The box names follow the vocabulary each time the picker opens.
  const QStringList& boxWord = TovLanguage::gQBoxM;
  // Box 0 has the suffix "#", boxes 1 to 7 have A to G. The suffixed names also go into the shared
  // gQBoxA.
  for (int i = 0; i < 8; ++i) {
    const QString suffix = i == 0 ? QStringLiteral("#") : QString(QChar(char16_t(u'A' + i - 1)));
    TovModule::gQBoxA[std::size_t(i)] = TovLanguage::W(boxWord) + suffix;
    QStringList words;
    for (const QString& word : boxWord) words << word + suffix;
    TovLanguage::SetReplaceMenu(lb(), words);
  }
  mType = mode;
  return runList(caller);
}

void QItemWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  // Outside mode 1 no further picker opens, and the row alone gives the box number.
  const QString inner = mType == 1 ? openNext({QStringLiteral("QHowWin"), {itemBox(row)}}) : QString();
  mHex = itemResult(row, mType, inner);
  closePicker();
}

QHowWin::QHowWin(QWidget* parent) : QPickerFrame(QStringLiteral("QHowWin"), parent) {}

QString QHowWin::DoCmd(QWidget* caller, const QString& box) {
  if (TovLanguage::gQLn == 1 || TovLanguage::gQLn == 2) setWindowTitle(QStringLiteral("どうする？"));
  mA1 = box;
  return runList(caller);
}

void QHowWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  const QString op = howOpcode(row);
  // Row 0 is opcode 9 (LET) and row 5 is 14 (MOD). "04" and slot 2 both name operand B, so they
  // must change together. The empty title leaves QWhatWin's own title in place.
  const QString value = openNext(
      {QStringLiteral("QWhatWin"), {op, QStringLiteral("04"), QString()}, 0, operandRange(row + 9, 2)});
  mHex = howResult(row, mA1, value);
  closePicker();
}

QWhatWin::QWhatWin(QWidget* parent) : QPickerFrame(QStringLiteral("QWhatWin"), parent) {}

QString QWhatWin::DoCmd(QWidget* caller, const QString& id, const QString& kind, const QString& title,
                        std::optional<NumRange> range) {
  mID = id;
  mAp = kind;
  mRange = range;
  if (!title.isEmpty()) setWindowTitle(title);
  return runList(caller);
}

void QWhatWin::Action() {
  const int row = selectedRow();
  if (row < 0) return;
  QString inner;
  // The range applies to a typed number only; a box choice has none.
  if (row == 0)
    inner = openNext({QStringLiteral("QNumWin"), {}, 0, mRange});
  else if (row == 1)
    inner = openNext({QStringLiteral("QItemWin"), {}, 0});
  mHex = whatResult(mID, mAp, row, inner);
  // LC and SCR ask Y next, for operand B, and merge it into the X command.
  if (whatAsksY(mID) && !mHex.isEmpty()) {
    // The id "00" makes the second picker return a fragment and keeps it from asking for Y again.
    // A cancelled X never gets here.
    const QString y = openNext({QStringLiteral("QWhatWin"), {QStringLiteral("00"), QStringLiteral("04"), QStringLiteral("Y?")},
                                0, operandRange(opcode(), 2)});
    mHex = whatWithY(mHex, y);
  }
  closePicker();
}
