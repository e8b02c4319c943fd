// The board's text screen as the monitor mirrors it: the cells, the cursor, the line editor's
// typing mode and the board's direct and program-running modes. The screen and line-editor
// rules are the board's own (the simulator's screen library); this model feeds them what the
// serial line carries: the board's output, and the keys typed to the board. Plain C++: what it
// paints, rebuilds and switches goes to a sink (the monitor's picture and bar), so tests drive
// it directly.
//
// The serial line does not say when a command typed to the board has ended. The model follows
// the command through its output byte by byte, as the board wrote it, against the command's
// statements and the program as it was typed (RunFollower): it has ended at the board's "OK"
// prompt or error report (not at program output that merely reads the same), or as soon as it
// may have ended without a word (RESET, a likely error in the quiet mode of OK 2). Until the end
// every key typed waits, as it waits in the board's key ring: it is drawn where the output shows
// an INPUT reading it, drawn by the line editor after the prompt, or dropped after an error
// report or when a statement that takes keys (INKEY, CLK) may have run after it was typed; a
// cursor the command hid stays hidden.
//
// Keys a program never seen may have read are drawn by the line editor after the prompt, as a
// reading the output may overturn: where the board's output shows it did not run the line they
// made (or answered it only after keys typed later), the model goes back to the prompt, takes
// one key more as read and works through what came since, until the output fits (at most all
// keys read). Likewise a key typed while a command runs may have come after the command ended
// without a word (an error in the quiet mode): where the output contradicts the command, the
// model tries the reading in which the line editor took the key. The next command that ends as
// the board's output shows it settles a reading.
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

  // Direct mode: ESC went to the board, which ends whatever it ran and drops its waiting keys.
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
    bool unsure;  // a program never seen may have read it: the output tells later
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
  // reading of what followed may start.
  struct State {
    std::vector<std::uint8_t> vram;
    ov::ScreenState screen{};
    bool insert = false, quiet = false, busy = false, after19 = false;
    RunFollower follower;
    std::vector<HeldKey> held;
    std::optional<Answer> answer;
    TypedProgram program;
    std::uint64_t outputSeen = 0, call = 0, commandCall = 0, commandOutput = 0, doubting = 0;
    std::string line;
  };
  // Where the serial line leaves two or more readings of what the board did, and the output
  // that follows tells which holds. Replay: the model replayed keys a program never seen may
  // have read; the board may have read a few of them from the front, so each number of keys
  // taken is a reading. Ended: a key came while a command runs; the command may have ended
  // without a word before it, so the line editor took it. A reading stands once a command ends
  // as the board's output shows it.
  struct Checkpoint {
    enum class Kind : std::uint8_t { Replay, Ended };
    Kind kind = Kind::Replay;
    State state;
    std::vector<std::uint8_t> keys;  // Replay: the keys replayed there
    std::size_t readings = 0;        // the readings beyond the first
    std::size_t taken = 0;           // the reading the model now takes (keys read; or it ended)
    std::uint64_t serial = 0;
    bool settled = false;            // no other reading fits better: it is not tried again
  };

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
  State save() const;
  void load(const State& state);
  void checkpoint(Checkpoint::Kind kind, std::vector<std::uint8_t> keys, std::size_t readings, std::size_t continuesAt);
  void dropCheckpoint();
  int misreading(std::uint64_t serial) const;
  void followTheBoard();
  int reread(const Checkpoint& base, std::size_t taken, const std::vector<Call>& log, bool whole);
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
  std::uint64_t mStrayedFrom = 0;   // the checkpoint whose reading the output contradicted
  std::uint64_t mDoubting = 0;      // keys came before the running command wrote, in its reading
  std::uint64_t mDoubtedFrom = 0;   // the one whose command answered only after such keys
  std::uint64_t mCommandOutput = 0;  // the output seen when the running command started
  std::string mLine;         // the output since its last line feed
  bool mAfter19 = false;     // the last output byte was a home (19)
};

}  // namespace monitor
