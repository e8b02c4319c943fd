// The preferences window's frame, construction from the layout rows, directory and event routing.
#include "prefswin/PrefWin.h"

#include "platform/WinModule.h"
#include "prefs/Localize.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QMouseEvent>

#include <stdexcept>

using namespace PrefWinLayout;
using namespace PrefWinKinds;

// Builds the dialog from table rows and turns Qt signals and events into handler calls. Each row
// passes through one chain: make creates the widget, registerControl files it under its name, then
// come caption, applyLayout and route. Rows on a page find their parent through the directory, so
// the page panel's own row has to come earlier. Clicks, changes, cell paints and filtered mouse
// events meet in dispatch, which calls the virtual handler; Open routes are only collected and
// wait for RaiseOpenEvents.
PrefWin::PrefWin(QWidget* parent) : QDialog(parent) {
  WinModule::KeepOnScreen(this);
  _Layout();
  CreateControls();
}

PrefWin::~PrefWin() = default;

void PrefWin::_Layout() {
  setObjectName(QStringLiteral("PrefWin"));
  setWindowTitle(Localize::kPreferences());
  // CustomizeWindowHint drops the default title bar buttons, so the bar shows the caption alone.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(kWindowWidth, kWindowHeight);
  setSizeGripEnabled(false);
}

void PrefWin::CreateControls() {
  _CreateControls0();
  _CreateControls1();
  _CreateControls2();
  _CreateControls3();
  _CreateControls4();
  _CreateControls5();
}

void PrefWin::_CreateControls0() { createStep(0); }
void PrefWin::_CreateControls1() { createStep(1); }
void PrefWin::_CreateControls2() { createStep(2); }
void PrefWin::_CreateControls3() { createStep(3); }
void PrefWin::_CreateControls4() { createStep(4); }

// The tab order is set after the last step because both accessors throw until their controls are
// registered.
void PrefWin::_CreateControls5() {
  createStep(5);
  // The model-list button stands beside the model field but is reached after the show-key box.
  setTabOrder(aiShowKeyCB(), aiModelDocBtn());
}

// The order inside the loop matters. The caption is set before applyLayout, which measures it to
// fit the font, and route comes last so that the change signals raised while texts and rows are
// filled in reach no handler.
void PrefWin::createStep(int n) {
  for (const ControlRow& row : step(n)) {
    QWidget* control = make(row);
    registerControl(row.name, row.index, control);
    if (!row.caption.isEmpty()) {
      const QString text = row.caption.text();
      if (auto* l = dynamic_cast<QLabel*>(control)) l->setText(text);
      else if (auto* b = dynamic_cast<QAbstractButton*>(control)) b->setText(text);
      else if (auto* f = dynamic_cast<QLineEdit*>(control)) f->setText(text);
    }
    applyLayout(control, row);
    route(control, row);
  }
}

// Names with a class of their own are built first, through a Constructor that receives the set
// index; the rest depend on the row's kind alone. A page row calls ppp(), which throws if the
// panel is not registered yet.
QWidget* PrefWin::make(const ControlRow& row) {
  QWidget* parent = this;
  if (row.page != kOnWindow) parent = ppp()->page(row.page);
  const qint64 i = row.index;
  switch (row.name) {
    case Name::FncLV: return FncLV::Constructor(i, parent);
    case Name::UserEF: return UserEF::Constructor(i, parent);
    case Name::BasicBtn: return BasicBtn::Constructor(i, parent);
    case Name::BasicEF: return BasicEF::Constructor(i, parent);
    case Name::FontSizePU: return FontSizePU::Constructor(i, parent);
    case Name::FontPM: return FontPM::Constructor(i, parent);
    case Name::SyntaxEF: return SyntaxEF::Constructor(i, parent);
    default: break;
  }
  switch (row.kind) {
    case Kind::Label: return new Label(parent);
    case Kind::TextField: return new TextField(parent);
    case Kind::PushButton: return new PushButton(parent);
    case Kind::PopupMenu: return new PopupMenu(parent);
    case Kind::CheckBox: return new CheckBox(parent);
    case Kind::ComboBox: return new ComboBox(parent);
    case Kind::Listbox: return new Listbox(parent);
    case Kind::Canvas: return new Canvas(parent);
    case Kind::ProgressWheel: return new ProgressWheel(parent);
    case Kind::PagePanel: {
      auto* panel = new PagePanel(parent);
      // All pages are made together with the panel, in index order, so later rows can ask for any
      // of them as a parent.
      for (int page = 0; page < kPageCount; ++page) {
        auto* pageWidget = new QWidget(panel);
        pageWidget->setObjectName(QStringLiteral("ppp.page%1").arg(page));
        panel->addWidget(pageWidget);
      }
      panel->setCurrentIndex(0);
      return panel;
    }
  }
  throw std::logic_error("unknown control kind");
}

