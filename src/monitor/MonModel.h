// The board's text screen as the monitor mirrors it: the cells, the cursor, the line editor's
// typing mode and the board's direct and program-running modes. The screen and line-editor
// rules are the board's own (the simulator's screen library); this model feeds them what the
// serial line carries: the board's output, and the keys typed to the board. Plain C++: what it
// paints, rebuilds and switches goes to a sink (the monitor's picture and bar), so tests drive
// it directly.
//
// The serial line does not say when a command typed to the board has ended. The model follows
// the command through its output byte by byte against its statements and the program as typed
// (RunFollower): it has ended at the board's prompt or error report, or without a word where it
// can do nothing else (RESET, the quiet mode of OK 2). Until then a key typed waits as in the
// board's key ring: drawn where an INPUT reads it, by the line editor after the prompt, or
// dropped after a report or where INKEY or CLK may have taken it.
//
// Where the output cannot tell what the board did, the model takes one reading and keeps the
// others; at the first sign against it (output the reading cannot have written) it goes back,
// takes the next and works through what came since; the board's next prompt or report settles
// it. Such readings: a line typed while the command may have ended without a word, drawn where
// it was typed unless the output shows the command ran on; keys a program never seen may have
// read, all of them unless the output shows the line editor had some; and a program never seen
// that writes what ends as the prompt, which may have been its own text.
//
// Nothing here throws: every index is bounded, so the end-of-call steps always run.
#pragma once

#include "monitor/BoardWords.h"
#include "monitor/RunFollower.h"
#include "simulator/BoardScreen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace monitor {

// Where the model's results go. All calls come at the end of, or inside, one model call.
class ScreenSink {
public:
  virtual ~ScreenSink() = default;
  // The cell was stored and should be painted now.
  virtual void paintCell(std::int64_t column, std::int64_t row, std::uint8_t code) = 0;
  // The memory changed without painting: redraw every cell, then repaint.
  virtual void rebuildAll() = 0;
  // Cells were painted: ask the screen canvas to repaint.
  virtual void repaintScreen() = 0;
  // The memory was cleared: blank the picture and repaint.
  virtual void blankScreen() = 0;
  // Direct or program-running mode was entered (mCursor tells which).
  virtual void modeChanged() = 0;
};

class MonModel {
public:
  MonModel();

  // ---- Fields (the screen container's model)
  std::int64_t mMx = 32, mMy = 24;    // columns and rows
  std::int64_t mMxx = 31, mMyy = 23;  // last column and row
  double mMxd = 32.0, mMyd = 24.0;
  std::int64_t mXcp = 0, mYcp = 0;    // cursor column and row (row 0 while hidden)
  bool mCursor = true;                // direct mode
  bool mInsert = false;               // typing mode of the board's line editor: insert
  bool mQuiet = false;                // the board's quiet mode (OK 2): it writes no prompt
  bool mKeyDw = false;                // the next text is the echo of keys typed to the board
  bool mShift = true;                 // the screen scrolls (false: character-LCD modes)
  bool mTermMonitor = false;          // the monitor mirrors the terminal
  // The board's cursor row is off the screen: it draws nothing until a position on the screen
  // or the end of the command brings its cursor back.
  bool mHidden = false;

  ScreenSink* sink = nullptr;

  // The cell's code; 0 off the screen.
  std::uint8_t vram(std::int64_t column, std::int64_t row) const;
  // The cells row by row, mMx x mMy.
  const std::vector<std::uint8_t>& memory() const { return mVram; }

  // Board bytes (line ends as LF): keys typed to the board when mKeyDw is set (which it then
  // clears), else the board's output.
  void DrawString(std::string_view bytes);
  void MakeVramPic(std::string_view text) { DrawString(text); }
  // Keys the board reads from the serial line, as its keyboard does (CR is a Return).
  void TypeKeys(std::string_view keys);
  // Stores one cell and has it painted; cells off the screen are ignored.
  void MakeVramPic(std::int64_t column, std::int64_t row, std::uint8_t code);

