// The script machine's command pad.
#include "panels/ComFenFunkCC.h"

#include "panels/PadCommands.h"
#include "platform/SequenceRunner.h"
#include "prefs/PreferClass.h"

namespace {

constexpr int kH = 22;
constexpr int kP = 20;

}  // namespace

// The captions hold the pad's state: a click sends what its button reads at that moment, and the
// popups and the line field act by rewriting captions. The widgets are made and filled first and
// connected last, so nothing set up here runs a handler.
ComFenFunkCC::ComFenFunkCC(QWidget* parent) : CommandPadBase(parent) {
  setObjectName(QStringLiteral("CmdLtFnCC"));
  // The leading number is the index CmdBB_Action and the popup handlers go by, not the order on
  // the pad. Each of 0 to 21 needs a row, because the connecting loop below asks for all of them;
  // that is why buttons this pad does not show are still made.
  const ButtonRow buttons[] = {
      {0, ">.", {0, 0, 40, kH}, "new..."},
      {1, "cls()", {42, 0, 40, kH}, "screen clear..."},
      {12, "ls", {83, 0, 40, kH}, "eeprom program list..."},
      // "cat a > b" copies a into b: button 2 saves the current program into a slot, 3 loads one.
      {2, "cat . > @0", {204, 0, 70, kH}, "save to eeprom..."},
      {3, "cat @0 > .", {301, 0, 70, kH}, "load from eeprom..."},
      {5, "cat .", {0, 23, 40, kH}, "list..."},
      {6, "cat @0", {42, 23, 55, kH}, "Show program from eeprom..."},
      {7, "cat uart > .", {126, 23, 70, kH}, "Send proglam..."},
      {20, "ms .", {254, 46, 34, kH}},
      {14, "lrun(0)", {290, 46, 81, kH}},
      {4, "RUN", {0, -42, 0, kH, false}},
      {8, "?free()", {0, -42, 0, kH, false}},
      {9, "OUT0", {0, -42, 0, kH, false}},
      {10, "VIDEO0", {0, -42, 0, kH, false}},
      {11, "VIDEO1", {0, -42, 0, kH, false}},
      {13, "GOTO", {0, -42, 0, kH, false}},
      {15, "USER1", {0, 46, 38, kH, false}, nullptr, 9},
      {16, "USER2", {38, 46, 38, kH, false}, nullptr, 9},
      {17, "USER3", {76, 46, 38, kH, false}, nullptr, 9},
      {18, "USER4", {114, 46, 38, kH, false}, nullptr, 9},
      {19, "USER5", {152, 46, 38, kH, false}, nullptr, 9},
      {21, "RENUM", {324, -39, 50, kH}},
  };
  for (const ButtonRow& row : buttons) makeButton(row);

  const QStringList slotRows = PadCommands::scriptSlotRows();
  mLoadPU = makePopup("LoadPU", slotRows, {277, 0, 21, kP});
  mSavePU = makePopup("SavePU", slotRows, {374, 0, 21, kP});
  mLoadCatPU = makePopup("LoadCatPU", slotRows, {99, 23, 21, kP});
  mRunPU = makePopup("RunPU", slotRows, {375, 46, 21, kP}, "プログラム番号");
  QStringList outRows;
  for (int n = 0; n <= 7; ++n) outRows << QString::number(n);
  mOutPU = makePopup("OutPU", outRows, {0, -42, 0, kP, false});

  const FieldRow fields[] = {
      {0, "0", {112, -61, 30, kH}},   {1, "99", {152, -61, 30, kH}},  {2, "100", {254, -39, 30, kH}},
      {3, "199", {293, -39, 30, kH}}, {4, "0", {153, -30, 30, kH}},   {5, "227", {193, -30, 30, kH}},
      {-2, "10", {376, -39, 22, kH}, "stp"}, {-1, "", {368, -73, 30, kH}, "行"},
  };
  for (const FieldRow& row : fields) makeField(row);
  mLabel1 = makeDash("Label1", {142, -61, 10, kP}, false);
  mLabel2 = makeDash("Label2", {283, -39, 12, kP}, false);
  mLabel3 = makeDash("Label3", {184, -30, 7, kP}, false);

  // The range fields take their stored texts; editing them has no effect here.
  if (PreferClass* prefs = AppModule::gPref)
    for (int f = 0; f < 6; ++f) ListRangeST(f)->setText(prefs->mLastListR[static_cast<std::size_t>(f)]);

  for (int i = 0; i < 22; ++i) connect(CmdBB(i), &QToolButton::clicked, this, [this, i] { CmdBB_Action(i); });
  connect(mLoadPU, &QComboBox::currentIndexChanged, this, &ComFenFunkCC::LoadPU_Change);
  connect(mSavePU, &QComboBox::currentIndexChanged, this, &ComFenFunkCC::SavePU_Change);
  connect(mLoadCatPU, &QComboBox::currentIndexChanged, this, &ComFenFunkCC::LoadCatPU_Change);
  connect(mRunPU, &QComboBox::currentIndexChanged, this, &ComFenFunkCC::RunPU_Change);
  connect(mOutPU, &QComboBox::currentIndexChanged, this, &ComFenFunkCC::OutPU_Change);
  connect(mRunLineEF, &QLineEdit::textChanged, this, &ComFenFunkCC::RunLineEF_TextChange);
}

