// Every command the pickers can build (each row, each box, each bound of a typed number)
// comes back byte for byte when written as BASIC and compiled again, and a number one past a
// bound would be changed by the compile, which is why the number picker keeps to the bounds.
#include "tile/PickerLogic.h"
#include "analysis/SyntaxRules.h"
#include "tile/TileCompile.h"
#include "tile/TovHex.h"
#include "tile/TovLanguage.h"
#include "tile/TovToOrv.h"

#include <gtest/gtest.h>

using namespace PickerLogic;
using TovModule::Int16toHex;

namespace {

QStringList boxes() {
  QStringList b;
  for (int i = 0; i < 8; ++i) b << itemBox(i);
  return b;
}

QString num(int v) { return Int16toHex(v); }

// The commands the pickers build, from their own compositions.
QStringList everyCommand() {
  QStringList all;
  for (int op : {0x11, 0x12, 0x17, 0x18, 0x19, 0x1D, 0x1F}) all << *fixedCommand(op);
  // LED
  all << onOffResult("01", "01", 0, {}) << onOffResult("01", "01", 1, {});
  for (const QString& b : boxes()) all << onOffResult("01", "01", 2, b);
  // OUT
  for (const char* v : {"33", "18", "17", "34", "0"}) all << outResult("02", 0, QLatin1String(v), {});
  for (int v : {0, 1, 512, 1024}) all << outResult("02", 5, {}, num(v));
  for (const QString& b : boxes()) all << outResult("02", 6, {}, b);
  // OUTP
  for (int port = 1; port <= 6; ++port)
    for (int row : {0, 1}) all << outpResult("1A", QString::number(port), onOffResult("1A", "04", row, {}));
  // PWM
  for (int pin = 2; pin <= 5; ++pin) {
    const QString p = num(pin);
    for (int row = 0; row < 3; ++row) all << pwmFrqResult("03", p, row, QString::number(100 + 50 * row), {});
    for (int v : {0, 32767}) all << pwmFrqResult("03", p, 3, {}, num(v));
    for (const QString& b : boxes()) all << pwmFrqResult("03", p, 4, {}, b);
  }
  // WAIT
  for (int row = 0; row < 3; ++row) all << waitResult("04", row, {});
  for (int v : {0, 1, 32767}) all << waitResult("04", 3, num(v));
  for (const QString& b : boxes()) all << waitResult("04", 4, b);
  // GOTO, GOIF
  for (int line = 0; line < 64; ++line) {
    all << gotoCommand(num(line));
    for (int rel = 0; rel < 4; ++rel)
      for (int v : {0, 32767}) all << goifResult("10", num(line), rel, num(v));
  }
  // Box operations: each box, each operation, a number at each bound or a box.
  for (int box = 0; box < 8; ++box)
    for (int row = 0; row < 6; ++row) {
      const QString op = howOpcode(row);
      for (int v : {0, 32767}) all << howResult(row, itemBox(box), whatResult(op, "04", 0, num(v)));
      for (const QString& b : boxes()) all << howResult(row, itemBox(box), whatResult(op, "04", 1, b));
    }
  // RND, RADIOT
  for (int v : {1, 2, 3, 4}) all << whatResult("0F", "01", 0, num(v));
  for (int v : {0, 32767}) all << whatResult("1E", "01", 0, num(v));
  for (const QString& b : boxes()) all << whatResult("0F", "01", 1, b) << whatResult("1E", "01", 1, b);
  // LC, SCR: X and Y at their bounds or boxes.
  for (const char* id : {"14", "15"}) {
    QStringList xs, ys;
    for (int v : {0, 31}) xs << whatResult(QLatin1String(id), "01", 0, num(v));
    for (int v : {0, 23}) ys << whatResult("00", "04", 0, num(v));
    for (const QString& b : boxes()) xs << whatResult(QLatin1String(id), "01", 1, b), ys << whatResult("00", "04", 1, b);
    for (const QString& x : xs)
      for (const QString& y : ys) all << whatWithY(x, y);
  }
  // BTN, LRUN, ACCEL, MAGNET, IN, ANA, CH
  for (int row = 0; row < 6; ++row) all << indexResult("08", row);
  for (int row = 0; row < 8; ++row) all << indexResult("16", row);
  for (int row = 0; row < 3; ++row) all << indexResult("1B", row) << indexResult("1C", row);
  for (const char* port : {"1", "2", "3", "4"}) all << portResult("06", QLatin1String(port));
  for (const char* port : {"0", "2"}) all << portResult("07", QLatin1String(port));
  for (int row = 0; row < 4; ++row) all << chResult("20", row, QString::number(row), {});
  for (int v : {0, 24}) all << chResult("20", 4, {}, num(v));
  for (const QString& b : boxes()) all << chResult("20", 5, {}, b);
  // PRINT
  for (int row = 0; row < 34; ++row)
    if (row != 33) all << printResult("13", row, 34, {});
  for (const QString& b : boxes()) all << printResult("13", 33, 34, b);
  // DRAW: no dot, every dot alone, every dot.
  all << drawResult("21", {});
  DrawWords every{};
  for (int d = 0; d < 25; ++d) {
    all << drawResult("21", drawSet({}, d, true));
    every = drawSet(every, d, true);
  }
  all << drawResult("21", every);
  return all;
}

class PickerRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    RegModule::MakeSyntaxColor();
    TovLanguage::SetTovLang();
    TovModule::gTovBoxZero = QStringLiteral("[0]");
  }
  void TearDown() override { TovModule::gTovBoxZero = QStringLiteral("[0]"); }
};

