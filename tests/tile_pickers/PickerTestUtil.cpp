/*
 * Drives modal picker windows in tests by polling from timers, since opening a picker blocks the
 * test until its window closes. A ModalScript must exist before the picker opens; its polls then
 * run inside the modal loop and hand one step to a new window. The steps find the focused widget
 * or the list and send events there. ScriptedPickers answers for successor windows, while
 * Vocabulary and ExtendedBoard swap global settings and restore them on destruction, so they must
 * outlive the pickers under test.
 */
#include "PickerTestUtil.h"

#include "charset/BoardFonts.h"
#include "prefs/PreferClass.h"
#include "tile/TovLanguage.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace pickertest {

QString ScriptedPickers::open(QWidget* caller, const PickerCall& call) {
  // Recorded before the queue is looked at, so a call with no answer left still counts; a null
  // caller gives an empty rectangle.
  calls.push_back({call, caller ? caller->geometry() : QRect()});
  if (mAnswers.empty()) return {};
  QString answer = mAnswers.front();
  mAnswers.pop_front();
  return answer;
}

ModalScript::ModalScript(std::vector<Step> steps)
    : mSteps(steps.begin(), steps.end()), mAlive(std::make_shared<bool>(true)) {
  // A timer can fire after the script is destroyed; the expired weak pointer then keeps it from
  // touching this.
  std::weak_ptr<bool> alive = mAlive;
  QTimer::singleShot(0, [this, alive] {
    if (alive.lock()) poll();
  });
}

ModalScript::~ModalScript() { *mAlive = false; }

void ModalScript::poll() {
  std::weak_ptr<bool> alive = mAlive;
  auto again = [this, alive] {
    QTimer::singleShot(5, [this, alive] {
      if (alive.lock()) poll();
    });
  };
  QWidget* w = QApplication::activeModalWidget();
  if (w && !actedOn(w) && w->isVisible() && !mSteps.empty()) {
    Step step = std::move(mSteps.front());
    mSteps.pop_front();
    // A QPointer turns null when its window dies, so a later window at the same address is not
    // taken for it.
    mActed.emplace_back(w);
    mIdlePolls = 0;
    // The next poll is armed first: the step may open a nested modal loop that it drives.
    again();
    step(w);
    return;
  }
  if (w && w->isVisible() && mSteps.empty()) {
    // A window nobody drives any more: close it after a second so the test fails, not hangs.
    if (++mIdlePolls > 200) {
      // Polls come 5 ms apart, so about 200 of them make the second.
      ++mLeftOpen;
      mIdlePolls = 0;
      w->close();
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    }
  } else if (!w) {
    mIdlePolls = 0;
  }
  again();
}

bool ModalScript::actedOn(QWidget* w) const {
  for (const QPointer<QWidget>& p : mActed)
    if (p == w) return true;
  return false;
}

namespace {

QWidget* target(QWidget* window) {
  QWidget* f = window->focusWidget();
  return f ? f : window;
}

}  // namespace

void key(QWidget* window, Qt::Key k, Qt::KeyboardModifiers mods) { QTest::keyClick(target(window), k, mods); }

void lineFeed(QWidget* window) {
  QWidget* t = target(window);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier, QStringLiteral("\n"));
  QApplication::sendEvent(t, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_J, Qt::ControlModifier, QStringLiteral("\n"));
  QApplication::sendEvent(t, &release);
}

void typeText(QWidget* window, const QString& text) { QTest::keyClicks(target(window), text); }

QListWidget* listOf(QWidget* window) { return window->findChild<QListWidget*>(QStringLiteral("lb")); }

QStringList rowsOf(QWidget* window) {
  QStringList rows;
  if (QListWidget* lb = listOf(window))
    for (int i = 0; i < lb->count(); ++i) rows << lb->item(i)->text();
  return rows;
}

void clickRow(QWidget* window, int row, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  QListWidget* lb = listOf(window);
  // Scrolling comes first because the item's rectangle depends on the scroll position.
  lb->scrollToItem(lb->item(row));
  const QPoint at = lb->visualItemRect(lb->item(row)).center();
  QTest::mouseClick(lb->viewport(), button, mods, at);
}

ModalScript::Step pressReturn() {
  return [](QWidget* w) { key(w, Qt::Key_Return); };
}

ModalScript::Step pressEscape() {
  return [](QWidget* w) { key(w, Qt::Key_Escape); };
}

ModalScript::Step takeRow(int row) {
  return [row](QWidget* w) { clickRow(w, row); };
}

ModalScript::Step typeAndReturn(const QString& text) {
  return [text](QWidget* w) {
    QWidget* field = w->findChild<QWidget*>(QStringLiteral("num"));
    if (field) field->setFocus();
    // Selects the old text so that typing replaces it.
    key(w, Qt::Key_A, Qt::ControlModifier);
    typeText(w, text);
    key(w, Qt::Key_Return);
  };
}

Vocabulary::Vocabulary(int n) : mOld(TovLanguage::gQLn) {
  TovLanguage::SetTovLang();
  TovLanguage::gQLn = n;
  // Must follow the change of gQLn, as the box names are rebuilt for the new vocabulary.
  TovModule::SetBoxLang();
}

Vocabulary::~Vocabulary() {
  TovLanguage::gQLn = mOld;
  TovModule::SetBoxLang();
}

ExtendedBoard::ExtendedBoard(bool on) : mPref(std::make_unique<PreferClass>()), mOld(AppModule::gPref) {
  mPref->mTovMicro = on ? 1 : 0;
  AppModule::gPref = mPref.get();
}

// The global goes back before mPref frees the temporary object.
ExtendedBoard::~ExtendedBoard() { AppModule::gPref = mOld; }

void boardFonts() { CharModule::registerBoardFonts(); }

}  // namespace pickertest
