// Screenshots of windows on a private virtual display: the test program runs itself again with
// the xcb platform on a fresh Xvfb display, where a child test shows the windows and saves them
// into the build's screenshots/ folder for a person to look at.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace kwtest {

// The folder the child saves into; empty in an ordinary run (the child test then skips).
QString screenshotChildFolder();

// In the parent: runs this program with --gtest_filter=childFilter on a virtual display and
// checks that every file of names now exists in the screenshots folder and shows something.
// Returns a reason to skip (a missing tool) or the empty text; failures are reported as test
// failures.
QString runScreenshotChild(const QString& childFilter, const QStringList& names);

// The window as the display shows it (frame left out), after it has settled.
QImage shootWindow(QWidget* window);

// Whether a picture has more than one colour.
bool showsSomething(const QImage& shot);

}  // namespace kwtest
