// What the shell's tests share: stand-ins for the terminal and the file dispatcher that record
// what they are asked, and a fixture that starts every test from an empty shell (no menu bar,
// no tool window, no preferences, no ports) with the fake platform services installed.
#pragma once

#include "platform/FileDispatchPort.h"
#include "platform/TermSendPort.h"
#include "support/FakePlatformServices.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace shelltest {

// The terminal: a plain widget standing in for its window.
class FakeTerminal final : public kw::TermSendPort {
public:
  FakeTerminal();
  ~FakeTerminal() override;
  QWidget* TermWin() override;
  bool mConnected() const override { return connected; }
  bool mTermMonitor() const override { return monitor; }
  bool TermKeyDown(const QString& key) override;
  bool TermKeyDown(const QByteArray& code) override { return TermKeyDown(QString::fromLatin1(code)); }
  // A key with Alt held is kept as "Alt+" and its place on the keyboard.
  bool TermKeyDown(const kw::BoardKey& key) override {
    if (!key.alt) return TermKeyDown(key.text);
    return TermKeyDown(QStringLiteral("Alt+") + QLatin1Char(key.position ? key.position : '?'));
  }
  bool SendData(const QByteArray& bytes, int) override {
    wire += bytes;
    return true;
  }
  bool DoSendHex(const QByteArray& bytes, bool) override { return SendData(bytes, 0); }
  bool DoSendHexAsc(const QByteArray& bytes, const QString&, bool) override { return SendData(bytes, 0); }
  void DoSendPlain(const QByteArray& bytes) override { wire += bytes; }
  void DoSend(const QString& text) override { sent << text; }
  void DoAcquireList(const QString& number, QObject*) override { acquired << number; }

  std::unique_ptr<QWidget> window;
  bool connected = false;
  bool monitor = false;
  bool keyResult = true;
  QString windowFails;  // not empty: TermWin() throws std::runtime_error with this text
  QStringList keys, sent, acquired;
  QByteArray wire;  // what the byte senders were given
  int windowRequests = 0;
};

// The file dispatcher.
class FakeDispatcher final : public kw::FileDispatchPort {
public:
  FakeDispatcher();
  ~FakeDispatcher() override;
  QWidget* DoFileNew(int targetOS) override {
    newTargets << targetOS;
    return nullptr;
  }
  QWidget* DoFileOpen(const QString& path) override {
    opened << path;
    if (onOpen) onOpen();
    return nullptr;
  }
  void ToolDropObject(const QStringList& paths) override { drops << paths; }

  QList<int> newTargets;
  QStringList opened;
  std::function<void()> onOpen;
  QList<QStringList> drops;
};

// The fake platform services, installed for the test's length.
struct Services {
  kwtest::FakePlatformServices fake;
};

// Resets the shell's global state before and after each test.
class ShellTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Menu bar, handlers and the hooks the preferences use, as the start-up makes them.
  void buildMenus();
  // The preferences object read from kwk.txt in the test's HOME (written with the defaults first).
  void readPreferences();
  // kwk.txt of the test's HOME.
  static QString preferencesFile();

  std::unique_ptr<Services> services;
};

// Writes bytes to a new file at path; executable when told. False when it cannot.
bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false);

// Every shell global back to its start: tool window, menu bar, preferences, ports.
void resetShell();

}  // namespace shelltest
