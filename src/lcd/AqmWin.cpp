// The LCD initialiser window.
#include "lcd/AqmWin.h"

#include "lcd/AqmData.h"
#include "platform/MenuPort.h"
#include "platform/WinModule.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

QString memberName(const char* set, int index) {
  return index < 0 ? QString::fromLatin1(set) : QStringLiteral("%1(%2)").arg(QLatin1String(set)).arg(index);
}

// A byte POKE cannot store shows in red, so the user sees it before copying the line.
void markRange(QLineEdit* e, bool fits) {
  QPalette p = e->palette();
  p.setColor(QPalette::Text, fits ? QColor(Qt::black) : QColor(Qt::red));
  p.setColor(QPalette::Base, Qt::white);
  e->setPalette(p);
}

// The open list is wide enough for every row (the closed pop-up is made so by fitPlaces).
void wideList(QComboBox* c) {
  c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 24);
  for (int i = 0; i < c->count(); ++i) c->setItemData(i, c->itemText(i), Qt::ToolTipRole);
}

// The width a closed pop-up needs to show its widest row whole: the row's text, and the frame
// and arrow its style draws around the field the text goes in (drawn one point in from each side).
int neededWidth(QComboBox* c) {
  QStyleOptionComboBox option;
  option.initFrom(c);
  option.editable = false;
  option.frame = true;
  option.subControls = QStyle::SC_All;
  const int field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c).width();
  int text = 0;
  for (int i = 0; i < c->count(); ++i) text = std::max(text, c->fontMetrics().horizontalAdvance(c->itemText(i)));
  return c->width() - field + 2 + text;
}

}  // namespace

AqmWin* AqmWin::instance() {
  if (!sInstance) {
    sInstance = new AqmWin;
    sInstance->setAttribute(Qt::WA_DeleteOnClose);
  }
  return sInstance;
}

AqmWin::AqmWin(QWidget* parent) : QMainWindow(parent) {
  WinModule::KeepOnScreen(this);
  setWindowTitle(QStringLiteral("AQM0802A Utilities"));
  setMenuBar(kw::menu::makeMenuBar(this));
  mContent = new QWidget;
  mContent->setObjectName(QStringLiteral("content"));
  buildControls();
  const QSize content = fitPlaces();
  mContent->resize(content);
  // The page keeps its places at every window size; a window smaller than the page (a small or
  // scaled screen) scrolls it.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("contentScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(mContent);
  setCentralWidget(scroll);
  hookEvents();
  const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  resize(content.width(), content.height() + bar);
  Event_Open();
}

template <typename W>
W* AqmWin::add(W* w, const QString& name, QRect place) {
  w->setObjectName(name);
  w->setGeometry(place);
  QFont f = w->font();
  f.setPixelSize(11);
  w->setFont(f);
  mByName.insert(name, w);
  mControls << w;
  return w;
}

