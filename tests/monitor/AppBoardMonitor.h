// A monitor test on a board played by the real Orvane_App: the terminal's board fixture on the
// app's board, with the real monitor in place for as long as the test runs.
#pragma once

#include "terminal/TermTestEnv.h"

#include "RealMonitor.h"

#include <memory>

namespace montest {

class AppBoardMonitor : public termtest::BoardTermTest {
protected:
  void SetUp() override {
    appBoard = true;
    BoardTermTest::SetUp();
    realMonitor = std::make_unique<RealMonitor>();
  }
  void TearDown() override {
    realMonitor.reset();
    BoardTermTest::TearDown();
  }

  std::unique_ptr<RealMonitor> realMonitor;
};

}  // namespace montest
