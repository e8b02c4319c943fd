// Window-menu entries of editors (adding, re-captioning and removing them), and where windows
// stand: brought to the front, fitted to their screen and placed on it.
#include "platform/WinModule.h"

#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

const QString kTag = QStringLiteral("OVFileMenu");

// The entry of window, or nullptr. Editor entries start at the first item tagged kTag.
WindowMenuItem* findEntry(QMenu* menu, const QWidget* window) {
  if (!menu || !window) return nullptr;
  const QList<QAction*> items = menu->actions();
  qsizetype first = -1;
  for (qsizetype i = 0; i < items.size() && first < 0; ++i)
    if (items[i]->data().toString().compare(kTag, Qt::CaseInsensitive) == 0) first = i;
  if (first < 0) return nullptr;
  for (qsizetype i = first; i < items.size(); ++i) {
    auto* entry = dynamic_cast<WindowMenuItem*>(items[i]);
    if (entry && entry->IsWindow(window)) return entry;
  }
  return nullptr;
}

// Windows the fitting leaves alone: menus, tool tips, splash screens and the like, which place
// themselves, and a window the user made full-screen or maximised.
bool fitted(const QWidget* w) {
  if (!w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool && type != Qt::Sheet) return false;
  return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The frame a framed window of this run had last: the best guess for one not framed yet.
QMargins& learnedFrame() {
  static QMargins frame;
  return frame;
}

QMargins frameOf(const QWidget* w) {
  const QRect outer = w->frameGeometry(), inner = w->geometry();
  const QMargins own(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
  if (!own.isNull()) {
    learnedFrame() = own;
    return own;
  }
  if (w->windowFlags() & Qt::FramelessWindowHint) return {};
  // A window on the screen that has no frame gets none: nothing frames the windows here.
  if (const QWindow* handle = w->windowHandle(); handle && handle->isExposed()) return {};
  if (!learnedFrame().isNull()) return learnedFrame();
  const int border = w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w);
  return QMargins(border, border + w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), border, border);
}

const char* const kFramed = "kwFittedToItsFrame";
const char* const kRefit = "kwFitAfterResize";
const char* const kWanted = "kwPlacedAt";        // where the program put a window not yet framed,
const char* const kWantedNear = "kwPlacedNear";  // the window (or point) it stands beside
const char* const kWantedBy = "kwPlacedBy";      // and which corner it placed (WinModule::Corner)

// Moves a window placed before its window manager framed it once more, now that its frame is
// known: the frame the placing reckoned with may have been smaller.
void placeAgainFramed(QWidget* w) {
  const QVariant wanted = w->property(kWanted);
  if (!wanted.isValid()) return;
  WinModule::PlaceOnScreen(w, wanted.toPoint(), w->property(kWantedNear).toRect(),
                           WinModule::Corner(w->property(kWantedBy).toInt()));
}

// Fits one window as it is shown, once more when its frame becomes known, and after each resize
// while it is shown. It watches only the window it is given (its parent), never the objects of
// the whole application.
class ScreenFit final : public QObject {
public:
  explicit ScreenFit(QWidget* window) : QObject(window), mWindow(window) { setObjectName(kName); }
  static constexpr const char* kName = "kwScreenFit";
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != mWindow) return false;
    QWidget* w = mWindow;
    if (event->type() == QEvent::Show && fitted(w)) {
      WinModule::FitOnScreen(w);
      w->setProperty(kFramed, w->frameGeometry() != w->geometry());
    } else if (event->type() == QEvent::Move && fitted(w) && w->isVisible() && !w->property(kFramed).toBool() &&
               w->frameGeometry() != w->geometry()) {
      // The window manager has framed it: its size, and its place where the program chose one,
      // again with the frame it really has.
      w->setProperty(kFramed, true);
      WinModule::FitOnScreen(w);
      placeAgainFramed(w);
    } else if (event->type() == QEvent::Resize && fitted(w) && w->isVisible() && !w->property(kRefit).toBool()) {
      // A window that sizes itself while shown (a zoom, a page that grows) stays on the screen
      // too: fitted once the window has handled its own resize, not in the middle of it.
      w->setProperty(kRefit, true);
      QTimer::singleShot(0, w, [w] {
        w->setProperty(kRefit, false);
        if (w->isVisible() && fitted(w)) WinModule::FitOnScreen(w);
      });
    }
    return false;
  }

private:
  QWidget* mWindow;
};

}  // namespace

