// What a writer's window leaves at hand while its tool runs. The command shown must stay the one
// that runs, so every control that could change it waits for the end: whatever the window's
// content holds is disabled, or made read-only where it is a field to type in (its text stays
// readable), except the few controls that leave the command alone; afterwards each control is as
// it was before.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace firmware {

class RunHold {
public:
  // Holds every control of content (its direct children, captions aside) but usable. A second
  // hold first releases the first.
  void hold(QWidget* content, const QList<QWidget*>& usable);
  // Gives each held control back what it had: enabled or not, read-only or not.
  void release();

private:
  struct Held {
    QPointer<QWidget> control;
    bool field;  // a field to type in: read-only was changed, else enabled
    bool was;    // its read-only or enabled before
  };
  QList<Held> mHeld;
};

}  // namespace firmware
