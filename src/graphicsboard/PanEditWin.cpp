/*
 * Builds the assistant window from the layout tables and routes control events to its virtual
 * handler slots. Construction lays out the frame and then creates the controls in eight steps;
 * each control is constructed, registered by name and index, given its table values and only then
 * bound. The registry is what the accessors read, so a control can be reached only after its step
 * has registered it. Signals pass through bind() and invoke(), which picks the slot and its
 * arguments, while Open events are collected and raised together at the first show. The destructor
 * undoes the bindings before it deletes the content area.
 */
#include "graphicsboard/PanEditWin.h"

#include "platform/MenuPort.h"
#include "platform/Pictures.h"
#include "platform/WinModule.h"

#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <climits>
#include <functional>

using namespace paneditwin;

namespace {

// Turns null by itself when the window is deleted, so a closed window is never handed out again.
QPointer<PanEditWin> sInstance;

using Factory = QObject* (*)(qint64 index, QWidget* parent);

// How each name's control is made: a set member through its set class with its index, a single
// control as an instance of its kind.
const QHash<QString, Factory>& factories() {
  // The directory macro expands into one entry per control name. The lambdas capture nothing,
  // which lets them convert to the plain function pointer Factory; a single control ignores the
  // index it is passed.
  static const QHash<QString, Factory> all = {
#define KW_MAKE_SINGLE(name, kind)                                          \
  {QStringLiteral(#name), [](qint64, QWidget* parent) -> QObject* {         \
     auto* c = new KindClassT<Kind::kind>(parent);                          \
     c->setObjectName(QStringLiteral(#name));                               \
     return c;                                                              \
   }},
#define KW_MAKE_SET(name, kind, n)                                          \
  {QStringLiteral(#name), [](qint64 index, QWidget* parent) -> QObject* {   \
     return new PanEditSets::name(index, parent);                           \
   }},
      KW_PANEDIT_DIRECTORY(KW_MAKE_SINGLE, KW_MAKE_SET)
#undef KW_MAKE_SINGLE
#undef KW_MAKE_SET
  };
  return all;
}

// Gives the form used in error messages: a set member with index 3 reads name(3), a single control
// just its name.
QString keyText(const QString& name, qint64 index) {
  return index == kSingle ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

void setTextFont(QWidget* w, const ControlSpec& spec) {
  if (spec.flags & DefaultFont) return;
  QFont f = w->font();
  f.setPixelSize(kFontPixels);
  f.setBold(false);
  f.setItalic(false);
  f.setUnderline(false);
  w->setFont(f);
}

// The room a caption has inside its control.
int captionRoom(QWidget* w) {
  if (qobject_cast<QLabel*>(w)) return w->width();
  if (auto* box = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(box);
    // The caption starts where the style places the contents, right of the indicator, so only the
    // width from there on counts.
    return w->width() - box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).left();
  }
  return w->width() - 8;  // a button's frame and padding
}

// The places of the layout are narrow for some captions in the wider system fonts: such a
// caption is set in the condensed face of its family so that it shows whole.
void condenseToFit(QWidget* w, const QString& caption) {
  // Measures the present font and width, so the caller must have set the geometry and the text
  // font first. A caption that fits keeps its normal face.
  if (QFontMetrics(w->font()).horizontalAdvance(caption) <= captionRoom(w)) return;
  QFont f = w->font();
  f.setStretch(QFont::Condensed);
  w->setFont(f);
}

}  // namespace

PanEditWin::PanEditWin(QWidget* parent) : QMainWindow(parent) {
  // The order below is fixed: _Layout() makes mContent, which the controls then take as their
  // parent.
  WinModule::KeepOnScreen(this);
  _Layout();
  CreateControls();
}

PanEditWin::~PanEditWin() {
  // The controls go while the window is still whole, and no handler runs for their going.
  for (const QMetaObject::Connection& c : mConnections) disconnect(c);
  // The canvas callbacks are plain functions, not connections, so disconnecting does not reach
  // them and they are cleared one by one below.
  mConnections.clear();
  for (QObject* c : mCreated)
    if (auto* canvas = dynamic_cast<PanCanvas*>(c)) canvas->MouseDown = nullptr;
  // Both containers hold bare pointers and own nothing. They are emptied before the controls are
  // deleted so that a lookup cannot return a dead one. The timer is no child of mContent and goes
  // with the window's other children.
  mRegistry.clear();
  mCreated.clear();
  delete mContent;
  mContent = nullptr;
}

PanEditWin* PanEditWin::instance() {
  if (!sInstance) {
    // The pointer is set before show(), which raises the Open events, so a handler that calls
    // instance() meanwhile gets this window and not a second one. Closing deletes the window, and
    // the next call builds a new one.
    sInstance = new PanEditWin;
    sInstance->setAttribute(Qt::WA_DeleteOnClose);
    sInstance->show();
  }
  return sInstance;
}

// Unlike instance(), this creates nothing and gives null when no window is open.
PanEditWin* PanEditWin::existing() { return sInstance; }

// ---- Frame

void PanEditWin::_Layout() {
  setObjectName(QStringLiteral("PanEditWin"));
  setWindowTitle(QStringLiteral("RevIdoz Command Assistant"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Without application menus no bar is set; menuWidget() is then null and the height sums below
  // count 0 for it.
  if (!kw::menu::topMenus().isEmpty()) setMenuBar(kw::menu::makeMenuBar(this));
  mContent = new QWidget;
  mContent->setObjectName(QStringLiteral("content"));
  mContent->resize(kContentWidth, kContentHeight);
  // The page keeps its places at every window size; a window smaller than the page (a small or
  // scaled screen) scrolls it.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("contentScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(mContent);
  setCentralWidget(scroll);
  // The size hint serves because the bar has not been laid out before the first show.
  // contentSize() and resizeContent() use the same figure, so a size set by one is read back by
  // the other.
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(64, 64 + bar);
  setMaximumSize(32000, 32000);
  resize(kContentWidth, kContentHeight + bar);
}

QSize PanEditWin::contentSize() const {
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  return QSize(width(), height() - bar);
}

void PanEditWin::resizeContent(QSize size) {
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  resize(size.width(), size.height() + bar);
}

// Throws while the page panel is not registered yet, and gives null for a page number the panel
// lacks.
QWidget* PanEditWin::page(int n) const { return CmdPP()->widget(n); }

// ---- Building

void PanEditWin::CreateControls() {
  // The steps run in number order, and a control on a page can be made only after the panel with
  // its pages. An exception in one step keeps the later ones from running.
  _CreateControls0();
  _CreateControls1();
  _CreateControls2();
  _CreateControls3();
  _CreateControls4();
  _CreateControls5();
  _CreateControls6();
  _CreateControls7();
}

void PanEditWin::_CreateControls0() { createStep(0); }
void PanEditWin::_CreateControls1() { createStep(1); }
void PanEditWin::_CreateControls2() { createStep(2); }
void PanEditWin::_CreateControls3() { createStep(3); }
void PanEditWin::_CreateControls4() { createStep(4); }
void PanEditWin::_CreateControls5() { createStep(5); }
void PanEditWin::_CreateControls6() { createStep(6); }
void PanEditWin::_CreateControls7() { createStep(7); }

void PanEditWin::createStep(int step) {
  // Goes through the whole table each time, so within a step the controls arise in table order
  // whatever rows of other steps lie between them.
  for (const ControlSpec& spec : controls())
    if (spec.step == step) createControl(spec);
}

void PanEditWin::createControl(const ControlSpec& spec) {
  QWidget* parent = spec.page == kNoPage ? mContent : page(spec.page);
  if (!parent) throw PanEditLookupError("no page " + std::to_string(spec.page));
  const QString name = QString::fromLatin1(spec.name);
  QObject* made = construct(spec, parent);
  // Tells the handler below whether the registry entry is this control's own. When a duplicate key
  // is refused, the entry belongs to the earlier control and must stay.
  bool registered = false;
  try {
    registerControl(name, spec.index, made);
    registered = true;
    if (auto* picker = dynamic_cast<pcimgcan*>(made)) picker->setBackdrop(kw::_x_pcimage());
    // The table values are set before the events are bound, so filling in texts, ranges and
    // selections runs no handler.
    applyRecord(lookup(name, spec.index), spec);
    bindEvents(made, spec);
  } catch (...) {
    // The step ends here: the half-made control goes, and the error passes on.
    if (registered) mRegistry.remove(Key{name, spec.index});
    delete made;
    throw;
  }
  // Reached only when every stage succeeded, so createdControls() never holds a control that was
  // deleted above.
  mCreated.push_back(made);
}

QObject* PanEditWin::construct(const ControlSpec& spec, QWidget* parent) {
  // A name absent from the directory yields a null factory, which is reported as an error instead
  // of being called.
  const Factory make = factories().value(QString::fromLatin1(spec.name), nullptr);
  if (!make) throw PanEditLookupError(std::string("no class for ") + spec.name);
  if (spec.kind != Kind::Timer) return make(spec.index, parent);
  // The timer is no widget: it belongs to the window, not to the content area.
  QObject* timer = make(spec.index, nullptr);
  timer->setParent(this);
  return timer;
}

void PanEditWin::registerControl(const QString& name, qint64 index, QObject* control) {
  const Key key{name, index};
  // QHash::insert would silently replace an existing entry and leave the first control
  // unreachable, so a second registration is refused.
  if (mRegistry.contains(key))
    throw PanEditLookupError("already registered: " + keyText(name, index).toStdString());
  mRegistry.insert(key, control);
}

QObject* PanEditWin::lookup(const QString& name, qint64 index) const {
  QObject* found = mRegistry.value(Key{name, index}, nullptr);
  if (!found) throw PanEditLookupError("no control " + keyText(name, index).toStdString());
  return found;
}

// Words the error for control<T>() after its cast has failed. It reads the registry directly, not
// through lookup(), so that it cannot throw a lookup error of its own.
std::string PanEditWin::wrongClass(const QString& name, qint64 index) const {
  QObject* found = mRegistry.value(Key{name, index}, nullptr);
  return keyText(name, index).toStdString() + " is a " +
         (found ? found->metaObject()->className() : "nothing") + ", not the class asked for";
}

void PanEditWin::applyRecord(QObject* control, const ControlSpec& spec) {
  if (auto* timer = qobject_cast<QTimer*>(control)) {
    // Fires once, 500 ms from here at the earliest and only when an event loop runs, so binding
    // its timeout after the start loses nothing.
    timer->setSingleShot(true);
    timer->setInterval(500);
    timer->start();
    return;
  }
  auto* w = qobject_cast<QWidget*>(control);
  if (!w) return;
  // The table gives tops relative to the content area, but a control on a page is placed relative
  // to that page. One whose top equals kPanelTop therefore lands at 0; left needs no change.
  const int top = spec.page == kNoPage ? spec.top : spec.top - kPanelTop;
  w->setGeometry(spec.left, top, spec.width, spec.height);
  if (spec.flags & NoFocus) w->setFocusPolicy(Qt::NoFocus);
  const QStringList& rows = rowsOf(spec.rows);
  const QString text = QString::fromUtf8(spec.text);

  switch (spec.kind) {
    case Kind::Label: {
      auto* l = static_cast<QLabel*>(w);
      setTextFont(l, spec);
      l->setText(text);
      l->setTextFormat(Qt::PlainText);
      l->setTextInteractionFlags(Qt::NoTextInteraction);
      l->setAutoFillBackground(false);
      l->setWordWrap(false);
      // Comes after the font and the geometry, since both enter the measurement.
      condenseToFit(l, text);
      if (spec.align == Align::Right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (spec.align == Align::Left) l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      break;
    }
    case Kind::Slider: {
      auto* s = static_cast<QSlider*>(w);
      s->setOrientation(Qt::Horizontal);
      // The range goes first because the slider clamps its value to it: under Qt's default range
      // of 0 to 99, a value of 150 would become 99.
      s->setRange(spec.minimum, spec.maximum);
      s->setValue(spec.value);
      s->setSingleStep(1);
      s->setPageStep(20);
      // With tracking off, valueChanged comes when the user lets go of the handle and not at every
      // step of the drag.
      s->setTracking(false);
      s->setTickPosition(QSlider::NoTicks);
      break;
    }
    case Kind::TextField: {
      auto* f = static_cast<QLineEdit*>(w);
      setTextFont(f, spec);
      // Lifts QLineEdit's default limit of 32767 characters before the text is set.
      f->setMaxLength(INT_MAX);
      f->setText(text);
      break;
    }
    case Kind::PopupMenu: {
      auto* p = static_cast<PanPopupMenu*>(w);
      setTextFont(p, spec);
      p->addRows(rows);
      p->setCurrentIndex(spec.selected);
      break;
    }
    case Kind::ComboBox: {
      auto* c = static_cast<PanComboBox*>(w);
      setTextFont(c, spec);
      c->addItems(rows);
      c->setCurrentIndex(spec.selected);
      break;
    }
    case Kind::SegmentedControl: {
      auto* s = static_cast<PanSegmented*>(w);
      setTextFont(s, spec);
      for (const QString& title : rows) s->addSegment(title, spec.segment);
      s->setSelected(spec.selected);
      // Replaces the table's width by the sum of the segment widths, so it must follow the last
      // addSegment(); the height stays.
      s->sizeToFit();
      break;
    }
    case Kind::PushButton: {
      auto* b = static_cast<QPushButton*>(w);
      setTextFont(b, spec);
      b->setText(text);
      b->setAutoDefault(false);
      b->setDefault(false);
      condenseToFit(b, text);
      break;
    }
    case Kind::TxBBB: {
      auto* b = static_cast<TxBBB*>(w);
      setTextFont(b, spec);
      b->setText(text);
      b->setCheckable(false);
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
      condenseToFit(b, text);
      break;
    }
    case Kind::CheckBox: {
      auto* c = static_cast<QCheckBox*>(w);
      setTextFont(c, spec);
      c->setText(text);
      c->setChecked(false);
      condenseToFit(c, text);
      break;
    }
    case Kind::TextArea: {
      auto* a = static_cast<PanTextArea*>(w);
      setTextFont(a, spec);
      // Mode, limit and mask govern typing and pasting only. setPlainText() below does not pass
      // through them, so the table's text is shown as it stands.
      a->setSingleLine(!(spec.flags & MultiLine));
      a->setLimit(spec.limit);
      a->setMask(QString::fromLatin1(spec.mask));
      a->setTabChangesFocus(spec.flags & TabMovesFocus);
      a->setVerticalScrollBarPolicy((spec.flags & VScroll) ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
      a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      if (a->singleLine()) a->document()->setDocumentMargin(2);
      a->setPlainText(text);
      break;
    }
    case Kind::PagePanel: {
      auto* panel = static_cast<QStackedWidget*>(w);
      // The pages are added in number order, so the stack's index n is the n that page() and the
      // table's page field use.
      for (int n = 0; n < kPageCount; ++n) {
        auto* pageWidget = new QWidget(panel);
        pageWidget->setObjectName(QStringLiteral("page%1").arg(n));
        panel->addWidget(pageWidget);
      }
      panel->setCurrentIndex(0);
      break;
    }
    case Kind::RevIdozCan: {
      auto* can = static_cast<RevIdozCan*>(w);
      can->screen().mBackType = 0;
      can->screen().mHide = false;
      can->screen().mNowSpritting = false;
      break;
    }
    // These kinds need no more than the geometry and focus policy set above; a timer has already
    // returned before the switch.
    case Kind::UpDownArrows:
    case Kind::Canvas:
    case Kind::PcPalCan:
    case Kind::PcImgCan:
    case Kind::Timer:
      break;
  }
}

void PanEditWin::bindEvents(QObject* control, const ControlSpec& spec) {
  // Rows match by name alone, so each member of a set gets the same bindings and its handler tells
  // the members apart by the index passed along.
  for (const Wiring& row : wiring())
    if (qstrcmp(row.name, spec.name) == 0) bind(control, spec.index, row.event, row.handler);
}

void PanEditWin::bind(QObject* control, qint64 index, Event event, Handler handler) {
  // Captured by value in the connections, since this local is gone when the signal comes. Events
  // that carry no number pass 0.
  auto call = [this, handler, index](qint64 value = 0) { invoke(handler, index, value); };
  // Keeps the connection so that the destructor can cut it before the controls go.
  auto keep = [this](QMetaObject::Connection c) { mConnections.push_back(c); };
  switch (event) {
    case Event::Open:
      // No signal stands behind Open: the pair waits here until RaiseOpenEvents() runs it.
      mOpenEvents.emplace_back(handler, index);
      return;
    case Event::Change:
      if (auto* panel = qobject_cast<QStackedWidget*>(control))
        return keep(connect(panel, &QStackedWidget::currentChanged, this, [call] { call(); }));
      // Both list kinds derive from QComboBox but report differently: the editable one on each
      // change of its text, typing included, the other when its index changes.
      if (auto* combo = qobject_cast<PanComboBox*>(control))
        return keep(connect(combo, &QComboBox::currentTextChanged, this, [call] { call(); }));
      if (auto* popup = qobject_cast<PanPopupMenu*>(control))
        return keep(connect(popup, &QComboBox::currentIndexChanged, this, [call] { call(); }));
      break;
    case Event::TextChange:
      if (auto* f = qobject_cast<QLineEdit*>(control))
        return keep(connect(f, &QLineEdit::textChanged, this, [call] { call(); }));
      if (auto* a = qobject_cast<PanTextArea*>(control))
        return keep(connect(a, &QPlainTextEdit::textChanged, this, [call] { call(); }));
      break;
    case Event::ValueChanged:
      if (auto* s = qobject_cast<QSlider*>(control))
        return keep(connect(s, &QSlider::valueChanged, this, [call] { call(); }));
      break;
    case Event::Down:
      if (auto* a = qobject_cast<UpDownArrows*>(control))
        return keep(connect(a, &UpDownArrows::Down, this, [call] { call(); }));
      break;
    case Event::Up:
      if (auto* a = qobject_cast<UpDownArrows*>(control))
        return keep(connect(a, &UpDownArrows::Up, this, [call] { call(); }));
      break;
    case Event::Action:
      if (auto* s = qobject_cast<PanSegmented*>(control))
        return keep(connect(s, &PanSegmented::Action, this, [call](int seg) { call(seg); }));
      // A check box is also a QAbstractButton, so it must be tested first. Its toggled signal
      // comes for changes made by code as well, which clicked would miss.
      if (auto* c = qobject_cast<QCheckBox*>(control))
        return keep(connect(c, &QCheckBox::toggled, this, [call] { call(); }));
      if (auto* b = qobject_cast<QAbstractButton*>(control))
        return keep(connect(b, &QAbstractButton::clicked, this, [call] { call(); }));
      if (auto* t = qobject_cast<QTimer*>(control))
        return keep(connect(t, &QTimer::timeout, this, [call] { call(); }));
      break;
    case Event::PalClicked:
      if (auto* p = qobject_cast<pcpalcan*>(control))
        return keep(connect(p, &pcpalcan::palclicked, this, [call](qint64 c) { call(c); }));
      break;
    case Event::ImgClicked:
      if (auto* p = qobject_cast<pcimgcan*>(control))
        return keep(connect(p, &pcimgcan::imgclicked, this, [call](qint64 n) { call(n); }));
      break;
    case Event::MouseDown:
      if (auto* c = qobject_cast<PanCanvas*>(control)) {
        // A callback instead of a signal, because the canvas needs the bool result to decide
        // whether to accept the press. It bypasses invoke(), so it counts its own run.
        c->MouseDown = [this, index](int x, int y) {
          ++mHandlerRuns;
          return sprcan_MouseDown(index, x, y);
        };
        return;
      }
      break;
  }
  // Reached when the control's class does not offer the event. createControl() then removes the
  // control and passes the error on.
  throw PanEditLookupError(std::string("cannot bind ") + eventName(event) + " of " +
                           control->objectName().toStdString());
}

void PanEditWin::invoke(Handler handler, qint64 index, qint64 value) {
  // Counted before the call, so a handler that throws or sets off further handlers is still
  // counted.
  ++mHandlerRuns;
  switch (handler) {
// Each macro turns one group of handlers into cases with that group's arguments: none, the event's
// number, the member index, or both. A press on segment 2 of a single segmented control thus
// arrives as name(2).
#define KW_CALL_SINGLE(name) \
  case Handler::name: name(); break;
#define KW_CALL_SEG(name) \
  case Handler::name: name(value); break;
#define KW_CALL_MEMBER(name) \
  case Handler::name: name(index); break;
#define KW_CALL_ARG(name) \
  case Handler::name: name(index, value); break;
// These handlers need a position and a result, so the canvas callback in bind() calls them and
// nothing is run from here.
#define KW_CALL_XY(name) \
  case Handler::name: break;
    KW_PANEDIT_HANDLERS(KW_CALL_SINGLE, KW_CALL_SEG, KW_CALL_MEMBER, KW_CALL_ARG, KW_CALL_XY)
#undef KW_CALL_SINGLE
#undef KW_CALL_SEG
#undef KW_CALL_MEMBER
#undef KW_CALL_ARG
#undef KW_CALL_XY
  }
}

// ---- Opening

void PanEditWin::RaiseOpenEvents() {
  if (mOpened) return;
  // Set before any handler runs, so a handler that shows the window or calls this again does not
  // start a second round.
  mOpened = true;
  PanCan()->Open();
  // Runs in creation order, after the simulator has opened and before the window's own
  // Event_Open(), which can thus count on both.
  for (const auto& [handler, index] : mOpenEvents) invoke(handler, index, 0);
  Event_Open();
}

void PanEditWin::showEvent(QShowEvent* event) {
  // Show events also come later, for instance after hiding and showing again; the flag keeps the
  // Open events to the first. They run before the base class handles the event.
  if (!mOpened) RaiseOpenEvents();
  QMainWindow::showEvent(event);
}
