// The layout check of the window tests: captions against their controls' content rectangles,
// controls against their parents and siblings, views against their rows and columns, menu bars
// against their overflow button.
#include "support/LayoutCheck.h"

#include "platform/PlatformServices.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace kwtest {
namespace {

// "QLabel StatusST" under its named ancestors, as a person finds it in the window.
QString describe(const QWidget* w, const QWidget* window) {
  QStringList chain;
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (!p->objectName().isEmpty() && !p->objectName().startsWith(QStringLiteral("qt_"))) chain.prepend(p->objectName());
  QString name = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) name += u' ' + w->objectName();
  chain.append(name);
  return chain.join(u'/');
}

QString quoted(const QString& text) {
  return u'"' + QString(text).replace(u'\n', QStringLiteral("\\n")) + u'"';
}

// Widgets Qt builds inside its own compound controls (a spin box's field, a scroll area's bars, a
// tab widget's stack, a splitter's handles) are placed by Qt, not by the window; so is a size
// grip, which sits over the window's corner on purpose.
bool qtInternal(const QWidget* w) {
  return w->objectName().startsWith(QStringLiteral("qt_")) || qobject_cast<const QSizeGrip*>(w);
}

// Controls whose children are Qt's own parts, never the window's controls.
bool compound(const QWidget* w) {
  return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QScrollBar*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w);
}

bool shown(const QWidget* w) {
  return !w->isWindow() && w->isVisible() && !w->size().isEmpty();
}

// Where the letters of text lie, top and bottom, when it is set as a block blockHeight high in a
// room roomHeight high at the given vertical alignment (0 is the room's top). A line's spare
// height above and below its letters shows nothing; an underline shows.
std::pair<int, int> letterBand(const QFont& font, const QString& text, int blockHeight, int roomHeight,
                               Qt::Alignment align) {
  const QFontMetrics fm(font);
  int top = 0, bottom = 0;  // the letters' extent about a line's baseline
  for (const QString& line : QString(text).remove(u'&').split(u'\n')) {
    if (line.trimmed().isEmpty()) continue;
    const QRect ink = fm.tightBoundingRect(line);
    top = std::min(top, ink.top());
    bottom = std::max(bottom, ink.bottom() + 1);
  }
  if (font.underline()) bottom = std::max(bottom, fm.underlinePos() + fm.lineWidth());
  const int blockTop = (align & Qt::AlignTop)      ? 0
                       : (align & Qt::AlignBottom) ? roomHeight - blockHeight
                                                   : (roomHeight - blockHeight) / 2;
  // A letter from a fallback font may stand taller than the font's own ascent; the line is then
  // as tall as it needs, so the letters' extent bounds the line's too.
  return {blockTop + std::max(fm.ascent(), -top) + top, blockTop + blockHeight - std::max(fm.descent(), bottom) + bottom};
}

bool lettersCut(const QFont& font, const QString& text, int blockHeight, int roomHeight, Qt::Alignment align) {
  const auto [top, bottom] = letterBand(font, text, blockHeight, roomHeight, align);
  return top < 0 || bottom > roomHeight;
}

// Width and height of a caption as drawn, mnemonic markers left out.
QSize textSize(const QFontMetrics& fm, const QString& text) {
  return fm.size(Qt::TextShowMnemonic, text);
}

// The width of the blanks that end a label's caption.
int trailingBlanksWidth(const QLabel* label) {
  const QString caption = label->text();
  qsizetype end = caption.size();
  while (end > 0 && caption.at(end - 1).isSpace()) --end;
  return label->fontMetrics().horizontalAdvance(caption.mid(end));
}

