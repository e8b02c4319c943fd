// Default choice of platform services and the convenience forms shared by all of them.
#include "platform/PlatformServices.h"
#include "platform/QtPlatformServices.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kw {

namespace {
PlatformServices* gInstalled = nullptr;
}

PlatformServices& platform() {
  if (gInstalled) return *gInstalled;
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
  return SaveChoice{withFilterSuffix(*path, filter), filter};
}

std::optional<QColor> PlatformServices::pickColor(const QColor&, const QString&) {
  return std::nullopt;
}

bool PlatformServices::printDialog(QPrinter&, const QString&) {
  return false;
}

QString filterSuffix(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(u'(');
  const qsizetype close = filter.lastIndexOf(u')');
  const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
  for (const QString& pattern : patterns.split(u' ', Qt::SkipEmptyParts)) {
    if (!pattern.startsWith(QLatin1String("*."))) continue;
    const QString suffix = pattern.mid(2);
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
  const int right = std::max(area.left(), area.right() + 1 - size.width());
  const int bottom = std::max(area.top(), area.bottom() + 1 - size.height());
  return QPoint(std::clamp(p.x(), area.left(), right), std::clamp(p.y(), area.top(), bottom));
}

QPoint placeOnScreens(const QList<QRect>& screens, const QRect& wanted, const QRect& anchor) {
  if (screens.isEmpty()) return wanted.topLeft();
  auto holding = [&screens](QPoint p) -> const QRect* {
    for (const QRect& r : screens)
      if (r.contains(p)) return &r;
    return nullptr;
  };
  auto across = [](const QRect& r, const QRect& area) { return r.left() >= area.left() && r.right() <= area.right(); };
  const QRect* area = holding(wanted.center());
  if (!area) area = holding(anchor.center());
  if (!area) area = &screens.first();
  if (!across(wanted, *area) && wanted.left() > anchor.right()) {
    // No room on the anchor's right: on its left, as far from it.
    QRect left = wanted;
    left.moveRight(anchor.left() - (wanted.left() - anchor.right()));
    const QRect* there = holding(left.center());
    if (!there) there = holding(anchor.center());
    if (there && across(left, *there)) return clampOnto(left.topLeft(), left.size(), *there);
  }
  return clampOnto(wanted.topLeft(), wanted.size(), *area);
}

QRect PlatformServices::screenAt(QPoint p) {
  const QList<QRect> all = screens();
  for (const QRect& r : all)
    if (r.contains(p)) return r;
  return all.isEmpty() ? QRect(0, 0, 1024, 768) : all.first();
}

}  // namespace kw
