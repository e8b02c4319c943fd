// Follows a command the board runs through the output it writes, byte by byte: every place in
// the command and the program it may have reached, given what it has written so far. From that
// the monitor knows what the serial line does not say: that the command has ended (its "OK"
// prompt or an error report written by the board, not by the program's own PRINT; a report only
// where a statement can raise it, the break key's only after the break key), or may have ended
// without a word, that an INPUT waits for its answer, and whether a statement that takes keys
// (INKEY, CLK) may still run.
//
// The places are those of the statements as BoardWords reads them: the line typed and the
// program as it was typed. Output none of them can have written shows the program is one the
// monitor has not seen (lines typed before it opened, a loaded program): from there on anything
// may be written, an INPUT may wait after any text on an open line, and the prompt ends it, or
// nothing does (it may switch the quiet mode on).
//
// Nothing here throws; every index is bounded. Plain C++.
#pragma once

#include "monitor/BoardWords.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace monitor {

class RunFollower {
public:
  enum class Step : std::uint8_t {
    Running,  // the command may still run
    Prompt,   // the byte ended the board's prompt line
    Report,   // the byte ended the first line of the board's error report
    Silent,   // the command has ended without a word (RESET, the quiet mode)
  };

  // Starts following the command line (its statements) with the program as typed and the
  // board's quiet mode; Silent when it ends at once.
  Step start(const std::vector<Statement>& line, const TypedProgram& program, bool quiet);
  // Starts following the command it followed last again, from its start.
  Step restart(bool quiet);
  // No command runs.
  void stop();

  // One byte of the board's output. answered: the line feed of an INPUT answer the monitor drew
  // from the keys (only an INPUT that waits takes it then).
  Step output(std::uint8_t c, bool answered);

  // Whether an INPUT may wait for its answer now, and which keys it would take: any waiting, or
  // (the prompt of a program never seen, which may be any text) only keys typed while the
  // output stood where it stands.
  enum class Ask : std::uint8_t { No, KeysTypedHere, AnyKeys };
  Ask mayAsk() const;
  // The byte would end the command with the board's prompt or error report (the line's end
  // tells those apart from an INPUT's answer, whose line feed it could be too).
  bool endsAt(std::uint8_t c) const;
  // A statement that takes keys may still run after a key typed now. A statement at the
  // program's start (before anything that waits or loops) has run before any key a person types
  // after the command's Return (ordered): only keys that came with it are taken there.
  bool mayTakeKeys(bool ordered) const;
  // A program never seen may still run, and read keys typed now.
  bool mayRunUnseen() const { return mRunning && mUnseenAhead; }
  // The last byte fitted no place the command could be at: the monitor took it to come from a
  // program never seen.
  bool strayed() const { return mStrayed; }
  // The command may have ended without a word by now, or may run on: the output does not tell
  // (an error in the quiet mode, a command there that may write more, a program never seen).
  bool mayHaveEnded() const { return mRunning && mMayHaveEnded; }
  // Takes the command to have ended without a word (a reading of keys typed), now or right after
  // a line it wrote: Silent, with the quiet mode and the keys as that end leaves them.
  // loud: a program never seen ended so with RESET, which leaves the quiet mode as it was.
  Step endWithoutAWord(bool afterALine, bool loud = false);
  // After its prompt: the command might have written the prompt's text itself and run on; and
  // takes it to.
  bool mayRunOn() const { return !mPlaces.empty(); }
  void runOn() { mRunning = true; }
  // Some place the command may be at writes c next (answered: as output()).
  bool fits(std::uint8_t c, bool answered) const;
  // The command has nothing left to write but the board's prompt or an error report.
  bool leftOnlyItsEnd() const;
  // Takes the command to have ended without a word in the quiet mode, the keys waiting kept.
  Step endInTheQuietMode();
  // The break key went to the board: it ends the command with its report at the next place
  // between statements. Silent when that has ended it already (the quiet mode).
  Step breakKey();
  // Where the board's error report that ends line (the output since its last line feed)
  // begins: its message, alone or followed by " in " and a line number; line's size when none.
  static std::size_t reportStart(std::string_view line);

  // After a silent end: the quiet mode, and whether the board dropped the keys waiting (OK as a
  // direct command ends as an error does).
  bool quietAfter() const { return mQuietAfter; }
  bool keysDropped() const { return mKeysDropped; }
  // Every place the command may be at is in the quiet mode.
  bool quiet() const;

private:
  // The bytes a place reads: one byte, or one of a class.
  enum class Bytes : std::uint8_t { One, Number, Spaced, Hex, Binary, Any, Text };
  static bool reads(Bytes bytes, std::uint8_t one, std::uint8_t c);
  static Bytes bytesOf(Piece::Class cls);

