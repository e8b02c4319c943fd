// Test environment helpers.
#include "support/TestEnv.h"

#include "platform/AppPlaces.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <signal.h>
#include <unistd.h>

namespace kwtest {

namespace {

// An empty path would make QDir mean the current folder, and the removal would delete that.
void removeTree(const QString& path) {
  if (!path.isEmpty()) QDir(path).removeRecursively();
}

// gtest reports a test's start before it builds the fixture and its end after destroying it, so
// the home is there for the constructor, SetUp, TearDown and destructor too.
class HomePerTest final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { mHome = std::make_unique<TempHome>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { mHome.reset(); }
  std::unique_ptr<TempHome> mHome;
};

}  // namespace

// Must be called before RUN_ALL_TESTS, as only tests that start later get a home.
void giveEachTestItsOwnHome() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest);  // gtest owns it
}

// The XDG variables are redirected along with HOME because they take precedence over it: one left
// set would lead programs to the user's real folders.
TempHome::TempHome()
    : mSaved{{"HOME", false, {}},
             {"XDG_CONFIG_HOME", false, {}},
             {"XDG_DATA_HOME", false, {}},
             {"XDG_CACHE_HOME", false, {}},
             {"XDG_RUNTIME_DIR", false, {}}} {
  std::string tmpl = QDir::tempPath().toStdString() + "/kwtest-home-XXXXXX";
  // mkdtemp replaces the X's in place, so tmpl then holds the real path. The throw comes before
  // any variable is changed, which matters because the destructor does not run after it.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  mPath = QString::fromStdString(tmpl);
  QDir dir(mPath);
  dir.mkpath(QStringLiteral(".config"));
  dir.mkpath(QStringLiteral(".local/share"));
  dir.mkpath(QStringLiteral(".cache"));
  dir.mkpath(QStringLiteral("Documents"));
  dir.mkpath(QStringLiteral("Desktop"));
  dir.mkpath(QStringLiteral(".runtime"));
  // The XDG rules want the runtime folder open to its owner only, and Qt checks this.
  QFile::setPermissions(mPath + QStringLiteral("/.runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  // Paired with mSaved by index, so both lists must keep the same order.
  const QString values[5] = {mPath, configHome(), dataHome(), cacheHome(), mPath + QStringLiteral("/.runtime")};
  for (int i = 0; i < 5; ++i) {
    // Remembers whether the variable was set at all, since an empty value and an unset variable
    // both read as empty; the destructor restores each as it was.
    mSaved[i].had = qEnvironmentVariableIsSet(mSaved[i].name);
    mSaved[i].value = qgetenv(mSaved[i].name);
    qputenv(mSaved[i].name, values[i].toLocal8Bit());
  }
}

TempHome::~TempHome() {
  for (const Saved& s : mSaved) {
    if (s.had)
      qputenv(s.name, s.value);
    else
      qunsetenv(s.name);
  }
  removeTree(mPath);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    // A last look counts a condition that came true during the final pause. done may run several
    // times a round, so it must bear repeated calls.
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!done()) QThread::msleep(1);
  }
  return true;
}

void spin(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
}

bool processRuns(qint64 pid) {
  // Signal 0 only asks whether the process can be signalled. Numbers of 0 and below would address
  // process groups.
  if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  // The state follows the command name, which is in parentheses and may hold blanks.
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  // A process that has ended but was not reaped still answers the signal; its state Z counts as
  // not running. In "7 (a) b) S 1" the last parenthesis leads to "S".
  return close < 0 || text.mid(close + 2, 1) != "Z";
}

void useTheBuildsPrograms() {
#ifdef KW_TEST_PROGRAM_DIR
  const QString here = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
  // canonicalFilePath is empty for a folder that does not exist, so the first test keeps two empty
  // paths from passing as equal. A test program run from another folder keeps its own lookup.
  if (!here.isEmpty() && here == QFileInfo(QStringLiteral(KW_TEST_PROGRAM_DIR)).canonicalFilePath())
    kw::places::SetCompanionFolder(binDir());
#endif
}