QString throughBasic(const QString& hex) {
  const QString basic = TovModule::TovToOrv(TovModule::commandAt(hex, 0));
  // The first line of a program of 64, so that every line a jump picker offers is there.
  QString text = QStringLiteral("1 ") + basic + QLatin1Char('\n');
  for (int line = 2; line <= 64; ++line) text += QString::number(line) + QStringLiteral(" END\n");
  return TileCompile::compileText(text).hex.left(16);
}

}  // namespace

TEST_F(PickerRoundTrip, EveryCommandComesBackThroughBasic) {
  const QStringList all = everyCommand();
  ASSERT_GT(all.size(), 1000);
  for (const char* boxZero : {"[0]", "#"}) {
    TovModule::gTovBoxZero = QLatin1String(boxZero);
    for (const QString& hex : all) {
      ASSERT_EQ(hex.size(), 16) << hex.toStdString();
      EXPECT_EQ(throughBasic(hex), hex) << boxZero << " " << TovModule::TovToOrv(TovModule::commandAt(hex, 0)).toStdString();
    }
  }
}

// A number one past a bound of the picker's range is what the compile would change.
TEST_F(PickerRoundTrip, OnePastABoundIsChangedByTheCompile) {
  const struct {
    const char* what;
    QString (*build)(int);
    int opcode, slot;
  } cases[] = {
      {"OUT", [](int v) { return outResult("02", 5, {}, num(v)); }, 0x02, 1},
      {"RND", [](int v) { return whatResult("0F", "01", 0, num(v)); }, 0x0F, 1},
      {"LC X", [](int v) { return whatWithY(whatResult("14", "01", 0, num(v)), whatResult("00", "04", 0, num(0))); }, 0x14, 1},
      {"LC Y", [](int v) { return whatWithY(whatResult("14", "01", 0, num(0)), whatResult("00", "04", 0, num(v))); }, 0x14, 2},
      {"SCR X", [](int v) { return whatWithY(whatResult("15", "01", 0, num(v)), whatResult("00", "04", 0, num(0))); }, 0x15, 1},
      {"SCR Y", [](int v) { return whatWithY(whatResult("15", "01", 0, num(0)), whatResult("00", "04", 0, num(v))); }, 0x15, 2},
      {"CH", [](int v) { return chResult("20", 4, {}, num(v)); }, 0x20, 1},
      {"WAIT", [](int v) { return waitResult("04", 3, num(v)); }, 0x04, 1},
      {"PWM", [](int v) { return pwmFrqResult("03", num(2), 3, {}, num(v)); }, 0x03, 2},
      {"RADIOT", [](int v) { return whatResult("1E", "01", 0, num(v)); }, 0x1E, 1},
      {"GOIF", [](int v) { return goifResult("10", num(0), 0, num(v)); }, 0x10, 3},
      {"ADD", [](int v) { return howResult(1, itemBox(1), whatResult("0A", "04", 0, num(v))); }, 0x0A, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const NumRange r = *operandRange(c.opcode, c.slot);
    EXPECT_EQ(throughBasic(c.build(r.lo)), c.build(r.lo));
    EXPECT_EQ(throughBasic(c.build(r.hi)), c.build(r.hi));
    EXPECT_NE(throughBasic(c.build(r.lo - 1)), c.build(r.lo - 1));
    if (r.hi < 32767) {
      EXPECT_NE(throughBasic(c.build(r.hi + 1)), c.build(r.hi + 1));
    }
  }
}
