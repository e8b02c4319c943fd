// The classic command pad.
#include "panels/ComFunkCC.h"

#include "panels/PadCommands.h"
#include "platform/SequenceRunner.h"
#include "prefs/PreferClass.h"

namespace {

constexpr int kH = 22;  // buttons and fields
constexpr int kP = 20;  // popups and labels

}  // namespace

// The order matters: widgets first, then the stored captions and the remaining popup rows, then
// the connections, and the stored range texts last. Those come after the connections on purpose,
// so that setting them runs ListRangeST_TextChange and brings the LIST and FILES captions in line
// with the fields.
ComFunkCC::ComFunkCC(QWidget* parent) : CommandPadBase(parent) {
  setObjectName(QStringLiteral("CmdFnCC"));
  const ButtonRow buttons[] = {
      {0, "NEW", {0, 0, 40, kH}},
      {1, "CLS", {42, 0, 40, kH}},
      {12, "FILES0", {83, 0, 70, kH}},
      {2, "LOAD0", {224, 0, 60, kH}},
      {3, "SAVE0", {311, 0, 60, kH}},
      {5, "LIST", {0, 23, 40, kH}},
      {6, "LIST0,99", {42, 23, 70, kH}, "List Range"},
      {7, "LIST100,199", {183, 23, 70, kH}, "List Range"},
      {21, "RENUM", {324, 23, 50, kH}},
      {15, "USER1", {0, 46, 38, kH}, nullptr, 9},
      {16, "USER2", {38, 46, 38, kH}, nullptr, 9},
      {17, "USER3", {76, 46, 38, kH}, nullptr, 9},
      {18, "USER4", {114, 46, 38, kH}, nullptr, 9},
      {19, "USER5", {152, 46, 38, kH}, nullptr, 9},
      {20, "?FREE()", {198, 46, 55, kH}},
      {14, "RUN", {259, 46, 81, kH}},
      // Never shown: they only keep their indexes.
      {4, "RUN", {0, -42, 0, kH, false}},
      {8, "?free()", {0, -42, 0, kH, false}},
      {9, "OUT0", {0, -42, 0, kH, false}},
      {10, "VIDEO0", {0, -42, 0, kH, false}},
      {11, "VIDEO1", {0, -42, 0, kH, false}},
      {13, "GOTO", {0, -42, 0, kH, false}},
  };
  for (const ButtonRow& row : buttons) makeButton(row);

  const QStringList designRows = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  mLoadPU = makePopup("LoadPU", designRows, {287, 0, 21, kP});
  mSavePU = makePopup("SavePU", designRows, {374, 0, 21, kP});
  // RUN takes row 0, so the numbers stand one row lower here than in the other popups: row 4 reads
  // "3". RunPU_Change therefore uses the row's text, not its position.
  mRunPU = makePopup("RunPU", QStringList{QStringLiteral("RUN")} + designRows, {344, 46, 21, kP}, "プログラム番号");
  QStringList outRows;
  for (int n = 0; n <= 7; ++n) outRows << QString::number(n);
  mOutPU = makePopup("OutPU", outRows, {0, -42, 0, kP, false});

  // Fields 0 to 5 form three from/to pairs, (0,1), (2,3) and (4,5); ListRangeST_TextChange finds
  // the partner and the button by that numbering.
  const FieldRow fields[] = {
      {4, "0", {153, 0, 30, kH}},     {5, "227", {193, 0, 30, kH}},    {0, "0", {112, 23, 30, kH}},
      {1, "99", {152, 23, 30, kH}},   {2, "100", {254, 23, 30, kH}},   {3, "199", {293, 23, 30, kH}},
      {-2, "10", {376, 23, 22, kH}, "stp"}, {-1, "", {368, 46, 30, kH}, "行"},
  };
  for (const FieldRow& row : fields) makeField(row);
  mLabel3 = makeDash("Label3", {184, 0, 7, kP}, true);
  mLabel1 = makeDash("Label1", {142, 23, 10, kP}, true);
  mLabel2 = makeDash("Label2", {283, 23, 12, kP}, false);

  // Opening, in order: the buttons, the popups' rows, then the range fields' stored texts.
  for (int i = 0; i < 22; ++i) CmdBB_Open(i);
  const QStringList slotRows = PadCommands::classicSlotRows();
  for (QComboBox* popup : {mLoadPU, mSavePU, mRunPU}) {
    // Starts at 4 because the popups already hold the rows 0 to 3 from designRows.
    for (qsizetype i = 4; i < slotRows.size(); ++i) popup->addItem(slotRows[i]);
    // With no row chosen, the first pick is a change of index whichever row it is, and reaches the
    // handler.
    popup->setCurrentIndex(-1);
  }

  for (int i = 0; i < 22; ++i) connect(CmdBB(i), &QToolButton::clicked, this, [this, i] { CmdBB_Action(i); });
  connect(mLoadPU, &QComboBox::currentIndexChanged, this, &ComFunkCC::LoadPU_Change);
  connect(mSavePU, &QComboBox::currentIndexChanged, this, &ComFunkCC::SavePU_Change);
  connect(mRunPU, &QComboBox::currentIndexChanged, this, &ComFunkCC::RunPU_Change);
  connect(mOutPU, &QComboBox::currentIndexChanged, this, &ComFunkCC::OutPU_Change);
  connect(mRunLineEF, &QLineEdit::textChanged, this, &ComFunkCC::RunLineEF_TextChange);
  for (int f = 0; f < 6; ++f)
    connect(ListRangeST(f), &QLineEdit::textChanged, this, [this, f] { ListRangeST_TextChange(f); });
  if (PreferClass* prefs = AppModule::gPref)
    for (int f = 0; f < 6; ++f) ListRangeST(f)->setText(prefs->mLastListR[static_cast<std::size_t>(f)]);
}

