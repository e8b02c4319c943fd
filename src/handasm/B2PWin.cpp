/*
 * Turns hand-assembly or C source into BASIC loader text, and edits and saves both. The type of
 * the source decides the path: hand assembly is converted at once, C goes to Bin2PokeJob, which
 * answers later through signals. Both paths end in showConversion, which fills the result areas
 * and tells mDoc which source the loader came from. mDoc also tracks edits and encoding, and is
 * asked before a sample replaces the text, before the BASIC is saved and before the window closes.
 * The controls are found by object name, so buildControls must run before any accessor is used.
 */
#include "handasm/B2PWin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "controls/Anchors.h"
#include "controls/AutoQuoteOffTA.h"
#include "controls/TxBBB.h"
#include "formats/FileTypes1.h"
#include "handasm/Bin2PokeJob.h"
#include "handasm/SourceFiles.h"
#include "handasm/Loaders.h"
#include "handasm/Samples.h"
#include "platform/AppLinks.h"
#include "platform/MenuPort.h"
#include "platform/Pictures.h"
#include "platform/PlatformServices.h"
#include "platform/SafeSave.h"
#include "platform/WinModule.h"
#include "platform/WindowPorts.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "prefs/Questions.h"
#include "prefswin/PrefWin.h"

namespace {

constexpr int Left = Anchors::Left, Top = Anchors::Top, Right = Anchors::Right, Bottom = Anchors::Bottom;
constexpr int kContentW = 600, kContentH = 600;

// The key is looked up under the "Localize." prefix, so "kNew" asks for "Localize.kNew"; the
// English text goes along as the default.
QString loc(const char* key, const char* english) {
  return Localize::lookup(QStringLiteral("Localize.") + QLatin1String(key), QString::fromUtf8(english));
}

// Collects the fields as typed. The numbers stay text, to be judged by the loader code, and
// notation is the row of oOpt: 0 for bin, 1 for dec, 2 for hex.
handasm::LoaderOptions readOptions(const B2PWin* w) {
  // Blanks typed around a number are no part of it.
  const auto text = [](const QComboBox* box) { return box->currentText().trimmed().toStdString(); };
  handasm::LoaderOptions o;
  o.start = text(w->sOpt());
  o.step = text(w->dOpt());
  o.address = text(w->aOpt());
  o.notation = w->oOpt()->currentIndex();
  o.count = text(w->cOpt());
  o.useRem = w->useRemCB()->isChecked();
  return o;
}

// Cuts at the first dot, not the last: "prog.v2.c" gives "prog".
QString baseName(const QString& path) { return QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0); }

}  // namespace

// What differs between the three kinds of save, for the common save(). SaveASM, SaveB2P and
// SaveBASIC fill it by position, so a change in the order of the members must be made there too.
struct B2PWin::SaverRow {
  bool basic;  // the BASIC area and mBFile; else the source area and mCFile
  const char* kind;  // what the file is, the dialog filter's caption
  const char* extension;
  const char* suggested;
  const char* prompt;
  const char* title;
  const FileTypes1::FileType& (*type)();
};

namespace {
const QString kDefaultTitle = QStringLiteral("bin2poke / Hand Assemble");
}

