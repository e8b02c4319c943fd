/*
 * Describes the picker windows as rows of data and finds a row by the window's class name. The
 * table is built on the first call of layouts() and stays unchanged afterwards, so layout() can
 * hand out pointers into it. The command picker's list depends on the board, so its entry carries
 * no relabel words: extendedCommandRows() and commandRelabel() supply the extra rows and the
 * words. These lists and the entry's own rows have to keep the same order.
 */
#include "tile/PickerTables.h"

namespace PickerTables {

using namespace TovLanguage;

namespace {

// Both ends are included: "JOURNEY" from 0 to 7 gives eight rows, JOURNEY0 to JOURNEY7. If to is
// below from, the list is empty.
QStringList numbered(const QString& prefix, int from, int to) {
  QStringList rows;
  for (int i = from; i <= to; ++i) rows << prefix + QString::number(i);
  return rows;
}

// The values are matched to Layout's fields by position, so they must stand in the order of the
// struct. A list without a scroll bar is 25 pixels per row plus 5 high: 6 rows give 155. Adding a
// row to such a list therefore means adding 25 to its height.
std::vector<Layout> buildLayouts() {
  const Frame M = Frame::Modal;
  const Frame MM = Frame::MovableModal;
  // name, title, frame, width, height, buttons+resizable, rows, scroll bar, font pt, row px, relabel
  return {
      {"QSpelItemWin", "Spell or Item", M, 90, 55, true, {"SPELL", "ITEM"}, false, 14, 25,
       {{kSpell}, {kItem}}},
      {"QSpelIWin", "SPELL", MM, 120, 300, false,
       {"LED", "OUT", "OUTP", "PWM", "WAIT", "GOTO", "GOIF", "RND", "BTN", "IN", "ANA", "CLS", "PRINT",
        "LC", "SCR", "BEEP", "CLT", "TICK", "LRUN", "END"},
       true, 14, 25, {}},
      {"QOnOffWin", "ON OFF ITEM", M, 80, 80, true, {"ON", "OFF", "ITEM"}, false, 14, 25,
       {{kOn}, {kOff}, {kItem}}},
      {"QOutWin", "OUT", M, 110, 180, true, {"33", "18", "17", "34", "0", "NUMBER", "ITEM"}, false, 14, 25,
       {{kNum}, {kItem}}},
      {"QOutpWin", "OUTP", M, 50, 155, true, {"1", "2", "3", "4", "5", "6"}, false, 14, 25, {}},
      {"QItemWin", "ITEM", M, 80, 205, true,
       {"Box#", "BoxA", "BoxB", "BoxC", "BoxD", "BoxE", "BoxF", "BoxG"}, false, 14, 25, {}},
      {"QHowWin", "HOW?", MM, 120, 155, false, {"= LET", "+ ADD", "- SUB", "* MUL", "/ DIV", "% MOD"},
       false, 14, 25, {{kLet}, {kAdd}, {kSub}, {kMul}, {kDiv}, {kMod}}},
      {"QWhatWin", "What?", MM, 120, 55, false, {"NUMBER", "ITEM"}, false, 14, 25, {{kNum}, {kItem}}},
      {"QNumWin", "NUMBER", M, 160, 90, true, {}, false, 16, 0, {}},
      {"QPwmWin", "PWM", M, 50, 105, true, {"2", "3", "4", "5"}, false, 14, 25, {}},
      {"QPwmFrqWin", "PWM FREQ", M, 110, 130, true, {"100", "150", "200", "NUMBER", "ITEM"}, false, 14, 25,
       {{kNum}, {kItem}}},
      {"QWaitWin", "WAIT", M, 130, 130, true, {"0.5 sec", "1 sec", "2 sec", "NUMBER", "ITEM"}, false, 14, 25,
       {{kSec, true}, {kNum}, {kItem}}},
      {"QChWin", "CH", M, 110, 155, true, {"0", "1", "2", "3", "NUMBER", "ITEM"}, false, 14, 25,
       {{kNum}, {kItem}}},
      {"QInWin", "IN", M, 50, 105, true, {"1", "2", "3", "4"}, false, 14, 25, {}},
      {"QAnaWin", "ANA", M, 50, 55, true, {"0", "2"}, false, 14, 25, {}},
      {"QGotoWin", "GOTO", M, 250, 250, true, {"1", "2", "3", "4", "5"}, true, 12, 22, {}},
      {"QWhatIsWin", "What is #?", MM, 130, 105, false, {"EQUAL", "OVER", "UNDER", "UNEQUAL"}, false, 14, 25,
       {{kEqual}, {kOver}, {kUnder}, {kUnequal}}},
      {"QBtnWin", "BTN", M, 130, 155, false, {"BUTTON", "UP", "DOWN", "LEFT", "RIGHT", "ENTER"}, false, 14,
       25, {{kButton}, {kUp}, {kDown}, {kLeft}, {kRight}, {kEnter}}},
      {"QLRunWin", "Which?", MM, 140, 205, false, numbered(QStringLiteral("JOURNEY"), 0, 7), false, 14, 25,
       {{kJourney, true}}},
      // The axis picker carries the word of the command it serves; DoCmd sets "MAGNET" for 1C.
      {"QXYZWin", "ACCEL", M, 50, 80, true, {"X", "Y", "Z"}, false, 14, 25, {}},
      {"QModifyWin", "Modify", M, 270, 155, true,
       {"MODIFY", "INSERT", "DELETE", "DELETE EMPTY LINE", "DELETE ALL", "COPY"}, false, 14, 25,
       {{kModify}, {kInsert}, {kDelete}, {kDelEmpLine}, {kDeleteAll}, {kCopy}}},
      {"QPrintWin", "CHR", M, 90, 300, false, {" ", "ITEM"}, true, 14, 25, {{kItem}}},
      {"QDrawWin", "DRAW", M, 180, 200, true, {}, false, 14, 0, {}},
  };
}

}  // namespace

const std::vector<Layout>& layouts() {
  // A local static is built on first use, so the table does not depend on the order in which
  // globals of other files are initialised.
  static const std::vector<Layout> all = buildLayouts();
  return all;
}

const Layout* layout(const QString& name) {
  // The name must match exactly, letter case included. The result points into the static table, so
  // it stays valid and must not be deleted.
  for (const Layout& l : layouts())
    if (name == QLatin1String(l.name)) return &l;
  return nullptr;
}

QFont boardFont(int points) {
  QFont font(kListFont);
  font.setPixelSize(points);
  return font;
}

const QStringList& extendedCommandRows() {
  static const QStringList rows = {"ACCEL", "MAGNET", "TEMP", "RADIOT", "RADIOR", "CH", "DRAW"};
  return rows;
}

std::vector<WordId> commandRelabel(bool extended) {
  // In the row order of QSpelIWin up to TICK; with LRUN and END that makes 20 words for its 20
  // rows, or 27 with the extended board.
  std::vector<WordId> ids = {kLED, kOut, kOutp, kPwm, kWait, kGoto, kGoif, kRnd, kBtn,
                             kIn,  kAna, kCls,  kPrint, kLc, kScr, kBeep, kClt, kTick};
  // Same order as extendedCommandRows(); a change to one needs the same change in the other.
  if (extended) ids.insert(ids.end(), {kAccel, kMagnet, kTemp, kRadioT, kRadioR, kCh, kDraw});
  ids.insert(ids.end(), {kLrun, kEnd});
  return ids;
}

}  // namespace PickerTables
