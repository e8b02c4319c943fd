// What a line typed to the board does beyond its output, read from the board's words in it:
// whether the command ends without the "OK" prompt, switches the board's quiet mode, runs the
// stored program, or reads the keys typed while it runs. And the program as its lines were
// typed, for what a run of it may do with those keys. The serial line says none of this; the
// screen model asks here. Plain C++.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

namespace monitor {

// The board's words a line holds (letters in any case), outside string literals and remarks.
struct LineWords {
  bool takesKeys = false;    // INKEY( or CLK: keys typed meanwhile may go without a trace
  bool asks = false;         // INPUT: keys typed meanwhile may be drawn as an answer
  bool runsProgram = false;  // RUN, LRUN, GOTO, GOSUB, GSB or CONT: the stored program runs
  bool noPrompt = false;     // OK or RESET: as a direct command it ends without the prompt
  int quiet = -1;            // OK: 1 when it switches the quiet mode on (OK 2), 0 off, -1 no OK
  bool clearsProgram = false;  // NEW: the program is empty
  bool loadsProgram = false;   // LOAD or LRUN: the program is one the model never saw typed
};
LineWords readWords(std::string_view line);

// The program as the board's line editor stored the lines typed to it.
class TypedProgram {
public:
  // A line that starts with a number: stored, or deleted when nothing follows the number.
  void enter(std::string_view line);
  // NEW (whole: the board's program is known to be empty) or a load (lines never seen).
  void replace(bool whole);
  // Some line takes keys.
  bool takesKeys() const;
  // Some line asks, or the program holds lines never seen typed.
  bool mayAsk() const;

private:
  std::map<std::int64_t, LineWords> mLines;
  bool mWhole = false;  // every line was seen typed (the board's program was empty before)
};

}  // namespace monitor
