// The converter window on a private virtual display, for a person to look at in the build's
// screenshots/ folder: the tool buttons and the two Convert buttons with their pictures, and the
// questions it asks before a sample replaces the user's text and before an edited source closes.
#include "handasm/B2PWin.h"
#include "handasm/Samples.h"
#include "controls/AutoQuoteOffTA.h"
#include "support/FakePlatformServices.h"
#include "support/ScreenshotRun.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(B2PWinScreens, ConverterWindowOnAVirtualDisplay) {
  const QString skip = kwtest::runScreenshotChild(QStringLiteral("B2PWinScreensChild.*"));
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

TEST(B2PWinScreensChild, TakeThePicture) {
  kwtest::FakePlatformServices platform;
  auto* w = new B2PWin;
  w->show();
  kwtest::lookAt(w, QStringLiteral("converter.png"));
  delete w;
  kwtest::spin(50);
}

namespace {

// Pictures the first message box that opens, then answers it with its Cancel button.
void shootAndCancel(const QString& name, bool* shot) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, qApp, [poll, name, shot] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    kwtest::lookAt(box, name);
    *shot = true;
    box->reject();
  });
  poll->start(20);
}

}  // namespace

// The real message boxes of the platform: the question before a sample replaces an edited
// source, and "Save changes" before an edited source closes.
TEST(B2PWinScreensChild, TheQuestionsItAsks) {
  QPointer<B2PWin> w = new B2PWin;
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  w->cEF()->setPlainText(QStringLiteral("' mine\nR0=1\nRET\n"));
  bool shot = false;
  shootAndCancel(QStringLiteral("converter_sample_question.png"), &shot);
  w->SamplePM()->setCurrentIndex(handasm::sampleCaptions().indexOf(QStringLiteral("BIG SCREEN PROGRAM")));
  EXPECT_TRUE(shot);
  EXPECT_EQ(w->cEF()->toPlainText(), QStringLiteral("' mine\nR0=1\nRET\n"));
  shot = false;
  shootAndCancel(QStringLiteral("converter_close_question.png"), &shot);
  w->close();
  EXPECT_TRUE(shot);
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  delete w.data();
  kwtest::spin(50);
}