void AqmWin::buildControls() {
  auto makeField = [this](const QString& name, QRect place) {
    auto* e = add(new QLineEdit(mContent), name, place);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    markRange(e, true);
    return e;
  };
  auto makePopup = [this](const AqmData::OptionPopup& p) {
    auto* c = add(new QComboBox(mContent), memberName(p.set, p.index), QRect(p.left, p.top, p.width, 20));
    c->addItems(p.rows);
    c->setCurrentIndex(p.initial);
    wideList(c);
  };

  for (const AqmData::InstructionRow& row : AqmData::instructionRows()) {
    auto* label = add(new QLabel(row.caption, mContent), memberName("FncLV", row.fnc),
                      QRect(row.captionLeft, row.captionTop, row.captionWidth, 20));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // A caption longer than its layout width at this font grows to the right, where its line
    // holds nothing else, instead of being cut.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    const int widths[3] = {80, 40, 40};
    for (int i = 0; i < 3; ++i)
      makeField(memberName(row.fields, i), QRect(row.fieldLefts[std::size_t(i)], row.captionTop + 22, widths[i], 22));
    if (row.options)
      for (const AqmData::OptionPopup& p : AqmData::popupsOf(row.options)) makePopup(p);
  }
  for (const char* single : {"d112epm", "d64epm"}) makePopup(AqmData::popupsOf(single).first());
  auto* cgram = makeField(QStringLiteral("CgramEF"), QRect(AqmData::kCgramLeft, AqmData::kCgramTop, AqmData::kCgramWidth, 22));
  cgram->setText(QStringLiteral("0"));
  for (int i = 0; i < 8; ++i) {
    auto* preset = add(new QComboBox(mContent), memberName("PrisetPM", i), QRect(15 + 75 * i, 9, 75, 20));
    preset->addItems(AqmData::presetRows());
    preset->setCurrentIndex(AqmData::kPresetInitial[std::size_t(i)]);
    wideList(preset);
  }
  auto* line = add(new QLineEdit(mContent), QStringLiteral("AqmEF"), QRect(96, 40, 430, 22));
  markRange(line, true);
  auto* type = add(new QComboBox(mContent), QStringLiteral("TypePM"), QRect(15, 40, 75, 20));
  type->addItems(AqmData::kNotations);
  type->setCurrentIndex(2);
  mPushButton1 = add(new QPushButton(QStringLiteral("Update"), mContent), QStringLiteral("PushButton1"), QRect(540, 39, 80, 20));
  // Return and Escape never press it.
  mPushButton1->setAutoDefault(false);
  mPushButton1->setDefault(false);

  // The initial texts show the byte the initial options make (for the CGRAM row, from "0").
  for (const AqmData::InstructionRow& row : AqmData::instructionRows()) {
    if (row.options || row.laterOptions)
      optionChange(row.options ? row.options : row.laterOptions);
    else if (qstrcmp(row.fields, "d64ef") == 0)
      CgramEF_TextChange();
    else
      SetBinHexDec(row.code, field(row.fields, 0), field(row.fields, 1), field(row.fields, 2));
  }

  // Focus follows the creation order; labels take none.
  QWidget* previous = nullptr;
  for (QWidget* w : std::as_const(mControls)) {
    if (w->focusPolicy() == Qt::NoFocus) continue;
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
}

QSize AqmWin::fitPlaces() {
  // The tables' widths were made for another font: every closed pop-up takes what its widest
  // row needs, so whichever row is selected shows whole. The preset slots then no longer fit
  // side by side in one line: the strip runs on in further lines, and everything below it moves
  // down by as much.
  constexpr int kMargin = 15, kTableWidth = 640, kTableHeight = 550;
  QList<QWidget*> presets;
  QList<int> widths;
  for (int i = 0; i < 8; ++i) {
    presets << PrisetPM(i);
    widths << std::max(PrisetPM(i)->width(), neededWidth(PrisetPM(i)));
  }
  const QRect first = PrisetPM(0)->geometry();
  const QList<QRect> strip = AqmData::presetStrip(widths, first.topLeft(), kTableWidth - kMargin, first.height(),
                                                  first.height() + 2);
  for (int i = 0; i < 8; ++i) PrisetPM(i)->setGeometry(strip[i]);
  const int down = strip.last().bottom() - first.bottom();

  QList<QWidget*> rest;
  QList<QRect> places;
  QList<int> needed;
  for (QWidget* w : std::as_const(mControls)) {
    if (presets.contains(w)) continue;
    const QRect place = w->geometry().translated(0, down);
    if (qobject_cast<QLabel*>(w)) {
      w->setGeometry(place);  // a caption's line holds nothing else; it has grown already
      continue;
    }
    rest << w;
    places << place;
    auto* pop = qobject_cast<QComboBox*>(w);
    needed << (pop ? neededWidth(pop) : place.width());
  }
  const QList<QRect> fit = AqmData::fitted(places, needed, 6);
  int right = kTableWidth - kMargin;
  for (qsizetype i = 0; i < rest.size(); ++i) {
    rest[i]->setGeometry(fit[i]);
    right = std::max(right, fit[i].right() + 1);
  }
  return QSize(right + kMargin, kTableHeight + down);
}

void AqmWin::hookEvents() {
  for (const AqmData::OptionPopup& p : AqmData::optionPopups()) {
    const char* set = p.set;
    connect(popup(set, p.index), &QComboBox::currentIndexChanged, this, [this, set] { optionChange(set); });
  }
  connect(CgramEF(), &QLineEdit::textChanged, this, &AqmWin::CgramEF_TextChange);
  for (int i = 0; i < 8; ++i)
    connect(PrisetPM(i), &QComboBox::currentIndexChanged, this, [this, i] { PrisetPM_Change(i); });
  connect(TypePM(), &QComboBox::currentIndexChanged, this, &AqmWin::TypePM_Change);
  connect(mPushButton1, &QPushButton::clicked, this, &AqmWin::PushButton1_Action);
}

QLabel* AqmWin::FncLV(int index) const { return qobject_cast<QLabel*>(mByName.value(memberName("FncLV", index))); }

QLineEdit* AqmWin::field(const char* set, int index) const {
  return qobject_cast<QLineEdit*>(mByName.value(memberName(set, index)));
}

QComboBox* AqmWin::popup(const char* set, int index) const {
  return qobject_cast<QComboBox*>(mByName.value(memberName(set, index)));
}

// ---- Byte model ----

void AqmWin::SetBinHexDec(qint64 value, QLineEdit* bin, QLineEdit* hex, QLineEdit* dec) {
  bin->setText(AqmData::binaryField(value));
  hex->setText(AqmData::hexField(value));
  dec->setText(AqmData::decimalField(value));
  for (QLineEdit* e : {bin, hex, dec}) markRange(e, AqmData::fitsByte(value));
}

QString AqmWin::GetBinDecHex(qint64 value) const { return AqmData::notationText(value, TypePM()->currentIndex()); }

void AqmWin::SetPrisetData(int slot) {
  const auto decimal = [this](const char* fields) { return field(fields, 2)->text(); };
  const std::optional<qint64> v =
      AqmData::presetByte(PrisetPM(slot)->currentIndex(), decimal, d32pm(3)->currentIndex() == 1);
  mPriset[std::size_t(slot)] = v.value_or(-1);
}

void AqmWin::MakeAqmInit() {
  AqmEF()->setText(AqmData::initLine(mPriset, TypePM()->currentIndex()));
  bool fits = true;
  for (qint64 v : mPriset)
    if (v >= 0 && !AqmData::fitsByte(v)) fits = false;
  markRange(AqmEF(), fits);
}

// ---- Handlers ----

void AqmWin::optionChange(const char* set) {
  for (const AqmData::InstructionRow& row : AqmData::instructionRows()) {
    const char* own = row.options ? row.options : row.laterOptions;
    if (!own || qstrcmp(own, set) != 0) continue;
    QList<int> selected, weights;
    for (const AqmData::OptionPopup& p : AqmData::popupsOf(set)) {
      selected << popup(set, p.index)->currentIndex();
      weights << p.weight;
    }
    SetBinHexDec(AqmData::composeByte(row.code, selected, weights), field(row.fields, 0), field(row.fields, 1),
                 field(row.fields, 2));
  }
}

void AqmWin::CgramEF_TextChange() {
  SetBinHexDec(64 + AqmData::fieldNumber(CgramEF()->text()), d64ef(0), d64ef(1), d64ef(2));
}

void AqmWin::PrisetPM_Change(int slot) {
  SetPrisetData(slot);
  MakeAqmInit();
}

void AqmWin::TypePM_Change() { MakeAqmInit(); }

void AqmWin::PushButton1_Action() {
  for (int i = 0; i < 8; ++i) SetPrisetData(i);
  MakeAqmInit();
}

void AqmWin::Event_Open() { PushButton1_Action(); }
