// The tile board's pad.
#include "panels/ComTovFunkCC.h"

#include "controls/PopupLook.h"
#include "panels/PadCommands.h"
#include "platform/TileLanguagePort.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "prefs/TovLanguageIndex.h"

namespace {

// Builds the pad's controls, then turns their use into calls on an attached tile editor or writes
// to the preferences. The constructor sets the opening values before it connects any handler but
// the view buttons', so opening the pad stores nothing. The view and column handlers reach the
// editor through mEw() and do nothing without one, while the vocabulary and micro handlers work
// with or without it. Column and vocabulary changes end in rerender(), which converts the editor's
// hex text into the listing again.
QFont pointFont(int points, bool bold = false, bool underline = false) {
  QFont f;
  f.setPixelSize(points);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

}  // namespace

ComTovFunkCC::ComTovFunkCC(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CmdQtFnCC"));
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet(kw::popupLookSheet());  // the pad looks the same in the terminal and in an editor
  resize(400, 68);
  auto label = [&](const char* name, const QString& text, QRect r, bool enabled, bool heading) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    // The 11 is a pixel height, because pointFont calls setPixelSize. The one heading flag turns
    // on both bold and underline.
    l->setFont(pointFont(11, heading, heading));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setEnabled(enabled);
    return l;
  };
  // Adding rows to an empty combo box selects row 0, so a popup that must open on another row, or
  // on none, needs its index set after this returns.
  auto popup = [&](const char* name, const QStringList& rows, QRect r) {
    auto* p = new QComboBox(this);
    p->setObjectName(QString::fromLatin1(name));
    p->addItems(rows);
    p->setGeometry(r);
    p->setFont(pointFont(11));
    p->setFocusPolicy(Qt::NoFocus);
    return p;
  };
  auto check = [&](const char* name, const QString& caption, QRect r, bool checked) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(r);
    c->setFont(pointFont(11));
    c->setChecked(checked);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
  };

  // Above the top edge: never seen, but they keep their values and enabled states.
  mTovBoxZeroPM = popup("TovBoxZeroPM", {QStringLiteral("#"), QStringLiteral("[0]")}, {329, -127, 50, 20});
  // Moves the popup from "#" to "[0]" before its text is copied into gTovBoxZero further down;
  // without this the opening value would be "#".
  mTovBoxZeroPM->setCurrentIndex(1);
  mTovBoxZeroPM->setEnabled(false);
  mBoxLb = label("BoxLb", Localize::kReadSharpTo(), {257, -127, 60, 20}, false, false);
  mCmdLb = label("CmdLb", Localize::kInputC(), {0, -127, 40, 20}, false, true);
  mCmdPM = popup("CmdPM",
                 {"LED", "OUT", "PWM", "WAIT", "GOTO", "IN", "ANA", "BTN", "RND", "IF", "END", "CLS", "?",
                  "LC", "SCR", "LRUN", "BEEP", "CLT", "TICK", "OUTP", "MAGNET", "TEMP", "RADIOT", "RADIOR",
                  "CH", "DRAW"},
                 {52, -127, 160, 20});
  // Leaves the popup blank instead of showing LED, which addItems had selected.
  mCmdPM->setCurrentIndex(-1);
  mCmdPM->setEnabled(false);

  // The array position is the view number handed to QDispBB_Action and on to the editor: 0 BASIC,
  // 1 Journey, 2 HEX. The screen order differs, with Journey at x 0, HEX at 74 and BASIC at 125,
  // so reordering these rows would change what the buttons mean, not just where they sit.
  const struct {
    const char* caption;
    QRect place;
  } views[3] = {{"BASIC", {125, 2, 50, 22}}, {"Journey", {0, 0, 70, 22}}, {"HEX", {74, 2, 50, 22}}};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QDispButton(this);
    b->setObjectName(QStringLiteral("QDispBB%1").arg(i));
    b->setText(QString::fromLatin1(views[i].caption));
    b->setGeometry(views[i].place);
    b->setFont(pointFont(10));
    b->setCheckable(true);
    // Shows Journey as the opening view. This sets the button alone; the editor is not called from
    // here.
    b->setChecked(i == 1);
    b->setFocusPolicy(Qt::NoFocus);
    mQDispBB[static_cast<std::size_t>(i)] = b;
    // The index is captured by value, since the loop variable is gone by the time a click arrives.
    connect(b, &QToolButton::clicked, this, [this, i] { QDispBB_Action(i); });
  }
  mQProgCB = check("QProgCB", Localize::kTovProgram(), {55, 28, 100, 20}, true);
  mQStepCB = check("QStepCB", Localize::kOperatingSteps(), {165, 28, 115, 20}, true);
  mCmdLb1 = label("CmdLb1", Localize::kShowC(), {0, 28, 50, 20}, false, true);
  mTovLangPM = popup("TovLangPM",
                     {QStringLiteral("en"), QStringLiteral("ABC"), QStringLiteral("あいう"), QStringLiteral("福井"),
                      QStringLiteral("関西"), QStringLiteral("北海道")},
                     {325, 2, 70, 20});
  mCmdLb2 = label("CmdLb2", Localize::kLangC(), {271, 2, 50, 20}, false, true);
  mMicroTarnCB = check("microTarnCB", QStringLiteral("micro:Tarn"), {300, 28, 100, 20}, false);
  mQSaveReadableCB = check("QSaveReadableCB", Localize::kSaveReadable(), {5, -32, 275, 20}, true);

  // Opening, in the controls' order.
  TovModule::gTovBoxZero = mTovBoxZeroPM->currentText();
  // A stored vocabulary outside 0-5 has no row: the popup then shows none.
  mTovLangPM->setCurrentIndex(TovLanguage::gQLn >= 0 && TovLanguage::gQLn <= 5 ? TovLanguage::gQLn : -1);
  // With no preferences object the box opens unchecked.
  mMicroTarnCB->setChecked(AppModule::gPref && AppModule::gPref->mTovMicro == 1);

  // clicked is not emitted by setChecked, so code can set these boxes without running their
  // handlers. The popup's currentIndexChanged does fire on changes made by code, hence its
  // connection after the opening setCurrentIndex.
  connect(mQProgCB, &QCheckBox::clicked, this, &ComTovFunkCC::QProgCB_Action);
  connect(mQStepCB, &QCheckBox::clicked, this, &ComTovFunkCC::QStepCB_Action);
  connect(mTovLangPM, &QComboBox::currentIndexChanged, this, &ComTovFunkCC::TovLangPM_Change);
  connect(mMicroTarnCB, &QCheckBox::clicked, this, &ComTovFunkCC::microTarnCB_Action);
}