WindowMenuItem::WindowMenuItem(QWidget* window, QObject* parent) : QAction(parent), mWindow(window) {
  connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool WindowMenuItem::IsWindow(const QWidget* window) const {
  return window && mWindow.data() == window;
}

bool WindowMenuItem::Event_Action() {
  WinModule::BringToFront(mWindow.data());
  return false;
}

namespace WinModule {

QSize RoomOnScreen(const QWidget* window) {
  if (!window) return {};
  // The free area of the screen the window is on, as the program knows its screens (the same
  // the windows are placed by).
  const QRect area = kw::platform().screenAt(window->frameGeometry().center());
  const QMargins frame = frameOf(window);
  return QSize(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
}

void FitOnScreen(QWidget* window) {
  if (!window || !window->isWindow()) return;
  const QSize room = RoomOnScreen(window);
  QSize size = window->size().boundedTo(room);
  if (size == window->size()) return;
  // A window made to scroll its page one way here takes the room of that scroll bar the other
  // way, where the screen has it, so that the page does not scroll both ways for the bar's sake.
  const auto* main = qobject_cast<const QMainWindow*>(window);
  const auto* scroll = main ? qobject_cast<const QScrollArea*>(main->centralWidget()) : nullptr;
  if (scroll && scroll->widget() && !scroll->widgetResizable()) {
    const QSize page = scroll->widget()->size();
    const QSize shown = scroll->size() + (size - window->size());
    const int across = scroll->verticalScrollBar()->sizeHint().width();
    const int down = scroll->horizontalScrollBar()->sizeHint().height();
    if (shown.height() < page.height() && shown.width() < page.width() + across)
      size.setWidth(std::min(room.width(), size.width() + page.width() + across - shown.width()));
    if (shown.width() < page.width() && shown.height() < page.height() + down)
      size.setHeight(std::min(room.height(), size.height() + page.height() + down - shown.height()));
  }
  size = size.expandedTo(window->minimumSize());
  if (size != window->size()) window->resize(size);
}

void KeepOnScreen(QWidget* window) {
  if (!window || KeepsOnScreen(window)) return;
  window->installEventFilter(new ScreenFit(window));
}

bool KeepsOnScreen(const QWidget* window) {
  return window && window->findChild<QObject*>(QLatin1String(ScreenFit::kName), Qt::FindDirectChildrenOnly);
}

void PlaceOnScreen(QWidget* window, QPoint topLeft, const QRect& anchor, Corner corner) {
  if (!window || !window->isWindow()) return;
  KeepOnScreen(window);
  const QMargins frame = frameOf(window);
  const QPoint inside = corner == Corner::Inside ? QPoint(frame.left(), frame.top()) : QPoint();
  const QRect wanted(topLeft - inside, window->size().grownBy(frame));
  const QPoint placed = kw::placeOnScreens(kw::platform().screens(), wanted, anchor);
  // Until the window manager has framed the window its frame is only reckoned: placed once more
  // when the frame is known.
  const bool framed = window->frameGeometry() != window->geometry();
  window->setProperty(kWanted, framed ? QVariant() : QVariant(topLeft));
  window->setProperty(kWantedNear, framed ? QVariant() : QVariant(anchor));
  window->setProperty(kWantedBy, framed ? QVariant() : QVariant(int(corner)));
  // Also where it stands already: the window manager then leaves it there.
  if (corner == Corner::Inside)
    window->setGeometry(QRect(placed + inside, window->size()));
  else
    window->move(placed);
}

void BringToFront(QWidget* window, FrontKeys keys) {
  if (!window) return;
  if (window->windowState() & Qt::WindowMinimized) {
    const Qt::WindowStates state = window->windowState() & ~Qt::WindowMinimized;
    if (keys == FrontKeys::Take) {
      window->setWindowState(state | Qt::WindowActive);
    } else {
      // A window manager takes the restoring of a minimised window as a wish to activate it. A
      // window shown anew without activating is only put on the screen: so the helper comes back
      // the way it comes forward when it was only covered, the keyboard staying where it was.
      const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
      window->setAttribute(Qt::WA_ShowWithoutActivating);
      window->hide();
      window->setWindowState(state);
      window->show();
      window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
  }
  window->show();
  window->raise();
  if (keys == FrontKeys::Take) window->activateWindow();
}

void OpenOVEditorWin(QWidget* window) {
  QMenu* menu = WindowMenu();
  if (!menu || !window) return;
  auto* entry = new WindowMenuItem(window, menu);
  entry->setText(window->windowTitle());
  entry->setData(kTag);
  menu->addAction(entry);
  QObject::connect(window, &QObject::destroyed, entry, [entry] { delete entry; });
}

bool ChangeOVEditorTitle(QWidget* window) {
  WindowMenuItem* entry = findEntry(WindowMenu(), window);
  if (!entry) return false;
  delete entry;
  OpenOVEditorWin(window);
  return true;
}

void CloseOVEditorWin(QWidget* window) {
  delete findEntry(WindowMenu(), window);
}

}  // namespace WinModule
