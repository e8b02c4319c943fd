// The monitor's screen model against tables of runs at the board's keyboard: each row is played
// against the real Orvane_App (keys one at a time, the board's output read between them as it
// comes), the model is fed what passed in the order it passed, and the board's screen, read back
// at the end, must equal the model's however the output was cut into reads. How a row is played
// is told in data/README.md; table-rows.json holds runs recorded at the board, own-rows.json the
// project's own.
#include "ReadBackBoard.h"

#include "monitor/MonModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

using monitor::MonModel;
using montest::Board;
using montest::BoardCells;
using montest::picture;

namespace {

using Clock = std::chrono::steady_clock;

// One call that reached the monitor: a key typed, a piece of the board's output as it was read,
// or the monitor's ESC or RUN operation (the terminal's ESC key and the pads call them).
struct Passed {
  enum class Kind : std::uint8_t { Key, Output, Esc, Run };
  Kind kind;
  std::string bytes;
};
using Kind = Passed::Kind;

// A row played: what passed, and the board's screen at the end.
struct Played {
  std::vector<Passed> passed;
  BoardCells board;
  std::string failure;  // the board did not play the row as told
};

std::string bytesOf(const QJsonValue& v) { return v.toString().toLatin1().toStdString(); }

// Plays rows against one board of its own each.
class Player {
public:
  explicit Player(const std::string& dataHome) : mBoard({"XDG_DATA_HOME=" + dataHome}) {}

