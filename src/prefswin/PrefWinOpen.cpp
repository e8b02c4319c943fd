// The preferences window opening: the shared instance, the tabs, and loading the settings into
// the controls and the working copies.
#include "prefswin/PrefWin.h"

#include "charset/CharModule.h"
#include "platform/CaptureSinks.h"
#include "platform/TermSendPort.h"
#include "prefs/RegModuleColors.h"
#include "prefswin/PrefWinBindings.h"
#include "prefswin/PrefWinRules.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>

#include <stdexcept>

using namespace PrefWinLayout;

// ---- The wait for the board's character data

namespace {

// The terminal ends the wait for the character data through the open window; a closed window
// is not made again for it.
class DumpProgressRoute final : public kw::CharDumpProgress {
public:
  void hideProgress() override {
    if (PrefWin* open = PrefWin::existing()) {
      open->ProgBar()->hide();
      open->PCGExportPB()->setEnabled(true);
    }
  }
};
DumpProgressRoute gDumpProgress;

// The window is modal, so while it waits for the board the terminal cannot be reached: Escape,
// which would cancel the window, goes to the board instead and stops the dump there.
class DumpEscape final : public QObject {
public:
  explicit DumpEscape(PrefWin* window) : QObject(window), mWindow(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return QObject::eventFilter(watched, event);
    kw::TermSendPort* term = kw::termSendPort();
    if (mWindow->ProgBar()->isHidden() || term == nullptr) return QObject::eventFilter(watched, event);
    term->TermKeyDown(QByteArrayLiteral("\x1b"));
    return true;
  }

private:
  PrefWin* mWindow;
};

}  // namespace

// ---- The shared window

PreferClass& PrefWin::prefs() {
  if (AppModule::gPref == nullptr) throw std::runtime_error("the preferences are not loaded");
  return *AppModule::gPref;
}

PrefWin* PrefWin::existing() { return gShared.data(); }

PrefWin* PrefWin::shared() {
  if (gShared) return gShared;
  auto* w = new PrefWin;
  gShared = w;
  kw::setCharDumpProgress(&gDumpProgress);
  w->installEventFilter(new DumpEscape(w));
  try {
    w->RaiseOpenEvents();
    w->Event_Open();
  } catch (...) {
    gShared.clear();
    delete w;
    throw;
  }
  return w;
}

void PrefWin::NeedSetting(qint64 page) {
  PrefWin* w = shared();
  const int p = PrefWinRules::clampPage(page);
  w->ppp()->setCurrentIndex(p);
  w->SelectTab(p);
  if (gShowModal)
    gShowModal(w);
  else
    w->exec();
}

void PrefWin::closeWindow(int result) {
  if (gShared == this) {
    gShared.clear();
    if (kw::charDumpProgress() == &gDumpProgress) kw::setCharDumpProgress(nullptr);
  }
  done(result);
  deleteLater();
}

void PrefWin::PushButton2_Action(QWidget*) { closeWindow(QDialog::Rejected); }

// ---- Tabs

void PrefWin::SelectTab(qint64 page) {
  for (qint64 i = 0; i < PrefWinRules::kPages; ++i) {
    PrefWinKinds::Label* tab = FncLV(i);
    QPalette p = tab->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(i == page ? PrefWinRules::kTabSelected : PrefWinRules::kTabOther));
    tab->setPalette(p);
  }
}

bool PrefWin::FncLV_MouseDown(QWidget* label, int, int) {
  const int i = PrefWinRules::clampPage(PrefWinKinds::memberIndex(label));
  // The page is remembered at once, in the preferences themselves: Cancel does not undo it.
  prefs().mLastPrefPannel = i;
  ppp()->setCurrentIndex(i);
  SelectTab(i);
  return false;
}

namespace {
void setUnderline(QWidget* w, bool on) {
  QFont f = w->font();
  f.setUnderline(on);
  w->setFont(f);
  w->repaint();
}
}  // namespace

void PrefWin::FncLV_MouseEnter(QWidget* label) { setUnderline(label, true); }
void PrefWin::FncLV_MouseExit(QWidget* label) { setUnderline(label, false); }

// ---- Loading