// The part of a control a person sees, in its parent's coordinates: a label without a frame or
// background shows only its text or picture, a check box its box and caption; other controls
// show their whole rectangle.
QRect footprint(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->autoFillBackground() || label->frameShape() != QFrame::NoFrame || !label->styleSheet().isEmpty())
      return w->geometry();
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (!label->pixmap().isNull()) {
      const QSize picture = label->pixmap().deviceIndependentSize().toSize();
      return QStyle::alignedRect(label->layoutDirection(), label->alignment(), picture.boundedTo(room.size()), room)
          .translated(w->pos());
    }
    if (label->text().isEmpty()) return {};
    const QSize extras = label->size() - room.size();
    const QSize text = label->wordWrap() ? QSize(room.width(), label->heightForWidth(label->width()) - extras.height())
                                         : label->minimumSizeHint() - extras;
    QRect shown = QStyle::alignedRect(label->layoutDirection(), label->alignment(), text.boundedTo(room.size()), room);
    // Blanks at the end of a one-line caption take room but show nothing.
    if (!label->wordWrap() && !label->text().contains(u'\n')) shown.setRight(shown.right() - trailingBlanksWidth(label));
    // Up and down, only the rows its letters take.
    const auto [top, bottom] = letterBand(label->font(), label->text(), text.height(), room.height(), label->alignment());
    shown.setTop(room.top() + std::max(0, top));
    shown.setBottom(room.top() + std::min(room.height(), bottom) - 1);
    return shown.translated(w->pos());
  }
  const QStyle::SubElement click = qobject_cast<const QCheckBox*>(w)      ? QStyle::SE_CheckBoxClickRect
                                   : qobject_cast<const QRadioButton*>(w) ? QStyle::SE_RadioButtonClickRect
                                                                           : QStyle::SE_CustomBase;
  if (click != QStyle::SE_CustomBase) {
    const auto* box = static_cast<const QAbstractButton*>(w);
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.text = box->text();
    opt.icon = box->icon();
    opt.iconSize = box->iconSize();
    return box->style()->subElementRect(click, &opt, box).translated(w->pos());
  }
  return w->geometry();
}

// Overlaps this thin are neighbours sharing an edge.
constexpr int kSharedEdge = 2;

// Whether w is a label showing text, which counts where its letters are.
bool showsText(const QWidget* w) {
  const auto* label = qobject_cast<const QLabel*>(w);
  return label && label->pixmap().isNull() && !label->text().isEmpty();
}

// Whether name (a trailing '*' matches any ending) names w.
bool named(const QString& name, const QWidget* w) {
  return name.endsWith(u'*') ? w->objectName().startsWith(QStringView(name).chopped(1)) : w->objectName() == name;
}

bool allowed(const QStringList& names, const QWidget* w) {
  return std::any_of(names.begin(), names.end(), [w](const QString& name) { return named(name, w); });
}

// A control laid out wholly beyond its parent's edges shows nothing: the layout keeps it out of
// sight on purpose. One that is partly inside is cut.
bool outOfSight(const QWidget* w) {
  const auto* area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()->parentWidget()) : nullptr;
  if (area && area->viewport() == w->parentWidget()) return false;  // scrolled into sight
  return w->parentWidget() && !w->parentWidget()->rect().intersects(footprint(w));
}

class Checker {
public:
  Checker(const QWidget* window, const LayoutAllowance& allow) : mWindow(window), mAllow(allow) {}

  QStringList run() {
    visit(mWindow);
    return mProblems;
  }

private:
  const QWidget* mWindow;
  const LayoutAllowance& mAllow;
  QStringList mProblems;

  void report(const QWidget* w, const QString& what) { mProblems << describe(w, mWindow) + QStringLiteral(": ") + what; }

  // A caption whose text block is needed drawn into room: cut when wider, or when its letters
  // reach past the room's top or bottom.
  void fits(const QWidget* w, const QString& text, QSize needed, QSize room, Qt::Alignment align = Qt::AlignVCenter) {
    if (needed.width() > room.width())
      report(w, QStringLiteral("caption %1 needs %2 px, has %3").arg(quoted(text)).arg(needed.width()).arg(room.width()));
    else if (lettersCut(w->font(), text, needed.height(), room.height(), align))
      report(w, QStringLiteral("caption %1 is cut at its top or bottom (%2 px high, has %3)")
                    .arg(quoted(text)).arg(needed.height()).arg(room.height()));
  }

