// The automatic program sender's window.
#include "transfer/AutoSendWin.h"

#include "editor/EditWin.h"
#include "platform/WinModule.h"
#include "platform/WindowOrder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Holds the shared window without owning it. Closing the window deletes it through
// WA_DeleteOnClose, which sets this pointer to null, so the next instance() builds a new window
// with an empty list and the interval back at 3.
QPointer<AutoSendWin> AutoSendWin::sWindow;

AutoSendWin* AutoSendWin::existing() { return sWindow.data(); }

AutoSendWin* AutoSendWin::instance() {
  if (!sWindow) sWindow = new AutoSendWin;
  return sWindow;
}

AutoSendWin::AutoSendWin(QWidget* parent) : QWidget(parent, Qt::Window) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("AutoSendWin"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Auto program sender"));
  setMinimumSize(64, 64);
  resize(462, 400);

  mPushButton1 = new QPushButton(QStringLiteral("Check"), this);
  mPushButton1->setObjectName(QStringLiteral("PushButton1"));
  mPushButton1->setAutoDefault(false);
  mLabel1 = new QLabel(QStringLiteral("インターバル"), this);
  mLabel1->setObjectName(QStringLiteral("Label1"));
  mLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont small = mLabel1->font();
  small.setPixelSize(11);  // measured where a point is a pixel
  mLabel1->setFont(small);
  mIntervalEF = new QLineEdit(QStringLiteral("3"), this);
  mIntervalEF->setObjectName(QStringLiteral("IntervalEF"));
  mIntervalEF->setFixedWidth(60);
  mPushButton2 = new QPushButton(QStringLiteral("Start"), this);
  mPushButton2->setObjectName(QStringLiteral("PushButton2"));
  mPushButton2->setAutoDefault(false);
  mPushButton2->setEnabled(false);
  mElb = new QTableWidget(0, 2, this);
  mElb->setObjectName(QStringLiteral("elb"));
  mElb->setHorizontalHeaderLabels({QStringLiteral("Window"), QStringLiteral("Bank")});
  mElb->verticalHeader()->hide();
  // The title column takes the width that the fixed 60-pixel bank column leaves.
  mElb->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  mElb->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
  mElb->setColumnWidth(1, 60);
  mElb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mElb->setSelectionMode(QAbstractItemView::SingleSelection);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(8, 6, 8, 6);
  bar->addWidget(mPushButton1);
  bar->addSpacing(12);
  bar->addWidget(mLabel1);
  bar->addWidget(mIntervalEF);
  bar->addStretch(1);
  bar->addWidget(mPushButton2);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(bar);
  column->addWidget(mElb, 1);

  connect(mPushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

// Row r of the table belongs to mEditors[r]. A row outside the list, such as the -1 of no
// selection, gives nullptr just as a closed editor does.
QWidget* AutoSendWin::editorOf(int row) const {
  return row >= 0 && row < mEditors.size() ? mEditors[row].data() : nullptr;
}

// Adds to the list without removing rows, so check marks and bank texts survive another press of
// "Check". Editors are matched by window title with case ignored: with "Abc" listed, an open
// editor titled "ABC" gets no row of its own.
void AutoSendWin::CheckWindow() {
  for (QWidget* window : WinModule::WindowsFrontToBack()) {
    auto* editor = qobject_cast<EditWin*>(window);
    if (!editor) continue;
    const QString title = editor->windowTitle();
    bool listed = false;
    // An entry turns null when its editor is destroyed, so it is tested before its title is read.
    // Such an entry matches nothing, and a program opened again gets a new row.
    for (const QPointer<QWidget>& known : mEditors)
      if (known && known->windowTitle().compare(title, Qt::CaseInsensitive) == 0) {
        listed = true;
        break;
      }
    if (listed) continue;
    const int r = mElb->rowCount();
    mElb->insertRow(r);
    auto* name = new QTableWidgetItem(title);
    // The title can be ticked but not edited, while the bank cell takes typed text.
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    name->setCheckState(Qt::Unchecked);
    auto* bank = new QTableWidgetItem;
    bank->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    mElb->setItem(r, 0, name);
    mElb->setItem(r, 1, bank);
    // Appended in the same pass as insertRow, which keeps the list index equal to the row number
    // that editorOf looks up.
    mEditors << QPointer<QWidget>(editor);
  }
}