  Played play(const QJsonObject& row) {
    if (!mBoard.start()) return fail("the board did not start");
    type("CLS\n");
    untilPrompt(0);
    for (const QJsonValue& v : row.value("steps").toArray()) {
      const QJsonObject step = v.toObject();
      const QString kind = step.value("kind").toString();
      const std::size_t from = output().size();
      if (kind == "type") {
        type(bytesOf(step.value("text")));
        quiet(300, 5000);
      } else if (kind == "hid") {
        mBoard.write(bytesOf(step.value("text")));
        for (auto last = Clock::now(); Clock::now() - last < std::chrono::milliseconds(300);)
          if (!mBoard.piece(5).empty()) last = Clock::now();
      } else if (kind == "run" || kind == "bg" || kind == "bgq") {
        type("10 " + bytesOf(step.value(kind == "run" ? "text" : "program")) + ":END\n");
        readFor(200);
        type("RUN\n");
        if (kind != "run") {
          readFor(300);
          typeOneByOne(bytesOf(step.value("keys")));
        }
        if (kind == "bgq") readFor(int(step.value("wait_s").toDouble() * 1000));
        else untilPrompt(from);
      } else if (kind == "tk" || kind == "tkq") {
        type(bytesOf(step.value("first")));
        readFor(int(step.value("delay_s").toDouble() * 1000));
        typeOneByOne(bytesOf(step.value("keys")));
        if (kind == "tkq") readFor(int(step.value("wait_s").toDouble() * 1000));
        else untilPrompt(from);
      } else if (kind == "tb") {
        type(bytesOf(step.value("first")));
        for (const QJsonValue& b : step.value("bursts").toArray()) {
          readFor(int(b.toObject().value("delay_s").toDouble() * 1000));
          typeOneByOne(bytesOf(b.toObject().value("keys")));
        }
        const QJsonValue end = step.value("end");
        if (end.isObject()) readFor(int(end.toObject().value("wait_s").toDouble() * 1000));
        else untilPrompt(from, 3000, 500);
      } else if (kind == "pad") {
        pad(bytesOf(step.value("text")), step.value("run").toBool());
        untilPrompt(from);
      } else {
        return fail("a step of an unknown kind: " + kind.toStdString());
      }
    }
    return readBack();
  }

private:
  Played fail(const std::string& why) {
    mPlayed.failure = why;
    return std::move(mPlayed);
  }
  // The board's output so far, all of it.
  const std::string& output() const { return mOutput; }
  bool read(int ms) {
    std::string piece = mBoard.piece(ms);
    if (piece.empty()) return false;
    mOutput += piece;
    mPlayed.passed.push_back({Kind::Output, std::move(piece)});
    return true;
  }
  void readFor(int ms) {
    for (const auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end;) read(5);
  }
  // Reads until quietMs pass without output, or at most capMs.
  void quiet(int quietMs, int capMs) {
    const auto cap = Clock::now() + std::chrono::milliseconds(capMs);
    for (auto last = Clock::now(); Clock::now() - last < std::chrono::milliseconds(quietMs) && Clock::now() < cap;)
      if (read(5)) last = Clock::now();
  }
  // Reads until the board's prompt came after from (at most capMs), then until it is quiet.
  void untilPrompt(std::size_t from, int capMs = 5000, int quietMs = 300) {
    const auto cap = Clock::now() + std::chrono::milliseconds(capMs);
    while (output().find("OK\n", from) == std::string::npos && Clock::now() < cap) read(5);
    quiet(quietMs, 5000);
  }
  // The text written to the board at once; the model gets a key a call, an ESC as the terminal
  // hands it over: the monitor's ESC operation first, then the key.
  void type(const std::string& text) {
    mBoard.write(text);
    for (const char c : text) {
      if (c == '\x1b') mPlayed.passed.push_back({Kind::Esc, {}});
      mPlayed.passed.push_back({Kind::Key, std::string(1, c)});
    }
  }
  // A pad's command: ESC and 20 (the cursor to the bottom row) sent as data, then the monitor's
  // ESC operation (and with run its RUN operation), then the command typed; 20 ms apart.
  void pad(const std::string& command, bool run) {
    for (const char c : std::string("\x1b\x14")) {
      mBoard.write(std::string(1, c));
      mPlayed.passed.push_back({Kind::Key, std::string(1, c)});
      readFor(20);
    }
    mPlayed.passed.push_back({Kind::Esc, {}});
    readFor(20);
    if (run) {
      mPlayed.passed.push_back({Kind::Run, {}});
      readFor(20);
    }
    type(command);
  }
  // Keys one at a time, 20 ms apart, the output read between them.
  void typeOneByOne(const std::string& keys) {
    for (const char c : keys) {
      type(std::string(1, c));
      readFor(20);
    }
  }
  // The read-back typed in sight; the output before it is the row's, the rest the board's screen.
  Played readBack() {
    type("\x14\x0cGOTO900\n");
    const std::size_t from = output().size();
    const auto cap = Clock::now() + std::chrono::seconds(10);
    std::size_t at = std::string::npos;
    while ((at = output().find(montest::kReadBackStart, from)) == std::string::npos && Clock::now() < cap) read(5);
    if (at == std::string::npos) return fail("no read-back came");
    // The pieces that hold the read-back are cut where it starts.
    std::string rest = mOutput.substr(at);
    while (!mPlayed.passed.empty() && mPlayed.passed.back().kind == Kind::Output &&
           mOutput.size() - mPlayed.passed.back().bytes.size() >= at) {
      mOutput.resize(mOutput.size() - mPlayed.passed.back().bytes.size());
      mPlayed.passed.pop_back();
    }
    if (mOutput.size() > at) {
      mPlayed.passed.back().bytes.resize(mPlayed.passed.back().bytes.size() - (mOutput.size() - at));
      mOutput.resize(at);
    }
    while (rest.find("OK\n") == std::string::npos && Clock::now() < cap) rest += mBoard.piece(5);
    if (montest::parseReadBack(rest, mPlayed.board) != 0) return fail("the read-back did not parse");
    return std::move(mPlayed);
  }

