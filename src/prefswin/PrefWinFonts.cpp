// The Font/Char. and Web pages of the preferences window: display-font and size popups, the
// background popup, the colour samples with their picker and Reset, and the two site lists.
#include "prefswin/PrefWin.h"

#include "platform/PlatformServices.h"
#include "prefs/Localize.h"
#include "prefs/RegModuleColors.h"
#include "prefswin/PrefWinRules.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPainter>

namespace {

// Fills the font, size, background and site controls when they open, and keeps twelve colour
// samples in step with the user's choices. mSyntaxColor holds the colours being edited and
// mBackColor the background behind them; a pick, a change of background or a reset updates one of
// the two first and then recolours the samples from both. ConvBWColor adapts a colour for display,
// and its result is not written back, so switching the background loses nothing. The site lists
// copy twenty rows from the preferences and share one striping painter.
QStringList installedFamilies() {
  if (PreferClass::gInstalledFamilies) return PreferClass::gInstalledFamilies();
  return QFontDatabase::families();
}

// No alpha byte is needed, since QColor::fromRgb ignores it and gives an opaque colour.
constexpr QRgb kEvenRow = 0xF1F5FE;
constexpr QRgb kOddRow = 0xFFFFFF;

void setSampleColours(QLineEdit* sample, PreferClass::Color text, PreferClass::Color back) {
  QPalette p = sample->palette();
  p.setColor(QPalette::Text, QColor::fromRgb(text));
  p.setColor(QPalette::Base, QColor::fromRgb(back));
  sample->setPalette(p);
  sample->update();
}

}  // namespace

void PrefWin::FontSizePU_Open(QWidget* control) {
  auto* popup = dynamic_cast<QComboBox*>(control);
  popup->addItems(PrefWinRules::fontSizeRows());
  popup->setCurrentIndex(-1);  // filling an empty popup selects its first row; none is chosen yet
  const qint64 i = PrefWinKinds::memberIndex(control);
  if (i < 0 || i > 2) return;
  const int row = PrefWinRules::firstRowEqual(PrefWinRules::fontSizeRows(), prefs().mFontSize[std::size_t(i)]);
  // A stored size that is not among the rows gives a negative row and leaves the popup without a
  // selection.
  if (row >= 0) popup->setCurrentIndex(row);
}

void PrefWin::FontPM_Open(QWidget* control) {
  auto* popup = dynamic_cast<QComboBox*>(control);
  const PrefWinRules::FontRows rows = PrefWinRules::fontRows(installedFamilies());
  // The first row is dropped and a separator takes its place, so the numbers in matched still fit:
  // row 3 becomes 2 after mid(1) and 3 again after the separator goes in at 0.
  popup->addItems(rows.rows.mid(1));
  popup->insertSeparator(0);
  const qint64 k = PrefWinKinds::memberIndex(control);
  popup->setCurrentIndex(k >= 0 && k < 3 ? rows.matched[std::size_t(k)] : 0);
}

void PrefWin::BackColorPM_Open(QWidget*) {
  QComboBox* popup = BackColorPM();
  // clear() moves the current row to -1, which BackColorPM_Change would take as black. With
  // signals off the samples are not recoloured here either.
  popup->blockSignals(true);
  popup->clear();
  popup->addItems({Localize::kWhite(), Localize::kBlack()});
  popup->setCurrentIndex(0);
  popup->blockSignals(false);
}

void PrefWin::BackColorPM_Change(QWidget*) {
  // Depends on white being row 0, as BackColorPM_Open adds it. mBackColor must be set before
  // SetAllSyntaxColor reads it.
  mBackColor = BackColorPM()->currentIndex() == 0 ? 0xFFFFFF : 0x000000;
  SetAllSyntaxColor();
}

void PrefWin::SetAllSyntaxColor() {
  const int mode = BackColorPM()->currentIndex();
  for (qint64 i = 0; i < 12; ++i)
    setSampleColours(SyntaxEF(i), PreferClass::ConvBWColor(mSyntaxColor[std::size_t(i)], mode), mBackColor);
}

bool PrefWin::SyntaxEF_MouseDown(QWidget* sample, int, int) {
  const qint64 i = PrefWinKinds::memberIndex(sample);
  if (i < 0 || i > 11) return false;
  const std::optional<QColor> picked =
      kw::platform().pickColor(QColor::fromRgb(mSyntaxColor[std::size_t(i)]), QStringLiteral("Select Color..."));
  // A cancelled dialog leaves the colour and its sample as they were.
  if (!picked) return false;
  // Drops the alpha byte that rgb() sets: 0xFF336699 becomes 0x336699.
  mSyntaxColor[std::size_t(i)] = picked->rgb() & 0xFFFFFFu;
  setSampleColours(SyntaxEF(i), PreferClass::ConvBWColor(mSyntaxColor[std::size_t(i)], BackColorPM()->currentIndex()),
                   mBackColor);
  return false;
}

void PrefWin::SyntaxEF_MouseEnter(QWidget* sample) { sample->setCursor(Qt::PointingHandCursor); }
void PrefWin::SyntaxEF_MouseExit(QWidget* sample) { sample->setCursor(Qt::ArrowCursor); }

void PrefWin::PushButton7_Action(QWidget*) {
  // Replaces the window's twelve colours, dropping the picks made so far; the background choice
  // and the preferences stay untouched.
  for (int i = 0; i < 12; ++i) mSyntaxColor[std::size_t(i)] = RegModule::GetForeSyntaxColor(i);
  SetAllSyntaxColor();
}

void PrefWin::UseSyntaxColorCB_Open(QWidget* control) { control->setEnabled(true); }

void PrefWin::olb_Open(QWidget*) {
  PrefWinKinds::Listbox* list = olb();
  const PreferClass& p = prefs();
  list->horizontalHeaderItem(1)->setText(Localize::kSiteName());
  // The rows must exist first, because setItem cannot place a cell outside the table.
  list->setRowCount(20);
  for (int i = 0; i < 20; ++i) {
    auto* number = new QTableWidgetItem(QString::number(i + 1));
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    list->setItem(i, 0, number);
    list->setCellText(i, 1, p.mLinkSite[std::size_t(i)]);
    list->setCellText(i, 2, p.mLinkURL[std::size_t(i)]);
  }
}

void PrefWin::dlb_Open(QWidget*) {
  PrefWinKinds::Listbox* list = dlb();
  const PreferClass& p = prefs();
  list->setRowCount(20);
  for (int i = 0; i < 20; ++i) {
    const auto at = std::size_t(i);
    list->setCellText(i, 0, p.mDwnURL[at]);
    list->setCellText(i, 1, p.mFtpURL[at]);
    list->setCellText(i, 2, p.mFtpUsr[at]);
    list->setCellText(i, 3, p.mFtpPwd[at]);
  }
}

namespace {
bool paintRow(QPainter& g, int row) {
  // CellDelegate::paint has clipped the painter to the cell, so the clip bounds are exactly the
  // area to fill. Row 0 counts as even.
  g.fillRect(g.clipBoundingRect(), QColor::fromRgb(row % 2 == 0 ? kEvenRow : kOddRow));
  return false;  // the list draws the text
}
}  // namespace

bool PrefWin::olb_CellBackgroundPaint(QWidget*, QPainter& g, int row, int) { return paintRow(g, row); }
bool PrefWin::dlb_CellBackgroundPaint(QWidget*, QPainter& g, int row, int) { return paintRow(g, row); }
