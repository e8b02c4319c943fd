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
#include <utility>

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
  if (w->windowFlags() & Qt::FramelessWindowHint) return {};
  // On the screen: the frame the window manager gave it, as the window system tells it now. None
  // there means nothing frames the windows.
  if (const QWindow* handle = w->windowHandle(); handle && handle->isExposed()) {
    const QMargins real = handle->frameMargins();
    if (!real.isNull()) learnedFrame() = real;
    return real;
  }
  // Not on the screen (yet): the one it had when it was last shown, else a guess.
  const QRect outer = w->frameGeometry(), inner = w->geometry();
  const QMargins last(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                      outer.bottom() - inner.bottom());
  if (!last.isNull()) return last;
  if (!learnedFrame().isNull()) return learnedFrame();
  const int border = w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w);
  return QMargins(border, border + w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), border, border);
}

// Moves a window so that its frame's top-left lies at frameTopLeft, by its inside: Qt's own move
// reckons the frame from what it knew at the window's last move. A place the program asks for is
// set also where the window happens to stand already, so that the window manager keeps it there.
void placeFrameAt(QWidget* w, QPoint frameTopLeft, const QMargins& frame, bool asked = true) {
  const QPoint inside = frameTopLeft + QPoint(frame.left(), frame.top());
  if (w->geometry().topLeft() != inside || (asked && !w->testAttribute(Qt::WA_Moved)))
    w->setGeometry(QRect(inside, w->size()));
}

// Where the program last asked a window to stand, until it stood there by its real frame.
struct Wish {
  enum class Kind { None, At, Beside } kind = Kind::None;
  QPoint topLeft;                      // At
  WinModule::Corner corner = WinModule::Corner::Frame;
  QPointer<QWidget> other;             // Beside
  int gap = 0;
  WinModule::Tops tops = WinModule::Tops::Keep;
};

// One window's placing: it fits the window as it is shown and after each resize while it is
// shown, and places it from its real frame once that is known after each showing (the window's
// own exposure tells) and whenever that frame changes. It watches only the window it is given
// (its parent) and that window's native window, never the objects of the whole application.
class ScreenFit final : public QObject {
public:
  explicit ScreenFit(QWidget* window) : QObject(window), mWindow(window) { setObjectName(kName); }
  static constexpr const char* kName = "kwScreenFit";

  static ScreenFit* of(const QWidget* w) {
    return w ? w->findChild<ScreenFit*>(QLatin1String(kName), Qt::FindDirectChildrenOnly) : nullptr;
  }

  // Whether the window stands by its real frame: placed from it since it was last shown, or not
  // shown at all (then it stands as it is until it is).
  static bool settled(const QWidget* w) {
    if (!w->isVisible()) return true;
    if (const ScreenFit* fit = of(w)) return fit->mFramed;
    const QWindow* handle = w->windowHandle();
    return handle && handle->isExposed();
  }

  void ask(const Wish& wish) {
    mWish = wish;
    // A window already on the screen when it is first watched has its real frame now.
    if (!mFramed && mWindow->isVisible() && fitted(mWindow) && mWindow->windowHandle() &&
        mWindow->windowHandle()->isExposed()) {
      placeFramed();
      return;
    }
    placeNow();
    settle();
  }

  // Watches the native window the widget has now for its exposure.
  void watchHandle() {
    QWindow* handle = mWindow->windowHandle();
    if (!handle || handle == mHandle) return;
    if (mHandle) mHandle->removeEventFilter(this);
    mHandle = handle;
    handle->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    QWidget* w = mWindow;
    if (watched == w->windowHandle()) {
      if (event->type() == QEvent::Expose && !mFramed && w->isVisible() && w->windowHandle()->isExposed() && fitted(w))
        placeFramed();
      return false;
    }
    if (watched != w) return false;
    switch (event->type()) {
      case QEvent::Show:
        mFramed = false;
        watchHandle();
        if (fitted(w)) WinModule::FitOnScreen(w);
        break;
      case QEvent::WinIdChange:
        // Its native window made anew (a page drawn by the graphics card asks for one of another
        // kind): that one tells its exposure now.
        watchHandle();
        break;
      case QEvent::Hide:
        mFramed = false;
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (!w->isVisible() || !fitted(w)) break;
        // On the screen with its exposure not seen, or a window manager that tells the frame only
        // after the window shows, or gives it another.
        if (!mFramed && w->windowHandle() && w->windowHandle()->isExposed())
          placeFramed();
        else if (mFramed && !mPlacing && frameOf(w) != mPlacedWith)
          placeFramed();
        if (event->type() == QEvent::Resize && !mRefit) {
          // A window that sizes itself while shown (a zoom, a page that grows) stays on the screen
          // too: fitted once the window has handled its own resize, not in the middle of it.
          mRefit = true;
          QTimer::singleShot(0, this, [this] {
            mRefit = false;
            if (mWindow->isVisible() && fitted(mWindow)) WinModule::FitOnScreen(mWindow);
          });
        }
        break;
      default:
        break;
    }
    return false;
  }

private:

