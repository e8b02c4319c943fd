// Default choice of platform services and the convenience forms shared by all of them.
#include "platform/PlatformServices.h"
#include "platform/QtPlatformServices.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace kw {

namespace {
// Holds the pointer to the services in force and supplies the parts that do not depend on a
// particular desktop. The base-class methods either reduce to a simpler virtual call, such as
// openFile to openFiles and askYesNo to ask, or answer as if cancelled. The placement functions
// are pure arithmetic on frames and screen areas, and each ends in clampOnto to keep a frame on
// its screen.
PlatformServices* gInstalled = nullptr;
}

PlatformServices& platform() {
  if (gInstalled) return *gInstalled;
  // Built on the first call made while nothing is installed, then kept for later calls.
  static QtPlatformServices qtServices;
  return qtServices;
}

PlatformServices* setPlatform(PlatformServices* services) {
  PlatformServices* previous = gInstalled;
  gInstalled = services;
  return previous;
}

std::optional<QString> PlatformServices::openFile(const OpenDialogSpec& spec) {
  OpenDialogSpec single = spec;
  single.multiple = false;
  const QStringList files = openFiles(single);
  if (files.isEmpty()) return std::nullopt;
  return files.first();
}

bool PlatformServices::askYesNo(const QString& text, const QString& yes, const QString& no) {
  MessageSpec spec;
  spec.text = text;
  spec.icon = MsgIcon::Query;
  spec.actionCaption = yes;
  spec.alternateCaption = no;
  // Any result other than the action button, including a cancelled box, counts as No.
  return ask(spec) == MsgResult::Action;
}

std::optional<QString> PlatformServices::pageSetup(const QString&) {
  return std::nullopt;
}

std::optional<QString> PlatformServices::chooseFolder(const FolderDialogSpec& spec) {
  return selectFolder(spec.startFolder, spec.title);
}

std::optional<SaveChoice> PlatformServices::saveFileChoice(const SaveDialogSpec& spec) {
  const std::optional<QString> path = saveFile(spec);
  if (!path) return std::nullopt;
  const QString filter =
      spec.selectedFilter.isEmpty() ? spec.filter.section(QStringLiteral(";;"), 0, 0) : spec.selectedFilter;
  // A path whose file name already has a dot passes through unchanged, so a suffix added by
  // saveFile is not doubled.
  return SaveChoice{withFilterSuffix(*path, filter), filter};
}

std::optional<QColor> PlatformServices::pickColor(const QColor&, const QString&) {
  return std::nullopt;
}

bool PlatformServices::printDialog(QPrinter&, const QString&) {
  return false;
}

QString filterSuffix(const QString& filter) {
  // The last pair of parentheses counts, so "Text (old) (*.txt)" yields "*.txt". Without a pair
  // the whole filter is read as patterns.
  const qsizetype open = filter.lastIndexOf(u'(');
  const qsizetype close = filter.lastIndexOf(u')');
  const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
  for (const QString& pattern : patterns.split(u' ', Qt::SkipEmptyParts)) {
    if (!pattern.startsWith(QLatin1String("*."))) continue;
    const QString suffix = pattern.mid(2);
    // Skips suffixes that are themselves wildcards: "*.*" gives none, while "*.tar.gz" gives
    // "tar.gz".
    static const QRegularExpression plain(QStringLiteral("^[^*?\\[\\]/]+$"));
    if (plain.match(suffix).hasMatch()) return suffix;
  }
  return {};
}

QString withFilterSuffix(const QString& path, const QString& filter) {
  if (path.isEmpty()) return path;
  const QFileInfo info(path);
  if (info.fileName().isEmpty() || info.fileName().contains(u'.') || info.isDir()) return path;
  const QString suffix = filterSuffix(filter);
  return suffix.isEmpty() ? path : path + u'.' + suffix;
}

QPoint clampOnto(QPoint p, QSize size, const QRect& area) {
  // QRect::right() is left + width - 1, hence the + 1: a 300 wide window on an area 0 to 1919 may
  // start at 1620 at most. The max keeps the upper bound from falling below the lower one, which
  // std::clamp requires, when the window is larger than the area.
  const int right = std::max(area.left(), area.right() + 1 - size.width());
  const int bottom = std::max(area.top(), area.bottom() + 1 - size.height());
  return QPoint(std::clamp(p.x(), area.left(), right), std::clamp(p.y(), area.top(), bottom));
}

namespace {

// The screen holding p, or nullptr.
const QRect* holding(const QList<QRect>& screens, QPoint p) {
  // The result points into screens, so the list must outlive it.
  for (const QRect& r : screens)
    if (r.contains(p)) return &r;
  return nullptr;
}

}  // namespace

QPoint placeOnScreens(const QList<QRect>& screens, const QRect& wanted) {
  if (screens.isEmpty()) return wanted.topLeft();
  const QRect* area = holding(screens, wanted.center());
  if (!area) area = holding(screens, wanted.topLeft());
  if (!area) area = &screens.first();
  return clampOnto(wanted.topLeft(), wanted.size(), *area);
}

BesidePlaces placeBeside(const QList<QRect>& screens, QSize size, int top, const QRect& other, int gap,
                         bool leftFirst) {
  const QRect right(QPoint(other.right() + 1 + gap, top), size);
  if (screens.isEmpty()) return {right.topLeft(), other.topLeft()};
  const QRect left(QPoint(other.left() - gap - size.width(), top), size);
  const QRect sides[2] = {leftFirst ? left : right, leftFirst ? right : left};
  for (const QRect& side : sides) {
    // The screen beside other at its height: the window is kept on it up and down.
    const QRect* area = holding(screens, QPoint(side.center().x(), other.center().y()));
    if (!area) area = holding(screens, side.center());
    // Only the horizontal fit decides; clampOnto then corrects the height alone.
    if (area && side.left() >= area->left() && side.right() <= area->right())
      return {clampOnto(side.topLeft(), size, *area), other.topLeft(), side == left};
  }
  const QRect* area = holding(screens, other.center());
  if (!area) area = holding(screens, right.center());
  if (!area) area = &screens.first();
  const int both = other.width() + gap + size.width();
  if (both <= area->width()) {
    // Room for both only with other moved: to the left with the window on its right, or to the
    // right with the window on its left, whichever moves it less.
    const int leftward = area->right() + 1 - both;
    // Both values are new left edges for other. With an area 0 to 999, other 500 wide at 280, a
    // window 300 wide and a gap of 10, neither side fits but both need 810. Leftward is 190 (a
    // move of 90) and rightward 310 (a move of 30), so other goes to 310 and the window to 0. A
    // tie puts the window on the right.
    const int rightward = area->left() + size.width() + gap;
    const bool onRight = std::abs(leftward - other.left()) <= std::abs(rightward - other.left());
    const int otherLeft = onRight ? leftward : rightward;
    const QPoint moved = clampOnto(QPoint(otherLeft, other.top()), other.size(), *area);
    const int windowLeft = onRight ? otherLeft + other.width() + gap : area->left();
    return {clampOnto(QPoint(windowLeft, top), size, *area), moved, !onRight};
  }
  return {clampOnto(right.topLeft(), size, *area), other.topLeft()};
}

QRect PlatformServices::screenAt(QPoint p) {
  // Kept in a local because holding returns a pointer into this list.
  const QList<QRect> all = screens();
  if (const QRect* r = holding(all, p)) return *r;
  return all.isEmpty() ? QRect(0, 0, 1024, 768) : all.first();
}

}  // namespace kw