  struct Node {
    enum class Kind : std::uint8_t {
      Pass,        // goes on to jumps without a byte
      Byte,        // reads one byte, then next (and again, with loop)
      Branch,      // reads one of the bytes in branches and goes where that one leads
      Answer,      // an INPUT waits: its line feed after an answer drawn, then next
      End,         // the command has ended: the prompt, or nothing in the quiet mode
      Reset,       // the command has ended without a word
      DirectOk,    // OK as a direct command: ended without a word, the keys dropped
      PromptDone,  // the prompt line was written
      ReportDone,  // the first line of an error report was written
    };
    Kind kind = Kind::Pass;
    Bytes bytes = Bytes::One;
    std::uint8_t one = 0;
    bool loop = false;
    int next = -1;
    std::vector<int> jumps;
    std::vector<std::pair<std::uint8_t, int>> branches;
    std::int8_t quiet = -1;  // Pass: the quiet mode from here on (0, 1), 2 either, -1 as it was
    Errors errors;           // what may be reported here
    bool boundary = false;   // between statements: the break key's report may come here
    int report = -1;         // where the reports of errors start (without and with the break key's)
    int reportBreak = -1;
    bool takesKeys = false;  // a statement that takes keys starts here
    bool waits = false;      // a statement that takes its time starts here
    bool ends = false;       // Byte: the last of the prompt or the first line of a report
    bool anyKeys = true;     // Answer: keys typed ahead answer it too
    bool own = false;        // the board's own prompt or report
  };
  struct Place {
    int node;
    bool quiet;
  };

  // The places of the board's own ends, of a program never seen, and of the command line's
  // statements with the program's.
  void build(const std::vector<Statement>& line, const TypedProgram& program);
  void buildEnds();
  void buildUnknown();
  int add(const Node& node);
  int pass();
  // A place where errors may be reported in a statement of line (its number, -1: the line typed,
  // -2: any line of a program never seen); boundary: between statements.
  int guard(Node node, const Errors& errors, bool boundary, std::int64_t line);
  // The places that read the reports in mask for a statement of line: with " in " and a line
  // number in a program's line, without in the line typed. Built once per mask and form.
  int reports(Reports mask, std::int64_t line);
  int byte(Bytes bytes, std::uint8_t one = 0, bool loop = false);
  int place(Node::Kind kind);
  // Links from to to (a byte's next place, or one more jump); to.
  int link(int from, int to);
  // A chain of places that read bytes, from from; its last place.
  int text(int from, std::string_view bytes);
  // The places of what a statement writes, from at; the last.
  int writes(int at, const std::vector<Piece>& pieces, std::int64_t line);
  // What the command reaches from a place without writing a byte: the places that read the
  // next byte, and whether it may have ended on the way. Worked out once per place and quiet
  // mode, so a byte costs the places it moves, not the statements they pass.
  struct Reach {
    std::vector<Place> places;
    bool known = false;
    bool prompt = false, report = false;   // the board's prompt or report was written
    bool ended = false, quietEnd = false;  // an end without a word (in the quiet mode)
    bool finished = false;                 // the command finished in the quiet mode
    bool unseen = false;                   // a program never seen runs, not in the quiet mode
    bool dropped = false;                  // the board dropped the keys at that end
    bool broken = false;                   // the break key ended it in the quiet mode
    bool quietError = false;               // an error may end it in the quiet mode
    bool takerAhead = false, lateTakerAhead = false, unseenAhead = false;
  };
  const Reach& reach(Place from);
  bool read(std::uint8_t c, bool answered, std::vector<Place>* work) const;
  std::uint32_t nextRound();
  // Every place reached from those in mWork without a byte: the places that read the next byte
  // (mPlaces), and whether the command has ended on the way.
  Step settle();
  // settle(), where the command has ended to run no more.
  Step settled() { const Step s = settle(); if (s != Step::Running) mRunning = false; return s; }
  void markTakers();

  // The places of one command with what is worked out from them. Built once per command and
  // shared by every copy of the follower (the readings of keys keep copies), so a copy costs the
  // places it stands at, not the command's.
  struct Graph {
    std::vector<Node> nodes;
    std::vector<Reach> reach;         // per node, quiet mode and break key
    std::vector<std::uint32_t> seen;  // per node and quiet mode: the last round that reached it
    std::uint32_t round = 0;
    std::vector<bool> reachesTaker;      // a statement that takes keys can be reached from here
    std::vector<bool> reachesLateTaker;  // one that runs after a wait or a loop, or again
    std::vector<bool> reachesUnseen;     // a program never seen
    int start = -1;                      // where the command starts
    int end = -1, reset = -1, directOk = -1;  // the command's ends
    int promptStart = -1;                // the board's prompt
    int reportDone = -1;                 // the first line of a report was written
    std::vector<std::pair<std::pair<Reports, std::int64_t>, int>> reportTrees;  // by mask and form
    int unknown = -1;                    // a program never seen: anything, then the prompt
  };
  std::shared_ptr<Graph> mG = std::make_shared<Graph>();
  std::vector<Place> mPlaces;  // where the command may be: places that read a byte
  std::vector<Place> mWork;
  bool mBreakKey = false;  // the break key went to the board while the command runs
  bool mTakerAhead = false;  // a statement that takes keys may still run
  bool mLateTakerAhead = false;  // one not at the program's start
  bool mUnseenAhead = false;     // a program never seen may still run
  bool mStrayed = false;
  bool mRunning = false;
  bool mQuietAtStart = false;
  bool mQuietAfter = false;
  bool mKeysDropped = false;
  bool mMayHaveEnded = false;
  bool mMayHaveFinished = false;  // it may have finished in the quiet mode (not an error)
  bool mUnseenNow = false;        // a program never seen runs, not in the quiet mode
};

}  // namespace monitor
