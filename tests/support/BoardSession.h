// The real interpreter as a board a user types to: each line waits for the board to take it
// before the next goes, so its key ring never overflows, and memory is read back with PEEK.
#pragma once

#include <string>
#include <vector>

#include "support/OvProcess.h"

namespace kwtest {

class BoardSession {
public:
  // Starts Orvane_App with home as its HOME.
  explicit BoardSession(const std::string& home);

  bool started() const { return mApp.started(); }
  // Types a line; every byte the board printed for it, as it came ("" when nothing came back).
  std::string typed(const std::string& line, int timeoutMs = 5000);
  // Types a direct command; the lines it printed, without the board's prompts.
  std::string command(const std::string& line, int timeoutMs = 5000);
  // Types the lines of text, one at a time.
  void type(const std::string& text);
  // Runs the program; its report (an error's text, "" for a clean end). A run that does not end
  // within timeoutMs is stopped with the break key and reported as "hung".
  std::string run(int timeoutMs = 3000);
  // PEEK of each address (-1 where no number came back), read with lines as long as the line
  // editor takes, so that they fill its buffer as any long typed line does.
  std::vector<int> peek(const std::vector<long long>& addresses);
  // The bytes the board keeps the program in: its lines from #C00 on, as long as FREE() says
  // they are, and the two-byte end mark after them.
  std::vector<int> storedProgram();
  // Prints a screenful of blank lines, as any output after a load moves the screen.
  void fillScreen();
  // Back to the board as switched on: program, variables, characters, screen and work areas.
  void reset();

private:
  // Waits until the board has taken what was typed: what it printed meanwhile.
  std::string settle(int timeoutMs);

  OvProcess mApp;
};

}  // namespace kwtest
