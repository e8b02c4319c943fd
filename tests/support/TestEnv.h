// Test environment helpers: a private HOME for each test process, event-loop waits and paths.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kwtest {

// A fresh temporary HOME with XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR below it. The test main gives every test process one; a test can make
// another to start from an empty home. The old values come back when it goes.
class TempHome {
public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  QString path() const { return mPath; }
  QString configHome() const { return mPath + QStringLiteral("/.config"); }
  QString dataHome() const { return mPath + QStringLiteral("/.local/share"); }
  QString cacheHome() const { return mPath + QStringLiteral("/.cache"); }

private:
  QString mPath;
  struct Saved {
    const char* name;
    bool had;
    QByteArray value;
  };
  Saved mSaved[5];
};

// Gives every test of the program a fresh TempHome of its own, made before the test's fixture
// and removed after it, so a whole run of the program starts each test as a run of that test
// alone would. The test mains call it once, before RUN_ALL_TESTS.
void giveEachTestItsOwnHome();

// The build's test programs lie in a folder apart from the build's programs: while this program
// runs from the build's folder of test programs, the programs that come with Kiltwick (the
// watcher of tool runs) are taken from the build's folder of programs. A copy of it elsewhere
// looks beside itself alone, as Kiltwick does. The test mains call it once.
void useTheBuildsPrograms();

// Runs the event loop until done() is true or timeoutMs passes; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs the event loop for ms milliseconds.
void spin(int ms);

// Whether the process of that id still runs; one that was killed but not yet reaped by its parent
// (a zombie) counts as gone.
bool processRuns(qint64 pid);

// Folder of the built programs (Kiltwick, Orvane_App).
QString binDir();
// Root of the source tree (for fixtures under tests/).
QString sourceDir();

// A text as another program writes it in the Unicode forms a program file may take, each with
// its byte-order mark: {"UTF-8", bytes}, {"UTF-16 LE", bytes} and {"UTF-16 BE", bytes}; then as
// most text editors write it, {"UTF-8 without a mark", bytes}.
std::vector<std::pair<QString, QByteArray>> unicodeFileForms(const QString& text);

// Program files every reader must give the board alike: UTF-8 without a mark (kana, graphics and
// characters the board lacks), the board's own bytes (kana and graphics, some of them pairing up
// as UTF-8 would) and pure ASCII. A UTF-8 row gives the board what `marked`, the same text with
// its mark, gives; a board-bytes row gives the file's own bytes (`board`, LF line ends).
struct ReaderCase {
  const char* name;
  QByteArray file;
  QByteArray marked;  // UTF-8 rows: the same text with its mark
  QByteArray board;   // board-bytes rows: the program as the board holds it
  bool lacking;       // holds characters the board has no code for
};
std::vector<ReaderCase> readerCases();
// How every reader says it read a case's file, where its bytes could be read two ways (UTF-8
// without a mark that holds more than ASCII): "Read as UTF-8 (no mark)" for a UTF-8 row, "Read as
// board bytes, not UTF-8" for a board-bytes row; empty where only one reading is possible.
QString readerNote(const ReaderCase& c);

}  // namespace kwtest