  // The window's real frame is known: fitted and placed by it, and the windows waiting to stand
  // beside it placed too.
  void placeFramed() {
    QWidget* w = mWindow;
    mFramed = true;
    mPlacing = true;
    mPlacedWith = frameOf(w);
    WinModule::FitOnScreen(w);
    if (mWish.kind == Wish::Kind::None) {
      // Asked nothing: kept where it stands, within the screen.
      placeFrameAt(w, kw::placeOnScreens(kw::platform().screens(), WinModule::FrameOf(w)), frameOf(w), false);
    } else {
      placeNow();
    }
    settle();
    mPlacing = false;
    const QList<QPointer<QWidget>> waiting = std::exchange(mWaiting, {});
    for (const QPointer<QWidget>& beside : waiting) {
      ScreenFit* fit = of(beside);
      if (beside && beside->isVisible() && fit && fit->mWish.kind == Wish::Kind::Beside && fit->mWish.other == w) {
        fit->placeNow();
        fit->settle();
      }
    }
  }

  void placeNow() { place(mWish); }

  // Done with the wish once the window and the one it stands beside have their real frames;
  // else it waits for the other's.
  void settle() {
    if (mWish.kind == Wish::Kind::None || !mFramed) return;
    if (mWish.kind == Wish::Kind::Beside && mWish.other && !settled(mWish.other)) {
      if (ScreenFit* other = of(mWish.other); other && !other->mWaiting.contains(mWindow)) other->mWaiting << mWindow;
      return;
    }
    mWish = {};
  }

  void place(const Wish& wish) {
    QWidget* w = mWindow;
    const QMargins frame = frameOf(w);
    const QSize size = w->size().grownBy(frame);
    const QList<QRect> screens = kw::platform().screens();
    if (wish.kind == Wish::Kind::At) {
      mStandsLeft = false;
      const QPoint corner = wish.corner == WinModule::Corner::Inside ? QPoint(frame.left(), frame.top()) : QPoint();
      placeFrameAt(w, kw::placeOnScreens(screens, QRect(wish.topLeft - corner, size)), frame);
    } else if (wish.kind == Wish::Kind::Beside && wish.other) {
      QWidget* other = wish.other;
      const QMargins around = frameOf(other);
      const QRect otherFrame = other->geometry().marginsAdded(around);
      const int gap = std::max(0, wish.gap - around.right() - frame.left());
      const int top = wish.tops == WinModule::Tops::Level ? other->geometry().top() - frame.top()
                                                          : WinModule::FrameOf(w).top();
      const ScreenFit* otherFit = of(other);
      const kw::BesidePlaces placed =
          kw::placeBeside(screens, size, top, otherFrame, gap, otherFit && otherFit->mStandsLeft);
      mStandsLeft = placed.left;
      if (placed.other != otherFrame.topLeft()) {
        placeFrameAt(other, placed.other, around);
        // Where it goes now it stays, also when its own real frame comes.
        if (ScreenFit* fit = of(other); fit && !fit->mFramed) {
          fit->mWish = {};
          fit->mWish.kind = Wish::Kind::At;
          fit->mWish.topLeft = placed.other;
        }
      }
      placeFrameAt(w, placed.window, frame);
    }
  }

  QWidget* mWindow;
  QPointer<QWindow> mHandle;          // the native window watched for its exposure
  Wish mWish;
  bool mFramed = false;               // placed from its real frame since it was last shown
  bool mPlacing = false;
  bool mRefit = false;
  QMargins mPlacedWith;               // the frame it was placed with
  bool mStandsLeft = false;           // placed beside a window, on its left
  QList<QPointer<QWidget>> mWaiting;  // windows to stand beside it once it is framed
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
  const QRect area = kw::platform().screenAt(FrameOf(window).center());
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

QRect FrameOf(const QWidget* window) {
  if (!window) return {};
  return window->geometry().marginsAdded(frameOf(window));
}

void KeepOnScreen(QWidget* window) {
  if (!window || KeepsOnScreen(window)) return;
  auto* fit = new ScreenFit(window);
  window->installEventFilter(fit);
  // Shown already: its exposure is watched from now on.
  fit->watchHandle();
}

bool KeepsOnScreen(const QWidget* window) {
  return ScreenFit::of(window) != nullptr;
}

void PlaceOnScreen(QWidget* window, QPoint topLeft, Corner corner) {
  if (!window || !window->isWindow()) return;
  KeepOnScreen(window);
  Wish wish;
  wish.kind = Wish::Kind::At;
  wish.topLeft = topLeft;
  wish.corner = corner;
  ScreenFit::of(window)->ask(wish);
}

void PlaceBeside(QWidget* window, QWidget* other, int gap, Tops tops) {
  if (!window || !window->isWindow() || !other || other == window) return;
  KeepOnScreen(window);
  Wish wish;
  wish.kind = Wish::Kind::Beside;
  wish.other = other->window();
  wish.gap = gap;
  wish.tops = tops;
  ScreenFit::of(window)->ask(wish);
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