// Puts the stored text on one button. Without preferences the captions from the table stay.
void ComFunkCC::CmdBB_Open(int index) {
  PreferClass* prefs = AppModule::gPref;
  if (!prefs) return;
  TxBBB* b = CmdBB(index);
  switch (index) {
    case 2: b->setText(prefs->mLastLoad); break;
    case 3: b->setText(prefs->mLastSave); break;
    case 6: b->setText(prefs->mLastList1); break;
    case 7: b->setText(prefs->mLastList2); break;
    case 9: b->setText(prefs->mLastOut); break;
    case 12: b->setText(prefs->mLastList3); break;
    default:
      // Buttons 15 to 19 keep their USER captions and show the stored macro as a tooltip; index 17
      // takes mUserCmd[2].
      if (index >= 15 && index <= 19) b->setToolTip(prefs->mUserCmd[static_cast<std::size_t>(index - 15)]);
  }
}

void ComFunkCC::CmdBB_Action(int index) {
  // The user buttons send their macro, not their caption. It is read from the preferences at the
  // click, so a macro changed since the pad opened goes out in its new form.
  if (index >= 15 && index <= 19) {
    const QString macro =
        AppModule::gPref ? AppModule::gPref->mUserCmd[static_cast<std::size_t>(index - 15)] : QString();
    kw::sequenceRunner().enqueue(PadCommands::macroCommand(mTw, macro));
    return;
  }
  // Only with a text area bound; otherwise RENUM is queued as a command below.
  if (index == 21 && mEF) {
    renumberTextArea();
    return;
  }
  // Queued: a press while an earlier command is still going out waits for it.
  kw::sequenceRunner().enqueue(PadCommands::classicCommand(mTw, CmdBB(index)->text(), index == 14));
}

void ComFunkCC::LoadPU_Change(int row) {
  // Setting the index back to -1 below calls this handler again; that call must stop here, or it
  // would build a caption from no row.
  if (row < 0) return;
  CmdBB(2)->setText(QStringLiteral("LOAD") + mLoadPU->itemText(row));
  // Clears the choice so that the same row can be picked again and still count as a change.
  mLoadPU->setCurrentIndex(-1);
  // Kept for CmdBB_Open, which puts it back on button 2 the next time a pad is built.
  if (AppModule::gPref) AppModule::gPref->mLastLoad = CmdBB(2)->text();
}

void ComFunkCC::SavePU_Change(int row) {
  if (row < 0) return;
  CmdBB(3)->setText(QStringLiteral("SAVE") + mSavePU->itemText(row));
  mSavePU->setCurrentIndex(-1);
  if (AppModule::gPref) AppModule::gPref->mLastSave = CmdBB(3)->text();
}

void ComFunkCC::RunPU_Change(int row) {
  if (row < 0) return;
  if (row == 0) {
    CmdBB(14)->setText(QStringLiteral("RUN"));
  } else {
    // Takes up a line number already in the field: row 4 with 100 there gives "LRUN3,100".
    QString caption = QStringLiteral("LRUN") + mRunPU->itemText(row);
    if (!mRunLineEF->text().isEmpty()) caption += QStringLiteral(",") + mRunLineEF->text();
    CmdBB(14)->setText(caption);
  }
  mRunPU->setCurrentIndex(-1);
}

void ComFunkCC::OutPU_Change(int row) {
  if (row < 0) return;
  CmdBB(9)->setText(QStringLiteral("OUT") + mOutPU->itemText(row));
  mOutPU->setCurrentIndex(-1);
}

void ComFunkCC::RunLineEF_TextChange() {
  const QString caption = CmdBB(14)->text();
  // Plain RUN gets no line number. The field keeps its text, and RunPU_Change adds it once a
  // numbered row is picked.
  if (caption.compare(QStringLiteral("RUN"), Qt::CaseInsensitive) == 0) return;
  // Drops the old line number before adding the new one: "LRUN3,100" with the field now 200
  // becomes "LRUN3,200", and with it emptied "LRUN3".
  QString head = caption.section(u',', 0, 0);
  if (!mRunLineEF->text().isEmpty()) head += QStringLiteral(",") + mRunLineEF->text();
  CmdBB(14)->setText(head);
}

// Rebuilds the caption of the button whose range the field belongs to. field must be 0 to 5, as it
// indexes kButton and the stored texts unchecked.
void ComFunkCC::ListRangeST_TextChange(int field) {
  // Either field of a pair leads to the same two: field 3 gives pair 1, so fields 2 and 3 are read
  // and button 7 becomes "LIST100,199".
  const int pair = field / 2;
  const QString from = ListRangeST(2 * pair)->text();
  const QString to = ListRangeST(2 * pair + 1)->text();
  static const int kButton[3] = {6, 7, 12};
  const QString word = pair == 2 ? QStringLiteral("Files") : QStringLiteral("LIST");
  CmdBB(kButton[pair])->setText(word + from + QStringLiteral(",") + to);
  // Stores this field alone, not its partner: while the constructor restores the texts one by one,
  // the partner may still show its default, which would overwrite the stored text before it is
  // read.
  if (AppModule::gPref) AppModule::gPref->mLastListR[static_cast<std::size_t>(field)] = ListRangeST(field)->text();
}