  void visit(const QWidget* parent) {
    std::vector<const QWidget*> children;
    for (QObject* o : parent->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || !shown(w)) continue;
      children.push_back(w);
      checkCaption(w);
      checkView(w);
      checkMenuBar(w);
      if (!compound(w)) visit(w);
    }
    checkPlacement(parent, children);
  }

  void checkPlacement(const QWidget* parent, const std::vector<const QWidget*>& children) {
    // What a scroll area's viewport holds scrolls; it may be larger than the viewport.
    const auto* area = parent->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    const bool scrolled = area && area->viewport() == parent;
    std::vector<QRect> seen;
    for (const QWidget* w : children) seen.push_back(footprint(w));
    for (size_t i = 0; i < children.size(); ++i) {
      const QWidget* a = children[i];
      if (qtInternal(a) || seen[i].isEmpty() || outOfSight(a)) continue;
      if (!scrolled && !parent->rect().contains(seen[i]) && !allowed(mAllow.outside, a))
        report(a, QStringLiteral("lies outside its parent (%1,%2 %3x%4 in %5x%6)")
                      .arg(seen[i].x()).arg(seen[i].y()).arg(seen[i].width()).arg(seen[i].height())
                      .arg(parent->width()).arg(parent->height()));
      for (size_t j = i + 1; j < children.size(); ++j) {
        const QWidget* b = children[j];
        if (qtInternal(b) || outOfSight(b) || !seen[i].intersects(seen[j]) || allowedOverlap(a, b)) continue;
        const QRect both = seen[i].intersected(seen[j]);
        // Neighbours laid out with their edges on one line share a frame: nothing of either hides.
        // Letters have no frame to share.
        if (std::min(both.width(), both.height()) <= kSharedEdge && !showsText(a) && !showsText(b)) continue;
        report(a, QStringLiteral("overlaps %1 (%2x%3 px at %4,%5)")
                      .arg(describe(b, mWindow)).arg(both.width()).arg(both.height()).arg(both.x()).arg(both.y()));
      }
    }
  }

  bool allowedOverlap(const QWidget* a, const QWidget* b) const {
    return std::any_of(mAllow.overlaps.begin(), mAllow.overlaps.end(), [&](const auto& pair) {
      return (named(pair.first, a) && named(pair.second, b)) || (named(pair.first, b) && named(pair.second, a));
    });
  }

  void checkCaption(const QWidget* w) {
    // A control kept out of sight shows no caption to check.
    if (allowed(mAllow.captions, w) || allowed(mAllow.outside, w) || outOfSight(w)) return;
    if (const auto* label = qobject_cast<const QLabel*>(w)) return checkLabel(label);
    if (const auto* button = qobject_cast<const QPushButton*>(w)) return checkPushButton(button);
    if (const auto* box = qobject_cast<const QCheckBox*>(w)) return checkTick(box, QStyle::SE_CheckBoxContents);
    if (const auto* radio = qobject_cast<const QRadioButton*>(w)) return checkTick(radio, QStyle::SE_RadioButtonContents);
    if (const auto* tool = qobject_cast<const QToolButton*>(w)) return checkToolButton(tool);
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) return checkGroupBox(group);
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return checkCombo(combo);
    if (const auto* header = qobject_cast<const QHeaderView*>(w)) return checkHeader(header);
    if (const auto* tabs = qobject_cast<const QTabBar*>(w)) return checkTabs(tabs);
  }

  void checkLabel(const QLabel* label) {
    if (label->text().isEmpty() || !label->pixmap().isNull() || label->movie()) return;
    // The label's own measure of its text, which counts its frame, margins and indent.
    QSize needed = label->minimumSizeHint();
    if (label->wordWrap()) needed.setHeight(label->heightForWidth(label->width()));
    const int frame = label->height() - label->contentsRect().height() + 2 * label->margin();
    if (!label->wordWrap() && !label->text().contains(u'\n') && label->textFormat() != Qt::RichText &&
        !Qt::mightBeRichText(label->text())) {
      // One line of plain text: cut only where its letters are, not its blanks or the sides of
      // its first and last letters.
      const QRect room = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
      const QFontMetrics& fm = label->fontMetrics();
      const int advance = fm.horizontalAdvance(label->text());
      const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
      const int start = (align & Qt::AlignRight)     ? room.right() + 1 - advance
                        : (align & Qt::AlignHCenter) ? room.left() + (room.width() - advance) / 2
                                                     : room.left();
      // The outermost column of a letter's ink is its smoothing's, which may lie a pixel past
      // the letter's advance.
      const QRect ink = fm.tightBoundingRect(label->text()).translated(start, 0).adjusted(1, 0, -1, 0);
      if (!ink.isEmpty() && (ink.left() < room.left() || ink.right() > room.right())) {
        report(label, QStringLiteral("caption %1 needs %2 px, has %3")
                          .arg(quoted(label->text())).arg(ink.width()).arg(room.width()));
        return;
      }
      needed.setWidth(0);
    }
    fits(label, label->text(), needed - QSize(0, frame), label->size() - QSize(0, frame), label->alignment());
  }

  static QStyleOptionButton buttonOption(const QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    return opt;
  }

  // The room a button's style leaves for the icon and text, and what they take.
  void checkButtonLabel(const QAbstractButton* b, const QRect& contents, int extra) {
    if (b->text().isEmpty()) return;
    QSize needed = textSize(b->fontMetrics(), b->text());
    if (!b->icon().isNull()) needed.rwidth() += b->iconSize().width() + 4;
    needed.rwidth() += extra;
    fits(b, b->text(), needed, contents.size());
  }

  void checkPushButton(const QPushButton* button) {
    QStyleOptionButton opt = buttonOption(button);
    if (button->isFlat()) opt.features |= QStyleOptionButton::Flat;
    if (button->menu()) opt.features |= QStyleOptionButton::HasMenu;
    if (button->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    const int menu = button->menu() ? button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button) : 0;
    checkButtonLabel(button, contents, menu);
  }

  void checkTick(const QAbstractButton* box, QStyle::SubElement element) {
    const QStyleOptionButton opt = buttonOption(box);
    checkButtonLabel(box, box->style()->subElementRect(element, &opt, box), 0);
  }

  void checkToolButton(const QToolButton* tool) {
    if (tool->text().isEmpty()) return;
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) return;
    QStyleOptionToolButton opt;
    opt.initFrom(tool);
    opt.subControls = QStyle::SC_ToolButton;
    if (tool->popupMode() == QToolButton::MenuButtonPopup) {
      opt.subControls |= QStyle::SC_ToolButtonMenu;
      opt.features |= QStyleOptionToolButton::MenuButtonPopup;
    }
    const QRect button = tool->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, tool);
    const int frame = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, tool);
    const QRect contents = button.adjusted(frame, frame, -frame, -frame);
    QSize needed = textSize(tool->fontMetrics(), tool->text());
    if (!tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
      needed.rwidth() += tool->iconSize().width() + 4;
    if (!tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
      needed.rheight() += tool->iconSize().height() + 4;
    fits(tool, tool->text(), needed, contents.size());
  }

  void checkGroupBox(const QGroupBox* group) {
    if (group->title().isEmpty()) return;
    QStyleOptionGroupBox opt;
    opt.initFrom(group);
    opt.text = group->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    if (title.right() > group->rect().right() || title.left() < 0)
      report(group, QStringLiteral("title %1 runs past the box").arg(quoted(group->title())));
  }

  void checkCombo(const QComboBox* combo) {
    if (combo->isEditable() || combo->currentText().isEmpty()) return;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = false;
    opt.frame = combo->hasFrame();
    opt.currentText = combo->currentText();
    opt.subControls = QStyle::SC_All;
    // The label is drawn a pixel in from each side of the field.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
                            .adjusted(1, 0, -1, 0);
    // A popup narrower than its arrow shows no caption: it is a menu button.
    if (field.width() <= 0) return;
    QSize needed = textSize(combo->fontMetrics(), combo->currentText());
    if (!combo->itemIcon(combo->currentIndex()).isNull()) needed.rwidth() += combo->iconSize().width() + 4;
    fits(combo, combo->currentText(), needed, field.size());
  }

  // Section captions as the header draws them: shortened for the header's font, then drawn bold
  // where sections light up with a selection.
  void checkHeader(const QHeaderView* header) {
    const QAbstractItemModel* model = header->model();
    if (!model) return;
    QFont drawn = header->font();
    if (header->highlightSections()) drawn.setBold(true);
    const QFontMetrics plain(header->font()), bold(drawn);
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0) continue;
      const QString text = model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      QStyleOptionHeader opt;
      opt.initFrom(header);
      opt.section = logical;
      opt.text = text;
      opt.orientation = header->orientation();
      opt.textAlignment = header->defaultAlignment();
      const int position = header->sectionViewportPosition(logical);
      opt.rect = header->orientation() == Qt::Horizontal
                     ? QRect(position, 0, header->sectionSize(logical), header->height())
                     : QRect(0, position, header->width(), header->sectionSize(logical));
      if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
        opt.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                : QStyleOptionHeader::SortUp;
      // The header shortens a heading for its whole section; a section that runs past the
      // header's end (under a scroll bar) shows only its part inside.
      const QRect section = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
      const QRect room = section.intersected(header->rect());
      const QString shownText = plain.elidedText(text, header->textElideMode(), section.width(), Qt::TextShowMnemonic);
      if (bold.horizontalAdvance(shownText) > room.width())
        report(header, QStringLiteral("heading %1 needs %2 px, has %3")
                           .arg(quoted(shownText)).arg(bold.horizontalAdvance(shownText)).arg(room.width()));
    }
  }

  void checkTabs(const QTabBar* tabs) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->isTabVisible(i) && !tabs->rect().contains(tabs->tabRect(i)))
        report(tabs, QStringLiteral("tab %1 lies outside the bar").arg(quoted(tabs->tabText(i))));
  }

  // Columns and rows beyond a view that has no scroll bar to reach them; so too a scroll area's
  // page.
  void checkView(const QWidget* w) {
    if (const auto* area = qobject_cast<const QScrollArea*>(w); area && area->widget()) {
      const QSize page = area->widget()->size(), room = area->viewport()->size();
      if (page.width() > room.width() && !area->horizontalScrollBar()->isVisible())
        report(area, QStringLiteral("its page is %1 px wide, the area shows %2 and cannot scroll")
                         .arg(page.width()).arg(room.width()));
      if (page.height() > room.height() && !area->verticalScrollBar()->isVisible())
        report(area, QStringLiteral("its page is %1 px high, the area shows %2 and cannot scroll")
                         .arg(page.height()).arg(room.height()));
      return;
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(w);
    if (!view) return;
    const QHeaderView* columns = nullptr;
    const QHeaderView* rows = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(view)) {
      columns = table->horizontalHeader();
      rows = table->verticalHeader();
    } else if (const auto* tree = qobject_cast<const QTreeView*>(view)) {
      columns = tree->header();
    }
    const QSize room = view->viewport()->size();
    if (columns && !view->horizontalScrollBar()->isVisible() && columns->length() > room.width())
      report(view, QStringLiteral("columns take %1 px, the view shows %2 and cannot scroll")
                       .arg(columns->length()).arg(room.width()));
    if (rows && !view->verticalScrollBar()->isVisible() && rows->length() > room.height())
      report(view, QStringLiteral("rows take %1 px, the view shows %2 and cannot scroll")
                       .arg(rows->length()).arg(room.height()));
  }

  void checkMenuBar(const QWidget* w) {
    const auto* bar = qobject_cast<const QMenuBar*>(w);
    if (!bar) return;
    QStringList hidden;
    for (QAction* a : bar->actions())
      if (a->isVisible() && !a->isSeparator() && !bar->rect().contains(bar->actionGeometry(a)))
        hidden << a->text();
    const auto* overflow = bar->findChild<const QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    if (overflow && overflow->isVisible() && hidden.isEmpty()) hidden << QStringLiteral("(some)");
    if (!hidden.isEmpty())
      report(bar, QStringLiteral("menus %1 sit behind the overflow button").arg(hidden.join(QStringLiteral(", "))));
  }
};

}  // namespace

