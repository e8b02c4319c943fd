// What the terminal's tests share: a fixture with fresh preferences, the fake platform services,
// the line-end globals at their start values and a port list made of fake boards.
#pragma once

#include "support/FakeBoard.h"
#include "support/FakePlatformServices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

class PreferClass;

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << '"' << bytes.toHex(' ').toStdString() << '"';
}

namespace termtest {

class TermTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A new fake board, listed as a serial port after those made before.
  kwtest::FakeBoard& addBoard();
  // Port names listed instead of the boards (empty: the boards' names).
  QStringList listedNames;
  // No port listed at all.
  bool listNone = false;

  PreferClass& pref() { return *mPref; }
  kwtest::FakePlatformServices services;
  std::vector<std::unique_ptr<kwtest::FakeBoard>> boards;

private:
  PreferClass* mPref = nullptr;
};

// Bytes written as space-separated hex pairs, for readable expectations: hex("0D 0A").
QByteArray hex(const char* pairs);

}  // namespace termtest