  Board mBoard;
  Played mPlayed;
  std::string mOutput;
};

// The ways the board's output is cut into reads for the model.
enum class Way { AsRead, Whole, ByteByByte, Reads3725 };
constexpr Way kWays[] = {Way::AsRead, Way::Whole, Way::ByteByByte, Way::Reads3725};
const char* nameOf(Way way) {
  switch (way) {
    case Way::AsRead: return "as read";
    case Way::Whole: return "whole";
    case Way::ByteByByte: return "a byte per call";
    case Way::Reads3725: return "reads of 3, 7, 2, 5";
  }
  return "";
}

// The model's screen after what passed, fed as the terminal feeds it: each key in a call of its
// own (ESC after the monitor's ESC operation), the output cut into reads the way told.
std::string replayed(const std::vector<Passed>& passed, Way way) {
  static constexpr std::size_t kSizes[] = {3, 7, 2, 5};
  std::size_t nextSize = 0;
  MonModel model;
  model.mInsert = true;  // as the monitor window starts
  std::string output;
  const auto feed = [&] {
    std::size_t n = 0;
    for (std::size_t at = 0; at < output.size(); at += n) {
      n = way == Way::Whole ? output.size() : way == Way::ByteByByte ? 1 : kSizes[nextSize++ % std::size(kSizes)];
      model.DrawString(std::string_view(output).substr(at, n));
    }
    output.clear();
  };
  for (const Passed& p : passed) {
    if (p.kind == Kind::Output && way == Way::AsRead) {
      model.DrawString(p.bytes);
    } else if (p.kind == Kind::Output) {
      output += p.bytes;
    } else {
      feed();
      if (p.kind == Kind::Esc) model.DoESC();
      if (p.kind == Kind::Run) model.DoRUN();
      if (p.kind == Kind::Key) montest::typed(model, p.bytes);
    }
  }
  feed();
  return picture(model);
}

QJsonArray rowsOf(const char* file) {
  QFile f(QStringLiteral(KW_SOURCE_DIR "/tests/monitor/data/") + file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object().value("rows").toArray();
}

// Plays every row of the table on boards side by side and judges each the four ways. A row named
// in undecided is one whose output cannot tell what the board did: it is played and judged, but
// not held against the model.
void expectEveryRowAsOnTheBoard(const char* file, const std::map<std::string, std::string>& undecided) {
  const QJsonArray rows = rowsOf(file);
  ASSERT_FALSE(rows.isEmpty()) << file;
  struct Judged {
    Played played;
    std::vector<std::pair<Way, std::string>> differ;  // the ways that differ, with the model's screen
  };
  std::vector<Judged> judged(std::size_t(rows.size()));
  const QString homes = QDir::homePath() + "/boards";
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t i; (i = next++) < judged.size();) {
      const std::string dataHome = (homes + "/" + QString::number(i)).toStdString();
      QDir().mkpath(QString::fromStdString(dataHome));
      Judged& j = judged[i];
      j.played = Player(dataHome).play(rows[qsizetype(i)].toObject());
      if (!j.played.failure.empty()) continue;
      for (const Way way : kWays) {
        std::string model = replayed(j.played.passed, way);
        if (model != picture(j.played.board)) j.differ.emplace_back(way, std::move(model));
      }
    }
  };
  // The boards mostly wait on their clocks and on the keys: more of them than cores.
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w) workers.emplace_back(worker);
  for (std::thread& w : workers) w.join();

  std::string summary;
  for (std::size_t i = 0; i < judged.size(); ++i) {
    const std::string name = rows[qsizetype(i)].toObject().value("name").toString().toStdString();
    const Judged& j = judged[i];
    SCOPED_TRACE("row " + std::to_string(i) + ": " + name);
    EXPECT_EQ(j.played.failure, "");
    if (j.differ.empty()) continue;
    std::string ways;
    for (const auto& [way, screen] : j.differ) ways += std::string(ways.empty() ? "" : ", ") + nameOf(way);
    summary += "  row " + std::to_string(i) + " (" + name + "): " + ways + "\n";
    if (undecided.count(name) != 0) continue;
    ADD_FAILURE() << "differs " << ways << "\nthe board's screen:\n"
                  << picture(j.played.board) << "the model's, " << nameOf(j.differ.front().first) << ":\n"
                  << j.differ.front().second;
  }
  std::cout << "Rows that differ from the board:\n" << (summary.empty() ? "  none\n" : summary);
}

}  // namespace

// Rows the monitor does not hold to the board's screen, with why. Most are rows whose output
// cannot tell what the board did with keys typed while a program the monitor never saw ran: it
// takes the program to have read them all, as a game does.
const std::map<std::string, std::string> kUndecided = {
    {"E5 loaded WAIT: Return alone during the run",
     "a Return typed to a program that reads no keys: the line editor takes it and writes nothing"},
    {"E6 loaded WAIT: a space then ?6 after",
     "a space typed to a program that reads no keys: only the place of the next command shows it"},
};

TEST(MonitorTable, EveryRecordedRunLandsAsOnTheBoard) {
  expectEveryRowAsOnTheBoard("table-rows.json", kUndecided);
}

TEST(MonitorTable, EveryOwnRowLandsAsOnTheBoard) {
  expectEveryRowAsOnTheBoard("own-rows.json", {});
}