  // Direct mode: ESC goes to the board (the key follows as typed).
  void DoESC();
  // Program-running mode: a run command goes to the board (its echo starts the command).
  void DoRUN();
  // The board's typing mode toggles: for a 17 sent without an echo the model reads (a typed 17
  // that comes back as typed toggles it by the board's own rule).
  void DoINS() { mInsert = !mInsert; }
  void ResetDisplay();

  // A new screen size (the screen-mode change): sizes, scrolling, cursor home, cells cleared
  // (without painting; the caller resets the display).
  void setScreenSize(std::int64_t columns, std::int64_t rows, bool scrolls);

  // A command typed to the board runs and its end has not been seen yet.
  bool busy() const { return mBusy; }
  // How many bytes of the board's output have come so far.
  std::uint64_t outputSeen() const { return mOutputSeen; }

private:
  // A key typed while a command runs; mayBeTaken: a statement that takes keys may have run
  // after it was typed; typedAt: how much of the board's output had come when it was typed.
  struct HeldKey {
    std::uint8_t key;
    bool mayBeTaken;
    std::uint64_t typedAt;
    bool unsure;         // a program never seen may have read it: the output tells later
    std::uint64_t call;  // the call that brought it: keys typed at one time
  };
  // One call that brought bytes: keys typed, or the board's output. continues: the rest of the
  // call in which a checkpoint was taken.
  struct Call {
    bool keys;
    std::string bytes;
    bool continues;
  };
  // An INPUT's answer drawn from the waiting keys before the output confirmed that an INPUT
  // reads them: the screen before it, and the keys drawn, given back when the output shows
  // otherwise.
  struct Answer {
    std::vector<std::uint8_t> cells;
    ov::ScreenState state{};
    std::vector<HeldKey> keys;
    int column = 0;      // where the answer began
    bool ended = false;  // its Return was read: the INPUT's line feed comes next
  };
  // What the model holds of the board beyond its public fields, kept whole where another
  // reading of what followed may start: the fields that state() ties.
  using State = std::tuple<std::vector<std::uint8_t>, ov::ScreenState, bool, bool, bool, bool, RunFollower,
                           std::vector<HeldKey>, std::optional<Answer>, TypedProgram, std::uint64_t, std::uint64_t,
                           std::uint64_t, std::uint64_t, std::string>;
  auto state() {
    return std::tie(mVram, mState, mInsert, mQuiet, mBusy, mAfter19, mFollower, mHeld, mAnswer, mProgram, mOutputSeen,
                    mCall, mCommandCall, mCommands, mLine);
  }
  // Where the serial line leaves two or more readings of what the board did with keys, and the
  // output that follows tells which holds. Replay: at the board's prompt the model replays keys
  // a program never seen may have read from the front; reading n: it read n of them. Ended: keys
  // came while a command runs that may have ended without a word; reading n (from 1): it ended
  // at the n-th point since where it may have, before a line of keys (up to a Return) or after a
  // line of output; reading 0: it runs on. Prompt: a program never seen wrote what ends as the
  // board's prompt; reading 0: it was the prompt, 1: the program's own text, and it runs on. The
  // model takes the likeliest reading first and the next in turn where the output contradicts
  // it; the board's next prompt or report settles it.
  struct Checkpoint {
    enum class Kind : std::uint8_t { Replay, Ended, Prompt };
    Kind kind = Kind::Replay;
    State state;
    std::vector<std::uint8_t> keys;  // Replay: the keys replayed there
    std::optional<RunFollower> runsOn;  // Prompt: the command as it runs on
    std::size_t readings = 0;        // the last reading (Ended: the points so far)
    std::size_t likeliest = 0;       // the reading taken first
    std::size_t taken = 0;           // the reading the model now takes
    bool unseen = false;             // Ended: a program never seen may run, and end by RESET
    std::vector<bool> beforeLine;    // Ended: per point, whether a line typed came next
    bool mayReset(std::size_t n) const { return unseen && n > 0 && n <= beforeLine.size() && beforeLine[n - 1]; }
    bool loud = false;               // Ended: the end taken left the quiet mode as it was
    std::size_t tried = 0, triedLoud = 0;  // the points tried so far, each way
    std::uint64_t command = 0;       // Ended: the command that may have ended
    std::uint64_t serial = 0;
    bool settled = false;            // no other reading fits better: it is not tried again
    bool strayed = false;            // the board wrote what it cannot have in the reading
    bool lineStarts = true;          // Ended: the first key since starts a line
  };