// Keeps two views of one editor: the interface pointer used for calls, and a QPointer to its
// QObject that turns null when that object is destroyed. Both must change together; passing
// nullptr clears both.
void ComTovFunkCC::setEw(kw::TileViewHost* editor) {
  mEwHost = editor;
  mEwObject = editor ? editor->tileViewObject() : nullptr;
}

// mEwHost is not cleared when the editor dies, so the QPointer decides whether it may be handed
// out. Fetch the editor here and test it for null instead of using mEwHost directly.
kw::TileViewHost* ComTovFunkCC::mEw() const { return mEwObject ? mEwHost : nullptr; }

// Applies the two flags PadCommands gives for the view, one for the BASIC controls and one for the
// listing's. The view buttons stay enabled in each view so the user can leave it again. Which view
// button is pressed is not touched here.
void ComTovFunkCC::EnableForView(int view) {
  const PadCommands::TileEnables on = PadCommands::tileEnablesForView(view);
  // The casts give the braced list a single element type; pointers to different widget classes
  // would not deduce to one.
  for (QWidget* w : {static_cast<QWidget*>(mBoxLb), static_cast<QWidget*>(mTovBoxZeroPM),
                     static_cast<QWidget*>(mCmdLb), static_cast<QWidget*>(mCmdPM)})
    w->setEnabled(on.basicControls);
  for (QWidget* w : {static_cast<QWidget*>(mQProgCB), static_cast<QWidget*>(mQStepCB),
                     static_cast<QWidget*>(mTovLangPM), static_cast<QWidget*>(mQSaveReadableCB)})
    w->setEnabled(on.codeControls);
  for (QWidget* w : {static_cast<QWidget*>(mQDispBB[0]), static_cast<QWidget*>(mQDispBB[1]),
                     static_cast<QWidget*>(mQDispBB[2]), static_cast<QWidget*>(mMicroTarnCB)})
    w->setEnabled(true);
  mCmdLb1->setEnabled(false);
  mCmdLb2->setEnabled(false);
}

// Converts from the hex text, not from the listing shown, so the result does not build on earlier
// conversions. The column flags are read back from the editor, not from the checkboxes, so a
// handler must store its flag there first.
void ComTovFunkCC::rerender() {
  kw::TileViewHost* editor = mEw();
  kw::TileLanguagePort* language = kw::tileLanguagePort();
  if (!editor || !language) return;
  editor->setQPrgEFText(language->ConvHextoTov(editor->QHexEFText(), editor->mShowTovProg(), editor->mShowTovStep()));
}

// A click leaves the checked states alone because QDispButton overrides nextCheckState with
// nothing, so the loop sets them. Index 2 presses HEX, releases BASIC and Journey, then passes 2
// to the editor. Without an editor the pressed button stays as it was.
void ComTovFunkCC::QDispBB_Action(int index) {
  kw::TileViewHost* editor = mEw();
  if (!editor) return;
  for (int i = 0; i < 3; ++i) QDispBB(i)->setChecked(i == index);
  editor->ChangeTovDataType(index);
}

void ComTovFunkCC::QProgCB_Action() {
  kw::TileViewHost* editor = mEw();
  if (!editor) return;
  // Must come before rerender(), which reads this flag back from the editor.
  editor->setShowTovProg(mQProgCB->isChecked());
  rerender();
}

void ComTovFunkCC::QStepCB_Action() {
  kw::TileViewHost* editor = mEw();
  if (!editor) return;
  editor->setShowTovStep(mQStepCB->isChecked());
  rerender();
}

void ComTovFunkCC::TovLangPM_Change(int index) {
  // An index of -1 means no row is selected, and an index equal to the current vocabulary needs no
  // work. Both return before anything is written to the preferences.
  if (index < 0 || index == TovLanguage::gQLn) return;
  TovLanguage::gQLn = index;
  // Without preferences the new vocabulary still takes effect through gQLn, but it is not stored.
  if (PreferClass* prefs = AppModule::gPref) {
    prefs->mTovLang = index;
    prefs->WriteData();
  }
  // The language port is told of the switch before the listing is converted again.
  if (kw::TileLanguagePort* language = kw::tileLanguagePort()) language->SetBoxLang();
  rerender();
}

void ComTovFunkCC::microTarnCB_Action() {
  PreferClass* prefs = AppModule::gPref;
  if (!prefs) return;
  const qint64 v = mMicroTarnCB->isChecked() ? 1 : 0;
  // Skips the write when the box already agrees with the stored value. The listing is not
  // converted again by this handler.
  if (v == prefs->mTovMicro) return;
  prefs->mTovMicro = v;
  prefs->WriteData();
}