// A set grows to fit its index and leaves gaps as nullptr: index 3 in an empty slot makes four
// entries, of which 0 to 2 stay null and count as missing in entry. A second control under the
// same name and index replaces the first in the directory, but both remain in the creation list.
void PrefWin::registerControl(Name name, qint64 index, QWidget* control) {
  auto& slot = mDirectory[std::size_t(name)];
  if (slot.empty()) mFirstRegistered.push_back(name);
  if (info(name).isSet) {
    if (index < 0) throw std::out_of_range("a control-set member needs an index");
    if (slot.size() <= std::size_t(index)) slot.resize(std::size_t(index) + 1, nullptr);
    slot[std::size_t(index)] = control;
  } else {
    slot.assign(1, control);
    control->setObjectName(QString::fromLatin1(info(name).text));
  }
  mCreated.push_back(control);
}

QWidget* PrefWin::entry(Name name, qint64 index) const {
  const auto& slot = mDirectory[std::size_t(name)];
  // A single control ignores the index, so the default of -1 works. For a set, the negative test
  // below stands before any access to the slot.
  const std::size_t at = info(name).isSet ? std::size_t(index) : 0;
  if ((info(name).isSet && index < 0) || at >= slot.size() || slot[at] == nullptr)
    throw std::out_of_range(std::string(info(name).text) + "(" + std::to_string(index) + ") is not a control");
  return slot[at];
}

QStringList PrefWin::namesInRegistrationOrder() const {
  QStringList names;
  for (Name n : mFirstRegistered) names << QString::fromLatin1(info(n).text);
  return names;
}

std::string PrefWin::kindMismatchText(Name name, qint64 index) const {
  return std::string(info(name).text) + " is a " + entry(name, index)->metaObject()->className();
}

// ---- Layout values

namespace {

// Row colours carry no alpha, so the top byte is filled in as opaque: 0x7F0000 becomes 0xFF7F0000.
QColor rgb(qint32 color) { return QColor::fromRgb(QRgb(quint32(color) | 0xFF000000u)); }

// Starts from the application font; a null family or a size of 0 keeps that font's own value.
void applyFont(QWidget* w, const Style& s) {
  QFont f = QApplication::font();
  if (s.family != nullptr) f.setFamily(QString::fromUtf8(s.family));
  if (s.size > 0) f.setPixelSize(s.size);
  f.setBold(s.bold);
  f.setItalic(s.italic);
  f.setUnderline(s.underline);
  w->setFont(f);
}

}  // namespace

