// The terminal as other windows reach it through its port: the receive view's text size.
#include "terminal/TermTestEnv.h"

#include "controls/TextAreaEx.h"
#include "platform/TermSendPort.h"
#include "terminal/TermPort.h"
#include "terminal/TermWin.h"

#include <QApplication>

using namespace termtest;

namespace {

class PortTest : public TermTest {
protected:
  void TearDown() override {
    delete TermWin::existing();
    kw::setTermSendPort(nullptr);
    TermTest::TearDown();
  }
};

TEST_F(PortTest, TheReceiveViewTakesATextSizeFromThePreferencesWindow) {
  kw::setTermSendPort(nullptr);
  terminal::installPort();
  kw::TermSendPort* port = kw::termSendPort();
  ASSERT_NE(port, nullptr);
  port->SetResEFTextSize(20);  // no window yet: nothing is made for it
  EXPECT_EQ(TermWin::existing(), nullptr);
  auto* w = static_cast<TermWin*>(port->TermWin());
  struct Case {
    qint64 points;
    int shown;
  } const cases[] = {{20, 20}, {200, 72}, {3, 6}, {0, QApplication::font().pointSize()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    port->SetResEFTextSize(c.points);
    EXPECT_EQ(w->ResEF->font().pointSize(), c.shown);
  }
}

}  // namespace
