// Driving the tile command pickers as a user does: real windows under the offscreen platform,
// each nested modal loop driven by single-shot timers that send real keys and clicks to the
// window QApplication::activeModalWidget() names. A scripted PickerFactory stands in for the
// successors where a test looks at one picker alone.
#pragma once

#include "tile/QPickerFrame.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QRect>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class PreferClass;

namespace pickertest {

// One successor that a picker opened: what it asked for, and where its caller stood.
struct Opened {
  PickerCall call;
  QRect callerGeometry;
};

// Answers each successor from a queue ("" = the user backed out) and records the calls.
class ScriptedPickers : public PickerFactory {
public:
  explicit ScriptedPickers(std::deque<QString> answers = {}) : mAnswers(std::move(answers)) {}
  QString open(QWidget* caller, const PickerCall& call) override;

  std::vector<Opened> calls;

private:
  std::deque<QString> mAnswers;
};

// Steps run one by one, each on the next modal window that appears; a window a step has
// already acted on gets no further step. A window left open after the last step is closed after a
// while and counted, so a broken chain fails instead of hanging.
class ModalScript {
public:
  using Step = std::function<void(QWidget*)>;
  explicit ModalScript(std::vector<Step> steps);
  ~ModalScript();

  // Steps that never ran (no window came for them).
  int stepsLeft() const { return int(mSteps.size()); }
  // Windows that were still open after the script and had to be closed.
  int leftOpen() const { return mLeftOpen; }

private:
  void poll();

  std::deque<Step> mSteps;
  bool actedOn(QWidget* w) const;

  std::vector<QPointer<QWidget>> mActed;
  int mIdlePolls = 0;
  int mLeftOpen = 0;
  std::shared_ptr<bool> mAlive;
};

// Keys and clicks as the user gives them: to the focused widget of the window.
void key(QWidget* window, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
void lineFeed(QWidget* window);
void typeText(QWidget* window, const QString& text);
// A press and release on a row of the window's list.
void clickRow(QWidget* window, int row, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers mods = Qt::NoModifier);
QListWidget* listOf(QWidget* window);
QStringList rowsOf(QWidget* window);

// Common steps.
ModalScript::Step pressReturn();
ModalScript::Step pressEscape();
ModalScript::Step takeRow(int row);
ModalScript::Step typeAndReturn(const QString& text);

// The vocabulary in use while it lives; the words built once (SetTovLang), the box names
// rebuilt, and the old vocabulary back at the end.
class Vocabulary {
public:
  explicit Vocabulary(int n);
  ~Vocabulary();

private:
  int mOld;
};

// A preferences object with the extended board switched on or off while it lives.
class ExtendedBoard {
public:
  explicit ExtendedBoard(bool on);
  ~ExtendedBoard();

private:
  std::unique_ptr<PreferClass> mPref;
  PreferClass* mOld;
};

// Registers the board fonts once.
void boardFonts();

struct Result {
  QString hex;
  std::vector<Opened> calls;
  int leftOpen = 0;
  int stepsLeft = 0;
};

// Runs one picker (opened by open(window, caller), beside a caller at 100, 80, 120 x 300)
// with a scripted factory, the steps driving its windows.
template <typename W, typename Open>
Result drive(std::vector<ModalScript::Step> steps, Open open, std::deque<QString> answers = {}) {
  ScriptedPickers scripted(std::move(answers));
  QWidget caller;
  caller.setGeometry(100, 80, 120, 300);
  W w(&caller);
  w.setFactory(&scripted);
  ModalScript script(std::move(steps));
  Result r;
  r.hex = open(w, &caller);
  r.calls = scripted.calls;
  r.leftOpen = script.leftOpen();
  r.stepsLeft = script.stepsLeft();
  return r;
}


}  // namespace pickertest