B2PWin::B2PWin(QWidget* parent) : QMainWindow(parent), mDoc(handasm::sampleText(0)) {
  WinModule::KeepOnScreen(this);
  // Qt deletes the window once a close is accepted, so a pointer to it must not be used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kDefaultTitle);
  setMenuBar(kw::menu::makeMenuBar(this));
  mContent = new QWidget(this);
  mContent->setObjectName(QStringLiteral("content"));
  setCentralWidget(mContent);
  // The rectangles in buildControls are laid out for this size, so the content gets it before the
  // controls are placed and anchored.
  mContent->resize(kContentW, kContentH);
  mAnchors = new Anchors(mContent);
  mCheckDataTimer = new QTimer(this);
  mCheckDataTimer->setObjectName(QStringLiteral("CheckDataTimer"));
  mCheckDataTimer->setInterval(1000);
  mJob = new handasm::Bin2PokeJob(this);
  buildControls();
  // The baseline for later edit checks is the text read back from the area, in the form sourceText
  // gives, so that an untouched sample compares equal.
  mDoc.sampleTaken(sourceText());
  // The menu bar takes its height from the window, so it is added to leave the content its full
  // 600.
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(64, 64 + bar);
  setMaximumSize(32000, 32000);
  resize(kContentW, kContentH + bar);
  kw::menu::bindHandler(this, QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
  kw::menu::bindHandler(this, QStringLiteral("FileSave"), [this] { return _FileSave_Action(); });
}

B2PWin::~B2PWin() = default;

void B2PWin::install() {
  kw::gB2PWinPort.New = [] { return static_cast<QWidget*>(new B2PWin); };
  kw::gB2PWinPort.SetSource = [](QWidget* window, const QString& text, const QString& path, bool shiftJis) {
    // A window of another class, or null, gives a null cast and is ignored.
    if (auto* w = qobject_cast<B2PWin*>(window)) w->setSource(text, path, shiftJis);
  };
}

void B2PWin::setSource(const QString& text, const QString& path, bool shiftJis) {
  cEF()->setPlainText(sourcetext::shownText(text));
  mCFile = path;
  // mDoc gets both the text as it was read and the area's own version of it: the area may hold it
  // in another form, and edits are judged against what the area holds.
  mDoc.sourceLoaded(text, shiftJis ? sourcetext::Encoding::ShiftJis : sourcetext::Encoding::Utf8, sourceText());
  SetTitle();
}

// Makes the controls, gives them their starting values and connects the handlers last. The helper
// place sets the object name by which the accessors find a control, so renaming one here means
// renaming it there as well.
void B2PWin::buildControls() {
  auto place = [this](QWidget* w, const char* name, QRect r, int edges, int tab) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    w->setProperty("tabIndex", tab);
    mAnchors->anchor(w, edges);
  };
  auto label = [&](const char* name, const char* key, const char* english, QRect r, int tab) {
    place(new QLabel(loc(key, english), mContent), name, r, Left | Bottom, tab);
  };
  auto combo = [&](const char* name, const QStringList& rows, int selected, QRect r, int tab, bool editable,
                   int edges = Left | Bottom) {
    auto* c = new QComboBox(mContent);
    c->addItems(rows);
    c->setEditable(editable);
    if (editable) {
      // Without a completer a typed "1" is not extended to a longer row such as "10", and NoInsert
      // keeps typed values from joining the rows on Enter.
      c->setCompleter(nullptr);
      c->setInsertPolicy(QComboBox::NoInsert);
    }
    c->setCurrentIndex(selected);
    place(c, name, r, edges, tab);
    return c;
  };
  auto area = [&](QPlainTextEdit* a, const char* name, QRect r, int edges, int tab) {
    // Tab moves on to the next control instead of being typed into the text.
    a->setTabChangesFocus(true);
    a->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(a, name, r, edges, tab);
  };
  auto tool = [&](const char* name, const QString& caption, QRect r, int edges, int tab,
                  QImage (*picture)() = nullptr) {
    auto* b = new TxBBB(caption, mContent);
    place(b, name, r, edges, tab);
    if (picture) {
      b->setIcon(kw::pictures::icon(picture()));
      b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return b;
  };
  label("Label1", "kC2BLineNum", "-s <Line#>", {16, 207, 81, 20}, 0);
  label("Label2", "kC2BLineStep", "-d <Step>", {97, 207, 74, 20}, 1);
  label("Label3", "kC2BStart", "-a <Start>", {180, 207, 80, 20}, 2);
  label("Label4", "kC2BExpType", "-o {Type}", {282, 207, 76, 20}, 3);
  label("Label5", "kC2BCharInLine", "-c <Chars/Line>", {363, 207, 115, 20}, 4);
  // The number after the rows is the selected row, counted from 0: row 5 here is "10".
  combo("sOpt", {"1", "2", "3", "4", "5", "10", "20", "50", "100", "150", "200", "400", "500", "1000"}, 5,
        {17, 229, 60, 20}, 2, true);
  combo("oOpt", {"bin", "dec", "hex"}, 2, {285, 229, 60, 20}, 5, false);
  combo("dOpt", {"1", "2", "3", "4", "5", "10", "20"}, 5, {99, 229, 60, 20}, 3, true);
  QStringList counts;
  for (const char* row : handasm::kValuesPerLineRows) counts << QString::fromLatin1(row);
  combo("cOpt", counts, counts.indexOf(QStringLiteral("16")), {368, 229, 60, 20}, 6, true);
  area(new AutoQuoteOffTA(mContent), "bEF", {0, 259, 600, 143}, Left | Right | Bottom, 15);
  auto* c = new AutoQuoteOffTA(mContent);
  c->setPlainText(handasm::sampleText(0));
  area(c, "cEF", {0, 35, 600, 170}, Left | Top | Right | Bottom, 1);
  area(new QPlainTextEdit(mContent), "rEF", {0, 510, 600, 70}, Left | Right | Bottom, 20);
  auto* newBB = tool("NewBB", loc("kNew", "New"), {32, 6, 64, 22}, Left | Top, 25, &kw::_x_cmd_NewFileType);
  auto* openBB = tool("OpenBB", loc("kOpen", "Open"), {106, 6, 66, 22}, Left | Top, 26, &kw::_x_OpenFilesmall);
  auto* saveBB = tool("SaveBB", loc("kSave", "Save"), {184, 6, 65, 22}, Left | Top, 27, &kw::_x_disc);
  auto* cs = new QCheckBox(QStringLiteral("Source"), mContent);
  cs->setChecked(true);
  place(cs, "CSaveCB", {259, 7, 79, 20}, Left | Top, 28);
  place(new QCheckBox(QStringLiteral("BASIC"), mContent), "BSaveCB", {333, 7, 60, 20}, Left | Top, 29);
  auto* prefBB = tool("PrefBB", loc("kPreferences", "Preferences"), {484, 6, 105, 22}, Right | Top, 30,
                      &kw::_x_BuildSettingssmall);
  area(new AutoQuoteOffTA(mContent), "b16EF", {0, 427, 600, 75}, Left | Right | Bottom, 31);
  place(new QCheckBox(QStringLiteral("Use REM by force (max:197)"), mContent), "useRemCB", {8, 404, 223, 20},
        Left | Bottom, 32);
  combo("aOpt", {"0", "0x700", "0x800"}, 1, {181, 229, 65, 20}, 34, true);
  auto* b1 = tool("BevelButton1", QStringLiteral("0b1"), {432, 229, 30, 20}, Left | Bottom, 35);
  auto* b2 = tool("BevelButton2", QStringLiteral("0"), {251, 229, 20, 20}, Left | Bottom, 36);
  auto* samples = combo("SamplePM", handasm::sampleCaptions(), 0, {6, 7, 22, 20}, 37, false,
                       Left | Top);
  samples->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
  samples->view()->setMinimumWidth(180);
  // The two buttons share one object name; memberIndex tells them apart and is what ConvBB(index)
  // looks for.
  TxBBB* conv[2];
  for (int i = 0; i < 2; ++i) {
    // Which board a Convert is for shows in its picture: the classic board, the script machine.
    conv[i] = tool("ConvBB", QStringLiteral("  Convert"), {484, i == 0 ? 210 : 233, 110, 22}, Right | Bottom,
                   38 + i, i == 0 ? &kw::_x_VuzazaRez : &kw::_x_FenCap);
    conv[i]->setProperty("memberIndex", i);
    conv[i]->setToolTip(i == 0 ? QStringLiteral("Orvane BASIC") : QStringLiteral("Fennick"));
  }
  auto* kestrix = tool("BevelButton3", QStringLiteral("kestrix"), {414, 6, 60, 22}, Left | Top, 41);
  // Reads aOpt, oOpt and cOpt, so it can run only after all three exist. From then on changes of
  // oOpt and aOpt run it again.
  offerValuesPerLine();
  // Handlers last, so that the initial values run none.
  c->installEventFilter(this);
  connect(newBB, &QToolButton::clicked, this, [this] { NewBB_Action(); });
  connect(openBB, &QToolButton::clicked, this, [this] { OpenBB_Action(); });
  connect(saveBB, &QToolButton::clicked, this, [this] { SaveBB_Action(); });
  connect(prefBB, &QToolButton::clicked, this, [this] { PrefBB_Action(); });
  connect(b1, &QToolButton::clicked, this, [this] { BevelButton1_Action(); });
  connect(b2, &QToolButton::clicked, this, [this] { BevelButton2_Action(); });
  connect(kestrix, &QToolButton::clicked, this, [this] { BevelButton3_Action(); });
  connect(samples, &QComboBox::currentIndexChanged, this, [this](int row) { SamplePM_Change(row); });
  for (int i = 0; i < 2; ++i) connect(conv[i], &QToolButton::clicked, this, [this, i] { ConvBB_Action(i); });
  connect(oOpt(), &QComboBox::currentIndexChanged, this, [this] { offerValuesPerLine(); });
  connect(aOpt(), &QComboBox::currentTextChanged, this, [this] { offerValuesPerLine(); });
  connect(mCheckDataTimer, &QTimer::timeout, this, [this] { CheckDataTimer_Action(); });
  connect(mJob, &handasm::Bin2PokeJob::reportChanged, this, [this](const QString& r) { rEF()->setPlainText(r); });
  // The end of a C conversion. The buttons come back first, whatever the outcome, and the result
  // then takes the same way as a hand assembly's.
  connect(mJob, &handasm::Bin2PokeJob::finished, this, [this](bool, const QString& basic, const QString& letters) {
    ConvBB(0)->setEnabled(true);
    ConvBB(1)->setEnabled(true);
    // The script's lines are numbered as the options say: those the board would not keep are
    // refused as the hand assembly's are.
    handasm::ConversionResult r;
    r.basic = basic.toStdString();
    r.letters = letters.toStdString();
    if (mJobIndex == 0) r.refusal = handasm::loaderRefusal(r.basic, mJobOptions, 0);
    // Emptying the result makes showConversion report to mDoc that there is no loader.
    if (!r.refusal.empty()) {
      r.basic.clear();
      r.letters.clear();
    }
    // showConversion overwrites the report area, so the tool's report gathered there so far is
    // carried along with the refusal after it.
    r.report = rEF()->toPlainText().toStdString() + r.refusal;
    // Uses the source the job was started with, not the area's present text: the user may have
    // typed while the tool ran, and the loader belongs to the earlier text.
    showConversion(mJobSource, r);
  });
}

template <typename T>
static T* findNamed(const QWidget* content, const char* name) {
  // Null when no direct child has both this name and this type. The accessors do not check, so
  // names and types must agree with buildControls.
  return content->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

AutoQuoteOffTA* B2PWin::cEF() const { return findNamed<AutoQuoteOffTA>(mContent, "cEF"); }
AutoQuoteOffTA* B2PWin::bEF() const { return findNamed<AutoQuoteOffTA>(mContent, "bEF"); }
AutoQuoteOffTA* B2PWin::b16EF() const { return findNamed<AutoQuoteOffTA>(mContent, "b16EF"); }
QPlainTextEdit* B2PWin::rEF() const { return findNamed<QPlainTextEdit>(mContent, "rEF"); }
QComboBox* B2PWin::sOpt() const { return findNamed<QComboBox>(mContent, "sOpt"); }
QComboBox* B2PWin::dOpt() const { return findNamed<QComboBox>(mContent, "dOpt"); }
QComboBox* B2PWin::aOpt() const { return findNamed<QComboBox>(mContent, "aOpt"); }
QComboBox* B2PWin::cOpt() const { return findNamed<QComboBox>(mContent, "cOpt"); }
QComboBox* B2PWin::oOpt() const { return findNamed<QComboBox>(mContent, "oOpt"); }
QComboBox* B2PWin::SamplePM() const { return findNamed<QComboBox>(mContent, "SamplePM"); }
QCheckBox* B2PWin::CSaveCB() const { return findNamed<QCheckBox>(mContent, "CSaveCB"); }
QCheckBox* B2PWin::BSaveCB() const { return findNamed<QCheckBox>(mContent, "BSaveCB"); }
QCheckBox* B2PWin::useRemCB() const { return findNamed<QCheckBox>(mContent, "useRemCB"); }
// The index is 0 or 1, as set in buildControls; any other gives null.
QToolButton* B2PWin::ConvBB(int index) const {
  for (auto* b : mContent->findChildren<QToolButton*>(QStringLiteral("ConvBB"), Qt::FindDirectChildrenOnly))
    if (b->property("memberIndex").toInt() == index) return b;
  return nullptr;
}
QSize B2PWin::contentSize() const { return mContent->size(); }
void B2PWin::resizeContent(QSize size) {
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  resize(size.width(), size.height() + bar);
}

// The form used for edit checks and for saving. Conversion and the check before saving BASIC use
// toPlainText instead. The two differ where there are no-break spaces, so text handed to mDoc must
// be of the kind the same call gets elsewhere.
QString B2PWin::sourceText() const {
  // The area's own text: its plain text would make every no-break space a space.
  QString text = cEF()->document()->toRawText();
  for (QChar& c : text)
    if (c == QChar::ParagraphSeparator) c = u'\n';
  return text;
}

void B2PWin::offerValuesPerLine() {
  QComboBox* box = cOpt();
  // Read before the box is cleared, which would lose it.
  const QString current = box->currentText();
  const bool let = handasm::ConvOVStr(aOpt()->currentText().trimmed().toStdString()) == 0;
  QStringList rows;
  for (const std::string& row : handasm::valuesPerLineRows(oOpt()->currentIndex(), let))
    rows << QString::fromStdString(row);
  // The typed or chosen value stays, offered or not: Convert says if its lines are too long.
  const QSignalBlocker block(box);
  box->clear();
  box->addItems(rows);
  // A value that is among the new rows is selected as a row; another, such as a typed 13 that is
  // not offered, goes back as edit text.
  if (const int at = rows.indexOf(current); at >= 0) box->setCurrentIndex(at);
  else box->setEditText(current);
}

int B2PWin::CheckSourceType(const QString& text) { return handasm::CheckSourceType(text.toStdString()); }

// Index 0 converts for Orvane BASIC and 1 for Fennick. With no text, or while a job is still
// running, there is only a beep.
void B2PWin::ConvBB_Action(int index) {
  const QString text = cEF()->toPlainText();
  if (text.isEmpty() || mJob->isRunning()) {
    kw::platform().beep();
    return;
  }
  // A text no board program needs would hold the window for long: it is refused before any work.
  if (const QString tooLarge = sourcetext::sizeReason(text.toUtf8().size()); !tooLarge.isEmpty()) {
    kw::platform().message(QStringLiteral("The source is not converted: %1.").arg(tooLarge), kw::MsgIcon::Caution);
    return;
  }
  // Cleared only after the checks above, so a click refused there leaves the last result on show.
  bEF()->clear();
  b16EF()->clear();
  rEF()->clear();
  // Type 1 is C source, which needs the outside tool; anything else is taken as hand assembly.
  if (CheckSourceType(text) == 1) ConvertBin2Poke(index);
  else ConvertAssemble(index);
}

void B2PWin::ConvertAssemble(int index) {
  const QString source = cEF()->toPlainText();
  showConversion(source, handasm::ConvertAssemble(source.toStdString(), readOptions(this), index));
}

// The common end of both conversions. An empty BASIC text counts as no loader. The areas and mDoc
// are up to date before the message is shown, so the window already shows the outcome behind it.
void B2PWin::showConversion(const QString& source, const handasm::ConversionResult& r) {
  rEF()->setPlainText(QString::fromStdString(r.report));
  bEF()->setPlainText(QString::fromStdString(r.basic));
  b16EF()->setPlainText(QString::fromStdString(r.letters));
  mDoc.converted(source, !r.basic.empty());
  if (!r.refusal.empty()) kw::platform().message(QString::fromStdString(r.refusal).trimmed(), kw::MsgIcon::Caution);
}

void B2PWin::ConvertBin2Poke(int index) {
  handasm::Bin2PokeSettings s;
  // Without preferences the folders keep the defaults of the settings type.
  if (PreferClass* p = AppModule::gPref) {
    s.workFolder = p->mBin2PokeFolder;
    s.armNoneFolder = p->mArmNoneFolder;
    s.pythonFolder = p->mPythonFolder;
  }
  s.timeLimitMs = mToolTimeLimitMs;
  const handasm::LoaderOptions options = readOptions(this);
  // The fields are read by the script: what it would number or place otherwise is refused first.
  if (const std::string refusal = handasm::optionsRefusal(options, index); !refusal.empty()) {
    handasm::ConversionResult r;
    // The refusal goes into the report as well as the message, and the empty BASIC text tells mDoc
    // that there is no loader.
    r.report = r.refusal = refusal;
    showConversion(cEF()->toPlainText(), r);
    return;
  }
  // Set before the start, because the finished handler reads these three; it compares and labels
  // the result by them, not by the fields as they stand then.
  mJobSource = cEF()->toPlainText();
  mJobOptions = options;
  mJobIndex = index;
  const auto started = mJob->start(mJobSource, options, index, s);
  if (started == handasm::Bin2PokeJob::Start::NoWorkFolder) {
    kw::platform().beep();
    // Opens the same preferences place as the Preferences button, since the work folder has to be
    // set before a retry.
    PrefWin::NeedSetting(5);
    return;
  }
  if (started != handasm::Bin2PokeJob::Start::Started) {
    kw::platform().beep();
    return;
  }
  // If the job has already ended when start returns, its handler has enabled the buttons;
  // disabling them after that would leave them off with nothing to bring them back.
  if (mJob->isRunning()) {
    ConvBB(0)->setEnabled(false);
    ConvBB(1)->setEnabled(false);
  }
}

// The type is judged from the text as it is now. It matters for a source that has no file yet:
// with mCFile set, save writes to that path whatever the type.
bool B2PWin::saveSource() {
  return CheckSourceType(cEF()->toPlainText()) == 1 ? SaveB2P() : SaveASM();
}

void B2PWin::SaveBB_Action() {
  // The source goes first, so that a new source saved as prog.c gives the BASIC its place,
  // prog.bas in the same folder, without a second dialog. The answer is not looked at: after a
  // cancelled source save the BASIC is still handled.
  if (CSaveCB()->isChecked()) saveSource();
  if (BSaveCB()->isChecked()) {
    // Only the loader made from the source as it stands goes into the .bas: an empty area or the
    // loader of an earlier text would replace the file with something the source does not make.
    if (const QString refusal = mDoc.basicRefusal(cEF()->toPlainText()); !refusal.isEmpty())
      kw::platform().message(refusal, kw::MsgIcon::Caution);
    else
      SaveBASIC();
  }
  SetTitle();
}

bool B2PWin::_FileSave_Action() {
  SaveBB_Action();
  return true;
}

bool B2PWin::_FileClose_Action() {
  // closeEvent may refuse the close; the answer is true in either case.
  close();
  return true;
}

void B2PWin::NewBB_Action() { kw::NewB2P(); }
void B2PWin::OpenBB_Action() { kw::OpenB2P(); }
void B2PWin::PrefBB_Action() { PrefWin::NeedSetting(5); }
// Sets up one binary value per line at address 0. The changes of aOpt and oOpt each rebuild the
// rows of cOpt, which keeps its "1" through that.
void B2PWin::BevelButton1_Action() {
  aOpt()->setCurrentText(QStringLiteral("0"));
  cOpt()->setCurrentText(QStringLiteral("1"));
  oOpt()->setCurrentIndex(0);
}
void B2PWin::BevelButton2_Action() { aOpt()->setCurrentText(QStringLiteral("0")); }
void B2PWin::BevelButton3_Action() { kw::platform().openUrl(QUrl(AppLinks::kKestrix)); }

void B2PWin::SamplePM_Change(int row) {
  // Setting the box to -1 below runs this handler again; that inner call ends here.
  if (row < 0) return;
  const QString caption = SamplePM()->itemText(row);
  // With no row left selected, choosing the same sample again counts as a change and is seen. The
  // caption is read before this, while the row is still at hand.
  SamplePM()->setCurrentIndex(-1);
  AutoQuoteOffTA* area = cEF();
  const QString current = sourceText();
  // The user's text, or a file's, gives way to a sample only when the user says so.
  if (mDoc.sampleAsks(current, !mCFile.isEmpty())) {
    kw::MessageSpec ask;
    ask.icon = kw::MsgIcon::Caution;
    ask.text = handasm::sampleQuestion(caption);
    ask.explanation =
        handasm::sampleExplanation(mCFile.isEmpty() ? QString() : QFileInfo(mCFile).fileName(), mDoc.sourceEdited(current));
    ask.actionCaption = QString::fromLatin1(handasm::kReplaceCaption);
    ask.cancelCaption = Localize::kCancel();
    // Anything but the replace button leaves text, paths and title as they were.
    if (kw::platform().ask(ask) != kw::MsgResult::Action) return;
  }
  // One step of the area's undo history, so Undo brings the replaced text back.
  const QString sample = handasm::sampleText(row);
  QTextCursor all(area->document());
  // The insertion takes the place of the selected whole text. setPlainText would do the same but
  // clear the undo history.
  all.select(QTextCursor::Document);
  all.insertText(sample);
  // A fresh cursor puts the caret at the start and drops the selection.
  area->setTextCursor(QTextCursor(area->document()));
  // A new untitled source: a save never writes the sample over the file that was open.
  mCFile.clear();
  mBFile.clear();
  mDoc.sampleTaken(sourceText());
  setWindowTitle(kDefaultTitle);
}

// Cleaning waits for a pause in the typing: a tick after a key press only clears the mark, and the
// next tick cleans if no key came in between.
void B2PWin::CheckDataTimer_Action() {
  if (mKeyDown) {
    mKeyDown = false;
    return;
  }
  CheckHenMoji();
}

// Brings the line ends to "\n" and removes left-to-right marks (U+200E), which are invisible in
// the text.
void B2PWin::CheckHenMoji() {
  QPlainTextEdit* a = cEF();
  const QString text = a->toPlainText();
  QString clean = text;
  // Pairs first: were single "\r" replaced before them, each "\r\n" would become two line ends.
  clean.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  clean.remove(QChar(0x200E));
  // Most texts need nothing, and setPlainText would cost the undo history and move the caret, so
  // it is called only for a real difference.
  if (clean == text) return;
  const int caret = a->textCursor().position();
  const int scroll = a->verticalScrollBar()->value();
  a->setPlainText(clean);
  QTextCursor cur = a->textCursor();
  // The cleaned text can be shorter than the old caret position: with the caret at 10 and 8
  // characters left it goes to 8.
  cur.setPosition(std::min(caret, static_cast<int>(clean.size())));
  a->setTextCursor(cur);
  a->verticalScrollBar()->setValue(scroll);
}

bool B2PWin::eventFilter(QObject* watched, QEvent* event) {
  // Only takes note of the key; the event goes on to the area through the base class.
  if (watched == cEF() && event->type() == QEvent::KeyPress) mKeyDown = true;
  return QMainWindow::eventFilter(watched, event);
}

// True means that the close is called off, false that it may go on. An unedited source is never
// asked about; the BASIC area plays no part in the question.
bool B2PWin::Event_CancelClose(bool appQuitting) {
  Q_UNUSED(appQuitting);
  if (!mDoc.sourceEdited(sourceText())) return false;
  // A quit asks each changed window in turn: the one asked about comes forward and is named.
  WinModule::BringToFront(this);
  return Questions::cancelCloseForChanges(windowTitle(), [this] { return saveSource(); });
}

void B2PWin::closeUnasked() {
  // Set before close, so that closeEvent skips the question.
  mClosed = true;
  close();
}

void B2PWin::closeEvent(QCloseEvent* event) {
  // mClosed is also set once a close has been agreed to, so a second close event does not ask
  // again.
  if (!mClosed && Event_CancelClose(false)) {
    event->ignore();
    return;
  }
  mClosed = true;
  mJob->cancel();  // a running tool ends and its files go
  QMainWindow::closeEvent(event);
}

// Finds the target in three ways: the document's own path, else the partner's folder and name with
// this kind's extension, else the save dialog. It then encodes the text and writes the file. False
// means that nothing was saved, because the user declined or because encoding or writing failed.
bool B2PWin::save(const SaverRow& row) {
  // A reference, so the path set at the end lands in mBFile or mCFile itself.
  QString& own = row.basic ? mBFile : mCFile;
  const QString& partner = row.basic ? mCFile : mBFile;
  QString target;
  if (!own.isEmpty()) {
    target = own;
  } else if (!partner.isEmpty()) {
    const QFileInfo p(partner);
    // With the source at work/prog.v2.c the BASIC goes to work/prog.bas, as baseName cuts at the
    // first dot.
    target = p.dir().filePath(baseName(partner) + QLatin1String(row.extension));
    // A file of that name that is not this document's: replaced only when the user says so.
    if (QFileInfo::exists(target)) {
      kw::MessageSpec ask;
      ask.title = QString::fromLatin1(row.title);
      ask.text = QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(QFileInfo(target).fileName());
      ask.icon = kw::MsgIcon::Caution;
      ask.actionCaption = QStringLiteral("Yes");
      ask.cancelCaption = QStringLiteral("No");
      if (kw::platform().ask(ask) != kw::MsgResult::Action) return false;
    }
  } else {
    kw::SaveDialogSpec spec;
    spec.startFolder = AppModule::gPref ? AppModule::gPref->mDATAFolder : QString();
    // An unset or vanished data folder gives way to the user's documents folder.
    if (spec.startFolder.isEmpty() || !QFileInfo(spec.startFolder).isDir())
      spec.startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    spec.prompt = QString::fromLatin1(row.prompt);
    spec.suggestedName = QString::fromLatin1(row.suggested);
    spec.title = QString::fromLatin1(row.title);
    spec.filter = handasm::dialogFilter(row.kind, QLatin1String(row.extension), row.type());
    const auto chosen = kw::platform().saveFile(spec);
    if (!chosen) return false;
    target = *chosen;
  }
  // A source goes back as it was read (its encoding, line ends and mark), so what the user did
  // not change stays as it was.
  const QString text = row.basic ? bEF()->toPlainText() : sourceText();
  const sourcetext::Encoding encoding = row.basic ? sourcetext::Encoding::Utf8 : mDoc.encoding();
  const std::optional<QByteArray> bytes =
      row.basic ? sourcetext::encode(text, encoding) : mDoc.sourceBytes(text);
  // No value means that the text has characters the encoding cannot hold. This is settled before
  // the file is touched, so the old one stays whole.
  if (!bytes) {
    kw::platform().message(handasm::encodeRefusal(QFileInfo(target).fileName(), encoding), kw::MsgIcon::Stop);
    return false;
  }
  QString error;
  if (!kw::saveWholeFile(target, *bytes, &error)) {
    kw::platform().message(QStringLiteral("Could not save \"%1\": %2").arg(target, error), kw::MsgIcon::Stop);
    return false;
  }
  // Taken over only after a successful write: a cancelled or failed save leaves the document with
  // its former path and, for a source, still marked as edited.
  own = target;
  if (!row.basic) mDoc.sourceSaved(text);
  return true;
}

bool B2PWin::SaveASM() {
  return save({false, handasm::kHandAssemblyKind, ".ias", "Untitiled.ias",
        "Select save directory and Hand Assemble code filename...", "Save Hand Assemble code file...",
        &FileTypes1::AFILE});
}
bool B2PWin::SaveB2P() {
  return save({false, handasm::kCSourceKind, ".c", "Untitiled.c", "Select save directory and C code filename...",
        "Save C code file...", &FileTypes1::CFILE});
}
// The true in front selects the BASIC area and mBFile; this kind is written as UTF-8 whatever the
// source's encoding.
bool B2PWin::SaveBASIC() {
  return save({true, handasm::kBasicKind, ".bas", "Untitiled.bas", "Select save directory and BASIC filename...",
        "Save BAS file...", &FileTypes1::BFILE});
}

// The source's name goes before the BASIC's. With neither path set the present title stays.
void B2PWin::SetTitle() {
  const QString name = !mCFile.isEmpty() ? baseName(mCFile) : !mBFile.isEmpty() ? baseName(mBFile) : QString();
  if (!name.isEmpty()) setWindowTitle(name);
}
