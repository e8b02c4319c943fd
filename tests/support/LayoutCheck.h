// The layout check of the window tests: what a person would see wrong in a shown window at its
// size. The window, frame and all, fits and lies within the free area of its screen; every visible caption fits
// its control (a text shortened with an ellipsis on purpose fits too), no visible control sticks
// out of its parent or lies under a sibling, the columns and rows of a view without scroll bars
// fit the view (and so does a scroll area's page), and every menu of a menu bar is reachable without the bar's overflow button. A
// control counts where it shows something: a label where its letters or picture are, a check box
// where its box and caption are. A control laid out wholly beyond its parent shows nothing and is
// left alone; framed siblings overlapping by two pixels or less share an edge, letters touching
// letters do not.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QWidget;

namespace kwtest {

// What a window does on purpose that the check would otherwise report. Controls are named by
// their objectName ("SizeBB*" names every one that starts so); keep each list short and say at
// the call why each entry is there.
struct LayoutAllowance {
  // Siblings placed over each other on purpose (a picture under labels, a button over a field).
  std::vector<std::pair<QString, QString>> overlaps;
  // Controls that stick out of their parent on purpose (a canvas larger than its window).
  QStringList outside;
  // Controls whose caption is cut on purpose.
  QStringList captions;
};

// One line per problem, naming the control by the chain of object names down from the window;
// empty when the window shows everything whole. The window must be shown.
QStringList layoutProblems(const QWidget* window, const LayoutAllowance& allow = {});

// A test failure listing the problems, when there are any; what names the window in it.
void expectWholeLayout(const QWidget* window, const QString& what, const LayoutAllowance& allow = {});

// A test failure unless window (a main window whose page lies in a scroll area), shown on a screen
// lower than its page, passes the layout check (so fits the screen) and scrolls the page up and
// down only.
void expectScrollingDownOnly(const QWidget* window, const QString& what);

}  // namespace kwtest