QStringList layoutProblems(const QWidget* window, const LayoutAllowance& allow) {
  QStringList problems;
  // The whole window, its frame included, fits the free area of the screen it is on (the screens
  // as the program knows them, from the platform services): what lies past a screen's edge cannot
  // be reached (a window scrolls what does not fit, it does not grow past the screen).
  // It lies within that area too: a part past the edge cannot be reached either.
  if (window->isWindow()) {
    const QRect outer = window->frameGeometry();
    const QRect area = kw::platform().screenAt(outer.center());
    if (outer.width() > area.width() || outer.height() > area.height())
      problems << QStringLiteral("the window is %1x%2 with its frame, larger than the %3x%4 its screen has free")
                      .arg(outer.width()).arg(outer.height()).arg(area.width()).arg(area.height());
    else if (!area.contains(outer))
      problems << QStringLiteral("the window's frame (%1,%2 to %3,%4) lies past the edge of its screen's free area "
                                 "(%5,%6 to %7,%8)")
                      .arg(outer.left()).arg(outer.top()).arg(outer.right()).arg(outer.bottom())
                      .arg(area.left()).arg(area.top()).arg(area.right()).arg(area.bottom());
  }
  return problems + Checker(window, allow).run();
}

void expectScrollingDownOnly(const QWidget* window, const QString& what) {
  const auto* main = qobject_cast<const QMainWindow*>(window);
  const auto* scroll = main ? qobject_cast<const QScrollArea*>(main->centralWidget()) : nullptr;
  ASSERT_NE(scroll, nullptr) << what.toStdString() << " has no page to scroll";
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << what.toStdString();
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << what.toStdString();
  expectWholeLayout(window, what);
}

void expectWholeLayout(const QWidget* window, const QString& what, const LayoutAllowance& allow) {
  const QStringList problems = layoutProblems(window, allow);
  EXPECT_TRUE(problems.isEmpty()) << what.toStdString() << " at " << window->width() << "x" << window->height()
                                  << ":\n  " << problems.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace kwtest
