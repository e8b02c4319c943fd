#include "support/BoardSession.h"

#include <cstdio>
#include <sstream>

namespace kwtest {

namespace {

// Typed before each line: the key that clears the logical line at the cursor. The line editor
// runs all the cells of the line the cursor is in, and output that moved the cursor (a packet's
// control bytes do) can leave old text there.
const std::string kClearLine = "\x18";

// Lines the board printed, without its prompts and the session's own marks.
std::string printed(const std::string& out) {
  std::istringstream in(out);
  std::string line, kept;
  while (std::getline(in, line))
    if (!line.empty() && line != "OK" && line.rfind("MARK", 0) != 0) kept += line + "\n";
  return kept;
}

}  // namespace

BoardSession::BoardSession(const std::string& home) : mApp({}, {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data"}) {
  if (mApp.readUntil("OK\n", 10000)) mApp.take();
}

std::string BoardSession::settle(int timeoutMs) {
  // Each wait ends at a mark of its own, typed again when the board dropped its waiting keys
  // after an error. A mark of letters only: if the board drops the front of one, the rest is no
  // line number, and no line of the program is ever typed by accident.
  static int serial = 0;
  std::string mark = "MARK";
  for (int n = ++serial; n > 0; n /= 26) mark += static_cast<char>('A' + n % 26);
  const std::string seen = mark + "\nOK\n";
  for (int waited = 0; waited < timeoutMs; waited += 500) {
    mApp.write(kClearLine + ("?\"" + mark + "\"\n"));
    if (mApp.readUntil(seen, 500)) {
      const std::string out = mApp.take();
      const std::size_t end = out.find(seen);
      mApp.unread(out.substr(end + seen.size()));
      return out.substr(0, end);
    }
  }
  return {};
}

std::string BoardSession::typed(const std::string& line, int timeoutMs) {
  mApp.write(kClearLine + line + "\n");
  return settle(timeoutMs);
}

std::string BoardSession::command(const std::string& line, int timeoutMs) { return printed(typed(line, timeoutMs)); }

void BoardSession::type(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) command(line);
}

std::string BoardSession::run(int timeoutMs) {
  // The run clears the waiting keys as it starts, and again when it ends in an error: nothing is
  // typed until its first line (the prompt, or the error's report) shows that it has ended.
  mApp.write("RUN\n");
  const bool ended = mApp.readUntil("\n", timeoutMs);
  if (!ended) {
    mApp.write("\x1b");  // the break key
    mApp.readUntil("\n", 5000);
  }
  const std::string out = printed(settle(5000));
  return ended ? out : "hung";
}

std::vector<int> BoardSession::peek(const std::vector<long long>& addresses) {
  std::vector<int> values;
  constexpr std::size_t kPerLine = 14;
  for (std::size_t from = 0; from < addresses.size(); from += kPerLine) {
    std::string line = "?";
    const std::size_t to = std::min(addresses.size(), from + kPerLine);
    for (std::size_t i = from; i < to; ++i) {
      char item[24];
      std::snprintf(item, sizeof item, "%sPEEK(#%llX)", i > from ? "," : "", addresses[i]);
      line += item;
    }
    line += ":'";
    line.resize(200, 'Z');
    std::istringstream answer(command(line));
    for (std::size_t i = from; i < to; ++i) {
      int v = -1;
      values.push_back(answer >> v ? v : -1);
    }
  }
  return values;
}

std::vector<int> BoardSession::storedProgram() {
  std::istringstream answer(command("?FREE()"));
  int free = 1024;
  answer >> free;
  std::vector<long long> addresses;
  for (long long a = 0xC00; a < 0xC00 + (1024 - free) + 2; ++a) addresses.push_back(a);
  return peek(addresses);
}

void BoardSession::fillScreen() {
  std::string line = "?";
  for (int row = 1; row < 24; ++row) line += ":?";
  command(line);
}

void BoardSession::reset() {
  command("NEW");
  command("CLEAR:CLP:CLS");
  command("FORI=#1002TO#1081:POKEI,0:NEXT:FORI=#114BTO#117F:POKEI,0:NEXT:I=0");
}

}  // namespace kwtest
