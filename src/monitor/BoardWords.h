// What a line typed to the board does beyond the screen: its statements as the board runs them,
// each with what it writes down the serial line, where the board goes on after it, and whether it
// takes keys; and the program as its lines were typed. The serial line says none of this: the
// monitor reads a command's output against it (RunFollower) to tell where the command is, where
// it has ended and what it does with keys typed meanwhile. Plain C++.
//
// This is a reading of the board's words, not the board's parser: it knows every statement that
// writes, and where a line leaves doubt it reads more rather than less (codes a board may or may
// not send), so that the output of a run of what it read fits it. It follows the interpreter's
// grammar far enough to tell which error reports a statement can raise, and where it cannot
// follow a statement it expects every report there. Its tokens are the board's own: the
// interpreter's keyword table and rule (analysis/BoardTokens.h), so a line splits into the
// words the board takes from it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace monitor {

// The board's error reports, one bit each, in the order of its messages.
using Reports = std::uint16_t;
namespace report {
inline constexpr Reports kSyntax = 1u << 0, kMemory = 1u << 1, kStack = 1u << 2, kNotMatch = 1u << 3,
                         kLine = 1u << 4, kDivide = 1u << 5, kIndex = 1u << 6, kFile = 1u << 7,
                         kFault = 1u << 8, kComplex = 1u << 9, kIllegal = 1u << 10, kBreak = 1u << 11;
inline constexpr int kCount = 12;
inline constexpr Reports kAll = Reports((1u << kCount) - 1);
inline constexpr Reports kErrors = Reports(kAll & ~kBreak);  // all but the break key's
}  // namespace report

// The reports the board may write at a place: every one it can raise there, whether the line
// itself makes it (a statement this reading cannot vouch for, a division by a written 0) or only
// a run's values bring it (a NEXT without its FOR, a jump to a line that is not there). The
// break key's report is not among them: it depends on the keys.
struct Errors {
  Reports may = 0;
  Errors& operator|=(const Errors& other) {
    may |= other.may;
    return *this;
  }
};

// One piece of what a statement writes, in order.
struct Piece {
  enum class Kind : std::uint8_t {
    Text,    // exactly text
    Run,     // bytes of a class: one or more (Number), or any number (the others)
    Byte,    // one byte of a class
    Skip,    // the next count pieces may all be missing (codes some boards do not send)
    Check,   // errors may be reported here (between the items of a PRINT, after an INPUT's prompt)
    Answer,  // INPUT: the keys of an answer up to its Return, then the line feed it writes
  };
  enum class Class : std::uint8_t {
    Number,  // a decimal number: a sign and up to five digits
    Spaced,  // DEC$: spaces, a sign and digits
    Hex,     // HEX$: hexadecimal digits
    Binary,  // BIN$: binary digits
    Any,     // what the text does not tell (CHR$, STR$, a listing)
  };
  Kind kind = Kind::Text;
  Class cls = Class::Any;
  std::string text;  // Text
  int count = 0;     // Skip
  Errors errors;     // Check
};

struct Statement {
  enum class Kind : std::uint8_t {
    Plain,   // goes on with the next statement
    If,      // the rest of the line runs, or the part after an ELSE, or the next line
    Else,    // reached after a true IF: the next line
    Goto,    // target, or any line when the target is no number
    Gosub,   // the same, coming back after it
    Return,  // after some GOSUB
    For,     // a loop starts after it
    Next,    // after some FOR, or on
    End,     // the program ends: the prompt (END, NEW, LOAD)
    Reset,   // the command ends without the prompt
    Ok,      // switches the quiet mode; a direct command ends there without a word
    Run,     // the program from its first line
    RunLoaded,  // LRUN: a program never seen typed
    Cont,    // any line
  };
  Kind kind = Kind::Plain;
  std::vector<Piece> writes;
  bool takesKeys = false;    // INKEY( or CLK: keys typed meanwhile go without a trace
  bool waits = false;        // WAIT, SLEEP: it takes its time
  Errors errors;             // what it may report before it writes anything
  std::int64_t target = -1;  // GOTO, GOSUB: the line number; -1 when it is no number
  int quiet = -1;            // OK: 1 for OK 2, 0 for another number or none, -1 an expression
  bool loads = false;        // LOAD, LRUN: the program becomes one never seen typed
  bool clears = false;       // NEW: the program becomes empty
};

// The statements of a line (letters in any case), up to its end or a remark.
std::vector<Statement> readStatements(std::string_view line);

// The program as the board's line editor stored the lines typed to it.
class TypedProgram {
public:
  // A typed line whose first word is a number, in any of the board's forms, goes to the line
  // editor: stored, or deleted when nothing follows the number. Whether it did; any other line
  // runs as a command.
  bool enter(std::string_view line);
  // NEW (whole: the board's program is known to be empty) or a load (lines never seen).
  void replace(bool whole);
  // The lines by number.
  const std::map<std::int64_t, std::vector<Statement>>& lines() const { return mLines; }
  // Every line was seen typed (the board's program was empty before).
  bool whole() const { return mWhole; }
  // The same for the same lines and the same knowledge of the rest.
  std::uint64_t fingerprint() const;

private:
  std::map<std::int64_t, std::vector<Statement>> mLines;
  std::map<std::int64_t, std::uint64_t> mHashes;  // of each line's text
  bool mWhole = false;
};

}  // namespace monitor