QString binDir() {
#ifdef KW_BIN_DIR
  return QStringLiteral(KW_BIN_DIR);
#else
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
#endif
}

QString sourceDir() {
#ifdef KW_SOURCE_DIR
  return QStringLiteral(KW_SOURCE_DIR);
#else
  return QDir::currentPath();
#endif
}

std::vector<std::pair<QString, QByteArray>> unicodeFileForms(const QString& text) {
  QByteArray le, be;
  for (const QChar unit : text) {
    // Works on UTF-16 units: U+30A2 becomes A2 30 in little-endian and 30 A2 in big-endian order.
    // A character beyond U+FFFF is two units, each split this way.
    const char low = char(unit.unicode() & 0xFF), high = char(unit.unicode() >> 8);
    le += low;
    le += high;
    be += high;
    be += low;
  }
  return {{QStringLiteral("UTF-8"), QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
          {QStringLiteral("UTF-16 LE"), QByteArray("\xFF\xFE") + le},
          {QStringLiteral("UTF-16 BE"), QByteArray("\xFE\xFF") + be},
          {QStringLiteral("UTF-8 without a mark"), text.toUtf8()}};
}

QString readerNote(const ReaderCase& c) {
  const bool pastAscii = std::any_of(c.file.begin(), c.file.end(), [](char b) { return quint8(b) >= 0x80; });
  // Invalid bytes decode to U+FFFD, which encodes as EF BF BD, so they do not come back unchanged:
  // a lone B1 fails here, while the pair CA B2 passes.
  const bool utf8 = QString::fromUtf8(c.file).toUtf8() == c.file && !c.file.startsWith("\xEF\xBB\xBF");
  if (!pastAscii || !utf8) return {};
  return c.board.isEmpty() ? QStringLiteral("Read as UTF-8 (no mark)") : QStringLiteral("Read as board bytes, not UTF-8");
}

std::vector<ReaderCase> readerCases() {
  const auto utf8 = [](const char* name, const char16_t* text, bool lacking) {
    const QByteArray bytes = QString::fromUtf16(text).toUtf8();
    return ReaderCase{name, bytes, QByteArray("\xEF\xBB\xBF") + bytes, {}, lacking};
  };
  const auto board = [](const char* name, const QByteArray& bytes) {
    // The replacement works on a copy because it changes the array in place, and the file's bytes
    // must keep their CR LF.
    return ReaderCase{name, bytes, {}, QByteArray(bytes).replace("\r\n", "\n"), false};
  };
  // The two board rows with kana differ on purpose: B1 cannot begin a UTF-8 character, so the
  // first gets no note, while the pairs of the second are valid UTF-8 and get the one about board
  // bytes.
  return {
      utf8("UTF-8: kana and graphics",
           u"10 PRINT \"\u30A2\uFF72\u3046\u00A5\u0181\u01E9\":REM \u30AC\n20 END\n", false),
      utf8("UTF-8: kana, graphics and what the board lacks",
           u"10 PRINT \"\u30A2 25\u00B0C \u0181\"\n20 REM \u6F22\u5B57\n", true),
      utf8("UTF-8: Latin-1 signs the board lacks alone", u"10 PRINT \"25\u00B0C \u00D7\"\n", true),
      board("board bytes: kana and graphics", "10 PRINT \"\xB1\xB2\xB3\xE0\x80\xDE\"\n20 '\xFF\xC6\n"),
      board("board bytes: kana pairs that are UTF-8 too", "10 PRINT \"\xCA\xB2\":PRINT \"\xC4\xB3\xC6\xBC\"\n"),
      board("pure ASCII", "10 PRINT \"A\"\r\n20 END\r\n"),
  };
}

}  // namespace kwtest
