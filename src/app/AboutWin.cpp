// About box and splash: fixed layout, a one-shot close timer and a click that closes it.
#include "app/AboutWin.h"

#include "app/App.h"
#include "platform/AppLinks.h"
#include "platform/Pictures.h"
#include "platform/PlatformServices.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

namespace {

QLabel* canvas(QWidget* parent, const char* name, const QRect& place, const QImage& picture) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setAttribute(Qt::WA_TranslucentBackground);
  if (!picture.isNull())
    label->setPixmap(QPixmap::fromImage(picture.scaled(place.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  return label;
}

QLabel* text(QWidget* parent, const char* name, const QRect& place, const QString& caption, int points,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  QFont font = label->font();
  font.setPointSize(points);
  label->setFont(font);
  label->setAlignment(align);
  return label;
}

}  // namespace

AboutWin::AboutWin(QWidget* parent) : QDialog(parent) {
  WinModule::KeepOnScreen(this);
  setObjectName(QStringLiteral("AboutWin"));
  setWindowTitle(Localize::kAboutKiltwick());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(438, 270);

  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  Canvas1 = canvas(this, "Canvas1", QRect(6, 7, 128, 128), kw::_x_AppIcon128());
  Label2 = text(this, "Label2", QRect(161, 93, 163, 20), QStringLiteral("Pellion Utilities"), 12);
  Label3 = text(this, "Label3", QRect(161, 116, 257, 20), QStringLiteral("support@kiltwick.example.org"), 12, right);
  // As wide as the line above it, right edges aligned: the whole address shows. Three pixels
  // lower than laid out at first, so the letters of the two lines do not touch.
  Label4 = text(this, "Label4", QRect(161, 134, 257, 20), AppLinks::kHomePage, 12, right);
  Label4->setFocusPolicy(Qt::StrongFocus);
  Label4->installEventFilter(this);
  Label5 = text(this, "Label5", QRect(264, 72, 163, 20), QString(), 16, right);
  QFont bold = Label5->font();
  bold.setBold(true);
  Label5->setFont(bold);
  Label5_Open();
  Canvas2 = canvas(this, "Canvas2", QRect(133, 7, 300, 66), kw::_x_logo());
  CloseTimer = new QTimer(this);
  CloseTimer->setObjectName(QStringLiteral("CloseTimer"));
  CloseTimer->setInterval(1000);
  connect(CloseTimer, &QTimer::timeout, this, [this] { CloseTimer_Action(); });
  Canvas3 = canvas(this, "Canvas3", QRect(17, 161, 75, 26), kw::_x_by2());
  Canvas4 = canvas(this, "Canvas4", QRect(17, 224, 75, 26), kw::_x_bync2());
  Label1 = text(this, "Label1", QRect(100, 161, 330, 40),
                QStringLiteral("The program: free to use and share, with credit."), 11);
  Label1->setWordWrap(true);
  Label6 = text(this, "Label6", QRect(100, 224, 330, 40),
                QStringLiteral("Board fonts and pictures: free to share with credit, not for sale."), 11);
  Label6->setWordWrap(true);
}

void AboutWin::WelCome() {
  CloseTimer->setSingleShot(true);
  CloseTimer->start();
  exec();
}

void AboutWin::Label5_Open() {
  Label5->setText(QStringLiteral("ver ") + App::kShortVersion);
}

bool AboutWin::Label4_KeyDown() {
  kw::platform().openUrl(QUrl(Label4->text()));
  return true;
}

void AboutWin::CloseTimer_Action() {
  done(QDialog::Accepted);
}

void AboutWin::mousePressEvent(QMouseEvent* event) {
  event->accept();
  done(QDialog::Accepted);
}

bool AboutWin::eventFilter(QObject* watched, QEvent* event) {
  // Only the keys that press a link open it; every other key (Escape closing the box, Tab, a
  // modifier of a window switch) goes its usual way.
  if (watched == Label4 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) return Label4_KeyDown();
    return QDialog::eventFilter(watched, event);
  }
  if (watched == Label4 && event->type() == QEvent::MouseButtonPress) {
    done(QDialog::Accepted);  // the whole box closes on a click, the link label included
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