namespace {

QVariant readControl(QWidget* w, Access access) {
  switch (access) {
    case Access::Text:
    case Access::Number:
      if (auto* f = dynamic_cast<QLineEdit*>(w)) return f->text();
      if (auto* c = dynamic_cast<QComboBox*>(w)) return c->currentText();
      break;
    case Access::RowText:
      if (auto* c = dynamic_cast<QComboBox*>(w)) return c->currentText();
      break;
    case Access::Row:
      if (auto* c = dynamic_cast<QComboBox*>(w)) return c->currentIndex();
      break;
    case Access::Ticked:
      if (auto* b = dynamic_cast<QCheckBox*>(w)) return b->isChecked();
      break;
  }
  throw std::logic_error("a binding names a control of another kind");
}

void writeControl(QWidget* w, const Binding& b, const QVariant& v) {
  switch (b.access) {
    case Access::Text:
      dynamic_cast<QLineEdit&>(*w).setText(v.toString());
      return;
    case Access::Number: {
      const QString text = QString::number(v.toLongLong());
      if (auto* c = dynamic_cast<QComboBox*>(w))
        c->setEditText(text);
      else
        dynamic_cast<QLineEdit&>(*w).setText(text);
      return;
    }
    case Access::RowText: {
      auto& c = dynamic_cast<QComboBox&>(*w);
      // A stored text no row offers leaves the row the popup's opening chose.
      if (const int row = c.findText(v.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive); row >= 0) c.setCurrentIndex(row);
      return;
    }
    case Access::Row: {
      auto& c = dynamic_cast<QComboBox&>(*w);
      const qint64 row = v.toLongLong();
      c.setCurrentIndex(row >= 0 && row < c.count() ? int(row) : -1);
      return;
    }
    case Access::Ticked:
      dynamic_cast<QCheckBox&>(*w).setChecked(b.type == QMetaType::Bool ? v.toBool() : v.toLongLong() == 1);
      return;
  }
}

}  // namespace

void PrefWin::loadBindings() {
  PreferClass& p = prefs();
  for (const Binding& b : bindings()) writeControl(entry(b.control, b.index), b, b.get(p));
}

void PrefWin::storeBindings() {
  PreferClass& p = prefs();
  for (const Binding& b : bindings()) {
    if (b.rule == Rule::GlyphRefresh) continue;
    const QVariant read = readControl(entry(b.control, b.index), b.access);
    if (b.access == Access::Row && read.toInt() < 0) continue;  // no row chosen: the setting stays
    b.set(p, storedValue(b, read));
  }
}

void PrefWin::Event_Open() {
  PreferClass& p = prefs();
  // The plain settings: user commands, sizes, main machine, background, check boxes, block size,
  // hidden fields, simulator popups, proxy, serial line and UDP target.
  loadBindings();

  // Folders and programs; the preferences forget the ones that have vanished.
  for (int j = 0; j < 6; ++j) BasicEF(j)->setText(loadFolder(p, mFolders, Target::CmdFolder, j));
  for (const FolderField& f : kRuledFolders)
    dynamic_cast<QLineEdit&>(*entry(f.field)).setText(loadFolder(p, mFolders, f.target));

  CharCV()->setBackdrop(CharModule::gCMtrx[p.mChrBW == 0 ? 0 : 1]);

  // Display fonts: the rows of FontPM(0) stand for all three popups.
  QStringList rows;
  for (int r = 0; r < FontPM(0)->count(); ++r) rows << FontPM(0)->itemText(r);
  const auto stored = PrefWinRules::storedFontRows(rows, {p.mOrvaneFont[1], p.mOrvaneFont[2], p.mOrvaneFont[3]});
  for (int k = 0; k < 3; ++k)
    if (stored[std::size_t(k)] > 0 && stored[std::size_t(k)] < FontPM(k)->count()) FontPM(k)->setCurrentIndex(stored[std::size_t(k)]);

  const auto pairs = PrefWinRules::tokenColourPairs();
  for (std::size_t k = 0; k < 12; ++k) mSyntaxColor[k] = (*pairs[k])[0];
  mBackColor = BackColorPM()->currentIndex() == 0 ? 0xFFFFFF : 0x000000;
  SetAllSyntaxColor();

  const int page = PrefWinRules::clampPage(p.mLastPrefPannel);
  ppp()->setCurrentIndex(page);
  SelectTab(page);

  // The simulator: a vanished program is forgotten in the working copy too.
  mFolders.mOVApFile = p.mOVApFile;
  if (!p.mOVApFile.isEmpty() && QFileInfo::exists(p.mOVApFile)) {
    ovapEF()->setText(QFileInfo(p.mOVApFile).absoluteFilePath());
  } else {
    mFolders.mOVApFile.clear();
    p.mOVApFile.clear();
    ovapEF()->setText(QString());
  }
  // The esptool program is shown as stored, whether it still exists or not.
  mFolders.mEspToolCk = p.mEspToolCk;
  if (!p.mEspToolCk.isEmpty()) esptoolEF()->setText(p.mEspToolCk);

  mAI.loadFrom(p);
  LoadAIProfileList(mAI.clampSelection(p.mAISelectedIndex));
}
