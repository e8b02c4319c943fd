// Screenshots of windows for a person to look at, each checked by the layout check. A test that
// shows windows runs offscreen in the ordinary run, and again as a child on a private virtual
// display (Xvfb), once bare and once under a window manager, where the pictures are the
// desktop's own.
#pragma once

#include "support/LayoutCheck.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace kwtest {

// The folder the child saves into; empty in an ordinary run.
QString screenshotChildFolder();

// Where pictures go: the child's own folder on a virtual display, else the build's screenshots/.
QString shotFolder();

// In the parent: runs program (this one when empty) with --gtest_filter=childFilter on a virtual
// display, bare and then under a window manager when one is installed, and once more on a
// 1000x700 screen at 125 % scale (under the window manager when there is one), and checks that
// every file of names (every picture the child saved, when names is empty) exists and shows
// something. The pictures go to the build's screenshots/x11/, screenshots/x11-wm/ and
// screenshots/x11-1000x700-125/. Returns a reason to
// skip (a missing tool, or this being the child already) or the empty text; failures are
// reported as test failures.
QString runScreenshotChild(const QString& childFilter, const QStringList& names = {}, const QString& program = {});

// In the parent: runs program (this one when empty) with --gtest_filter=childFilter once on a
// private virtual display under the window manager, as a desktop has it, where what a window
// manager does with the keyboard and the windows' places shows; checks the child's pictures as
// runScreenshotChild does and keeps them in screenshots/x11-wm/. A reason to skip (a missing
// tool, or this being the child already), else the empty text; failures are test failures.
QString runChildUnderWindowManager(const QString& childFilter, const QString& program = {});

// A test program of this build by its target name (test_<name>).
QString testProgram(const QString& target);

// The window as the display shows it (frame left out), after it has settled.
QImage shootWindow(QWidget* window);

// The window as this run pictures it: the desktop's own picture on a virtual display, the
// window's rendering of itself offscreen.
QImage picture(QWidget* window);

// Whether a picture has more than one colour.
bool showsSomething(const QImage& shot);

// Every window's screenshot test calls this on its shown window: waits until it shows, checks that
// it is kept on its screen (WinModule::KeepOnScreen), runs the layout check on it, and saves its
// picture as name (a .png file name) in shotFolder().
void lookAt(QWidget* window, const QString& name, const LayoutAllowance& allow = {});

}  // namespace kwtest