void ComFenFunkCC::CmdBB_Action(int index) {
  // With a text area bound, RENUM goes to renumberTextArea and queues nothing here; without one it
  // falls through and its caption is sent like any other.
  if (index == 21 && mEF) {
    renumberTextArea();
    return;
  }
  // The caption is read at the click, so the latest popup choice goes out. The last argument is
  // true for the lrun button alone.
  kw::sequenceRunner().enqueue(PadCommands::scriptCommand(mTw, CmdBB(index)->text(), index == 14));
}

namespace {

// Puts the chosen row's text between before and after as the button's new caption: a row reading 5
// with "cat @" and " > ." gives "cat @5 > .". Nothing is sent until the button is clicked.
void choose(QComboBox* popup, int row, TxBBB* button, const QString& before, const QString& after) {
  // The reset below changes the index too and so calls the handler again with -1; this ends that
  // second call before it touches the caption.
  if (row < 0) return;
  button->setText(before + popup->itemText(row) + after);
  // Back to no choice: picking the same row twice would otherwise be no change of index, and the
  // second pick would go unnoticed.
  popup->setCurrentIndex(-1);
}

}  // namespace

// The popup sits beside button 2, whose command writes the current program into a slot, so despite
// its name it picks the slot to save to; SavePU likewise picks the one to load from.
void ComFenFunkCC::LoadPU_Change(int row) { choose(mLoadPU, row, CmdBB(2), QStringLiteral("cat . > @"), {}); }
void ComFenFunkCC::SavePU_Change(int row) {
  choose(mSavePU, row, CmdBB(3), QStringLiteral("cat @"), QStringLiteral(" > ."));
}
void ComFenFunkCC::LoadCatPU_Change(int row) { choose(mLoadCatPU, row, CmdBB(6), QStringLiteral("cat @"), {}); }
void ComFenFunkCC::RunPU_Change(int row) { choose(mRunPU, row, CmdBB(14), QStringLiteral("lrun("), QStringLiteral(")")); }
void ComFenFunkCC::OutPU_Change(int row) { choose(mOutPU, row, CmdBB(9), QStringLiteral("OUT"), {}); }

void ComFenFunkCC::RunLineEF_TextChange() {
  // Cuts off what an earlier edit added after the first comma, so each keystroke replaces the line
  // number instead of adding another; an empty field leaves just the head.
  QString head = CmdBB(14)->text().section(u',', 0, 0);
  if (!mRunLineEF->text().isEmpty()) head += QStringLiteral(",") + mRunLineEF->text();
  CmdBB(14)->setText(head);
}
