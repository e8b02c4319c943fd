// In-process harness for Orvane_App's core: typed lines go through the key ring and the line
// editor, output bytes are captured, sleeps are skipped.
#pragma once

#include "simulator/OvMain.h"

#include <string>
#include <vector>

namespace simtest {

class Sim {
public:
  explicit Sim(ov::Mode mode = ov::Mode::Interactive);
  ~Sim();
  // Types each line (LF added) and runs the line editor until no key waits; returns the output.
  // later is typed once the key ring has run empty (an answer to INPUT).
  std::string type(const std::string& lines, const std::string& later = "");
  // Types raw keys all at once (no LF added), as keys typed ahead of a running program.
  std::string keys(const std::string& bytes);
  // Output of one PRINT of expr, without the "OK" prompt ("" when the output has no "\nOK\n").
  std::string eval(const std::string& expr);
  int var(char name) const;
  // Statements (and idle polls) each typed line may use before it is stopped as by a break.
  long long budget = 20000000;
  int cell(int x, int y) const;
};

// A protocol run in process (check or debug mode): standard input is the given pieces, one per
// read, then its end; returns everything written to standard output. budget: statements (and
// polls) allowed after each read before the run is stopped as by a break; negative: no limit.
std::string protocolRun(ov::Mode mode, std::vector<std::string> input, long long budget = -1);

// The stored program as "number text" lines, one per record, read from board memory.
std::string storedProgram();

// A fresh private folder, removed when the test process ends.
std::string tempDir();

}  // namespace simtest
