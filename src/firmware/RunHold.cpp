// Holding a writer's controls for a run.
#include "firmware/RunHold.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace firmware {

namespace {

// The read-only switch of a field to type in; none for other controls.
struct ReadOnly {
  QLineEdit* line = nullptr;
  QPlainTextEdit* area = nullptr;
  explicit ReadOnly(QWidget* w) : line(qobject_cast<QLineEdit*>(w)), area(qobject_cast<QPlainTextEdit*>(w)) {}
  bool isField() const { return line || area; }
  bool get() const { return line ? line->isReadOnly() : area->isReadOnly(); }
  void set(bool on) const { line ? line->setReadOnly(on) : area->setReadOnly(on); }
};

}  // namespace

void RunHold::hold(QWidget* content, const QList<QWidget*>& usable) {
  release();
  for (QWidget* control : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QLabel*>(control) || usable.contains(control)) continue;
    const ReadOnly readOnly(control);
    if (readOnly.isField()) {
      mHeld << Held{control, true, readOnly.get()};
      readOnly.set(true);
    } else {
      // What the window itself disabled stays disabled afterwards.
      mHeld << Held{control, false, !control->testAttribute(Qt::WA_ForceDisabled)};
      control->setEnabled(false);
    }
  }
}

void RunHold::release() {
  for (const Held& held : std::as_const(mHeld)) {
    if (!held.control) continue;
    if (held.field) {
      ReadOnly(held.control).set(held.was);
    } else {
      held.control->setEnabled(held.was);
    }
  }
  mHeld.clear();
}

}  // namespace firmware