// A result of 0 means there is nothing to fit, so wrapped labels, fields and popups are never
// shrunk by fitCaption. A check box uses its size hint because the indicator takes room beside the
// text; a button counts "&&" as the single "&" it draws.
int PrefWin::captionWidth(const QWidget* control) {
  if (const auto* label = dynamic_cast<const QLabel*>(control)) {
    if (label->wordWrap() || label->text().isEmpty()) return 0;
    return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin();
  }
  if (const auto* box = dynamic_cast<const QCheckBox*>(control)) return box->text().isEmpty() ? 0 : box->sizeHint().width();
  if (const auto* button = dynamic_cast<const QPushButton*>(control)) {
    if (button->text().isEmpty()) return 0;
    // The text with the frame's padding; a button's own size hint asks for more than it needs.
    return button->fontMetrics().horizontalAdvance(QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&"))) + 8;
  }
  return 0;
}

namespace {

// Wrapped text starts at the top of its box, one-line text is centred vertically; Default is the
// same as Left.
Qt::Alignment alignment(Align a, bool multiLine) {
  const Qt::Alignment vertical = multiLine ? Qt::AlignTop : Qt::AlignVCenter;
  switch (a) {
    case Align::Right: return Qt::AlignRight | vertical;
    case Align::Center: return Qt::AlignHCenter | vertical;
    case Align::Left:
    case Align::Default: break;
  }
  return Qt::AlignLeft | vertical;
}

// A control that nobody sees takes no keyboard focus either: Tab must never land on it.
bool outOfSight(const ControlRow& row) {
  // Row positions are window coordinates for page controls too, so one test serves both. Only the
  // top-left corner is judged.
  return row.has(Hidden) || row.left < 0 || row.top < 0 || row.left >= kWindowWidth || row.top >= kWindowHeight;
}

// Shrinks the text of a one-line caption until it fits its control: the layout was made for a
// narrower system font than some platforms have, and a caption must always be read whole.
void fitCaption(QWidget* control, const ControlRow& row) {
  constexpr int kSmallest = 8;
  // Each round measures again with the font just set. A 12-pixel caption that is too wide is tried
  // at 11, 10, 9 and 8, and stays at 8 whatever its width.
  for (;;) {
    const int needed = PrefWin::captionWidth(control);
    QFont f = control->font();
    // pixelSize() is -1 for a font sized in points; QFontInfo then gives the pixel size really
    // used.
    const int size = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    if (needed <= row.width || size <= kSmallest) return;
    f.setPixelSize(size - 1);
    control->setFont(f);
  }
}

// The row's texts serve as column headings here, and there must be at least one, since first() is
// called on them.
void setUpList(Listbox* list, const ControlRow& row) {
  const QStringList headings = row.rowTexts();
  list->setColumnCount(int(headings.size()));
  list->setHorizontalHeaderLabels(headings);
  QHeaderView* header = list->horizontalHeader();
  // A selected row would turn every heading bold, and a bold heading no longer fits its column.
  header->setHighlightSections(false);
  const bool single = headings.size() == 1;
  header->setSectionResizeMode(single ? QHeaderView::Stretch : QHeaderView::Interactive);
  // The profile list shows names that the name field edits.
  if (single) list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (!single) {
    // Columns share the width; the link list's number column is 30 wide.
    const int inner = row.width - 2 * list->frameWidth();
    const bool numbered = headings.first() == QStringLiteral("#");
    const int fixed = numbered ? 30 : 0;
    // For example, a list 400 wide with a frame of 1 has 398 inside. With four headings, the first
    // being "#", column 0 gets 30, columns 1 and 2 get 368 / 3 = 122 each, and the last takes the
    // rest.
    const int shared = int(headings.size()) - (numbered ? 1 : 0);
    if (numbered) list->setColumnWidth(0, fixed);
    // The last column takes what the others and the vertical scroll bar leave: there is no
    // horizontal scroll bar. Given a width of its own it would keep that much when the scroll bar
    // comes and run under it.
    for (int c = numbered ? 1 : 0; c + 1 < headings.size(); ++c) list->setColumnWidth(c, (inner - fixed) / shared);
    header->setStretchLastSection(true);
    // The minimum is lowered first so that a larger style minimum does not stand in the way of
    // 16-pixel rows.
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setDefaultSectionSize(16);
  }
  if (row.name == Name::dlb) list->setMaskedColumn(3);
}

}  // namespace

void PrefWin::applyLayout(QWidget* control, const ControlRow& row) {
  // Rows give window coordinates, while a page's origin lies at the panel's top. With a panel top
  // of 40, a row at 100 lands at 60 on its page. The left value is not shifted.
  const int top = row.page == kOnWindow ? row.top : row.top - kPanelTop;
  control->setGeometry(row.left, top, row.width, row.height);
  applyFont(control, row.style);
  // A negative colour keeps the palette. Three roles are set because labels, fields and buttons
  // draw their text with different ones.
  if (row.style.color >= 0) {
    QPalette p = control->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      p.setColor(role, rgb(row.style.color));
    control->setPalette(p);
  }
  if (auto* label = dynamic_cast<QLabel*>(control)) {
    label->setAlignment(alignment(row.style.align, row.has(MultiLine)));
    label->setWordWrap(row.has(MultiLine));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
  }
  if (auto* field = dynamic_cast<QLineEdit*>(control)) {
    if (row.style.align == Align::Center) field->setAlignment(Qt::AlignCenter);
    field->setReadOnly(row.has(ReadOnly));
    field->setFrame(!row.has(Frameless));
    if (row.has(Masked)) field->setEchoMode(QLineEdit::Password);
    if (row.hint != nullptr) field->setPlaceholderText(QString::fromUtf8(row.hint));
    if (row.has(Frameless)) {
      QPalette p = field->palette();
      p.setColor(QPalette::Base, Qt::white);
      field->setPalette(p);
    }
  }
  if (auto* popup = dynamic_cast<QComboBox*>(control)) {
    popup->addItems(row.rowTexts());
    // An empty popup keeps no selection: its rows and the one that counts come when it opens.
    if (popup->count() > 0 && row.selection >= 0) popup->setCurrentIndex(row.selection);
  }
  if (auto* box = dynamic_cast<QCheckBox*>(control)) box->setChecked(row.has(Ticked));
  if (auto* list = dynamic_cast<Listbox*>(control)) setUpList(list, row);
  // Must follow the font and word-wrap settings above, as both decide the measured width.
  fitCaption(control, row);
  if (row.has(CancelMark)) control->setProperty("cancelButton", true);
  if (row.tooltip != nullptr) control->setToolTip(QString::fromUtf8(row.tooltip));
  if (row.has(Disabled)) control->setEnabled(false);
  if (row.has(Hidden)) control->hide();
  if (outOfSight(row)) control->setFocusPolicy(Qt::NoFocus);
}

// ---- Routing

void PrefWin::route(QWidget* control, const ControlRow& row) {
  // The whole table is scanned, so one control may have several events, and a wiring for a set
  // name applies to each member. An event that does not suit the widget's class connects nothing.
  for (const Wiring& w : kWiring) {
    if (w.control != row.name) continue;
    const Handler h = w.handler;
    switch (w.event) {
      case Event::Open: mOpenRoutes.emplace_back(control, h); break;
      case Event::Action:
        if (auto* b = dynamic_cast<QAbstractButton*>(control))
          connect(b, &QAbstractButton::clicked, this, [this, b, h] { dispatch(h, b, {}); });
        break;
      case Event::Change:
        if (auto* p = dynamic_cast<QComboBox*>(control))
          connect(p, &QComboBox::currentIndexChanged, this, [this, p, h] { dispatch(h, p, {}); });
        else if (auto* l = dynamic_cast<Listbox*>(control))
          connect(l, &QTableWidget::itemSelectionChanged, this, [this, l, h] { dispatch(h, l, {}); });
        break;
      case Event::TextChange:
        if (auto* f = dynamic_cast<QLineEdit*>(control))
          connect(f, &QLineEdit::textChanged, this, [this, f, h] { dispatch(h, f, {}); });
        break;
      case Event::CellBackgroundPaint:
        if (auto* l = dynamic_cast<Listbox*>(control))
          l->setPaintHook([this, l, h](QPainter& g, int r, int c) { return dispatch(h, l, {0, 0, &g, r, c}); });
        break;
      case Event::MouseDown:
      case Event::MouseEnter:
      case Event::MouseExit:
      case Event::MouseMove: {
        auto [it, added] = mMouseRoutes.try_emplace(control, std::array<int, 4>{-1, -1, -1, -1});
        // The filter is installed once per control, however many mouse events it has. The slot
        // numbers below must match those that eventFilter passes to fire.
        if (added) control->installEventFilter(this);
        const int slot = w.event == Event::MouseDown ? 0 : w.event == Event::MouseEnter ? 1 : w.event == Event::MouseExit ? 2 : 3;
        it->second[std::size_t(slot)] = int(h);
        // Without tracking, Qt sends moves only while a button is held down.
        if (w.event == Event::MouseMove) control->setMouseTracking(true);
        break;
      }
    }
  }
}

bool PrefWin::eventFilter(QObject* watched, QEvent* event) {
  const auto it = mMouseRoutes.find(watched);
  if (it == mMouseRoutes.end()) return QDialog::eventFilter(watched, event);
  // The cast holds because route puts only widgets into the map.
  auto* control = static_cast<QWidget*>(watched);
  const auto fire = [&](int slot, QPoint at) {
    const int h = it->second[std::size_t(slot)];
    if (h >= 0) dispatch(Handler(h), control, {at.x(), at.y()});
  };
  switch (event->type()) {
    // The handler's answer is dropped and the event goes on to the control, so a press still has
    // its normal effect. The second press of a double click arrives as another event type and does
    // not fire.
    case QEvent::MouseButtonPress: fire(0, static_cast<QMouseEvent*>(event)->position().toPoint()); break;
    case QEvent::Enter: fire(1, {}); break;
    case QEvent::Leave: fire(2, {}); break;
    case QEvent::MouseMove: fire(3, static_cast<QMouseEvent*>(event)->position().toPoint()); break;
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

// The wiring table expands to one case per control and event; PushButton2 with Action calls
// PushButton2_Action(c) and returns false. Only MouseDown and CellBackgroundPaint pass on their
// handler's answer. A new event kind needs a call macro here, a signature macro in the class and a
// case in route.
bool PrefWin::dispatch(Handler handler, QWidget* c, const EventArgs& a) {
#define KW_PREFWIN_CALL_MouseDown(h) return h(c, a.x, a.y);
#define KW_PREFWIN_CALL_MouseMove(h) h(c, a.x, a.y); return false;
#define KW_PREFWIN_CALL_CellBackgroundPaint(h) return h(c, *a.painter, a.row, a.column);
#define KW_PREFWIN_CALL_MouseEnter(h) h(c); return false;
#define KW_PREFWIN_CALL_MouseExit(h) h(c); return false;
#define KW_PREFWIN_CALL_Action(h) h(c); return false;
#define KW_PREFWIN_CALL_Open(h) h(c); return false;
#define KW_PREFWIN_CALL_Change(h) h(c); return false;
#define KW_PREFWIN_CALL_TextChange(h) h(c); return false;
#define KW_PREFWIN_CASE(control, event) \
  case Handler::control##_##event: { KW_PREFWIN_CALL_##event(control##_##event) }
  switch (handler) { KW_PREFWIN_WIRING(KW_PREFWIN_CASE) }
#undef KW_PREFWIN_CASE
  return false;
}

// Runs apart from the constructor, when all controls can be looked up and virtual calls reach a
// derived class. The routes are kept, so a second call raises them again.
void PrefWin::RaiseOpenEvents() {
  for (const auto& [control, handler] : mOpenRoutes) dispatch(handler, control, {});
}

// QDialog::reject is not called, so closing is left to the Cancel handler. That handler must not
// call reject() itself, or it would come back here without end.
void PrefWin::reject() { PushButton2_Action(PushButton2()); }