  // A point come to after the readings were tried, taken over the reading that runs on: the model
  // as it stood there, to go back to where it fails. log, at: the call and byte it came before.
  struct Trial {
    State state;
    std::size_t fallback = 0, point = 0, log = 0, at = 0;
    std::uint64_t serial = 0;  // of the checkpoint it was taken in
    bool lineStarts = true;
  };
  std::optional<Trial> mTrial;
  void tryLater(std::size_t point, bool typed, bool loud);
  void backFromTrial();

  ov::BoardScreen board();
  void pullCursor();
  void pushCursor();
  void output(std::uint8_t c);
  void key(std::uint8_t k);
  void lineEntered(std::string_view line);
  bool answerMayBeRead() const;
  void readAnswer();
  void takeAnswerBack();
  void commandEnded(RunFollower::Step how, std::string_view line = {});
  void call(bool keys, std::string_view bytes, bool continues);
  void stray();
  void checkpoint(Checkpoint::Kind kind, std::vector<std::uint8_t> keys, std::size_t readings, std::size_t likeliest,
                  std::size_t continuesAt);
  void typedWhileRunning(std::uint8_t k);
  void pointOfTheReadings(bool typed);
  // A reading of a checkpoint: its number, and (Ended) whether the end was a RESET.
  using Reading = std::pair<std::size_t, bool>;
  static std::vector<Reading> inTurn(const Checkpoint& c);
  void dropCheckpoint();
  void followTheBoard();
  bool reread(const Checkpoint& base, Reading taken, const std::vector<Call>& log, bool whole);
  void replay(std::string_view text);
  void paintChanges();

  std::vector<std::uint8_t> mVram;   // the cells the board's rules work on
  std::vector<std::uint8_t> mShown;  // the cells as last handed to the sink
  ov::ScreenState mState{};
  bool mBusy = false;
  RunFollower mFollower;           // where the running command may be
  std::vector<HeldKey> mHeld;      // keys typed while it runs, in the order the board reads them
  std::optional<Answer> mAnswer;
  TypedProgram mProgram;
  std::vector<std::pair<std::string, RunFollower>> mBuilt;  // followers built, by program and line
  std::uint64_t mOutputSeen = 0;
  std::uint64_t mCall = 0;         // the calls that brought bytes so far
  std::uint64_t mCommandCall = 0;  // the call whose keys started the running command
  std::string_view mCallBytes;     // the call being worked through, and how far
  std::size_t mCallAt = 0;
  bool mCallKeys = false;
  bool mTyping = false;            // a key comes from the keys typed, not a replay
  std::optional<Checkpoint> mCheckpoint;
  std::vector<Call> mLog;           // the calls since the checkpoint
  std::size_t mLogBytes = 0;
  std::uint64_t mSerial = 0;        // of the last checkpoint
  std::uint64_t mCommands = 0;       // the commands started so far
  bool mLineStarts = true;           // the next key typed starts a line (the last was a Return)
  std::uint64_t mRereading = 0;      // the checkpoint whose reading is tried: it stays as taken
  std::string mLine;         // the output since its last line feed
  bool mAfter19 = false;     // the last output byte was a home (19)
};

}  // namespace monitor
